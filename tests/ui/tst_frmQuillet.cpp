// The main window with a real crawl of a small site served on 127.0.0.1:
// start, progress, the end of a crawl by itself and by Cancel, the language
// switch, reopening the database written and closing during a crawl or a
// reload. Each test leaves a screenshot of the window under the build folder.

#include "uAlertWindow.h"
#include "uAppSettingsObject.h"
#include "uConnectionDefinitions.h"
#include "uCrawlMessages.h"
#include "uDomainCrawler32.h"
#include "uFirebirdEmbedded.h"
#include "uMessageDialogs.h"
#include "uResultDBReader.h"
#include "uResultTreeView.h"
#include "uResultViewModel.h"
#include "uTestHTTPServer.h"
#include "uURLRowStatements.h"
#include "ufrmLoadDatabaseProgress.h"
#include "ufrmQuillet.h"
#include "TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Stands in for the desktop's browser and mail program: records what would have been opened.
class TOpenedURLs : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl &url) { Opened << url; }
};

struct TShownMessage
{
    TMessageKind Kind;
    QString Text;
};

// Waits, letting events run, until done() holds; false when the bound ran out.
bool WaitFor(const std::function<bool()> &done, int boundMs = 60000)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        auto &s = FServer.Server();
        s.Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>Home</title><link rel=\"stylesheet\" href=\"/style.css\"></head><body>"
                            "<a href=\"/a.html\">a</a> <a href=\"/b.html\">b</a> <a href=\"/missing.html\">m</a>"
                            "</body></html>",
                            "text/html; charset=UTF-8");
        });
        s.Get("/a.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>A</title></head><body><a href=\"/c.html\">c</a> "
                            "<a href=\"/b.html\">b</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        for (const char *path : {"/b.html", "/c.html"})
            s.Get(path, [](const httplib::Request &, httplib::Response &res) {
                res.set_content("<html><head><title>Page</title></head><body>x</body></html>", "text/html; charset=UTF-8");
            });
        s.Get("/style.css", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("body { color: black; }", "text/css");
        });
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        s.Get("/moved-to-missing", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("/missing.html", 301);
        });
        s.Get("/go-localhost", [this](const httplib::Request &, httplib::Response &res) {
            res.set_redirect(QStringLiteral("http://localhost:%1/").arg(FServer.Port()).toStdString(), 301);
        });
        // A crawl that does not end by itself: one page answers only when the test
        // ends. It lives in a folder because root-relative links are joined to
        // the start URL, which must therefore be a folder.
        s.Get("/hang/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body><a href=\"/hang.html\">h</a> <a href=\"/a.html\">a</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        s.Get("/hang/a.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body><a href=\"/b.html\">b</a></body></html>", "text/html; charset=UTF-8");
        });
        s.Get("/hang/b.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body>b</body></html>", "text/html; charset=UTF-8");
        });
        s.Get("/hang/hang.html", [this](const httplib::Request &, httplib::Response &res) {
            FServer.Stalls().Wait(std::chrono::seconds(30));
            res.set_content("<html></html>", "text/html");
        });
        ASSERT_TRUE(FServer.Start());

        SetMessageDialogHook([this](TMessageKind kind, const QString &text, QMessageBox::StandardButtons) {
            FMessages.push_back({kind, text});
            return FAnswer;
        });
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &FOpened, "open");

        FWindow = std::make_unique<TfrmQuillet>();
        ASSERT_NE(AppSettings, nullptr);
        ASSERT_NE(DomainCrawler, nullptr);
        FWindow->StartUp(nullptr);
        AppSettings->FNumberOfThreads = 3;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 2;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FHTTPConnectionTimeOut = 3000;
        AppSettings->FUseNotifications = true;
        AppSettings->FnmInfoPanel = true;
        AppSettings->FnmMessageDialog = false;
        AppSettings->FnmNotificationSound = false;
        FWindow->SetLanguage(lIdEnglish);
        FWindow->show();
    }

    void TearDown() override
    {
        FAnswer = QMessageBox::Yes;
        if (FWindow && AppSettings)
            FWindow->close();
        FWindow.reset();
        FServer.Stop();
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        SetMessageDialogHook({});
    }

    void Screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        // Layouts are redone on a posted request: let a caption change show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        FWindow->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    TResultViewModel &Model() { return *FWindow->FResultModel; }
    std::set<QString> ShownURLs()
    {
        std::set<QString> urls;
        for (int row = 0; row < Model().rowCount(); ++row)
            urls.insert(Model().data(Model().index(row, 0)).toString());
        return urls;
    }
    QString Panel(int i) { return FWindow->FStatusPanels[i]->text(); }
    QString AlertText() { return FWindow->FAlertWindow->Text(); }

    // Types url into the field and starts the analysis.
    void Start(const QString &url)
    {
        FWindow->cbURL->setEditText(url);
        FWindow->acGetSiteStructure->trigger();
    }
    bool WaitUntilIdle() { return WaitFor([] { return AppSettings && AppSettings->FAppMode == amIdle; }); }

    // Crawls the site to its end and returns its result database.
    QString CrawlToTheEnd()
    {
        Start(FServer.URL("/"));
        EXPECT_TRUE(WaitUntilIdle());
        return DomainCrawler->FResultDataBaseFileName;
    }

    // The domain row that a reopened file needs (written by the domain worker
    // where the crawl has one).
    static void EnsureDomainRow(const QString &file, const QString &url)
    {
        TResultDBReader db(file);
        if (db.Scalar("SELECT COUNT(*) FROM AnalyseResultDomainTable").toInt() > 0)
            return;
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.prepare("INSERT INTO AnalyseResultDomainTable(DOMAINURL) VALUES (:URL)"));
        q.bindValue(":URL", url);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Adds n more URL rows, so that reading the file back takes a while.
    static void AddURLRows(const QString &file, int n)
    {
        TResultDBReader db(file);
        ASSERT_TRUE(db.Database().transaction());
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.prepare(URLRowStatements::NewURLRowStatement(false)));
        for (int i = 0; i < n; ++i) {
            URLRowStatements::BindNewURLRow(q, QStringLiteral("http://127.0.0.1:1/bulk/%1.html").arg(i), QString(), 0);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(db.Database().commit());
    }

    // Presses the reload window's Cancel once at least `rows` records are in.
    void CancelReloadAfter(qsizetype rows, const std::function<void()> &action)
    {
        auto *poll = new QTimer(FWindow.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, rows, action] {
            if (DomainCrawler && DomainCrawler->ResultURLDictionary->Count() >= rows) {
                poll->stop();
                action();
            }
        });
        poll->start(1);
    }

    TOpenedURLs FOpened;
    std::vector<TShownMessage> FMessages;
    QMessageBox::StandardButton FAnswer = QMessageBox::Ok;
    TTestHTTPServer FServer;
    std::unique_ptr<TfrmQuillet> FWindow;
};

TEST_F(MainWindowTest, CrawlEndsByItselfAndShowsEveryRow)
{
    const QString typed = QStringLiteral("127.0.0.1:%1/").arg(FServer.Port());
    Start(typed);
    const QString url = FServer.URL("/");
    EXPECT_EQ(FWindow->cbURL->currentText(), url) << "http:// is put in front";
    EXPECT_EQ(DomainCrawler->FAnalyseURL, url);
    EXPECT_TRUE(FWindow->btnStart->isHidden());
    EXPECT_FALSE(FWindow->btnStop->isHidden());
    EXPECT_EQ(FWindow->tbpSpiderPager->currentIndex(), 1);

    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() > 0; }));
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_FALSE(DomainCrawler->FCancelled);
    EXPECT_EQ(AlertText(), "The analysis of the website has been successfully finished.");
    EXPECT_TRUE(FMessages.empty());
    const QString base = FServer.BaseURL();
    EXPECT_EQ(ShownURLs(), std::set<QString>({url, base + "/a.html", base + "/b.html", base + "/c.html",
                                              base + "/missing.html", base + "/style.css"}));
    EXPECT_EQ(qint64(Model().rowCount()), DomainCrawler->FProgressData->FAdded.load());
    EXPECT_EQ(Panel(1), QStringLiteral("URL's in Database: %1").arg(Model().rowCount()));
    EXPECT_EQ(Panel(2), QStringLiteral("Analysed URL's: %1").arg(Model().rowCount()));
    EXPECT_EQ(Panel(0), "Threads: 0");
    EXPECT_TRUE(Panel(4).startsWith("elapsed time: ")) << Panel(4).toStdString();
    EXPECT_TRUE(Panel(4).endsWith(" Second(s))")) << Panel(4).toStdString();
    EXPECT_EQ(FWindow->pbPercentage->value(), 0);
    EXPECT_FALSE(FWindow->btnStart->isHidden());
    EXPECT_TRUE(FWindow->btnStop->isHidden());
    EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    EXPECT_FALSE(FWindow->acStopProcessing->isEnabled());
    EXPECT_EQ(AppSettings->QuilletURLHistory.value(0), url);
    EXPECT_EQ(FWindow->cbURL->itemText(0), url);

    // Rows are coloured by their status: the 404 red, the rest green.
    for (int row = 0; row < Model().rowCount(); ++row) {
        const QString u = Model().data(Model().index(row, 0)).toString();
        const QColor colour = Model().data(Model().index(row, 2), Qt::ForegroundRole).value<QColor>();
        EXPECT_EQ(colour, u.endsWith("/missing.html") ? QColor(255, 0, 0) : QColor(0, 128, 0)) << u.toStdString();
    }
    Screenshot("crawl-finished");
}

TEST_F(MainWindowTest, CancelStopsTheCrawlWritesItsStatisticsAndDoubleClickOpensTheBrowser)
{
    Start(FServer.URL("/hang/"));
    const QString hang = FServer.URL("/hang/hang.html");
    const auto rowsText = [this] {
        QStringList urls;
        for (const QString &u : ShownURLs())
            urls << u;
        return urls.join(' ').toStdString();
    };
    ASSERT_TRUE(WaitFor([this, &hang] { return ShownURLs().count(hang) && DomainCrawler->FProgressData->FAnalysed >= 3; }))
        << rowsText() << " analysed " << DomainCrawler->FProgressData->FAnalysed.load();
    EXPECT_EQ(AppSettings->FAppMode, amAnalysing);
    EXPECT_FALSE(FWindow->acLoadAnalyseDB->isEnabled()) << "no reload while a crawl owns the controller";

    // While the crawl runs a double click opens the page in the browser.
    int row = 0;
    while (Model().data(Model().index(row, 0)).toString() != hang)
        ++row;
    const QRect cell = FWindow->vstQuilletResults->visualRect(Model().index(row, 0));
    // A real double click starts with a press on the same cell.
    QTest::mouseClick(FWindow->vstQuilletResults->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(FWindow->vstQuilletResults->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(FOpened.Opened.size(), 1);
    EXPECT_EQ(FOpened.Opened.first(), QUrl(hang));
    Screenshot("crawl-running");

    const QString file = DomainCrawler->FResultDataBaseFileName;
    FWindow->acStopProcessing->trigger();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(DomainCrawler->FCancelled);
    EXPECT_EQ(DomainCrawler->FStatus, 0);
    EXPECT_EQ(AlertText(), "The analysis of the website has been cancelled.");
    EXPECT_FALSE(FWindow->btnStart->isHidden());
    EXPECT_TRUE(FWindow->btnStop->isHidden());
    TResultDBReader db(file);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1);
    Screenshot("crawl-cancelled");
}

TEST_F(MainWindowTest, StartURLsThatAreRefused)
{
    const QString closed = QStringLiteral("http://127.0.0.1:%1/").arg(TTestHTTPServer::ClosedPort());
    struct Case {
        QString typed;
        bool message;   // the "not correct" message is shown
        QString field;  // the field afterwards
    };
    const std::vector<Case> cases = {
        {"", false, ""},
        {"   ", false, "   "},
        {FServer.URL("/missing.html"), true, FServer.URL("/missing.html")},
        {QStringLiteral("127.0.0.1:%1/moved-to-missing").arg(FServer.Port()), true, FServer.URL("/moved-to-missing")},
        {closed, true, closed},
        // "https://" in any letter case counts as a scheme: nothing is put in front.
        {QStringLiteral("hTTpS://127.0.0.1:%1/").arg(FServer.Port()), true,
         QStringLiteral("hTTpS://127.0.0.1:%1/").arg(FServer.Port())},
        {"http://127.0.0.1:port/", true, "http://127.0.0.1:port/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FMessages.clear();
        Start(c.typed);
        if (c.message) {
            ASSERT_EQ(FMessages.size(), 1u);
            EXPECT_EQ(FMessages[0].Kind, mkInformation);
            EXPECT_EQ(FMessages[0].Text, "The entered website is not correct or the connection to the internet is not "
                                         "available.\n\r\n\r" + c.field);
        } else {
            EXPECT_TRUE(FMessages.empty());
        }
        EXPECT_EQ(FWindow->cbURL->currentText(), c.field);
        EXPECT_EQ(AppSettings->FAppMode, amIdle);
        EXPECT_EQ(DomainCrawler->FStatus, 0);
        EXPECT_EQ(Model().rowCount(), 0);
        EXPECT_EQ(FWindow->cbURL->count(), 0) << "a refused URL does not enter the history";
    }
}

TEST_F(MainWindowTest, StartURLRedirectedToAnotherHostIsWrittenIntoTheField)
{
    Start(FServer.URL("/go-localhost"));
    const QString final = QStringLiteral("http://localhost:%1/").arg(FServer.Port());
    EXPECT_EQ(FWindow->cbURL->currentText(), final);
    EXPECT_EQ(DomainCrawler->FAnalyseURL, final);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(ShownURLs().count(QStringLiteral("http://localhost:%1/a.html").arg(FServer.Port())))
        << "the site's links count as internal and are crawled";
}

TEST_F(MainWindowTest, LanguageSwitchChangesEveryCaption)
{
    const auto captions = [this] {
        QStringList texts;
        for (QAction *a : FWindow->alMainActions)
            texts << a->text();
        for (int i = 0; i < FWindow->tbpMainPager->count(); ++i)
            texts << FWindow->tbpMainPager->tabText(i);
        texts << FWindow->lblURL->text() << FWindow->vstQuilletResults->EmptyText()
              << FWindow->pWebSiteStructure->toolTip();
        for (int i = 1; i < 5; ++i)
            texts << FWindow->FStatusPanels[i]->text();
        return texts;
    };
    // Texts that read the same in both languages.
    const QStringList same = {"URL", "HTTP Status", "Mime Type", "Start"};
    const QStringList english = captions();
    EXPECT_EQ(FWindow->acGetSiteStructure->text(), "Start analysis");
    EXPECT_EQ(FWindow->tbDetails->width(), 160);

    FWindow->btnGerman->click();
    const QStringList german = captions();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_TRUE(FWindow->btnGerman->isChecked());
    EXPECT_FALSE(FWindow->btnEnglish->isChecked());
    EXPECT_EQ(FWindow->acGetSiteStructure->text(), "Analyse starten");
    EXPECT_EQ(FWindow->tbpMainPager->tabText(1), "Bericht");
    EXPECT_EQ(FWindow->tbDetails->width(), 183);
    ASSERT_EQ(german.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i)
        if (!same.contains(english[i])) {
            EXPECT_NE(german[i], english[i]) << "unchanged: " << english[i].toStdString();
        }
    Screenshot("language-german");

    FWindow->btnGerman->click(); // the language already active: nothing else changes
    EXPECT_EQ(captions(), german);
    FWindow->btnEnglish->click();
    EXPECT_EQ(captions(), english);
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdEnglish);
    EXPECT_TRUE(FWindow->btnEnglish->isChecked());
}

TEST_F(MainWindowTest, ReopeningTheDatabaseGivesTheSameRowsAndCounters)
{
    const QString file = CrawlToTheEnd();
    const std::set<QString> rows = ShownURLs();
    const qint64 added = DomainCrawler->FProgressData->FAdded, analysed = DomainCrawler->FProgressData->FAnalysed,
                 processed = DomainCrawler->FProgressData->FProcessed;
    const QString url = DomainCrawler->FAnalyseURL;
    EnsureDomainRow(file, url);

    FWindow->FChooseResultDatabase = [&file] { return file; };
    FWindow->acLoadAnalyseDB->trigger();
    ASSERT_TRUE(WaitFor([this] { return AppSettings->FAppMode == amIdle && !FWindow->btnStart->isHidden(); }));

    EXPECT_EQ(ShownURLs(), rows);
    EXPECT_EQ(DomainCrawler->FProgressData->FAdded.load(), added);
    EXPECT_EQ(DomainCrawler->FProgressData->FAnalysed.load(), analysed);
    EXPECT_EQ(DomainCrawler->FProgressData->FProcessed.load(), processed);
    EXPECT_EQ(DomainCrawler->FAnalyseURL, url);
    EXPECT_EQ(DomainCrawler->FResultDataBaseFileName, file);
    EXPECT_EQ(Panel(1), QStringLiteral("URL's in Database: %1").arg(added));
    EXPECT_EQ(Panel(2), QStringLiteral("Analysed URL's: %1").arg(analysed));
    EXPECT_EQ(AlertText(), "The analysis database has been successfully loaded.");
    EXPECT_TRUE(FWindow->acLoadAnalyseDB->isEnabled());
    EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    EXPECT_TRUE(FMessages.empty());
    Screenshot("database-reopened");
}

TEST_F(MainWindowTest, ReloadCancelledPartWayReturnsToIdle)
{
    const QString file = CrawlToTheEnd();
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    AddURLRows(file, 4000);

    CancelReloadAfter(50, [this] {
        auto *progress = FWindow->findChild<TfrmLoadDatabaseProgress *>();
        ASSERT_NE(progress, nullptr);
        Screenshot("database-reload-progress");
        progress->btnCancel->click();
    });
    FWindow->LoadAnalyseDB(file);

    EXPECT_EQ(AppSettings->FAppMode, amIdle);
    EXPECT_EQ(DomainCrawler->FStatus, 0);
    const qsizetype loaded = DomainCrawler->ResultURLDictionary->Count();
    EXPECT_GE(loaded, 50);
    EXPECT_LT(loaded, 4000);
    EXPECT_EQ(Model().rowCount(), int(loaded));
    EXPECT_EQ(AlertText(), "The loading of the analysis database has been cancelled.");
    EXPECT_FALSE(FWindow->btnStart->isHidden());
    EXPECT_TRUE(FWindow->acLoadAnalyseDB->isEnabled());
    EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    EXPECT_EQ(FWindow->findChild<TfrmLoadDatabaseProgress *>(), nullptr);
    Screenshot("database-reload-cancelled");
}

TEST_F(MainWindowTest, FilesThatAreNoResultDatabaseLeaveTheWindowUsable)
{
    const QString folder = TestHome::DocumentsPath() + "/not-results";
    QDir().mkpath(folder);
    const QString text = folder + "/text.db";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no database");
    f.close();
    const QString empty = folder + "/empty.db";
    QFile::remove(empty);
    ProgramDatabases::CreateDatabaseFile(empty, QString::fromLatin1(DefaultDatabasePassword));

    struct Case {
        QString file;
        QString message;
    };
    const std::vector<Case> cases = {
        {text, "The file could not be opened as an analysis database.\n\n" + text},
        {folder + "/absent.db", "The file could not be opened as an analysis database.\n\n" + folder + "/absent.db"},
        {empty, "The analyses database could not be loaded."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        FMessages.clear();
        FWindow->LoadAnalyseDB(c.file);
        ASSERT_TRUE(WaitFor([] { return AppSettings->FAppMode == amIdle; }));
        ASSERT_EQ(FMessages.size(), 1u);
        EXPECT_EQ(FMessages[0].Kind, mkError);
        EXPECT_TRUE(FMessages[0].Text.startsWith(c.message)) << FMessages[0].Text.toStdString();
        EXPECT_EQ(DomainCrawler->FStatus, 0);
        EXPECT_FALSE(FWindow->btnStart->isHidden());
        EXPECT_TRUE(FWindow->acLoadAnalyseDB->isEnabled());
        EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    }
    // The window is still usable: a crawl runs.
    FMessages.clear();
    CrawlToTheEnd();
    EXPECT_GT(Model().rowCount(), 0);
}

TEST_F(MainWindowTest, ClosingDuringACrawlAsksAndKeepsTheDatabase)
{
    Start(FServer.URL("/hang/"));
    ASSERT_TRUE(WaitFor([] { return DomainCrawler->FProgressData->FAnalysed >= 2; }));
    const QString file = DomainCrawler->FResultDataBaseFileName;
    const QString settingsFile = AppSettings->SettingsFileName;
    QFile::remove(settingsFile);

    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        FMessages.clear();
        FAnswer = answer;
        EXPECT_FALSE(FWindow->close());
        ASSERT_EQ(FMessages.size(), 1u);
        EXPECT_EQ(FMessages[0].Kind, mkConfirmation);
        EXPECT_EQ(FMessages[0].Text, "There is an analysis in process. Do you want to cancel the current analysation?");
        ASSERT_NE(DomainCrawler, nullptr);
        EXPECT_EQ(DomainCrawler->FStatus, 1) << "the crawl goes on";
        EXPECT_TRUE(FWindow->isVisible());
    }

    FAnswer = QMessageBox::Yes;
    AppSettings->FCurrentLanguageID = lIdEnglish;
    EXPECT_TRUE(FWindow->close());
    EXPECT_EQ(DomainCrawler, nullptr);
    EXPECT_EQ(AppSettings, nullptr);
    TResultDBReader db(file);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1) << "the crawl was stopped properly";
    EXPECT_GT(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), 2);
    // The settings are saved at the end, with the history of the run.
    TApplicationSettingsObject reread(asmQuillet);
    ASSERT_TRUE(QFile::exists(settingsFile));
    reread.LoadSettings();
    EXPECT_EQ(reread.QuilletURLHistory.value(0), FServer.URL("/hang/"));
    EXPECT_EQ(reread.FCurrentLanguageID, lIdEnglish);
}

TEST_F(MainWindowTest, ClosingDuringAReloadCancelsItFirst)
{
    const QString file = CrawlToTheEnd();
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    AddURLRows(file, 4000);
    bool closeAnswer = true;
    CancelReloadAfter(50, [this, &closeAnswer] { closeAnswer = FWindow->close(); });
    FWindow->LoadAnalyseDB(file);
    EXPECT_FALSE(closeAnswer) << "the close waits for the reload to return";
    ASSERT_TRUE(WaitFor([] { return AppSettings == nullptr; }));
    EXPECT_FALSE(FWindow->isVisible());
    TResultDBReader db(file);
    EXPECT_GE(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), 4000);
}

TEST_F(MainWindowTest, MakerPagesInTheLanguageAndTheMailContact)
{
    struct Case {
        QAction *action;
        QString english;
        QString german;
    };
    const TMakerAddresses &a = FWindow->FMakerAddresses;
    const std::vector<Case> cases = {
        {FWindow->acShowWebSite, a.HomePage[1], a.HomePage[0]},
        {FWindow->acShowProductWebsite, a.ProductPage[1], a.ProductPage[0]},
        {FWindow->acLaunchHelp, a.HelpPage[1], a.HelpPage[0]},
        {FWindow->acShowHelpWebsite, a.HelpPage[1], a.HelpPage[0]},
        {FWindow->acContactForm, a.ContactPage[1], a.ContactPage[0]},
        {FWindow->acErrorReportForm, a.ErrorReportPage[1], a.ErrorReportPage[0]},
        {FWindow->acFeatureRequestForm, a.FeatureRequestPage[1], a.FeatureRequestPage[0]},
        {FWindow->acFBSite, a.FacebookPage, a.FacebookPage},
        {FWindow->acTwitterSite, a.TwitterPage, a.TwitterPage},
        {FWindow->acGooglePlusSite, a.GooglePlusPage, a.GooglePlusPage},
    };
    for (TLanguageID language : {lIdEnglish, lIdGerman}) {
        FWindow->SetLanguage(language);
        for (const Case &c : cases) {
            FOpened.Opened.clear();
            c.action->trigger();
            ASSERT_EQ(FOpened.Opened.size(), 1) << c.action->objectName().toStdString();
            EXPECT_EQ(FOpened.Opened.first(), QUrl(language == lIdEnglish ? c.english : c.german));
            EXPECT_EQ(FOpened.Opened.first().host().right(11), "example.com");
        }
    }
    FWindow->SetLanguage(lIdEnglish);
    FOpened.Opened.clear();
    FWindow->FDefaultMailClient = [] { return QString(); };
    FWindow->acEMAILContact->trigger();
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_EQ(FMessages[0].Kind, mkError);
    EXPECT_EQ(FMessages[0].Text, "There is no default email client set for this user!");
    EXPECT_TRUE(FOpened.Opened.isEmpty());
    FWindow->FDefaultMailClient = [] { return QStringLiteral("mail-program.desktop"); };
    FWindow->acEMAILContact->trigger();
    ASSERT_EQ(FOpened.Opened.size(), 1);
    EXPECT_EQ(FOpened.Opened.first(), QUrl("mailto:" + a.ContactEMail));
}

TEST_F(MainWindowTest, ActionsWithoutTheirWindowsAreDisabledAndColumnsCanBeHidden)
{
    for (QAction *a : {FWindow->acShowLinkItemData, FWindow->acShowDomainData, FWindow->acSaveImagesToFolder,
                       FWindow->acGenerateAnalysisReport, FWindow->acGenerateURLReport, FWindow->acGenerateDomainReport,
                       FWindow->acLaunchUpdateManager})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    CrawlToTheEnd();
    for (QAction *a : {FWindow->acSaveImagesToFolder, FWindow->acGenerateAnalysisReport, FWindow->acGenerateURLReport,
                       FWindow->acGenerateDomainReport})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(FWindow->acSpiderSettings->isEnabled());
    EXPECT_TRUE(FWindow->acReportSettings->isEnabled());
    // The detail windows exist: the domain data with rows, the link data with a selected row.
    EXPECT_TRUE(FWindow->acShowDomainData->isEnabled());
    EXPECT_FALSE(FWindow->acShowLinkItemData->isEnabled());

    struct Case {
        QAction *action;
        int column;
    };
    for (const Case &c : std::vector<Case>{{FWindow->acURLColumn, 0}, {FWindow->acHTTPStatusColumn, 1},
                                           {FWindow->acMIMETypeColumn, 2}}) {
        EXPECT_TRUE(c.action->isChecked());
        c.action->trigger();
        EXPECT_FALSE(c.action->isChecked());
        EXPECT_TRUE(FWindow->vstQuilletResults->isColumnHidden(c.column));
        c.action->trigger();
        EXPECT_FALSE(FWindow->vstQuilletResults->isColumnHidden(c.column));
    }
    EXPECT_EQ(FWindow->acHTTPStatusColumn->text(), "HTTP Status");
}

TEST_F(MainWindowTest, RecordsArrivingByTheThousandAreInsertedInBatches)
{
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    for (int i = 0; i < 20000; ++i) {
        records.push_back(std::make_unique<TURLNodeTreeData>());
        records.back()->URL = QStringLiteral("http://127.0.0.1:1/p/%1").arg(i);
    }
    int insertions = 0;
    QObject::connect(&Model(), &QAbstractItemModel::rowsInserted, &Model(), [&insertions] { ++insertions; });
    // The controller marks itself busy while it announces records; a record
    // announced while it is idle is not shown.
    DomainCrawler->FStatus = 1;
    AppSettings->FAppMode = amAnalysing;
    for (auto &r : records)
        PostCrawlMessage(FWindow.get(), WM_ADDITEM, quintptr(r.get()));
    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() == 20000; }));
    EXPECT_LE(insertions, 5);
    DomainCrawler->FStatus = 0;
    TURLNodeTreeData late;
    PostCrawlMessage(FWindow.get(), WM_ADDITEM, quintptr(&late));
    QCoreApplication::sendPostedEvents(FWindow.get());
    QTest::qWait(FWindow->RowBatchIntervalMs * 3);
    EXPECT_EQ(Model().rowCount(), 20000);
    AppSettings->FAppMode = amIdle;
    Model().Clear(); // before the test's records go
}


TEST_F(MainWindowTest, ExportListWritesTheCrawlsRowsAndSaysWhyItCannot)
{
    QString proposed;
    TfrmQuillet::TExportChoice answer;
    FWindow->FChooseExportFile = [&](const QString &offered) {
        proposed = offered;
        return answer;
    };
    // Nothing to export before a crawl: the reports' message, and no question.
    FWindow->acExportList->trigger();
    ASSERT_EQ(FMessages.size(), size_t(1));
    EXPECT_EQ(FMessages[0].Kind, mkError);
    EXPECT_TRUE(FMessages[0].Text.startsWith("There is no domain data available.")) << FMessages[0].Text.toStdString();
    EXPECT_TRUE(proposed.isEmpty());

    const QString database = CrawlToTheEnd();
    FMessages.clear();
    qint64 linkRows = 0;
    {
        TResultDBReader db(database);
        linkRows = db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toLongLong();
    }
    ASSERT_GT(linkRows, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *what;
        QString file;
        TExportContent content;
        qint64 lines; // 0: the export fails
    };
    const Case cases[] = {
        {"URL rows as CSV", dir.filePath("urls.csv"), ecURLRows, Model().rowCount() + 1},
        {"link rows as JSON Lines", dir.filePath("links.jsonl"), ecLinkRows, linkRows},
        {"a folder that does not exist", dir.filePath("missing/urls.csv"), ecURLRows, 0},
        {"cancelled dialog", QString(), ecURLRows, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FMessages.clear();
        answer = {c.file, c.content};
        FWindow->acExportList->trigger();
        EXPECT_TRUE(proposed.startsWith(AppSettings->ReportsFolder + "/"));
        EXPECT_EQ(QFileInfo(proposed).completeBaseName(), QFileInfo(database).completeBaseName());
        if (c.lines > 0) {
            EXPECT_TRUE(FMessages.empty());
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().count('\n'), c.lines);
        } else if (!c.file.isEmpty()) {
            ASSERT_EQ(FMessages.size(), size_t(1));
            EXPECT_EQ(FMessages[0].Kind, mkError);
            EXPECT_TRUE(FMessages[0].Text.contains(c.file + "\" cannot be written")) << FMessages[0].Text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.file));
        } else {
            EXPECT_TRUE(FMessages.empty());
        }
    }
    FWindow->tbpMainPager->setCurrentIndex(1);
    FWindow->SetLanguage(lIdGerman);
    EXPECT_EQ(FWindow->acExportList->text(), QString::fromUtf8("Liste exportieren ..."));
    Screenshot("export-list-de");
    FWindow->SetLanguage(lIdEnglish);
    Screenshot("export-list-en");
}

} // namespace

#include "tst_frmQuillet.moc"
