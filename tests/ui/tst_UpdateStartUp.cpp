// The update function as the program starts (TDesktopProgram, splash screen
// and all): a first start with the default settings asks nobody and shows
// nothing; a due check that fails is named in the status bar, never in a box;
// the update manager says where to set an update server when none is
// configured and checks on request against one of the test on 127.0.0.1; no
// box at start-up opens behind the splash screen; a reference database with a database trigger in the settings folder is
// refused at start without its trigger running.

#include "common/uMessageDialogs.h"
#include "fixtures/uTestDownloadServer.h"
#include "fixtures/uTestHTTPServer.h"
#include "fixtures/uTestReferenceDatabase.h"
#include "mainwindow/uSplashScreen.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "settings/uAppSettingsObject.h"
#include "settings/uReferenceDatabases.h"
#include "support/TestHome.h"
#include "support/TestModal.h"
#include "updatemanager/ufrmUpdateManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The path of the version file on the test download server. Tests that set, remove or count
// requests for it use this one constant, so the request counts match the file the program reads.
const std::string VersionFile = "/downloads/versioninfo.udf";


// Saves a PNG of the widget under the build's screenshot folder. The folder is made first, because
// QImage::save returns false when the folder is missing.
void Screenshot(QWidget &window, const QString &name)
{
    QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    // Posted layout requests are sent five times, because a layout pass of a nested widget can
    // post another request. The picture then shows the widgets laid out for their current texts,
    // not their sizes from before a caption changed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

class UpdateStartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes the folder that the program writes into under the test home, so no settings or
        // results of an earlier test carry over.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        // Every message box goes through this hook and none opens. Its text is collected, and if
        // the splash screen is visible at that moment the text is also noted as a box that would
        // open behind the splash. The answer is always Ok, so start-up goes on.
        SetMessageDialogHook([this](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
            FMessages << text;
            if (FProgram && FProgram->Splash() && FProgram->Splash()->isVisible())
                FBoxesBehindSplash << text;
            return QMessageBox::Ok;
        });
        // Where the program keeps its settings, learnt from one program; then
        // the delivered reference databases are put there as an installation
        // does, and its settings file goes: the next start is a first one.
        {
            // A program is built and destroyed in this scope only to learn where its settings
            // live. The paths are copied inside the scope, because the program's services own
            // AppSettings and end with it.
            TDesktopProgram program;
            FSettingsFolder = AppSettings->SettingsFolder;
            FSettingsFile = AppSettings->SettingsFileName;
        }
        // With the settings file gone, the next Launch is a first start with the default settings.
        // The reference databases are then put into the settings folder, and each one must exist
        // before any test runs.
        QFile::remove(FSettingsFile);
        ReferenceDatabases::CopyMissing(QStringLiteral(QUILLET_REFDATA_DIR), FSettingsFolder);
        for (const QString &name : ReferenceDatabases::FileNames())
            ASSERT_TRUE(ReferenceDatabases::FileExists(FSettingsFolder, name)) << name.toStdString();
        // Drops any text the learning program raised, so each test counts only its own boxes.
        FMessages.clear();
    }
    void TearDown() override
    {
        // Quit runs while the hook is still set, so a box raised while the window closes is
        // collected instead of opening.
        Quit();
        SetMessageDialogHook({});
    }

    // The program starts as `quillet` starts it; `arrange` changes its settings first.
    void Launch(const std::function<void()> &arrange = {})
    {
        // The order matters. The program is built first because it creates the services behind
        // AppSettings. Then the language is forced to English, which the expected texts need. Then
        // `arrange` may change the settings, and only then does Start read them.
        FProgram = std::make_unique<TDesktopProgram>();
        FWindow = &FProgram->Window();
        AppSettings->FCurrentLanguageID = lIdEnglish;
        if (arrange)
            arrange();
        FProgram->Start();
        // A fixed 400 ms wait lets the queued start-up steps run, among them a due update check,
        // before the test looks at boxes and the status bar.
        QTest::qWait(400); // the start-up's queued steps run
    }
    void Quit()
    {
        // CloseWithoutAsking avoids the close question. FWindow is cleared because the window
        // belongs to the program that has just been destroyed.
        if (FProgram)
            FWindow->CloseWithoutAsking();
        FProgram.reset();
        FWindow = nullptr;
    }
    // The status bar's line of the update check and its whole text (its tooltip); empty when hidden.
    QString UpdateStatus() const
    {
        // isVisibleTo(FWindow) asks whether the label is shown within the main window, independent
        // of whether the window itself is on screen. A hidden label reads as an empty text.
        return FWindow->lblUpdateStatus->isVisibleTo(FWindow) ? FWindow->lblUpdateStatus->text() : QString();
    }
    QString UpdateStatusText() const
    {
        return FWindow->lblUpdateStatus->isVisibleTo(FWindow) ? FWindow->lblUpdateStatus->toolTip() : QString();
    }

    QString FSettingsFolder, FSettingsFile;
    QStringList FMessages;
    // Texts collected by the hook while the splash screen was visible; every test that checks it
    // expects it empty.
    QStringList FBoxesBehindSplash; // shown while the splash screen (always on top) was up
    std::unique_ptr<TDesktopProgram> FProgram;
    TfrmQuillet *FWindow = nullptr;
};

TEST_F(UpdateStartUpTest, AFirstStartAsksNobodyAndShowsNothing)
{
    // Counts calls of the replaced online check. A first start without an update server must make
    // none.
    int onlineChecks = 0;
    Launch([&onlineChecks] {
        AppSettings->FOnlineCheck = [&onlineChecks] {
            ++onlineChecks;
            return true;
        };
    });
    EXPECT_TRUE(AppSettings->FUpdateServerURL.isEmpty());
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
    EXPECT_EQ(onlineChecks, 0) << "without an update server nothing is tried";
    EXPECT_EQ(UpdateStatus(), "");
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_TRUE(FWindow->acLaunchUpdateManager->isEnabled()) << "the update manager opens at any time";
    Screenshot(*FWindow, "start-first");
}

TEST_F(UpdateStartUpTest, ADueCheckThatFailsIsNamedInTheStatusBarWithoutABox)
{
    // ClosedPort gives a loopback port where nothing listens, so the check fails at connecting and
    // needs no network.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/").arg(TTestHTTPServer::ClosedPort());
    struct TCase {
        const char *what;
        bool online;
        QString line;    // in the status bar
        QString english; // its tooltip
        const char *german;
    };
    const std::vector<TCase> cases = {
        {"a server on a closed port", true, "Update check failed",
         "Update check failed: no update information could be retrieved from " + closed + ".",
         "Updateprüfung fehlgeschlagen: Von "},
        {"no connection", false, "Update check skipped", "Update check skipped: there is no connection to the internet.",
         "Updateprüfung übersprungen: Es besteht"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        FMessages.clear();
        Launch([&] {
            AppSettings->FUpdateServerURL = closed;
            AppSettings->FAllowPlainHTTPUpdates = true;
            AppSettings->FUpdateIntervall = uiDaily; // never updated: due
            // The online check answers with the case's value. True lets the check reach the closed
            // port and fail; false makes the program skip the check.
            AppSettings->FOnlineCheck = [&c] { return c.online; };
        });
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
        EXPECT_EQ(UpdateStatus(), c.line);
        EXPECT_EQ(UpdateStatusText(), c.english);
        // The status line takes the progress bar's place, and the window keeps its size of 1180 by
        // 720 pixels.
        EXPECT_FALSE(FWindow->pbPercentage->isVisibleTo(FWindow)) << "the line stands in its place";
        EXPECT_EQ(FWindow->size(), QSize(1180, 720)) << "the line does not widen the window";
        if (c.online)
            Screenshot(*FWindow, "start-update-check-failed");
        // Switching to German rewrites the tooltip. Only its beginning is compared, because the
        // rest of the German text is not given in the table.
        FWindow->SetLanguage(lIdGerman);
        EXPECT_TRUE(UpdateStatusText().startsWith(QString::fromUtf8(c.german))) << UpdateStatusText().toStdString();
        // Each case ends its program, so the next Launch builds a fresh one that reads the same
        // settings folder.
        Quit();
    }
}

TEST_F(UpdateStartUpTest, TheQuestionWhetherToUpdateIsNotHiddenBehindTheSplashScreen)
{
    TTestDownloadServer server;
    // The served version file lists a version of the program that is newer than the running one,
    // so the start-up check finds an update and asks a question.
    server.SetFile(VersionFile, "Quillet-Installer.exe,99.0.0.0,10|HTML Tag Database,0.1");
    ASSERT_TRUE(server.Start());
    Launch([&server] {
        AppSettings->FUpdateServerURL = server.BaseURL() + "/";
        AppSettings->FAllowPlainHTTPUpdates = true;
        // uiStartUp makes the check run at every start, so this start checks.
        AppSettings->FUpdateIntervall = uiStartUp;
        AppSettings->FOnlineCheck = [] { return true; };
    });
    // One request and one question, raised after the splash screen was gone.
    EXPECT_EQ(server.Requests(VersionFile), 1);
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join("\n").toStdString();
    EXPECT_TRUE(FMessages[0].contains("Would you like to update to Version 99.0.0.0")) << FMessages[0].toStdString();
    EXPECT_TRUE(FBoxesBehindSplash.isEmpty());
    EXPECT_EQ(UpdateStatus(), "");
}

TEST_F(UpdateStartUpTest, TheUpdateManagerWithoutAServerSaysWhereToSetOne)
{
    Launch();
    QString description, button, afterClick, closeButton;
    bool enabled = false, closedByButton = false;
    // RunModal triggers the action and runs the callback while the modal update manager is open.
    // It returns the window, or null when none opened.
    ASSERT_TRUE(RunModal<TfrmUpdateManager>(FWindow->acLaunchUpdateManager, [&](TfrmUpdateManager &w) {
        description = w.lblUpdateDescription->text();
        button = w.btnUpdateApplication->text();
        enabled = w.btnUpdateApplication->isEnabled();
        Screenshot(w, "update-manager-no-server");
        // Without a server, the click leaves the description unchanged; the checks below compare
        // the text read before the click with the one read after it.
        w.btnUpdateApplication->click();
        afterClick = w.lblUpdateDescription->text();
        closeButton = w.btnOK->text();
        w.btnOK->click();
        // Visibility is read right after the click on the close button, still inside the modal
        // run.
        closedByButton = !w.isVisible();
    }) != nullptr);
    EXPECT_EQ(description, "No update server is configured, so nothing is checked. Enter its address in Settings > "
                           "Analyser > Services, field \"Update server\", then click \"Check for updates\".");
    EXPECT_EQ(button, "Check for updates");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(afterClick, description);
    EXPECT_EQ(closeButton, "Close");
    EXPECT_TRUE(closedByButton);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
    EXPECT_EQ(UpdateStatus(), "");
}

TEST_F(UpdateStartUpTest, TheUpdateManagerChecksOnRequest)
{
    TTestDownloadServer server;
    ASSERT_TRUE(server.Start());
    Launch([&server] {
        AppSettings->FUpdateServerURL = server.BaseURL() + "/";
        AppSettings->FAllowPlainHTTPUpdates = true;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        // With uiNone the program makes no check of its own, so before the manager opens the
        // server has counted no request at all.
        AppSettings->FUpdateIntervall = uiNone; // no check of its own
        AppSettings->FOnlineCheck = [] { return true; };
    });
    EXPECT_EQ(server.AllRequests(), 0);

    struct TStep {
        const char *what;
        QByteArray versionFile; // empty: none on the server
        QString description;
        QStringList rows;
        QString button;
    };
    const std::vector<TStep> steps = {
        {"no version file", {}, "No update information could be retrieved from " + server.BaseURL() + "/.", {},
         "Check for updates"},
        {"nothing newer", "HTML Tag Database,0.1|CSS Tag Database,0.1", "Your software is up to date.", {},
         "Check for updates"},
        {"a newer database", "HTML Tag Database,99.0|CSS Tag Database,0.1", "", {"HTML Tag database"}, "Update now"},
    };
    QString before;
    std::vector<QString> descriptions, buttons;
    std::vector<QStringList> rows;
    ASSERT_TRUE(RunModal<TfrmUpdateManager>(FWindow->acLaunchUpdateManager, [&](TfrmUpdateManager &w) {
        before = w.lblUpdateDescription->text();
        // Each step changes the server's version file and then clicks once. One click is one
        // request, so the three steps give the three requests checked after the run.
        for (const TStep &step : steps) {
            if (step.versionFile.isEmpty())
                server.RemoveFile(VersionFile);
            else
                server.SetFile(VersionFile, step.versionFile);
            w.btnUpdateApplication->click();
            descriptions.push_back(w.lblUpdateDescription->text());
            buttons.push_back(w.btnUpdateApplication->text());
            QStringList listed;
            for (int i = 0; i < w.lvUpdates->topLevelItemCount(); ++i)
                listed << w.lvUpdates->topLevelItem(i)->text(0);
            rows.push_back(listed);
        }
        w.close();
    }) != nullptr);
    EXPECT_EQ(before, "Nothing new is listed. Click \"Check for updates\" to ask the update server " + server.BaseURL() +
                          "/.");
    ASSERT_EQ(descriptions.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        // The third step's description is empty in the table and is not compared; its listed rows
        // and its button text are.
        if (!steps[i].description.isEmpty()) {
            EXPECT_EQ(descriptions[i], steps[i].description);
        }
        EXPECT_EQ(rows[i], steps[i].rows);
        EXPECT_EQ(buttons[i], steps[i].button);
    }
    EXPECT_EQ(server.Requests(VersionFile), 3);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
}

TEST_F(UpdateStartUpTest, AReferenceDatabaseWithATriggerIsRefusedAtStartWithoutRunningIt)
{
    // The delivered HTML tag database is deleted and replaced, at the path the program reads, by
    // one that holds a connect trigger.
    const QString file = ReferenceDatabases::FilePath(FSettingsFolder, ReferenceDatabases::HTMLTagDB);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(MakeReferenceDatabaseWithConnectTrigger(file, ReferenceDatabases::HTMLTagDB, {1, 1}).Ok());
    Launch();
    EXPECT_TRUE(FWindow->isVisible());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains("holds database triggers (RECORDCONNECT)")) << FMessages[0].toStdString();
    EXPECT_TRUE(FMessages[0].contains(file)) << FMessages[0].toStdString();
    EXPECT_TRUE(FBoxesBehindSplash.isEmpty());
    Quit();
    // Zero runs after the program has quit: the file was refused at start without its trigger
    // firing.
    EXPECT_EQ(TriggerRuns(file), 0);
}

} // namespace
