// The update manager, real and offscreen, against a download server of the
// test on 127.0.0.1: the list of what the update check found, reference
// databases installed only when they open with a version and their SHA-256
// matches, the program package handed to the desktop (never run), failures
// with their reason and the installed files untouched, a cancel during the
// second of three downloads, the language switch, and its screenshots.

#include "support/TestOpenedURLs.h"
#include "fixtures/uTestServices.h"
#include "settings/uAppSettingsObject.h"
#include "common/uMessageDialogs.h"
#include "settings/uReferenceDatabases.h"
#include "settings/uUpdateCheck.h"
#include "updatemanager/ufrmUpdateManager.h"
#include "tools/uUpdateDownloader.h"

#include "support/TestHome.h"
#include "fixtures/uTestDownloadServer.h"
#include "fixtures/uTestReferenceDatabase.h"
#include "support/TestResults.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

const std::string VersionFile = "/downloads/versioninfo.udf";

using TOpenedURLs = TTestOpenedURLs;

// The bytes of an HTML tag database (version 1.1) with an ON CONNECT trigger (uTestReferenceDatabase.h).
QByteArray TriggerDatabaseBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("HTMLTagDB.db");
    if (!MakeReferenceDatabaseWithConnectTrigger(path, "HTMLTagDB.db", {1, 1}).Ok())
        return QByteArray();
    return FileBytes(path);
}

class UpdateManagerTest : public ::testing::Test
{
protected:
    // Each test starts from a clean documents folder and a running local server, with fresh
    // services and English as the language. The update server URL gets a trailing slash so file
    // paths can be appended to it. Plain HTTP is allowed because the test server is reached over
    // plain HTTP, and the online check always answers yes so no real network is consulted. The
    // dialog hook records each message and answers Ok, so no modal box blocks a test.
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        // A fatal failure here skips the test body, so no test runs without a server.
        ASSERT_TRUE(FServer.Start());
        FServices = std::make_unique<TTestServices>();
        AppSettings->FCurrentLanguageID = lIdEnglish;
        AppSettings->FUpdateServerURL = FServer.BaseURL() + "/";
        AppSettings->FAllowPlainHTTPUpdates = true;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FOnlineCheck = [] { return true; };
        QDir().mkpath(AppSettings->DownloadFolder);
        SetMessageDialogHook([this](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
            FMessages << text;
            return QMessageBox::Ok;
        });
        // A package handed to the desktop arrives here instead.
        QDesktopServices::setUrlHandler("file", &FOpened, "open");
    }
    // The window goes first, so its downloads end before the URL handler, the dialog hook and the
    // server go away. Releasing stalls and opening the hold gate frees any request a test left
    // waiting, so stopping the server finds nothing blocked.
    void TearDown() override
    {
        FWindow.reset();
        QDesktopServices::unsetUrlHandler("file");
        SetMessageDialogHook({});
        FServer.ReleaseStalls();
        FServer.HoldsReleased.Open();
        FServer.Stop();
        FServices.reset();
    }

    // SettingsFolder is joined without a separator, so it must already end with one; otherwise
    // "HTMLTagDB.db" would be glued onto the folder's last name.
    QString Installed(const char *name) const { return AppSettings->SettingsFolder + QString::fromLatin1(name); }
    // The ASSERT only leaves this helper on failure; the calling test keeps running and fails
    // later on the version checks.
    void Install(const char *name, int major, int minor)
    {
        ASSERT_TRUE(Succeeded(MakeTestReferenceDatabase(Installed(name), QString::fromLatin1(name), std::pair{major, minor})));
    }
    // Reads the version with the configured database password. Tests compare it as text, so 2.10
    // stays distinct from 2.1.
    QString InstalledVersion(const char *name) const
    {
        return ReferenceDatabases::Version(Installed(name), AppSettings->FDatabasePassword);
    }

    // The version file, the update check, and the window shown with its rows.
    void CheckAndShow(const QByteArray &versionFile)
    {
        FServer.SetFile(VersionFile, versionFile);
        AppSettings->GetInstalledApps();
        ASSERT_EQ(AppSettings->CheckUpdates(), ucrChecked);
        FWindow = std::make_unique<TfrmUpdateManager>();
        FWindow->show();
        QCoreApplication::processEvents();
    }

    // Captions of column 0 in display order, so tests can compare the whole list at once.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < FWindow->lvUpdates->topLevelItemCount(); ++i)
            rows << FWindow->lvUpdates->topLevelItem(i)->text(0);
        return rows;
    }
    // The first row with exactly this caption, or nullptr; callers that dereference it assert or
    // know the row exists.
    QTreeWidgetItem *Row(const QString &caption) const
    {
        for (int i = 0; i < FWindow->lvUpdates->topLevelItemCount(); ++i)
            if (FWindow->lvUpdates->topLevelItem(i)->text(0) == caption)
                return FWindow->lvUpdates->topLevelItem(i);
        return nullptr;
    }

    // Starts the downloads and waits (bounded) until they have ended.
    bool Update()
    {
        // qWaitFor keeps processing events while it polls, so the downloader's signals reach the
        // window. It returns false if downloads still run after 30000 ms.
        FWindow->btnUpdateApplication->click();
        return QTest::qWaitFor([this] { return !FWindow->Downloading(); }, 30000);
    }

    // Flushing layout requests several times lets nested layouts settle before the grab.
    // QUILLET_SCREENSHOT_DIR must be a string literal, since it is joined with "/" by literal
    // concatenation.
    void Screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        FWindow->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    // SetUp registers this object's "open" slot for file URLs, so every URL the manager hands to
    // the desktop is recorded in Opened instead of being opened.
    TOpenedURLs FOpened;
    // The text of each message dialog, in order, as captured by the hook installed in SetUp.
    QStringList FMessages;
    TTestDownloadServer FServer;
    std::unique_ptr<TTestServices> FServices;
    std::unique_ptr<TfrmUpdateManager> FWindow;
};

TEST_F(UpdateManagerTest, ListsWhatIsNewerAndInstallsItThenClosesByItself)
{
    Install("HTMLTagDB.db", 1, 0);
    Install("MIMETypeDB.db", 2, 5);
    Install("CSSTagDB.db", 3, 0);
    const QByteArray html = TestReferenceDatabaseBytes("HTMLTagDB.db", std::pair{1, 1});
    const QByteArray mime = TestReferenceDatabaseBytes("MIMETypeDB.db", std::pair{2, 10});
    // A shell script stands in as the package. The test only checks that it is saved and handed
    // off, never executed.
    const QByteArray installer = "#!/bin/sh\necho an installer is never run by the program\n";
    ASSERT_FALSE(html.isEmpty());
    FServer.SetFile("/downloads/HTMLTagDB.db", html);
    FServer.SetFile("/downloads/MIMETypeDB.db", mime);
    FServer.SetFile("/downloads/Quillet-Installer.exe", installer);
    // A file of the user in the download folder, named like nothing the manager fetches.
    const QString kept = AppSettings->DownloadFolder + "/holiday.jpg";
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    // MIME has no size or digest in its entry, yet it still installs, as the version checks below
    // show.
    CheckAndShow("Quillet-Installer.exe,1.1.0.0," + QByteArray::number(installer.size()) + ","
                 + SHA256Hex(installer).toLatin1() + "|HTML Tag Database,1.1," + QByteArray::number(html.size()) + ","
                 + SHA256Hex(html).toLatin1() + "|MIME Type Database,2.10|CSS Tag Database,3.0");
    EXPECT_EQ(Rows(), QStringList({"Quillet", "MIME Type database", "HTML Tag database"}));
    ASSERT_NE(Row("HTML Tag database"), nullptr);
    EXPECT_EQ(Row("HTML Tag database")->text(1), "1.0");
    EXPECT_EQ(Row("HTML Tag database")->text(2), "1.1");
    // Before any download, this button reads "Cancel".
    EXPECT_EQ(FWindow->btnOK->text(), "Cancel");
    Screenshot("update-list");

    // Before any download the close button only records the wish.
    FWindow->btnOK->click();
    EXPECT_TRUE(FWindow->isVisible());
    // The recorded wish does not stop a run started later: Update below expects every download to
    // finish.
    EXPECT_TRUE(FWindow->AbortUpdate);

    ASSERT_TRUE(Update());
    EXPECT_FALSE(FWindow->isVisible()) << "a run without failure closes the window";
    EXPECT_EQ(FWindow->result(), QDialog::Accepted);
    EXPECT_EQ(InstalledVersion("HTMLTagDB.db"), "1.1");
    EXPECT_EQ(InstalledVersion("MIMETypeDB.db"), "2.10");
    EXPECT_EQ(InstalledVersion("CSSTagDB.db"), "3.0");
    // The package lies in the download folder and went to the desktop; nothing ran it.
    const QString package = AppSettings->DownloadFolder + "/Quillet-Installer.exe";
    EXPECT_EQ(FileBytes(package), installer);
    ASSERT_EQ(FOpened.Opened.size(), 1);
    EXPECT_EQ(FOpened.Opened[0], QUrl::fromLocalFile(package));
    // CloseApp is set because the hand-off succeeded. Compare the test where no handler opens the
    // package.
    EXPECT_TRUE(AppSettings->CloseApp);
    // Three files take part in the run, but only the package is recorded as a manager download.
    // That record is what the next check uses to decide what to delete.
    EXPECT_EQ(AppSettings->FFilesToUpdate.size(), 3);
    EXPECT_EQ(AppSettings->FUpdateManagerDownloads, QStringList({"Quillet-Installer.exe"}));
    EXPECT_TRUE(AppSettings->FLastUpdate.isValid());
    EXPECT_LT(AppSettings->FLastUpdate.secsTo(QDateTime::currentDateTime()), 60);
    // No leftovers beside the installed databases.
    EXPECT_EQ(QDir(AppSettings->SettingsFolder).entryList({"*.download"}, QDir::Files | QDir::Hidden), QStringList());

    // The next check removes the package it downloaded, and nothing of the user.
    AppSettings->CheckUpdates();
    EXPECT_FALSE(QFile::exists(package));
    EXPECT_EQ(FileBytes(kept), "mine");
}

// Every case reinstalls version 1.0, offers one bad download of 1.1, and expects the failure to be
// reported while 1.0 stays installed.
TEST_F(UpdateManagerTest, BrokenDownloadsAreReportedAndLeaveTheInstalledFiles)
{
    struct TCase {
        const char *what;
        const char *file;
        const char *marker;
        QByteArray offered;      // what the server sends
        QByteArray versionField; // the rest of the version file entry after the version
        bool drop;               // the connection ends in the middle of the file
        QByteArray reason;       // a part of the reported reason
    };
    const QByteArray good = TestReferenceDatabaseBytes("HTMLTagDB.db", std::pair{1, 1});
    ASSERT_FALSE(good.isEmpty());
    // Sixty-four 'a' characters form a well-formed digest that cannot match. ",100" announces 100
    // bytes for a larger file. In the smaller case the announced size is 1000 bytes too many: a
    // 9000-byte file announced as 10000 must report "has 9000 bytes instead of the announced
    // 10000". The empty reason in the last case matches any text.
    const std::vector<TCase> cases = {
        {"a file whose SHA-256 differs", "HTMLTagDB.db", "HTML Tag Database", good,
         "," + QByteArray::number(good.size()) + "," + QByteArray(64, 'a'), false, "SHA-256"},
        {"a file that is no database", "HTMLTagDB.db", "HTML Tag Database", "no database at all", "", false,
         "no readable reference database"},
        {"a database without a version", "HTMLTagDB.db", "HTML Tag Database",
         TestReferenceDatabaseBytes("HTMLTagDB.db", std::nullopt), "", false, "no readable reference database"},
        {"a file larger than announced", "HTMLTagDB.db", "HTML Tag Database", good, ",100", false, "larger than 100"},
        {"a file smaller than announced", "HTMLTagDB.db", "HTML Tag Database", good,
         "," + QByteArray::number(good.size() + 1000), false,
         "has " + QByteArray::number(good.size()) + " bytes instead of the announced "
             + QByteArray::number(good.size() + 1000)},
        {"a reference database of another kind", "HTMLTagDB.db", "HTML Tag Database",
         TestReferenceDatabaseBytes("CSSTagDB.db", std::pair{1, 1}), "", false,
         "not the reference database HTMLTagDB.db"},
        {"a database with a connect trigger", "HTMLTagDB.db", "HTML Tag Database", TriggerDatabaseBytes(), "", false,
         "code (RECORDCONNECT"},
        {"a file missing on the server", "HTMLTagDB.db", "HTML Tag Database", QByteArray(), "", false, "404"},
        // Last: the server keeps dropping this path from here on.
        {"a connection that drops mid-file", "HTMLTagDB.db", "HTML Tag Database", good, "", true, ""},
    };
    // SCOPED_TRACE tags every failure in this iteration with the case's description.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.file, 1, 0);
        const std::string path = std::string("/downloads/") + c.file;
        // With nothing to offer, the path is removed, so the server answers 404, which that case
        // expects as its reason.
        if (c.offered.isEmpty())
            FServer.RemoveFile(path);
        else
            FServer.SetFile(path, c.offered);
        if (c.drop)
            FServer.Drop(path);
        CheckAndShow(QByteArray("Quillet,1.0.0.0|") + c.marker + ",1.1" + c.versionField);
        ASSERT_EQ(Rows().size(), 1);
        ASSERT_TRUE(Update());
        EXPECT_TRUE(FWindow->isVisible()) << "the window stays open with the reason";
        // Still the installed file (opening a database rewrites its header, so bytes are not compared).
        EXPECT_EQ(InstalledVersion(c.file), "1.0");
        EXPECT_TRUE(FWindow->lblDownloadStatus->text().contains("failed")) << FWindow->lblDownloadStatus->text().toStdString();
        EXPECT_TRUE(FWindow->lblDownloadProgress->text().contains(QString::fromLatin1(c.reason)))
            << FWindow->lblDownloadProgress->text().toStdString();
        EXPECT_EQ(Rows().size(), 1) << "the failed row stays for another try";
        EXPECT_EQ(FWindow->btnOK->text(), "Close");
        EXPECT_TRUE(FWindow->btnUpdateApplication->isEnabled());
        EXPECT_FALSE(AppSettings->FLastUpdate.isValid());
        EXPECT_EQ(QDir(AppSettings->SettingsFolder).entryList({"*.download"}, QDir::Files | QDir::Hidden), QStringList());
        // Only the digest case is captured, so one screenshot stands for the failure layout.
        if (std::string(c.what) == "a file whose SHA-256 differs")
            Screenshot("update-failed");
        // After a failure the button closes the window. Resetting it lets the next iteration build
        // a fresh window from a new check.
        FWindow->btnOK->click();
        EXPECT_FALSE(FWindow->isVisible());
        FWindow.reset();
    }
}

// This calls the install step directly on a prepared candidate, without the window or the server.
TEST_F(UpdateManagerTest, ADownloadedDatabaseWithATriggerIsRefusedWithoutRunningIt)
{
    Install("HTMLTagDB.db", 1, 0);
    // A candidate as the downloader leaves it beside the installed file.
    const QString candidate = AppSettings->SettingsFolder + ".HTMLTagDB.db.test.download";
    ASSERT_TRUE(MakeReferenceDatabaseWithConnectTrigger(candidate, "HTMLTagDB.db", {1, 1}).Ok());
    const TStatus installed =
        InstallReferenceDatabase(candidate, AppSettings->SettingsFolder, "HTMLTagDB.db", AppSettings->FDatabasePassword);
    EXPECT_FALSE(installed.Ok());
    EXPECT_TRUE(installed.Error().contains("RECORDCONNECT")) << installed.Error().toStdString();
    // TriggerRuns must report zero for the candidate even though the install inspected it.
    EXPECT_EQ(TriggerRuns(candidate), 0) << "looking into the download ran its trigger";
    EXPECT_EQ(InstalledVersion("HTMLTagDB.db"), "1.0");
}

TEST_F(UpdateManagerTest, APackageNothingCouldOpenKeepsTheProgramAndNamesTheFile)
{
    Install("HTMLTagDB.db", 1, 0);
    const QByteArray installer = "#!/bin/sh\necho never run\n";
    FServer.SetFile("/downloads/Quillet-Installer.exe", installer);
    // The desktop has nothing that opens the file: the hand-off fails.
    QDesktopServices::setUrlHandler("file", &FOpened, "noSuchHandler");
    // The package entry carries a size but no digest. HTML at 0.1 is older than the installed 1.0,
    // so "Quillet" is the only row.
    CheckAndShow("Quillet-Installer.exe,9.0.0.0," + QByteArray::number(installer.size()) + "|HTML Tag Database,0.1");
    ASSERT_EQ(Rows(), QStringList({"Quillet"}));
    ASSERT_TRUE(Update());
    const QString package = AppSettings->DownloadFolder + "/Quillet-Installer.exe";
    EXPECT_EQ(FileBytes(package), installer);
    EXPECT_TRUE(FOpened.Opened.isEmpty());
    EXPECT_FALSE(AppSettings->CloseApp) << "the program stays when nothing installs the package";
    // Exactly one message is expected, and it must name the saved package by its native path so
    // the user can find it.
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QDir::toNativeSeparators(package))) << FMessages[0].toStdString();
}

TEST_F(UpdateManagerTest, PlainHTTPIsRefusedUnlessAllowed)
{
    Install("CSSTagDB.db", 1, 0);
    FServer.SetFile("/downloads/CSSTagDB.db", TestReferenceDatabaseBytes("CSSTagDB.db", std::pair{1, 2}));
    CheckAndShow("Quillet,1.0.0.0|CSS Tag Database,1.2");
    // The switch is made after the check, which succeeded over plain HTTP. The refusal therefore
    // comes at download time, and the zero request count proves no download was attempted.
    AppSettings->FAllowPlainHTTPUpdates = false;
    ASSERT_TRUE(Update());
    EXPECT_TRUE(FWindow->lblDownloadProgress->text().contains("HTTPS")) << FWindow->lblDownloadProgress->text().toStdString();
    EXPECT_EQ(FServer.Requests("/downloads/CSSTagDB.db"), 0);
    EXPECT_EQ(InstalledVersion("CSSTagDB.db"), "1.0");
}

TEST_F(UpdateManagerTest, CancelDuringTheSecondOfThreeFinishesItAndKeepsTheRest)
{
    Install("HTTPStatusCodeDB.db", 1, 0);
    Install("MIMETypeDB.db", 1, 0);
    Install("HTMLTagDB.db", 1, 0);
    FServer.SetFile("/downloads/HTTPStatusCodeDB.db", TestReferenceDatabaseBytes("HTTPStatusCodeDB.db", std::pair{1, 1}));
    FServer.SetFile("/downloads/MIMETypeDB.db", TestReferenceDatabaseBytes("MIMETypeDB.db", std::pair{1, 1}));
    FServer.SetFile("/downloads/HTMLTagDB.db", TestReferenceDatabaseBytes("HTMLTagDB.db", std::pair{1, 1}));
    // The downloads run as jobs 0, 1 and 2 for HTML, HTTP status codes and MIME, in that order.
    CheckAndShow("Quillet,1.0.0.0|HTML Tag Database,1.1|MIME Type Database,1.1|HTTP Status Code Database,1.1");
    // Rows: MIME types, HTTP status codes, HTML tags; the downloads run from the last row up.
    ASSERT_EQ(Rows(), QStringList({"MIME Type database", "HTTP Status Code database", "HTML Tag database"}));
    // An unticked row is neither downloaded nor removed.
    Install("CSSTagDB.db", 1, 0);
    // The second download holds at its start until the cancel was clicked.
    std::atomic<bool> secondStarted{false};
    // The gate keeps job 1 waiting at its start until the test has clicked cancel.
    TTestGate cancelClicked;
    // Holding the first request keeps job 1 from starting before the handler below is connected.
    FServer.Hold("/downloads/HTMLTagDB.db"); // the first, until the test listens
    FWindow->btnUpdateApplication->click();
    // The downloader exists only after the click and is looked up as a child of the window.
    auto *downloader = FWindow->findChild<TUpdateDownloader *>();
    ASSERT_NE(downloader, nullptr);
    // With a direct connection, the handler and its Wait run in the thread that emits ItemStarted.
    // That thread must differ from the GUI thread, which must stay free to poll secondStarted and
    // click cancel. An atomic flag carries the start across the threads.
    QObject::connect(
        downloader, &TUpdateDownloader::ItemStarted, downloader,
        [&](int job) {
            if (job == 1) {
                secondStarted = true;
                cancelClicked.Wait(std::chrono::seconds(20));
            }
        },
        Qt::DirectConnection);
    // Releasing the hold lets job 0 finish and job 1 begin.
    FServer.HoldsReleased.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondStarted.load(); }, 20000));
    FWindow->btnOK->click();
    // Opening the gate after the click lets job 1 run to its end. The cancel then keeps job 2,
    // MIME, from ever being requested.
    cancelClicked.Open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !FWindow->Downloading(); }, 30000));
    EXPECT_EQ(InstalledVersion("HTMLTagDB.db"), "1.1");
    EXPECT_EQ(InstalledVersion("HTTPStatusCodeDB.db"), "1.1") << "the file in progress finishes";
    EXPECT_EQ(InstalledVersion("MIMETypeDB.db"), "1.0");
    EXPECT_EQ(FServer.Requests("/downloads/MIMETypeDB.db"), 0);
    // Finished rows leave the list. The one never fetched stays ticked for a later run.
    EXPECT_EQ(Rows(), QStringList({"MIME Type database"}));
    EXPECT_EQ(Row("MIME Type database")->checkState(0), Qt::Checked);
    EXPECT_EQ(FWindow->lblDownloadStatus->text(), "The download has been cancelled");
    EXPECT_EQ(FWindow->btnOK->text(), "Close");
    EXPECT_TRUE(AppSettings->FFilesToUpdate.isEmpty());
    EXPECT_FALSE(AppSettings->FLastUpdate.isValid()) << "a cancelled run is no completed update";
    EXPECT_TRUE(FWindow->isVisible());
    Screenshot("update-cancelled");
    FWindow->btnOK->click();
    EXPECT_FALSE(FWindow->isVisible());
}

TEST_F(UpdateManagerTest, UntickedRowsStayAndTheLanguageSwitchRenamesTheRows)
{
    Install("HTMLTagDB.db", 1, 0);
    Install("CSSTagDB.db", 1, 0);
    FServer.SetFile("/downloads/CSSTagDB.db", TestReferenceDatabaseBytes("CSSTagDB.db", std::pair{1, 1}));
    CheckAndShow("Quillet,1.0.0.0|HTML Tag Database,1.1|CSS Tag Database,1.1");
    ASSERT_EQ(Rows(), QStringList({"HTML Tag database", "CSS Tag database"}));

    // The German button renames the rows and the button captions and switches the current language
    // setting. The English button below restores the English texts.
    FWindow->btnGerman->click();
    EXPECT_EQ(Rows(), QStringList({"HTML Tag Datenbank", "CSS Tag Datenbank"}));
    EXPECT_EQ(FWindow->btnUpdateApplication->text(), "Jetzt aktualisieren");
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    Screenshot("update-german");
    FWindow->btnEnglish->click();
    EXPECT_EQ(Rows(), QStringList({"HTML Tag database", "CSS Tag database"}));
    EXPECT_EQ(FWindow->btnUpdateApplication->text(), "Update now");

    // The server has no HTML file, and a zero request count shows the unticked row was skipped
    // rather than failed. CSS installs and leaves the list, so only the unticked row remains.
    Row("HTML Tag database")->setCheckState(0, Qt::Unchecked);
    ASSERT_TRUE(Update());
    EXPECT_EQ(FServer.Requests("/downloads/HTMLTagDB.db"), 0);
    EXPECT_EQ(InstalledVersion("HTMLTagDB.db"), "1.0");
    EXPECT_EQ(InstalledVersion("CSSTagDB.db"), "1.1");
    EXPECT_EQ(Rows(), QStringList({"HTML Tag database"}));
}

} // namespace

#include "tst_frmUpdateManager.moc"
