// The update check: the version file parser, the intervals, the check against
// a download server of the test on 127.0.0.1 (what counts as newer, what a
// broken or stalling server gives), and the removal of the update manager's
// earlier downloads, which leaves every other file of the download folder.

#include "settings/uAppSettingsObject.h"
#include "settings/uUpdateCheck.h"
#include "settings/uVersionFile.h"

#include "support/TestHome.h"
#include "fixtures/uTestReferenceDatabase.h"
#include "support/TestResults.h"
#include "fixtures/uTestDownloadServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using S = TApplicationSettingsObject;

const std::string VersionFile = "/downloads/versioninfo.udf";
const QString AHash = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

QString SettingsFolder() { return TestHome::DocumentsPath() + "/Varnholt/Quillet/"; }

// ASSERT macros in a void helper end only this helper on failure, not the calling test, so the
// test goes on and its later file checks fail in turn; Truncate makes the file hold exactly these
// bytes even where one already exists, as when the installer is written again.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// --- The version file ------------------------------------------------------------------

TEST(VersionFile, EntriesFieldsSizesAndHashes)
{
    // Expected result for one entry: size is -1 where the third field is missing or no
    // non-negative number, hashBytes is the decoded SHA-256 length (32 for 64 hex digits, 0
    // otherwise), and hashInvalid marks a fourth field that is not a hash, while an empty fourth
    // field counts as no hash at all.
    struct TEntry {
        QString name, version;
        qint64 size;
        int hashBytes;
        bool hashInvalid;
    };
    struct TCase {
        const char *what;
        QByteArray text;
        std::vector<TEntry> entries;
    };
    // Traced cases: fields and entries are trimmed of blanks and CR/LF; "big" and "-5" give size
    // -1 while " 12 " gives 12; "Quillet" alone and the empty entry between "||" have too few
    // fields and are dropped, yet the text stays usable with the one entry left, unlike a single
    // entry with no separator in the next test.
    const std::vector<TCase> cases = {
        {"program and database", "Quillet-Installer.exe,1.2.3.4,100|HTML Tag Database,1.12,2048",
         {{"Quillet-Installer.exe", "1.2.3.4", 100, 0, false}, {"HTML Tag Database", "1.12", 2048, 0, false}}},
        {"blanks and a line end at the end", "  Quillet,1.0.0.1,5 |\n  HTML Tag Database , 2.5 , 7 \r\n",
         {{"Quillet", "1.0.0.1", 5, 0, false}, {"HTML Tag Database", "2.5", 7, 0, false}}},
        {"entries with too few fields are ignored", "Quillet|HTML Tag Database,1.0||CSS Tag Database",
         {{"HTML Tag Database", "1.0", -1, 0, false}}},
        {"sizes that are no number", "Quillet,1.0.0.1,big|HTML Tag Database,1.1,-5|CSS Tag Database,1.1, 12 ",
         {{"Quillet", "1.0.0.1", -1, 0, false}, {"HTML Tag Database", "1.1", -1, 0, false},
          {"CSS Tag Database", "1.1", 12, 0, false}}},
        {"a fourth field is the SHA-256",
         "Quillet,1.0.0.1,3," + AHash.toLatin1() + "|HTML Tag Database,1.1,3,xyz|CSS Tag Database,1.1,3,|"
             + "MIME Type Database,1.1,3," + AHash.toUpper().toLatin1(),
         {{"Quillet", "1.0.0.1", 3, 32, false}, {"HTML Tag Database", "1.1", 3, 0, true},
          {"CSS Tag Database", "1.1", 3, 0, false}, {"MIME Type Database", "1.1", 3, 32, false}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TVersionFile file = ParseVersionFile(c.text);
        // Problem is streamed only to explain a failure; a usable file is expected to carry
        // entries in the order of the text.
        ASSERT_TRUE(file.Usable) << file.Problem.toStdString();
        ASSERT_EQ(file.Entries.size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const TVersionFileEntry &e = file.Entries[i];
            EXPECT_EQ(e.Name(), c.entries[i].name);
            EXPECT_EQ(e.Version(), c.entries[i].version);
            EXPECT_EQ(e.Size, c.entries[i].size);
            EXPECT_EQ(e.SHA256.size(), c.entries[i].hashBytes);
            EXPECT_EQ(e.SHA256Invalid, c.entries[i].hashInvalid);
        }
    }
    // An entry with only two fields ("x,1") beside the hashed one does not spoil the parse; the
    // hex round trip shows the stored bytes are the digits decoded, given back in lower case.
    EXPECT_EQ(ParseVersionFile("Quillet,1,2," + AHash.toLatin1() + "|x,1").Entries[0].SHA256.toHex(), AHash.toLatin1());
}

TEST(VersionFile, TextsThatGiveNoUpdateInformation)
{
    struct TCase {
        const char *what;
        QByteArray text;
    };
    // Every case must give an unusable file with a non-empty Problem text, so callers can tell "no
    // information" from "nothing newer".
    const std::vector<TCase> cases = {
        {"empty", ""},
        {"only blanks and line ends", " \r\n\t "},
        {"one entry without a separator", "Quillet-Installer.exe,1.2.3.4,100"},
        {"binary with a NUL byte", QByteArray("Quillet,1.0.0.1,1\0|HTML Tag Database,1.1", 41)},
        {"not UTF-8", "Quillet,1.0.0.1,1|HTML Tag Database,1.1,\xff\xfe"},
        {"larger than any version file", QByteArray(MaxVersionFileSize + 1, '|')},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TVersionFile file = ParseVersionFile(c.text);
        EXPECT_FALSE(file.Usable);
        EXPECT_FALSE(file.Problem.isEmpty());
    }
}

// --- The intervals ---------------------------------------------------------------------

TEST(UpdateInterval, ACheckIsDueByIntervalAndLastUpdate)
{
    // A fixed "now" keeps the cases independent of the clock; 2024 is a leap year, so one month
    // before 31 March is 29 February.
    const QDateTime now(QDate(2024, 3, 31), QTime(10, 0));
    struct TCase {
        TUpdateIntervall interval;
        QDateTime last;
        bool due;
    };
    // Rules traced: uiNone is never due and uiStartUp always is; an invalid last date makes every
    // other interval due; daily goes by date, so 23:59 yesterday is due and 00:01 today is not;
    // weekly is due from seven days on; monthly goes by date too, so 29 February at 12:00 is due
    // although it lies after 10:00 one month back, while 1 March is not.
    const std::vector<TCase> cases = {
        {uiNone, QDateTime(), false},
        {uiNone, now.addYears(-3), false},
        {uiStartUp, now, true},
        {uiDaily, QDateTime(), true}, // never updated: every interval checks
        {uiWeekly, QDateTime(), true},
        {uiMonthly, QDateTime(), true},
        {uiDaily, now, false},
        {uiDaily, QDateTime(QDate(2024, 3, 31), QTime(0, 1)), false},
        {uiDaily, QDateTime(QDate(2024, 3, 30), QTime(23, 59)), true}, // yesterday's date is not later
        {uiWeekly, now.addDays(-6), false},
        {uiWeekly, now.addDays(-7), true},
        {uiWeekly, now.addDays(-8), true},
        {uiMonthly, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), false}, // one month back is 29 February
        {uiMonthly, QDateTime(QDate(2024, 2, 29), QTime(12, 0)), true},
        {uiMonthly, QDateTime(QDate(2024, 1, 15), QTime(12, 0)), true},
    };
    for (const TCase &c : cases) {
        // An invalid last date prints as an empty string, so the trace then shows only the
        // interval number.
        SCOPED_TRACE(std::to_string(int(c.interval)) + " " + c.last.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(UpdateCheckDue(c.interval, c.last, now), c.due);
    }
}

// --- The check against a download server ------------------------------------------------

class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears the test home's settings tree so no installed database or settings file from an
        // earlier test changes what counts as installed.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        ASSERT_TRUE(FServer.Start());
        FSettings = std::make_unique<S>(asmQuillet);
        FSettings->FUpdateServerURL = FServer.BaseURL() + "/";
        FSettings->FAllowPlainHTTPUpdates = true;
        // A short read time-out keeps the stalling-server test quick.
        FSettings->FHTTPConnectionReadTimeOut = 800;
        // The lambda reads FOnline through this at each call, so a test can switch the connection
        // between checks.
        FSettings->FOnlineCheck = [this] { return FOnline; };
    }
    void TearDown() override
    {
        FSettings.reset();
        FServer.Stop();
    }

    // An installed reference database of the given version in the settings folder.
    void Install(const char *name, int major, int minor)
    {
        // Installing the same file name again replaces the database, so a later GetInstalledApps
        // reads the new version.
        ASSERT_TRUE(Succeeded(MakeTestReferenceDatabase(SettingsFolder() + name, QString::fromLatin1(name),
                                                        std::pair{major, minor})));
    }

    bool FOnline = true;
    TTestDownloadServer FServer;
    std::unique_ptr<S> FSettings;
};

TEST_F(UpdateCheckTest, WhatIsOfferedNewerSetsItsFlags)
{
    // The program's installed version is the build's: 1.0.0.0.
    ASSERT_EQ(QStringLiteral(QUILLET_VERSION), "1.0.0.0");
    // Installed as 2.5; the "2.10" case is newer only if numbers are compared, since as text
    // "2.10" sorts before "2.5".
    Install("HTMLTagDB.db", 2, 5);
    struct TCase {
        const char *what;
        QByteArray file;
        bool program;
        bool html;
    };
    const std::vector<TCase> cases = {
        {"numbers, not texts, are compared", "Quillet-Installer.exe,1.0.0.10,1|HTML Tag Database,2.10,1", true, true},
        {"equal versions are not newer", "Quillet-Installer.exe,1.0.0.0,1|HTML Tag Database,2.5,1", false, false},
        {"older versions are not newer", "Quillet-Installer.exe,0.9.9.9,1|HTML Tag Database,2.4,1", false, false},
        {"the program named in any letter case", "qUILLET-installer.EXE,2.0.0.0,1|html tag database,3.0,1", true, true},
        {"versions that are no numbers", "Quillet-Installer.exe,one,1|HTML Tag Database,x.y,1", false, false},
        {"empty versions", "Quillet-Installer.exe,,1|HTML Tag Database, ,1", false, false},
        {"a database compared over two numbers", "Quillet,1.0.0.0|HTML Tag Database,2.5.9", false, false},
        {"a program version with five numbers", "Quillet,1.0.0.0.9|HTML Tag Database,2.6", false, true},
        {"a database that is not installed is never outdated", "Quillet,1.0.0.0|CSS Tag Database,9.9,1", false, false},
    };
    // CheckUpdates compares against the versions GetInstalledApps fills in, so it has to run
    // first.
    FSettings->GetInstalledApps();
    EXPECT_EQ(FSettings->InstalledHTMLTagDBVersion, "2.5");
    EXPECT_TRUE(FSettings->QuilletInstalled);
    EXPECT_EQ(FSettings->InstalledQuilletVersion, "1.0.0.0");
    // The same settings object checks every case, so each check must clear flags a previous case
    // raised: the first case sets them all and the second expects them false.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        FServer.SetFile(VersionFile, c.file);
        ASSERT_EQ(FSettings->CheckUpdates(), ucrChecked);
        EXPECT_EQ(FSettings->UpdateAvailable, c.program);
        EXPECT_EQ(FSettings->QuilletUpdateAvailable, c.program);
        EXPECT_EQ(FSettings->DBUpdatesAvailable, c.html);
        EXPECT_EQ(FSettings->HTMLTagDatabaseUpdatesAvailable, c.html);
        EXPECT_FALSE(FSettings->CSSTagDatabaseUpdatesAvailable);
        // UpdateString holds one item per '|'-separated entry of the raw text; no case has an
        // empty entry, so the raw split count matches.
        EXPECT_EQ(FSettings->UpdateString.size(), QString::fromLatin1(c.file).split('|').size());
    }
}

TEST_F(UpdateCheckTest, OfferedFieldsAndTheEntryBehindThem)
{
    Install("MIMETypeDB.db", 1, 0);
    FServer.SetFile(VersionFile, "Quillet-Installer.exe, 1.2.0.0, 7340032, " + AHash.toLatin1()
                                     + "|MIME Type Database,1.3,4096|Text Translation Database,1.1,10");
    FSettings->GetInstalledApps();
    ASSERT_EQ(FSettings->CheckUpdates(), ucrChecked);
    EXPECT_EQ(FSettings->WebQuilletFile, "Quillet-Installer.exe");
    EXPECT_EQ(FSettings->WebQuilletVersion, "1.2.0.0");
    EXPECT_EQ(FSettings->WebQuilletFileSize, 7340032);
    EXPECT_EQ(FSettings->WebMIMETypeDBVersion, "1.3");
    EXPECT_EQ(FSettings->WebMIMETypeDatabaseFileSize, 4096);
    EXPECT_TRUE(FSettings->MIMETypeDatabaseUpdatesAvailable);
    // The offered version is stored even for a database that is not installed; only its update
    // flag depends on the installed one.
    EXPECT_EQ(FSettings->WebTextTranslationDBVersion, "1.1");
    EXPECT_FALSE(FSettings->TextTranslationDatabaseUpdatesAvailable) << "not installed";
    // The program's entry is stored under the key "Quillet", though the file names it
    // "Quillet-Installer.exe"; an entry without a fourth field keeps an empty hash.
    ASSERT_EQ(FSettings->WebUpdateEntries.count("Quillet"), size_t(1));
    EXPECT_EQ(FSettings->WebUpdateEntries.at("Quillet").SHA256.toHex(), AHash.toLatin1());
    EXPECT_TRUE(FSettings->WebUpdateEntries.at("MIME Type Database").SHA256.isEmpty());
}

TEST_F(UpdateCheckTest, ACheckAfterAnUpdateOffersOnlyWhatIsStillNewer)
{
    Install("CSSTagDB.db", 1, 0);
    FServer.SetFile(VersionFile, "Quillet,1.0.0.0|CSS Tag Database,1.1");
    FSettings->GetInstalledApps();
    ASSERT_EQ(FSettings->CheckUpdates(), ucrChecked);
    ASSERT_TRUE(FSettings->CSSTagDatabaseUpdatesAvailable);
    // The update arrived.
    Install("CSSTagDB.db", 1, 1);
    FSettings->GetInstalledApps();
    ASSERT_EQ(FSettings->CheckUpdates(), ucrChecked);
    EXPECT_FALSE(FSettings->CSSTagDatabaseUpdatesAvailable);
    EXPECT_FALSE(FSettings->DBUpdatesAvailable);
}

TEST_F(UpdateCheckTest, IntervalsAndTheConnectionDecideWhetherTheServerIsAsked)
{
    // Everything offered is far newer, so any check that does reach the server finds updates.
    FServer.SetFile(VersionFile, "Quillet,9.0.0.0|HTML Tag Database,9.9");
    struct TCase {
        const char *what;
        bool online;
        TUpdateIntervall interval;
        QDateTime last;
        TUpdateCheckResult result;
        int requests;
    };
    const QDateTime now = QDateTime::currentDateTime();
    // The connection is tested before the interval: with uiNone and no connection the result is
    // ucrNoInternet, not ucrNotDue; a not-due check never asks the server.
    const std::vector<TCase> cases = {
        {"no interval: no request, nothing on offer", true, uiNone, QDateTime(), ucrNotDue, 0},
        {"no interval and no connection: the connection is reported", false, uiNone, QDateTime(), ucrNoInternet, 0},
        {"daily, updated today", true, uiDaily, now, ucrNotDue, 0},
        {"daily, never updated", true, uiDaily, QDateTime(), ucrChecked, 1},
        {"weekly, updated three days ago", true, uiWeekly, now.addDays(-3), ucrNotDue, 0},
        {"monthly, updated two months ago", true, uiMonthly, now.addMonths(-2), ucrChecked, 1},
        {"at every start", true, uiStartUp, now, ucrChecked, 1},
        {"at every start, no connection", false, uiStartUp, QDateTime(), ucrNoInternet, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Request counts add up over all cases on one server, so each case checks only its own
        // difference.
        const int before = FServer.Requests(VersionFile);
        FOnline = c.online;
        FSettings->FUpdateIntervall = c.interval;
        FSettings->FLastUpdate = c.last;
        // Both flags are preset so a not-due check is seen to clear them rather than leave the
        // last result standing.
        FSettings->UpdateAvailable = FSettings->DBUpdatesAvailable = true;
        EXPECT_EQ(FSettings->CheckUpdates(), c.result);
        EXPECT_EQ(FServer.Requests(VersionFile) - before, c.requests);
        if (c.result == ucrNotDue) {
            EXPECT_FALSE(FSettings->UpdateAvailable);
            EXPECT_FALSE(FSettings->DBUpdatesAvailable);
        }
    }
    // Every request the server saw was for the version file, so a check downloads nothing else.
    EXPECT_EQ(FServer.AllRequests(), FServer.Requests(VersionFile)) << "nothing but the version file was asked for";
}

TEST_F(UpdateCheckTest, WithoutAServerNothingIsAskedAndAnAskedForCheckIgnoresTheInterval)
{
    FServer.SetFile(VersionFile, "Quillet,1.0.0.0|HTML Tag Database,9.9");
    Install("HTMLTagDB.db", 1, 0);
    FSettings->GetInstalledApps();
    int onlineChecks = 0;
    // Counts calls to the connection test, to show an empty address stops the check before it.
    FSettings->FOnlineCheck = [&onlineChecks] {
        ++onlineChecks;
        return true;
    };
    FSettings->FUpdateIntervall = uiStartUp;
    // An empty or all-blank address gives ucrNoServer even when the check is asked for explicitly.
    for (const QString &none : {QString(), QStringLiteral("  ")}) {
        FSettings->FUpdateServerURL = none;
        EXPECT_EQ(FSettings->CheckUpdates(), ucrNoServer);
        EXPECT_EQ(FSettings->CheckUpdates(true), ucrNoServer);
    }
    EXPECT_EQ(onlineChecks, 0) << "not even the connection is tested";
    EXPECT_EQ(FServer.AllRequests(), 0);

    // On request the interval does not count.
    FSettings->FUpdateServerURL = FServer.BaseURL() + "/";
    FSettings->FUpdateIntervall = uiNone;
    EXPECT_EQ(FSettings->CheckUpdates(), ucrNotDue);
    EXPECT_EQ(FServer.Requests(VersionFile), 0);
    // With true the interval is skipped: uiNone gave ucrNotDue above but now one request goes out,
    // and the installed 1.0 against the offered 9.9 raises the database flag.
    EXPECT_EQ(FSettings->CheckUpdates(true), ucrChecked);
    EXPECT_EQ(FServer.Requests(VersionFile), 1);
    EXPECT_TRUE(FSettings->DBUpdatesAvailable);
}

TEST_F(UpdateCheckTest, AServerWithoutUsableInformationGivesNoInformationAndNothingOnOffer)
{
    struct TCase {
        const char *what;
        std::function<void(TTestDownloadServer &, S &)> arrange;
        int requests;
    };
    const std::vector<TCase> cases = {
        {"no version file", [](TTestDownloadServer &server, S &) { server.RemoveFile(VersionFile); }, 1},
        {"empty", [](TTestDownloadServer &server, S &) { server.SetFile(VersionFile, ""); }, 1},
        {"one entry", [](TTestDownloadServer &server, S &) { server.SetFile(VersionFile, "Quillet,9.0.0.0,1"); }, 1},
        {"binary", [](TTestDownloadServer &server, S &) { server.SetFile(VersionFile, QByteArray("\x7f" "ELF\0\0|\1\2", 10)); }, 1},
        {"huge", [](TTestDownloadServer &server, S &) {
             server.SetFile(VersionFile, "Quillet,9.0.0.0|" + QByteArray(4 * 1024 * 1024, 'x'));
         }, 1},
        {"dropped in the middle", [](TTestDownloadServer &server, S &) {
             server.SetFile(VersionFile, "Quillet,9.0.0.0,1|HTML Tag Database,9.9,1|CSS Tag Database,9.9,1");
             // The server breaks the connection partway through the body, so a cut-off list must
             // not be taken for a short one.
             server.Drop(VersionFile);
         }, 1},
        {"plain HTTP not allowed", [](TTestDownloadServer &server, S &s) {
             server.SetFile(VersionFile, "Quillet,9.0.0.0|HTML Tag Database,9.9");
             s.FAllowPlainHTTPUpdates = false;
         }, 0},
        {"no server address", [](TTestDownloadServer &, S &s) { s.FUpdateServerURL = "not an address"; }, 0},
        {"a closed port", [](TTestDownloadServer &, S &s) {
             s.FUpdateServerURL = QStringLiteral("http://127.0.0.1:%1/").arg(TTestHTTPServer::ClosedPort());
         }, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server per case starts its request count at zero and keeps a removed, dropped or
        // emptied file from reaching later cases.
        TTestDownloadServer server;
        ASSERT_TRUE(server.Start());
        FSettings->FUpdateServerURL = server.BaseURL() + "/";
        // Reset on every case because one arrangement turns plain HTTP off on the shared settings
        // object.
        FSettings->FAllowPlainHTTPUpdates = true;
        // The arrangement runs after the resets, so it can override the address or the HTTP rule
        // for its case.
        c.arrange(server, *FSettings);
        FSettings->UpdateAvailable = FSettings->DBUpdatesAvailable = true;
        EXPECT_EQ(FSettings->CheckUpdates(), ucrNoInformation);
        EXPECT_FALSE(FSettings->UpdateAvailable);
        EXPECT_FALSE(FSettings->DBUpdatesAvailable);
        // Zero requests where the address is refused or points elsewhere before anything reaches
        // this server.
        EXPECT_EQ(server.Requests(VersionFile), c.requests);
    }
}

TEST_F(UpdateCheckTest, AStallingServerIsGivenUpWhileEventsKeepRunning)
{
    FServer.SetFile(VersionFile, "Quillet,9.0.0.0,1|HTML Tag Database,9.9,1|CSS Tag Database,9.9,1");
    // The server keeps the request open without answering, so only the read time-out can end the
    // fetch.
    FServer.Stall(VersionFile);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    // Ticks every 20 ms: more than five during the check means the fetch kept handling events and
    // did not block the thread.
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(FSettings->CheckUpdates(), ucrNoInformation);
    EXPECT_LT(clock.elapsed(), 10000) << "the read time-out (800 ms) ends it";
    EXPECT_GT(ticks, 5) << "pending events ran during the fetch";
    // Shows the request did reach the server, so ucrNoInformation came from the time-out and not
    // from a failed connect.
    EXPECT_TRUE(FServer.StallReached.IsOpen());
}

// --- The update manager's earlier downloads ---------------------------------------------

TEST_F(UpdateCheckTest, OnlyTheUpdateManagersOwnDownloadsAreRemoved)
{
    const QDir downloads(FSettings->DownloadFolder);
    struct TFile {
        const char *name;
        bool recorded;
        bool removed;
    };
    // A file is removed only if it is both recorded and named as one of the update manager's
    // downloads; each other combination keeps the file.
    const std::vector<TFile> files = {
        {"Quillet-Installer.exe", true, true},
        {"photo.jpg", false, false},
        {"HTMLTagDB.db", false, false},  // an update name, but not downloaded by the update manager
        {"notes.txt", true, false},      // recorded, but no name the update manager downloads under
    };
    for (const TFile &f : files)
        WriteFile(downloads.filePath(f.name), "kept by the user");
    WriteFile(FSettings->SettingsFileName, "[Quillet]\n");
    QDir().mkpath(downloads.filePath("127.0.0.1/image_png"));
    WriteFile(downloads.filePath("127.0.0.1/image_png/logo.png"), "image");
    for (const TFile &f : files)
        if (f.recorded)
            FSettings->FUpdateManagerDownloads << f.name;
    // A damaged record cannot reach out of the folder.
    FSettings->FUpdateManagerDownloads << "../config.adf" << "" << "." << "127.0.0.1";

    // The offer equals what is installed, so nothing new is on offer; the removal comes with a due
    // check regardless of what it finds.
    FServer.SetFile(VersionFile, "Quillet,1.0.0.0|HTML Tag Database,1.0");
    ASSERT_EQ(FSettings->CheckUpdates(), ucrChecked);
    for (const TFile &f : files)
        EXPECT_EQ(QFile::exists(downloads.filePath(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(QFile::exists(FSettings->SettingsFileName));
    EXPECT_TRUE(QFile::exists(downloads.filePath("127.0.0.1/image_png/logo.png")));
    // After a due check the record is emptied, so the same names are not tried again.
    EXPECT_TRUE(FSettings->FUpdateManagerDownloads.isEmpty());

    // A check that is not due removes nothing.
    WriteFile(downloads.filePath("Quillet-Installer.exe"), "new package");
    // The record names the installer again; a not-due check must leave both the file and the
    // download folder untouched.
    FSettings->FUpdateManagerDownloads = {"Quillet-Installer.exe"};
    FSettings->FUpdateIntervall = uiNone;
    ASSERT_EQ(FSettings->CheckUpdates(), ucrNotDue);
    EXPECT_TRUE(QFile::exists(downloads.filePath("Quillet-Installer.exe")));
}

TEST_F(UpdateCheckTest, TheServerAddressAndWhatMayBeAsked)
{
    struct TCase {
        QString server;
        bool allowPlain;
        QString url;
        bool refused;
    };
    // Traced: with or without a trailing slash on the server address, one slash joins it to
    // "downloads/versioninfo.udf"; http is refused unless plain HTTP is allowed; ftp is refused
    // even then; an empty address gives a bare relative path, which is refused.
    const std::vector<TCase> cases = {
        {"https://www.example.com/quillet/updates/", false,
         "https://www.example.com/quillet/updates/downloads/versioninfo.udf", false},
        {"https://www.example.com/quillet/updates", false,
         "https://www.example.com/quillet/updates/downloads/versioninfo.udf", false},
        {"http://127.0.0.1:8080/", false, "http://127.0.0.1:8080/downloads/versioninfo.udf", true},
        {"http://127.0.0.1:8080/", true, "http://127.0.0.1:8080/downloads/versioninfo.udf", false},
        {"ftp://127.0.0.1/", true, "ftp://127.0.0.1/downloads/versioninfo.udf", true},
        {"", true, "downloads/versioninfo.udf", true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        FSettings->FUpdateServerURL = c.server;
        FSettings->FAllowPlainHTTPUpdates = c.allowPlain;
        const QString url = UpdateServerFileURL(*FSettings, QString::fromLatin1(VersionFilePath));
        EXPECT_EQ(url, c.url);
        const TStatus check = CheckUpdateURL(*FSettings, url);
        EXPECT_EQ(!check.Ok(), c.refused);
        // An error text is expected exactly when the address is refused.
        EXPECT_EQ(check.Error().isEmpty(), !c.refused) << check.Error().toStdString();
        EXPECT_EQ(UpdateHTTPSettings(*FSettings).HTTPSOnly, !c.allowPlain);
        // TLS verification stays on in every case, whatever is allowed for plain HTTP.
        EXPECT_TRUE(UpdateHTTPSettings(*FSettings).VerifyTLS);
    }
}

TEST(UpdateItems, RowCaptionsSelectTheirDownload)
{
    struct TCase {
        const char *caption;
        const char *path;
    };
    // Captions match in any letter case and with other words around them; "Quillet HTML Tag
    // database" matches both the program and the HTML item and yields the HTML one, the later
    // match in list order.
    const std::vector<TCase> cases = {
        {"Quillet", "/downloads/Quillet-Installer.exe"},
        {"HTTP Ping Server database", "/downloads/HTTPPingServerDB.db"},
        {"RPC/RPC2 Ping Server Datenbank", "/downloads/RPCPingServerDB.db"},
        {"html tag database", "/downloads/HTMLTagDB.db"},
        {"CSS Tag database", "/downloads/CSSTagDB.db"},
        {"HTTP Status Code database", "/downloads/HTTPStatusCodeDB.db"},
        {"MIME Type database", "/downloads/MIMETypeDB.db"},
        {"Text Translation database", "/downloads/TxtTransDB.db"},
        {"Quillet HTML Tag database", "/downloads/HTMLTagDB.db"}, // the last match wins
    };
    for (const TCase &c : cases) {
        const TUpdateItem *item = UpdateItemOfCaption(c.caption);
        ASSERT_NE(item, nullptr) << c.caption;
        EXPECT_STREQ(item->DownloadPath, c.path) << c.caption;
    }
    // A caption matching no item yields nullptr, and exactly eight items exist.
    EXPECT_EQ(UpdateItemOfCaption("Something else"), nullptr);
    EXPECT_EQ(UpdateItems().size(), size_t(8));
}

} // namespace
