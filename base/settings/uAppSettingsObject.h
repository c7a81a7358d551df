#pragma once
// The program's one settings object: the user's crawl, network, display,
// notification and logging preferences, the per-user folder tree below the
// documents folder, the start-URL history, and the settings file "config.adf"
// that keeps them between runs. Used from the user-interface thread only; the
// crawl controller copies what it needs before its threads start.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include "routines/uGlobalRoutines.h"
#include "resultdb/uProgramDatabases.h" // DefaultDatabasePassword
#include "settings/uReferenceDatabases.h"
#include "settings/uVersionFile.h"

class QLocale;

enum TLanguageID { lIdGerman, lIdEnglish };

enum TApplicationMode { amIdle, amAnalysing, amReloading };

// The most crawl threads a crawl may run, however the number is set (settings
// file, `--set`, the settings dialog).
inline constexpr int MaxNumberOfThreads = 200;
// The start URLs the history keeps, newest first; a file holding more gives only these.
inline constexpr int MaxURLHistoryEntries = 25;
// "config.adf" is a few kilobytes. A larger one than this is neither read
// (parsing it would cost seconds and hundreds of MB at every start) nor
// replaced, and the program never writes one this large.
inline constexpr qint64 MaxSettingsFileSize = 16 * 1024 * 1024;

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

// How an update check ended; the caller tells the user about the two failures.
enum TUpdateCheckResult {
    ucrChecked,       // the version file was read; the flags say what is on offer
    ucrNoServer,      // no update server is configured: nothing was asked
    ucrNotDue,        // the interval says no check now (or never): nothing on offer
    ucrNoInternet,    // the system reports no connection: nothing else happened
    ucrNoInformation, // the version file could not be fetched or is unusable
};

// Sorted string lists without duplicates (the column choices): plain
// QStringLists kept in case-insensitive order. Both compare without regard
// to case, so "a" and "A" count as the same entry.
// Inserts item at its sorted place; false (and no change) when already held.
bool AddToSortedList(QStringList &list, const QString &item);
bool SortedListContains(const QStringList &list, const QString &item);

// The user agents a first start offers, in their order.
const QStringList &DefaultUserAgents();

// A stored user-agent list with the entries earlier versions offered replaced
// by today's offer (at the place of the first of them); entries of the user's
// own and the current user agent stay where they are.
QStringList RenewedUserAgentList(const QStringList &stored, const QString &current);

// The language a first start (no settings file yet) shows for a desktop
// locale: German for German locales, English for all others.
TLanguageID LanguageOfLocale(const QLocale &locale);

// Compares without regard to case: the order and identity of the ping-server lists.
struct TNoCaseLess
{
    bool operator()(const QString &a, const QString &b) const { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }
};

// An entry of the ping-server lists; the settings dialog edits Selected.
struct THTTPPingServerListItem
{
    QString URL;
    QString FormattedURL; // the URL to request, "%s" standing for the pinged address
    bool Selected = false;
};

struct TRPCPingServerListItem
{
    QString URL;
    bool Selected = false;
};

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
    // overwritten here. A file larger than MaxSettingsFileSize is not read:
    // a warning naming it goes to the log (standard error), every key takes
    // its default, and SaveSettings leaves the file as it is.
    bool LoadSettings();
    // Replaces "config.adf" with the current values (keys it does not write
    // do not survive). The file is readable and writable by its owner only.
    // Returns false when the file could not be written, when the values would
    // make it larger than MaxSettingsFileSize, or when loading found it too
    // large; the previous file is then left as it was.
    bool SaveSettings();

    // --- Reference databases (in the settings folder) ----------------------
    //
    // The loaders read their file when it exists; a missing or unreadable
    // file leaves the list as it was and is noted in ReferenceDataProblems().
    //
    // Tag lists: every non-empty tag followed by one blank ("div "); the list
    // is emptied first, but only when the table has rows.
    void LoadHTMLTagListFromDB();
    void LoadCSSTagListFromDB();
    // Ping servers: adds the servers the list does not hold yet, selected;
    // servers already listed keep their selection.
    void LoadHTTPPingServerFromDB();
    void LoadRPCPingServerFromDB();
    // These three do nothing: their files are read where they are used
    // (uReferenceLookups.h).
    void LoadMIMETypesFromDB();
    void LoadHTTPStatusCodesFromDB();
    void LoadTextTranslationListFromDB();
    // All seven loaders above, in the order HTML tags, CSS tags, RPC ping
    // servers, HTTP ping servers, MIME types, status codes, translations.
    void LoadDataFromDatabases();

    // The version text ("1.12") of a reference database: DBFileName is a file
    // name in the settings folder or a full path; letter case of the name
    // does not matter. Empty when the file does not exist, cannot be read or
    // has no version row.
    QString GetDatabaseVersion(const QString &DBFileName) const;
    // The path of a reference database in the settings folder (the existing
    // file whatever the letter case of its name).
    QString ReferenceDatabaseFile(const QString &DBFileName) const;
    // Copies the reference databases that the settings folder lacks from the
    // folder the program delivers them in (ReferenceDatabases::
    // DeliveredFolder(), or `deliveredFolder` when given) and notes every one
    // of the seven that is still missing afterwards. Called by the constructor.
    void InstallReferenceDatabases(const QString &deliveredFolder = QString());
    // The reference databases that were found missing or unreadable (by
    // InstallReferenceDatabases or the last load of their list), one error
    // per file with its message; empty when all is well.
    std::vector<EReferenceDataError> ReferenceDataProblems() const;

    // --- Update check (uAppSettingsUpdates.cpp; the server side in uUpdateCheck.h)
    //
    // The installed versions: of the seven reference databases in the settings
    // folder (empty when missing) and of the running program, which stands in
    // for an installation record on this platform.
    void GetInstalledApps();
    // Asks the download server what it offers and sets the offered fields and
    // flags: the connection test (FOnlineCheck), the interval (FUpdateIntervall
    // against FLastUpdate), the removal of the update manager's earlier
    // downloads, then the version file, fetched while pending events keep
    // running. Shows nothing; the caller tells the user about ucrNoInternet
    // and ucrNoInformation. Without an update server (FUpdateServerURL empty)
    // nothing is asked and nothing changes. onRequest (the user asked for the
    // check) ignores the interval.
    TUpdateCheckResult CheckUpdates(bool onRequest = false);
    // Deletes the files the update manager downloaded on earlier runs
    // (FUpdateManagerDownloads) that are still in the download folder, and
    // nothing else: the folder is also where the user keeps downloaded images.
    void RemoveEarlierUpdateDownloads();

    // The caption of a result-column key in the loaded language, and back
    // (see uGlobalResStrings.h); empty when there is none.
    QString GetResStringFromTableRow(const QString &Key) const;
    QString GetTableRowFromResString(const QString &Caption) const;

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
    // The last completed update (the update manager finished all its downloads)
    // and the program version it brought; invalid and empty until an update
    // has run. Stored in "config.adf"; the update intervals count from it.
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
    // A request's whole time, redirects included (ms), and the lowest speed
    // (bytes/s, over the 30 s of THTTPClientSettings::LowSpeedTime) a transfer
    // may keep; 0: no bound.
    int FHTTPConnectionTotalTimeOut = 120000;
    int FHTTPConnectionMinimumSpeed = 100;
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
    // URLs of the site that its robots.txt disallows for our user agent are listed, not fetched.
    bool FRespectRobotsTxt = false;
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
    QString FUpdateServerURL; // none until the user enters one: no check runs meanwhile
    bool FAllowPlainHTTPUpdates = false;
    // The maker's pages and contact address (see uMakerAddresses.h) and the
    // text in every report page's footer; empty: not shown.
    QString FMakerWebsiteURL;
    QString FMakerProductURL;
    QString FMakerOnlineHelpURL;
    QString FMakerContactURL;
    QString FMakerErrorReportURL;
    QString FMakerFeatureRequestURL;
    QString FMakerFacebookURL;
    QString FMakerTwitterURL;
    QString FMakerContactEMail;
    QString FReportFooterText;

    // --- Update check: what is installed and what the server offers ----------
    QStringList UpdateString; // the entries of the version file
    bool UpdateAvailable = false; // a newer program is on offer
    bool DBUpdatesAvailable = false; // a newer reference database is on offer
    bool QuilletInstalled = false;
    QString InstalledQuilletVersion;
    QString InstalledQuilletFile;
    qint64 InstalledQuilletFileSize = -1;
    QString WebQuilletFile;
    QString WebQuilletVersion;
    qint64 WebQuilletFileSize = 0;
    bool QuilletUpdateAvailable = false;
    // Per reference database: installed and offered version and size, and
    // whether the offered one is newer.
    QString InstalledHTMLTagDBVersion, WebHTMLTagDBVersion;
    qint64 InstalledHTMLTagDatabaseFileSize = 0, WebHTMLTagDatabaseFileSize = 0;
    bool HTMLTagDatabaseUpdatesAvailable = false;
    QString InstalledCSSTagDBVersion, WebCSSTagDBVersion;
    qint64 InstalledCSSTagDatabaseFileSize = 0, WebCSSTagDatabaseFileSize = 0;
    bool CSSTagDatabaseUpdatesAvailable = false;
    QString InstalledHTTPPingServerDBVersion, WebHTTPPingServerDBVersion;
    qint64 InstalledHTTPPingServerDatabaseFileSize = 0, WebHTTPPingServerDatabaseFileSize = 0;
    bool HTTPPingServerDatabaseUpdatesAvailable = false;
    QString InstalledRPCPingServerDBVersion, WebRPCPingServerDBVersion;
    qint64 InstalledRPCRPC2PingServerDatabaseFileSize = 0, WebRPCRPC2PingServerDatabaseFileSize = 0;
    bool RPCRPC2PingServerDatabaseUpdatesAvailable = false;
    QString InstalledMIMETypeDBVersion, WebMIMETypeDBVersion;
    qint64 InstalledMIMETypeDatabaseFileSize = 0, WebMIMETypeDatabaseFileSize = 0;
    bool MIMETypeDatabaseUpdatesAvailable = false;
    QString InstalledHTTPSTatusCodesDBVersion, WebHTTPSTatusCodesDBVersion;
    qint64 InstalledHTTPStatusCodeDatabaseFileSize = 0, WebHTTPStatusCodeDatabaseFileSize = 0;
    bool HTTPStatusCodeDatabaseUpdatesAvailable = false;
    QString InstalledTextTranslationDBVersion, WebTextTranslationDBVersion;
    qint64 InstalledTextTranslationDatabaseFileSize = 0, WebTextTranslationDatabaseFileSize = 0;
    bool TextTranslationDatabaseUpdatesAvailable = false;
    // The version file's entry behind each offered item, by the item's name in
    // the file ("Quillet", "HTML Tag Database"): its size and SHA-256 check
    // the download.
    std::map<QString, TVersionFileEntry, TNoCaseLess> WebUpdateEntries;
    // The files the update manager downloaded in this run (full paths).
    QStringList FFilesToUpdate;
    // The names of the files the update manager left in the download folder
    // (the program package); the next update check removes them. Stored in
    // "config.adf".
    QStringList FUpdateManagerDownloads;
    // Set by the update manager once it has handed a program package to the
    // desktop: the program then closes so that the package can be installed.
    bool CloseApp = false;
    // Answers whether the system has a connection; IsOnline() when empty.
    std::function<bool()> FOnlineCheck;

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
    int TitleTagMinLength = 30;
    int TitleTagMaxLength = 60;
    int DescriptionTagMinLength = 70;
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

    // --- Site audit limits (the settings dialog's "Audit" page) --------------
    int AuditMaxClickDepth = 3;
    int AuditSlowPageMilliseconds = 1000;
    int AuditLargePageKilobytes = 1024;
    int AuditLargeImageKilobytes = 200;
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
    // Sorted by URL without regard to case; one entry per URL.
    std::map<QString, THTTPPingServerListItem, TNoCaseLess> FHTTPPingServerList;
    std::map<QString, TRPCPingServerListItem, TNoCaseLess> FRPCPingServerList;

private:
    bool FKeepSettingsFile = false; // loading found the file too large: never replace it
    // Runs `read` on a reference database of the settings folder when it exists;
    // notes it in FReferenceDataProblems when it is missing or cannot be read.
    void ReadReferenceDatabase(const char *fileName, const std::function<void(TReferenceDatabase &)> &read);
    void LoadTagList(const char *fileName, const char *table, QStringList &list);

    // Computes every folder of the tree from the documents folder and creates
    // the ones that belong to the mode.
    void BuildFolderTree();

    std::map<QString, EReferenceDataError, TNoCaseLess> FReferenceDataProblems;
};

// The process's settings object; nullptr until the program creates it.
extern TApplicationSettingsObject *AppSettings;
