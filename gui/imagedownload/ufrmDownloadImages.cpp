/*
 * Builds a five-page download wizard and runs an image download thread from it. The constructor
 * lays out the step column, the header, the stacked pages and the buttons; ShowPage moves between
 * pages, and entering the progress page calls DownloadFiles. DownloadFiles builds a
 * TImageDownloadJob from the MIME table, the folder field and the settings, then starts a
 * TImageDownloader whose signals drive the labels, the three bars and the log. When the thread's
 * finished signal arrives, DownloadFinished opens the finish page. FDownloader is set only while
 * such a thread exists; DownloadFinished, StopDownload and the destructor each release it.
 */
#include "imagedownload/ufrmDownloadImages.h"

#include "routines/uGlobalRoutines.h"
#include "tools/uImageDownload.h"
#include "artwork/uQuilletArtwork.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of lvMIMETypes; ApplyTexts gives the header labels in this same order.
enum TMIMEColumn { colMIMEType, colExtension, colDescription };

// The step display: the current step bold on orange, the others on white.
const QString CurrentStepStyle = QStringLiteral("QLabel { background: #FF7200; color: white; font-weight: bold; "
                                                "padding: 8px 12px; }");
// UpdateStepDisplay applies these two styles, one per step label.
const QString OtherStepStyle = QStringLiteral("QLabel { background: white; color: #303030; padding: 8px 12px; }");

// Accept header of the downloads.
const char AcceptHeader[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// The label belongs to parent and wraps long text instead of widening the layout.
QLabel *WrappedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TfrmDownloadImages::TfrmDownloadImages(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDownloadImages"));
    setWindowIcon(QuilletIcon());
    resize(780, 540);
    // Controls must exist before anything below touches them, because ShowPage and
    // UpdateStepDisplay dereference the labels and buttons.
    CreateControls();
    // FormCreate.
    lblStatus->setText(QStringLiteral("-"));
    Cancelled = false;
    // Without settings the field starts empty, and DownloadFiles then builds the destination from
    // an empty base.
    edDestinationFolder->setText(AppSettings ? AppSettings->DownloadFolder : QString());
    // On the welcome page ShowPage only updates the step display; it neither starts a download nor
    // writes to the log.
    ShowPage(wpWelcome);
    SetLanguage(TWindowLanguage::CurrentLanguage());
}

TfrmDownloadImages::~TfrmDownloadImages()
{
    // The signals are disconnected first, so reports the thread emits while it winds down during
    // the delete cannot run the lambdas on a window that is being destroyed.
    if (FDownloader) {
        disconnect(FDownloader, nullptr, this, nullptr);
        delete FDownloader; // cancels and waits
    }
}

void TfrmDownloadImages::CreateControls()
{
    // --- Navigation column --------------------------------------------------------
    auto *navigation = new QFrame(this);
    navigation->setObjectName(QStringLiteral("pnlNavigation"));
    navigation->setFrameShape(QFrame::StyledPanel);
    navigation->setStyleSheet(QStringLiteral("#pnlNavigation { background: white; }"));
    navigation->setFixedWidth(170);
    auto *steps = new QVBoxLayout(navigation);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    auto *logo = new QLabel(navigation);
    logo->setPixmap(QuilletLogo(64));
    logo->setAlignment(Qt::AlignCenter);
    logo->setMinimumHeight(90);
    steps->addWidget(logo);
    // One label per TPage value, in the same order, so UpdateStepDisplay can highlight label i
    // when page i is current.
    for (int i = 0; i < 5; ++i) {
        lblSteps[i] = new QLabel(navigation);
        lblSteps[i]->setObjectName(QStringLiteral("lblStep%1").arg(i));
        steps->addWidget(lblSteps[i]);
    }
    steps->addStretch();

    // --- Header -------------------------------------------------------------------
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setStyleSheet(QStringLiteral("#pnlHeader { background: white; }"));
    auto *headerLayout = new QVBoxLayout(header);
    lblTitle = new QLabel(header);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // The title grows by 30 percent; a 9 pt default font becomes 11.7 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);
    lblSubTitle = WrappedLabel(header, "lblSubTitle");
    headerLayout->addWidget(lblTitle);
    headerLayout->addWidget(lblSubTitle);

    // --- Pages --------------------------------------------------------------------
    pcWizard = new QStackedWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));

    auto *welcome = new QWidget;
    welcome->setObjectName(QStringLiteral("tsWelcome"));
    auto *welcomeLayout = new QVBoxLayout(welcome);
    lblWelcomeText = WrappedLabel(welcome, "lblWelcomeText");
    welcomeLayout->addWidget(lblWelcomeText);
    welcomeLayout->addStretch();
    pcWizard->addWidget(welcome);

    auto *types = new QWidget;
    types->setObjectName(QStringLiteral("tsMIMETypes"));
    auto *typesLayout = new QVBoxLayout(types);
    lblMIMETypes = WrappedLabel(types, "lblMIMETypes");
    lvMIMETypes = new QTreeWidget(types);
    lvMIMETypes->setObjectName(QStringLiteral("lvMIMETypes"));
    lvMIMETypes->setColumnCount(3);
    lvMIMETypes->setRootIsDecorated(false);
    // Only the first two columns get a width; the description column keeps the remaining space.
    lvMIMETypes->header()->resizeSection(colMIMEType, 170);
    lvMIMETypes->header()->resizeSection(colExtension, 130);
    typesLayout->addWidget(lblMIMETypes);
    typesLayout->addWidget(lvMIMETypes, 1);
    pcWizard->addWidget(types);

    auto *destination = new QWidget;
    destination->setObjectName(QStringLiteral("tsDownload"));
    auto *destinationLayout = new QVBoxLayout(destination);
    lblDestinationFolder = WrappedLabel(destination, "lblDestinationFolder");
    edDestinationFolder = new QLineEdit(destination);
    edDestinationFolder->setObjectName(QStringLiteral("edDestinationFolder"));
    btnBrowse = new QPushButton(QStringLiteral("..."), destination);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    // Without this, Enter in the folder field could press the browse button, as a dialog's
    // auto-default buttons respond to Enter.
    btnBrowse->setAutoDefault(false);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edDestinationFolder, 1);
    folderRow->addWidget(btnBrowse);
    lblDownloadOptions = WrappedLabel(destination, "lblDownloadOptions");
    cbSeparateFolders = new QCheckBox(destination);
    cbSeparateFolders->setObjectName(QStringLiteral("cbSeparateFolders"));
    cbSeparateFolders->setChecked(true);
    destinationLayout->addWidget(lblDestinationFolder);
    destinationLayout->addLayout(folderRow);
    destinationLayout->addSpacing(16);
    destinationLayout->addWidget(lblDownloadOptions);
    destinationLayout->addWidget(cbSeparateFolders);
    destinationLayout->addStretch();
    pcWizard->addWidget(destination);

    auto *progress = new QWidget;
    progress->setObjectName(QStringLiteral("tsProgress"));
    auto *progressLayout = new QVBoxLayout(progress);
    lblStatus = WrappedLabel(progress, "lblStatus");
    lblStatus->setMinimumHeight(40);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progressLayout->addWidget(lblStatus);
    // The references let the lambda assign the member pointers directly. Each bar starts at range
    // 0..1, value 0, so it shows as empty rather than busy.
    const auto bar = [progress, progressLayout](QLabel *&label, QProgressBar *&bar, const char *labelName,
                                                const char *barName) {
        label = WrappedLabel(progress, labelName);
        bar = new QProgressBar(progress);
        bar->setObjectName(QString::fromLatin1(barName));
        bar->setRange(0, 1);
        bar->setValue(0);
        progressLayout->addWidget(label);
        progressLayout->addWidget(bar);
    };
    bar(lblFileProgress, pbFile, "lblFileProgress", "pbFile");
    bar(lblMIMETypeProgress, pbMIMEType, "lblMIMETypeProgress", "pbMIMEType");
    bar(lblOverallProgress, pbOverall, "lblOverallProgress", "pbOverall");
    progressLayout->addStretch();
    pcWizard->addWidget(progress);

    auto *finished = new QWidget;
    finished->setObjectName(QStringLiteral("tsFinished"));
    auto *finishedLayout = new QVBoxLayout(finished);
    lblFinishedText = WrappedLabel(finished, "lblFinishedText");
    memLOG = new QPlainTextEdit(finished);
    memLOG->setObjectName(QStringLiteral("memLOG"));
    memLOG->setReadOnly(true);
    memLOG->setLineWrapMode(QPlainTextEdit::NoWrap);
    finishedLayout->addWidget(lblFinishedText);
    finishedLayout->addWidget(memLOG, 1);
    pcWizard->addWidget(finished);

    // --- Buttons ------------------------------------------------------------------
    btnHelp = FWindowLanguage.CreateHelpButton<QPushButton>(this);
    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, this);
    btnBack = new QPushButton(this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter must not move the wizard forward or close it by accident.
    for (QPushButton *b : {btnBack, btnNext, btnCancel})
        b->setAutoDefault(false);
    QHBoxLayout *buttons = FWindowLanguage.CreateButtonRow(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);

    auto *right = new QVBoxLayout;
    right->addWidget(header);
    right->addWidget(pcWizard, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(navigation);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(btnNext, &QPushButton::clicked, this, &TfrmDownloadImages::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TfrmDownloadImages::btnBackClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDownloadImages::btnCancelClick);
    // The label text doubles as the dialog title. A cancelled dialog returns an empty string,
    // which leaves the field unchanged.
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, lblDestinationFolder->text(),
                                                                 edDestinationFolder->text());
        if (!folder.isEmpty())
            edDestinationFolder->setText(folder);
    });
}

// --- Texts ------------------------------------------------------------------------------

void TfrmDownloadImages::ApplyTexts()
{
    // Runs on each language change, so every visible text, including the current page's title and
    // buttons, is set again here.
    setWindowTitle(tr("Download images ..."));
    const QString steps[5] = {tr("Welcome"), tr("MIME Types"), tr("Download"), tr("Progress"), tr("Finish")};
    for (int i = 0; i < 5; ++i)
        lblSteps[i]->setText(steps[i]);
    lblWelcomeText->setText(tr("This dialog will guide you through the download process. You can select files/filegroups "
                               "via the MIME type and download all files of the analysed domain to a custom "
                               "directory."));
    lblMIMETypes->setText(tr("MIME type(s):"));
    lvMIMETypes->setHeaderLabels({tr("MIME type"), tr("File extension"), tr("Description:")});
    lblDestinationFolder->setText(tr("Destination folder:"));
    btnBrowse->setToolTip(tr("Choose the destination folder"));
    lblDownloadOptions->setText(tr("Download options:"));
    cbSeparateFolders->setText(tr("create separate folder for each MIME type"));
    lblFileProgress->setText(tr("Current file:"));
    lblMIMETypeProgress->setText(tr("Current MIME type:"));
    lblOverallProgress->setText(tr("Overall:"));
    lblFinishedText->setText(tr("The downloading has been finished. Check the LOG for more details."));
    btnBack->setText(tr("Back"));
    btnNext->setText(tr("Next"));
    // On the finish page there is nothing to cancel any more, so the button reads Close.
    btnCancel->setText(CurrentPage() == wpFinished ? tr("Close") : tr("Cancel"));
    btnHelp->setText(tr("Help"));
    // The descriptions exist in both languages.
    if (FMIMETypes)
        GetMIMETypeDescriptionFromDB();
    UpdateStepDisplay();
}

// --- Pages --------------------------------------------------------------------------------

int TfrmDownloadImages::CurrentPage() const
{
    // Falls back to wpWelcome while the stacked widget does not exist yet.
    return pcWizard ? pcWizard->currentIndex() : wpWelcome;
}

void TfrmDownloadImages::UpdateStepDisplay()
{
    // The page index selects both the highlighted step label and the texts[] entry, so it must
    // stay within 0..4.
    const int page = CurrentPage();
    for (int i = 0; i < 5; ++i)
        lblSteps[i]->setStyleSheet(i == page ? CurrentStepStyle : OtherStepStyle);
    struct TStep
    {
        QString Title, SubTitle;
    };
    const TStep texts[5] = {
        {tr("Welcome"), QString()},
        {tr("MIME Type selection"), tr("Select the MIME types which should be downloaded.")},
        {tr("Download"), tr("Download location and options.")},
        {tr("Progress"), tr("Download progress.")},
        {tr("Finished"), tr("Download finished. View download LOG.")},
    };
    lblTitle->setText(texts[page].Title);
    lblSubTitle->setText(texts[page].SubTitle);
    // On the welcome page the subtitle is empty and is hidden, so no blank line shows.
    lblSubTitle->setVisible(!texts[page].SubTitle.isEmpty());
    // Back appears only on the two pages that have an earlier page and come before the download.
    // Next appears up to the destination page, where pressing it starts the download.
    btnBack->setVisible(page == wpMIMETypes || page == wpDownload);
    btnNext->setVisible(page <= wpDownload);
    btnCancel->setText(page == wpFinished ? tr("Close") : tr("Cancel"));
}

// Besides switching pages, entering the progress page starts the download, and entering the finish
// page writes the final log line. The log was cleared when the download began, so that line comes
// last.
void TfrmDownloadImages::ShowPage(int page)
{
    pcWizard->setCurrentIndex(page);
    UpdateStepDisplay();
    if (page == wpProgress)
        DownloadFiles();
    else if (page == wpFinished)
        AddToLog(Cancelled ? tr("The download has been cancelled") : tr("The download has been finished successfully."));
}

void TfrmDownloadImages::btnNextClick()
{
    // The bound keeps the index from passing the last page, even though Next is hidden there.
    if (CurrentPage() < wpFinished)
        ShowPage(CurrentPage() + 1);
}

void TfrmDownloadImages::btnBackClick()
{
    // Going back is allowed only from the MIME type and destination pages, which matches Back's
    // visibility.
    if (CurrentPage() > wpWelcome && CurrentPage() < wpProgress)
        ShowPage(CurrentPage() - 1);
}

void TfrmDownloadImages::btnCancelClick()
{
    // While a download runs, Cancel leaves the window open and only asks the thread to stop. The
    // thread's finished signal then leads through DownloadFinished to the finish page, which logs
    // the cancellation because Cancelled is set.
    if (CurrentPage() == wpProgress && FDownloader) {
        Cancelled = true;
        FDownloader->Cancel();
        return;
    }
    // On a dialog, close() goes through reject(), so a still-running download is stopped there as
    // well.
    close();
}

void TfrmDownloadImages::reject()
{
    // Escape and the window's close control end a running download first.
    StopDownload();
    // StopDownload returns only once the thread has ended, so the dialog never closes while a
    // download is still running.
    QDialog::reject();
}

// --- MIME types --------------------------------------------------------------------------

void TfrmDownloadImages::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FormShow runs on the first show only. Showing the window again does not rebuild the table or
    // reset the user's checkboxes.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmDownloadImages::FormShow()
{
    if (DBFileName.isEmpty()) {
        // Nothing to download from: the window closes at once.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    lvMIMETypes->clear();
    for (const QString &type : std::as_const(MimeTypeList)) {
        // Only types whose text contains "image" in any case are listed. For example, "image/png"
        // is kept and "text/html" is skipped. Every listed row starts checked.
        if (type.isEmpty() || !type.contains(QLatin1String("IMAGE"), Qt::CaseInsensitive))
            continue;
        auto *item = new QTreeWidgetItem(lvMIMETypes, {type, QString(), QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(colMIMEType, Qt::Checked);
    }
    // Without the reference database the cells stay empty.
    if (AppSettings) {
        TResult<TMIMETypeTable> types =
            TMIMETypeTable::TryLoad(AppSettings->ReferenceDatabaseFile(QString::fromLatin1(ReferenceDatabases::MIMETypeDB)),
                                    AppSettings->FDatabasePassword);
        // Any earlier table is dropped first, so a failed load leaves no stale entries behind.
        FMIMETypes.reset();
        if (types.Ok())
            FMIMETypes = std::move(types).Value();
    }
    // Fills the extension and description columns; this does nothing when no table was loaded.
    GetMIMETypeDescriptionFromDB();
}

void TfrmDownloadImages::GetMIMETypeDescriptionFromDB()
{
    if (!FMIMETypes)
        return;
    const TLanguageID language = TWindowLanguage::CurrentLanguage();
    for (int i = 0; i < lvMIMETypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvMIMETypes->topLevelItem(i);
        // The lookup key is the lowercased type text, so "IMAGE/PNG" is looked up as "image/png".
        const TMIMETypeEntry *entry = FMIMETypes->Find(item->text(colMIMEType).toLower());
        if (!entry)
            continue;
        // Only non-empty values overwrite a cell, so a type without a description in the current
        // language keeps whatever text the cell already had.
        if (!entry->Extension.isEmpty())
            item->setText(colExtension, entry->Extension);
        const QString description = entry->Description(language);
        if (!description.isEmpty())
            item->setText(colDescription, description);
    }
}

// --- Download -----------------------------------------------------------------------------

void TfrmDownloadImages::AddToLog(const QString &line)
{
    memLOG->appendPlainText(line);
}

void TfrmDownloadImages::DownloadFiles()
{
    // A missing database file closes the window, through the same queued reject that FormShow
    // uses.
    if (!QFileInfo::exists(DBFileName)) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    memLOG->clear();
    lblStatus->setText(tr("preparing downloads ..."));
    for (QProgressBar *bar : {pbFile, pbMIMEType, pbOverall}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }
    // Every listed row counts toward the overall bar, whether checked or not. The minimum of 1
    // keeps an empty list from giving a 0..0 range, which Qt shows as a busy indicator.
    pbOverall->setRange(0, qMax(1, lvMIMETypes->topLevelItemCount()));

    // The files go into a folder named after the crawl's host; the folder
    // field shows where.
    QString destination = edDestinationFolder->text().trimmed();
    if (!HostName.isEmpty())
        destination = JoinPath(destination, SafeFolderName(HostName));
    // The folder is written back to the field, so it shows the exact folder the files go to, host
    // subfolder included.
    destination = AddTrailingPathDelimiter(destination);
    edDestinationFolder->setText(destination);

    TImageDownloadJob job;
    job.DBFileName = DBFileName;
    job.DestinationFolder = destination;
    job.SeparateFolders = cbSeparateFolders->isChecked();
    // Unchecked rows go into the job as well, with their checked flag false. The extension cell
    // passes through GetFileExtensionFromMIMEType first.
    for (int i = 0; i < lvMIMETypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvMIMETypes->topLevelItem(i);
        job.Types.push_back({item->text(colMIMEType), GetFileExtensionFromMIMEType(item->text(colExtension)),
                             item->checkState(colMIMEType) == Qt::Checked});
    }
    THTTPClientSettings &http = job.HTTP;
    http.Accept = QString::fromLatin1(AcceptHeader);
    // Without settings, only the Accept header is set, and the rest of the HTTP fields keep the
    // job's defaults.
    if (AppSettings) {
        job.DatabasePassword = AppSettings->FDatabasePassword;
        const TApplicationSettingsObject &s = *AppSettings;
        http.UserAgent = s.FCurrentUserAgent;
        // A negative redirect setting is raised to 0 rather than passed on.
        http.MaxRedirects = qMax(0, s.FHTTPConnectionRedirections);
        http.ConnectTimeOut = s.FHTTPConnectionTimeOut;
        http.ReadTimeOut = s.FHTTPConnectionReadTimeOut;
        http.VerifyTLS = !s.FAcceptInvalidTLSCertificates;
        // The proxy is used only when it is switched on and a server name is given.
        http.UseProxy = s.FUseProxySettings && !s.FProxyServer.isEmpty();
        http.ProxyHost = s.FProxyServer;
        http.ProxyPort = s.FProxyServerPort;
        http.ProxyUser = s.FProxyUserName;
        http.ProxyPassword = s.FProxyUserPassword;
    }

    // The window is the downloader's parent, and FDownloader, a QPointer, becomes null on its own
    // if the object is destroyed.
    auto *downloader = new TImageDownloader(std::move(job), this);
    FDownloader = downloader;
    // These words are translated once and captured by value, so a language switch during the
    // download does not change how this run's log lines read.
    const QString downloading = tr("Downloading");
    const QString from = tr("from");
    // Each connection has this as its context, so the lambdas run on the user-interface thread
    // even though the downloader emits from its own thread.
    connect(downloader, &TImageDownloader::DatabaseFailed, this, [this](const QString &reason) {
        AddToLog(tr("The analysis database could not be read: %1").arg(reason));
    });
    connect(downloader, &TImageDownloader::TypeStarted, this, [this](int, const QString &type, int files) {
        // The per-type bar counts files, with at least 1 so a type without files still gets a
        // valid range.
        pbMIMEType->setRange(0, qMax(1, files));
        pbMIMEType->setValue(0);
        lblStatus->setText(type);
    });
    connect(downloader, &TImageDownloader::FolderCreated, this, [this](const QString &folder) {
        const QString text = tr("Created folder %1.").arg(folder);
        AddToLog(text);
        lblStatus->setText(text);
    });
    connect(downloader, &TImageDownloader::FileStarted, this,
            [this, downloading, from](const QString &name, const QString &origin) {
                lblStatus->setText(downloading + QLatin1Char(' ') + name + QLatin1Char(' ') + from + QLatin1Char(' ') + origin);
                pbFile->setRange(0, 1);
                pbFile->setValue(0);
            });
    connect(downloader, &TImageDownloader::FileProgress, this, [this](qint64 received, qint64 expected) {
        // The bar counts kilobytes, so that files beyond 2 GB fit its range.
        const int max = int(qMax<qint64>(1, (expected > 0 ? expected : received) / 1024 + 1));
        pbFile->setRange(0, max);
        pbFile->setValue(int(qMin<qint64>(received / 1024 + (expected > 0 && received >= expected ? 1 : 0), max)));
    });
    connect(downloader, &TImageDownloader::FileFinished, this,
            [this, downloading, from](const QString &name, const QString &origin, const QString &path,
                                      const QString &error) {
                // An empty error means success. Whether the file succeeded or failed, the per-type
                // bar still advances by one file.
                if (error.isEmpty()) {
                    AddToLog(downloading + QLatin1Char(' ') + name + QLatin1Char(' ') + from + QLatin1Char(' ') + origin);
                    lblStatus->setText(tr("The download has been finished successfully."));
                    pbFile->setValue(pbFile->maximum());
                } else {
                    AddToLog(tr("The download of %1 from %2 failed: %3").arg(name, origin, error));
                }
                Q_UNUSED(path);
                // The clamp keeps extra reports from pushing the value past the range that
                // TypeStarted set.
                pbMIMEType->setValue(qMin(pbMIMEType->value() + 1, pbMIMEType->maximum()));
            });
    connect(downloader, &TImageDownloader::TypeFinished, this,
            [this](int) { pbOverall->setValue(qMin(pbOverall->value() + 1, pbOverall->maximum())); });
    // The thread's end, whether normal or after a cancel, is the one route to the finish page.
    connect(downloader, &QThread::finished, this, &TfrmDownloadImages::DownloadFinished);
    downloader->start();
}

void TfrmDownloadImages::DownloadFinished()
{
    // Makes the call a no-op once StopDownload or an earlier call has already released the
    // downloader.
    if (!FDownloader)
        return;
    // Waits until the thread has fully returned before releasing it. deleteLater is used because
    // this runs from the downloader's own finished signal.
    FDownloader->wait();
    FDownloader->deleteLater();
    FDownloader = nullptr;
    // Bars are filled to the end whatever was reached, including after a cancel.
    for (QProgressBar *bar : {pbFile, pbMIMEType, pbOverall})
        bar->setValue(bar->maximum());
    ShowPage(wpFinished);
}

void TfrmDownloadImages::StopDownload()
{
    if (!FDownloader)
        return;
    // Cancelled is set first so that, if DownloadFinished runs while events are processed below,
    // the finish page logs the cancellation.
    Cancelled = true;
    FDownloader->Cancel();
    // A local QPointer is used because the wait runs events, during which DownloadFinished may
    // clear FDownloader, or the object may be destroyed.
    const QPointer<TImageDownloader> downloader = FDownloader;
    WaitWithMessagesUntil([downloader] { return !downloader || downloader->isFinished(); });
    if (downloader) {
        downloader->wait();
        // Its queued reports are of no use once the window goes.
        disconnect(downloader, nullptr, this, nullptr);
        delete downloader;
    }
    FDownloader = nullptr;
}
