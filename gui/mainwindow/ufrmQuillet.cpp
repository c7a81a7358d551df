/*
 * The main window of the crawler. It builds the actions, the tab pages, the result view and the
 * status bar, and wires them to the crawl session's signals. A crawl or reload delivers records in
 * batches. They collect in FPendingRows, and a single-shot timer flushes them into the model.
 * Another timer folds progress reports into a few status refreshes a second. Actions that run
 * nested event loops hold a TBusyScope, so a close request that arrives meanwhile is recorded and
 * replayed once they return. FClosing, FCloseRequested and FCloseWhenCrawlEnds decide when the
 * window may really go.
 */
#include "mainwindow/ufrmQuillet.h"

#include "mainwindow/uAlertWindow.h"
#include "audit/uIssuesView.h"
#include "engine/uCrawlEndTexts.h"
#include "engine/uCrawlSession.h"
#include "routines/uExceptionText.h"
#include "engine/uDomainCrawler32.h"
#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "common/uGlobalUIRoutines.h"
#include "common/uMessageDialogs.h"
#include "artwork/uQuilletArtwork.h"
#include "resultdb/uResultDatabaseCheck.h"
#include "mainwindow/uResultFilterBar.h"
#include "mainwindow/uResultViewColumns.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"
#include "mainwindow/uSplashScreen.h"
#include "engine/uStatusPanelTexts.h"
#include "detailwindows/ufrmExtendedDomainData.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "reportwindow/ufrmReportGenerator.h"
#include "mainwindow/ufrmLoadDatabaseProgress.h"
#include "imagedownload/ufrmDownloadImages.h"
#include "settingsdialog/ufrmSettingsForm.h"
#include "updatemanager/ufrmUpdateManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QProcess>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const QString ApplicationTitle = QStringLiteral("Quillet");
// The width in pixels of the logo corner. resizeEvent sets it again after each resize.
constexpr int TabIndent = 100;
constexpr int HintMilliseconds = 10000;

// Looks texts up in the translation context shared with the other windows, not in this class's own
// tr context.
QString Res(const char *text)
{
    return QCoreApplication::translate("uGlobalResStrings", text);
}

// The default mail program as the desktop's MIME database names it.
QString QueryDefaultMailClient()
{
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                           QStringLiteral("x-scheme-handler/mailto")});
    // On timeout, which includes xdg-mime failing to start, the process is killed and given one
    // more second. The empty result then means no mail program.
    if (!xdg.waitForFinished(5000)) {
        xdg.kill();
        xdg.waitForFinished(1000);
        return QString();
    }
    // A crash or a non-zero exit also gives an empty name. EMailContact then shows the address
    // instead.
    if (xdg.exitStatus() != QProcess::NormalExit || xdg.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(xdg.readAllStandardOutput()).trimmed();
}

QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    // Uses the icon theme's name when the theme has it, otherwise the style's standard icon.
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QToolButton *ActionButton(QAction *action, Qt::ToolButtonStyle style, int iconSize, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The button follows the action's text, icon, enabled and visible state, so the code only ever
    // changes the action.
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setToolTipDuration(HintMilliseconds);
    return button;
}

} // namespace

// Counts the actions that let pending messages run in the middle of their
// work: while one runs, a close request waits until it has returned, so that
// nothing it still uses is freed under it.
struct TfrmQuillet::TBusyScope
{
    explicit TBusyScope(TfrmQuillet &form) : Form(form) { ++Form.FBusyDepth; }
    ~TBusyScope()
    {
        // Only the outermost scope acts, since nested scopes just count down. Nothing is done once
        // the window is closing. For example, a depth going from 2 to 1 returns at once, and only
        // the step from 1 to 0 refreshes the buttons.
        if (--Form.FBusyDepth > 0 || Form.FClosing)
            return;
        Form.UpdateButtons();
        if (Form.FCloseRequested) {
            Form.FCloseRequested = false;
            // The zero timer runs close from the event loop, after the action that held the scope
            // has fully returned.
            QTimer::singleShot(0, &Form, &QWidget::close);
        }
    }
    TfrmQuillet &Form;
};

TfrmQuillet::TfrmQuillet(TCrawlSession &session, QWidget *parent) : QMainWindow(parent), FSession(session)
{
    setObjectName(QStringLiteral("frmQuillet"));
    setWindowIcon(QuilletIcon());
    resize(1180, 720);

    // Kept as a replaceable function. EMailContact treats an empty function like an empty name.
    FDefaultMailClient = QueryDefaultMailClient;
    // Offers only existing .db files, starting in the result database folder. Cancel gives an
    // empty string, which acLoadAnalyseDBExecute treats as "nothing chosen".
    FChooseResultDatabase = [this] {
        QFileDialog dialog(this, acLoadAnalyseDB->text(), AppSettings->ResultDBFolder,
                           tr("Result database file") + QStringLiteral(" (*.db)"));
        dialog.setDefaultSuffix(QStringLiteral("db"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };

    // Single-shot and started only when idle, so records arriving by the thousand cause one model
    // insertion per interval.
    FRowBatchTimer.setSingleShot(true);
    FRowBatchTimer.setInterval(RowBatchIntervalMs);
    connect(&FRowBatchTimer, &QTimer::timeout, this, &TfrmQuillet::FlushPendingRows);
    FStatusRefreshTimer.setSingleShot(true);
    FStatusRefreshTimer.setInterval(StatusRefreshIntervalMs);
    connect(&FStatusRefreshTimer, &QTimer::timeout, this, [this] {
        // During a crawl the clock runs and the share is read. Otherwise, as in a reload, only the
        // counters change.
        if (AppSettings->FAppMode == amAnalysing)
            RefreshStatusPanels(true);
        else
            RefreshStatusPanels(false, false);
        // Statuses change while a crawl runs: a filter on them follows a few times a second.
        if (FResultModel->Filter().IsActive()) {
            FResultModel->RefreshFilter();
            UpdateFilterCounts();
        }
    });

    // The order matters: CreateControls places buttons for the actions made first. The session is
    // connected last, so its signals find every control in place.
    CreateActions();
    CreateControls();
    CreateIssuesView();
    FAlertWindow = new TAlertWindow(this);
    ConnectSession();

    // Actions whose windows are not part of the program (none at present).
    FUnavailableActions = {};
    // EnableAction consults this list, so an action named here stays disabled whatever state
    // UpdateButtons computes.
    for (QAction *a : FUnavailableActions)
        a->setEnabled(false);
    // The update manager checks on request, so it opens at any time.

    SetLanguage(AppSettings->FCurrentLanguageID);
    // The window opens on the Start tab and the start picture, not on the result list.
    tbpMainPager->setCurrentIndex(0);
    tbpSpiderPager->setCurrentIndex(0);
    UpdateButtons();
}

TfrmQuillet::~TfrmQuillet()
{
    // The crawl outlives the window only in its file: it ends in order, and
    // what it still reports reaches no window.
    FSession.disconnect(this);
    // The signals are cut and the view drops its references to records before Cancel ends the
    // crawl. Nothing the crawl reports while ending can reach this half-destroyed window.
    ReleaseResultView();
    FSession.Cancel();
}

void TfrmQuillet::CreateActions()
{
    // Each action is owned by the window, named after its member and collected in alMainActions.
    auto make = [this](const char *name, const QIcon &icon = QIcon()) {
        auto *a = new QAction(icon, QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        alMainActions << a;
        return a;
    };
    acGetSiteStructure = make("acGetSiteStructure", ThemeIcon("media-playback-start", QStyle::SP_MediaPlay));
    acStopProcessing = make("acStopProcessing", ThemeIcon("process-stop", QStyle::SP_MediaStop));
    acSpiderSettings = make("acSpiderSettings", ThemeIcon("preferences-system", QStyle::SP_FileDialogDetailedView));
    acReportSettings = make("acReportSettings", ThemeIcon("document-properties", QStyle::SP_FileDialogInfoView));
    acLoadAnalyseDB = make("acLoadAnalyseDB", ThemeIcon("document-open", QStyle::SP_DialogOpenButton));
    acOpenResultDBFolder = make("acOpenResultDBFolder", ThemeIcon("folder-open", QStyle::SP_DirOpenIcon));
    acShowLinkItemData = make("acShowLinkItemData", ThemeIcon("document-preview", QStyle::SP_FileIcon));
    acShowDomainData = make("acShowDomainData", ThemeIcon("network-server", QStyle::SP_DriveNetIcon));
    acSaveImagesToFolder = make("acSaveImagesToFolder", ThemeIcon("document-save", QStyle::SP_DialogSaveButton));
    acGenerateAnalysisReport = make("acGenerateAnalysisReport", ThemeIcon("x-office-document", QStyle::SP_FileIcon));
    acGenerateURLReport = make("acGenerateURLReport", ThemeIcon("text-html", QStyle::SP_FileLinkIcon));
    acGenerateDomainReport = make("acGenerateDomainReport", ThemeIcon("network-workgroup", QStyle::SP_DriveNetIcon));
    acExportList = make("acExportList", ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton));
    acShowIssues = make("acShowIssues", ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning));
    // A toggle rather than a command: its checked state follows whether the issues view is shown.
    acShowIssues->setCheckable(true);
    acShowIssues->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    acURLColumn = make("acURLColumn");
    acHTTPStatusColumn = make("acHTTPStatusColumn");
    acMIMETypeColumn = make("acMIMETypeColumn");
    acLaunchUpdateManager = make("acLaunchUpdateManager", ThemeIcon("system-software-update", QStyle::SP_BrowserReload));
    acLaunchHelp = make("acLaunchHelp", ThemeIcon("help-contents", QStyle::SP_DialogHelpButton));
    acShowHelpWebsite = make("acShowHelpWebsite", ThemeIcon("help-browser", QStyle::SP_MessageBoxQuestion));
    acShowWebSite = make("acShowWebSite", ThemeIcon("go-home", QStyle::SP_DirHomeIcon));
    acShowProductWebsite = make("acShowProductWebsite", QuilletIcon());
    acContactForm = make("acContactForm", ThemeIcon("contact-new", QStyle::SP_FileDialogContentsView));
    acErrorReportForm = make("acErrorReportForm", ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning));
    acFeatureRequestForm = make("acFeatureRequestForm", ThemeIcon("list-add", QStyle::SP_FileDialogNewFolder));
    acEMAILContact = make("acEMAILContact", ThemeIcon("mail-message-new", QStyle::SP_DialogYesButton));
    acFBSite = make("acFBSite", ThemeIcon("internet-web-browser", QStyle::SP_ComputerIcon));
    acTwitterSite = make("acTwitterSite", ThemeIcon("internet-web-browser", QStyle::SP_ComputerIcon));


    connect(acGetSiteStructure, &QAction::triggered, this, &TfrmQuillet::acGetSiteStructureExecute);
    connect(acStopProcessing, &QAction::triggered, this, &TfrmQuillet::acStopProcessingExecute);
    connect(acLoadAnalyseDB, &QAction::triggered, this, &TfrmQuillet::acLoadAnalyseDBExecute);
    connect(acShowLinkItemData, &QAction::triggered, this, &TfrmQuillet::acShowLinkItemDataExecute);
    connect(acShowDomainData, &QAction::triggered, this, &TfrmQuillet::acShowDomainDataExecute);
    // One settings dialog serves both actions. True opens it in report mode.
    connect(acSpiderSettings, &QAction::triggered, this, [this] { ShowSettingsDialog(false); });
    connect(acReportSettings, &QAction::triggered, this, [this] { ShowSettingsDialog(true); });
    connect(acExportList, &QAction::triggered, this, &TfrmQuillet::acExportListExecute);
    connect(acGenerateAnalysisReport, &QAction::triggered, this, &TfrmQuillet::acGenerateAnalysisReportExecute);
    connect(acGenerateURLReport, &QAction::triggered, this, &TfrmQuillet::acGenerateURLReportExecute);
    connect(acGenerateDomainReport, &QAction::triggered, this, &TfrmQuillet::acGenerateDomainReportExecute);
    connect(acSaveImagesToFolder, &QAction::triggered, this, &TfrmQuillet::acSaveImagesToFolderExecute);
    connect(acLaunchUpdateManager, &QAction::triggered, this, &TfrmQuillet::acLaunchUpdateManagerExecute);
    connect(acOpenResultDBFolder, &QAction::triggered, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(AppSettings->ResultDBFolder));
        UpdateButtons();
    });
    connect(acLaunchHelp, &QAction::triggered, this, [this] { FWindowLanguage.OpenHelp(); });
    // These pages have one address per language, and FWindowLanguage picks the current one. The
    // last two links have a single address and are opened or shown as text.
    connect(acShowHelpWebsite, &QAction::triggered, this, [this] { FWindowLanguage.OpenPage(FMakerAddresses.HelpPage); });
    connect(acShowWebSite, &QAction::triggered, this, [this] { FWindowLanguage.OpenPage(FMakerAddresses.HomePage); });
    connect(acShowProductWebsite, &QAction::triggered, this,
            [this] { FWindowLanguage.OpenPage(FMakerAddresses.ProductPage); });
    connect(acContactForm, &QAction::triggered, this, [this] { FWindowLanguage.OpenPage(FMakerAddresses.ContactPage); });
    connect(acErrorReportForm, &QAction::triggered, this,
            [this] { FWindowLanguage.OpenPage(FMakerAddresses.ErrorReportPage); });
    connect(acFeatureRequestForm, &QAction::triggered, this,
            [this] { FWindowLanguage.OpenPage(FMakerAddresses.FeatureRequestPage); });
    connect(acFBSite, &QAction::triggered, this, [this] { OpenURLOrShowAddress(this, FMakerAddresses.FacebookPage); });
    connect(acTwitterSite, &QAction::triggered, this,
            [this] { OpenURLOrShowAddress(this, FMakerAddresses.TwitterPage); });
    connect(acEMAILContact, &QAction::triggered, this, &TfrmQuillet::EMailContact);
}

void TfrmQuillet::CreateControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);

    // --- Main tool-bar pager -------------------------------------------------
    tbpMainPager = new QTabWidget(central);
    tbpMainPager->setObjectName(QStringLiteral("tbpMainPager"));
    tbpMainPager->setDocumentMode(true);
    // The tab widget serves as a tool bar with pages, so it keeps its height and leaves the rest
    // to the result area.
    tbpMainPager->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *logo = new QLabel(tbpMainPager);
    logo->setPixmap(QuilletLogo(24));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedWidth(TabIndent);
    tbpMainPager->setCornerWidget(logo, Qt::TopLeftCorner);

    auto *corner = new QWidget(tbpMainPager);
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    auto *caption = new QLabel(corner);
    caption->setObjectName(QStringLiteral("lblPagerCaption"));
    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, corner);
    cornerLayout->addWidget(caption);
    cornerLayout->addSpacing(12);
    cornerLayout->addWidget(btnGerman);
    cornerLayout->addWidget(btnEnglish);
    tbpMainPager->setCornerWidget(corner, Qt::TopRightCorner);

    // Start page.
    pStart = new QWidget;
    pStart->setObjectName(QStringLiteral("pStart"));
    auto *start = new QHBoxLayout(pStart);
    start->setContentsMargins(6, 6, 6, 6);
    btnStart = ActionButton(acGetSiteStructure, Qt::ToolButtonTextUnderIcon, 32, pStart);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStop = ActionButton(acStopProcessing, Qt::ToolButtonTextUnderIcon, 32, pStart);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    // Start and Stop share one place. Stop appears only from the start of a crawl until its end.
    btnStop->hide();
    start->addWidget(btnStart);
    start->addWidget(btnStop);
    auto *urlBox = new QVBoxLayout;
    lblURL = new QLabel(pStart);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->setWordWrap(true); // the German text is long: it takes a second line rather than widen the window
    cbURL = new QComboBox(pStart);
    cbURL->setObjectName(QStringLiteral("cbURL"));
    cbURL->setEditable(true);
    // Enter does not add the typed URL. The history grows only when a crawl really starts, through
    // AddComboHistoryItem in BeforeReset.
    cbURL->setInsertPolicy(QComboBox::NoInsert);
    cbURL->setMaxVisibleItems(MaxURLHistoryEntries);
    // Narrow enough that the row fits the window's first size in both
    // languages (a switch must not make the window grow); it stretches.
    cbURL->setMinimumWidth(260);
    urlBox->addWidget(lblURL);
    urlBox->addWidget(cbURL);
    urlBox->addStretch();
    start->addLayout(urlBox, 1);
    connect(cbURL, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(cbURL->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Enter starts a crawl only when Start could be clicked: the action is enabled and Stop is
        // not in its place.
        if (acGetSiteStructure->isEnabled() && btnStart->isVisible())
            acGetSiteStructure->trigger();
    });
    start->addWidget(ActionButton(acLoadAnalyseDB, Qt::ToolButtonTextUnderIcon, 32, pStart));
    start->addWidget(ActionButton(acOpenResultDBFolder, Qt::ToolButtonTextUnderIcon, 32, pStart));
    start->addWidget(ActionButton(acSpiderSettings, Qt::ToolButtonTextUnderIcon, 32, pStart));
    tbDetails = new QToolBar(pStart);
    tbDetails->setObjectName(QStringLiteral("tbDetails"));
    tbDetails->setOrientation(Qt::Vertical);
    tbDetails->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbDetails->setIconSize(QSize(16, 16));
    QFont detailsFont = tbDetails->font();
    detailsFont.setPointSizeF(detailsFont.pointSizeF() * 0.85); // the texts fit the bar's fixed width
    tbDetails->setFont(detailsFont);
    tbDetails->addAction(acShowLinkItemData);
    tbDetails->addAction(acShowDomainData);
    tbDetails->addAction(acSaveImagesToFolder);
    start->addWidget(tbDetails);
    tbpMainPager->addTab(pStart, QString());

    // Report page.
    pReports = new QWidget;
    pReports->setObjectName(QStringLiteral("pReports"));
    auto *reports = new QHBoxLayout(pReports);
    reports->setContentsMargins(6, 6, 6, 6);
    for (QAction *a : {acGenerateAnalysisReport, acGenerateURLReport, acGenerateDomainReport, acExportList, acShowIssues,
                       acReportSettings})
        reports->addWidget(ActionButton(a, Qt::ToolButtonTextUnderIcon, 32, pReports));
    reports->addStretch();
    tbpMainPager->addTab(pReports, QString());

    // Help and support page.
    pHelpExtras = new QWidget;
    pHelpExtras->setObjectName(QStringLiteral("pHelpExtras"));
    auto *help = new QHBoxLayout(pHelpExtras);
    help->setContentsMargins(6, 6, 6, 6);
    help->addWidget(ActionButton(acLaunchUpdateManager, Qt::ToolButtonTextUnderIcon, 32, pHelpExtras));
    help->addWidget(ActionButton(acLaunchHelp, Qt::ToolButtonTextUnderIcon, 32, pHelpExtras));
    // The maker's links, in columns of three; UpdateMakerLinks shows those the settings name.
    FMakerLinks = new QGridLayout;
    for (QAction *a : {acShowHelpWebsite, acShowWebSite, acShowProductWebsite, acContactForm, acErrorReportForm,
                       acFeatureRequestForm, acEMAILContact, acFBSite, acTwitterSite})
        FMakerLinkButtons.append(ActionButton(a, Qt::ToolButtonTextBesideIcon, 16, pHelpExtras));
    help->addLayout(FMakerLinks);
    UpdateMakerLinks();
    help->addStretch();
    tbpMainPager->addTab(pHelpExtras, QString());
    // Opening the Help page re-reads the addresses, since the settings may have changed them since
    // the last visit.
    connect(tbpMainPager, &QTabWidget::currentChanged, this, [this] {
        if (tbpMainPager->currentWidget() == pHelpExtras)
            UpdateMakerLinks();
        UpdateButtons();
    });
    layout->addWidget(tbpMainPager);

    // --- Inner pager: start picture and result view --------------------------
    tbpSpiderPager = new QStackedWidget(central);
    tbpSpiderPager->setObjectName(QStringLiteral("tbpSpiderPager"));
    pStartSpider = new QWidget;
    pStartSpider->setObjectName(QStringLiteral("pStartSpider"));
    auto *picture = new QLabel(pStartSpider);
    picture->setPixmap(StartPagePicture());
    picture->setAlignment(Qt::AlignCenter);
    auto *pictureLayout = new QVBoxLayout(pStartSpider);
    pictureLayout->addWidget(picture);
    tbpSpiderPager->addWidget(pStartSpider);

    pWebSiteStructure = new QWidget;
    pWebSiteStructure->setObjectName(QStringLiteral("pWebSiteStructure"));
    auto *structure = new QVBoxLayout(pWebSiteStructure);
    structure->setContentsMargins(0, 0, 0, 0);
    structure->setSpacing(4);
    vstQuilletResults = new TResultTreeView(pWebSiteStructure);
    vstQuilletResults->setObjectName(QStringLiteral("vstQuilletResults"));
    // The model gets the dictionary's recursive mutex, or null while no dictionary exists, so it
    // reads records under the same lock the crawl threads write them under.
    FResultModel = new TResultViewModel(
        [this] {
            return Crawler().ResultURLDictionary ? &Crawler().ResultURLDictionary->Lock
                                                                       : nullptr;
        },
        [] { return static_cast<const TApplicationSettingsObject *>(AppSettings); }, this);
    vstQuilletResults->setModel(FResultModel);
    // The rows come in the order they were found: no column shows a sort order yet.
    vstQuilletResults->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts by the indicator's section. The indicator was just set to −1, so that
    // section is no column.
    vstQuilletResults->setSortingEnabled(true);
    CreateResultViewExtras(structure);
    structure->addWidget(vstQuilletResults);
    tbpSpiderPager->addWidget(pWebSiteStructure);
    connect(tbpSpiderPager, &QStackedWidget::currentChanged, this, [this] { UpdateButtons(); });
    layout->addWidget(tbpSpiderPager, 1);

    ResultViewHeaderPopup = new QMenu(this);
    ResultViewHeaderPopup->setObjectName(QStringLiteral("ResultViewHeaderPopup"));
    ResultViewHeaderPopup->addActions(FColumns->Actions());
    connect(vstQuilletResults->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ResultViewHeaderPopup->popup(vstQuilletResults->header()->mapToGlobal(pos));
    });
    ResultViewPopUp = new QMenu(this);
    ResultViewPopUp->setObjectName(QStringLiteral("ResultViewPopUp"));
    ResultViewPopUp->addAction(acShowLinkItemData);
    ResultViewPopUp->addSeparator();
    ResultViewPopUp->addAction(acGenerateURLReport);
    ResultViewPopUp->addAction(acShowIssues);
    vstQuilletResults->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstQuilletResults, &QWidget::customContextMenuRequested, this, &TfrmQuillet::ShowResultViewPopUp);
    // While idle a double click opens the link data window; during a crawl it opens the URL in the
    // browser.
    connect(vstQuilletResults, &QAbstractItemView::doubleClicked, this, &TfrmQuillet::OpenSelectedURLInBrowser);
    connect(vstQuilletResults, &QAbstractItemView::clicked, this, [this] { UpdateButtons(); });
    connect(vstQuilletResults->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });

    setCentralWidget(central);

    // --- Status bar ------------------------------------------------------------
    sbQuillet = new QStatusBar(this);
    sbQuillet->setObjectName(QStringLiteral("sbQuillet"));
    // Minimum widths of the five counter panels, in the order StatusPanelTexts returns their
    // texts.
    const int widths[5] = {110, 190, 170, 170, 290};
    for (int i = 0; i < 5; ++i) {
        FStatusPanels[i] = new QLabel(sbQuillet);
        FStatusPanels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        FStatusPanels[i]->setMinimumWidth(widths[i]);
        FStatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        FStatusPanels[i]->setFrameShadow(QFrame::Sunken);
        sbQuillet->addWidget(FStatusPanels[i]);
    }
    pbPercentage = new QProgressBar(sbQuillet);
    pbPercentage->setObjectName(QStringLiteral("pbPercentage"));
    pbPercentage->setRange(0, 100);
    pbPercentage->setValue(0);
    pbPercentage->setTextVisible(true);
    pbPercentage->setMinimumWidth(160);
    pbPercentage->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #2e9e3e; }"));
    sbQuillet->addWidget(pbPercentage, 1);
    // Stands where the progress bar is until something runs; it never widens the window.
    lblUpdateStatus = new QLabel(sbQuillet);
    lblUpdateStatus->setObjectName(QStringLiteral("lblUpdateStatus"));
    // The ignored horizontal policy lets a long update-check line be cut off rather than widen the
    // status bar.
    lblUpdateStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblUpdateStatus->hide();
    sbQuillet->addWidget(lblUpdateStatus, 1);
    setStatusBar(sbQuillet);
}

void TfrmQuillet::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // Resizing may change the corner widget's width, so the fixed indent is set again. This is
    // skipped for a resize before the pager exists.
    if (QWidget *indent = tbpMainPager ? tbpMainPager->cornerWidget(Qt::TopLeftCorner) : nullptr)
        indent->setFixedWidth(TabIndent);
}

void TfrmQuillet::StartUp(TSplashScreen *splash)
{
    AppSettings->FExtendedURLFormType = efdtNormal;
    FColumns->ApplyChoice(AppSettings->FSelectedTableItems);
    SetLanguage(AppSettings->FCurrentLanguageID);

    cbURL->clear();
    // Setting the text also empties the line edit's undo history, so Undo cannot bring back a URL
    // from before.
    cbURL->lineEdit()->setText(QString()); // also empties the undo buffer
    cbURL->addItems(AppSettings->QuilletURLHistory);
    // addItems makes the first history entry current. Index −1 and the empty text that follows
    // leave the field blank with the history still in the list.
    cbURL->setCurrentIndex(-1);
    cbURL->lineEdit()->setText(QString());

    if (splash)
        splash->AddLine(tr("loading application settings"));
    UpdateButtons();
}

// Each splash line is added after its step has finished, so the screen reports what is done.
void TfrmQuillet::CheckForUpdates(TSplashScreen *splash)
{
    AppSettings->GetInstalledApps();
    if (splash)
        splash->AddLine(Res("checking other Varnholt applications"));
    RunUpdateCheck();
    if (splash)
        splash->AddLine(Res("checking for application updates"));
}

void TfrmQuillet::RunUpdateCheck()
{
    // CheckUpdates may let events run, so a close request waits here until the check has returned.
    TBusyScope busy(*this);
    FUpdateCheckResult = AppSettings->CheckUpdates();
    ShowUpdateCheckResult();
}

void TfrmQuillet::ShowUpdateCheckResult()
{
    // A short line where the progress bar stands; the whole sentence as its tooltip.
    QString line, text;
    // Only these two results give a line. Any other result empties the label, hides it and gives
    // the progress bar its place back.
    if (FUpdateCheckResult == ucrNoInternet) {
        line = tr("Update check skipped");
        text = tr("Update check skipped: there is no connection to the internet.");
    } else if (FUpdateCheckResult == ucrNoInformation) {
        line = tr("Update check failed");
        text = tr("Update check failed: no update information could be retrieved from %1.")
                   .arg(AppSettings ? AppSettings->FUpdateServerURL.trimmed() : QString());
    }
    lblUpdateStatus->setText(line);
    lblUpdateStatus->setToolTip(text);
    lblUpdateStatus->setVisible(!line.isEmpty());
    pbPercentage->setVisible(line.isEmpty());
}

void TfrmQuillet::FormShow()
{
    if (!AppSettings->UpdateAvailable)
        return;
    // Two prompts: one naming the new version when only the program has an update, and one general
    // prompt when program and databases both do. Database updates alone bring no question.
    if (AppSettings->QuilletUpdateAvailable && !AppSettings->DBUpdatesAvailable
        && ShowMessageDialog(this, mkConfirmation,
                             Res("There is an update for your software available. Would you like to update to Version "
                                 "%1 now?")
                                 .arg(AppSettings->WebQuilletVersion),
                             QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        acLaunchUpdateManagerExecute();
        return;
    }
    if (AppSettings->UpdateAvailable && AppSettings->QuilletUpdateAvailable
        && AppSettings->DBUpdatesAvailable
        && ShowMessageDialog(this, mkConfirmation,
                             Res("There are updates for your software available. Would you like to update now?"),
                             QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes)
        acLaunchUpdateManagerExecute();
}

void TfrmQuillet::acLaunchUpdateManagerExecute()
{
    if (Busy() || FClosing)
        return;
    // The update manager fills this list and sets CloseApp. Both are reset so that an earlier
    // run's answers do not count.
    AppSettings->FFilesToUpdate.clear();
    AppSettings->CloseApp = false;
    {
        TBusyScope busy(*this);
        TfrmUpdateManager frmUpdateManager(this);
        frmUpdateManager.exec();
    }
    // Closing through the event loop lets the dialog's scope unwind first.
    if (AppSettings->CloseApp) {
        // The desktop installs the program package once this program has ended.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // The update may have replaced the databases and the installed programs, so settings, language
    // and the update check are all read again.
    AppSettings->LoadDataFromDatabases();
    SetLanguage(AppSettings->FCurrentLanguageID);
    // What is installed now is compared afresh.
    AppSettings->GetInstalledApps();
    RunUpdateCheck();
    UpdateButtons();
}

void TfrmQuillet::acSaveImagesToFolderExecute()
{
    if (Busy() || Crawler().FStatus != csIdle)
        return;
    // Counts the rows the filter shows, as UpdateButtons does for this action, so a filter that
    // hides every row also brings this message.
    if (FResultModel->rowCount() == 0) {
        ShowMessageDialog(this, mkInformation,
                          Res("There is no domain data available. Make an analysis or load an analysis database to "
                              "use this feature!"));
        return;
    }
    {
        TBusyScope busy(*this);
        TfrmDownloadImages frmDownloadImages(this);
        frmDownloadImages.DBFileName = Crawler().FResultDataBaseFileName;
        frmDownloadImages.MimeTypeList = Crawler().MimeTypes();
        frmDownloadImages.HostName = Crawler().FParsedURLHost;
        frmDownloadImages.exec();
    }
    // The download window may have switched the language.
    SetLanguage(AppSettings->FCurrentLanguageID);
    UpdateButtons();
}

// --- Language -------------------------------------------------------------------

void TfrmQuillet::ShowSettingsDialog(bool reportOptions)
{
    if (FClosing)
        return;
    // A snapshot of the limits before the dialog. It is compared with the limits afterwards to
    // decide whether the audit must run again.
    const TAuditThresholds auditLimits = TAuditThresholds::FromSettings(*AppSettings);
    {
        // The dialog lives in its own block, so it is destroyed before SetLanguage and the audit
        // restart touch the window.
        TfrmSettings frmSettings(this);
        frmSettings.BuildSettingsTree();
        frmSettings.LoadSettings();
        if (reportOptions)
            frmSettings.SetSettingsMode(smReport);
        frmSettings.exec();
    }
    // The dialog may have switched the language.
    SetLanguage(AppSettings->FCurrentLanguageID);
    // New limits apply to the crawl shown at once.
    if (AuditLimitsDiffer(auditLimits, TAuditThresholds::FromSettings(*AppSettings)) &&
        (FIssuesView->Audit() || FIssuesView->IsAuditing()))
        StartAudit();
    UpdateButtons();
}

void TfrmQuillet::UpdateCaption()
{
    QString version = GetFileVersionText(QCoreApplication::applicationFilePath());
    if (version.isEmpty())
        version = Res("no version information");
    const QString caption = ApplicationTitle + tr(" - Version ") + version;
    if (auto *pagerCaption = tbpMainPager->findChild<QLabel *>(QStringLiteral("lblPagerCaption")))
        pagerCaption->setText(caption);
    // The title bar also names the site and the file shown, so that a reopened
    // crawl says what it is.
    setWindowTitle(FShownSite.isEmpty() ? caption
                                        : caption + QStringLiteral(" - ") + FShownSite + QStringLiteral(" (") +
                                              QFileInfo(FShownFile).fileName() + QStringLiteral(")"));
}

void TfrmQuillet::ApplyTexts()
{
    UpdateCaption();
    if (lblUpdateStatus)
        ShowUpdateCheckResult();

    tbpMainPager->setTabText(0, tr("Start"));
    tbpMainPager->setTabText(1, tr("Report"));
    tbpMainPager->setTabText(2, tr("Help | Support"));
    pWebSiteStructure->setWindowTitle(tr("Websitestructure"));
    pWebSiteStructure->setToolTip(tr("List view of the website structure."));
    lblURL->setText(tr("URL (with or without http:// - with or without www)"));

    // With no hint, the tool tip repeats the caption. The status tip gets only the hint, and event
    // swallows status tips anyway.
    auto set = [](QAction *a, const QString &text, const QString &hint = QString()) {
        a->setText(text);
        a->setToolTip(hint.isEmpty() ? text : hint);
        a->setStatusTip(hint);
    };
    set(acGetSiteStructure, tr("Start analysis"), tr("Get the website structure and shows the results in a list."));
    set(acStopProcessing, tr("Cancel analysis"), tr("Cancel analysis"));
    set(acSpiderSettings, tr("Settings"), tr("Settings for the analysis process of Quillet."));
    set(acReportSettings, tr("Report options"));
    set(acLoadAnalyseDB, tr("Open analysis database"));
    set(acOpenResultDBFolder, tr("Open analysis database folder"));
    set(acShowLinkItemData, tr("Show extended link data"), tr("Show extended link data of the selected link in a separate window."));
    set(acShowDomainData, tr("Show extended Domain data"));
    set(acSaveImagesToFolder, tr("Save images to folder"),
        tr("Saves all selected images from the images list to a selected folder."));
    set(acGenerateAnalysisReport, tr("Analysis report"));
    set(acGenerateURLReport, tr("URL report"));
    set(acGenerateDomainReport, tr("Domain report"));
    set(acExportList, tr("Export list ..."), tr("Saves the list of URLs or of links as a CSV or JSON Lines file."));
    set(acShowIssues, tr("Issues"), tr("Shows the problems the site audit found in the crawl: broken links, missing titles, redirects and more."));
    set(acLaunchUpdateManager, tr("Update manager"));
    set(acLaunchHelp, tr("Help"));
    set(acShowHelpWebsite, tr("Online help"));
    set(acShowWebSite, tr("Varnholt website"));
    set(acShowProductWebsite, tr("Product website"));
    set(acContactForm, tr("Contact form"));
    set(acErrorReportForm, tr("Error report form"));
    set(acFeatureRequestForm, tr("Feature request form"));
    set(acEMAILContact, tr("EMail contact"));
    set(acFBSite, tr("Varnholt on Facebook"));
    set(acTwitterSite, tr("Varnholt on Twitter"));
    // The column actions are captioned by the header texts.
    FColumns->ApplyTexts();
    FFilterBar->ApplyTexts();
    ApplyIssuesViewTexts();

    // The detail bar's width of the design, wider where its captions need it.
    const int designWidth = AppSettings->FCurrentLanguageID == lIdEnglish ? 160 : 183;
    tbDetails->setFixedWidth(std::max(designWidth, tbDetails->sizeHint().width()));
    UpdateFilterCounts();

    // Texts that mix entries with values: the values stay as they are.
    RenderStatusPanels();
    // The pages in the language shown, and settings the dialog may have changed.
    UpdateMakerLinks();
}

// --- Buttons ----------------------------------------------------------------------

bool TfrmQuillet::ActionAvailable(QAction *action) const
{
    return !FUnavailableActions.contains(action);
}

void TfrmQuillet::EnableAction(QAction *action, bool enabled)
{
    action->setEnabled(enabled && ActionAvailable(action));
}

void TfrmQuillet::UpdateButtons()
{
    // Calls that arrive before CreateControls has made the model do nothing.
    if (!FResultModel)
        return;
    // Every row held counts for the domain; the filter only hides rows.
    const int rows = FResultModel->RecordCount(), shown = FResultModel->rowCount();
    const bool selected = vstQuilletResults->selectionModel() && vstQuilletResults->selectionModel()->hasSelection();
    // A crawl or a reload gives the progress bar its place back.
    if (FUpdateCheckResult != ucrNotDue && (Crawler().FStatus != csIdle || AppSettings->FAppMode != amIdle)) {
        FUpdateCheckResult = ucrNotDue;
        ShowUpdateCheckResult();
    }
    // A crawl or a reload owns the controller: nothing may reset it meanwhile,
    // and the domain data and the image download wait for its file to be complete.
    const bool idle = Crawler().FStatus == csIdle && AppSettings->FAppMode == amIdle &&
                      !Busy();
    // Domain data needs any stored row and the image download needs a visible row; both also need
    // idle. Link data needs only a selection, even during a crawl.
    EnableAction(acShowDomainData, idle && rows > 0);
    EnableAction(acShowLinkItemData, selected);
    EnableAction(acSaveImagesToFolder, idle && shown > 0);
    EnableAction(acGetSiteStructure, idle);
    EnableAction(acLoadAnalyseDB, idle);
    EnableAction(acStopProcessing, AppSettings->FAppMode == amAnalysing);
    // The details bar resizes after its actions' visibility or text may have changed.
    tbDetails->adjustSize();
}

// --- Web pages and mail -----------------------------------------------------------

void TfrmQuillet::UpdateMakerLinks()
{
    // Returns when called before the grid exists, from ApplyTexts during construction.
    if (!FMakerLinks)
        return;
    FMakerAddresses = MakerAddresses(AppSettings);
    const TLanguageID language = TWindowLanguage::CurrentLanguage();
    const TMakerAddresses &a = FMakerAddresses;
    const std::pair<QAction *, QString> links[] = {
        {acShowHelpWebsite, a.HelpPage[language]},
        {acShowWebSite, a.HomePage[language]},
        {acShowProductWebsite, a.ProductPage[language]},
        {acContactForm, a.ContactPage[language]},
        {acErrorReportForm, a.ErrorReportPage[language]},
        {acFeatureRequestForm, a.FeatureRequestPage[language]},
        {acEMAILContact, a.ContactEMail},
        {acFBSite, a.FacebookPage},
        {acTwitterSite, a.TwitterPage},
    };
    // Every button is taken out and the visible ones are put back, so the layout matches the
    // current address set.
    for (QToolButton *button : std::as_const(FMakerLinkButtons))
        FMakerLinks->removeWidget(button);
    int shown = 0;
    for (const auto &[action, address] : links)
        action->setVisible(!address.isEmpty());
    // The buttons shown close up, without gaps for the hidden ones.
    for (QToolButton *button : std::as_const(FMakerLinkButtons)) {
        const bool visible = button->defaultAction()->isVisible();
        button->setVisible(visible);
        if (visible) {
            // The grid fills column by column, three rows high. Five visible buttons land at rows
            // 0, 1, 2 of column 0 and rows 0, 1 of column 1.
            FMakerLinks->addWidget(button, shown % 3, shown / 3);
            ++shown;
        }
    }
}

void TfrmQuillet::EMailContact()
{
    const QString client = FDefaultMailClient ? FDefaultMailClient() : QString();
    if (client.isEmpty()) {
        // The address still reaches the user, for a mail program of their own.
        ShowMessageDialog(this, mkError,
                          tr("There is no default email client set for this user!") + QStringLiteral("\n\n") +
                              FMakerAddresses.ContactEMail);
        return;
    }
    // If the mailto link cannot be opened, the plain address is shown for the user to copy.
    OpenURLOrShowAddress(this, QStringLiteral("mailto:") + FMakerAddresses.ContactEMail, FMakerAddresses.ContactEMail);
}

// --- Result view --------------------------------------------------------------------

void TfrmQuillet::ShowResultViewPopUp(const QPoint &pos)
{
    // Refreshes the enabled states first, so the menu's actions match the current selection.
    UpdateButtons();
    ResultViewPopUp->popup(vstQuilletResults->viewport()->mapToGlobal(pos));
}

void TfrmQuillet::OpenSelectedURLInBrowser(const QModelIndex &index)
{
    const TURLNodeTreeData *record = FResultModel->Record(index.row());
    if (!record)
        return;
    // While idle the link data window opens. During a crawl or reload the URL opens in the browser
    // instead.
    if (Crawler().FStatus == csIdle && !Busy()) {
        ShowLinkDataOf(record);
        return;
    }
    QString url;
    {
        // Crawl threads may write the record while the window reads it, so the URL is copied under
        // the dictionary's lock. Without a dictionary it is read directly.
        std::recursive_mutex *lock = Crawler().ResultURLDictionary ? &Crawler().ResultURLDictionary->Lock : nullptr;
        if (lock)
            lock->lock();
        url = record->URL;
        if (lock)
            lock->unlock();
    }
    // Path, document and query are percent-encoded; scheme, host and port stay.
    OpenURLOrShowAddress(this, QString::fromLatin1(QUrl(url, QUrl::TolerantMode).toEncoded()));
}

// --- Detail windows -------------------------------------------------------------------

void TfrmQuillet::acShowLinkItemDataExecute()
{
    if (Busy() || !vstQuilletResults->selectionModel())
        return;
    const QModelIndexList selected = vstQuilletResults->selectionModel()->selectedRows();
    // Acts only on exactly one selected row. Several rows, or none, do nothing.
    if (selected.size() != 1)
        return;
    if (const TURLNodeTreeData *record = FResultModel->Record(selected.first().row()))
        ShowLinkDataOf(record);
}

void TfrmQuillet::ShowLinkDataOf(const TURLNodeTreeData *record)
{
    if (!record)
        return;
    qint64 id = -1;
    QString url, mimeType;
    {
        std::recursive_mutex *lock = Crawler().ResultURLDictionary ? &Crawler().ResultURLDictionary->Lock : nullptr;
        if (lock)
            lock->lock();
        id = record->DataSetID;
        url = record->URL;
        mimeType = record->URLMimeType;
        if (lock)
            lock->unlock();
    }
    ShowLinkData(id, url, mimeType);
}

void TfrmQuillet::ShowLinkData(qint64 id, const QString &url, const QString &mimeType)
{
    TBusyScope busy(*this);
    bool found = false;
    QString failure;
    TfrmExtendedLinkData window(this);
    // The wait cursor is restored before any dialog, so the message and the window do not show it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        found = window.ShowLinkData(id, url, Crawler().FAnalyseURL, mimeType,
                                    Crawler().FResultDataBaseFileName);
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    QApplication::restoreOverrideCursor();
    // A thrown error is shown as its own text. A plain "not found" shows the standard message with
    // the row's URL.
    if (!failure.isNull())
        ShowMessageDialog(this, mkError, failure);
    else if (!found)
        // The row's own URL names what could not be found.
        ShowMessageDialog(this, mkError,
                          Res("Could not retrieve the URL data from the database for this URL.") +
                              QStringLiteral("\n\r\n\r") + url);
    else
        window.exec();
    // The window may have switched the language.
    SetLanguage(AppSettings->FCurrentLanguageID);
}

void TfrmQuillet::acShowDomainDataExecute()
{
    if (Busy() || Crawler().FStatus != csIdle)
        return;
    // Counts every stored row, not only those the filter shows, since the domain data covers the
    // whole crawl.
    if (FResultModel->RecordCount() == 0) {
        ShowMessageDialog(this, mkInformation,
                          Res("There is no domain data available. Make an analysis or load an analysis database to "
                              "use this feature!"));
        return;
    }
    TBusyScope busy(*this);
    TfrmExtendedDomainData window(this);
    QString failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        window.ShowDomainData(Crawler().FResultDataBaseFileName, Crawler().FAnalyseURL);
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (failure.isNull())
        window.exec();
    else
        ShowMessageDialog(this, mkError, failure);
    SetLanguage(AppSettings->FCurrentLanguageID);
}

void TfrmQuillet::ShowReportWindow(const std::function<void(TfrmReportGenerator &)> &generate)
{
    TBusyScope busy(*this);
    {
        TfrmReportGenerator window(this);
        window.URL = Crawler().FAnalyseURL;
        window.DataBaseFile = Crawler().FResultDataBaseFileName;
        // The caller's function picks the report kind on the window before it is shown.
        generate(window);
        window.exec();
    }
    // The report window may have switched the language.
    SetLanguage(AppSettings->FCurrentLanguageID);
    UpdateButtons();
}

void TfrmQuillet::ClearResultView()
{
    // The timer is stopped and the queue emptied first. Otherwise a later flush would add records
    // that the model no longer owns.
    FRowBatchTimer.stop();
    FPendingRows.clear();
    FColumns->ForgetValues();
    // The audit and its filter belong to the crawl shown.
    FIssuesView->Clear();
    FFilterBar->ClearURLSet();
    vstQuilletResults->clearSelection();
    FResultModel->Clear();
    // A new list is in the order its rows are found.
    vstQuilletResults->header()->setSortIndicator(-1, Qt::AscendingOrder);
    FShownSite.clear();
    FShownFile.clear();
    UpdateCaption();
    UpdateFilterCounts();
}

void TfrmQuillet::FlushPendingRows()
{
    FRowBatchTimer.stop();
    if (FPendingRows.empty())
        return;
    std::vector<TURLNodeTreeData *> rows;
    // The queue is swapped out before AddRecords. Records arriving during the insertion then start
    // a new batch instead of being lost or added twice.
    rows.swap(FPendingRows);
    FResultModel->AddRecords(rows);
    UpdateFilterCounts();
    if (AppSettings->FAutoScrollToAddedItems)
        vstQuilletResults->scrollTo(FResultModel->index(FResultModel->rowCount() - 1, 0),
                                    QAbstractItemView::PositionAtCenter);
    if (AppSettings->FAutoSizeURLColumn)
        for (int c = 0; c < TResultViewModel::ColumnCount; ++c)
            vstQuilletResults->resizeColumnToContents(c);
}

// --- Status bar ---------------------------------------------------------------------

void TfrmQuillet::SetPercentage(int value)
{
    // The share is kept in FStatusValues as well, so the next RenderStatusPanels draws the same
    // value.
    FStatusValues.Percentage = value;
    pbPercentage->setValue(value);
}

void TfrmQuillet::RefreshStatusPanels(bool runningClock, bool withPercentage)
{
    const TStatusPanelValues read = StatusPanelValuesOf(Crawler(), runningClock);
    if (withPercentage) {
        FStatusValues = read;
    } else {
        // The counters only: the clock and the share stay as they were.
        FStatusValues.Threads = read.Threads;
        FStatusValues.Added = read.Added;
        FStatusValues.Analysed = read.Analysed;
        FStatusValues.Processed = read.Processed;
    }
    RenderStatusPanels();
}

void TfrmQuillet::RenderStatusPanels()
{
    const std::array<QString, 5> texts = StatusPanelTexts(FStatusValues);
    for (int i = 0; i < 5; ++i)
        FStatusPanels[i]->setText(texts[size_t(i)]);
    pbPercentage->setValue(FStatusValues.Percentage);
}

TDomainCrawler &TfrmQuillet::Crawler() const
{
    return FSession.Crawler();
}

void TfrmQuillet::ScheduleStatusRefresh()
{
    // Not restarted while running: the first request after a refresh fixes the time of the next
    // one, and later requests fold into it.
    if (!FStatusRefreshTimer.isActive())
        FStatusRefreshTimer.start();
}

// --- Messages -----------------------------------------------------------------------

bool TfrmQuillet::event(QEvent *e)
{
    // Hints are tool tips; in the status bar they would hide the counters.
    if (e->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(e);
}

void TfrmQuillet::ConnectSession()
{
    connect(&FSession, &TCrawlSession::RecordsAdded, this, &TfrmQuillet::AddItemMessageReceiver);
    connect(&FSession, &TCrawlSession::ProgressChanged, this, &TfrmQuillet::ProgressMessageReceiver);
    connect(&FSession, &TCrawlSession::CrawlFinished, this, &TfrmQuillet::AnalysisStopMessageReceiver);
    connect(&FSession, &TCrawlSession::DatabaseLoaded, this, &TfrmQuillet::DataBaseLoadedMessageReceiver);
    connect(&FSession, &TCrawlSession::DatabaseNotLoaded, this, &TfrmQuillet::DataBaseNotLoadedMessageReceiver);
    connect(&FSession, &TCrawlSession::DatabaseLoadCancelled, this,
            &TfrmQuillet::DataBaseLoadCancelledMessageReceiver);
}

void TfrmQuillet::AddItemMessageReceiver(const std::vector<TURLNodeTreeData *> &records)
{
    // Rows are inserted in batches: one insertion per few dozen milliseconds
    // keeps the window responsive when records arrive by the thousand.
    FPendingRows.insert(FPendingRows.end(), records.begin(), records.end());
    if (!FRowBatchTimer.isActive())
        FRowBatchTimer.start();
    // During a reload the status panels are not refreshed per batch.
    if (AppSettings->FAppMode != amReloading)
        ScheduleStatusRefresh();
}

void TfrmQuillet::ProgressMessageReceiver()
{
    // Many threads report many times a second; the panels follow a few times a second.
    if (DomainCrawler)
        ScheduleStatusRefresh();
}

void TfrmQuillet::AnalysisStopMessageReceiver()
{
    // The last batch goes in first, so the filter, column values and audit below see every row.
    FlushPendingRows();
    // A pending refresh would otherwise overwrite the final panels drawn just below.
    FStatusRefreshTimer.stop();
    vstQuilletResults->viewport()->update();
    // The bar keeps the share reached: 100 % after a complete crawl.
    RefreshStatusPanels(true);
    FResultModel->RefreshFilter();
    FShownSite = Crawler().FAnalyseURL;
    FShownFile = Crawler().FResultDataBaseFileName;
    UpdateCaption();
    // A crawl whose file could not be written is never announced as a
    // success, and the user hears of it whatever the notification settings.
    if (Crawler().HasWriteFailure())
        ShowMessageDialog(this, mkError, CrawlWriteFailureText(FShownFile, Crawler().WriteFailure()));
    else if (!FCloseWhenCrawlEnds)
        Notify(Crawler().FCancelled ? tr("The analysis of the website has been cancelled.")
                                         : tr("The analysis of the website has been successfully finished."));
    vstQuilletResults->viewport()->update();
    AppSettings->FAppMode = amIdle;
    UpdateButtons();
    btnStart->show();
    btnStop->hide();
    // Switched on here, then corrected by the UpdateButtons below: link data stays off without a
    // selection.
    for (QAction *a : {acSaveImagesToFolder, acShowLinkItemData, acShowDomainData})
        EnableAction(a, true);
    UpdateFilterCounts();
    LoadColumnValues();
    StartAudit();
    // The link data needs a selected row.
    UpdateButtons();
    // Set by closeEvent when a close came while the crawl was being finished. The close now runs
    // once this handler has returned.
    if (FCloseWhenCrawlEnds)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TfrmQuillet::ReturnToIdleAfterReload(const QString &notification, bool disableLinkData)
{
    btnStart->show();
    btnStop->hide();
    // An empty notification, as after a failed reload, gives no message at all.
    if (!notification.isEmpty())
        Notify(notification);
    FlushPendingRows();
    FStatusRefreshTimer.stop();
    vstQuilletResults->viewport()->update();
    // The bar shows the share of the stored crawl that was analysed.
    RefreshStatusPanels(false);
    AppSettings->FAppMode = amIdle;
    // The crawler is set back to its normal analyser mode.
    Crawler().FAnalyserMode = amQuillet;
    UpdateButtons();
    for (QAction *a : {acSaveImagesToFolder, acShowLinkItemData, acShowDomainData, acLoadAnalyseDB})
        EnableAction(a, true);
    // Title, URL field, column values and audit are updated only when rows were loaded. An empty
    // reload leaves them as they were.
    if (FResultModel->RecordCount() > 0) {
        // The site and file loaded are named in the title bar and the URL field.
        FShownSite = Crawler().FAnalyseURL;
        FShownFile = Crawler().FResultDataBaseFileName;
        cbURL->setEditText(FShownSite);
        UpdateCaption();
        UpdateFilterCounts();
        LoadColumnValues();
        StartAudit();
    }
    // After a successful load no row is selected yet, so link data stays off.
    if (disableLinkData)
        acShowLinkItemData->setEnabled(false);
}

void TfrmQuillet::DataBaseLoadedMessageReceiver()
{
    ReturnToIdleAfterReload(tr("The analysis database has been successfully loaded."), true);
}

void TfrmQuillet::DataBaseNotLoadedMessageReceiver()
{
    // The rows broke off part-way (the check before the reload passed).
    const QString text = tr("The analyses database could not be loaded.") + QStringLiteral("\n\n") + FReloadFileName +
                         QStringLiteral("\n\n") + ResultDatabaseDamagedText();
    // Read before the notification: the error dialog below appears only if Notify did not already
    // show this text in a dialog.
    const bool shown = AppSettings->FUseNotifications && AppSettings->FnmMessageDialog;
    ReturnToIdleAfterReload(text, false);
    // A failure must reach the user also when the notifications are off.
    if (!shown && !FClosing)
        ShowMessageDialog(this, mkError, text);
}

void TfrmQuillet::DataBaseLoadCancelledMessageReceiver()
{
    // Handled when the reload has returned (LoadAnalyseDB): the reload is still
    // on the call stack here.
    FReloadCancelled = true;
}

bool TfrmQuillet::Notify(const QString &text)
{
    // Nothing is shown while notifications are off or the window is closing.
    if (!AppSettings->FUseNotifications || FClosing)
        return false;
    const bool panel = AppSettings->FnmInfoPanel, dialog = AppSettings->FnmMessageDialog,
               sound = AppSettings->FnmNotificationSound;
    if (panel)
        FAlertWindow->ShowMessage(text);
    if (dialog)
        ShowMessageDialog(this, mkInformation, text);
    if (sound)
        QApplication::beep();
    // True when a dialog showed the text, so callers can avoid showing it twice.
    return dialog;
}

// --- Start, stop, reload ----------------------------------------------------------------

void TfrmQuillet::acGetSiteStructureExecute()
{
    // Refreshes the enabled states before checking them, so a stale state cannot start a second
    // crawl.
    UpdateButtons();
    if (Busy() || Crawler().FStatus != csIdle || AppSettings->FAppMode != amIdle)
        return;
    if (cbURL->currentText().trimmed().isEmpty())
        return;
    // The session's start may run events, for example while it checks the URL, so a close request
    // waits until it returns.
    TBusyScope busy(*this);
    // The start sequence is the session's; the window does its own parts here.
    TCrawlStartHooks hooks;
    // The session may rewrite the URL it starts with; the field then shows the URL that is
    // crawled.
    hooks.URLChanged = [this](const QString &url) { cbURL->setEditText(url); };
    // Called in pairs: true before the reachability check and false after it, so each override
    // cursor is restored.
    hooks.Checking = [](bool checking) {
        if (checking)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // Runs only once the start has passed its checks. Only then does the URL enter the history,
    // the buttons swap and the view switch to the result page.
    hooks.BeforeReset = [this](const QString &) {
        AddComboHistoryItem(cbURL, MaxURLHistoryEntries);
        QStringList history;
        for (int i = 0; i < cbURL->count(); ++i)
            history << cbURL->itemText(i);
        AppSettings->QuilletURLHistory = history;

        btnStart->hide();
        btnStop->show();
        for (QAction *a : {acSaveImagesToFolder, acShowLinkItemData, acShowDomainData, acGetSiteStructure, acLoadAnalyseDB})
            a->setEnabled(false);
        // The view refers to the records that the controller's reset frees.
        ClearResultView();
        tbpSpiderPager->setCurrentIndex(1);
        EnableAction(acStopProcessing, true);
    };
    // Runs after the reset, just before the threads start. The sort and the running clock then
    // apply to the new crawl.
    hooks.BeforeStart = [this] {
        ApplyAutoSort();
        RefreshStatusPanels(true);
    };
    const TCrawlStart start = FSession.Start(cbURL->currentText(), hooks);
    switch (start.Result) {
    // An empty URL after trimming simply returns, as the check above does.
    case TCrawlStart::csEmptyURL:
        return;
    case TCrawlStart::csNotReachable:
        ShowMessageDialog(this, mkInformation, start.Message);
        return;
    case TCrawlStart::csNotStarted:
        // No error dialog once the window is closing, so nothing blocks the close.
        if (!FClosing)
            ShowMessageDialog(this, mkError,
                              tr("The analysis database could not be created.") + QStringLiteral("\n\n") + start.Message);
        break;
    case TCrawlStart::csStarted:
        break;
    }
}

void TfrmQuillet::acStopProcessingExecute()
{
    if (Crawler().FStatus == csIdle || AppSettings->FAppMode != amAnalysing)
        return;
    TBusyScope busy(*this);
    // Returns once every crawl thread has ended; the end of the crawl follows.
    FSession.Cancel();
    btnStop->hide();
    btnStart->show();
    UpdateButtons();
}

void TfrmQuillet::acLoadAnalyseDBExecute()
{
    if (Busy() || Crawler().FStatus != csIdle || AppSettings->FAppMode != amIdle)
        return;
    QString fileName;
    {
        // The file dialog runs its own event loop, so a close during it is deferred until it
        // returns.
        TBusyScope busy(*this);
        fileName = FChooseResultDatabase ? FChooseResultDatabase() : QString();
    }
    // Nothing chosen, or the window closing meanwhile: the buttons are refreshed, and link data
    // stays off since no row is selected.
    if (fileName.isEmpty() || FClosing) {
        UpdateButtons();
        acShowLinkItemData->setEnabled(false);
        return;
    }
    LoadAnalyseDB(fileName);
}

void TfrmQuillet::LoadAnalyseDB(const QString &fileName)
{
    // Checked again, since this method can be called directly, not only from the action.
    if (Busy() || Crawler().FStatus != csIdle || AppSettings->FAppMode != amIdle)
        return;
    TBusyScope busy(*this);
    // A file that is no result database is refused before anything changes:
    // the list, the counters and the crawl shown stay as they were.
    const TStatus check = CheckResultDatabase(fileName, AppSettings->FDatabasePassword);
    if (!check.Ok()) {
        ShowMessageDialog(this, mkError,
                          tr("The file could not be opened as an analysis database.") + QStringLiteral("\n\n") +
                              fileName + QStringLiteral("\n\n") + check.Error());
        return;
    }
    AppSettings->FAppMode = amReloading;
    tbpSpiderPager->setCurrentIndex(1);
    // Both Start and Stop are hidden, since the progress window's Cancel is the only way to stop a
    // reload.
    btnStart->hide();
    btnStop->hide();
    for (QAction *a : {acSaveImagesToFolder, acShowLinkItemData, acShowDomainData, acLoadAnalyseDB})
        a->setEnabled(false);
    acGetSiteStructure->setEnabled(false);

    ClearResultView();
    ApplyAutoSort();

    // Both flags are reset before each reload, so a request from an earlier reload cannot cancel
    // this one.
    FReloadCancelRequested = false;
    FReloadCancelled = false;
    FReloadFileName = fileName;
    TReloadProgressHooks hooks = ReloadProgressWindowHooks(this);
    // Closing the main window during the reload cancels it as the window's own
    // Cancel button would.
    hooks.Cancelled = [this, cancelled = hooks.Cancelled] {
        return FReloadCancelRequested || (cancelled && cancelled());
    };
    QString failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The outcome normally arrives as a session signal while Reload runs. Success and failure
        // return to idle there, while a cancel is only recorded and finished below.
        FSession.Reload(fileName, hooks);
    } catch (const std::exception &e) {
        failure = ResultDatabaseProblem(fileName, e);
    }
    QApplication::restoreOverrideCursor();

    if (!failure.isNull()) {
        // Nothing was loaded: the controller and the view start afresh, and the
        // window returns to its idle state with the reason.
        ClearResultView();
        // The crawler is reset after the view is cleared, since the view refers to records that
        // the reset frees.
        Crawler().Reset();
        ReturnToIdleAfterReload(QString(), false);
        if (!FClosing)
            ShowMessageDialog(this, mkError,
                              tr("The file could not be opened as an analysis database.") + QStringLiteral("\n\n") +
                                  fileName + QStringLiteral("\n\n") + failure);
    } else if (FReloadCancelled) {
        ReturnToIdleAfterReload(tr("The loading of the analysis database has been cancelled."), false);
    }
    UpdateButtons();
    // Still reloading means no outcome message brought the window back to idle. Link data then
    // stays off.
    if (AppSettings->FAppMode == amReloading)
        acShowLinkItemData->setEnabled(false);
}

// --- Closing ----------------------------------------------------------------------------

void TfrmQuillet::closeEvent(QCloseEvent *e)
{
    // A close that closeEvent itself set in motion is accepted without asking again.
    if (FClosing) {
        e->accept();
        return;
    }
    if (Busy()) {
        // An action is on the call stack below this handler: close once it has
        // returned; a reload is asked to stop first.
        FCloseRequested = true;
        // A reload under the busy scope is asked to stop. Its end then replays the close through
        // TBusyScope.
        if (AppSettings->FAppMode == amReloading)
            FReloadCancelRequested = true;
        e->ignore();
        return;
    }
    // A crawl is in progress from its start until the window has taken its
    // end: also while it is being finished (its index and statistics, run on
    // the stack below while events go on) and in the moments after.
    const bool crawling = AppSettings->FAppMode == amAnalysing ||
                          (Crawler().FStatus != csIdle && AppSettings->FAppMode != amReloading);
    if (crawling) {
        const auto answer =
            FCloseWithoutAsking
                ? QMessageBox::Yes
                : ShowMessageDialog(this, mkConfirmation,
                                    tr("There is an analysis in process. Do you want to cancel the current analysis?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes) {
            e->ignore();
            return;
        }
        // The crawl is no longer running but its end has not been taken yet, so the close waits
        // for AnalysisStopMessageReceiver.
        if (Crawler().FStatus != csRunning && AppSettings->FAppMode == amAnalysing) {
            // Nothing is left to cancel: the window closes once the end of the
            // crawl has returned and its file is complete.
            FCloseWhenCrawlEnds = true;
            e->ignore();
            return;
        }
        // The crawl may have ended while the question was open.
        FClosing = true;
        // Cancel lets events run. FClosing is already set, so a close arriving meanwhile is
        // accepted at once, and the raised depth stands in for a busy scope.
        ++FBusyDepth;
        FSession.Cancel();
        --FBusyDepth;
    }
    // An open settings dialog ends as with Cancel before the settings it edits go.
    if (auto *settings = findChild<TfrmSettings *>(); settings && settings->isVisible())
        settings->reject();
    FClosing = true;
    ReleaseResultView();
    e->accept();
    // A close without asking also quits the application once the event loop gets to the posted
    // call.
    if (FCloseWithoutAsking)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TfrmQuillet::CloseWithoutAsking()
{
    // With this flag set, closeEvent takes Yes for the crawl question and quits afterwards.
    FCloseWithoutAsking = true;
    close();
}

void TfrmQuillet::ReleaseResultView()
{
    // Each pointer is checked before use, since this runs from closeEvent and again from the
    // destructor.
    if (FColumns)
        FColumns->ForgetValues();
    // A running audit stops at its next step; its worker ends before the window.
    if (FIssuesView)
        FIssuesView->Clear();
    FRowBatchTimer.stop();
    FStatusRefreshTimer.stop();
    FPendingRows.clear();
    if (FResultModel)
        FResultModel->Clear();
    if (FAlertWindow)
        FAlertWindow->hide();
}
