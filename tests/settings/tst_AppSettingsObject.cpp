// The settings object: its first-run values, its folder tree and the settings
// file "config.adf" (keys, order, defaults, damaged files, file mode).

#include "settings/uAppSettingsObject.h"
#include "settings/uMakerAddresses.h"

#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using S = TApplicationSettingsObject;

// Field values as text, so that one table can hold fields of every type.
QString Show(int v) { return QString::number(v); }
// A colour is shown as its plain integer, the same form the file stores.
QString Show(TColor v) { return QString::number(v); }
QString Show(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString Show(const QString &v) { return v; }
// Lists are joined with "|", so a list compares as one string and an empty list compares as "".
QString Show(const QStringList &v) { return v.join(QLatin1Char('|')); }
// An invalid date shows as "none". That is the missing-key value of LastUpdate in the key table.
QString Show(const QDateTime &v) { return v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("none"); }

// Wraps a field in a lambda that returns its text, so rows for fields of any type fit the one
// FieldText column.
#define FIELD(name) [](const S &s) { return Show(s.name); }
using FieldText = std::function<QString(const S &)>;

// Folder that holds the program's folder, below the test home's documents folder. SetUp removes it
// before each test.
QString MakerFolder() { return TestHome::DocumentsPath() + "/Varnholt"; }
QString AppRoot() { return MakerFolder() + "/Quillet"; }
// The same path the object reports as SettingsFileName, as the constructor test checks.
QString SettingsFile() { return AppRoot() + "/config.adf"; }

// A file that cannot be opened reads as an empty array, so here a missing file and an empty one
// look alike.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders first, because a test may write the file before any settings object has
// built them. A failed ASSERT ends only this helper; the test goes on but is marked as failed.
void WriteSettingsFile(const QByteArray &content)
{
    QDir().mkpath(AppRoot());
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

// The lines of each section of an INI text, in file order (blank lines left out).
std::map<std::string, std::vector<std::string>> Sections(const QByteArray &text)
{
    // Lines before any header collect under the empty name, and a header seen twice adds to the
    // same list.
    std::map<std::string, std::vector<std::string>> sections;
    std::string current;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        // "[Name]" becomes "Name" by dropping the first and last byte.
        if (line.startsWith('[') && line.endsWith(']'))
            current = line.mid(1, line.size() - 2).toStdString();
        else
            sections[current].push_back(line.toStdString());
    }
    return sections;
}

// Every line ends in "\n", the last one included, so both sides of a comparison are built the same
// way.
std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// The mask 07777 keeps the permission bits together with the setuid, setgid and sticky bits and
// drops the file type. The result is -1 when stat fails, for example on a missing file.
int FileMode(const QString &fileName)
{
    struct stat info {};
    if (stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Every test uses the same settings mode, so all objects share one settings file.
std::unique_ptr<S> NewSettings() { return std::make_unique<S>(asmQuillet); }

// A new object that has loaded the given file content.
std::unique_ptr<S> LoadedFrom(const QByteArray &content)
{
    // The file is written before the object is built, so the constructor already finds it in
    // place.
    WriteSettingsFile(content);
    auto settings = NewSettings();
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT. A failed
    // load is reported and the object is still returned.
    EXPECT_TRUE(settings->LoadSettings());
    return settings;
}

// Everything SaveSettings writes for the object.
QByteArray SavedText(S &settings)
{
    // Reads the file the object names, so it follows whatever path the object computed.
    EXPECT_TRUE(settings.SaveSettings());
    return ReadBytes(settings.SettingsFileName);
}

// Makes locale the program's locale (the desktop's, unless a test says otherwise) while it lives.
class TLocaleScope
{
public:
    // FPrevious is built from QLocale(), the default locale, before the body runs, so it holds the
    // locale that was in force before this scope.
    explicit TLocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Scopes in one block unwind in reverse order, so each one restores the locale that the scope
    // before it had set.
    ~TLocaleScope() { QLocale::setDefault(FPrevious); }

private:
    QLocale FPrevious;
};

class AppSettingsTest : public ::testing::Test
{
protected:
    // Runs before each test and is also called by hand between the cases of one test.
    void SetUp() override
    {
        QDir documents(TestHome::DocumentsPath());
        // Some tests take away owner permissions. They are given back first so that the folder
        // tree can be removed.
        QFile::setPermissions(AppRoot(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        // Removes the tree left by any earlier test. The plain-file removal clears a file of the
        // same name left by the test that blocks the folder.
        QDir(MakerFolder()).removeRecursively();
        QFile::remove(MakerFolder());
        // The documents folder itself must exist for the constructor to build below it.
        documents.mkpath(QStringLiteral("."));
    }
};

// --- First-run values and the folder tree -------------------------------------------

TEST_F(AppSettingsTest, ConstructorBuildsTheFolderTreeBelowTheDocumentsFolder)
{
    // A member pointer, the expected path, and whether the constructor creates that folder on
    // disk.
    struct Folder {
        QString S::*Field;
        QString Path;
        bool Created;
    };
    // The settings folder path ends in "/" and the others do not. The project and profile folders
    // are only named, not made.
    const std::vector<Folder> folders = {
        {&S::SettingsFolder, AppRoot() + "/", true},
        {&S::ReportsFolder, AppRoot() + "/Reports", true},
        {&S::ProjectFolder, AppRoot() + "/Projects", false},
        {&S::ProfilesFolder, AppRoot() + "/Profiles", false},
        {&S::LOGFolder, AppRoot() + "/LOGs", true},
        {&S::DownloadFolder, AppRoot() + "/Downloads", true},
        {&S::TempFolder, AppRoot() + "/Temp", true},
        {&S::ResultDBFolder, AppRoot() + "/Results", true},
    };
    auto settings = NewSettings();
    for (const Folder &folder : folders) {
        SCOPED_TRACE(folder.Path.toStdString());
        // ->* reads the member that the pointer names from the object.
        EXPECT_EQ(settings.get()->*folder.Field, folder.Path);
        EXPECT_EQ(QFileInfo(folder.Path).isDir(), folder.Created);
    }
    EXPECT_EQ(settings->SettingsFileName, AppRoot() + "/config.adf");
    EXPECT_EQ(settings->FTPConnectionssFileName, AppRoot() + "/connections.adf");
    EXPECT_EQ(settings->ApplicationFolder, QCoreApplication::applicationDirPath());
    EXPECT_EQ(settings->tempappname, "Quillet");
    // Only LoadSettings or SaveSettings write the file.
    EXPECT_FALSE(QFile::exists(SettingsFile())) << "the constructor writes no settings file";
}

TEST_F(AppSettingsTest, NewObjectStartsWithItsFirstRunValues)
{
    auto settings = NewSettings();
    const S &s = *settings;
    EXPECT_EQ(s.FAppSettingsMode, asmQuillet);
    EXPECT_EQ(s.FAppMode, amIdle);
    // German before any load, whatever the desktop locale; LoadSettings is what picks the
    // language.
    EXPECT_EQ(s.FCurrentLanguageID, lIdGerman);
    EXPECT_EQ(s.FUpdateIntervall, uiStartUp);
    EXPECT_EQ(s.FExtendedURLFormType, efdtNone);
    EXPECT_FALSE(s.IsAppOnline);
    EXPECT_EQ(s.FReportPageRankTopX, 100);
    // These differ from the values a file without their keys yields.
    EXPECT_FALSE(s.FAnalyseExternalURLs);
    // All eight notification switches start off here, while a file that lacks their keys turns
    // them on, as the key table shows.
    for (bool notification : {s.FUseNotifications, s.FntUpDateAvailable, s.FntOnAnalysisFinished,
                              s.FntOnAnalysisCancelled, s.FntOnAnalysisError, s.FnmMessageDialog,
                              s.FnmInfoPanel, s.FnmNotificationSound})
        EXPECT_FALSE(notification);
    EXPECT_EQ(s.FCurrentUserAgent, "Varnholt SEO Software");
    EXPECT_EQ(s.FUserAgentList, DefaultUserAgents());
    // Nothing is hidden at first, and the fifteen shown columns come in sorted order. The column
    // test shows this list is also what an empty shown list turns into on loading.
    EXPECT_TRUE(s.FAvailableTableItems.isEmpty());
    EXPECT_EQ(s.FSelectedTableItems,
              QStringList({"sColumnAnalysisTime", "sColumnHTTPStatus", "sColumnPageRank", "sColumnServerRetries",
                           "sColumnSiteRobotsTag", "sColumnURL", "sColumnURLDataSize", "sColumnURLDescription",
                           "sColumnURLExternalLinks", "sColumnURLIncomingLinks", "sColumnURLInternalLinks",
                           "sColumnURLKeywords", "sColumnURLMimeType", "sColumnURLServerInfo", "sColumnURLTitleTag"}));
    EXPECT_EQ(s.FDatabasePassword, QString::fromLatin1(DefaultDatabasePassword));
}

// AddToSortedList reports whether it added. "B" duplicates "b" without regard to case, so it is
// refused and the first spelling stays. The order also ignores case, which puts "C" after "b".
TEST_F(AppSettingsTest, SortedListKeepsOrderAndIgnoresDuplicatesWithoutRegardToCase)
{
    QStringList list;
    EXPECT_TRUE(AddToSortedList(list, "b"));
    EXPECT_TRUE(AddToSortedList(list, "C"));
    EXPECT_TRUE(AddToSortedList(list, "a"));
    EXPECT_FALSE(AddToSortedList(list, "B"));
    EXPECT_EQ(list, QStringList({"a", "b", "C"}));
    EXPECT_TRUE(SortedListContains(list, "c"));
    EXPECT_FALSE(SortedListContains(list, "d"));
}

// --- First start and the exact file ---------------------------------------------------

// What a first start writes for the program's section, line by line.
const std::vector<std::string> FirstStartProgramSection = {
    "URLHistoryEntryCount=0",
    "NumberOfThreads=10",
    "ThreadPriority=3",
    "ThreadCreationDelay=250",
    "UseProxyServer=0",
    "ProxyServer=",
    "ProxyUserName=",
    "ProxyUserPassword=",
    "ProxyServerPort=8080",
    "HTTPConnectionReadTimeOut=10000",
    "HTTPConnectionTimeOut=25000",
    "HTTPConnectionTotalTimeOut=120000",
    "HTTPConnectionMinimumSpeed=100",
    "HTTPConnectionRedirections=5",
    "HTTPConnectionRetries=5",
    "HTTPConnectionRetryMaxSleepTime=5000",
    "HTTPConnectionRetryMaxSleepTimeIncrementor=5",
    "HTTPAuthentificationRetries=5",
    "AnalyseOnlyFirstURL=0",
    "DetectPageRank=0",
    "StripOffURLParams=0",
    "DetectImagesAndFiles=1",
    "DetectImagesAndFilesInCSS=1",
    "DetectImagesAndFilesInXML=1",
    "DetectH1toH6Tags=1",
    "HTMLTagAnalysis=1",
    "CSSTagAnalysis=1",
    "MaxURLsToAnalyse=0",
    "ExtractURLContentForAnalysis=1",
    "AnalyseExternalURLs=0",
    "MaxURLLevel=10",
    "RespectRobotsTxt=0",
    "AutoScrollToAddedItems=0",
    "UseColorForItemStatus=1",
    "AutoSizeURLColumn=0",
    "ScreenShotWidth=1024",
    "ScreenShotHeight=768",
    "GeoIpInfoApiKey=",
    "GeoIpInfoAnalysationDepth=1",
    "LOGMode=0",
    "AutoSort=0",
    "UseNotifications=0",
    "ntUpDateAvailable=0",
    "ntOnAnalysisFinished=0",
    "ntOnAnalysisCancelled=0",
    "ntOnAnalysisError=0",
    "nmMessageDialog=0",
    "nmInfoPanel=0",
    "nmNotificationSound=0",
    "TitleTagMaxLength=60",
    "TitleTagMinLength=30",
    "DescriptionTagMaxLength=160",
    "DescriptionTagMinLength=70",
    "KeywordTagMaxLength=175",
    "KeywordTagMinLength=150",
    "HeaderTagMaxLength=60",
    "HeaderTagMinLength=5",
    "KeywordsMinCount=5",
    "KeywordsMaxCount=10",
    "H1TagMinLength=5",
    "H1TagMaxLength=60",
    "H2TagMinLength=5",
    "H2TagMaxLength=60",
    "H3TagMinLength=5",
    "H3TagMaxLength=60",
    "H4TagMinLength=5",
    "H4TagMaxLength=60",
    "H5TagMinLength=5",
    "H5TagMaxLength=60",
    "H6TagMinLength=5",
    "H6TagMaxLength=60",
    "ImageTitleTagMinLength=5",
    "ImageTitleTagMaxLength=60",
    "ImageAltTagMinLength=5",
    "ImageAltTagMaxLength=60",
    "AuditMaxClickDepth=3",
    "AuditSlowPageMilliseconds=1000",
    "AuditLargePageKilobytes=1024",
    "AuditLargeImageKilobytes=200",
    "SelectedTableItemsEntryCount=15",
    "SelectedTableItemsEntry0=sColumnAnalysisTime",
    "SelectedTableItemsEntry1=sColumnHTTPStatus",
    "SelectedTableItemsEntry2=sColumnPageRank",
    "SelectedTableItemsEntry3=sColumnServerRetries",
    "SelectedTableItemsEntry4=sColumnSiteRobotsTag",
    "SelectedTableItemsEntry5=sColumnURL",
    "SelectedTableItemsEntry6=sColumnURLDataSize",
    "SelectedTableItemsEntry7=sColumnURLDescription",
    "SelectedTableItemsEntry8=sColumnURLExternalLinks",
    "SelectedTableItemsEntry9=sColumnURLIncomingLinks",
    "SelectedTableItemsEntry10=sColumnURLInternalLinks",
    "SelectedTableItemsEntry11=sColumnURLKeywords",
    "SelectedTableItemsEntry12=sColumnURLMimeType",
    "SelectedTableItemsEntry13=sColumnURLServerInfo",
    "SelectedTableItemsEntry14=sColumnURLTitleTag",
    "CurrentUserAgent15=Varnholt SEO Software",
    "UserAgentEntryCount=15",
    "UserAgentEntry0=Varnholt SEO Software",
    "UserAgentEntry1=Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/136.0.0.0 Safari/537.36",
    "UserAgentEntry2=Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/136.0.0.0 Safari/537.36",
    "UserAgentEntry3=Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:138.0) Gecko/20100101 Firefox/138.0",
    "UserAgentEntry4=Mozilla/5.0 (X11; Linux x86_64; rv:138.0) Gecko/20100101 Firefox/138.0",
    "UserAgentEntry5=Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.4 Safari/605.1.15",
    "UserAgentEntry6=Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/136.0.0.0 Safari/537.36 Edg/136.0.0.0",
    "UserAgentEntry7=Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/136.0.0.0 Mobile Safari/537.36",
    "UserAgentEntry8=Mozilla/5.0 (iPhone; CPU iPhone OS 18_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.4 Mobile/15E148 Safari/604.1",
    "UserAgentEntry9=Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; Googlebot/2.1; +http://www.google.com/bot.html) Chrome/136.0.7103.92 Safari/537.36",
    "UserAgentEntry10=Mozilla/5.0 (Linux; Android 6.0.1; Nexus 5X Build/MMB29P) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/136.0.7103.92 Mobile Safari/537.36 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
    "UserAgentEntry11=Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm) Chrome/136.0.0.0 Safari/537.36",
    "UserAgentEntry12=Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)",
    "UserAgentEntry13=DuckDuckBot/1.1; (+http://duckduckgo.com/duckduckbot.html)",
    "UserAgentEntry14=Mozilla/5.0 (compatible; Baiduspider/2.0; +http://www.baidu.com/search/spider.html)",
    "UseHTTPStatus9XXURLColor=1",
    "UseHTTPStatus5XXURLColo=1",
    "UseHTTPStatus4XXURLColor=1",
    "UseHTTPStatus3XXURLColor=1",
    "UseHTTPStatus2XXURLColor=1",
    "UseHTTPStatus1XXURLColor=1",
    "UseFaultyURLColor=1",
    "UseEmbeddedDataURLColor=1",
    "UseFailedURLColor=1",
    "UsePendingURLColor=1",
    "HTTPStatus1XXURLColor=16711680",
    "HTTPStatus2XXURLColor=32768",
    "HTTPStatus3XXURLColor=32768",
    "HTTPStatus4XXURLColor=255",
    "HTTPStatus5XXURLColor=255",
    "HTTPStatus9XXURLColor=255",
    "FaultyURLColor=255",
    "EmbeddedDataURLColor=32768",
    "PendingURLColor=16711680",
    "FailedURLColor=255",
    "UseLOGDatabase=0",
    "UseLOGHTTP=0",
    "UseLOGURLEncoding=0",
    "UseLOGConnection=0",
    "UseLOGConnectionDestroy=0",
    "UseLOGConnectionPrepare=0",
    "UseLOGDatabaseSelect=0",
    "UseLOGDatabaseUpdate=0",
    "UseLOGDatabaseInsert=0",
    "UseLOGHTTPErrors=0",
    "UseLOGHTTPGet=0",
    "UseLOGHTTPHead=0",
    "UseLOGURLValidation=0",
    "UseLOGURLPreparation=0",
    "UseLGOURLEncoding=0",
    "USeLOGDatabasePrepare=0",
    "PageRankServiceURL=http://toolbarqueries.google.com/tbr",
    "AcceptInvalidTLSCertificates=0",
    "DNSServer=8.8.8.8",
    "WhoisServer=whois.internic.net",
    "WhoisServerDE=whois.denic.de",
    "GeoIpInfoServiceURL=http://api.ipinfodb.com/v3/",
    std::string("DatabasePassword=") + DefaultDatabasePassword,
    "MapTileServerURL=https://tile.openstreetmap.org/{z}/{x}/{y}.png",
    "GeocodingServiceURL=https://nominatim.openstreetmap.org/search",
    "UpdateServerURL=",
    "AllowPlainHTTPUpdates=0",
    "LastUpdate=",
    "LastVersion=",
    "UpdateManagerDownloadEntryCount=0",
    "MakerWebsiteURL=",
    "MakerProductURL=",
    "MakerOnlineHelpURL=",
    "MakerContactURL=",
    "MakerErrorReportURL=",
    "MakerFeatureRequestURL=",
    "MakerFacebookURL=",
    "MakerTwitterURL=",
    "MakerContactEMail=",
    "ReportFooterText=",
};

TEST_F(AppSettingsTest, FirstStartWritesTheFileWithTheFirstRunValues)
{
    // German desktop, so the language written is 0.
    TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    auto first = NewSettings();
    ASSERT_FALSE(QFile::exists(SettingsFile()));
    // With no file yet, loading writes one holding the first-run values and still reports success.
    ASSERT_TRUE(first->LoadSettings());
    ASSERT_TRUE(QFile::exists(SettingsFile()));
    // Mode 0600 from the very first write.
    EXPECT_EQ(FileMode(SettingsFile()), 0600);

    const QByteArray text = ReadBytes(SettingsFile());
    auto sections = Sections(text);
    // Identifier, Application and the program section, nothing else.
    EXPECT_EQ(sections.size(), 3u);
    EXPECT_EQ(Joined(sections["Identifier"]), "Application=Quillet\nVendor=Varnholt\n");
    const std::string root = AppRoot().toStdString();
    // The folder paths in this order, then SettingsMode, LanguageID and UpdateIntervall as
    // numbers.
    EXPECT_EQ(Joined(sections["Application"]),
              Joined({"TempFolder=" + root + "/Temp", "ProjectFolder=" + root + "/Projects",
                      "ProfileFolder=" + root + "/Profiles", "DownloadFolder=" + root + "/Downloads",
                      "ReportsFolder=" + root + "/Reports", "ResultDBFolder=" + root + "/Results",
                      "LOGFolder=" + root + "/LOGs", "SettingsMode=1", "LanguageID=0", "UpdateIntervall=1"}));
    // The whole program section is compared as one text, so key order counts as well.
    EXPECT_EQ(Joined(sections["Quillet"]), Joined(FirstStartProgramSection));
}

TEST_F(AppSettingsTest, FirstStartSpeaksTheDesktopsLanguageAndTheStoredChoiceWins)
{
    struct Case {
        const char *Name;
        QLocale Desktop;
        const char *StoredFile; // nullptr: no settings file yet
        TLanguageID Expected;
    };
    // Any German locale gives German, and every other locale gives English, the C locale included.
    // A stored LanguageID wins over the desktop.
    const std::vector<Case> cases = {
        {"German desktop, first start", QLocale(QLocale::German, QLocale::Germany), nullptr, lIdGerman},
        {"Austrian German desktop, first start", QLocale(QLocale::German, QLocale::Austria), nullptr, lIdGerman},
        {"English desktop, first start", QLocale(QLocale::English, QLocale::UnitedStates), nullptr, lIdEnglish},
        {"French desktop, first start", QLocale(QLocale::French, QLocale::France), nullptr, lIdEnglish},
        {"C locale, first start", QLocale::c(), nullptr, lIdEnglish},
        {"English stored on a German desktop", QLocale(QLocale::German, QLocale::Germany),
         "[Application]\nLanguageID=1\n", lIdEnglish},
        {"German stored on an English desktop", QLocale(QLocale::English, QLocale::UnitedKingdom),
         "[Application]\nLanguageID=0\n", lIdGerman},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the file the previous case wrote, so each first start really finds none.
        SetUp();
        TLocaleScope desktop(c.Desktop);
        if (c.StoredFile)
            WriteSettingsFile(c.StoredFile);
        auto settings = NewSettings();
        // The constructor's value is German in every case; only the load may change it.
        EXPECT_EQ(settings->FCurrentLanguageID, lIdGerman) << "the constructor's value";
        ASSERT_TRUE(settings->LoadSettings());
        EXPECT_EQ(settings->FCurrentLanguageID, c.Expected);
        // The choice is stored: the next start keeps it on any desktop.
        TLocaleScope other(LanguageOfLocale(c.Desktop) == lIdGerman ? QLocale(QLocale::English)
                                                                    : QLocale(QLocale::German));
        // The second start runs under the opposite language, so a language taken from the desktop
        // again would differ from Expected. `other` is destroyed before `desktop`, so the locales
        // come back in order.
        auto next = NewSettings();
        ASSERT_TRUE(next->LoadSettings());
        EXPECT_EQ(next->FCurrentLanguageID, c.Expected);
    }
}

TEST_F(AppSettingsTest, NextStartReadsTheWrittenValuesBack)
{
    auto first = NewSettings();
    ASSERT_TRUE(first->LoadSettings());
    const QByteArray written = ReadBytes(SettingsFile());

    // Scramble every settable key and the lists first, so that only reading can restore them.
    auto next = NewSettings();
    // Every program key is set to "7" first. The checks below then show that loading overwrote
    // each one rather than keeping a value that happened to match.
    for (const QString &key : next->ProgramKeyNames())
        ASSERT_TRUE(next->SetProgramKey(key, "7"));
    // These fields are outside what SetProgramKey accepts, so they are changed directly.
    next->QuilletURLHistory = {"http://stale.example/"};
    next->FUserAgentList = {"stale"};
    next->FCurrentUserAgent = "stale";
    next->FCurrentLanguageID = lIdEnglish;
    next->FUpdateIntervall = uiMonthly;

    ASSERT_TRUE(next->LoadSettings());
    EXPECT_FALSE(next->FAnalyseExternalURLs);
    EXPECT_FALSE(next->FUseNotifications);
    EXPECT_EQ(next->FUserAgentList, first->FUserAgentList);
    EXPECT_EQ(next->FCurrentUserAgent, "Varnholt SEO Software");
    EXPECT_TRUE(next->QuilletURLHistory.isEmpty());
    // Saving the reloaded object must give the bytes the first start wrote. A load followed by a
    // save adds, drops and reorders nothing.
    EXPECT_EQ(SavedText(*next), written);
}

TEST_F(AppSettingsTest, ChangedValuesSurviveSaveAndLoad)
{
    auto first = NewSettings();
    // Values with non-ASCII letters and the characters "=", ";" and "#", which must come back from
    // the file unchanged.
    first->QuilletURLHistory = {"http://b.example/", "https://ä.example/pfad?x=1"};
    first->FUserAgentList = {"Agent One", "Agent Zwei ü"};
    first->FCurrentUserAgent = "Agent Zwei ü";
    first->FProxyUserPassword = "pä§s wört=;#";
    first->FGeoIpInfoApiKey = "key-123";
    first->FCurrentLanguageID = lIdEnglish;
    first->FUpdateIntervall = uiWeekly;
    first->FNumberOfThreads = 3;
    first->HTTPStatus2XXURLColor = 0x123456;
    first->FAnalyseExternalURLs = true;
    first->FRespectRobotsTxt = true;
    first->FPageRankServiceURL = "http://127.0.0.1:8081/tbr";
    first->FAcceptInvalidTLSCertificates = true;
    first->FDNSServer = "127.0.0.1";
    first->FWhoisServer = "127.0.0.2";
    first->FWhoisServerDE = "127.0.0.3";
    first->FGeoIpInfoServiceURL = "http://127.0.0.1:8082/v3/";
    first->FDatabasePassword = "OtherPassword1";
    first->FMapTileServerURL = "http://127.0.0.1:8083/{z}/{x}/{y}.png";
    first->FGeocodingServiceURL = "http://127.0.0.1:8084/search";
    first->FUpdateServerURL = "http://127.0.0.1:8085/updates/";
    first->FAllowPlainHTTPUpdates = true;
    // Whole seconds with no time zone given. Show compares the value as ISO text.
    first->FLastUpdate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
    first->FLastVersion = "1.2.3.4";
    first->FUpdateManagerDownloads = {"Quillet-Installer.exe"};
    ASSERT_TRUE(first->SaveSettings());

    auto next = NewSettings();
    ASSERT_TRUE(next->LoadSettings());
    // Each field as text, keyed by a readable name. Both objects are shown the same way, so any
    // difference appears as text.
    const std::vector<std::pair<const char *, FieldText>> fields = {
        {"history", FIELD(QuilletURLHistory)},
        {"user agents", FIELD(FUserAgentList)},
        {"current user agent", FIELD(FCurrentUserAgent)},
        {"proxy password", FIELD(FProxyUserPassword)},
        {"geo key", FIELD(FGeoIpInfoApiKey)},
        {"language", [](const S &s) { return Show(int(s.FCurrentLanguageID)); }},
        {"update interval", [](const S &s) { return Show(int(s.FUpdateIntervall)); }},
        {"threads", FIELD(FNumberOfThreads)},
        {"colour", FIELD(HTTPStatus2XXURLColor)},
        {"external URLs", FIELD(FAnalyseExternalURLs)},
        {"robots.txt respected", FIELD(FRespectRobotsTxt)},
        {"PageRank service", FIELD(FPageRankServiceURL)},
        {"invalid TLS", FIELD(FAcceptInvalidTLSCertificates)},
        {"DNS", FIELD(FDNSServer)},
        {"whois", FIELD(FWhoisServer)},
        {"whois DE", FIELD(FWhoisServerDE)},
        {"geo service", FIELD(FGeoIpInfoServiceURL)},
        {"database password", FIELD(FDatabasePassword)},
        {"map tiles", FIELD(FMapTileServerURL)},
        {"geocoding", FIELD(FGeocodingServiceURL)},
        {"update server", FIELD(FUpdateServerURL)},
        {"plain HTTP updates", FIELD(FAllowPlainHTTPUpdates)},
        {"last update", FIELD(FLastUpdate)},
        {"last version", FIELD(FLastVersion)},
        {"update manager downloads", FIELD(FUpdateManagerDownloads)},
    };
    for (const auto &[name, field] : fields)
        EXPECT_EQ(field(*next), field(*first)) << name;
}

// --- Every key: its spelling, its parsing and its default when missing ------------------

struct KeyCase {
    // Section the key is written under: "Application" or "Quillet".
    const char *Section;
    const char *Key;
    const char *Value; // written into the file
    QString Read; // field value when the key holds Value
    QString Missing; // field value when the key is missing
    // Turns the field into the text compared with Read or Missing.
    FieldText Field;
};

// Built once on first use and shared by the tests below. Missing often differs from the first-run
// value: notifications and AnalyseExternalURLs read as on, while the constructor leaves them off.
// The file key UseLOGDatabasePrepare feeds the field USeLOGDatabasePrepare, and
// UseHTTPStatus5XXURLColo feeds UseHTTPStatus5XXURLColor. Value and Read differ only for switches,
// which are "1" or "0" in the file and "true" or "false" as shown.
const std::vector<KeyCase> &KeyCases()
{
    static const std::vector<KeyCase> cases = {
        {"Application", "LanguageID", "1", "1", "0", [](const S &s) { return Show(int(s.FCurrentLanguageID)); }},
        {"Application", "UpdateIntervall", "3", "3", "1", [](const S &s) { return Show(int(s.FUpdateIntervall)); }},
        {"Quillet", "NumberOfThreads", "3", "3", "10", FIELD(FNumberOfThreads)},
        {"Quillet", "ThreadPriority", "5", "5", "3", FIELD(FThreadPriority)},
        {"Quillet", "ThreadCreationDelay", "100", "100", "250", FIELD(FThreadCreationDelay)},
        {"Quillet", "UseProxyServer", "1", "true", "false", FIELD(FUseProxySettings)},
        {"Quillet", "ProxyServer", "proxy.local", "proxy.local", "", FIELD(FProxyServer)},
        {"Quillet", "ProxyUserName", "nutzer", "nutzer", "", FIELD(FProxyUserName)},
        {"Quillet", "ProxyUserPassword", "päss wört", "päss wört", "", FIELD(FProxyUserPassword)},
        {"Quillet", "ProxyServerPort", "3128", "3128", "8080", FIELD(FProxyServerPort)},
        {"Quillet", "HTTPConnectionReadTimeOut", "111", "111", "10000", FIELD(FHTTPConnectionReadTimeOut)},
        {"Quillet", "HTTPConnectionTimeOut", "222", "222", "25000", FIELD(FHTTPConnectionTimeOut)},
        {"Quillet", "HTTPConnectionTotalTimeOut", "3000", "3000", "120000", FIELD(FHTTPConnectionTotalTimeOut)},
        {"Quillet", "HTTPConnectionMinimumSpeed", "0", "0", "100", FIELD(FHTTPConnectionMinimumSpeed)},
        {"Quillet", "HTTPConnectionRedirections", "2", "2", "5", FIELD(FHTTPConnectionRedirections)},
        {"Quillet", "HTTPConnectionRetries", "3", "3", "5", FIELD(FHTTPConnectionRetries)},
        {"Quillet", "HTTPConnectionRetryMaxSleepTime", "333", "333", "5000", FIELD(FHTTPConnectionRetryMaxSleepTime)},
        {"Quillet", "HTTPConnectionRetryMaxSleepTimeIncrementor", "4", "4", "5",
         FIELD(FHTTPConnectionRetryMaxSleepTimeIncrementor)},
        {"Quillet", "HTTPAuthentificationRetries", "6", "6", "5", FIELD(FHTTPAuthentificationRetries)},
        {"Quillet", "AnalyseOnlyFirstURL", "1", "true", "false", FIELD(FAnalyseOnlyFirstURL)},
        {"Quillet", "DetectPageRank", "1", "true", "false", FIELD(FDetectPageRank)},
        {"Quillet", "StripOffURLParams", "1", "true", "false", FIELD(FStripOffURLParams)},
        {"Quillet", "DetectImagesAndFiles", "0", "false", "true", FIELD(FDetectImagesAndFiles)},
        {"Quillet", "DetectImagesAndFilesInCSS", "0", "false", "true", FIELD(FDetectImagesAndFilesInCSS)},
        {"Quillet", "DetectImagesAndFilesInXML", "0", "false", "true", FIELD(FDetectImagesAndFilesInXML)},
        {"Quillet", "DetectH1toH6Tags", "0", "false", "true", FIELD(FDetectH1toH6Tags)},
        {"Quillet", "HTMLTagAnalysis", "0", "false", "true", FIELD(FHTMLTagAnalysis)},
        {"Quillet", "CSSTagAnalysis", "0", "false", "true", FIELD(FCSSTagAnalysis)},
        {"Quillet", "MaxURLsToAnalyse", "500", "500", "0", FIELD(FMaxURLsToAnalyse)},
        {"Quillet", "ExtractURLContentForAnalysis", "0", "false", "true", FIELD(FExtractURLContentForAnalysis)},
        {"Quillet", "AnalyseExternalURLs", "0", "false", "true", FIELD(FAnalyseExternalURLs)},
        {"Quillet", "MaxURLLevel", "4", "4", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "RespectRobotsTxt", "1", "true", "false", FIELD(FRespectRobotsTxt)},
        {"Quillet", "AutoScrollToAddedItems", "1", "true", "false", FIELD(FAutoScrollToAddedItems)},
        {"Quillet", "UseColorForItemStatus", "0", "false", "true", FIELD(FUseColorForItemStatus)},
        {"Quillet", "AutoSizeURLColumn", "1", "true", "false", FIELD(FAutoSizeURLColumn)},
        {"Quillet", "ScreenShotWidth", "800", "800", "1024", FIELD(FScreenShotWidth)},
        {"Quillet", "ScreenShotHeight", "600", "600", "768", FIELD(FScreenShotHeight)},
        {"Quillet", "GeoIpInfoApiKey", "geo-key", "geo-key", "", FIELD(FGeoIpInfoApiKey)},
        {"Quillet", "GeoIpInfoAnalysationDepth", "2", "2", "1", FIELD(FGeoIpInfoAnalysationDepth)},
        {"Quillet", "LOGMode", "1", "1", "0", FIELD(FLOGMode)},
        {"Quillet", "AutoSort", "1", "true", "false", FIELD(FAutoSort)},
        {"Quillet", "UseNotifications", "0", "false", "true", FIELD(FUseNotifications)},
        {"Quillet", "ntUpDateAvailable", "0", "false", "true", FIELD(FntUpDateAvailable)},
        {"Quillet", "ntOnAnalysisFinished", "0", "false", "true", FIELD(FntOnAnalysisFinished)},
        {"Quillet", "ntOnAnalysisCancelled", "0", "false", "true", FIELD(FntOnAnalysisCancelled)},
        {"Quillet", "ntOnAnalysisError", "0", "false", "true", FIELD(FntOnAnalysisError)},
        {"Quillet", "nmMessageDialog", "0", "false", "true", FIELD(FnmMessageDialog)},
        {"Quillet", "nmInfoPanel", "0", "false", "true", FIELD(FnmInfoPanel)},
        {"Quillet", "nmNotificationSound", "0", "false", "true", FIELD(FnmNotificationSound)},
        {"Quillet", "TitleTagMinLength", "1", "1", "30", FIELD(TitleTagMinLength)},
        {"Quillet", "TitleTagMaxLength", "2", "2", "60", FIELD(TitleTagMaxLength)},
        {"Quillet", "DescriptionTagMinLength", "3", "3", "70", FIELD(DescriptionTagMinLength)},
        {"Quillet", "DescriptionTagMaxLength", "4", "4", "160", FIELD(DescriptionTagMaxLength)},
        {"Quillet", "KeywordTagMinLength", "5", "5", "150", FIELD(KeywordTagMinLength)},
        {"Quillet", "KeywordTagMaxLength", "6", "6", "175", FIELD(KeywordTagMaxLength)},
        {"Quillet", "HeaderTagMinLength", "7", "7", "5", FIELD(HeaderTagMinLength)},
        {"Quillet", "HeaderTagMaxLength", "8", "8", "60", FIELD(HeaderTagMaxLength)},
        {"Quillet", "KeywordsMinCount", "9", "9", "5", FIELD(KeywordsMinCount)},
        {"Quillet", "KeywordsMaxCount", "11", "11", "10", FIELD(KeywordsMaxCount)},
        {"Quillet", "H1TagMinLength", "12", "12", "5", FIELD(H1TagMinLength)},
        {"Quillet", "H1TagMaxLength", "13", "13", "60", FIELD(H1TagMaxLength)},
        {"Quillet", "H2TagMinLength", "14", "14", "5", FIELD(H2TagMinLength)},
        {"Quillet", "H2TagMaxLength", "15", "15", "60", FIELD(H2TagMaxLength)},
        {"Quillet", "H3TagMinLength", "16", "16", "5", FIELD(H3TagMinLength)},
        {"Quillet", "H3TagMaxLength", "17", "17", "60", FIELD(H3TagMaxLength)},
        {"Quillet", "H4TagMinLength", "18", "18", "5", FIELD(H4TagMinLength)},
        {"Quillet", "H4TagMaxLength", "19", "19", "60", FIELD(H4TagMaxLength)},
        {"Quillet", "H5TagMinLength", "20", "20", "5", FIELD(H5TagMinLength)},
        {"Quillet", "H5TagMaxLength", "21", "21", "60", FIELD(H5TagMaxLength)},
        {"Quillet", "H6TagMinLength", "22", "22", "5", FIELD(H6TagMinLength)},
        {"Quillet", "H6TagMaxLength", "23", "23", "60", FIELD(H6TagMaxLength)},
        {"Quillet", "ImageTitleTagMinLength", "24", "24", "5", FIELD(ImageTitleTagMinLength)},
        {"Quillet", "ImageTitleTagMaxLength", "25", "25", "60", FIELD(ImageTitleTagMaxLength)},
        {"Quillet", "ImageAltTagMinLength", "26", "26", "5", FIELD(ImageAltTagMinLength)},
        {"Quillet", "ImageAltTagMaxLength", "27", "27", "60", FIELD(ImageAltTagMaxLength)},
        {"Quillet", "AuditMaxClickDepth", "5", "5", "3", FIELD(AuditMaxClickDepth)},
        {"Quillet", "AuditSlowPageMilliseconds", "2500", "2500", "1000", FIELD(AuditSlowPageMilliseconds)},
        {"Quillet", "AuditLargePageKilobytes", "300", "300", "1024", FIELD(AuditLargePageKilobytes)},
        {"Quillet", "AuditLargeImageKilobytes", "90", "90", "200", FIELD(AuditLargeImageKilobytes)},
        {"Quillet", "UseHTTPStatus9XXURLColor", "0", "false", "true", FIELD(UseHTTPStatus9XXURLColor)},
        {"Quillet", "UseHTTPStatus5XXURLColo", "0", "false", "true", FIELD(UseHTTPStatus5XXURLColor)},
        {"Quillet", "UseHTTPStatus4XXURLColor", "0", "false", "true", FIELD(UseHTTPStatus4XXURLColor)},
        {"Quillet", "UseHTTPStatus3XXURLColor", "0", "false", "true", FIELD(UseHTTPStatus3XXURLColor)},
        {"Quillet", "UseHTTPStatus2XXURLColor", "0", "false", "true", FIELD(UseHTTPStatus2XXURLColor)},
        {"Quillet", "UseHTTPStatus1XXURLColor", "0", "false", "true", FIELD(UseHTTPStatus1XXURLColor)},
        {"Quillet", "UseFaultyURLColor", "0", "false", "true", FIELD(UseFaultyURLColor)},
        {"Quillet", "UseEmbeddedDataURLColor", "0", "false", "true", FIELD(UseEmbeddedDataURLColor)},
        {"Quillet", "UseFailedURLColor", "0", "false", "true", FIELD(UseFailedURLColor)},
        {"Quillet", "UsePendingURLColor", "0", "false", "true", FIELD(UsePendingURLColor)},
        {"Quillet", "HTTPStatus1XXURLColor", "1", "1", "16711680", FIELD(HTTPStatus1XXURLColor)},
        {"Quillet", "HTTPStatus2XXURLColor", "2", "2", "32768", FIELD(HTTPStatus2XXURLColor)},
        {"Quillet", "HTTPStatus3XXURLColor", "3", "3", "32768", FIELD(HTTPStatus3XXURLColor)},
        {"Quillet", "HTTPStatus4XXURLColor", "4", "4", "255", FIELD(HTTPStatus4XXURLColor)},
        {"Quillet", "HTTPStatus5XXURLColor", "5", "5", "255", FIELD(HTTPStatus5XXURLColor)},
        {"Quillet", "HTTPStatus9XXURLColor", "6", "6", "255", FIELD(HTTPStatus9XXURLColor)},
        {"Quillet", "FaultyURLColor", "7", "7", "255", FIELD(FaultyURLColor)},
        {"Quillet", "EmbeddedDataURLColor", "8", "8", "32768", FIELD(EmbeddedDataURLColor)},
        {"Quillet", "PendingURLColor", "9", "9", "16711680", FIELD(PendingURLColor)},
        {"Quillet", "FailedURLColor", "16777215", "16777215", "255", FIELD(FailedURLColor)},
        {"Quillet", "UseLOGDatabase", "1", "true", "false", FIELD(UseLOGDatabase)},
        {"Quillet", "UseLOGHTTP", "1", "true", "false", FIELD(UseLOGHTTP)},
        {"Quillet", "UseLOGURLEncoding", "1", "true", "false", FIELD(UseLOGURLEncoding)},
        {"Quillet", "UseLOGConnection", "1", "true", "false", FIELD(UseLOGConnection)},
        {"Quillet", "UseLOGConnectionDestroy", "1", "true", "false", FIELD(UseLOGConnectionDestroy)},
        {"Quillet", "UseLOGConnectionPrepare", "1", "true", "false", FIELD(UseLOGConnectionPrepare)},
        {"Quillet", "UseLOGDatabaseSelect", "1", "true", "false", FIELD(UseLOGDatabaseSelect)},
        {"Quillet", "UseLOGDatabaseUpdate", "1", "true", "false", FIELD(UseLOGDatabaseUpdate)},
        {"Quillet", "UseLOGDatabaseInsert", "1", "true", "false", FIELD(UseLOGDatabaseInsert)},
        {"Quillet", "UseLOGHTTPErrors", "1", "true", "false", FIELD(UseLOGHTTPErrors)},
        {"Quillet", "UseLOGHTTPGet", "1", "true", "false", FIELD(UseLOGHTTPGet)},
        {"Quillet", "UseLOGHTTPHead", "1", "true", "false", FIELD(UseLOGHTTPHead)},
        {"Quillet", "UseLOGURLValidation", "1", "true", "false", FIELD(UseLOGURLValidation)},
        {"Quillet", "UseLOGURLPreparation", "1", "true", "false", FIELD(UseLOGURLPreparation)},
        {"Quillet", "UseLGOURLEncoding", "1", "true", "false", FIELD(UseLGOURLEncoding)},
        {"Quillet", "UseLOGDatabasePrepare", "1", "true", "false", FIELD(USeLOGDatabasePrepare)},
        {"Quillet", "PageRankServiceURL", "http://127.0.0.1:1/tbr", "http://127.0.0.1:1/tbr",
         "http://toolbarqueries.google.com/tbr", FIELD(FPageRankServiceURL)},
        {"Quillet", "AcceptInvalidTLSCertificates", "1", "true", "false", FIELD(FAcceptInvalidTLSCertificates)},
        {"Quillet", "DNSServer", "127.0.0.1", "127.0.0.1", "8.8.8.8", FIELD(FDNSServer)},
        {"Quillet", "WhoisServer", "127.0.0.2", "127.0.0.2", "whois.internic.net", FIELD(FWhoisServer)},
        {"Quillet", "WhoisServerDE", "127.0.0.3", "127.0.0.3", "whois.denic.de", FIELD(FWhoisServerDE)},
        {"Quillet", "GeoIpInfoServiceURL", "http://127.0.0.1:2/v3/", "http://127.0.0.1:2/v3/",
         "http://api.ipinfodb.com/v3/", FIELD(FGeoIpInfoServiceURL)},
        {"Quillet", "DatabasePassword", "abc123", "abc123", QString::fromLatin1(DefaultDatabasePassword),
         FIELD(FDatabasePassword)},
        {"Quillet", "MapTileServerURL", "http://127.0.0.1:3/{z}/{x}/{y}.png", "http://127.0.0.1:3/{z}/{x}/{y}.png",
         "https://tile.openstreetmap.org/{z}/{x}/{y}.png", FIELD(FMapTileServerURL)},
        {"Quillet", "GeocodingServiceURL", "http://127.0.0.1:4/search", "http://127.0.0.1:4/search",
         "https://nominatim.openstreetmap.org/search", FIELD(FGeocodingServiceURL)},
        {"Quillet", "UpdateServerURL", "http://127.0.0.1:5/", "http://127.0.0.1:5/",
         "", FIELD(FUpdateServerURL)},
        {"Quillet", "AllowPlainHTTPUpdates", "1", "true", "false", FIELD(FAllowPlainHTTPUpdates)},
        {"Quillet", "LastUpdate", "2024-03-05T14:30:15", "2024-03-05T14:30:15", "none", FIELD(FLastUpdate)},
        {"Quillet", "LastVersion", "1.2.3.4", "1.2.3.4", "", FIELD(FLastVersion)},
        {"Quillet", "MakerWebsiteURL", "http://127.0.0.1:6/{lang}/", "http://127.0.0.1:6/{lang}/", "",
         FIELD(FMakerWebsiteURL)},
        {"Quillet", "MakerProductURL", "http://127.0.0.1:6/p", "http://127.0.0.1:6/p", "", FIELD(FMakerProductURL)},
        {"Quillet", "MakerOnlineHelpURL", "http://127.0.0.1:6/h", "http://127.0.0.1:6/h", "",
         FIELD(FMakerOnlineHelpURL)},
        {"Quillet", "MakerContactURL", "http://127.0.0.1:6/c", "http://127.0.0.1:6/c", "", FIELD(FMakerContactURL)},
        {"Quillet", "MakerErrorReportURL", "http://127.0.0.1:6/e", "http://127.0.0.1:6/e", "",
         FIELD(FMakerErrorReportURL)},
        {"Quillet", "MakerFeatureRequestURL", "http://127.0.0.1:6/f", "http://127.0.0.1:6/f", "",
         FIELD(FMakerFeatureRequestURL)},
        {"Quillet", "MakerFacebookURL", "http://127.0.0.1:6/fb", "http://127.0.0.1:6/fb", "",
         FIELD(FMakerFacebookURL)},
        {"Quillet", "MakerTwitterURL", "http://127.0.0.1:6/tw", "http://127.0.0.1:6/tw", "", FIELD(FMakerTwitterURL)},
        {"Quillet", "MakerContactEMail", "me@127.0.0.1", "me@127.0.0.1", "", FIELD(FMakerContactEMail)},
        {"Quillet", "ReportFooterText", "Made by me", "Made by me", "", FIELD(FReportFooterText)},
    };
    return cases;
}

// A settings file holding every key of the table except the one left out.
QByteArray FileWithKeys(const char *leftOut = nullptr)
{
    // Headers come in the order Application, then the program section, and keys keep table order.
    // leftOut is matched with qstrcmp, case-sensitively, so it must be spelled as in the table.
    QByteArray text;
    for (const char *section : {"Application", "Quillet"}) {
        text += QByteArray("[") + section + "]\n";
        for (const KeyCase &c : KeyCases())
            if (qstrcmp(c.Section, section) == 0 && (!leftOut || qstrcmp(c.Key, leftOut) != 0))
                text += QByteArray(c.Key) + "=" + c.Value + "\n";
    }
    return text;
}

TEST_F(AppSettingsTest, EveryKeyIsReadIntoItsField)
{
    // One file holds every key at once, so a key read into the wrong field shows up in another
    // row.
    auto settings = LoadedFrom(FileWithKeys());
    for (const KeyCase &c : KeyCases())
        EXPECT_EQ(c.Field(*settings), c.Read) << c.Key;
}

TEST_F(AppSettingsTest, EveryMissingKeyYieldsItsDefault)
{
    // One object per key, each loading a file that lacks only that key.
    for (const KeyCase &c : KeyCases()) {
        auto settings = LoadedFrom(FileWithKeys(c.Key));
        EXPECT_EQ(c.Field(*settings), c.Missing) << c.Key;
        // The default a key's text answers is the one a missing key yields.
        if (qstrcmp(c.Section, "Quillet") == 0) {
            auto scrambled = LoadedFrom(FileWithKeys());
            // Starts from a file of non-default values, so only the default text can bring the
            // field to Missing.
            ASSERT_TRUE(scrambled->SetProgramKey(c.Key, S::ProgramKeyDefault(c.Key))) << c.Key;
            EXPECT_EQ(c.Field(*scrambled), c.Missing) << c.Key;
        }
    }
    // An unknown key gives a null string.
    EXPECT_EQ(S::ProgramKeyDefault("NoSuchKey"), QString());
    EXPECT_EQ(S::ProgramKeyDefault("usehttpstatus5xxurlcolo"), "1") << "matched without regard to case";
}

TEST_F(AppSettingsTest, EveryProgramKeyCanBeSetByName)
{
    // The table's program keys in table order, lowercased because the names may differ from the
    // table in letter case.
    QStringList expected;
    for (const KeyCase &c : KeyCases())
        if (qstrcmp(c.Section, "Quillet") == 0)
            expected.append(QString::fromLatin1(c.Key).toLower());
    QStringList names = NewSettings()->ProgramKeyNames();
    for (QString &name : names)
        name = name.toLower();
    // The names come back in table order, neither more nor fewer than the table lists.
    EXPECT_EQ(names, expected);

    auto settings = NewSettings();
    for (const KeyCase &c : KeyCases()) {
        if (qstrcmp(c.Section, "Quillet") != 0)
            continue;
        // Each accepted value must reach the same text that loading gives.
        EXPECT_TRUE(settings->SetProgramKey(c.Key, c.Value)) << c.Key;
        EXPECT_EQ(c.Field(*settings), c.Read) << c.Key;
    }
}

TEST_F(AppSettingsTest, SetProgramKeyAcceptsOnlyKeysOfTheProgramSection)
{
    struct Case {
        const char *Key;
        const char *Value;
        bool Accepted;
        QString Expected;
        FieldText Field;
    };
    // Names match without regard to case. A value that does not parse leaves 10 and is still
    // accepted, and spaces around a value are cut. The 5XX key's full spelling, unknown and empty
    // names, the list keys, the numbered user-agent key and the Application key are all refused,
    // and the field stays as constructed.
    const std::vector<Case> cases = {
        {"numberOFthreads", "6", true, "6", FIELD(FNumberOfThreads)},
        {"NumberOfThreads", "many", true, "10", FIELD(FNumberOfThreads)},
        {"DNSServer", "  127.0.0.1  ", true, "127.0.0.1", FIELD(FDNSServer)},
        {"USeLOGDatabasePrepare", "1", true, "true", FIELD(USeLOGDatabasePrepare)},
        {"UseHTTPStatus5XXURLColor", "0", false, "true", FIELD(UseHTTPStatus5XXURLColor)},
        {"NoSuchKey", "1", false, "10", FIELD(FNumberOfThreads)},
        {"", "1", false, "10", FIELD(FNumberOfThreads)},
        {"URLHistoryEntryCount", "1", false, "", FIELD(QuilletURLHistory)},
        {"URLHistoryEntry0", "http://a.example/", false, "", FIELD(QuilletURLHistory)},
        {"CurrentUserAgent15", "x", false, "Varnholt SEO Software", FIELD(FCurrentUserAgent)},
        {"LanguageID", "1", false, "0", [](const S &s) { return Show(int(s.FCurrentLanguageID)); }},
    };
    for (const Case &c : cases) {
        // A fresh object per row, so a refused key is checked against the first-run values.
        auto settings = NewSettings();
        EXPECT_EQ(settings->SetProgramKey(c.Key, c.Value), c.Accepted) << c.Key;
        EXPECT_EQ(c.Field(*settings), c.Expected) << c.Key;
    }
}

// --- Quirks of the file that existing files depend on ---------------------------------

TEST_F(AppSettingsTest, FiveHundredColourSwitchIsReadOnlyUnderItsShortenedKey)
{
    struct Case {
        const char *Line;
        bool Expected;
    };
    // Only the shortened spelling reaches the field. Under the full spelling the key is unknown,
    // and the missing-key value true remains.
    const std::vector<Case> cases = {
        {"UseHTTPStatus5XXURLColo=0", false},
        {"UseHTTPStatus5XXURLColor=0", true},
    };
    for (const Case &c : cases) {
        auto settings = LoadedFrom(QByteArray("[Quillet]\n") + c.Line + "\n");
        EXPECT_EQ(settings->UseHTTPStatus5XXURLColor, c.Expected) << c.Line;
    }
}

TEST_F(AppSettingsTest, SectionAndKeyNamesCompareWithoutRegardToCase)
{
    // Section and key names in changed letter case, the shortened 5XX key among them.
    auto settings = LoadedFrom("[qUILLET]\nnumberofthreads=4\nUSELOGDATABASEPREPARE=1\n"
                               "useHTTPstatus5xxurlcolo=0\n[APPLICATION]\nlanguageid=1\n");
    EXPECT_EQ(settings->FNumberOfThreads, 4);
    EXPECT_TRUE(settings->USeLOGDatabasePrepare);
    EXPECT_FALSE(settings->UseHTTPStatus5XXURLColor);
    EXPECT_EQ(settings->FCurrentLanguageID, lIdEnglish);
}

TEST_F(AppSettingsTest, UserAgentsAndTheNumberedCurrentUserAgentKey)
{
    struct Case {
        const char *Name;
        const char *Lines;
        QString Current;
        QStringList Agents;
    };
    // Without UserAgentEntryCount no entry is read, and the list stays empty. The current agent is
    // read from "CurrentUserAgent" followed by the value of SelectedTableItemsEntryCount: with 15
    // only CurrentUserAgent15 counts, and with 3 only CurrentUserAgent3. Entries are read below
    // the count, so with count 3 the entry at index 3 is ignored, and empty entries are dropped. A
    // zero-padded index such as 05 is not entry 5, and a huge count reads only the entries that
    // exist.
    const std::vector<Case> cases = {
        {"entries without a count are not read",
         "UserAgentEntry0=A\nUserAgentEntry1=B\nSelectedTableItemsEntryCount=15\nCurrentUserAgent15=X\n", "X", {}},
        {"no key with the selected-columns count: empty",
         "SelectedTableItemsEntryCount=15\nCurrentUserAgent=X\nCurrentUserAgent14=Y\n", "", {}},
        {"the number follows the selected-columns count",
         "SelectedTableItemsEntryCount=3\nCurrentUserAgent3=Z\nCurrentUserAgent15=X\n", "Z", {}},
        {"empty entries skipped, entries beyond the count ignored",
         "UserAgentEntryCount=3\nUserAgentEntry0=A\nUserAgentEntry1=\nUserAgentEntry2=C\nUserAgentEntry3=D\n", "",
         {"A", "C"}},
        {"numbered keys compare without regard to case",
         "userAGENTentryCOUNT=2\nuseragententry1=B\nUSERAGENTENTRY0=A\n", "", {"A", "B"}},
        {"a huge count costs nothing", "UserAgentEntryCount=2147483647\nUserAgentEntry0=A\nUserAgentEntry05=X\n", "",
         {"A"}},
    };
    for (const Case &c : cases) {
        auto settings = LoadedFrom(QByteArray("[Quillet]\n") + c.Lines);
        EXPECT_EQ(settings->FCurrentUserAgent, c.Current) << c.Name;
        EXPECT_EQ(settings->FUserAgentList, c.Agents) << c.Name;
    }
}

TEST_F(AppSettingsTest, OfferedUserAgentsAreTodaysBrowsersAndSearchEngineCrawlers)
{
    // Each kind once at least, told by the words a server looks for.
    const std::vector<std::pair<const char *, QStringList>> kinds = {
        {"Chrome on Windows", {"Windows NT 10.0", "Chrome/", "Safari/537.36"}},
        {"Firefox", {"Gecko/20100101", "Firefox/"}},
        {"Safari on macOS", {"Macintosh", "Version/", "Safari/605"}},
        {"Edge", {"Windows NT 10.0", "Edg/"}},
        {"Chrome on Android", {"Android", "Chrome/", "Mobile Safari"}},
        {"Safari on iPhone", {"iPhone", "Version/", "Mobile/"}},
        {"Googlebot desktop", {"Googlebot/2.1", "Chrome/", "Safari/"}},
        {"Googlebot smartphone", {"Googlebot/2.1", "Android", "Mobile Safari"}},
        {"Bingbot", {"bingbot/2.0"}},
    };
    // An agent fits a kind when it holds all of the kind's words, and some offered agent must fit
    // each kind.
    for (const auto &[name, words] : kinds) {
        const bool offered = std::any_of(DefaultUserAgents().begin(), DefaultUserAgents().end(), [&](const QString &a) {
            return std::all_of(words.begin(), words.end(), [&](const QString &w) { return a.contains(w); });
        });
        EXPECT_TRUE(offered) << name;
    }
    // No agent may carry any of the three retired markers, and each agent appears only once.
    for (const QString &agent : DefaultUserAgents()) {
        EXPECT_FALSE(agent.contains("MSIE") || agent.contains("Firefox/12") || agent.contains("Epiphany"))
            << agent.toStdString();
        EXPECT_EQ(DefaultUserAgents().count(agent), 1) << agent.toStdString();
    }
}

TEST_F(AppSettingsTest, SettingsOfAnEarlierVersionOfferTodaysUserAgentsAndKeepTheChosenOne)
{
    // Agents from the earlier list, chosen in the cases below.
    const QString msie6 = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
    const QString firefox12 = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
    // What every earlier version wrote, before the user's own entries.
    const QByteArray earlierList = "UserAgentEntry0=Varnholt SEO Software\n"
                                   "UserAgentEntry1=Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; Trident/6.0)\n"
                                   "UserAgentEntry2=Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 "
                                   "Firefox/12.0\n"
                                   "UserAgentEntry3=Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\n"
                                   "UserAgentEntry4=Mozilla/5.0 (X11; U; Linux i586; en-US; rv:1.7.3) Gecko/20040924 "
                                   "Epiphany/1.4.4 (Ubuntu)\n";
    const QStringList offer = DefaultUserAgents();
    // Today's offer without its first entry, used to build the list expected when an old agent is
    // kept.
    const QStringList offerAfterFirst = offer.mid(1);
    struct Case {
        const char *Name;
        QByteArray Lines;
        QString Current;
        QStringList Agents;
    };
    // With SelectedTableItemsEntryCount=0 the chosen agent sits under CurrentUserAgent0. A list
    // that starts with the five earlier entries is replaced by today's offer, and entries after
    // those five are kept at the end. A chosen agent from the old five stays current and is
    // appended to the list. A typed agent that is in no list stays current without joining the
    // list. A list that does not start that way is left unchanged.
    const std::vector<Case> cases = {
        {"the program's own name chosen: today's offer", "UserAgentEntryCount=5\n" + earlierList +
         "SelectedTableItemsEntryCount=0\nCurrentUserAgent0=Varnholt SEO Software\n",
         "Varnholt SEO Software", offer},
        {"a retired browser chosen: still used and still in the list, at its place",
         "UserAgentEntryCount=5\n" + earlierList + "SelectedTableItemsEntryCount=0\nCurrentUserAgent0=" +
             msie6.toUtf8() + "\n",
         msie6, QStringList{"Varnholt SEO Software"} + offerAfterFirst + QStringList{msie6}},
        {"an agent of the user's own chosen, in the list: both kept",
         "UserAgentEntryCount=6\n" + earlierList +
             "UserAgentEntry5=MyAgent/1.0\nSelectedTableItemsEntryCount=0\nCurrentUserAgent0=MyAgent/1.0\n",
         "MyAgent/1.0", offer + QStringList{"MyAgent/1.0"}},
        {"an agent typed in, in no list: still used",
         "UserAgentEntryCount=5\n" + earlierList + "SelectedTableItemsEntryCount=0\nCurrentUserAgent0=Typed/2.0\n",
         "Typed/2.0", offer},
        {"a list of the user's own: left as it is",
         "UserAgentEntryCount=2\nUserAgentEntry0=B\nUserAgentEntry1=" + firefox12.toUtf8() +
             "\nSelectedTableItemsEntryCount=0\nCurrentUserAgent0=" + firefox12.toUtf8() + "\n",
         firefox12, {"B", firefox12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto settings = LoadedFrom("[Quillet]\n" + c.Lines);
        EXPECT_EQ(settings->FCurrentUserAgent, c.Current);
        EXPECT_EQ(settings->FUserAgentList, c.Agents);
        // What is written is read back unchanged: the renewal happens once.
        ASSERT_TRUE(settings->SaveSettings());
        // The saved list and agent must come back as they are, so the renewal does not repeat on a
        // later start.
        auto next = NewSettings();
        ASSERT_TRUE(next->LoadSettings());
        EXPECT_EQ(next->FUserAgentList, c.Agents);
        EXPECT_EQ(next->FCurrentUserAgent, c.Current);
    }
}

// The maker's addresses: none until the settings name them, "{lang}" in the
// language of each version, read from the file like every key.
TEST_F(AppSettingsTest, MakerAddressesComeFromTheSettingsOnly)
{
    auto fresh = NewSettings();
    // An object that loaded no file names no address.
    const TMakerAddresses none = MakerAddresses(fresh.get());
    for (const QString *page : {none.HomePage, none.ProductPage, none.HelpPage, none.ContactPage,
                                none.ErrorReportPage, none.FeatureRequestPage})
        EXPECT_TRUE(page[lIdGerman].isEmpty() && page[lIdEnglish].isEmpty());
    EXPECT_TRUE(none.FacebookPage.isEmpty() && none.TwitterPage.isEmpty() && none.ContactEMail.isEmpty());
    EXPECT_TRUE(fresh->FReportFooterText.isEmpty());
    // A null settings pointer gives empty addresses too.
    EXPECT_TRUE(MakerAddresses(nullptr).HomePage[lIdEnglish].isEmpty());

    // The spaces around the website value are cut, and "{lang}" becomes "de" or "en" for each
    // language.
    auto settings = LoadedFrom("[Quillet]\nMakerWebsiteURL= https://maker.test/{lang}/ \n"
                               "MakerOnlineHelpURL=https://maker.test/help\nMakerFacebookURL=https://fb.test/maker\n"
                               "MakerContactEMail=help@maker.test\nReportFooterText=maker.test - Reports\n");
    const TMakerAddresses a = MakerAddresses(settings.get());
    EXPECT_EQ(a.HomePage[lIdGerman], "https://maker.test/de/");
    EXPECT_EQ(a.HomePage[lIdEnglish], "https://maker.test/en/");
    EXPECT_EQ(a.HelpPage[lIdGerman], "https://maker.test/help") << "an address without {lang} serves both";
    EXPECT_EQ(a.HelpPage[lIdEnglish], "https://maker.test/help");
    // Keys that are not in the file stay empty.
    EXPECT_TRUE(a.ProductPage[lIdEnglish].isEmpty());
    EXPECT_EQ(a.FacebookPage, "https://fb.test/maker");
    EXPECT_EQ(a.ContactEMail, "help@maker.test");
    EXPECT_EQ(settings->FReportFooterText, "maker.test - Reports");
    // Written back as read.
    ASSERT_TRUE(settings->SaveSettings());
    // After a save and a fresh load, the address and footer are read back unchanged.
    auto next = NewSettings();
    ASSERT_TRUE(next->LoadSettings());
    EXPECT_EQ(MakerAddresses(next.get()).HomePage[lIdEnglish], "https://maker.test/en/");
    EXPECT_EQ(next->FReportFooterText, "maker.test - Reports");
}

TEST_F(AppSettingsTest, CurrentUserAgentSurvivesAnEmptyColumnChoice)
{
    auto first = NewSettings();
    // With an empty column choice no count key is written, and the current agent goes under
    // CurrentUserAgent0.
    first->FSelectedTableItems.clear();
    first->FCurrentUserAgent = "Kept Agent";
    const QByteArray text = SavedText(*first);
    EXPECT_TRUE(text.contains("\nCurrentUserAgent0=Kept Agent\n"));
    EXPECT_FALSE(text.contains("SelectedTableItemsEntryCount"));

    auto next = NewSettings();
    // Without the count key the number read is 0, so CurrentUserAgent0 is found again.
    ASSERT_TRUE(next->LoadSettings());
    EXPECT_EQ(next->FCurrentUserAgent, "Kept Agent");
}

TEST_F(AppSettingsTest, URLHistoryIsReadUpToItsCount)
{
    struct Case {
        const char *Name;
        const char *Lines;
        QStringList Expected;
    };
    // History reads entries 0 through the count itself, one more than the count: count 1 reads "a"
    // and "b". This differs from user-agent entries, which stop below the count. Empty entries
    // drop out, a negative count reads none, and a huge count reads only the entries that exist.
    const std::vector<Case> cases = {
        {"entries in order", "URLHistoryEntryCount=2\nURLHistoryEntry1=http://b/\nURLHistoryEntry0=http://a/\n",
         {"http://a/", "http://b/"}},
        {"empty entries skipped", "URLHistoryEntryCount=2\nURLHistoryEntry0=\nURLHistoryEntry1=http://b/\n",
         {"http://b/"}},
        {"entries 0 to the count are read", "URLHistoryEntryCount=1\nURLHistoryEntry0=a\nURLHistoryEntry1=b\n"
                                            "URLHistoryEntry2=c\n",
         {"a", "b"}},
        {"negative count", "URLHistoryEntryCount=-1\nURLHistoryEntry0=a\n", {}},
        {"a huge count costs nothing", "URLHistoryEntryCount=2147483647\nURLHistoryEntry0=a\nURLHistoryEntry1=b\n",
         {"a", "b"}},
    };
    for (const Case &c : cases) {
        auto settings = LoadedFrom(QByteArray("[Quillet]\n") + c.Lines);
        EXPECT_EQ(settings->QuilletURLHistory, c.Expected) << c.Name;
    }
}

TEST_F(AppSettingsTest, AHugeURLHistoryGivesItsNewestEntriesOnly)
{
    // A file grown to many megabytes (written by hand or by another program),
    // its entries in no particular order.
    constexpr int Entries = 200000;
    // Entries are written in reverse order: index 199999 first, index 0 last.
    QByteArray lines = "[Quillet]\nURLHistoryEntryCount=" + QByteArray::number(Entries) + "\n";
    for (int i = Entries - 1; i >= 0; --i)
        lines += "URLHistoryEntry" + QByteArray::number(i) + "=http://127.0.0.1/page" + QByteArray::number(i) + "\n";
    QStringList expected;
    // Expected: indices 0 to MaxURLHistoryEntries - 1 in index order, whatever the order in the
    // file.
    for (int i = 0; i < MaxURLHistoryEntries; ++i)
        expected << QString("http://127.0.0.1/page%1").arg(i);
    auto settings = LoadedFrom(lines);
    EXPECT_EQ(settings->QuilletURLHistory, expected);
    // And so is what the next save writes.
    const QByteArray saved = SavedText(*settings);
    // The save writes only the kept entries, under a count equal to the limit. On failure the
    // first 300 bytes are printed.
    EXPECT_TRUE(saved.contains("URLHistoryEntryCount=" + QByteArray::number(MaxURLHistoryEntries))) << saved.left(300).toStdString();
    // No kept entry has the index MaxURLHistoryEntries, so that page address must not appear.
    EXPECT_FALSE(saved.contains("page" + QByteArray::number(MaxURLHistoryEntries) + "\n"));
}

// A settings file grown far beyond any real one (a URL history of millions of
// entries) is not parsed: the start takes no noticeable time and memory, every
// key takes its default, and the file is kept as it is, also by the save at
// the program's end.
TEST_F(AppSettingsTest, OversizedFileIsNeitherReadNorReplaced)
{
    // The file grows one history entry at a time until it passes MaxSettingsFileSize.
    // NumberOfThreads=4 is there so that the default 10 shows the file was not read.
    QByteArray lines = "[Quillet]\nNumberOfThreads=4\nURLHistoryEntryCount=9999999\n";
    for (int i = 0; qint64(lines.size()) <= MaxSettingsFileSize; ++i)
        lines += "URLHistoryEntry" + QByteArray::number(i) + "=http://127.0.0.1/page" + QByteArray::number(i) + "\n";
    WriteSettingsFile(lines);
    auto settings = NewSettings();
    // Static because qInstallMessageHandler takes a plain function pointer, so the lambda cannot
    // capture.
    static QStringList warnings;
    warnings.clear();
    // Warnings are collected during LoadSettings only, and the earlier handler is put back right
    // after.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(settings->LoadSettings());
    const qint64 elapsed = timer.elapsed();
    qInstallMessageHandler(previous);
    EXPECT_LT(elapsed, 2000) << "the file was parsed";
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const QString &w) { return w.contains(SettingsFile()) && w.contains("not read"); }))
        << "a warning names the file: " << warnings.join("; ").toStdString();
    EXPECT_EQ(settings->FNumberOfThreads, 10);
    EXPECT_TRUE(settings->QuilletURLHistory.isEmpty());
    // A changed value must still not replace the file: SaveSettings refuses and the bytes stay the
    // same.
    settings->FNumberOfThreads = 3;
    EXPECT_FALSE(settings->SaveSettings());
    EXPECT_TRUE(ReadBytes(SettingsFile()) == lines) << "the file was changed";
}

// Values that would make the file larger than any file the program reads are
// not written; the previous file stays.
TEST_F(AppSettingsTest, SettingsTooLargeToReadBackAreNotWritten)
{
    auto settings = LoadedFrom("[Quillet]\nNumberOfThreads=4\n");
    const QByteArray before = ReadBytes(SettingsFile());
    // Seventeen agents of 1024 * 1024 letters each, more than 17 MiB of text, which this test
    // expects to exceed the size the program reads.
    settings->FUserAgentList = QStringList(17, QString(1024 * 1024, QLatin1Char('a')));
    EXPECT_FALSE(settings->SaveSettings());
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    // With one short agent again, the same object saves once more.
    settings->FUserAgentList = QStringList{QStringLiteral("Agent/1.0")};
    EXPECT_TRUE(settings->SaveSettings()) << "a file of normal size is written again";
}

TEST_F(AppSettingsTest, StoredColumnChoiceReplacesTheLists)
{
    const QStringList defaults = NewSettings()->FSelectedTableItems;
    const QByteArray available = "AvailableTableItemsEntryCount=2\nAvailableTableItemsEntry0=sColumnPageRank\n"
                                 "AvailableTableItemsEntry1=sColumnAnalysisTime\n";
    // Entries are stored unsorted, and entry 2 lies beyond a count of 2 and is ignored.
    const QByteArray selected = "SelectedTableItemsEntryCount=2\nSelectedTableItemsEntry0=sColumnURL\n"
                                "SelectedTableItemsEntry1=sColumnOther\nSelectedTableItemsEntry2=sColumnBeyondCount\n";
    struct Case {
        const char *Name;
        QByteArray Lines;
        QStringList AvailableBefore, SelectedBefore;
        QStringList AvailableAfter, SelectedAfter;
    };
    // A stored list replaces both lists; the list that is not stored is emptied. Lists are read
    // into sorted order. With nothing stored, the object's lists stay as they were. An empty shown
    // list, stored or not, turns into the default columns.
    const std::vector<Case> cases = {
        {"both lists stored", available + selected, {}, defaults, {"sColumnAnalysisTime", "sColumnPageRank"},
         {"sColumnOther", "sColumnURL"}},
        {"only the hidden columns stored: none shown", available, {}, defaults,
         {"sColumnAnalysisTime", "sColumnPageRank"}, {}},
        {"only the shown columns stored", selected, {"sColumnPageRank"}, {}, {}, {"sColumnOther", "sColumnURL"}},
        {"nothing stored: the lists as the object has them", "", {"sColumnPageRank"}, {"sColumnURL"},
         {"sColumnPageRank"}, {"sColumnURL"}},
        {"nothing stored and both lists empty: the default columns", "", {}, {}, {}, defaults},
        {"stored lists empty: the default columns", "AvailableTableItemsEntryCount=0\nSelectedTableItemsEntryCount=0\n",
         {}, {"sColumnURL"}, {}, defaults},
    };
    for (const Case &c : cases) {
        WriteSettingsFile("[Quillet]\n" + c.Lines);
        auto settings = NewSettings();
        // The lists are set before loading, so the rows show what loading keeps and what it
        // replaces.
        settings->FAvailableTableItems = c.AvailableBefore;
        settings->FSelectedTableItems = c.SelectedBefore;
        ASSERT_TRUE(settings->LoadSettings());
        EXPECT_EQ(settings->FAvailableTableItems, c.AvailableAfter) << c.Name;
        EXPECT_EQ(settings->FSelectedTableItems, c.SelectedAfter) << c.Name;
    }

    // A choice comes back from the file as it was saved.
    auto first = NewSettings();
    first->FSelectedTableItems = {"sColumnHTTPStatus", "sColumnURL"};
    first->FAvailableTableItems = {"sColumnPageRank"};
    ASSERT_TRUE(first->SaveSettings());
    auto next = NewSettings();
    ASSERT_TRUE(next->LoadSettings());
    EXPECT_EQ(next->FSelectedTableItems, first->FSelectedTableItems);
    EXPECT_EQ(next->FAvailableTableItems, first->FAvailableTableItems);
}

TEST_F(AppSettingsTest, ColumnListsAreWrittenOnlyWhenNotEmpty)
{
    auto settings = NewSettings();
    // AddToSortedList keeps the list sorted, the same order that loading gives.
    AddToSortedList(settings->FAvailableTableItems, "sColumnOther");
    const auto lines = Sections(SavedText(*settings))["Quillet"];
    // The available list comes right before the shown one, and its entries follow straight after
    // its count.
    const auto at = std::find(lines.begin(), lines.end(), "AvailableTableItemsEntryCount=1");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "AvailableTableItemsEntry0=sColumnOther");
    EXPECT_EQ(*(at + 2), "SelectedTableItemsEntryCount=15");
}

TEST_F(AppSettingsTest, FolderKeysEditedByHandHaveNoEffect)
{
    // Folders and the mode come from the constructor. These keys are read into no field, and the
    // saved file holds the computed values instead.
    auto settings = LoadedFrom("[Application]\nTempFolder=/elsewhere/Temp\nLOGFolder=/elsewhere/LOGs\n"
                               "ResultDBFolder=/elsewhere/Results\nReportsFolder=/elsewhere\n"
                               "SettingsMode=5\n");
    EXPECT_EQ(settings->TempFolder, AppRoot() + "/Temp");
    EXPECT_EQ(settings->LOGFolder, AppRoot() + "/LOGs");
    EXPECT_EQ(settings->ResultDBFolder, AppRoot() + "/Results");
    EXPECT_EQ(settings->ReportsFolder, AppRoot() + "/Reports");
    EXPECT_EQ(settings->FAppSettingsMode, asmQuillet);
    EXPECT_EQ(settings->tempappname, "Quillet");
    EXPECT_EQ(Sections(SavedText(*settings))["Application"].at(0), "TempFolder=" + (AppRoot() + "/Temp").toStdString());
}

TEST_F(AppSettingsTest, SavingDropsSectionsAndKeysItDoesNotWrite)
{
    // An unknown section, and an unknown key in the program section.
    auto settings = LoadedFrom("[Corvane]\nFoo=1\n[Quillet]\nStrayKey=1\nNumberOfThreads=4\n");
    const QByteArray text = SavedText(*settings);
    const auto sections = Sections(text);
    // Identifier, Application and the program section only.
    EXPECT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections.count("Corvane"), 0u);
    EXPECT_FALSE(text.contains("StrayKey"));
    EXPECT_TRUE(text.contains("\nNumberOfThreads=4\n"));
}

// --- Damaged files ---------------------------------------------------------------------

TEST_F(AppSettingsTest, UnusableValuesYieldTheDefault)
{
    struct Case {
        const char *Section;
        const char *Key;
        const char *Value;
        QString Expected;
        FieldText Field;
    };
    // Integers must be whole decimal numbers within int, with spaces allowed around them, and a
    // negative MaxURLLevel is kept. A switch is false for "0" and "-1", true for "2", and takes
    // its missing-key value true for text or nothing. Threads of 0, -4 and 2000 fall back while
    // 200 is kept; priority 7, a negative total time-out and a negative speed fall back too. A
    // colour must lie within 0 to 16777215. A byte that is not valid UTF-8 gives an empty value,
    // and LanguageID 2 and UpdateIntervall 9 fall back.
    const std::vector<Case> cases = {
        {"Quillet", "MaxURLLevel", "abc", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "12abc", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "1.5", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "0x10", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "99999999999", "10", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "  7  ", "7", FIELD(FMaxURLLevel)},
        {"Quillet", "MaxURLLevel", "-3", "-3", FIELD(FMaxURLLevel)},
        {"Quillet", "AnalyseExternalURLs", "yes", "true", FIELD(FAnalyseExternalURLs)},
        {"Quillet", "AnalyseExternalURLs", "", "true", FIELD(FAnalyseExternalURLs)},
        {"Quillet", "AnalyseExternalURLs", "0", "false", FIELD(FAnalyseExternalURLs)},
        {"Quillet", "AnalyseExternalURLs", "2", "true", FIELD(FAnalyseExternalURLs)},
        {"Quillet", "AnalyseExternalURLs", "-1", "false", FIELD(FAnalyseExternalURLs)},
        {"Quillet", "NumberOfThreads", "0", "10", FIELD(FNumberOfThreads)},
        {"Quillet", "NumberOfThreads", "-4", "10", FIELD(FNumberOfThreads)},
        {"Quillet", "NumberOfThreads", "200", "200", FIELD(FNumberOfThreads)},
        {"Quillet", "NumberOfThreads", "2000", "10", FIELD(FNumberOfThreads)},
        {"Quillet", "ThreadPriority", "7", "3", FIELD(FThreadPriority)},
        {"Quillet", "HTTPConnectionTotalTimeOut", "-1", "120000", FIELD(FHTTPConnectionTotalTimeOut)},
        {"Quillet", "HTTPConnectionMinimumSpeed", "-100", "100", FIELD(FHTTPConnectionMinimumSpeed)},
        {"Quillet", "PendingURLColor", "16777216", "16711680", FIELD(PendingURLColor)},
        {"Quillet", "PendingURLColor", "-1", "16711680", FIELD(PendingURLColor)},
        {"Quillet", "ProxyServer", "M\xfcnchen", "", FIELD(FProxyServer)},
        {"Application", "LanguageID", "2", "0", [](const S &s) { return Show(int(s.FCurrentLanguageID)); }},
        {"Application", "UpdateIntervall", "9", "1", [](const S &s) { return Show(int(s.FUpdateIntervall)); }},
    };
    for (const Case &c : cases) {
        // Each row stands alone in its own file, so only that key is off its default.
        auto settings = LoadedFrom(QByteArray("[") + c.Section + "]\n" + c.Key + "=" + c.Value + "\n");
        EXPECT_EQ(c.Field(*settings), c.Expected) << c.Key << "=" << c.Value;
    }
}

TEST_F(AppSettingsTest, DamagedFileLoadsTheDefaultsAndStaysUntouched)
{
    // What an object that read an empty file would write.
    const QByteArray defaults = SavedText(*LoadedFrom(QByteArray()));

    // Kept as a char array because it holds zero bytes. Its length comes from sizeof below, less
    // the literal's closing zero.
    static const char Utf16File[] = "\xff\xfe[\0Q\0u\0i\0l\0l\0e\0t\0]\0\n\0L\0O\0G\0M\0o\0d\0e\0=\0" "1\0\n\0";
    // 4096 bytes from a fixed formula, the same on every run.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919 + 13) % 256));
    struct Case {
        const char *Name;
        QByteArray Content;
    };
    // Each file must load with the defaults, and must not be rewritten by the load.
    const std::vector<Case> cases = {
        {"binary junk", junk},
        {"missing sections", "[Identifier]\nApplication=Quillet\n"},
        {"no sections at all", "NumberOfThreads=4\nAnalyseExternalURLs=0\n"},
        {"Latin-1 text", "[Quillet]\nProxyServer=M\xfcnchen\nUserAgentEntryCount=1\nUserAgentEntry0=Gr\xfc\xdf" "e\n"},
        {"UTF-16", QByteArray(Utf16File, sizeof(Utf16File) - 1)},
        {"lines without equals signs", "[Quillet]\nNumberOfThreads\n=4\n[\n]]\n"},
    };
    for (const Case &c : cases) {
        auto settings = LoadedFrom(c.Content);
        // Checked before SavedText overwrites the file: loading must leave a damaged file as it
        // was.
        EXPECT_EQ(ReadBytes(SettingsFile()), c.Content) << c.Name;
        // What is saved afterwards matches what an empty file gives, so nothing from the damaged
        // file was taken in.
        EXPECT_EQ(SavedText(*settings), defaults) << c.Name;
    }
}

TEST_F(AppSettingsTest, UnreadableFileLoadsTheDefaultsAndIsNotOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    const QByteArray content = "[Quillet]\nNumberOfThreads=4\nAnalyseExternalURLs=0\n";
    WriteSettingsFile(content);
    // No permissions at all, so the file cannot be opened for reading.
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFileDevice::Permissions()));
    auto settings = NewSettings();
    EXPECT_TRUE(settings->LoadSettings());
    // The defaults, not the stored 4 and false.
    EXPECT_EQ(settings->FNumberOfThreads, 10);
    EXPECT_TRUE(settings->FAnalyseExternalURLs);
    // Read permission is given back so that the content can be compared.
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(ReadBytes(SettingsFile()), content);
}

// --- Writing the file -------------------------------------------------------------------

TEST_F(AppSettingsTest, FileIsReadableAndWritableByItsOwnerOnly)
{
    struct Case {
        const char *Name;
        int ModeBefore; // -1: no file yet
    };
    // The save sets 0600 on a new file and narrows an existing file that is open to others.
    const std::vector<Case> cases = {{"new file", -1}, {"file open to all", 0666}, {"file readable by all", 0644}};
    for (const Case &c : cases) {
        QFile::remove(SettingsFile());
        auto settings = NewSettings();
        if (c.ModeBefore >= 0) {
            WriteSettingsFile("[Quillet]\n");
            // chmod sets the exact starting mode of the case.
            ASSERT_EQ(chmod(QFile::encodeName(SettingsFile()).constData(), mode_t(c.ModeBefore)), 0);
        }
        ASSERT_TRUE(settings->SaveSettings()) << c.Name;
        EXPECT_EQ(FileMode(SettingsFile()), 0600) << c.Name;
    }
}

TEST_F(AppSettingsTest, LineBreaksInValuesCannotAddKeys)
{
    auto first = NewSettings();
    first->FProxyServer = "proxy\nDNSServer=6.6.6.6";
    first->QuilletURLHistory = {"http://a.example/\r\nNumberOfThreads=1"};
    ASSERT_TRUE(first->SaveSettings());

    auto next = NewSettings();
    ASSERT_TRUE(next->LoadSettings());
    // The injected keys are not read, so DNSServer and NumberOfThreads keep their defaults.
    EXPECT_EQ(next->FDNSServer, "8.8.8.8");
    EXPECT_EQ(next->FNumberOfThreads, 10);
    // Each line-break byte becomes a space: "\n" gives one space and "\r\n" gives two.
    EXPECT_EQ(next->FProxyServer, "proxy DNSServer=6.6.6.6");
    EXPECT_EQ(next->QuilletURLHistory, QStringList({"http://a.example/  NumberOfThreads=1"}));
}

TEST_F(AppSettingsTest, SettingsFolderThatCannotBeCreatedLeavesTheObjectUsable)
{
    // A plain file where the maker folder belongs: no folder below it can exist.
    QFile blocker(MakerFolder());
    // A plain file where the maker folder belongs, so nothing below it can be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto settings = NewSettings();
    EXPECT_EQ(settings->SettingsFolder, AppRoot() + "/");
    EXPECT_FALSE(QFileInfo(settings->SettingsFolder).isDir());
    // Loading tries the first-start write, which fails, so the load reports failure.
    EXPECT_FALSE(settings->LoadSettings()) << "the first-start write fails";
    EXPECT_FALSE(settings->SaveSettings());
    // The object keeps its first-run values and stays usable.
    EXPECT_EQ(settings->FNumberOfThreads, 10);
    EXPECT_EQ(settings->FUserAgentList, DefaultUserAgents());
}

TEST_F(AppSettingsTest, FailedWriteKeepsThePreviousFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into folders without write permission";
    auto settings = NewSettings();
    ASSERT_TRUE(settings->SaveSettings());
    const QByteArray before = ReadBytes(SettingsFile());
    // Write permission is taken from the program folder while the file itself stays writable.
    ASSERT_TRUE(QFile::setPermissions(AppRoot(), QFile::ReadOwner | QFile::ExeOwner));
    settings->FNumberOfThreads = 2;
    EXPECT_FALSE(settings->SaveSettings());
    // Given back before reading; SetUp would give it back as well.
    ASSERT_TRUE(QFile::setPermissions(AppRoot(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

} // namespace
