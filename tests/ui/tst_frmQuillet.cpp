// The main window with a real crawl of a small site served on 127.0.0.1:
// start, progress, the end of a crawl by itself and by Cancel, the language
// switch, reopening the database written and closing during a crawl or a
// reload, the columns read from the database, the filter, and the faults a
// new user met. Each test leaves a screenshot of the window under the build
// folder.

#include "support/TestWait.h"
#include "fixtures/uLoopbackServices.h"
#include "support/TestOpenedURLs.h"
#include "mainwindow/uAlertWindow.h"
#include "settings/uAppSettingsObject.h"
#include "resultdb/uConnectionDefinitions.h"
#include "engine/uCrawlMessages.h"
#include "engine/uDomainCrawler32.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "common/uMessageDialogs.h"
#include "resultdb/uResultDBReader.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultFilterBar.h"
#include "mainwindow/uResultViewColumns.h"
#include "mainwindow/uResultViewModel.h"
#include "settings/uMakerAddresses.h"
#include "help/ufrmHelp.h"
#include "fixtures/uTestHTTPServer.h"
#include "fixtures/uTestResultDatabase.h"
#include "resultdb/uURLRowStatements.h"
#include "mainwindow/ufrmLoadDatabaseProgress.h"
#include "imagedownload/ufrmDownloadImages.h"
#include "detailwindows/ufrmExtendedDomainData.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "detailwindows/uDetailWidgets.h"
#include "sourceeditor/ufrmSourceCodeEditor.h"
#include "engine/uStatusPanelTexts.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "engine/uCrawlSession.h"
#include "updatemanager/ufrmUpdateManager.h"
#include "support/TestHome.h"
#include "support/TestModal.h"
#include "support/TestURLRows.h"
#include "support/TestPDF.h"
#include "detailwindows/ufrmExtendedDomainData.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "reportwindow/ufrmReportGenerator.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QPlainTextEdit>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextBrowser>
#include <QListWidget>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QProgressBar>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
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

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <memory>
#include <map>
#include <set>

namespace {

using TOpenedURLs = TTestOpenedURLs;

// One message box as the hook received it. The vector of these keeps the boxes in the order shown,
// so tests can check the first one or the last one.
struct TShownMessage
{
    TMessageKind Kind;
    QString Text;
};


// The pages of the wide site besides its start page.
constexpr int WidePages = 620;

// The fixture serves several small sites from one loopback HTTP server. It records every message
// box and answers it with FAnswer, and it records URLs instead of opening a browser. Each test
// gets a started program with its window shown. Tests drive the window through its actions and
// read the results from the model, the status panels, the alert window and the global AppSettings
// and DomainCrawler.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes the folder the program writes into under the test home, so no result file or
        // settings of an earlier test are found.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        auto &s = FServer.Server();
        // The last link leads to a port where nothing answers.
        s.Get("/", [this](const httplib::Request &, httplib::Response &res) {
            // The start page links a.html, b.html, a 404 page and a URL on a port where nothing
            // answers, and it loads a stylesheet. A full crawl therefore lists seven URLs: the
            // start page, a, b, c, missing, style.css and the unanswered one.
            res.set_content(("<html><head><title>Home</title><link rel=\"stylesheet\" href=\"/style.css\"></head><body>"
                             "<a href=\"/a.html\">a</a> <a href=\"/b.html\">b</a> <a href=\"/missing.html\">m</a> "
                             "<a href=\"" + NoAnswerURL() + "\">n</a></body></html>")
                                .toStdString(),
                            "text/html; charset=UTF-8");
        });
        // a.html links c.html, which only this page links, and b.html again. So b.html has two
        // referring pages and c.html has one.
        s.Get("/a.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>A</title></head><body><a href=\"/c.html\">c</a> "
                            "<a href=\"/b.html\">b</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        // b.html and c.html share one body of 59 bytes, the data size that the result cells test
        // expects for c.html.
        for (const char *path : {"/b.html", "/c.html"})
            s.Get(path, [](const httplib::Request &, httplib::Response &res) {
                res.set_content("<html><head><title>Page</title></head><body>x</body></html>", "text/html; charset=UTF-8");
            });
        // 22 bytes, the data size expected for style.css.
        s.Get("/style.css", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("body { color: black; }", "text/css");
        });
        // Only the status 404 is set, with no body.
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        // A start URL that is redirected to the 404 page; the start check refuses it.
        s.Get("/moved-to-missing", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("/missing.html", 301);
        });
        // Redirects to the same server under the host name localhost, so the start URL ends on
        // another host than the one typed.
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
        // Blocks this request in Stalls().Wait for up to 30 seconds. The crawl keeps one page
        // outstanding, so it stays running after its other pages are done.
        s.Get("/hang/hang.html", [this](const httplib::Request &, httplib::Response &res) {
            FServer.Stalls().Wait(std::chrono::seconds(30));
            res.set_content("<html></html>", "text/html");
        });
        // Pages of 24 KB of text each (kept as their sources), linking on: they
        // fill a small file-size limit long before the crawl ends.
        s.Get(R"(/fill/(\d+)\.html)", [](const httplib::Request &req, httplib::Response &res) {
            // Page n links pages n+1 to n+4 while each stays below 400, then adds 300 paragraphs.
            // For example page 0 links pages 1 to 4, page 397 links 398 and 399, and page 399
            // links none. The page count bounds the crawl, and the text makes the result file
            // grow.
            const int n = std::stoi(req.matches[1]);
            std::string page = "<html><head><title>Fill</title></head><body>";
            for (int k = 1; k <= 4 && n + k < 400; ++k)
                page += "<a href=\"" + std::to_string(n + k) + ".html\">next</a> ";
            for (int line = 0; line < 300; ++line)
                page += "<p>Line " + std::to_string(line) + " of a page that fills the disk.</p>\n";
            res.set_content(page + "</body></html>", "text/html; charset=UTF-8");
        });
        // A page whose server names no character set; its meta tag does.
        s.Get("/enc/", [](const httplib::Request &, httplib::Response &res) {
            // The content type names no character set, so only the meta tag can give the UTF-8
            // that the link data window must show.
            res.set_content("<html><head><meta charset=\"UTF-8\"><title>Meta</title></head><body>"
                            "<img src=\"/one/logo.png\"> <img src=\"/two/logo.png\"></body></html>",
                            "text/html");
        });
        // Two images of one name in two folders, with different content.
        for (const char *path : {"/enc/one/logo.png", "/enc/two/logo.png"})
            s.Get(path, [path](const httplib::Request &, httplib::Response &res) {
                // The body names the path, so the image download test can tell which saved file
                // holds which image.
                res.set_content(std::string("image of ") + path, "image/png");
            });
        // A page that every page of a wide site links to: more referring
        // pages than the link data window reads at once.
        s.Get("/wide/", [](const httplib::Request &, httplib::Response &res) {
            // The start page links common.html and p0.html to p619.html, and each p page links
            // common.html as well. So common.html has 620 + 1 = 621 referring pages.
            std::string page = "<html><head><title>Wide</title></head><body><a href=\"common.html\">c</a>";
            for (int n = 0; n < WidePages; ++n)
                page += " <a href=\"p" + std::to_string(n) + ".html\">" + std::to_string(n) + "</a>";
            res.set_content(page + "</body></html>", "text/html; charset=UTF-8");
        });
        s.Get(R"(/wide/p(\d+)\.html)", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content("<html><head><title>P " + std::string(req.matches[1]) +
                                "</title></head><body><a href=\"common.html\">common</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        s.Get("/wide/common.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>Common</title></head><body>c</body></html>", "text/html; charset=UTF-8");
        });
        // All routes are registered before the server starts.
        ASSERT_TRUE(FServer.Start());

        // Stands in for every message box: records its kind and text and answers with FAnswer,
        // which a test sets before an action that asks something.
        SetMessageDialogHook([this](TMessageKind kind, const QString &text, QMessageBox::StandardButtons) {
            FMessages.push_back({kind, text});
            return FAnswer;
        });
        // For these schemes the desktop services call FOpened, which records each URL, so no
        // desktop program is started.
        for (const char *scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &FOpened, "open");

        // The program as it starts: its services, then its window.
        FProgram = std::make_unique<TDesktopProgram>();
        FWindow = &FProgram->Window();
        ASSERT_NE(AppSettings, nullptr);
        ASSERT_NE(DomainCrawler, nullptr);
        // StartUp runs first. The settings changed after it apply to the crawls that the tests
        // start.
        FWindow->StartUp(nullptr);
        UseLoopbackServices(*AppSettings);
        // Three threads, no delay between creating them, two retries and 3-second timeouts keep
        // the crawls of the small sites short.
        AppSettings->FNumberOfThreads = 3;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 2;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FHTTPConnectionTimeOut = 3000;
        // Notifications go to the info panel only, with no message box and no sound. A finished
        // crawl then shows in AlertText and leaves FMessages empty.
        AppSettings->FUseNotifications = true;
        AppSettings->FnmInfoPanel = true;
        AppSettings->FnmMessageDialog = false;
        AppSettings->FnmNotificationSound = false;
        FWindow->SetLanguage(lIdEnglish);
        // The window is shown, so visibility checks, geometry and screenshots see it as a user
        // would.
        FWindow->show();
    }

    void TearDown() override
    {
        // Yes answers the close question of a running crawl or reload, so the close in TearDown
        // goes through.
        FAnswer = QMessageBox::Yes;
        if (FProgram)
            FWindow->close();
        // The program is destroyed before the server stops and before the URL handlers and the
        // hook are removed.
        FProgram.reset();
        FWindow = nullptr;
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
        // Grabs only the main window into a PNG named after the step.
        FWindow->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    // The model behind the result view. Its rows are the ones the current filter lets through.
    TResultViewModel &Model() { return *FWindow->FResultModel; }
    std::set<QString> ShownURLs()
    {
        // A set compares the URLs shown regardless of their order.
        std::set<QString> urls;
        for (int row = 0; row < Model().rowCount(); ++row)
            urls.insert(Model().data(Model().index(row, 0)).toString());
        return urls;
    }
    // Panels by index, as the expected texts show: 0 threads, 1 URLs in the database, 2 analysed
    // URLs, 3 links processed, 4 elapsed time.
    QString Panel(int i) { return FWindow->FStatusPanels[i]->text(); }
    QString AlertText() { return FWindow->FAlertWindow->Text(); }

    // Types url into the field and starts the analysis.
    void Start(const QString &url)
    {
        // The text goes into the combo box's edit field, from which the start action reads the
        // URL.
        FWindow->cbURL->setEditText(url);
        FWindow->acGetSiteStructure->trigger();
    }
    // AppSettings is tested for null because it is gone once the program is reset. WaitFor returns
    // false if the condition never holds.
    bool WaitUntilIdle() { return WaitFor([] { return AppSettings && AppSettings->FAppMode == amIdle; }); }

    // Crawls the site to its end and returns its result database.
    QString CrawlToTheEnd()
    {
        // EXPECT rather than ASSERT, because the function returns a value. A crawl that does not
        // end still returns its file name, and the calling test then fails on its own checks.
        Start(FServer.URL("/"));
        EXPECT_TRUE(WaitUntilIdle());
        return DomainCrawler->FResultDataBaseFileName;
    }

    // The domain row that a reopened file needs (written by the domain worker
    // where the crawl has one).
    static void EnsureDomainRow(const QString &file, const QString &url)
    {
        // Returns at once if a domain row exists; otherwise inserts one with only DOMAINURL set.
        TResultDBReader db(file);
        if (db.Scalar("SELECT COUNT(*) FROM AnalyseResultDomainTable").toInt() > 0)
            return;
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.prepare("INSERT INTO AnalyseResultDomainTable(DOMAINURL) VALUES (:URL)"));
        q.bindValue(":URL", url);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Presses the reload window's Cancel once at least `rows` records are in.
    void CancelReloadAfter(qsizetype rows, const std::function<void()> &action)
    {
        // The timer polls every millisecond and is owned by the window, so it goes with it.
        // LoadAnalyseDB returns only when the reload has ended, so the timer fires within the
        // events the reload processes. It stops itself before the action, so the action runs once
        // even if it opens an event loop of its own.
        auto *poll = new QTimer(FWindow);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, rows, action] {
            if (DomainCrawler && DomainCrawler->ResultURLDictionary->Count() >= rows) {
                poll->stop();
                action();
            }
        });
        poll->start(1);
    }

    // FClosedPort is declared before FServer, so it is already set when the route for "/" builds
    // this URL.
    QString NoAnswerURL() const { return QStringLiteral("http://127.0.0.1:%1/gone.html").arg(FClosedPort); }
    // The texts of the status bar's panels and the bar's value.
    QStringList StatusTexts()
    {
        // The texts of all panels plus the progress bar's value as text, so one list comparison
        // covers the whole status bar.
        QStringList texts;
        for (QLabel *panel : FWindow->FStatusPanels)
            texts << panel->text();
        texts << QString::number(FWindow->pbPercentage->value());
        return texts;
    }
    // Lets the layouts that changing texts asked for be done.
    static void SettleLayouts()
    {
        // Five rounds, because a nested layout that is done can post a further request.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    int RowOf(const QString &url)
    {
        // A linear scan of the rows shown. It gives -1 when the URL is filtered out or was never
        // found.
        for (int row = 0; row < Model().rowCount(); ++row)
            if (Model().data(Model().index(row, 0)).toString() == url)
                return row;
        return -1;
    }
    QString Cell(const QString &url, int column)
    {
        const int row = RowOf(url);
        // "<no row>" makes a missing row fail any comparison with a readable value.
        return row < 0 ? QStringLiteral("<no row>") : Model().data(Model().index(row, column)).toString();
    }

    // Declared first among the members that need it, so NoAnswerURL can use it in SetUp.
    const int FClosedPort = TTestHTTPServer::ClosedPort();
    TOpenedURLs FOpened;
    std::vector<TShownMessage> FMessages;
    // Ok by default; tests that close during a crawl set No, Cancel or Yes.
    QMessageBox::StandardButton FAnswer = QMessageBox::Ok;
    TTestHTTPServer FServer;
    std::unique_ptr<TDesktopProgram> FProgram;
    TfrmQuillet *FWindow = nullptr;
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
    // Page 1 of the spider pager is the one shown during a crawl, as this check expects.
    EXPECT_EQ(FWindow->tbpSpiderPager->currentIndex(), 1);

    // Rows are seen first, then idle; the column values are read from the file only after the
    // crawl has ended.
    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() > 0; }));
    ASSERT_TRUE(WaitUntilIdle());
    // The failure reasons come with the column values read from the file once the crawl has ended.
    FWindow->FColumns->WaitForValues();

    EXPECT_FALSE(DomainCrawler->FCancelled);
    EXPECT_EQ(AlertText(), "The analysis of the website has been successfully finished.");
    EXPECT_TRUE(FMessages.empty());
    const QString base = FServer.BaseURL();
    EXPECT_EQ(ShownURLs(), std::set<QString>({url, base + "/a.html", base + "/b.html", base + "/c.html",
                                              base + "/missing.html", base + "/style.css", NoAnswerURL()}));
    // One row for each URL the crawl added, with nothing shown twice and nothing left out.
    EXPECT_EQ(qint64(Model().rowCount()), DomainCrawler->FProgressData->FAdded.load());
    EXPECT_EQ(Panel(1), QStringLiteral("URLs in Database: %1").arg(Model().rowCount()));
    EXPECT_EQ(Panel(2), QStringLiteral("Analysed URLs: %1").arg(Model().rowCount()));
    EXPECT_EQ(Panel(0), "Threads: 0");
    EXPECT_TRUE(Panel(4).startsWith("elapsed time: ")) << Panel(4).toStdString();
    EXPECT_TRUE(Panel(4).endsWith(" Second(s)")) << Panel(4).toStdString();
    EXPECT_EQ(FWindow->pbPercentage->value(), 100) << "a complete crawl stays at 100 %";
    EXPECT_FALSE(FWindow->btnStart->isHidden());
    EXPECT_TRUE(FWindow->btnStop->isHidden());
    EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    EXPECT_FALSE(FWindow->acStopProcessing->isEnabled());
    // The URL started last is first in both the settings' history and the combo box.
    EXPECT_EQ(AppSettings->QuilletURLHistory.value(0), url);
    EXPECT_EQ(FWindow->cbURL->itemText(0), url);

    // Rows are coloured by their status: the 404 and the URL without an answer
    // red, the rest green; the status cell of the latter says why it is empty.
    for (int row = 0; row < Model().rowCount(); ++row) {
        const QString u = Model().data(Model().index(row, 0)).toString();
        // The foreground colour of column 2: red 255,0,0 for the 404 and the unanswered URL, green
        // 0,128,0 for the rest.
        const QColor colour = Model().data(Model().index(row, 2), Qt::ForegroundRole).value<QColor>();
        const bool failed = u.endsWith("/missing.html") || u == NoAnswerURL();
        EXPECT_EQ(colour, failed ? QColor(255, 0, 0) : QColor(0, 128, 0)) << u.toStdString();
    }
    EXPECT_TRUE(Cell(NoAnswerURL(), TResultViewModel::colHTTPStatus).startsWith("no answer")) << Cell(NoAnswerURL(), TResultViewModel::colHTTPStatus).toStdString();
    // The cell is narrow: its tooltip has the whole reason, then what "no answer" covers.
    const QString statusTip =
        Model().data(Model().index(RowOf(NoAnswerURL()), TResultViewModel::colHTTPStatus), Qt::ToolTipRole).toString();
    EXPECT_EQ(statusTip, Cell(NoAnswerURL(), TResultViewModel::colHTTPStatus) +
                             "\nNo answer: the host was not found, the connection was refused or it timed out.");
    // Longer than "no answer: ", so a stored reason follows the words.
    EXPECT_GT(Cell(NoAnswerURL(), TResultViewModel::colHTTPStatus).size(), QString("no answer: ").size());
    // The title bar names the site and its file.
    EXPECT_TRUE(FWindow->windowTitle().startsWith("Quillet - Version "));
    EXPECT_TRUE(FWindow->windowTitle().endsWith(" - " + url + " (" +
                                                QFileInfo(DomainCrawler->FResultDataBaseFileName).fileName() + ")"))
        << FWindow->windowTitle().toStdString();
    Screenshot("crawl-finished");
}

TEST_F(MainWindowTest, CancelStopsTheCrawlWritesItsStatisticsAndDoubleClickOpensTheBrowser)
{
    // The page's root-relative links are joined to /hang/. The crawl therefore gets
    // /hang/hang.html, which stalls, and /hang/a.html, which links /hang/b.html.
    Start(FServer.URL("/hang/"));
    const QString hang = FServer.URL("/hang/hang.html");
    const auto rowsText = [this] {
        QStringList urls;
        for (const QString &u : ShownURLs())
            urls << u;
        return urls.join(' ').toStdString();
    };
    // Three analysed pages are /hang/, a.html and b.html. hang.html is listed but never answers,
    // so the crawl cannot end before Cancel.
    ASSERT_TRUE(WaitFor([this, &hang] { return ShownURLs().count(hang) && DomainCrawler->FProgressData->FAnalysed >= 3; }))
        << rowsText() << " analysed " << DomainCrawler->FProgressData->FAnalysed.load();
    EXPECT_EQ(AppSettings->FAppMode, amAnalysing);
    EXPECT_FALSE(FWindow->acLoadAnalyseDB->isEnabled()) << "no reload while a crawl owns the controller";

    // While the crawl runs a double click opens the page in the browser.
    int row = 0;
    // The row exists, because the wait above saw the URL among the rows shown.
    while (Model().data(Model().index(row, 0)).toString() != hang)
        ++row;
    const QRect cell = FWindow->vstQuilletResults->visualRect(Model().index(row, 0));
    // A real double click starts with a press on the same cell.
    QTest::mouseClick(FWindow->vstQuilletResults->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(FWindow->vstQuilletResults->viewport(), Qt::LeftButton, {}, cell.center());
    // Exactly one URL opened, the page of the row that was double-clicked.
    ASSERT_EQ(FOpened.Opened.size(), 1);
    EXPECT_EQ(FOpened.Opened.first(), QUrl(hang));
    Screenshot("crawl-running");

    const QString file = DomainCrawler->FResultDataBaseFileName;
    // Cancel comes while hang.html is still outstanding; the wait shows that the crawl stops
    // without its answer.
    FWindow->acStopProcessing->trigger();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(DomainCrawler->FCancelled);
    EXPECT_EQ(DomainCrawler->FStatus, csIdle);
    EXPECT_EQ(AlertText(), "The analysis of the website has been cancelled.");
    EXPECT_FALSE(FWindow->btnStart->isHidden());
    EXPECT_TRUE(FWindow->btnStop->isHidden());
    TResultDBReader db(file);
    // One statistics row is written for the crawl, cancelled as it was.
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
            // The message separates its text from the URL with "\n\r\n\r".
            EXPECT_EQ(FMessages[0].Text, "The entered website is not correct or the connection to the internet is not "
                                         "available.\n\r\n\r" + c.field);
        } else {
            EXPECT_TRUE(FMessages.empty());
        }
        EXPECT_EQ(FWindow->cbURL->currentText(), c.field);
        EXPECT_EQ(AppSettings->FAppMode, amIdle);
        EXPECT_EQ(DomainCrawler->FStatus, csIdle);
        EXPECT_EQ(Model().rowCount(), 0);
        // Across all cases the URL history stays empty.
        EXPECT_EQ(FWindow->cbURL->count(), 0) << "a refused URL does not enter the history";
    }
}

TEST_F(MainWindowTest, StartURLRedirectedToAnotherHostIsWrittenIntoTheField)
{
    Start(FServer.URL("/go-localhost"));
    const QString final = QStringLiteral("http://localhost:%1/").arg(FServer.Port());
    // The field and the crawl take the URL reached after the redirect, on host localhost.
    EXPECT_EQ(FWindow->cbURL->currentText(), final);
    EXPECT_EQ(DomainCrawler->FAnalyseURL, final);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(ShownURLs().count(QStringLiteral("http://localhost:%1/a.html").arg(FServer.Port())))
        << "the site's links count as internal and are crawled";
}

TEST_F(MainWindowTest, LanguageSwitchChangesEveryCaption)
{
    // Collects action texts, tab texts, the URL label, the list's empty text, a tooltip, the
    // filter's placeholder, each status class and panels 1 to 4, always in the same order.
    const auto captions = [this] {
        QStringList texts;
        for (QAction *a : FWindow->alMainActions)
            texts << a->text();
        for (int i = 0; i < FWindow->tbpMainPager->count(); ++i)
            texts << FWindow->tbpMainPager->tabText(i);
        texts << FWindow->lblURL->text() << FWindow->vstQuilletResults->EmptyText()
              << FWindow->pWebSiteStructure->toolTip() << FWindow->FFilterBar->edFilterText->placeholderText();
        for (int i = 0; i < FWindow->FFilterBar->cbStatusClass->count(); ++i)
            texts << FWindow->FFilterBar->cbStatusClass->itemText(i);
        for (int i = 1; i < 5; ++i)
            texts << FWindow->FStatusPanels[i]->text();
        return texts;
    };
    // Texts that read the same in both languages.
    const QStringList same = {"URL", "HTTP Status", "Mime Type", "Start"};
    const QStringList english = captions();
    EXPECT_EQ(FWindow->acGetSiteStructure->text(), "Start analysis");
    // The details toolbar is at least 160 pixels wide in English and at least 183 in German, so
    // its longer German captions have room.
    EXPECT_GE(FWindow->tbDetails->width(), 160);

    FWindow->btnGerman->click();
    const QStringList german = captions();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_TRUE(FWindow->btnGerman->isChecked());
    EXPECT_FALSE(FWindow->btnEnglish->isChecked());
    EXPECT_EQ(FWindow->acGetSiteStructure->text(), "Analyse starten");
    EXPECT_EQ(FWindow->tbpMainPager->tabText(1), "Bericht");
    EXPECT_GE(FWindow->tbDetails->width(), 183);
    // Both lists have the same length, so the entries at index i are the same control in either
    // language.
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
    // Counters taken after the crawl, to be compared once the file is reopened.
    const qint64 added = DomainCrawler->FProgressData->FAdded, analysed = DomainCrawler->FProgressData->FAnalysed,
                 processed = DomainCrawler->FProgressData->FProcessed;
    const QString url = DomainCrawler->FAnalyseURL;
    // The reopened file needs a domain row; one is added only if the crawl wrote none.
    EnsureDomainRow(file, url);

    // Another address in the field: after reopening, the field and the title
    // name the site and the file loaded.
    FWindow->cbURL->setEditText("http://127.0.0.1:1/other/");
    // Replaces the file dialog: the load action gets this file without asking.
    FWindow->FChooseResultDatabase = [&file] { return file; };
    FWindow->acLoadAnalyseDB->trigger();
    // Both idle mode and a shown start button are waited for before the reopened state is read.
    ASSERT_TRUE(WaitFor([this] { return AppSettings->FAppMode == amIdle && !FWindow->btnStart->isHidden(); }));

    EXPECT_EQ(ShownURLs(), rows);
    EXPECT_EQ(DomainCrawler->FProgressData->FAdded.load(), added);
    EXPECT_EQ(DomainCrawler->FProgressData->FAnalysed.load(), analysed);
    EXPECT_EQ(DomainCrawler->FProgressData->FProcessed.load(), processed);
    EXPECT_EQ(DomainCrawler->FAnalyseURL, url);
    EXPECT_EQ(DomainCrawler->FResultDataBaseFileName, file);
    EXPECT_EQ(Panel(1), QStringLiteral("URLs in Database: %1").arg(added));
    EXPECT_EQ(Panel(2), QStringLiteral("Analysed URLs: %1").arg(analysed));
    EXPECT_EQ(AlertText(), "The analysis database has been successfully loaded.");
    // The field is overwritten with the URL stored in the file.
    EXPECT_EQ(FWindow->cbURL->currentText(), url);
    EXPECT_TRUE(FWindow->windowTitle().endsWith(" - " + url + " (" + QFileInfo(file).fileName() + ")"))
        << FWindow->windowTitle().toStdString();
    EXPECT_EQ(FWindow->pbPercentage->value(), 100);
    EXPECT_TRUE(FWindow->acLoadAnalyseDB->isEnabled());
    EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    EXPECT_TRUE(FMessages.empty());
    Screenshot("database-reopened");
}

TEST_F(MainWindowTest, ReloadCancelledPartWayReturnsToIdle)
{
    const QString file = CrawlToTheEnd();
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    // AddURLRows adds 4000 rows, so the reload still runs when Cancel comes after 50.
    AddURLRows(file, 4000);

    // Inside the action the progress window must exist; Cancel is clicked while rows are still
    // coming in.
    CancelReloadAfter(50, [this] {
        auto *progress = FWindow->findChild<TfrmLoadDatabaseProgress *>();
        ASSERT_NE(progress, nullptr);
        Screenshot("database-reload-progress");
        progress->btnCancel->click();
    });
    // Returns only when the reload has ended, so the state can be checked right afterwards.
    FWindow->LoadAnalyseDB(file);

    EXPECT_EQ(AppSettings->FAppMode, amIdle);
    EXPECT_EQ(DomainCrawler->FStatus, csIdle);
    // At least the 50 rows before Cancel and fewer than the 4000 added: the reload stopped
    // part-way.
    const qsizetype loaded = DomainCrawler->ResultURLDictionary->Count();
    EXPECT_GE(loaded, 50);
    EXPECT_LT(loaded, 4000);
    EXPECT_EQ(Model().rowCount(), int(loaded));
    EXPECT_EQ(AlertText(), "The loading of the analysis database has been cancelled.");
    EXPECT_FALSE(FWindow->btnStart->isHidden());
    EXPECT_TRUE(FWindow->acLoadAnalyseDB->isEnabled());
    EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    // The progress window is gone once the reload is cancelled.
    EXPECT_EQ(FWindow->findChild<TfrmLoadDatabaseProgress *>(), nullptr);
    Screenshot("database-reload-cancelled");
}

// A file that passes the check before the reload but whose rows break off
// part-way (as a damaged file's do) is named with the reason, also when the
// message goes to the alert window.
TEST_F(MainWindowTest, RowsThatBreakOffPartWayNameTheDamagedFile)
{
    const QString file = CrawlToTheEnd();
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    {
        TResultDBReader db(file);
        QSqlQuery q(db.Database());
        // The result table becomes a view over StoredRows in which HTTPSTATUS adds 0 * (1 / (3 -
        // ID)). For ID 1 the integer division 1/2 gives 0, and for ID 2 it gives 1; times 0 the
        // status stays. For ID 3 the divisor is 0, so reading that row raises an arithmetic error
        // and the rows break off after two.
        for (const char *sql :
             {"DROP TABLE AnalyseResultURLTable",
              "CREATE TABLE StoredRows (ID BIGINT, STATUS SMALLINT, HTTPSTATUS INTEGER, URL BLOB SUB_TYPE TEXT)",
              "CREATE VIEW AnalyseResultURLTable (ID, STATUS, FAILURESTATUS, HTTPSTATUS, MIMETYPE, URL) AS SELECT ID, "
              "STATUS, STATUS, CAST(HTTPSTATUS + 0 * (1 / (3 - ID)) AS INTEGER), URL, URL FROM StoredRows",
              "INSERT INTO StoredRows VALUES (1, 2, 200, 'http://127.0.0.1:1/1')",
              "INSERT INTO StoredRows VALUES (2, 2, 200, 'http://127.0.0.1:1/2')",
              "INSERT INTO StoredRows VALUES (3, 2, 200, 'http://127.0.0.1:1/3')"})
            ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
    }
    FMessages.clear();
    FWindow->LoadAnalyseDB(file);
    // Posted events are sent and events processed, so the failed reload's box or alert text has
    // arrived.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // With notifications in the info panel, the message may be the alert window's text rather than
    // a box; either is accepted.
    const QString shown = FMessages.empty() ? AlertText() : FMessages.back().Text;
    EXPECT_TRUE(shown.startsWith("The analyses database could not be loaded.")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(file)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("The file is damaged or is not a result database.")) << shown.toStdString();
    EXPECT_EQ(AppSettings->FAppMode, amIdle);
}

TEST_F(MainWindowTest, FilesThatAreNoResultDatabaseLeaveTheWindowAsItWas)
{
    const QString file = CrawlToTheEnd();
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    const std::set<QString> rows = ShownURLs();
    const QString title = FWindow->windowTitle(), field = FWindow->cbURL->currentText();
    // The window's state before the failed opens, to show that none of them changes it.
    const QStringList status = StatusTexts();

    const QString folder = TestHome::DocumentsPath() + "/not-results";
    QDir().mkpath(folder);
    const QString text = folder + "/text.db";
    // A plain text file with a ".db" name.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no database");
    f.close();
    const QString empty = folder + "/empty.db";
    QFile::remove(empty);
    // A database file without tables.
    ProgramDatabases::CreateDatabaseFile(empty, QString::fromLatin1(DefaultDatabasePassword));
    // The tables of a crawl, but no crawl in them.
    const QString tablesOnly = folder + "/tables-only.db";
    QFile::remove(tablesOnly);
    // CreateResultDatabase registers a connection definition under that name; removing it again
    // leaves only the file, with its tables but no crawl.
    ASSERT_TRUE(CreateResultDatabase("not-results-test", tablesOnly));
    ConnectionDefinitions::Remove("not-results-test");

    struct Case {
        QString file;
        QString reason; // the end of the message
    };
    // Each message begins with the same sentence and the file and ends with the case's reason.
    const std::vector<Case> cases = {
        {text, "The file is damaged or is not a result database."},
        {folder + "/absent.db", "does not exist."},
        {empty, "The file holds no analysis of a website."},
        {tablesOnly, "The file holds no analysis of a website."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        FMessages.clear();
        FWindow->LoadAnalyseDB(c.file);
        ASSERT_EQ(FMessages.size(), 1u);
        EXPECT_EQ(FMessages[0].Kind, mkError);
        EXPECT_TRUE(FMessages[0].Text.startsWith("The file could not be opened as an analysis database.\n\n" + c.file +
                                                 "\n\n"))
            << FMessages[0].Text.toStdString();
        EXPECT_TRUE(FMessages[0].Text.endsWith(c.reason)) << FMessages[0].Text.toStdString();
        // Nothing of what the window showed has changed.
        EXPECT_EQ(ShownURLs(), rows);
        EXPECT_EQ(FWindow->windowTitle(), title);
        EXPECT_EQ(FWindow->cbURL->currentText(), field);
        EXPECT_EQ(StatusTexts(), status);
        // The current result file stays the crawl's file.
        EXPECT_EQ(DomainCrawler->FResultDataBaseFileName, file);
        EXPECT_EQ(AppSettings->FAppMode, amIdle);
        EXPECT_EQ(DomainCrawler->FStatus, csIdle);
        EXPECT_FALSE(FWindow->btnStart->isHidden());
        EXPECT_TRUE(FWindow->acLoadAnalyseDB->isEnabled());
        EXPECT_TRUE(FWindow->acGetSiteStructure->isEnabled());
    }
    // The window is still usable: the crawl's own file opens.
    FMessages.clear();
    // After four failures the crawl's own file opens with no message and the same rows.
    FWindow->LoadAnalyseDB(file);
    ASSERT_TRUE(WaitFor([] { return AppSettings->FAppMode == amIdle; }));
    EXPECT_TRUE(FMessages.empty());
    EXPECT_EQ(ShownURLs(), rows);
}

// A full disk during a crawl: the window says so in an error box (whatever
// the notification settings) and never reports success.
TEST_F(MainWindowTest, AFailedWriteStopsTheCrawlWithAnErrorBox)
{
    // The size of the file of a finished crawl of the small site. The soft limit below is that
    // size plus 1 MiB (1048576 bytes).
    const qint64 emptyFile = QFileInfo(CrawlToTheEnd()).size();
    ASSERT_GT(emptyFile, 0);
    FMessages.clear();
    // An empty alert text, so a success text found later can only come from this crawl.
    FWindow->FAlertWindow->ShowMessage(QString());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays old.rlim_max, so the old soft limit can
    // be set again.
    const rlimit small{rlim_t(emptyFile + 1024 * 1024), old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Start(FServer.URL("/fill/0.html"));
    const bool idle = WaitUntilIdle();
    // The limit and the signal handler are restored before the ASSERT, so a crawl that did not end
    // leaves neither in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(idle);

    const QString file = DomainCrawler->FResultDataBaseFileName;
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_EQ(FMessages[0].Kind, mkError);
    // The message names the file with the platform's separators.
    EXPECT_TRUE(FMessages[0].Text.startsWith("The analysis of the website has been stopped: the result file " +
                                             QDir::toNativeSeparators(file) + " could not be written"))
        << FMessages[0].Text.toStdString();
    EXPECT_NE(AlertText(), "The analysis of the website has been successfully finished.");
    EXPECT_FALSE(FWindow->btnStart->isHidden()) << "the window is ready for the next crawl";
    TResultDBReader db(file);
    EXPECT_GT(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE STATUS = 2").toInt(), 0)
        << "what was written before stays readable";
}

TEST_F(MainWindowTest, ClosingDuringACrawlAsksAndKeepsTheDatabase)
{
    Start(FServer.URL("/hang/"));
    // Two analysed pages; hang.html keeps the crawl running.
    ASSERT_TRUE(WaitFor([] { return DomainCrawler->FProgressData->FAnalysed >= 2; }));
    const QString file = DomainCrawler->FResultDataBaseFileName;
    const QString settingsFile = AppSettings->SettingsFileName;
    // The settings file is removed, so its existence after the program ends shows it was written
    // then.
    QFile::remove(settingsFile);

    // No and Cancel both refuse the close: close returns false, there is one question, and the
    // crawl goes on.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        FMessages.clear();
        FAnswer = answer;
        EXPECT_FALSE(FWindow->close());
        ASSERT_EQ(FMessages.size(), 1u);
        EXPECT_EQ(FMessages[0].Kind, mkConfirmation);
        EXPECT_EQ(FMessages[0].Text, "There is an analysis in process. Do you want to cancel the current analysis?");
        ASSERT_NE(DomainCrawler, nullptr);
        EXPECT_EQ(DomainCrawler->FStatus, csRunning) << "the crawl goes on";
        EXPECT_TRUE(FWindow->isVisible());
    }

    FAnswer = QMessageBox::Yes;
    // A known language, so the saved value can be checked.
    AppSettings->FCurrentLanguageID = lIdEnglish;
    EXPECT_TRUE(FWindow->close());
    EXPECT_EQ(DomainCrawler->FStatus, csIdle) << "the crawl ended with the window";
    // The program ends: its services go, the settings are written.
    FProgram.reset();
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
    // The close is called from inside the reload's event processing. It returns false, and the
    // window hides only after the reload has returned.
    CancelReloadAfter(50, [this, &closeAnswer] { closeAnswer = FWindow->close(); });
    FWindow->LoadAnalyseDB(file);
    EXPECT_FALSE(closeAnswer) << "the close waits for the reload to return";
    ASSERT_TRUE(WaitFor([this] { return !FWindow->isVisible(); }));
    EXPECT_EQ(DomainCrawler->FStatus, csIdle);
    TResultDBReader db(file);
    // The rows added earlier are still all in the file after the cancelled reload.
    EXPECT_GE(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), 4000);
}

// Maker addresses as a user sets them in config.adf, on a port of 127.0.0.1
// where nothing answers.
void SetMakerAddresses(TApplicationSettingsObject &s)
{
    // The {lang} placeholder is replaced by the language shown; the tests expect "en" and "de" in
    // its place. The two site addresses without a placeholder read the same in both languages.
    s.FMakerWebsiteURL = "http://127.0.0.1:9/{lang}/";
    s.FMakerProductURL = "http://127.0.0.1:9/{lang}/quillet/";
    s.FMakerOnlineHelpURL = "http://127.0.0.1:9/{lang}/quillet/help/";
    s.FMakerContactURL = "http://127.0.0.1:9/{lang}/contact/";
    s.FMakerErrorReportURL = "http://127.0.0.1:9/{lang}/error-report/";
    s.FMakerFeatureRequestURL = "http://127.0.0.1:9/{lang}/feature-request/";
    s.FMakerFacebookURL = "http://127.0.0.1:9/facebook";
    s.FMakerTwitterURL = "http://127.0.0.1:9/twitter";
    s.FMakerContactEMail = "quillet@127.0.0.1";
}

TEST_F(MainWindowTest, MakerPagesInTheLanguageAndTheMailContact)
{
    SetMakerAddresses(*AppSettings);
    struct Case {
        QAction *action;
        QString english;
        QString german;
    };
    const std::vector<Case> cases = {
        {FWindow->acShowWebSite, "http://127.0.0.1:9/en/", "http://127.0.0.1:9/de/"},
        {FWindow->acShowProductWebsite, "http://127.0.0.1:9/en/quillet/", "http://127.0.0.1:9/de/quillet/"},
        {FWindow->acShowHelpWebsite, "http://127.0.0.1:9/en/quillet/help/", "http://127.0.0.1:9/de/quillet/help/"},
        {FWindow->acContactForm, "http://127.0.0.1:9/en/contact/", "http://127.0.0.1:9/de/contact/"},
        {FWindow->acErrorReportForm, "http://127.0.0.1:9/en/error-report/", "http://127.0.0.1:9/de/error-report/"},
        {FWindow->acFeatureRequestForm, "http://127.0.0.1:9/en/feature-request/",
         "http://127.0.0.1:9/de/feature-request/"},
        {FWindow->acFBSite, "http://127.0.0.1:9/facebook", "http://127.0.0.1:9/facebook"},
        {FWindow->acTwitterSite, "http://127.0.0.1:9/twitter", "http://127.0.0.1:9/twitter"},
    };
    // In each language every action is visible and opens exactly one URL.
    for (TLanguageID language : {lIdEnglish, lIdGerman}) {
        FWindow->SetLanguage(language);
        for (const Case &c : cases) {
            FOpened.Opened.clear();
            EXPECT_TRUE(c.action->isVisible()) << c.action->objectName().toStdString();
            c.action->trigger();
            ASSERT_EQ(FOpened.Opened.size(), 1) << c.action->objectName().toStdString();
            EXPECT_EQ(FOpened.Opened.first(), QUrl(language == lIdEnglish ? c.english : c.german));
        }
    }
    FWindow->SetLanguage(lIdEnglish);
    FOpened.Opened.clear();
    const QString mail = AppSettings->FMakerContactEMail;
    // An empty default mail client means none is set: an error box with the address and nothing
    // opened.
    FWindow->FDefaultMailClient = [] { return QString(); };
    FWindow->acEMAILContact->trigger();
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_EQ(FMessages[0].Kind, mkError);
    // The address still reaches the user.
    EXPECT_EQ(FMessages[0].Text, "There is no default email client set for this user!\n\n" + mail);
    EXPECT_TRUE(FOpened.Opened.isEmpty());
    // With a client named, the action opens a mailto URL for the address.
    FWindow->FDefaultMailClient = [] { return QStringLiteral("mail-program.desktop"); };
    FWindow->acEMAILContact->trigger();
    ASSERT_EQ(FOpened.Opened.size(), 1);
    EXPECT_EQ(FOpened.Opened.first(), QUrl("mailto:" + mail));
}

// The maker's links of the help page: none while the settings name none (the
// default), and exactly those they name, closed up without gaps.
TEST_F(MainWindowTest, HelpPageShowsOnlyTheMakerLinksTheSettingsName)
{
    // The visible tool buttons of the help page, by the object name of their default action,
    // sorted so the comparison ignores layout order.
    const auto shownLinks = [this] {
        QStringList shown;
        for (QToolButton *b : FWindow->pHelpExtras->findChildren<QToolButton *>())
            if (b->isVisible())
                shown << b->defaultAction()->objectName();
        shown.sort();
        return shown;
    };
    FWindow->tbpMainPager->setCurrentWidget(FWindow->pHelpExtras);
    QCoreApplication::processEvents();
    // With first-start settings only the help and update manager buttons show.
    EXPECT_EQ(shownLinks(), QStringList({"acLaunchHelp", "acLaunchUpdateManager"}));
    for (QAction *a : FWindow->findChildren<QAction *>())
        EXPECT_FALSE(a->text().contains("Google")) << a->objectName().toStdString();
    Screenshot("help-page-no-links");

    // One address set, as the settings dialog or config.adf would: shown when the page is shown again.
    AppSettings->FMakerFacebookURL = "http://127.0.0.1:9/facebook";
    // Switching away and back shows the page again, and its buttons are refreshed from the
    // settings.
    FWindow->tbpMainPager->setCurrentWidget(FWindow->pStart);
    FWindow->tbpMainPager->setCurrentWidget(FWindow->pHelpExtras);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownLinks(), QStringList({"acFBSite", "acLaunchHelp", "acLaunchUpdateManager"}));
    FOpened.Opened.clear();
    // Clicks the button bound to acFBSite and expects its one URL.
    for (QToolButton *b : FWindow->pHelpExtras->findChildren<QToolButton *>())
        if (b->defaultAction() == FWindow->acFBSite)
            b->click();
    EXPECT_EQ(FOpened.Opened, QList<QUrl>{QUrl("http://127.0.0.1:9/facebook")});
    Screenshot("help-page-one-link");
}

// Every button of the help page with the settings of a first start: the help
// opens in its window, and no web page (example.com or any other) is opened.
TEST_F(MainWindowTest, NoActionOpensAPlaceholderPage)
{
    FWindow->tbpMainPager->setCurrentWidget(FWindow->pHelpExtras);
    FOpened.Opened.clear();
    FMessages.clear();
    // Triggers each listed link action that is visible and enabled. With first-start settings none
    // opens a URL, and help opens its own window.
    for (QAction *a : FWindow->findChildren<QAction *>()) {
        const QString name = a->objectName();
        const bool link = name == "acLaunchHelp" || name == "acShowHelpWebsite" || name == "acShowWebSite" ||
                          name == "acShowProductWebsite" || name == "acContactForm" || name == "acErrorReportForm" ||
                          name == "acFeatureRequestForm" || name == "acEMAILContact" || name == "acFBSite" ||
                          name == "acTwitterSite";
        if (link && a->isVisible() && a->isEnabled())
            a->trigger();
    }
    EXPECT_TRUE(FOpened.Opened.isEmpty()) << FOpened.Opened.value(0).toString().toStdString();
    for (const auto &m : FMessages)
        EXPECT_FALSE(m.Text.contains("example.com")) << m.Text.toStdString();
    auto *help = FWindow->findChild<TfrmHelp *>();
    ASSERT_NE(help, nullptr) << "Help opened its window";
    // The page comes from the program's resources, not from the web.
    EXPECT_EQ(help->tbPage->source().scheme(), "qrc");
    help->close();
}

// Help opens the manual shipped with the program in the language shown, with
// its contents beside the page; every link between its pages leads to a page
// (and a place in it) that exists, in both languages.
TEST_F(MainWindowTest, HelpOpensTheManualInTheLanguageShown)
{
    struct Case {
        TLanguageID language;
        const char *folder;
        QString title, contents, reports;
    };
    const std::vector<Case> cases = {
        {lIdEnglish, "en", "Overview", "Contents", "Reports"},
        {lIdGerman, "de", "Übersicht", "Inhalt", "Berichte"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        FWindow->SetLanguage(c.language);
        FOpened.Opened.clear();
        FWindow->acLaunchHelp->trigger();
        auto *help = FWindow->findChild<TfrmHelp *>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->tbPage->source(), QUrl(QStringLiteral("qrc:/help/%1/index.html").arg(c.folder)));
        EXPECT_EQ(help->tbPage->documentTitle(), c.title);
        EXPECT_TRUE(help->tbPage->toPlainText().contains("Quillet"));
        EXPECT_EQ(help->lblContents->text(), c.contents);
        // The contents list has one entry per page name, and the index page's entry is current.
        ASSERT_EQ(help->lbContents->count(), TfrmHelp::PageNames().size());
        EXPECT_EQ(help->lbContents->currentItem()->text(), c.title);
        EXPECT_TRUE(FOpened.Opened.isEmpty()) << "nothing opens in the browser";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        help->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/help-%1.png").arg(c.folder));

        // The contents lead to each chapter, whose title is its entry's.
        for (int row = 0; row < help->lbContents->count(); ++row) {
            QListWidgetItem *item = help->lbContents->item(row);
            // Emits the list's click signal as a click does. Each chapter's file is
            // PageNames()[row] + ".html", and its title is its entry's text.
            emit help->lbContents->itemClicked(item);
            EXPECT_EQ(help->tbPage->source().fileName(), TfrmHelp::PageNames()[row] + ".html");
            EXPECT_EQ(help->tbPage->documentTitle(), item->text());
            EXPECT_EQ(help->lbContents->currentRow(), row);
        }
        // Entry 4 is the reports chapter in both languages.
        EXPECT_EQ(help->lbContents->item(4)->text(), c.reports);
        // After the chapters were visited, Back is enabled.
        EXPECT_TRUE(help->btnBack->isEnabled());
        help->btnHome->click();
        EXPECT_EQ(help->tbPage->documentTitle(), c.title);

        // Every link of every page: another page of the same language, and the place it names.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        static const QRegularExpression id(QStringLiteral("id=\"([^\"]*)\""));
        for (const QString &page : TfrmHelp::PageNames()) {
            QFile file(QStringLiteral(":/help/%1/%2.html").arg(c.folder, page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
            const QString html = QString::fromUtf8(file.readAll());
            EXPECT_FALSE(html.contains("example.com")) << page.toStdString();
            for (const auto &m : href.globalMatch(html)) {
                const QString target = m.captured(1);
                SCOPED_TRACE(page.toStdString() + " -> " + target.toStdString());
                // For example "details.html#source" splits into "details.html" and "source".
                // chopped(5) removes ".html" to compare with PageNames, and the fragment must be
                // an id of the linked page.
                const QString name = target.section('#', 0, 0), fragment = target.section('#', 1);
                EXPECT_TRUE(TfrmHelp::PageNames().contains(name.chopped(5))) << "a page of the manual";
                QFile linked(QStringLiteral(":/help/%1/%2").arg(c.folder, name));
                // The linked file must exist in the resources of the same language.
                ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
                if (!fragment.isEmpty()) {
                    QStringList ids;
                    for (const auto &i : id.globalMatch(QString::fromUtf8(linked.readAll())))
                        ids << i.captured(1);
                    EXPECT_TRUE(ids.contains(fragment));
                }
            }
        }
    }
}

TEST_F(MainWindowTest, ActionsWithoutTheirWindowsAreDisabledAndColumnsCanBeHidden)
{
    // Before a crawl the windows these actions need do not exist, so the actions are disabled.
    for (QAction *a : {FWindow->acShowLinkItemData, FWindow->acShowDomainData, FWindow->acSaveImagesToFolder})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The update manager checks on request, so it opens at any time.
    EXPECT_TRUE(FWindow->acLaunchUpdateManager->isEnabled());
    CrawlToTheEnd();
    for (QAction *a : {FWindow->acGenerateAnalysisReport, FWindow->acGenerateURLReport, FWindow->acGenerateDomainReport})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The image download works on the crawl's rows.
    EXPECT_TRUE(FWindow->acSaveImagesToFolder->isEnabled());
    EXPECT_TRUE(FWindow->acLaunchUpdateManager->isEnabled());
    EXPECT_TRUE(FWindow->acSpiderSettings->isEnabled());
    EXPECT_TRUE(FWindow->acReportSettings->isEnabled());
    // The detail windows exist: the domain data with rows, the link data with a selected row.
    EXPECT_TRUE(FWindow->acShowDomainData->isEnabled());
    EXPECT_FALSE(FWindow->acShowLinkItemData->isEnabled());

    struct Case {
        QAction *action;
        int column;
    };
    // Columns 0, 1 and 2 start shown; each action hides its column and shows it again.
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


TEST_F(MainWindowTest, ImageDownloadAndUpdateManagerOpenFromTheirActions)
{
    const QString file = CrawlToTheEnd();
    ASSERT_TRUE(FWindow->acSaveImagesToFolder->isEnabled());
    QString dbFile, host;
    // The download window takes the crawl's file and its host; Cancel closes it.
    const auto *download = RunModal<TfrmDownloadImages>(FWindow->acSaveImagesToFolder, [&](TfrmDownloadImages &w) {
        dbFile = w.DBFileName;
        host = w.HostName;
        w.btnCancel->click();
    });
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(dbFile, file);
    EXPECT_EQ(host, "127.0.0.1");

    // The update manager's follow-up asks the update server again: one of the
    // test on a closed port, so the check ends with its line in the status bar.
    AppSettings->FUpdateServerURL = "http://127.0.0.1:1/";
    AppSettings->FAllowPlainHTTPUpdates = true;
    AppSettings->FOnlineCheck = [] { return true; };
    AppSettings->FUpdateIntervall = uiStartUp;
    // These flags make the manager list one update row without asking the server.
    AppSettings->UpdateAvailable = true;
    AppSettings->QuilletUpdateAvailable = true;
    AppSettings->WebQuilletVersion = "9.0.0.0";
    // UpdateButtons applies the flags, so the update manager's action is enabled.
    FWindow->UpdateButtons();
    ASSERT_TRUE(FWindow->acLaunchUpdateManager->isEnabled());
    FMessages.clear();
    int rows = -1;
    const auto *manager = RunModal<TfrmUpdateManager>(FWindow->acLaunchUpdateManager, [&](TfrmUpdateManager &w) {
        rows = w.lvUpdates->topLevelItemCount();
        // Closing the manager starts its follow-up check, which fails and leaves its line in the
        // status bar, not in a box.
        w.close();
    });
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(FMessages.empty());
    EXPECT_TRUE(FWindow->lblUpdateStatus->isVisibleTo(FWindow));
    EXPECT_EQ(FWindow->lblUpdateStatus->text(), "Update check failed");
    EXPECT_EQ(FWindow->lblUpdateStatus->toolTip(),
              "Update check failed: no update information could be retrieved from http://127.0.0.1:1/.");
    // The failed check clears UpdateAvailable.
    EXPECT_FALSE(AppSettings->UpdateAvailable);
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->pbPercentage->isVisibleTo(FWindow));
    // The next crawl gives the progress bar its place back.
    CrawlToTheEnd();
    EXPECT_FALSE(FWindow->lblUpdateStatus->isVisibleTo(FWindow));
    EXPECT_TRUE(FWindow->pbPercentage->isVisibleTo(FWindow));
}

TEST_F(MainWindowTest, RecordsArrivingByTheThousandAreInsertedInBatches)
{
    int insertions = 0;
    // Counts rowsInserted signals; each is one batch of rows.
    QObject::connect(&Model(), &QAbstractItemModel::rowsInserted, &Model(), [&insertions] { ++insertions; });
    // The controller marks itself busy while it announces records.
    DomainCrawler->FStatus = csRunning;
    AppSettings->FAppMode = amAnalysing;
    TResultURLDictionary &dictionary = *DomainCrawler->ResultURLDictionary;
    // Twenty thousand records are each announced. At most five insertions means at least 4000 rows
    // per batch on average.
    for (int i = 0; i < 20000; ++i) {
        auto record = std::make_unique<TURLNodeTreeData>();
        record->URL = QStringLiteral("http://127.0.0.1:1/p/%1").arg(i);
        dictionary.TryAdd(std::move(record));
        // Announced as the workers do: each new record asks, one question waits.
        PostRecordsAddedMessage(&FProgram->Services().Session(), dictionary.Count());
    }
    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() == 20000; }));
    EXPECT_LE(insertions, 5);
    DomainCrawler->FStatus = csIdle;
    AppSettings->FAppMode = amIdle;
    Model().Clear(); // before the test's records go
}


TEST_F(MainWindowTest, ExportListWritesTheCrawlsRowsAndSaysWhyItCannot)
{
    QString proposed;
    TfrmQuillet::TExportChoice answer;
    // Replaces the export dialog: records the file name offered and returns the test's choice.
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
        // The number of link rows the JSON Lines export must write, one line each.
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
    // The CSV file has one line per row plus a header. A folder that does not exist fails, and an
    // empty file name, as from a cancelled dialog, writes nothing and shows nothing.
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
        // The name offered lies in the reports folder and has the base name of the result
        // database.
        EXPECT_TRUE(proposed.startsWith(AppSettings->ReportsFolder + "/"));
        EXPECT_EQ(QFileInfo(proposed).completeBaseName(), QFileInfo(database).completeBaseName());
        if (c.lines > 0) {
            // Rows and file are confirmed (the CSV file has a header line besides).
            ASSERT_EQ(FMessages.size(), size_t(1));
            EXPECT_EQ(FMessages[0].Kind, mkInformation);
            // For URL rows the message counts lines minus the header; for example seven rows give
            // eight lines and "7 row(s)".
            EXPECT_EQ(FMessages[0].Text, QStringLiteral("%1 row(s) written to \"%2\".")
                                             .arg(c.content == ecURLRows ? c.lines - 1 : c.lines)
                                             .arg(c.file));
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().count('\n'), c.lines);
        } else if (!c.file.isEmpty()) {
            ASSERT_EQ(FMessages.size(), size_t(1));
            EXPECT_EQ(FMessages[0].Kind, mkError);
            EXPECT_TRUE(FMessages[0].Text.contains(c.file + "\" cannot be written")) << FMessages[0].Text.toStdString();
            // A failed export leaves no file behind.
            EXPECT_FALSE(QFileInfo::exists(c.file));
        } else {
            EXPECT_TRUE(FMessages.empty());
        }
    }
    // The report page is shown for the screenshots.
    FWindow->tbpMainPager->setCurrentIndex(1);
    FWindow->SetLanguage(lIdGerman);
    EXPECT_EQ(FWindow->acExportList->text(), QString::fromUtf8("Liste exportieren ..."));
    Screenshot("export-list-de");
    FWindow->SetLanguage(lIdEnglish);
    Screenshot("export-list-en");
}

TEST_F(MainWindowTest, LanguageSwitchKeepsTheNumbersAndTheWindowSize)
{
    CrawlToTheEnd();
    // Time passes between the end of the crawl and the switch.
    QTest::qWait(1100);
    const QSize size = FWindow->size();
    const QStringList english = StatusTexts();
    // Extracts every run of digits, so the panels compare by their numbers regardless of language.
    const auto numbers = [](const QStringList &texts) {
        QStringList found;
        static const QRegularExpression number(QStringLiteral("\\d+"));
        for (const QString &t : texts)
            for (auto it = number.globalMatch(t); it.hasNext();)
                found << it.next().captured();
        return found;
    };
    struct Case {
        QToolButton *button;
        TLanguageID language;
    };
    // German, English and German again. With the 1.1-second wait before, an elapsed time
    // recomputed at the switch would show other seconds, and a relayout for longer words could
    // change the size.
    for (const Case &c : std::vector<Case>{{FWindow->btnGerman, lIdGerman}, {FWindow->btnEnglish, lIdEnglish},
                                           {FWindow->btnGerman, lIdGerman}}) {
        c.button->click();
        SettleLayouts();
        QCoreApplication::processEvents();
        EXPECT_EQ(FWindow->size(), size) << int(c.language);
        EXPECT_EQ(numbers(StatusTexts()), numbers(english)) << StatusTexts().join(" | ").toStdString();
        EXPECT_EQ(FWindow->pbPercentage->value(), 100);
    }
    // The German panel text appears, so the language did change.
    EXPECT_TRUE(StatusTexts()[1].startsWith("URLs in der Datenbank: ")) << StatusTexts()[1].toStdString();
    Screenshot("crawl-finished-german");
    FWindow->btnEnglish->click();
    // Back in English the texts are exactly the ones read before the first switch.
    EXPECT_EQ(StatusTexts(), english) << "the same texts in the same language";
}

TEST_F(MainWindowTest, HintsNeverReplaceTheCounters)
{
    Start(FServer.URL("/hang/"));
    ASSERT_TRUE(WaitFor([] { return DomainCrawler->FProgressData->FAnalysed >= 2; }));
    QCoreApplication::processEvents();
    const QStringList before = StatusTexts();
    // A hint arrives as a button is hovered, or as an action is hovered in a menu.
    QStatusTipEvent tip(FWindow->acStopProcessing->statusTip());
    QCoreApplication::sendEvent(FWindow->btnStop, &tip);
    FWindow->acShowLinkItemData->showStatusText(FWindow->tbDetails);
    // The status bar shows no temporary message, so a hint cannot cover the panels.
    EXPECT_TRUE(FWindow->sbQuillet->currentMessage().isEmpty());
    for (QLabel *panel : FWindow->FStatusPanels)
        EXPECT_TRUE(panel->isVisible()) << panel->objectName().toStdString();
    EXPECT_TRUE(FWindow->pbPercentage->isVisible());
    EXPECT_EQ(StatusTexts()[1], before[1]);
    Screenshot("crawl-running-hint");
    // The crawl is stopped, so it does not outlast the test waiting on hang.html.
    FWindow->acStopProcessing->trigger();
    ASSERT_TRUE(WaitUntilIdle());
}

TEST_F(MainWindowTest, CaptionsFitAtTheDefaultSize)
{
    CrawlToTheEnd();
    for (TLanguageID language : {lIdEnglish, lIdGerman}) {
        SCOPED_TRACE(int(language));
        FWindow->SetLanguage(language);
        SettleLayouts();
        for (QWidget *page : {FWindow->pStart, FWindow->pReports, FWindow->pHelpExtras}) {
            FWindow->tbpMainPager->setCurrentWidget(page);
            SettleLayouts();
            for (QToolButton *button : page->findChildren<QToolButton *>()) {
                // A visible tool button at least as wide as its size hint shows its caption whole.
                if (button->isVisible()) {
                    EXPECT_GE(button->width(), button->sizeHint().width())
                        << button->text().toStdString() << " in " << page->objectName().toStdString();
                }
            }
        }
        FWindow->tbpMainPager->setCurrentWidget(FWindow->pStart);
        QHeaderView *header = FWindow->vstQuilletResults->header();
        for (int column = 0; column < TResultViewModel::ColumnCount; ++column) {
            // A shown column at least as wide as its header's size hint keeps its caption whole.
            if (!header->isSectionHidden(column)) {
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                    << Model().headerData(column, Qt::Horizontal).toString().toStdString();
            }
        }
        Screenshot(language == lIdGerman ? "captions-german" : "captions-english");
    }
}

TEST_F(MainWindowTest, LinksShowTheirAddressWhenNoBrowserOpensThem)
{
    // This desktop has no program for web pages or mail.
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    SetMakerAddresses(*AppSettings);
    FWindow->SetLanguage(lIdEnglish);
    // The addresses the window builds from the settings; each message must end with the address
    // the action would open.
    const TMakerAddresses &a = FWindow->FMakerAddresses;
    struct Case {
        QAction *action;
        QString address;
    };
    const std::vector<Case> cases = {
        {FWindow->acShowHelpWebsite, a.HelpPage[1]},
        {FWindow->acShowWebSite, a.HomePage[1]},
        {FWindow->acShowProductWebsite, a.ProductPage[1]},
        {FWindow->acContactForm, a.ContactPage[1]},
        {FWindow->acErrorReportForm, a.ErrorReportPage[1]},
        {FWindow->acFeatureRequestForm, a.FeatureRequestPage[1]},
        {FWindow->acFBSite, a.FacebookPage},
        {FWindow->acTwitterSite, a.TwitterPage},
    };
    for (const Case &c : cases) {
        FMessages.clear();
        c.action->trigger();
        ASSERT_EQ(FMessages.size(), 1u) << c.action->objectName().toStdString();
        EXPECT_EQ(FMessages[0].Kind, mkInformation);
        EXPECT_TRUE(FMessages[0].Text.endsWith("\n\n" + c.address)) << FMessages[0].Text.toStdString();
    }
    // A mail program is named, but the desktop cannot start it: the address is shown.
    FMessages.clear();
    // A client is named, but with no URL handler the desktop cannot open it, so the address is
    // shown in a box.
    FWindow->FDefaultMailClient = [] { return QStringLiteral("mail-program.desktop"); };
    FWindow->acEMAILContact->trigger();
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_TRUE(FMessages[0].Text.endsWith("\n\n" + a.ContactEMail)) << FMessages[0].Text.toStdString();
}

TEST_F(MainWindowTest, ColumnsFromTheDatabaseAndTheirChoice)
{
    const QString file = CrawlToTheEnd();
    FWindow->FColumns->WaitForValues();
    const QString base = FServer.BaseURL();
    struct Case {
        QString url;
        int column;
        QString text;
    };
    // Sizes and retries as the crawl stored them (a negative size, unknown, shows nothing).
    TResultDBReader db(file);
    // Reads the value the crawl stored. A negative value, unknown, shows as an empty text.
    const auto stored = [&db](const QString &url, const char *column) {
        const qint64 value = db.URLRowByURL(url, {column})->value(column).toLongLong();
        return value < 0 ? QString() : QString::number(value);
    };
    // The start page has 0 referring links, b.html 2 and c.html 1, as the routes give.
    const std::vector<Case> cases = {
        {base + "/", TResultViewModel::colTitle, "Home"},
        {base + "/a.html", TResultViewModel::colTitle, "A"},
        {base + "/style.css", TResultViewModel::colTitle, ""},
        // Linked from the start page and from a.html; from the start page only; by nobody.
        {base + "/b.html", TResultViewModel::colIncomingLinks, "2"},
        {base + "/c.html", TResultViewModel::colIncomingLinks, "1"},
        {base + "/", TResultViewModel::colIncomingLinks, "0"},
        {base + "/", TResultViewModel::colDataSize, stored(base + "/", "CONTENTLENGTH")},
        {base + "/style.css", TResultViewModel::colDataSize, stored(base + "/style.css", "CONTENTLENGTH")},
        {base + "/a.html", TResultViewModel::colServerRetries, stored(base + "/a.html", "RETRYCOUNT")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Cell(c.url, c.column), c.text) << c.url.toStdString() << " " << c.column;

    // The header menu offers every column under the caption of its key.
    ASSERT_EQ(FWindow->ResultViewHeaderPopup->actions().size(), TResultViewModel::ColumnCount);
    EXPECT_EQ(FWindow->ResultViewHeaderPopup->actions()[TResultViewModel::colTitle]->text(), "Title tag");
    EXPECT_EQ(FWindow->ResultViewHeaderPopup->actions()[TResultViewModel::colIncomingLinks]->text(), "referring Links");
    FWindow->SetLanguage(lIdGerman);
    EXPECT_EQ(Model().headerData(TResultViewModel::colTitle, Qt::Horizontal).toString(), "Titel Tag");
    FWindow->SetLanguage(lIdEnglish);

    // Sorting by a database column sorts by its values.
    FWindow->vstQuilletResults->sortByColumn(TResultViewModel::colIncomingLinks, Qt::DescendingOrder);
    EXPECT_EQ(Model().data(Model().index(0, 0)).toString(), base + "/b.html");

    // Hiding a column is stored as the settings' column choice and comes back.
    QAction *title = FWindow->ResultViewHeaderPopup->actions()[TResultViewModel::colTitle];
    // Hiding the title moves its key from the selected columns to the available ones.
    title->trigger();
    EXPECT_TRUE(FWindow->vstQuilletResults->isColumnHidden(TResultViewModel::colTitle));
    EXPECT_FALSE(AppSettings->FSelectedTableItems.contains("sColumnURLTitleTag"));
    EXPECT_TRUE(AppSettings->FAvailableTableItems.contains("sColumnURLTitleTag"));
    // Saving and reading the settings back shows that the column choice is stored.
    ASSERT_TRUE(AppSettings->SaveSettings());
    TApplicationSettingsObject reread(asmQuillet);
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.FSelectedTableItems, AppSettings->FSelectedTableItems);
    EXPECT_EQ(reread.FAvailableTableItems, AppSettings->FAvailableTableItems);
    Screenshot("columns-title-hidden");

    // The last column shown stays.
    for (QAction *a : FWindow->ResultViewHeaderPopup->actions())
        if (a->isChecked())
            a->trigger();
    EXPECT_EQ(FWindow->FColumns->ShownColumns().size(), 1);

    // A column shown again has its values at once, also after the list was reopened.
    for (QAction *a : FWindow->ResultViewHeaderPopup->actions())
        if (!a->isChecked())
            a->trigger();
    EXPECT_EQ(FWindow->FColumns->ShownColumns().size(), TResultViewModel::ColumnCount);
    // The reopened file needs a domain row, and the values of the shown columns must fill again.
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    FWindow->LoadAnalyseDB(file);
    ASSERT_TRUE(WaitFor([] { return AppSettings->FAppMode == amIdle; }));
    FWindow->FColumns->WaitForValues();
    for (const Case &c : cases)
        EXPECT_EQ(Cell(c.url, c.column), c.text) << "reopened: " << c.url.toStdString() << " " << c.column;
    // Narrower URLs, so that the picture shows the other columns.
    FWindow->vstQuilletResults->header()->resizeSection(TResultViewModel::colURL, 260);
    Screenshot("columns-all");
}

TEST_F(MainWindowTest, FilterAboveTheList)
{
    CrawlToTheEnd();
    FWindow->FColumns->WaitForValues();
    const QString base = FServer.BaseURL();
    TResultFilterBar &bar = *FWindow->FFilterBar;
    struct Case {
        TStatusClass statusClass;
        QString text;
        std::set<QString> urls;
    };
    // 2xx covers the five answered URLs. ".HTML" matches regardless of letter case, so all five
    // URLs ending in .html, the unanswered one included. "home" matches the title Home.
    const std::vector<Case> cases = {
        {sc2xx, "", {base + "/", base + "/a.html", base + "/b.html", base + "/c.html", base + "/style.css"}},
        {sc4xx, "", {base + "/missing.html"}},
        {scNoAnswer, "", {NoAnswerURL()}},
        {sc3xx, "", {}},
        {scAll, ".HTML", {base + "/a.html", base + "/b.html", base + "/c.html", base + "/missing.html", NoAnswerURL()}},
        // Titles are searched as well.
        {scAll, "home", {base + "/"}},
        {sc2xx, "css", {base + "/style.css"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(int(c.statusClass)));
        bar.cbStatusClass->setCurrentIndex(bar.cbStatusClass->findData(int(c.statusClass)));
        bar.edFilterText->setText(c.text);
        // The filter applies after its input, so each result is waited for with a limit of 5000
        // ms.
        ASSERT_TRUE(WaitFor([this, &c] { return ShownURLs() == c.urls; }, 5000))
            << ShownURLs().size() << " rows shown";
        // The count label reads "n of 7"; the status panel still counts all seven.
        EXPECT_EQ(bar.lblFilterCount->text(), QStringLiteral("%1 of 7 URLs shown").arg(c.urls.size()));
        EXPECT_EQ(Panel(1), "URLs in Database: 7") << "the counters count every URL";
    }
    bar.cbStatusClass->setCurrentIndex(bar.cbStatusClass->findData(int(sc4xx)));
    bar.edFilterText->clear();
    ASSERT_TRUE(WaitFor([this] { return ShownURLs().size() == 1; }, 5000));
    Screenshot("filter-4xx");
    // Index 0 shows every row, and the count label is empty when nothing is filtered.
    bar.cbStatusClass->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([this] { return ShownURLs().size() == 7; }, 5000));
    EXPECT_TRUE(bar.lblFilterCount->text().isEmpty());
}

TEST_F(MainWindowTest, ResultFileNamedAtStartUpOpens)
{
    const QString file = CrawlToTheEnd();
    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    const std::set<QString> rows = ShownURLs();
    const QString url = DomainCrawler->FAnalyseURL;
    const QString previous = QDir::currentPath();
    // The working folder is set to the file's folder, so the bare file name resolves as a relative
    // path.
    QDir::setCurrent(QFileInfo(file).absolutePath());
    struct Case {
        QString argument;
        bool opens;
    };
    const std::vector<Case> cases = {
        {file, true},
        {QFileInfo(file).fileName(), true}, // relative to the working folder
        {QUrl::fromLocalFile(file).toString(), true},
        {QFileInfo(file).absolutePath() + "/absent.db", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        FMessages.clear();
        FWindow->cbURL->setEditText(QString());
        FWindow->OpenResultFileArgument(c.argument);
        ASSERT_TRUE(WaitFor([] { return AppSettings->FAppMode == amIdle; }));
        // A message appears exactly when the file does not open; the rows shown stay the same
        // either way.
        EXPECT_EQ(FMessages.empty(), c.opens);
        EXPECT_EQ(ShownURLs(), rows);
        if (c.opens) {
            EXPECT_EQ(FWindow->cbURL->currentText(), url);
            // Whatever the argument's form, the window stores the absolute path.
            EXPECT_EQ(DomainCrawler->FResultDataBaseFileName, QFileInfo(file).absoluteFilePath());
        }
    }
    QDir::setCurrent(previous);
}

TEST_F(MainWindowTest, ClosingWhileTheCrawlIsBeingFinishedAsksAndClosesAfterItsEnd)
{
    // The end of a crawl (its index and statistics) runs while events go
    // on; a close in that time used to go unasked, the crawl finishing unseen.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        FMessages.clear();
        FAnswer = answer;
        Start(FServer.URL("/"));
        ASSERT_TRUE(WaitFor([] { return DomainCrawler->FStatus == csRunning; }));
        int closes = 0;
        bool closed = true;
        // Polls for the status leaving csRunning and closes once, while the end of the crawl is
        // running.
        auto *poll = new QTimer(FWindow);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            if (DomainCrawler->FStatus != csRunning) {
                poll->stop();
                ++closes;
                closed = FWindow->close();
            }
        });
        poll->start(1);
        ASSERT_TRUE(WaitFor([&] { return closes > 0; }));
        // The close returns false and waits; the question is the first box.
        EXPECT_FALSE(closed) << "the window waits for the end of the crawl";
        ASSERT_GE(FMessages.size(), 1u);
        EXPECT_EQ(FMessages[0].Kind, mkConfirmation);
        const QString file = DomainCrawler->FResultDataBaseFileName;
        // After No the crawl finishes and the window stays open.
        if (answer == QMessageBox::No) {
            ASSERT_TRUE(WaitUntilIdle());
            EXPECT_TRUE(FWindow->isVisible());
            continue;
        }
        ASSERT_TRUE(WaitFor([this] { return !FWindow->isVisible(); }));
        EXPECT_EQ(AppSettings->FAppMode, amIdle);
        EXPECT_EQ(DomainCrawler->FStatus, csIdle);
        // After Yes only the question was shown: no end notification over the closing window.
        EXPECT_EQ(FMessages.size(), 1u) << "no notification of the end over a closing window";
        TResultDBReader db(file);
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1);
    }
}

TEST_F(MainWindowTest, DomainDataAndImageDownloadWaitForTheEndOfTheCrawl)
{
    Start(FServer.URL("/hang/"));
    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() >= 2; }));
    FWindow->UpdateButtons();
    for (QAction *a : {FWindow->acShowDomainData, FWindow->acSaveImagesToFolder})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString() << " cannot act while the crawl runs";
    // Clicked all the same (a shortcut), they leave the crawl and the close question alone.
    FWindow->acShowDomainData->trigger();
    FWindow->acSaveImagesToFolder->trigger();
    // The only box is the close question; the two triggers above showed none.
    FAnswer = QMessageBox::No;
    EXPECT_FALSE(FWindow->close());
    ASSERT_EQ(FMessages.size(), 1u);
    EXPECT_EQ(FMessages[0].Kind, mkConfirmation);
    FWindow->acStopProcessing->trigger();
    ASSERT_TRUE(WaitUntilIdle());
    for (QAction *a : {FWindow->acShowDomainData, FWindow->acSaveImagesToFolder})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainWindowTest, EveryReportOpensWithItsPagesAndTheAnalysisReportExportsToPDF)
{
    CrawlToTheEnd();
    FMessages.clear();
    const int row = RowOf(FServer.URL("/"));
    ASSERT_GE(row, 0);
    // The start page's row is selected, so the link data window and its report have a row.
    FWindow->vstQuilletResults->selectionModel()->select(
        Model().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FWindow->UpdateButtons();

    QTemporaryDir out;
    const QString pdf = out.filePath("analysis.pdf");
    // The report file dialog returns the PDF path without asking.
    SetReportFileDialogHook([&pdf](TReportFileDialogKind, const QString &, const QString &, const QString &) { return pdf; });
    struct TReportSeen
    {
        int Previewed = -1; // pages in the preview
        int Built = -1;     // pages of the report built
        int Exported = -1;  // pages of the PDF written from the window
    };
    // Reads the report window as it opens, exports when asked, and closes it.
    auto seeReport = [this](TReportSeen &seen, bool exportPDF, const QString &pdfFile, const QString &shot) {
        WhenModalOpens<TfrmReportGenerator>(FWindow, [&seen, exportPDF, pdfFile, shot](TfrmReportGenerator &w) {
            seen.Previewed = w.pvReport->pageCount();
            seen.Built = int(w.Report().Pages.size());
            QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
            w.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + shot + QStringLiteral(".png"));
            if (exportPDF) {
                w.acPDFExport->trigger();
                seen.Exported = PDFPages(pdfFile);
            }
            w.reject();
        });
    };
    struct TCase
    {
        const char *Name;
        bool ExportPDF;
        std::function<void(TReportSeen &)> Open;
    };
    const std::vector<TCase> cases{
        {"analysis report", true,
         [&](TReportSeen &seen) {
             seeReport(seen, true, pdf, "report-analysis");
             FWindow->acGenerateAnalysisReport->trigger();
         }},
        {"URL report", false,
         [&](TReportSeen &seen) {
             seeReport(seen, false, pdf, "report-url");
             FWindow->acGenerateURLReport->trigger();
         }},
        {"domain report", false,
         [&](TReportSeen &seen) {
             seeReport(seen, false, pdf, "report-domain");
             FWindow->acGenerateDomainReport->trigger();
         }},
        {"domain data window's report", false,
         [&](TReportSeen &seen) {
             // The domain data window opens modally; inside it, the report action opens the report
             // window modally as well.
             WhenModalOpens<TfrmExtendedDomainData>(FWindow, [&](TfrmExtendedDomainData &d) {
                 seeReport(seen, false, pdf, "report-from-domaindata");
                 d.acGenerateReport->trigger();
                 d.reject();
             });
             FWindow->acShowDomainData->trigger();
         }},
        {"link data window's report", false,
         [&](TReportSeen &seen) {
             WhenModalOpens<TfrmExtendedLinkData>(FWindow, [&](TfrmExtendedLinkData &d) {
                 seeReport(seen, false, pdf, "report-from-linkdata");
                 d.acGenerateReport->trigger();
                 d.reject();
             });
             FWindow->acShowLinkItemData->trigger();
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        FMessages.clear();
        TReportSeen seen;
        c.Open(seen);
        // Any box shown instead of a report counts as a failure.
        for (const TShownMessage &m : FMessages)
            ADD_FAILURE() << "message instead of a report: " << m.Text.toStdString();
        EXPECT_GT(seen.Built, 0) << "the report window opened with pages";
        // The counts start at -1, so a report window that never opened fails these checks.
        EXPECT_EQ(seen.Previewed, seen.Built) << "every page built is in the preview";
        if (c.ExportPDF) {
            EXPECT_EQ(seen.Exported, seen.Built) << "the PDF has the pages of the preview";
        }
    }
    SetReportFileDialogHook({});
}


// --- Faults an SEO consultant met in the result list and its displays ---------------

TEST_F(MainWindowTest, ResultCellsShowWhatTheCrawlMeasuredAndWhyAURLGotNoAnswer)
{
    const QString file = CrawlToTheEnd();
    FWindow->FColumns->WaitForValues();
    const QString base = FServer.BaseURL();
    QString reason;
    {
        TResultDBReader db(file);
        // The reason the crawl stored for the unanswered URL; the cell must show it after "no
        // answer: ".
        reason = db.URLRowByURL(NoAnswerURL(), {"FAILUREREASON"})->value("FAILUREREASON").toString();
    }
    ASSERT_FALSE(reason.isEmpty()) << "the crawl stores why the URL got no answer";
    struct Case {
        QString url;
        int column;
        QString text;
    };
    const std::vector<Case> cases = {
        // The size measured: the bodies the server sent.
        {base + "/style.css", TResultViewModel::colDataSize, "22"},
        {base + "/c.html", TResultViewModel::colDataSize, "59"},
        // Only a server names a type; a URL without an answer has none (no guess from ".html").
        {base + "/c.html", TResultViewModel::colMimeType, "text/html"},
        {NoAnswerURL(), TResultViewModel::colMimeType, ""},
        // The status cell says why there is none.
        {NoAnswerURL(), TResultViewModel::colHTTPStatus, "no answer: " + reason},
        {base + "/missing.html", TResultViewModel::colHTTPStatus, "404"},
        {base + "/a.html", TResultViewModel::colHTTPStatus, "200"},
    };
    const auto check = [&](const char *when) {
        for (const Case &c : cases)
            EXPECT_EQ(Cell(c.url, c.column), c.text) << when << ": " << c.url.toStdString() << " " << c.column;
    };
    check("after the crawl");
    // In German the words are translated, the stored reason stays.
    FWindow->SetLanguage(lIdGerman);
    // In German only the words change; the stored reason is shown unchanged.
    EXPECT_EQ(Cell(NoAnswerURL(), TResultViewModel::colHTTPStatus), "keine Antwort: " + reason);
    FWindow->SetLanguage(lIdEnglish);

    // Every column in the picture: each as wide as its texts, the status at most 360 pixels.
    QHeaderView *header = FWindow->vstQuilletResults->header();
    // Columns are sized to their contents, then the status column is capped at 360 pixels, and the
    // window is widened for the picture.
    header->resizeSections(QHeaderView::ResizeToContents);
    header->resizeSection(TResultViewModel::colHTTPStatus, std::min(360, header->sectionSize(TResultViewModel::colHTTPStatus)));
    FWindow->resize(2200, 600);
    Screenshot("result-cells-after-crawl");

    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    FWindow->LoadAnalyseDB(file);
    ASSERT_TRUE(WaitUntilIdle());
    FWindow->FColumns->WaitForValues();
    check("reopened");
}

TEST_F(MainWindowTest, CountersCountLinksAndTheMissingDescriptionsAndTheTimeReadsAlike)
{
    const QString file = CrawlToTheEnd();
    // The link counter is named as what it counts.
    EXPECT_EQ(Panel(3), QStringLiteral("Links processed: %1").arg(DomainCrawler->FProgressData->FProcessed.load()));
    // The elapsed time reads the same at the end of a crawl and in the reopened file.
    static const QRegularExpression duration("^elapsed time: (\\d+ Hour\\(s\\) )?(\\d+ Minute\\(s\\) )?\\d+ Second\\(s\\)$");
    EXPECT_TRUE(duration.match(Panel(4)).hasMatch()) << Panel(4).toStdString();
    struct Clock {
        qint64 seconds;
        QString text;
    };
    const QDateTime start = QDateTime::currentDateTime();
    // 92 = 60 + 32 gives 1 minute 32 seconds, 3725 = 3600 + 2 × 60 + 5 gives 1 hour 2 minutes 5
    // seconds, and 7 gives seconds alone; both functions must read alike.
    for (const Clock &c : std::vector<Clock>{{92, "elapsed time: 1 Minute(s) 32 Second(s)"},
                                             {3725, "elapsed time: 1 Hour(s) 2 Minute(s) 5 Second(s)"},
                                             {7, "elapsed time: 7 Second(s)"}}) {
        EXPECT_EQ(RunningClockText("elapsed time:", start, start.addSecs(c.seconds)), c.text);
        EXPECT_EQ(DurationPanelText("elapsed time:", c.seconds), c.text);
    }

    // Four HTML pages, none with a description: the window and the report count four.
    qint64 stored = -1;
    {
        TResultDBReader db(file);
        stored = db.Scalar("SELECT GLOBALURLWITHOUTDESCRIPTION FROM AnalyseStatisticsTable").toLongLong();
    }
    // The four answered HTML pages (the start page, a, b and c) have no description; missing.html
    // got 404.
    EXPECT_EQ(stored, 4);
    // A file written before a missing tag was counted holds 0: the window counts the pages.
    {
        TResultDBReader db(file);
        QSqlQuery q(db.Database());
        // The statistics value is set to 0, and the domain data window must still show 4.
        ASSERT_TRUE(q.exec("UPDATE AnalyseStatisticsTable SET GLOBALURLWITHOUTDESCRIPTION = 0")) << q.lastError().text().toStdString();
    }
    QString shown;
    const auto *domain = RunModal<TfrmExtendedDomainData>(FWindow->acShowDomainData, [&](TfrmExtendedDomainData &w) {
        if (TValueLabel *label = w.Value("lblGLOBALURLWITHOUTDESCRIPTION"))
            shown = label->Value();
        w.close();
    });
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(shown, "4");

    EnsureDomainRow(file, DomainCrawler->FAnalyseURL);
    FWindow->LoadAnalyseDB(file);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(duration.match(Panel(4)).hasMatch()) << "reopened: " << Panel(4).toStdString();
    EXPECT_EQ(Panel(3), QStringLiteral("Links processed: %1").arg(DomainCrawler->FProgressData->FProcessed.load()));
    Screenshot("counters-reopened");
}

TEST_F(MainWindowTest, EmptyFilterAndSortArrowSayWhatTheListIs)
{
    QHeaderView *header = FWindow->vstQuilletResults->header();
    EXPECT_EQ(header->sortIndicatorSection(), -1) << "no sort order before a crawl";
    EXPECT_EQ(FWindow->vstQuilletResults->EmptyText(), "There are currently no entries in the result URL list.");
    CrawlToTheEnd();
    // Rows stay in the order found, with no sort indicator.
    EXPECT_EQ(header->sortIndicatorSection(), -1) << "the rows are in the order found";

    TResultFilterBar &bar = *FWindow->FFilterBar;
    bar.edFilterText->setText("no-such-text-anywhere");
    // A filter that matches nothing leaves zero rows and its own empty text.
    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() == 0; }, 5000));
    EXPECT_EQ(FWindow->vstQuilletResults->EmptyText(), "No entry of the result URL list matches the filter.");
    Screenshot("filter-matches-nothing");
    FWindow->SetLanguage(lIdGerman);
    EXPECT_EQ(FWindow->vstQuilletResults->EmptyText(), "Kein Eintrag der URL-Ergebnisliste passt zum Filter.");
    FWindow->SetLanguage(lIdEnglish);
    bar.edFilterText->clear();
    ASSERT_TRUE(WaitFor([this] { return Model().rowCount() == 7; }, 5000));

    // The user sorts: the arrow shows it; a new crawl is in the order found again.
    FWindow->vstQuilletResults->sortByColumn(TResultViewModel::colURL, Qt::AscendingOrder);
    EXPECT_EQ(header->sortIndicatorSection(), int(TResultViewModel::colURL));
    CrawlToTheEnd();
    // A new crawl resets the order to the order found.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    // With automatic sorting the list is sorted while it fills, and says by what.
    AppSettings->FAutoSort = true;
    CrawlToTheEnd();
    EXPECT_EQ(header->sortIndicatorSection(), Model().SortColumn());
    EXPECT_EQ(header->sortIndicatorOrder(), Model().SortOrder());
    Screenshot("sorted-automatically");
}

TEST_F(MainWindowTest, ExportListWritesTheRowsShownInTheirOrder)
{
    const QString database = CrawlToTheEnd();
    FWindow->FColumns->WaitForValues();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TfrmQuillet::TExportChoice answer;
    FWindow->FChooseExportFile = [&](const QString &) { return answer; };
    TResultFilterBar &bar = *FWindow->FFilterBar;
    struct Case {
        const char *what;
        TStatusClass statusClass;
        QString text;
        int sortColumn; // -1: the order found
        Qt::SortOrder order;
        int rows;
    };
    const Case cases[] = {
        {"everything in the order found", scAll, "", -1, Qt::AscendingOrder, 7},
        {"HTML pages, URLs descending", scAll, ".html", TResultViewModel::colURL, Qt::DescendingOrder, 5},
        {"answered, by title", sc2xx, "", TResultViewModel::colTitle, Qt::AscendingOrder, 5},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The sort is set before the filter, and the export must follow both.
        if (c.sortColumn >= 0)
            FWindow->vstQuilletResults->sortByColumn(c.sortColumn, c.order);
        bar.cbStatusClass->setCurrentIndex(bar.cbStatusClass->findData(int(c.statusClass)));
        bar.edFilterText->setText(c.text);
        ASSERT_TRUE(WaitFor([this, &c] { return Model().rowCount() == c.rows; }, 5000)) << Model().rowCount();
        QStringList shown;
        for (int row = 0; row < Model().rowCount(); ++row)
            shown << Model().data(Model().index(row, TResultViewModel::colURL)).toString();
        ASSERT_FALSE(shown.isEmpty());
        answer = {dir.filePath(QStringLiteral("list%1.csv").arg(++n)), ecURLRows};
        FMessages.clear();
        FWindow->acExportList->trigger();
        ASSERT_EQ(FMessages.size(), size_t(1));
        EXPECT_EQ(FMessages[0].Kind, mkInformation);
        EXPECT_EQ(FMessages[0].Text, QStringLiteral("%1 row(s) written to \"%2\".").arg(shown.size()).arg(answer.File));
        QFile f(answer.File);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList written;
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Each line after the header holds the ID first and the URL second; the URLs of these rows
        // contain no comma.
        for (qsizetype i = 1; i < lines.size(); ++i) // after the header
            if (!lines[i].trimmed().isEmpty())
                written << QString::fromUtf8(lines[i].split(',').value(1)); // ID, then URL
        EXPECT_EQ(written, shown);
    }
    bar.edFilterText->clear();
    bar.cbStatusClass->setCurrentIndex(0);
    Screenshot("export-shown-rows");
}

TEST_F(MainWindowTest, LinkDataShowsTheDeclaredEncodingAndTheSourceCanBeSaved)
{
    Start(FServer.URL("/enc/"));
    ASSERT_TRUE(WaitUntilIdle());
    const QString url = FServer.URL("/enc/");
    const int row = RowOf(url);
    ASSERT_GE(row, 0);
    FWindow->vstQuilletResults->selectionModel()->select(
        Model().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FWindow->UpdateButtons();
    ASSERT_TRUE(FWindow->acShowLinkItemData->isEnabled());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath("page.html");
    QString encoding, editorText, savedText;
    bool saveEnabled = false;
    const auto *link = RunModal<TfrmExtendedLinkData>(FWindow->acShowLinkItemData, [&](TfrmExtendedLinkData &w) {
        encoding = w.Value("lblEncoding")->Value();
        // The source editor opens modally from the link data window; its save dialog is replaced
        // by the temporary path.
        RunModal<TfrmSourceCodeEditor>(w.acSourceFromDB, [&](TfrmSourceCodeEditor &editor) {
            editorText = editor.Text();
            saveEnabled = editor.acSaveAs->isEnabled();
            editor.FChooseSaveFile = [&](const QString &) { return saved; };
            editor.acSaveAs->trigger();
            editor.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/source-save-as.png"));
            editor.btnClose->click();
        });
        w.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/link-data-encoding.png"));
        w.close();
    });
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(encoding, "UTF-8") << "the page's meta tag names it; its server does not";
    EXPECT_TRUE(editorText.contains("<title>Meta</title>"));
    EXPECT_TRUE(saveEnabled) << "a shown text can be saved";
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file holds exactly the editor's text.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), editorText);
}

TEST_F(MainWindowTest, LinkDataReadsALongReferringListAsItIsScrolled)
{
    Start(FServer.URL("/wide/"));
    ASSERT_TRUE(WaitUntilIdle());
    const QString common = FServer.URL("/wide/common.html");
    const int row = RowOf(common);
    ASSERT_GE(row, 0);
    FWindow->vstQuilletResults->selectionModel()->select(
        Model().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FWindow->UpdateButtons();
    QString count;
    int atOpen = 0;
    std::map<QString, QStringList> rows; // by referring page
    const auto *link = RunModal<TfrmExtendedLinkData>(FWindow->acShowLinkItemData, [&](TfrmExtendedLinkData &w) {
        count = w.Value("lblReferingLinks")->Value();
        w.pcLinkData->setCurrentWidget(w.pParentSites);
        QTreeWidget *list = w.lvParentSites;
        QCoreApplication::processEvents(); // the list laid out on its page
        atOpen = list->topLevelItemCount();
        // Scrolled to its end until nothing more comes (bounded).
        for (int tries = 0; tries < 10; ++tries) {
            const int before = list->topLevelItemCount();
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            if (list->topLevelItemCount() == before)
                break;
        }
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            // Rows are keyed by their first column, so a page listed twice counts once.
            rows[cells[0]] = cells;
        }
        w.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/link-data-long-referring-list.png"));
        w.close();
    });
    ASSERT_NE(link, nullptr);
    // 620 p pages plus the start page make 621 referring pages.
    EXPECT_EQ(count, QString::number(WidePages + 1)) << "every referring page is counted at once";
    EXPECT_LT(atOpen, WidePages + 1) << "the window opens with the first part of the list";
    EXPECT_GT(atOpen, 0);
    ASSERT_EQ(rows.size(), size_t(WidePages + 1)) << "scrolling brings the rest, each page once";
    for (const int n : {0, 1, WidePages / 2, WidePages - 1}) {
        const QString page = FServer.URL(QStringLiteral("/wide/p%1.html").arg(n));
        ASSERT_EQ(rows.count(page), 1u) << page.toStdString();
        // Column 1 is the status, column 2 the referring page's title and column 7 the text of its
        // link.
        EXPECT_EQ(rows[page][1], "200");
        EXPECT_EQ(rows[page][2], QStringLiteral("P %1").arg(n)) << "the referring page's own title";
        EXPECT_EQ(rows[page][7], "common") << "the text of its own link";
    }
    EXPECT_EQ(rows[FServer.URL("/wide/")][2], "Wide");
}

TEST_F(MainWindowTest, DomainDataSaysWhyLookupsFailedAndNamesNoWWWFormOfAnAddress)
{
    Start(FServer.URL("/enc/"));
    ASSERT_TRUE(WaitUntilIdle());
    std::map<QString, QString> shown;
    QString whois;
    const auto *domain = RunModal<TfrmExtendedDomainData>(FWindow->acShowDomainData, [&](TfrmExtendedDomainData &w) {
        for (const char *name : {"lblWWWURLName", "lblURLName", "lblIPV4", "lblNameserver", "lblGeoCity"})
            if (TValueLabel *label = w.Value(QString::fromLatin1(name)))
                shown[name] = label->Value();
        whois = w.memReverseDNSLookUp->toPlainText();
        w.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/domain-data-lookups.png"));
        w.close();
    });
    ASSERT_NE(domain, nullptr);
    // The loopback services refuse every lookup: each value says so.
    EXPECT_EQ(shown["lblWWWURLName"], "-") << "127.0.0.1 has no www form";
    EXPECT_EQ(shown["lblURLName"], "http://127.0.0.1");
    for (const char *name : {"lblIPV4", "lblNameserver", "lblGeoCity"})
        EXPECT_TRUE(shown[name].startsWith("not available: ") && shown[name].size() > 15)
            << name << ": " << shown[name].toStdString();
    EXPECT_TRUE(whois.startsWith("not available: ")) << whois.toStdString();
}

TEST_F(MainWindowTest, ImageDownloadKeepsTwoImagesOfOneName)
{
    Start(FServer.URL("/enc/"));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(FWindow->acSaveImagesToFolder->isEnabled());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool finished = false;
    QString log;
    const auto *download = RunModal<TfrmDownloadImages>(FWindow->acSaveImagesToFolder, [&](TfrmDownloadImages &w) {
        // Through the wizard's steps as a user goes: every type ticked, into the folder.
        w.edDestinationFolder->setText(dir.path());
        // Three clicks of Next take the wizard to its download step with every type ticked.
        for (int step = 0; step < 3; ++step)
            w.btnNext->click();
        // The wait for the finished page is limited to 60 seconds.
        finished = WaitFor([&w] { return w.CurrentPage() == TfrmDownloadImages::wpFinished; }, 60000);
        log = w.memLOG->toPlainText();
        w.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/image-download-same-name.png"));
        w.close();
    });
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(finished) << log.toStdString();
    // Below the host's folder, in the type's folder.
    QStringList found;
    // Searched through all subfolders, below the host's folder and the type's folder.
    QDirIterator it(dir.path(), {"logo*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // After sorting, "logo-2.png" comes before "logo.png", because '-' sorts before '.'.
    found.sort();
    ASSERT_EQ(found.size(), 2) << log.toStdString();
    EXPECT_TRUE(found[0].endsWith("/logo-2.png")) << found[0].toStdString();
    EXPECT_TRUE(found[1].endsWith("/logo.png")) << found[1].toStdString();
    QStringList contents;
    for (const QString &name : found) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        contents << QString::fromUtf8(f.readAll());
    }
    contents.sort();
    // The contents are sorted, because the test does not fix which image gets the suffix.
    EXPECT_EQ(contents, QStringList({"image of /enc/one/logo.png", "image of /enc/two/logo.png"}));
}

} // namespace

#include "tst_frmQuillet.moc"
