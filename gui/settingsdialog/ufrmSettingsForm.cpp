/*
 * A modal settings dialog: a tree of topics on the left selects one page of a stacked widget on
 * the right, and each page holds controls created by name. Register files every control under its
 * object name and looks it up in the settings field table (FindSettingsField, SettingsFields),
 * which supplies ranges, kind, page and whether a change enables Apply. LoadSettings copies
 * AppSettings into the controls and SaveSettings copies them back, on OK and on Apply; Defaults
 * resets only the fields of the page shown. FLoading is set around every fill done by code, so
 * that only the user's own edits enable Apply. ApplyTexts sets all texts by control name and needs
 * the tree built first, because the topic links are made from the tree's children.
 */
#include "settingsdialog/ufrmSettingsForm.h"

#include "routines/uDateTimeTexts.h"
#include "localisation/uGlobalResStrings.h"
#include "common/uGlobalUIRoutines.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Initial client size; the constructor applies it with resize() after the controls exist.
constexpr int ClientWidth = 710;
constexpr int ClientHeight = 675;
// Item data role on the tree items that holds the TSettingsPage number of the page the item shows.
constexpr int PageRole = Qt::UserRole;

// A numeric field: an empty field reads as 0 and text that is no whole number
// as the lower end of the range, both kept within the range (the spin box
// itself refuses digits that would leave it).
class TSettingsSpinEdit : public QSpinBox
{
public:
    // Range and width come from the caller, usually a settings field. For maximum 65535 the width
    // is that of six '0' characters plus 48 pixels, so the field never grows past the longest
    // value.
    TSettingsSpinEdit(int minimum, int maximum, QWidget *parent) : QSpinBox(parent)
    {
        setRange(minimum, maximum);
        setAccelerated(true);
        // Wide enough for the longest number of the range, no wider.
        setMaximumWidth(fontMetrics().horizontalAdvance(QString(QString::number(maximum).size() + 1, QLatin1Char('0')))
                        + 48);
    }

    // Runs when the typed text is not acceptable, for example from interpretText in ControlValue.
    // The prefix and suffix (such as " ms") are taken off first, so only the number is read, and
    // are put back around the value that was read.
    void fixup(QString &input) const override
    {
        QString number = input;
        // Each part is removed only when it is really there, so a half-deleted suffix leaves the
        // text as typed for ReadNumericFieldText to judge.
        if (!prefix().isEmpty() && number.startsWith(prefix()))
            number.remove(0, prefix().size());
        if (!suffix().isEmpty() && number.endsWith(suffix()))
            number.chop(suffix().size());
        input = prefix() + textFromValue(ReadNumericFieldText(number, minimum(), maximum())) + suffix();
    }
};

// Window texts by control name; tr() translates them when they are applied.
struct TControlText
{
    const char *Control;
    const char *Text;
};

// ApplyTexts looks up each name among the registered controls, then the captions, then any child
// of the dialog; a name found in none of them is skipped without error.
const TControlText ControlTexts[] = {
    // Analyse.
    {"cbAnalyseFirstSiteOnly", QT_TRANSLATE_NOOP("TfrmSettings", "just analyse the given URL")},
    {"cbDetectPageRank", QT_TRANSLATE_NOOP("TfrmSettings", "detect URL PageRank")},
    {"lblPageRankNote", QT_TRANSLATE_NOOP("TfrmSettings", "Google does not support the external PageRank and will "
                                                          "only use the PageRank for internal purposes.")},
    {"cbStripOffURLParameters", QT_TRANSLATE_NOOP("TfrmSettings", "strip off URL parameter part")},
    {"cbDetectImagesAndFiles", QT_TRANSLATE_NOOP("TfrmSettings", "detect images and files")},
    {"cbDetectImagesAndFilesInCSSFiles", QT_TRANSLATE_NOOP("TfrmSettings", "detect images and files in css files")},
    {"cbDetectImagesAndFilesInXMLFiles", QT_TRANSLATE_NOOP("TfrmSettings", "detect images and files in xml files")},
    {"cbDetectH1ToH6Tags", QT_TRANSLATE_NOOP("TfrmSettings", "detect H1 - H6 tags in the URLs")},
    {"cbAnalyseExternalURLs", QT_TRANSLATE_NOOP("TfrmSettings", "Analyse external URLs")},
    {"cbRespectRobotsTxt",
     QT_TRANSLATE_NOOP("TfrmSettings", "respect robots.txt: list the URLs it disallows, do not fetch them")},
    {"lblMaximalAnalyseItems", QT_TRANSLATE_NOOP("TfrmSettings", "maximum URLs to analyse")},
    {"lblMaxURLLevel", QT_TRANSLATE_NOOP("TfrmSettings", "maximum URL level")},
    // Languages.
    {"cbGermanLanguage", QT_TRANSLATE_NOOP("TfrmSettings", "German")},
    {"cbEnglishLanguage", QT_TRANSLATE_NOOP("TfrmSettings", "English")},
    // Updates.
    {"cbNoUpdates", QT_TRANSLATE_NOOP("TfrmSettings", "no product update check")},
    {"cbAutomaticUpdates", QT_TRANSLATE_NOOP("TfrmSettings", "check for product updates on startup")},
    {"cbDailyCheck", QT_TRANSLATE_NOOP("TfrmSettings", "daily product updates check")},
    {"cbWeeklyCheck", QT_TRANSLATE_NOOP("TfrmSettings", "weekly product updates check")},
    {"cbMonthlyCheck", QT_TRANSLATE_NOOP("TfrmSettings", "monthly product updates check")},
    {"gbLastUpdate", QT_TRANSLATE_NOOP("TfrmSettings", "Last update")},
    {"lblLastUpdate", QT_TRANSLATE_NOOP("TfrmSettings", "Date - Time:")},
    {"lblLastVersion", QT_TRANSLATE_NOOP("TfrmSettings", "Version:")},
    // Result view.
    {"cbAutoScrollToAddedItems",
     QT_TRANSLATE_NOOP("TfrmSettings", "Automatically scroll to last added URL items in the URL list")},
    {"cbUseColorForItemStatus",
     QT_TRANSLATE_NOOP("TfrmSettings", "Use colored URL item text in the URL list to display the status")},
    {"cbAutoSizeURLColumn", QT_TRANSLATE_NOOP("TfrmSettings", "Automatically resize URL column in the URL list")},
    {"cbAutoSort", QT_TRANSLATE_NOOP("TfrmSettings", "automatically sort the results")},
    // Notifications.
    {"cbUseNotifications", QT_TRANSLATE_NOOP("TfrmSettings", "use notifications")},
    {"gbNotificationTypes", QT_TRANSLATE_NOOP("TfrmSettings", "Notification types")},
    {"cbntUpDateAvailable", QT_TRANSLATE_NOOP("TfrmSettings", "Update available")},
    {"cbntOnAnalysisFinished", QT_TRANSLATE_NOOP("TfrmSettings", "Analysis finished")},
    {"cbntOnAnalysisCancelled", QT_TRANSLATE_NOOP("TfrmSettings", "Analysis cancelled")},
    {"cbntOnAnalysisError", QT_TRANSLATE_NOOP("TfrmSettings", "Analysis error")},
    {"gbNotificationMethod", QT_TRANSLATE_NOOP("TfrmSettings", "Notification methods")},
    {"cbnmMessageDialog", QT_TRANSLATE_NOOP("TfrmSettings", "Popup message")},
    {"cbnmInfoPanel", QT_TRANSLATE_NOOP("TfrmSettings", "Information panel (right bottom of the monitor)")},
    {"cbnmNotificationSound", QT_TRANSLATE_NOOP("TfrmSettings", "Sound")},
    // LOG settings.
    {"cbLOGToFileDebugMode", QT_TRANSLATE_NOOP("TfrmSettings", "write LOG to file")},
    {"cbLOGDatabase", QT_TRANSLATE_NOOP("TfrmSettings", "Database")},
    {"cbLOGDatabaseSelect", QT_TRANSLATE_NOOP("TfrmSettings", "Select dataset")},
    {"cbLOGDatabaseUpdate", QT_TRANSLATE_NOOP("TfrmSettings", "Update dataset")},
    {"cbLOGDatabaseInsert", QT_TRANSLATE_NOOP("TfrmSettings", "Add dataset")},
    {"cbLOGDatabasePrepare", QT_TRANSLATE_NOOP("TfrmSettings", "Database preparation")},
    {"cbLOGHTTP", QT_TRANSLATE_NOOP("TfrmSettings", "HTTP")},
    {"cbLOGHTTPErrors", QT_TRANSLATE_NOOP("TfrmSettings", "HTTP errors")},
    {"cbLOGHTTPGet", QT_TRANSLATE_NOOP("TfrmSettings", "HTTP get")},
    {"cbLOGHTTPHead", QT_TRANSLATE_NOOP("TfrmSettings", "HTTP head")},
    {"cbLOGURLEncoding", QT_TRANSLATE_NOOP("TfrmSettings", "URL")},
    {"cbLOGURLValidation", QT_TRANSLATE_NOOP("TfrmSettings", "URL validation")},
    {"cbLOGURLPreparation", QT_TRANSLATE_NOOP("TfrmSettings", "URL preparation")},
    {"cbLGOURLEncoding", QT_TRANSLATE_NOOP("TfrmSettings", "URL encoding")},
    {"cbLOGConnection", QT_TRANSLATE_NOOP("TfrmSettings", "Database connection")},
    {"cbLOGConnectionDestroy", QT_TRANSLATE_NOOP("TfrmSettings", "Connect")},
    {"cbLOGConnectionPrepare", QT_TRANSLATE_NOOP("TfrmSettings", "Disconnect")},
    // Threading.
    {"lblNumberOfThreads", QT_TRANSLATE_NOOP("TfrmSettings", "Number of Threads")},
    {"lblThreadPriority", QT_TRANSLATE_NOOP("TfrmSettings", "Thread priority (just for experienced users)")},
    {"lblThreadCreationDelay", QT_TRANSLATE_NOOP("TfrmSettings", "Thread creation delay in milliseconds")},
    // HTTP connection.
    {"lblHTTPConnectionReadTimeOut", QT_TRANSLATE_NOOP("TfrmSettings", "Read timeout")},
    {"lblHTTPConnectionTimeOut", QT_TRANSLATE_NOOP("TfrmSettings", "Connection timeout")},
    {"lblHTTPConnectionTotalTimeOut", QT_TRANSLATE_NOOP("TfrmSettings", "Total timeout of a request")},
    {"lblHTTPConnectionMinimumSpeed", QT_TRANSLATE_NOOP("TfrmSettings", "Lowest speed in bytes/s over 30 s")},
    {"lblHTTPConnectionRedirections", QT_TRANSLATE_NOOP("TfrmSettings", "maximum of redirections")},
    {"lblHTTPConnectionRetries", QT_TRANSLATE_NOOP("TfrmSettings", "maximum connection retries")},
    {"lblHTTPConnectionRetryMaxSleepTime",
     QT_TRANSLATE_NOOP("TfrmSettings", "maximum delay time between the HTTP requests")},
    {"lblHTTPConnectionRetryMaxSleepTimeIncrementor", QT_TRANSLATE_NOOP("TfrmSettings", "delay time incrementor")},
    {"lblHTTPAuthentificationRetries", QT_TRANSLATE_NOOP("TfrmSettings", "HTTP authentication retries")},
    // Proxy.
    {"cbUseProxy", QT_TRANSLATE_NOOP("TfrmSettings", "Use proxy settings")},
    {"lblProxyServer", QT_TRANSLATE_NOOP("TfrmSettings", "Proxy server")},
    {"lblProxyUsername", QT_TRANSLATE_NOOP("TfrmSettings", "Proxy server username")},
    {"lblProxyPassword", QT_TRANSLATE_NOOP("TfrmSettings", "Proxy server user password")},
    {"lblProxyServerPort", QT_TRANSLATE_NOOP("TfrmSettings", "Proxy server port")},
    // User agent.
    {"lblCurrentUserAgent", QT_TRANSLATE_NOOP("TfrmSettings", "User agent sent with every request:")},
    {"lblUserAgent", QT_TRANSLATE_NOOP("TfrmSettings", "Useragent list:")},
    {"lblUserAgentHint", QT_TRANSLATE_NOOP("TfrmSettings", "Double-click an entry to use it.")},
    // GEO IP information.
    {"gbIPInfoDBAccount", QT_TRANSLATE_NOOP("TfrmSettings", " IPInfo DB Account Data ")},
    {"lblIPInfoDBAPIKey", QT_TRANSLATE_NOOP("TfrmSettings", "API key")},
    {"btnCreateIPInfoDBAccount", QT_TRANSLATE_NOOP("TfrmSettings", "Create IPInfoDB account")},
    {"gbIPGeoInfoAnalyseDepth", QT_TRANSLATE_NOOP("TfrmSettings", "IP GEO information analysis depth")},
    {"rbCountryAnalyseDepth", QT_TRANSLATE_NOOP("TfrmSettings", "Country analysis depth")},
    {"rbCityAnalyseDepth", QT_TRANSLATE_NOOP("TfrmSettings", "City analysis depth")},
    // Services.
    {"gbWebAnalysisServices", QT_TRANSLATE_NOOP("TfrmSettings", "Domain analysis")},
    {"lblPageRankServiceURL", QT_TRANSLATE_NOOP("TfrmSettings", "PageRank service")},
    {"lblDNSServer", QT_TRANSLATE_NOOP("TfrmSettings", "DNS server")},
    {"lblWhoisServer", QT_TRANSLATE_NOOP("TfrmSettings", "Whois server")},
    {"lblWhoisServerDE", QT_TRANSLATE_NOOP("TfrmSettings", "Whois server for .de")},
    {"lblGeoIpInfoServiceURL", QT_TRANSLATE_NOOP("TfrmSettings", "IP GEO information service")},
    {"gbMapServices", QT_TRANSLATE_NOOP("TfrmSettings", "Map of the domain data")},
    {"lblMapTileServerURL", QT_TRANSLATE_NOOP("TfrmSettings", "Map tile server")},
    {"lblGeocodingServiceURL", QT_TRANSLATE_NOOP("TfrmSettings", "Address lookup service")},
    {"gbUpdateServices", QT_TRANSLATE_NOOP("TfrmSettings", "Updates")},
    {"lblUpdateServerURL", QT_TRANSLATE_NOOP("TfrmSettings", "Update server")},
    {"cbAllowPlainHTTPUpdates",
     QT_TRANSLATE_NOOP("TfrmSettings", "allow HTTP without TLS for a local update server")},
    {"gbSecurity", QT_TRANSLATE_NOOP("TfrmSettings", "Security")},
    {"cbAcceptInvalidTLSCertificates",
     QT_TRANSLATE_NOOP("TfrmSettings", "accept invalid TLS certificates of the analysed sites")},
    {"lblDatabasePassword", QT_TRANSLATE_NOOP("TfrmSettings", "Password of the analysis databases")},
    // Site audit.
    {"lblAuditIntro", QT_TRANSLATE_NOOP("TfrmSettings",
                                        "The site audit names the pages and images beyond these limits. The lengths "
                                        "of titles and descriptions follow the length rules of the analysis.")},
    {"lblAuditMaxClickDepth", QT_TRANSLATE_NOOP("TfrmSettings", "Deepest click depth from the start page")},
    {"lblAuditSlowPageMilliseconds", QT_TRANSLATE_NOOP("TfrmSettings", "Slow page: analysis time above")},
    {"lblAuditLargePageKilobytes", QT_TRANSLATE_NOOP("TfrmSettings", "Large page: HTML above")},
    {"lblAuditLargeImageKilobytes", QT_TRANSLATE_NOOP("TfrmSettings", "Large image: file above")},
    // Buttons.
    {"btnOK", QT_TRANSLATE_NOOP("TfrmSettings", "OK")},
    {"btnCancel", QT_TRANSLATE_NOOP("TfrmSettings", "Cancel")},
    {"btnApply", QT_TRANSLATE_NOOP("TfrmSettings", "Apply")},
    {"btnDefaults", QT_TRANSLATE_NOOP("TfrmSettings", "Defaults")},
};

// Captions of the topics, by page.
const char *const TopicTexts[] = {
    QT_TRANSLATE_NOOP("TfrmSettings", "No topic selected"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Project"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Analyse"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Application"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Languages"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Updates"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Result view"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Notifications"),
    QT_TRANSLATE_NOOP("TfrmSettings", "LOG settings"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Analyser"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Threading"),
    QT_TRANSLATE_NOOP("TfrmSettings", "HTTP Connection"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Proxy"),
    QT_TRANSLATE_NOOP("TfrmSettings", "User Agent"),
    QT_TRANSLATE_NOOP("TfrmSettings", "GEO IP Information"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Services"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Audit"),
};
// TopicTexts is indexed by the page number stored on tree items and used as key of FPageTitles, so
// it needs one entry for each page from spNothingSelected to spAudit in enum order.
static_assert(std::size(TopicTexts) == spAudit + 1, "one caption per page");

// The combo box index is the stored priority (ControlValue returns currentIndex), so the order of
// these seven entries is the order of the stored values.
const char *const ThreadPriorityTexts[] = {
    QT_TRANSLATE_NOOP("TfrmSettings", "Idle"),   QT_TRANSLATE_NOOP("TfrmSettings", "Lowest"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Lower"),  QT_TRANSLATE_NOOP("TfrmSettings", "Normal"),
    QT_TRANSLATE_NOOP("TfrmSettings", "Higher"), QT_TRANSLATE_NOOP("TfrmSettings", "Highest"),
    QT_TRANSLATE_NOOP("TfrmSettings", "TimeCritical"),
};

// The controls whose "ms" unit label follows them.
const char *const MillisecondFields[] = {
    "seThreadCreationDelay", "seHTTPConnectionReadTimeOut", "seHTTPConnectionTimeOut", "seHTTPConnectionTotalTimeOut",
    "seHTTPConnectionRetryMaxSleepTime", "seAuditSlowPageMilliseconds",
};

// Holds for every page widget, because CreatePage gives each one a QVBoxLayout before any Fill
// method runs.
QVBoxLayout *PageLayout(QWidget *page)
{
    return static_cast<QVBoxLayout *>(page->layout());
}

} // namespace

// The order is fixed: controls and pages first, then the tree that points at them, then the texts,
// which need both.
TfrmSettings::TfrmSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setModal(true);
    CreateControls();
    resize(ClientWidth, ClientHeight);
    // FormCreate.
    BuildSettingsTree();
    // Sets the texts for the language currently in use; the tree items get their captions only
    // from here on.
    SetLanguage(TWindowLanguage::CurrentLanguage());
    // From here on, changes the user makes enable Apply; Apply starts disabled because nothing has
    // changed yet.
    FLoading = false;
    btnApply->setEnabled(false);
}

// --- Building the window -------------------------------------------------------------

template <class T> T *TfrmSettings::Register(T *control, const char *name)
{
    // The name is both the Qt object name and the key into FControls, so later lookups by settings
    // field name find this control.
    const QString objectName = QString::fromLatin1(name);
    control->setObjectName(objectName);
    FControls.insert(objectName, control);
    const TSettingsField *field = FindSettingsField(objectName);
    // A control without a settings field, or whose field has EnablesApply off, is still registered
    // by name but never enables Apply.
    if (!field || !field->EnablesApply)
        return control;
    // if constexpr picks the change signal from the control's static type; a QGroupBox sends
    // toggled only when it is checkable, so a plain group box registered here tracks nothing.
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_base_of_v<QGroupBox, T>)
        connect(control, &T::toggled, this, &TfrmSettings::SettingsChanged);
    else if constexpr (std::is_base_of_v<QSpinBox, T>)
        connect(control, &QSpinBox::valueChanged, this, &TfrmSettings::SettingsChanged);
    else if constexpr (std::is_base_of_v<QLineEdit, T>)
        connect(control, &QLineEdit::textChanged, this, &TfrmSettings::SettingsChanged);
    else if constexpr (std::is_base_of_v<QComboBox, T>)
        connect(control, &QComboBox::currentIndexChanged, this, &TfrmSettings::SettingsChanged);
    return control;
}

// Captions sit in FCaptions, apart from FControls, so ApplyTexts and the services width alignment
// can find them by name without treating them as settings.
QLabel *TfrmSettings::Caption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    FCaptions.insert(label->objectName(), label);
    return label;
}

// Builds the fixed frame: topic tree, one stacked page per TSettingsPage, help and flag buttons,
// and the Defaults, Apply, OK and Cancel row.
void TfrmSettings::CreateControls()
{
    tvSettings = new QTreeWidget(this);
    tvSettings->setObjectName(QStringLiteral("tvSettings"));
    tvSettings->setHeaderHidden(true);
    tvSettings->setColumnCount(1);
    tvSettings->setFixedWidth(200);
    tvSettings->setRootIsDecorated(true);
    // currentItemChanged covers keyboard moves and setCurrentItem calls, including those made by
    // the topic links; itemClicked also shows the page when the clicked item is already current.
    connect(tvSettings, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { ShowPageOf(current); });
    connect(tvSettings, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { ShowPageOf(item); });

    pcSettings = new QStackedWidget(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    // Pages are added in enum order, from spNothingSelected through spAudit, each built completely
    // by CreatePage.
    for (int page = spNothingSelected; page <= spAudit; ++page)
        pcSettings->addWidget(CreatePage(TSettingsPage(page)));

    btnHelp = FWindowLanguage.CreateHelpButton<QToolButton>(this);
    btnHelp->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton));
    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, this);
    // A flag button only checks the matching language radio button, so the choice is stored like
    // any other setting when OK or Apply saves.
    FWindowLanguage.FOnFlagClick = [this](TLanguageID language) {
        (language == lIdGerman ? cbGermanLanguage : cbEnglishLanguage)->setChecked(true);
    };

    btnDefaults = new QPushButton(this);
    btnDefaults->setObjectName(QStringLiteral("btnDefaults"));
    btnApply = new QPushButton(this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Only OK stays a default button, so Enter in an edit field confirms the whole dialog rather
    // than pressing Defaults, Apply or Cancel.
    for (QPushButton *b : {btnDefaults, btnApply, btnCancel})
        b->setAutoDefault(false);
    connect(btnDefaults, &QPushButton::clicked, this, &TfrmSettings::btnDefaultsClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmSettings::btnApplyClick);
    // Saving comes before accept(), so the settings are stored before the dialog returns to its
    // caller.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        SaveSettings();
        accept();
    });
    // Cancel stores nothing, but settings already stored by Apply stay stored.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addSpacing(8);
    buttons->addWidget(btnGerman);
    buttons->addWidget(btnEnglish);
    buttons->addStretch();
    buttons->addWidget(btnDefaults);
    buttons->addSpacing(12);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    // The page area takes all extra width; the tree keeps its fixed 200 pixels.
    auto *body = new QHBoxLayout;
    body->addWidget(tvSettings);
    body->addWidget(pcSettings, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

// Every page gets the same head (bold title label and a sunken line) before its own controls, and
// the finished widget is filed in FPages under its page number.
QWidget *TfrmSettings::CreatePage(TSettingsPage page)
{
    static const char *const names[] = {
        "pNothingSelected", "pProjectSettings", "pProjectAnalyseNode", "pApplicationSettings",
        "pLanguage",        "pUpdates",         "pResultView",         "pNotificationSettings",
        "pLOGOptions",      "pAnalyserSettings", "pThreading",         "pHTTPConnection",
        "pProxySettings",   "pUserAgent",       "pGEOIpInformationSettings", "pServices",
        "pAudit",
    };
    // The names are indexed by page number, so the array must follow the enum; the assert checks
    // the count only.
    static_assert(std::size(names) == spAudit + 1, "one name per page");
    auto *widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(names[page]));
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(12, 0, 0, 0);
    auto *title = new QLabel(widget);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setBold(true);
    // The title is 1.3 times the label's normal point size; its text is set later in ApplyTexts
    // from TopicTexts.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    layout->addWidget(title);
    auto *line = new QFrame(widget);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    // FPageTitles lets ApplyTexts retitle each page, and FPages lets ShowPageOf and CurrentPage
    // map between page numbers and widgets.
    FPageTitles.insert(page, title);
    FPages.insert(page, widget);

    // The three top topics share one builder that only lists their subtopics; every other page has
    // its own builder.
    switch (page) {
    case spNothingSelected:
        FNothingSelectedText = new QLabel(widget);
        FNothingSelectedText->setObjectName(QStringLiteral("lblNothingSelected"));
        FNothingSelectedText->setWordWrap(true);
        layout->addWidget(FNothingSelectedText);
        break;
    case spProjectSettings:
    case spApplicationSettings:
    case spAnalyserSettings:
        FillTopicPage(widget, page);
        break;
    case spProjectAnalyse:
        FillAnalysePage(widget);
        break;
    case spLanguage:
        FillLanguagePage(widget);
        break;
    case spUpdates:
        FillUpdatesPage(widget);
        break;
    case spResultView:
        FillResultViewPage(widget);
        break;
    case spNotificationSettings:
        FillNotificationsPage(widget);
        break;
    case spLOGOptions:
        FillLOGPage(widget);
        break;
    case spThreading:
        FillThreadingPage(widget);
        break;
    case spHTTPConnection:
        FillHTTPConnectionPage(widget);
        break;
    case spProxySettings:
        FillProxyPage(widget);
        break;
    case spUserAgent:
        FillUserAgentPage(widget);
        break;
    case spGEOIpInformationSettings:
        FillGEOIpPage(widget);
        break;
    case spServices:
        FillServicesPage(widget);
        break;
    case spAudit:
        FillAuditPage(widget);
        break;
    }
    // The final stretch keeps the controls at the top of the page when the dialog is taller than
    // they need.
    layout->addStretch(1);
    return widget;
}

// The pages of the top topics: the topics below them, as links.
void TfrmSettings::FillTopicPage(QWidget *page, TSettingsPage topic)
{
    // The link list is empty here; ApplyTexts fills it from the tree's children after the tree
    // exists.
    auto *links = new QLabel(page);
    links->setObjectName(QStringLiteral("lblTopics"));
    links->setTextFormat(Qt::RichText);
    links->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(links, &QLabel::linkActivated, this, [this](const QString &link) {
        // The link target is a page number; a page without a tree item gives null and the click
        // does nothing.
        if (QTreeWidgetItem *node = NodeOfPage(TSettingsPage(link.toInt())))
            tvSettings->setCurrentItem(node);
    });
    FTopicLinks.insert(topic, links);
    PageLayout(page)->addWidget(links);
}

// The PageRank note sits between the PageRank tick and the other ticks, indented under the tick it
// belongs to.
void TfrmSettings::FillAnalysePage(QWidget *page)
{
    QVBoxLayout *layout = PageLayout(page);
    for (const char *name : {"cbAnalyseFirstSiteOnly", "cbDetectPageRank"})
        layout->addWidget(Register(new QCheckBox(page), name));
    QLabel *note = Caption(page, "lblPageRankNote");
    note->setWordWrap(true);
    note->setContentsMargins(24, 0, 0, 4);
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);
    for (const char *name : {"cbStripOffURLParameters", "cbDetectImagesAndFiles", "cbDetectImagesAndFilesInCSSFiles",
                             "cbDetectImagesAndFilesInXMLFiles", "cbDetectH1ToH6Tags", "cbAnalyseExternalURLs",
                             "cbRespectRobotsTxt", "cbHTMLTagAnalysis", "cbCSSTagAnalysis",
                             "cbExtractURLContentForAnalysis"})
        layout->addWidget(Register(new QCheckBox(page), name));
    layout->addSpacing(8);
    auto *form = new QFormLayout;
    for (const auto &[label, name] : {std::pair{"lblMaximalAnalyseItems", "seMaximalAnalyseItems"},
                                      std::pair{"lblMaxURLLevel", "seMaxURLLevel"}}) {
        // The range is read straight from the settings field, so FindSettingsField must know every
        // spin box name used here.
        const TSettingsField *f = FindSettingsField(QString::fromLatin1(name));
        form->addRow(Caption(page, label), Register(new TSettingsSpinEdit(f->Minimum, f->Maximum, page), name));
    }
    layout->addLayout(form);
}

void TfrmSettings::FillLanguagePage(QWidget *page)
{
    // The language radio buttons are not in FChoiceGroups; LoadSettings, SaveSettings and Defaults
    // handle them directly instead of through ControlValue.
    cbGermanLanguage = Register(new QRadioButton(page), "cbGermanLanguage");
    cbEnglishLanguage = Register(new QRadioButton(page), "cbEnglishLanguage");
    // The button ids are the language IDs, and the exclusive group keeps exactly one language
    // checked once one has been set.
    auto *group = new QButtonGroup(page);
    group->addButton(cbGermanLanguage, lIdGerman);
    group->addButton(cbEnglishLanguage, lIdEnglish);
    PageLayout(page)->addWidget(cbGermanLanguage);
    PageLayout(page)->addWidget(cbEnglishLanguage);
}

void TfrmSettings::FillUpdatesPage(QWidget *page)
{
    cbNoUpdates = Register(new QRadioButton(page), "cbNoUpdates");
    cbAutomaticUpdates = Register(new QRadioButton(page), "cbAutomaticUpdates");
    cbDailyCheck = Register(new QRadioButton(page), "cbDailyCheck");
    cbWeeklyCheck = Register(new QRadioButton(page), "cbWeeklyCheck");
    cbMonthlyCheck = Register(new QRadioButton(page), "cbMonthlyCheck");
    auto *group = new QButtonGroup(page);
    // Ids run upward from uiNone in the order of the buttons, so the buttons must stand in
    // TUpdateIntervall order: none, startup, daily, weekly, monthly.
    int id = uiNone;
    for (QRadioButton *b : {cbNoUpdates, cbAutomaticUpdates, cbDailyCheck, cbWeeklyCheck, cbMonthlyCheck}) {
        group->addButton(b, id++);
        PageLayout(page)->addWidget(b);
    }
    PageLayout(page)->addSpacing(12);
    // The last update box only shows values; LoadSettings fills its two value labels, with "-"
    // when the value is missing.
    auto *last = Register(new QGroupBox(page), "gbLastUpdate");
    auto *form = new QFormLayout(last);
    lblLastUpdateValue = new QLabel(last);
    lblLastUpdateValue->setObjectName(QStringLiteral("lblLastUpdateValue"));
    lblLastVersionValue = new QLabel(last);
    lblLastVersionValue->setObjectName(QStringLiteral("lblLastVersionValue"));
    form->addRow(Caption(last, "lblLastUpdate"), lblLastUpdateValue);
    form->addRow(Caption(last, "lblLastVersion"), lblLastVersionValue);
    PageLayout(page)->addWidget(last);
}

void TfrmSettings::FillResultViewPage(QWidget *page)
{
    for (const char *name : {"cbAutoScrollToAddedItems", "cbUseColorForItemStatus", "cbAutoSizeURLColumn", "cbAutoSort"})
        PageLayout(page)->addWidget(Register(new QCheckBox(page), name));
}

void TfrmSettings::FillNotificationsPage(QWidget *page)
{
    QVBoxLayout *layout = PageLayout(page);
    auto *use = Register(new QCheckBox(page), "cbUseNotifications");
    // Enables or disables the two notification groups when the main tick changes; LoadSettings and
    // Defaults call the same method directly.
    connect(use, &QCheckBox::toggled, this, &TfrmSettings::UpdateDependentControls);
    layout->addWidget(use);
    gbNotificationTypes = Register(new QGroupBox(page), "gbNotificationTypes");
    auto *types = new QVBoxLayout(gbNotificationTypes);
    for (const char *name : {"cbntUpDateAvailable", "cbntOnAnalysisFinished", "cbntOnAnalysisCancelled",
                             "cbntOnAnalysisError"})
        types->addWidget(Register(new QCheckBox(gbNotificationTypes), name));
    layout->addWidget(gbNotificationTypes);
    gbNotificationMethod = Register(new QGroupBox(page), "gbNotificationMethod");
    auto *methods = new QVBoxLayout(gbNotificationMethod);
    for (const char *name : {"cbnmMessageDialog", "cbnmInfoPanel", "cbnmNotificationSound"})
        methods->addWidget(Register(new QCheckBox(gbNotificationMethod), name));
    layout->addWidget(gbNotificationMethod);
}

// All five group boxes are checkable and registered, so their checked state is read and written
// like a tick through ControlValue and SetControlValue.
void TfrmSettings::FillLOGPage(QWidget *page)
{
    // The group ticks switch their groups; a group switched off keeps its ticks.
    auto *toFile = Register(new QGroupBox(page), "cbLOGToFileDebugMode");
    toFile->setCheckable(true);
    auto *grid = new QGridLayout(toFile);
    struct Group {
        const char *Name;
        std::vector<const char *> Ticks;
    };
    const Group groups[] = {
        {"cbLOGDatabase", {"cbLOGDatabaseSelect", "cbLOGDatabaseUpdate", "cbLOGDatabaseInsert", "cbLOGDatabasePrepare"}},
        {"cbLOGHTTP", {"cbLOGHTTPErrors", "cbLOGHTTPGet", "cbLOGHTTPHead"}},
        {"cbLOGURLEncoding", {"cbLOGURLValidation", "cbLOGURLPreparation", "cbLGOURLEncoding"}},
        {"cbLOGConnection", {"cbLOGConnectionDestroy", "cbLOGConnectionPrepare"}},
    };
    int position = 0;
    for (const Group &g : groups) {
        auto *box = Register(new QGroupBox(toFile), g.Name);
        box->setCheckable(true);
        auto *ticks = new QVBoxLayout(box);
        for (const char *tick : g.Ticks)
            ticks->addWidget(Register(new QCheckBox(box), tick));
        ticks->addStretch(1);
        // The four groups fill a two-column grid row by row: position 0 goes to (0,0), 1 to (0,1),
        // 2 to (1,0) and 3 to (1,1).
        grid->addWidget(box, position / 2, position % 2);
        ++position;
    }
    PageLayout(page)->addWidget(toFile);
}

// The spin box ranges come from the settings fields; FieldsStayAtSizeHint keeps the fields at
// their narrow width instead of stretching them.
void TfrmSettings::FillThreadingPage(QWidget *page)
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const TSettingsField *threads = FindSettingsField(QStringLiteral("seNumberOfThreads"));
    form->addRow(Caption(page, "lblNumberOfThreads"),
                 Register(new TSettingsSpinEdit(threads->Minimum, threads->Maximum, page), "seNumberOfThreads"));
    auto *priority = Register(new QComboBox(page), "cbThreadPriority");
    // The items start without text; ApplyTexts fills one text for each of the seven items.
    for (int i = 0; i < int(std::size(ThreadPriorityTexts)); ++i)
        priority->addItem(QString());
    form->addRow(Caption(page, "lblThreadPriority"), priority);
    const TSettingsField *delay = FindSettingsField(QStringLiteral("seThreadCreationDelay"));
    form->addRow(Caption(page, "lblThreadCreationDelay"),
                 Register(new TSettingsSpinEdit(delay->Minimum, delay->Maximum, page), "seThreadCreationDelay"));
    PageLayout(page)->addLayout(form);
}

// Each spin box caption name comes from the control name, so the captions in ControlTexts must
// follow the same scheme.
void TfrmSettings::FillAuditPage(QWidget *page)
{
    QLabel *intro = Caption(page, "lblAuditIntro");
    intro->setWordWrap(true);
    PageLayout(page)->addWidget(intro);
    PageLayout(page)->addSpacing(8);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const char *name : {"seAuditMaxClickDepth", "seAuditSlowPageMilliseconds", "seAuditLargePageKilobytes",
                             "seAuditLargeImageKilobytes"}) {
        const TSettingsField *f = FindSettingsField(QString::fromLatin1(name));
        // "lbl" replaces the two-letter prefix: "seAuditMaxClickDepth" becomes
        // "lblAuditMaxClickDepth".
        const QByteArray label = "lbl" + QByteArray(name).mid(2);
        form->addRow(Caption(page, label.constData()), Register(new TSettingsSpinEdit(f->Minimum, f->Maximum, page), name));
    }
    PageLayout(page)->addLayout(form);
}

void TfrmSettings::FillHTTPConnectionPage(QWidget *page)
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const char *name : {"seHTTPConnectionReadTimeOut", "seHTTPConnectionTimeOut", "seHTTPConnectionTotalTimeOut",
                             "seHTTPConnectionMinimumSpeed", "seHTTPConnectionRedirections",
                             "seHTTPConnectionRetries", "seHTTPConnectionRetryMaxSleepTime",
                             "seHTTPConnectionRetryMaxSleepTimeIncrementor", "seHTTPAuthentificationRetries"}) {
        const TSettingsField *f = FindSettingsField(QString::fromLatin1(name));
        // The same derivation as on the audit page: "seHTTPConnectionRetries" gives the caption
        // "lblHTTPConnectionRetries".
        const QByteArray label = "lbl" + QByteArray(name).mid(2);
        form->addRow(Caption(page, label.constData()), Register(new TSettingsSpinEdit(f->Minimum, f->Maximum, page), name));
    }
    PageLayout(page)->addLayout(form);
}

void TfrmSettings::FillProxyPage(QWidget *page)
{
    auto *use = Register(new QCheckBox(page), "cbUseProxy");
    // The proxy fields follow this tick through UpdateDependentControls and are disabled while it
    // is off.
    connect(use, &QCheckBox::toggled, this, &TfrmSettings::UpdateDependentControls);
    PageLayout(page)->addWidget(use);
    auto *form = new QFormLayout;
    form->addRow(Caption(page, "lblProxyServer"), Register(new QLineEdit(page), "edProxyServer"));
    form->addRow(Caption(page, "lblProxyUsername"), Register(new QLineEdit(page), "edProxyUsername"));
    auto *password = Register(new QLineEdit(page), "edProxyPassword");
    // The password is typed and shown masked; its text is still stored as entered.
    password->setEchoMode(QLineEdit::Password);
    form->addRow(Caption(page, "lblProxyPassword"), password);
    const TSettingsField *port = FindSettingsField(QStringLiteral("seProxyServerPort"));
    form->addRow(Caption(page, "lblProxyServerPort"),
                 Register(new TSettingsSpinEdit(port->Minimum, port->Maximum, page), "seProxyServerPort"));
    PageLayout(page)->addLayout(form);
}

void TfrmSettings::FillUserAgentPage(QWidget *page)
{
    QVBoxLayout *layout = PageLayout(page);
    layout->addWidget(Caption(page, "lblCurrentUserAgent"));
    edCurrentUserAgent = Register(new QLineEdit(page), "edCurrentUserAgent");
    layout->addWidget(edCurrentUserAgent);
    layout->addSpacing(8);
    layout->addWidget(Caption(page, "lblUserAgent"));
    lbUserAgent = Register(new QListWidget(page), "lbUserAgent");
    lbUserAgent->setMinimumHeight(180);
    // A double click copies the entry into the edit field; its textChanged then selects that entry
    // again through MarkCurrentUserAgent.
    connect(lbUserAgent, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { edCurrentUserAgent->setText(item->text()); });
    // Keeps the list selection matched to the edit field on every change, typed or set by code.
    connect(edCurrentUserAgent, &QLineEdit::textChanged, this, &TfrmSettings::MarkCurrentUserAgent);
    layout->addWidget(lbUserAgent);
    QLabel *hint = Caption(page, "lblUserAgentHint");
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(hint);
}

void TfrmSettings::FillGEOIpPage(QWidget *page)
{
    auto *account = Register(new QGroupBox(page), "gbIPInfoDBAccount");
    auto *form = new QFormLayout(account);
    form->addRow(Caption(account, "lblIPInfoDBAPIKey"), Register(new QLineEdit(account), "edIPInfoDBAPIKey"));
    btnCreateIPInfoDBAccount = Register(new QPushButton(account), "btnCreateIPInfoDBAccount");
    btnCreateIPInfoDBAccount->setAutoDefault(false);
    // Opens the registration page held in FIPInfoDBRegistrationPage; the dialog itself stays open.
    connect(btnCreateIPInfoDBAccount, &QPushButton::clicked, this,
            [this] { OpenURL(FIPInfoDBRegistrationPage, false); });
    // The empty label puts the button in the field column, under the API key edit.
    form->addRow(QString(), btnCreateIPInfoDBAccount);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    PageLayout(page)->addWidget(account);

    auto *depth = Register(new QGroupBox(page), "gbIPGeoInfoAnalyseDepth");
    auto *radios = new QVBoxLayout(depth);
    // The radio ids are the stored analysis depth: 0 for country, 1 for city.
    auto *group = new QButtonGroup(depth);
    int id = 0;
    for (const char *name : {"rbCountryAnalyseDepth", "rbCityAnalyseDepth"}) {
        auto *radio = Register(new QRadioButton(depth), name);
        group->addButton(radio, id++);
        radios->addWidget(radio);
    }
    // Filed under the group box name, so the settings field "gbIPGeoInfoAnalyseDepth" is read and
    // written as the group's checked id.
    FChoiceGroups.insert(QStringLiteral("gbIPGeoInfoAnalyseDepth"), group);
    // idToggled fires for the button turned off and for the one turned on; acting only on the
    // checked one counts each switch once, and SettingsChanged ignores it while FLoading is set.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            SettingsChanged();
    });
    PageLayout(page)->addWidget(depth);
}

// Each entry is either a tick ("cb...", one full row) or an edit ("ed...") with a "lbl..."
// caption; ApplyTexts later gives every caption of this page one common width.
void TfrmSettings::FillServicesPage(QWidget *page)
{
    struct Group {
        const char *Name;
        std::vector<const char *> Fields; // "ed..." with its "lbl..." caption, or a tick "cb..."
    };
    const Group groups[] = {
        {"gbWebAnalysisServices",
         {"edPageRankServiceURL", "edDNSServer", "edWhoisServer", "edWhoisServerDE", "edGeoIpInfoServiceURL"}},
        {"gbMapServices", {"edMapTileServerURL", "edGeocodingServiceURL"}},
        {"gbUpdateServices", {"edUpdateServerURL", "cbAllowPlainHTTPUpdates"}},
        {"gbSecurity", {"cbAcceptInvalidTLSCertificates", "edDatabasePassword"}},
    };
    for (const Group &g : groups) {
        auto *box = Register(new QGroupBox(page), g.Name);
        auto *form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const char *name : g.Fields) {
            const QByteArray control(name);
            // Ticks take the whole row and carry their own text, so no caption is made for them.
            if (control.startsWith("cb")) {
                form->addRow(Register(new QCheckBox(box), name));
                continue;
            }
            auto *edit = Register(new QLineEdit(box), name);
            // Edit names must be known settings fields, since their kind is read without a check;
            // password fields are typed masked.
            if (FindSettingsField(QString::fromLatin1(name))->Kind == sfkPassword)
                edit->setEchoMode(QLineEdit::Password);
            // "edDNSServer" gives the caption "lblDNSServer".
            const QByteArray label = "lbl" + control.mid(2);
            form->addRow(Caption(box, label.constData()), edit);
        }
        PageLayout(page)->addWidget(box);
    }
}

// --- The tree ----------------------------------------------------------------------

void TfrmSettings::BuildSettingsTree()
{
    // Signals stay off while the tree is cleared and rebuilt, so no page is shown from a
    // half-built tree.
    tvSettings->blockSignals(true);
    tvSettings->clear();
    // Top topics are made with the tree as parent and subtopics with a parent item; each item
    // carries its page number in PageRole.
    auto node = [](QTreeWidgetItem *parent, QTreeWidget *tree, TSettingsPage page) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setData(0, PageRole, int(page));
        return item;
    };
    // Project holds Analyse and Audit, Application holds the five application pages, and Analyser
    // holds the six analyser pages.
    ProjectNode = node(nullptr, tvSettings, spProjectSettings);
    ProjectAnalyseNode = node(ProjectNode, nullptr, spProjectAnalyse);
    AuditNode = node(ProjectNode, nullptr, spAudit);
    ApplicationNode = node(nullptr, tvSettings, spApplicationSettings);
    LanguageNode = node(ApplicationNode, nullptr, spLanguage);
    UpdateNode = node(ApplicationNode, nullptr, spUpdates);
    ResultViewNode = node(ApplicationNode, nullptr, spResultView);
    NotificationNode = node(ApplicationNode, nullptr, spNotificationSettings);
    LOGOptions = node(ApplicationNode, nullptr, spLOGOptions);
    AnalyserNode = node(nullptr, tvSettings, spAnalyserSettings);
    ThreadingNode = node(AnalyserNode, nullptr, spThreading);
    HTTPConnectionNode = node(AnalyserNode, nullptr, spHTTPConnection);
    ProxySettingsNode = node(AnalyserNode, nullptr, spProxySettings);
    UserAgentNode = node(AnalyserNode, nullptr, spUserAgent);
    GEOIpInfoNode = node(AnalyserNode, nullptr, spGEOIpInformationSettings);
    ServicesNode = node(AnalyserNode, nullptr, spServices);
    // These modes have no page here; SetSettingsMode shows the empty page for them.
    ProfileNode = ReportNode = RPCPingServerNode = HTTPPingServerNode = nullptr;

    // The analysis options this program does not offer stay hidden; their
    // values are carried through unchanged.
    for (const TSettingsField &f : SettingsFields())
        if (f.Hidden)
            if (auto *box = qobject_cast<QCheckBox *>(Control(QString::fromLatin1(f.Control)))) {
                box->setChecked(false);
                box->hide();
            }
    // The top topics open expanded, so every subtopic is visible at once.
    for (QTreeWidgetItem *top : {ProjectNode, ApplicationNode, AnalyserNode})
        top->setExpanded(true);
    tvSettings->blockSignals(false);
    // Made with signals back on, and followed by a direct ShowPageOf, so the Project page is shown
    // whether or not the signal fires.
    tvSettings->setCurrentItem(ProjectNode);
    ShowPageOf(ProjectNode);
    // Texts must be set again after every rebuild: the new items have no captions and the topic
    // links are made from the new children.
    ApplyTexts();
}

// Walks every item in tree order and returns the first one for the page; spNothingSelected and the
// pages without an item give null.
QTreeWidgetItem *TfrmSettings::NodeOfPage(TSettingsPage page) const
{
    for (QTreeWidgetItemIterator it(tvSettings); *it; ++it)
        if ((*it)->data(0, PageRole).toInt() == page)
            return *it;
    return nullptr;
}

// A null item, as from a cleared tree, shows the empty page.
void TfrmSettings::ShowPageOf(QTreeWidgetItem *node)
{
    const TSettingsPage page = node ? TSettingsPage(node->data(0, PageRole).toInt()) : spNothingSelected;
    pcSettings->setCurrentWidget(FPages.value(page));
    // Defaults has nothing to reset on the topic pages and the empty page.
    btnDefaults->setEnabled(page != spNothingSelected && page != spProjectSettings &&
                            page != spApplicationSettings && page != spAnalyserSettings);
}

// Finds the page number from the visible widget; a widget not in FPages counts as the empty page.
TSettingsPage TfrmSettings::CurrentPage() const
{
    return TSettingsPage(FPages.key(pcSettings->currentWidget(), spNothingSelected));
}

// Modes without a node (report, profile, ping server) leave no item current and no selection, so
// the empty page is shown.
void TfrmSettings::SetSettingsMode(TSettingsMode Mode)
{
    QTreeWidgetItem *node = nullptr;
    switch (Mode) {
    case smApplication:
        node = ApplicationNode;
        break;
    case smReport:
        node = ReportNode;
        break;
    case smProfile:
        node = ProfileNode;
        break;
    case smProject:
        node = ProjectNode;
        break;
    case smPingServer:
        node = RPCPingServerNode;
        break;
    }
    // With a node, setCurrentItem already shows its page through the signal; the direct ShowPageOf
    // below also covers null and an unchanged item.
    tvSettings->setCurrentItem(node);
    if (!node)
        tvSettings->clearSelection();
    ShowPageOf(node);
}

// --- Values ------------------------------------------------------------------------

QVariant TfrmSettings::ControlValue(const TSettingsField &field) const
{
    // A choice group wins over a control of the same name; its value is the checked id, or -1 when
    // no button is checked.
    const QString name = QString::fromLatin1(field.Control);
    if (QButtonGroup *group = FChoiceGroups.value(name))
        return group->checkedId();
    QWidget *w = Control(name);
    if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        spin->interpretText(); // a field left empty or half typed counts as it reads
        return spin->value();
    }
    if (auto *box = qobject_cast<QAbstractButton *>(w))
        return box->isChecked();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->isChecked();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentIndex();
    // A control of another type, or an unknown name, gives an invalid value, which SaveSettings
    // skips.
    return QVariant();
}

// Writes a value into the control named by the field, with the same lookup order as ControlValue.
void TfrmSettings::SetControlValue(const TSettingsField &field, const QVariant &value)
{
    const QString name = QString::fromLatin1(field.Control);
    if (QButtonGroup *group = FChoiceGroups.value(name)) {
        // An id with no button leaves the group's choice as it was.
        if (QAbstractButton *button = group->button(value.toInt()))
            button->setChecked(true);
        return;
    }
    QWidget *w = Control(name);
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value.toInt());
    else if (auto *box = qobject_cast<QAbstractButton *>(w))
        box->setChecked(value.toBool());
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setChecked(value.toBool());
    else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value.toString());
        edit->setCursorPosition(0); // a long address shows its start
    } else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(value.toInt());
}

// Without an application settings object the dialog keeps whatever its controls hold.
void TfrmSettings::LoadSettings()
{
    if (!AppSettings)
        return;
    const TApplicationSettingsObject &s = *AppSettings;
    // While FLoading is set, the change signals caused by filling do not enable Apply.
    FLoading = true;
    for (const TSettingsField &f : SettingsFields())
        SetControlValue(f, SettingsFieldValue(f, s));
    (s.FCurrentLanguageID == lIdEnglish ? cbEnglishLanguage : cbGermanLanguage)->setChecked(true);
    // The stored interval is used directly as index into the five radio buttons, which holds with
    // them in TUpdateIntervall order from uiNone; a value outside uiNone..uiMonthly leaves every
    // button as it was.
    QRadioButton *const updates[] = {cbNoUpdates, cbAutomaticUpdates, cbDailyCheck, cbWeeklyCheck, cbMonthlyCheck};
    if (s.FUpdateIntervall >= uiNone && s.FUpdateIntervall <= uiMonthly)
        updates[s.FUpdateIntervall]->setChecked(true);
    lblLastUpdateValue->setText(s.FLastUpdate.isValid() ? DateTimeText(s.FLastUpdate) : QStringLiteral("-"));
    lblLastVersionValue->setText(s.FLastVersion.isEmpty() ? QStringLiteral("-") : s.FLastVersion);
    // Setting this text already runs MarkCurrentUserAgent, against the old list; the list is
    // refilled next and marked again below.
    edCurrentUserAgent->setText(ShownCurrentUserAgent(s.FCurrentUserAgent));
    lbUserAgent->clear();
    lbUserAgent->addItems(s.FUserAgentList);
    MarkCurrentUserAgent();
    // Called directly, because toggled does not fire when a tick keeps the state it already had.
    UpdateDependentControls();
    FLoading = false;
    // Filling has set off change signals, so Apply is switched off again at the end.
    btnApply->setEnabled(false);
}

// The list entry in use is the selected one; an agent of the user's own that
// the list does not hold is shown in the edit field only.
void TfrmSettings::MarkCurrentUserAgent()
{
    // An exact match selects the first equal entry and scrolls to it; no match leaves nothing
    // selected.
    const QList<QListWidgetItem *> found = lbUserAgent->findItems(edCurrentUserAgent->text(), Qt::MatchExactly);
    lbUserAgent->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (!found.isEmpty())
        lbUserAgent->scrollToItem(found.first());
}

// Copies the controls back into the application settings; OK and Apply both use it.
void TfrmSettings::SaveSettings()
{
    if (!AppSettings)
        return;
    TApplicationSettingsObject &s = *AppSettings;
    for (const TSettingsField &f : SettingsFields()) {
        const QVariant value = ControlValue(f);
        // A field whose control gives no value, or a choice with no button checked, keeps its
        // stored value.
        if (value.isValid() && !(f.Kind == sfkChoice && value.toInt() < 0))
            StoreSettingsField(f, s, value);
    }
    // If neither language is checked, the stored language stays.
    if (cbGermanLanguage->isChecked())
        s.FCurrentLanguageID = lIdGerman;
    else if (cbEnglishLanguage->isChecked())
        s.FCurrentLanguageID = lIdEnglish;
    // Maps each button to its interval by name, not by position; with none checked the stored
    // interval stays.
    const std::pair<QRadioButton *, TUpdateIntervall> updates[] = {{cbNoUpdates, uiNone},
                                                                    {cbAutomaticUpdates, uiStartUp},
                                                                    {cbDailyCheck, uiDaily},
                                                                    {cbWeeklyCheck, uiWeekly},
                                                                    {cbMonthlyCheck, uiMonthly}};
    for (const auto &[button, interval] : updates)
        if (button->isChecked())
            s.FUpdateIntervall = interval;
    // The stored list is replaced by the list box's entries, in their order, duplicates included.
    s.FUserAgentList.clear();
    for (int i = 0; i < lbUserAgent->count(); ++i)
        s.FUserAgentList.append(lbUserAgent->item(i)->text());
    s.FCurrentUserAgent = edCurrentUserAgent->text();
    // Everything shown is now stored, so Apply has nothing left to do.
    btnApply->setEnabled(false);
}

void TfrmSettings::btnApplyClick()
{
    SaveSettings();
}

// Resets only the fields of the page shown; the topic pages and the empty page have none, and
// Defaults is disabled there.
void TfrmSettings::btnDefaultsClick()
{
    if (!AppSettings)
        return;
    // The page is read from the visible widget, not from the tree selection.
    const TSettingsPage page = CurrentPage();
    FLoading = true;
    for (const TSettingsField &f : SettingsFields()) {
        if (f.Page != page)
            continue;
        // A field whose default is invalid keeps the value it shows.
        const QVariant value = SettingsFieldDefault(f, *AppSettings);
        if (value.isValid())
            SetControlValue(f, value);
    }
    // The language page goes back to the language stored in the settings, and the updates page to
    // the check on startup.
    if (page == spLanguage)
        (AppSettings->FCurrentLanguageID == lIdEnglish ? cbEnglishLanguage : cbGermanLanguage)->setChecked(true);
    else if (page == spUpdates)
        cbAutomaticUpdates->setChecked(true);
    else if (page == spUserAgent) {
        lbUserAgent->clear();
        // The list is replaced by the default agents; the edit field keeps its agent and is marked
        // in the new list if it is there.
        lbUserAgent->addItems(DefaultUserAgents());
        MarkCurrentUserAgent();
    }
    // Ticks set while FLoading is on still toggle, but the dependent fields are brought in line
    // here once more.
    UpdateDependentControls();
    FLoading = false;
    // The resets were made with FLoading on, so Apply is enabled here explicitly for them to be
    // stored.
    btnApply->setEnabled(true);
}

void TfrmSettings::UpdateDependentControls()
{
    // The proxy fields are enabled only while the proxy tick is on; the control must exist and be
    // a QCheckBox.
    const bool proxy = static_cast<QCheckBox *>(Control(QStringLiteral("cbUseProxy")))->isChecked();
    for (const char *name : {"edProxyServer", "edProxyUsername", "edProxyPassword", "seProxyServerPort"})
        Control(QString::fromLatin1(name))->setEnabled(proxy);
    const bool notifications = static_cast<QCheckBox *>(Control(QStringLiteral("cbUseNotifications")))->isChecked();
    gbNotificationTypes->setEnabled(notifications);
    gbNotificationMethod->setEnabled(notifications);
}

// Every registered change ends here; while a fill by code is running (FLoading), Apply stays as it
// is.
void TfrmSettings::SettingsChanged()
{
    if (!FLoading)
        btnApply->setEnabled(true);
}

// --- Texts ----------------------------------------------------------------------------

void TfrmSettings::ApplyTexts()
{
    // Runs for every language change and after each tree rebuild, and sets every text of the
    // dialog, so it must not depend on the page shown.
    setWindowTitle(tr("Settings"));
    for (const TControlText &t : ControlTexts) {
        const QString name = QString::fromLatin1(t.Control);
        const QString text = tr(t.Text);
        // Registered controls come first, then captions, then any child with that name, such as
        // the OK, Cancel, Apply and Defaults buttons.
        QWidget *w = Control(name);
        if (!w)
            w = FCaptions.value(name);
        if (!w)
            w = findChild<QWidget *>(name);
        // Buttons and ticks get the text as their label and group boxes as their title; a name
        // found nowhere matches none of the three and is skipped.
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(text);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            group->setTitle(text);
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
    }
    // Time fields count milliseconds.
    for (const char *name : MillisecondFields)
        if (auto *spin = qobject_cast<QSpinBox *>(Control(QString::fromLatin1(name))))
            spin->setSuffix(QLatin1Char(' ') + GlobalResString("ms"));
    // The same tip is set on the field and on its caption, so hovering either one shows it.
    Control(QStringLiteral("seMaximalAnalyseItems"))
        ->setToolTip(tr("Here you set the maximum URLs to analyse. 0 means ther is no limitation."));
    FCaptions.value(QStringLiteral("lblMaximalAnalyseItems"))
        ->setToolTip(tr("Here you set the maximum URLs to analyse. 0 means ther is no limitation."));
    btnApply->setToolTip(tr("Apply all changed settings."));
    btnDefaults->setToolTip(tr("Reset this settings page to its defaults."));
    btnHelp->setToolTip(tr("Help"));
    edCurrentUserAgent->setToolTip(tr("The user agent sent with every request."));
    // The page sizes count kilobytes (1 KB = 1024 bytes) and the depth clicks.
    for (const char *name : {"seAuditLargePageKilobytes", "seAuditLargeImageKilobytes"})
        if (auto *spin = qobject_cast<QSpinBox *>(Control(QString::fromLatin1(name))))
            spin->setSuffix(QStringLiteral(" KB"));
    if (auto *spin = qobject_cast<QSpinBox *>(Control(QStringLiteral("seAuditMaxClickDepth"))))
        spin->setSuffix(QLatin1Char(' ') + tr("clicks"));

    // Only the existing items are renamed, at most seven, so item count and ThreadPriorityTexts
    // need not match exactly.
    auto *priority = static_cast<QComboBox *>(Control(QStringLiteral("cbThreadPriority")));
    for (int i = 0; i < priority->count() && i < int(std::size(ThreadPriorityTexts)); ++i)
        priority->setItemText(i, tr(ThreadPriorityTexts[i]));

    // Every tree item takes its caption from TopicTexts by the page number it carries.
    for (QTreeWidgetItemIterator it(tvSettings); *it; ++it)
        (*it)->setText(0, tr(TopicTexts[(*it)->data(0, PageRole).toInt()]));
    for (auto it = FPageTitles.cbegin(); it != FPageTitles.cend(); ++it)
        it.value()->setText(tr(TopicTexts[it.key()]));
    // The empty page tells the user to pick a topic.
    FNothingSelectedText->setText(tr("Choose a topic from the list on the left."));
    // The services page has a form per group: one caption width lines their fields up.
    const QList<QLabel *> serviceCaptions = Page(spServices)->findChildren<QLabel *>(
        QRegularExpression(QStringLiteral("^lbl(?!Title$)")));
    // The pattern takes every caption of the services page and leaves out each page's "lblTitle";
    // all of them then get the width of the widest hint, measured in the new language.
    int captionWidth = 0;
    for (QLabel *caption : serviceCaptions) {
        caption->setMinimumWidth(0);
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    }
    for (QLabel *caption : serviceCaptions)
        caption->setMinimumWidth(captionWidth);
    // Each topic page lists its tree node's children, in tree order, as one link paragraph per
    // subtopic.
    for (auto it = FTopicLinks.cbegin(); it != FTopicLinks.cend(); ++it) {
        QString links;
        if (QTreeWidgetItem *top = NodeOfPage(TSettingsPage(it.key())))
            for (int i = 0; i < top->childCount(); ++i) {
                const int page = top->child(i)->data(0, PageRole).toInt();
                // The link target is the page number that FillTopicPage's handler reads back with
                // toInt; the caption is HTML-escaped because the label shows rich text.
                links += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(page).arg(tr(TopicTexts[page]).toHtmlEscaped());
            }
        it.value()->setText(links);
    }
}

// OK takes the focus each time the dialog is shown, whatever page or control had it before.
void TfrmSettings::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    btnOK->setFocus();
}
