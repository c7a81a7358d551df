// The image download wizard, real and offscreen: its five steps, the image
// types of the crawl with their details from the MIME type reference
// database, the downloads from a server of the test on 127.0.0.1 into the
// host folder (per-type folders, extensions, the user agent of the program),
// the log, a cancel while a server stalls, the language switch, and a
// screenshot of every step.

#include "fixtures/uTestServices.h"
#include "settings/uAppSettingsObject.h"
#include "resultdb/uConnectionDefinitions.h"
#include "common/uMessageDialogs.h"
#include "imagedownload/ufrmDownloadImages.h"

#include "support/TestHome.h"
#include "fixtures/uTestDownloadServer.h"
#include "fixtures/uTestReferenceDatabase.h"
#include "support/TestResults.h"
#include "fixtures/uTestResultDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture on top of TResultDatabaseTest, which supplies the result database whose file is handed
// to the wizard as DBFileName.
class DownloadImagesTest : public TResultDatabaseTest
{
protected:
    void SetUp() override
    {
        TResultDatabaseTest::SetUp();
        // Clears this folder under the documents path, so nothing left by an earlier run is found
        // there.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        ASSERT_TRUE(FServer.Start());
        ASSERT_TRUE(FTarget.isValid());
        FServices = std::make_unique<TTestServices>();
        AppSettings->FCurrentLanguageID = lIdEnglish;
        AppSettings->FCurrentUserAgent = QStringLiteral("QuilletTest/7.1 (user agent of the settings)");
        AppSettings->FHTTPConnectionReadTimeOut = 60000;
        // Every message dialog is answered Ok at once, so no modal box can block a test.
        SetMessageDialogHook([](TMessageKind, const QString &, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        MakeMIMETypeDatabase();
    }
    void TearDown() override
    {
        // The window goes first; only then are stalls released, the server stopped and the
        // services reset.
        FWindow.reset();
        SetMessageDialogHook({});
        // Releasing stalls before Stop lets a handler still held on the stall gate finish.
        FServer.ReleaseStalls();
        FServer.Stop();
        FServices.reset();
        TResultDatabaseTest::TearDown();
    }

    // Builds MIMETypeDB.db in the settings folder with two types only; image/gif is left out, so
    // its row in the wizard has empty details.
    void MakeMIMETypeDatabase()
    {
        const QString path = AppSettings->SettingsFolder + "MIMETypeDB.db";
        QDir().mkpath(AppSettings->SettingsFolder);
        ASSERT_TRUE(Succeeded(MakeTestReferenceDatabase(path, "MIMETypeDB.db", std::pair{1, 0})));
        TDBConnection c(ProgramDatabases::Definition("MIMETypeFixture", path, QString::fromLatin1(DefaultDatabasePassword)));
        QSqlQuery q(c.Database());
        // Columns are MIME type, extension list, German description and English description; the
        // wizard shows the description of the current language, as the language test checks.
        const std::vector<std::vector<const char *>> rows = {
            {"image/jpeg", "*.jpg,*.jpeg", "JPEG-Bild", "JPEG image"},
            {"image/png", "*.png", "PNG-Bild", "PNG image"},
        };
        for (const auto &row : rows) {
            ASSERT_TRUE(q.prepare("INSERT INTO MIMETypeTable(MIMETYPE, EXTENSION, BESCHREIBUNG, EXPLANATION) "
                                  "VALUES (:M, :E, :B, :X)"));
            q.bindValue(":M", row[0]);
            q.bindValue(":E", row[1]);
            q.bindValue(":B", row[2]);
            q.bindValue(":X", row[3]);
            ASSERT_TRUE(q.exec());
        }
    }

    // Serves bytes at path and records the URL with its MIME type in AnalyseResultURLTable, the
    // rows from which the wizard takes what to download.
    void Offer(const std::string &path, const QByteArray &bytes, const QString &mimeType)
    {
        FServer.SetFile(path, bytes);
        TDBConnection connection(TestResultDatabaseDefinition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.prepare("INSERT INTO AnalyseResultURLTable(URL, MIMETYPE) VALUES (:U, :M)"));
        query.bindValue(":U", FServer.URL(QString::fromStdString(path)));
        query.bindValue(":M", mimeType);
        ASSERT_TRUE(query.exec());
    }

    void Open(const QStringList &mimeTypes)
    {
        FWindow = std::make_unique<TfrmDownloadImages>();
        FWindow->DBFileName = FFile;
        FWindow->MimeTypeList = mimeTypes;
        FWindow->HostName = QStringLiteral("127.0.0.1");
        FWindow->show();
        QCoreApplication::processEvents();
        // The wizard later adds the host name as a subfolder of this destination; Target builds
        // expected paths the same way.
        FWindow->edDestinationFolder->setText(FTarget.path());
    }

    // Column 0 of every row, in the order the wizard listed them.
    QStringList ListedTypes() const
    {
        QStringList types;
        for (int i = 0; i < FWindow->lvMIMETypes->topLevelItemCount(); ++i)
            types << FWindow->lvMIMETypes->topLevelItem(i)->text(0);
        return types;
    }
    QString Log() const { return FWindow->memLOG->toPlainText(); }
    QString Target(const QString &relative) const { return FTarget.filePath("127.0.0.1/" + relative); }

    void Screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        // Several LayoutRequest passes let nested layouts settle before the grab.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        FWindow->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    TTestDownloadServer FServer;
    QTemporaryDir FTarget;
    std::unique_ptr<TTestServices> FServices;
    std::unique_ptr<TfrmDownloadImages> FWindow;
};

TEST_F(DownloadImagesTest, FiveStepsFromTheImageTypesToTheLog)
{
    // Distinct sizes and fill bytes, so each saved file can be matched to what was served.
    const QByteArray png(30000, 'p'), jpeg(1200, 'j'), gif(40, 'g');
    Offer("/img/a.png", png, "image/png");
    // The URL has no extension; the saved file is expected as photo.jpg, the first entry of
    // "*.jpg,*.jpeg".
    Offer("/img/photo", jpeg, "image/jpeg");
    Offer("/img/anim.gif", gif, "image/gif");
    // The empty entry and text/html are expected to drop out, while IMAGE/JPEG and
    // application/x-image-like stay, so the filter ignores case and does not need the image/
    // prefix.
    Open({"", "image/gif", "IMAGE/JPEG", "image/png", "text/html", "application/x-image-like"});

    struct TStep {
        const char *title;
        bool back, next;
        const char *third;
        const char *screenshot;
    };
    // Only the first three pages are stepped through by hand; the progress and finished pages come
    // from the download itself.
    const std::vector<TStep> steps = {
        {"Welcome", false, true, "Cancel", "download-welcome"},
        {"MIME Type selection", true, true, "Cancel", "download-mimetypes"},
        {"Download", true, true, "Cancel", "download-destination"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].title);
        EXPECT_EQ(FWindow->CurrentPage(), int(i));
        EXPECT_EQ(FWindow->lblTitle->text(), steps[i].title);
        EXPECT_EQ(FWindow->btnBack->isVisible(), steps[i].back);
        EXPECT_EQ(FWindow->btnNext->isVisible(), steps[i].next);
        EXPECT_EQ(FWindow->btnCancel->text(), steps[i].third);
        // The current step's label counts as bold through either its font or its style sheet.
        EXPECT_TRUE(FWindow->lblSteps[i]->font().bold() || FWindow->lblSteps[i]->styleSheet().contains("bold"));
        Screenshot(steps[i].screenshot);
        if (i == 1) {
            // Back and forth.
            FWindow->btnBack->click();
            EXPECT_EQ(FWindow->CurrentPage(), 0);
            FWindow->btnNext->click();
        }
        if (i < steps.size() - 1)
            FWindow->btnNext->click();
    }

    // Only image types, in list order, ticked, with their details.
    ASSERT_EQ(ListedTypes(), QStringList({"image/gif", "IMAGE/JPEG", "image/png", "application/x-image-like"}));
    QTreeWidget &list = *FWindow->lvMIMETypes;
    // IMAGE/JPEG shows the details stored for image/jpeg, so the lookup in the database ignores
    // case.
    EXPECT_EQ(list.topLevelItem(1)->text(1), "*.jpg,*.jpeg");
    EXPECT_EQ(list.topLevelItem(1)->text(2), "JPEG image");
    EXPECT_EQ(list.topLevelItem(0)->text(1), "");
    EXPECT_EQ(list.topLevelItem(2)->checkState(0), Qt::Checked);
    // Unticking GIF must keep the gif file from being requested at all, as checked below.
    list.topLevelItem(0)->setCheckState(0, Qt::Unchecked); // no GIFs
    EXPECT_TRUE(FWindow->cbSeparateFolders->isChecked());

    FWindow->btnNext->click(); // the downloads start
    EXPECT_EQ(FWindow->lblTitle->text(), "Progress");
    EXPECT_FALSE(FWindow->btnNext->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->CurrentPage() == TfrmDownloadImages::wpFinished; }, 30000));
    EXPECT_EQ(FWindow->btnCancel->text(), "Close");
    EXPECT_EQ(FileBytes(Target("image_png/a.png")), png);
    // Folder names are the MIME type with its slash replaced and its case kept: IMAGE/JPEG gives
    // IMAGE_JPEG.
    EXPECT_EQ(FileBytes(Target("IMAGE_JPEG/photo.jpg")), jpeg);
    EXPECT_FALSE(QFileInfo::exists(Target("image_gif")));
    EXPECT_EQ(FServer.Requests("/img/anim.gif"), 0);
    EXPECT_EQ(FServer.UserAgent("/img/a.png"), AppSettings->FCurrentUserAgent.toStdString());
    // After the run the field shows the destination plus the host folder and a trailing slash.
    EXPECT_EQ(FWindow->edDestinationFolder->text(), QDir(FTarget.path()).filePath("127.0.0.1") + "/");
    for (QProgressBar *bar : {FWindow->pbFile, FWindow->pbMIMEType, FWindow->pbOverall})
        EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(FWindow->pbOverall->maximum(), 4);
    const QString log = Log();
    EXPECT_TRUE(log.contains("Created folder " + Target("image_png"))) << log.toStdString();
    EXPECT_TRUE(log.contains("Downloading a.png from http://127.0.0.1")) << log.toStdString();
    EXPECT_TRUE(log.contains("Downloading photo.jpg from http://127.0.0.1")) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith("The download has been finished successfully.")) << log.toStdString();
    Screenshot("download-finished");

    // On the finished page the third button reads Close and hides the window.
    FWindow->btnCancel->click();
    EXPECT_FALSE(FWindow->isVisible());
}

TEST_F(DownloadImagesTest, CancelWhileAServerStallsShowsTheCancellationAndKeepsTheWindowResponsive)
{
    Offer("/img/1.png", QByteArray(100, '1'), "image/png");
    // The large middle file is stalled by the server, so the run stops between a finished and an
    // untouched file.
    Offer("/img/2.png", QByteArray(200000, '2'), "image/png");
    Offer("/img/3.png", QByteArray(100, '3'), "image/png");
    FServer.Stall("/img/2.png");
    Open({"image/png"});
    // Without per-type folders files land right in the host folder, which Target("1.png") relies
    // on.
    FWindow->cbSeparateFolders->setChecked(false);
    // Three clicks go from Welcome through type selection and destination to the progress page,
    // where the downloads start.
    for (int i = 0; i < 3; ++i)
        FWindow->btnNext->click();
    ASSERT_EQ(FWindow->CurrentPage(), TfrmDownloadImages::wpProgress);
    // Once the server holds 2.png, 1.png is done and 3.png not yet begun.
    ASSERT_TRUE(QTest::qWaitFor([this] { return FServer.StallReached.IsOpen(); }, 20000));
    // The window keeps painting while the download waits.
    QTest::qWait(300);
    EXPECT_TRUE(FWindow->lblStatus->text().contains("2.png")) << FWindow->lblStatus->text().toStdString();
    Screenshot("download-progress");
    FWindow->btnCancel->click();
    // Cancelled is set by the click itself, before the download work has finished.
    EXPECT_TRUE(FWindow->Cancelled);
    ASSERT_TRUE(QTest::qWaitFor([this] { return FWindow->CurrentPage() == TfrmDownloadImages::wpFinished; }, 10000));
    EXPECT_TRUE(Log().trimmed().endsWith("The download has been cancelled")) << Log().toStdString();
    EXPECT_EQ(FileBytes(Target("1.png")), QByteArray(100, '1'));
    // No partial 2.png is left behind, and 3.png is never requested.
    EXPECT_FALSE(QFile::exists(Target("2.png")));
    EXPECT_EQ(FServer.Requests("/img/3.png"), 0);
}

TEST_F(DownloadImagesTest, WithoutADatabaseTheWindowClosesAtOnce)
{
    // DBFileName stays unset; the window is expected to close itself within 5 s, with any message
    // answered Ok by the hook.
    FWindow = std::make_unique<TfrmDownloadImages>();
    FWindow->MimeTypeList = {"image/png"};
    FWindow->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !FWindow->isVisible(); }, 5000));
}

TEST_F(DownloadImagesTest, TheLanguageSwitchChangesTextsAndDescriptions)
{
    Open({"image/jpeg"});
    FWindow->btnNext->click();
    // The language button changes the program-wide setting, not only this window's texts.
    FWindow->btnGerman->click();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_EQ(FWindow->windowTitle(), "Bilder herunterladen ...");
    EXPECT_EQ(FWindow->btnNext->text(), "Weiter");
    // The description now comes from the German column of the reference database.
    EXPECT_EQ(FWindow->lvMIMETypes->topLevelItem(0)->text(2), "JPEG-Bild");
    Screenshot("download-german");
    FWindow->btnEnglish->click();
    EXPECT_EQ(FWindow->windowTitle(), "Download images ...");
    EXPECT_EQ(FWindow->lvMIMETypes->topLevelItem(0)->text(2), "JPEG image");
}

} // namespace
