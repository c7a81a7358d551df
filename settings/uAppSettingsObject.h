#pragma once
// The program's one settings object: the user's crawl, network, display,
// notification and logging preferences, the per-user folder tree below the
// documents folder, the start-URL history, and the settings file "config.adf"
// that keeps them between runs. Used from the user-interface thread only; the
// crawl controller copies what it needs before its threads start.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "uGlobalRoutines.h"
#include "uProgramDatabases.h" // DefaultDatabasePassword

class QLocale;

enum TLanguageID { lIdGerman, lIdEnglish };

enum TApplicationMode { amIdle, amAnalysing, amReloading };

// Selects the application folder name and the section of "config.adf".
// This program always runs as asmQuillet; the others belong to the maker's
// other products and only keep their ordinals.
enum TApplicationSettingsMode {
    asmAll,
    asmQuillet,
    asmProduct2,
    asmProduct3,
    asmProduct4,
    asmProduct5,
    asmProduct6,
    asmProduct7,
    asmProduct8,
    asmProduct9,
    asmProduct10,
    asmProduct11
};

enum TExtendedURLFormType { efdtNone, efdtAll, efdtNormal };

enum TUpdateIntervall { uiNone, uiStartUp, uiDaily, uiWeekly, uiMonthly };

// Sorted string lists without duplicates (the column choices): plain
// QStringLists kept in case-insensitive order. Both compare without regard
// to case, so "a" and "A" count as the same entry.
// Inserts item at its sorted place; false (and no change) when already held.
bool AddToSortedList(QStringList &list, const QString &item);
bool SortedListContains(const QStringList &list, const QString &item);

// The five user agents a first start offers, in their order.
const QStringList &DefaultUserAgents();

// The language a first start (no settings file yet) shows for a desktop
// locale: German for German locales, English for all others.
TLanguageID LanguageOfLocale(const QLocale &locale);

class TApplicationSettingsObject
{
public:
    // Sets every field to its first-run value and builds (and creates) the
    // folder tree. A folder that cannot be created is left missing.
    explicit TApplicationSettingsObject(TApplicationSettingsMode AppSettingsMode);
    virtual ~TApplicationSettingsObject() = default;

    // Reads "config.adf" into the fields; a missing key, a value that is no
    // number where one is expected, or a file that cannot be read or parsed
    // yields the key's default without a word. When the file does not exist
    // it is written with the current values. Returns false only when that
    // first write failed; a file that exists but cannot be read is never
    // overwritten here.
    bool LoadSettings();
    // Replaces "config.adf" with the current values (keys it does not write
    // do not survive). The file is readable and writable by its owner only.
    // Returns false when the file could not be written; the previous file is
    // then left as it was.
    bool SaveSettings();

    // Fill the tag lists from the reference databases "HTMLTagDB.db" and
    // "CSSTagDB.db". Those databases are not delivered yet: both leave the
    // lists as they are.
    void LoadHTMLTagListFromDB();
    void LoadCSSTagListFromDB();

    // Sets one key of the program's section from text, parsed as LoadSettings
    // parses it (an unusable value yields the key's default). key is matched
    // without regard to case. False for an unknown key; the lists and the
    // numbered current-user-agent key cannot be set this way.
    bool SetProgramKey(const QString &key, const QString &value);
    // The keys SetProgramKey accepts, in the order of the settings file.
    QStringList ProgramKeyNames() const;
    // The text a key of the program's section takes when the file lacks it
    // ("1"/"0" for switches); empty for an unknown key.
    static QString ProgramKeyDefault(const QString &key);

    // --- Folders ---------------------------------------------------------
    QString ApplicationFolder;
    QString SettingsFolder; // ends in "/"
    QString ReportsFolder;
    QString ProjectFolder;
    QString ProfilesFolder;
    QString LOGFolder;
    QString DownloadFolder;
    QString TempFolder;
    QString ResultDBFolder;
    QString SettingsFileName;
    QString FTPConnectionssFileName;

    // --- Program state ---------------------------------------------------
    bool IsAppOnline = false;
    TApplicationMode FAppMode = amIdle;
    TApplicationSettingsMode FAppSettingsMode;
    QString tempappname;
    TLanguageID FCurrentLanguageID = lIdGerman;
    TUpdateIntervall FUpdateIntervall = uiStartUp;
    TExtendedURLFormType FExtendedURLFormType = efdtNone;
    // The last completed update and the version it brought; invalid and empty
    // until an update has run. Shown by the settings dialog.
    QDateTime FLastUpdate;
    QString FLastVersion;

    // --- History ---------------------------------------------------------
    QStringList QuilletURLHistory;

    // --- Threads ---------------------------------------------------------
    int FNumberOfThreads = 10;
    int FThreadPriority = 3; // 0 idle .. 3 normal .. 6 time-critical
    int FThreadCreationDelay = 250; // ms

    // --- Proxy -----------------------------------------------------------
    bool FUseProxySettings = false;
    QString FProxyServer;
    QString FProxyUserName;
    QString FProxyUserPassword;
    int FProxyServerPort = 8080;

    // --- HTTP ------------------------------------------------------------
    int FHTTPConnectionReadTimeOut = 10000; // ms
    int FHTTPConnectionTimeOut = 25000; // ms
    int FHTTPConnectionRedirections = 5;
    int FHTTPConnectionRetries = 5;
    int FHTTPConnectionRetryMaxSleepTime = 5000; // ms
    int FHTTPConnectionRetryMaxSleepTimeIncrementor = 5;
    int FHTTPAuthentificationRetries = 5;
    QString FCurrentUserAgent;
    QStringList FUserAgentList;
    bool FAcceptInvalidTLSCertificates = false;

    // --- Crawl -----------------------------------------------------------
    bool FAnalyseOnlyFirstURL = false;
    bool FDetectPageRank = false;
    bool FStripOffURLParams = false;
    bool FDetectImagesAndFiles = true;
    bool FDetectImagesAndFilesInCSS = true;
    bool FDetectImagesAndFilesInXML = true;
    bool FDetectH1toH6Tags = true;
    int FMaxURLsToAnalyse = 0; // 0 = no limit
    bool FHTMLTagAnalysis = true;
    bool FCSSTagAnalysis = true;
    bool FExtractURLContentForAnalysis = true;
    bool FAnalyseExternalURLs = false;
    int FMaxURLLevel = 10;
    int FLOGMode = 0; // 1 = write the crawl log

    // --- Domain analysis and outside services ------------------------------
    int FScreenShotWidth = 1024;
    int FScreenShotHeight = 768;
    QString FGeoIpInfoApiKey;
    int FGeoIpInfoAnalysationDepth = 1;
    QString FPageRankServiceURL = QStringLiteral("http://toolbarqueries.google.com/tbr");
    QString FDNSServer = QStringLiteral("8.8.8.8");
    QString FWhoisServer = QStringLiteral("whois.internic.net");
    QString FWhoisServerDE = QStringLiteral("whois.denic.de");
    QString FGeoIpInfoServiceURL = QStringLiteral("http://api.ipinfodb.com/v3/");
    QString FDatabasePassword = QString::fromLatin1(DefaultDatabasePassword);
    // The domain data window's map: tiles by OpenStreetMap's "{z}/{x}/{y}.png"
    // convention, and an address lookup by the Nominatim JSON search convention.
    QString FMapTileServerURL = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    QString FGeocodingServiceURL = QStringLiteral("https://nominatim.openstreetmap.org/search");
    // Where the update check and the update manager find the version file and
    // the downloads; updates come over HTTPS unless plain HTTP is allowed (a
    // local server).
    QString FUpdateServerURL = QStringLiteral("https://www.example.com/quillet/updates/");
    bool FAllowPlainHTTPUpdates = false;

    // --- Result view -----------------------------------------------------
    bool FAutoScrollToAddedItems = false;
    bool FAutoSizeURLColumn = false;
    bool FAutoSort = false;
    bool FUseColorForItemStatus = true;
    // The result view's column choice by column key ("sColumnURL" ...): the
    // shown columns and the hidden ones. Sorted, no duplicates.
    QStringList FAvailableTableItems;
    QStringList FSelectedTableItems;

    // --- Notifications -----------------------------------------------------
    bool FUseNotifications = false;
    bool FntUpDateAvailable = false;
    bool FntOnAnalysisFinished = false;
    bool FntOnAnalysisCancelled = false;
    bool FntOnAnalysisError = false;
    bool FnmMessageDialog = false;
    bool FnmInfoPanel = false;
    bool FnmNotificationSound = false;

    // --- Length rules ------------------------------------------------------
    int TitleTagMinLength = 50;
    int TitleTagMaxLength = 60;
    int DescriptionTagMinLength = 150;
    int DescriptionTagMaxLength = 160;
    int KeywordTagMinLength = 150;
    int KeywordTagMaxLength = 175;
    int HeaderTagMinLength = 5;
    int HeaderTagMaxLength = 60;
    int KeywordsMinCount = 5;
    int KeywordsMaxCount = 10;
    int H1TagMinLength = 5;
    int H1TagMaxLength = 60;
    int H2TagMinLength = 5;
    int H2TagMaxLength = 60;
    int H3TagMinLength = 5;
    int H3TagMaxLength = 60;
    int H4TagMinLength = 5;
    int H4TagMaxLength = 60;
    int H5TagMinLength = 5;
    int H5TagMaxLength = 60;
    int H6TagMinLength = 5;
    int H6TagMaxLength = 60;
    int ImageTitleTagMinLength = 5;
    int ImageTitleTagMaxLength = 60;
    int ImageAltTagMinLength = 5;
    int ImageAltTagMaxLength = 60;

    // --- Reports -----------------------------------------------------------
    int FReportPageRankTopX = 100;

    // --- Colours of the result view (0x00BBGGRR) ---------------------------
    bool UseHTTPStatus9XXURLColor = true;
    bool UseHTTPStatus5XXURLColor = true;
    bool UseHTTPStatus4XXURLColor = true;
    bool UseHTTPStatus3XXURLColor = true;
    bool UseHTTPStatus2XXURLColor = true;
    bool UseHTTPStatus1XXURLColor = true;
    bool UseFaultyURLColor = true;
    bool UseEmbeddedDataURLColor = true;
    bool UseFailedURLColor = true;
    bool UsePendingURLColor = true;
    TColor HTTPStatus1XXURLColor = 16711680; // blue
    TColor HTTPStatus2XXURLColor = 32768; // green
    TColor HTTPStatus3XXURLColor = 32768;
    TColor HTTPStatus4XXURLColor = 255; // red
    TColor HTTPStatus5XXURLColor = 255;
    TColor HTTPStatus9XXURLColor = 255;
    TColor FaultyURLColor = 255;
    TColor EmbeddedDataURLColor = 32768;
    TColor PendingURLColor = 16711680;
    TColor FailedURLColor = 255;

    // --- Logging switches --------------------------------------------------
    bool UseLOGDatabase = false;
    bool UseLOGHTTP = false;
    bool UseLOGURLEncoding = false;
    bool UseLOGConnection = false;
    bool UseLOGConnectionDestroy = false;
    bool UseLOGConnectionPrepare = false;
    bool UseLOGDatabaseSelect = false;
    bool UseLOGDatabaseUpdate = false;
    bool UseLOGDatabaseInsert = false;
    bool UseLOGHTTPErrors = false;
    bool UseLOGHTTPGet = false;
    bool UseLOGHTTPHead = false;
    bool UseLOGURLValidation = false;
    bool UseLOGURLPreparation = false;
    bool UseLGOURLEncoding = false;
    bool USeLOGDatabasePrepare = false;

    // --- Reference data ----------------------------------------------------
    // Each entry is a tag followed by one blank ("div ").
    QStringList FHTMLTagList;
    QStringList FCSSTagList;

private:
    // Computes every folder of the tree from the documents folder and creates
    // the ones that belong to the mode.
    void BuildFolderTree();
};

// The process's settings object; nullptr until the program creates it.
extern TApplicationSettingsObject *AppSettings;
