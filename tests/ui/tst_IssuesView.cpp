// The Issues view of the main window, reached as a user reaches it: the
// program is started, a small site served on 127.0.0.1 is crawled (a broken
// internal link, a page without a title, a redirect), the audit runs on its
// own thread once the crawl ends, and the view shows, filters, exports and
// compares it. The Audit page of the settings dialog saves its limits.
// Screenshots go to the build folder (issues-*.png).

#include "audit/uAuditFindingsModel.h"
#include "audit/uAuditIssueTree.h"
#include "audit/uIssuesView.h"
#include "audit/ufrmAuditComparison.h"
#include "common/uMessageDialogs.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "engine/uDomainCrawler32.h"
#include "help/ufrmHelp.h"
#include "fixtures/uLoopbackServices.h"
#include "fixtures/uTestHTTPServer.h"
#include "mainwindow/uResultFilterBar.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLRowStatements.h"
#include "settings/uAppSettingsObject.h"
#include "settingsdialog/ufrmSettingsForm.h"
#include "support/TestHome.h"
#include "support/TestModal.h"
#include "support/TestURLRows.h"
#include "support/TestWait.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>

namespace {

// Each test gets its own local server, whose pages depend on FVersion, and a freshly started
// desktop program with its main window shown in English. A hook catches every message box. The
// tests drive the window through its actions, clicks and keys, and read the results back from its
// widgets and models.
class IssuesViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes the program's folder under the test documents path, so each test starts without
        // files an earlier one left there.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        auto &s = FServer.Server();
        // The first version of the site links to a missing page from its start
        // page; the second links to another missing page from a.html instead,
        // gives the untitled page a title and renames a.html.
        s.Get("/", [this](const httplib::Request &, httplib::Response &res) {
            // Version 1 yields five crawled URLs: the start page, a.html, untitled.html, old.html
            // and missing.html. Version 2 reaches gone.html through a.html instead of
            // missing.html, so the total stays 5.
            std::string page = "<html><head><title>Start page of the small test site</title></head><body>"
                               "<a href=\"/a.html\">About us</a> <a href=\"/untitled.html\">Untitled</a> "
                               "<a href=\"/old.html\">Old address</a>";
            if (FVersion == 1)
                page += " <a href=\"/missing.html\">Our old offer</a>";
            res.set_content(page + "</body></html>", "text/html; charset=UTF-8");
        });
        s.Get("/a.html", [this](const httplib::Request &, httplib::Response &res) {
            std::string page = std::string("<html><head><title>") +
                               (FVersion == 1 ? "About the small test site" : "About the renamed test site") +
                               "</title></head><body><a href=\"/\">Home</a>";
            if (FVersion == 2)
                page += " <a href=\"/gone.html\">Gone page</a>";
            res.set_content(page + "</body></html>", "text/html; charset=UTF-8");
        });
        s.Get("/untitled.html", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(FVersion == 1 ? "<html><head></head><body>No title here</body></html>"
                                          : "<html><head><title>Now with a title of its own</title></head>"
                                            "<body>Titled</body></html>",
                            "text/html; charset=UTF-8");
        });
        // The 301 is the one redirect the tests count; a.html is still reached through the start
        // page's own link.
        s.Get("/old.html", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/a.html", 301); });
        // Both answer 404; only the links to them change with the version, so a comparison sees
        // one broken link fixed and one new.
        for (const char *path : {"/missing.html", "/gone.html"})
            s.Get(path, [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        // A failed start ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(FServer.Start());

        // Records the kind and text of every message instead of showing it and answers Yes, so
        // nothing blocks and tests can check what was reported.
        SetMessageDialogHook([this](TMessageKind kind, const QString &text, QMessageBox::StandardButtons) {
            FMessages.push_back({kind, text});
            return QMessageBox::Yes;
        });
        FProgram = std::make_unique<TDesktopProgram>();
        FWindow = &FProgram->Window();
        FWindow->StartUp(nullptr);
        UseLoopbackServices(*AppSettings);
        AppSettings->FNumberOfThreads = 2;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 1;
        AppSettings->FUseNotifications = false;
        // English, so the texts compared in the tests match.
        FWindow->SetLanguage(lIdEnglish);
        FWindow->show();
    }

    void TearDown() override
    {
        // FWindow belongs to FProgram, so it is closed only while the program still exists; a test
        // that resets FProgram itself leaves nothing to close here.
        if (FProgram)
            FWindow->close();
        FProgram.reset();
        FServer.Stop();
        // An empty hook lets message boxes show normally again.
        SetMessageDialogHook({});
    }

    TIssuesView &View() { return *FWindow->FIssuesView; }
    TResultViewModel &Model() { return *FWindow->FResultModel; }

    // Crawls the site to its end and waits for its audit; the result file.
    QString CrawlAndAudit()
    {
        // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void. Waits first for the crawl to end, then for the audit that follows it and
        // hides the progress bar. The returned result file name differs from crawl to crawl.
        FWindow->cbURL->setEditText(FServer.URL("/"));
        FWindow->acGetSiteStructure->trigger();
        EXPECT_TRUE(WaitFor([] { return AppSettings->FAppMode == amIdle && DomainCrawler->FStatus == csIdle; }));
        EXPECT_TRUE(WaitFor([this] { return View().Audit() != nullptr; }));
        EXPECT_FALSE(View().pbAudit->isVisible());
        return DomainCrawler->FResultDataBaseFileName;
    }


    // Takes column 0 of each row the result model currently shows, as a set so that the order of
    // rows does not matter.
    std::set<QString> ShownURLs()
    {
        std::set<QString> urls;
        for (int row = 0; row < Model().rowCount(); ++row)
            urls.insert(Model().data(Model().index(row, 0)).toString());
        return urls;
    }

    void Select(const char *key)
    {
        // Clicks the item as a user would instead of making it current in code, so the view reacts
        // through its selection path. Scrolling first keeps the item's rectangle inside the
        // viewport.
        QTreeWidgetItem *item = View().tvIssues->ItemOf(QString::fromLatin1(key));
        ASSERT_NE(item, nullptr) << key;
        View().tvIssues->scrollToItem(item);
        QTest::mouseClick(View().tvIssues->viewport(), Qt::LeftButton, {},
                          View().tvIssues->visualItemRect(item).center());
        ASSERT_EQ(View().tvIssues->currentItem(), item);
    }

    void Screenshot(QWidget *widget, const QString &name)
    {
        // Several passes over pending layout requests let nested layouts settle before the grab;
        // the folder comes from the QUILLET_SCREENSHOT_DIR define and is created if needed.
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        widget->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    // Atomic because the server's route handlers read it while the test changes it between crawls.
    std::atomic<int> FVersion{1};
    // Every message the hook caught, in order.
    std::vector<std::pair<TMessageKind, QString>> FMessages;
    TTestHTTPServer FServer;
    std::unique_ptr<TDesktopProgram> FProgram;
    // Owned by FProgram and invalid once it is reset.
    TfrmQuillet *FWindow = nullptr;
};

TEST_F(IssuesViewTest, TreeCountsFilterTheListAndTheLinkListOpensTheLinkData)
{
    CrawlAndAudit();
    const QString base = FServer.BaseURL();
    const std::shared_ptr<const TAuditResult> audit = View().Audit();
    // The audit counts the same URLs the result model holds.
    ASSERT_EQ(audit->URLTotal, Model().RecordCount());
    ASSERT_EQ(audit->URLTotal, 5) << "start, a, untitled, old, missing";

    // The view is hidden until asked for: Ctrl+I shows and hides it, and so
    // does the Report page's button.
    EXPECT_TRUE(FWindow->dwIssues->isHidden());
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow));
    QTest::keyClick(FWindow->vstQuilletResults, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(FWindow->dwIssues->isVisible());
    QTest::keyClick(FWindow->vstQuilletResults, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(FWindow->dwIssues->isHidden());
    FWindow->tbpMainPager->setCurrentIndex(1);
    // The Report page's button is found by the action it carries; clicking it also leaves that
    // action checked.
    QToolButton *issuesButton = nullptr;
    for (QToolButton *b : FWindow->pReports->findChildren<QToolButton *>())
        if (b->defaultAction() == FWindow->acShowIssues)
            issuesButton = b;
    ASSERT_NE(issuesButton, nullptr);
    issuesButton->click();
    ASSERT_TRUE(FWindow->dwIssues->isVisible());
    EXPECT_TRUE(FWindow->acShowIssues->isChecked());

    // Counts and shares of the crawl's URLs, in the view's columns.
    struct Case {
        const char *Key;
        const char *Count;
        const char *Share;
    };
    // Shares are counts over the 5 crawled URLs: 1 of 5 gives 20.0 %, and 0 gives 0.0 %. Each row
    // also shows the type's title and an icon.
    for (const Case &c : {Case{"broken-internal-links", "1", "20.0 %"}, Case{"missing-title", "1", "20.0 %"},
                          Case{"redirects", "1", "20.0 %"}, Case{"url-spaces", "0", "0.0 %"}}) {
        SCOPED_TRACE(c.Key);
        QTreeWidgetItem *item = View().tvIssues->ItemOf(QString::fromLatin1(c.Key));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(TAuditIssueTree::colURLs), c.Count);
        EXPECT_EQ(item->text(TAuditIssueTree::colShare), c.Share);
        EXPECT_FALSE(item->icon(TAuditIssueTree::colIssue).isNull());
        EXPECT_EQ(item->text(TAuditIssueTree::colIssue), AuditTitle(*AuditIssueType(c.Key)));
    }
    // A crawl without sitemaps cannot tell which pages they miss.
    ASSERT_FALSE(audit->Issue("missing-from-sitemap")->Available);
    // An unavailable type shows n/a rather than a count of 0.
    EXPECT_EQ(View().tvIssues->ItemOf("missing-from-sitemap")->text(TAuditIssueTree::colURLs), "n/a");
    // Types grouped by severity, errors first.
    ASSERT_EQ(View().tvIssues->topLevelItemCount(), 3);
    EXPECT_TRUE(View().tvIssues->topLevelItem(0)->text(0).startsWith("Errors ("));
    EXPECT_EQ(View().tvIssues->ItemOf("broken-internal-links")->parent(), View().tvIssues->topLevelItem(0));
    EXPECT_EQ(View().tvIssues->ItemOf("redirects")->parent(), View().tvIssues->topLevelItem(2));

    // A type filters the result list to exactly its URLs and explains itself.
    Select("broken-internal-links");
    // The list keeps only the link target, not the page the broken link is on, and the label
    // counts it as 1 of the 5 URLs.
    EXPECT_EQ(ShownURLs(), std::set<QString>{base + "/missing.html"});
    EXPECT_TRUE(FWindow->FFilterBar->lblURLSet->isVisible());
    EXPECT_EQ(FWindow->FFilterBar->lblURLSet->text(), "Issue: Broken internal links");
    EXPECT_EQ(FWindow->FFilterBar->lblFilterCount->text(), "1 of 5 URLs shown");
    EXPECT_EQ(View().lblExplanation->text(), AuditExplanation(*AuditIssueType("broken-internal-links")));
    // The link list: linking page -> target, anchor and detail.
    TAuditFindingsModel &findings = *View().FFindings;
    ASSERT_TRUE(findings.IsLinkList());
    ASSERT_EQ(findings.rowCount(), 1);
    ASSERT_EQ(findings.columnCount(), 4);
    const auto cell = [&](int row, int column) { return findings.data(findings.index(row, column)).toString(); };
    EXPECT_EQ(cell(0, TAuditFindingsModel::colLinkingPage), base + "/");
    EXPECT_EQ(cell(0, TAuditFindingsModel::colLinkTarget), base + "/missing.html");
    EXPECT_EQ(cell(0, TAuditFindingsModel::colAnchor), "Our old offer");
    // The detail carries the target's 404 status; the failure message prints column 3, the last of
    // the four.
    EXPECT_TRUE(cell(0, TAuditFindingsModel::colLinkDetail).contains("404")) << cell(0, 3).toStdString();
    Screenshot(FWindow, "issues-broken-links-en");
    Screenshot(View().lvFindings, "issues-link-list");

    // A double-click on the linking page opens its link data window.
    QString shownURL;
    // Armed before the double-click, because the link data window opens modally; the callback
    // notes the URL and rejects the window. "<no data>" still ends the wait below, so a window
    // without data fails the comparison instead of timing out.
    WhenModalOpens<TfrmExtendedLinkData>(FWindow, [&](TfrmExtendedLinkData &w) {
        shownURL = w.Data() ? w.Data()->CurrentURL : QStringLiteral("<no data>");
        w.reject();
    });
    const QRect pageCell = View().lvFindings->visualRect(findings.index(0, TAuditFindingsModel::colLinkingPage));
    // A single click selects the cell before the double-click opens it.
    QTest::mouseClick(View().lvFindings->viewport(), Qt::LeftButton, {}, pageCell.center());
    QTest::mouseDClick(View().lvFindings->viewport(), Qt::LeftButton, {}, pageCell.center());
    ASSERT_TRUE(WaitFor([&] { return !shownURL.isEmpty(); }, 20000));
    EXPECT_EQ(shownURL, base + "/");

    // A URL issue lists its URLs; another type changes the filter.
    Select("missing-title");
    EXPECT_EQ(ShownURLs(), std::set<QString>{base + "/untitled.html"});
    // A URL issue lists its findings in two columns instead of the four of a link list.
    EXPECT_FALSE(findings.IsLinkList());
    EXPECT_EQ(findings.columnCount(), 2);

    // A severity's row filters by the URLs of all its types.
    QTest::mouseClick(View().tvIssues->viewport(), Qt::LeftButton, {},
                      View().tvIssues->visualItemRect(View().tvIssues->topLevelItem(0)).center());
    EXPECT_EQ(ShownURLs(), (std::set<QString>{base + "/missing.html", base + "/untitled.html"}));
    EXPECT_EQ(FWindow->FFilterBar->lblURLSet->text(), "Issue: Errors");
    EXPECT_EQ(findings.rowCount(), 0);

    // The filter bar's button lifts the set, and the view lets go of the type.
    FWindow->FFilterBar->btnClearURLSet->click();
    EXPECT_EQ(Model().rowCount(), 5);
    EXPECT_FALSE(FWindow->FFilterBar->lblURLSet->isVisible());
    EXPECT_EQ(View().tvIssues->SelectedIssue(), nullptr);

    // In German.
    Select("broken-internal-links");
    FWindow->SetLanguage(lIdGerman);
    EXPECT_EQ(FWindow->dwIssues->windowTitle(), QString::fromUtf8("Probleme"));
    EXPECT_EQ(View().tvIssues->headerItem()->text(TAuditIssueTree::colShare), "Anteil");
    EXPECT_EQ(View().tvIssues->ItemOf("broken-internal-links")->text(TAuditIssueTree::colShare), "20,0 %");
    EXPECT_EQ(View().tvIssues->ItemOf("missing-from-sitemap")->text(TAuditIssueTree::colURLs), "k. A.");
    EXPECT_EQ(ShownURLs(), std::set<QString>{base + "/missing.html"}) << "the language keeps the filter";
    Screenshot(FWindow, "issues-broken-links-de");
    FWindow->SetLanguage(lIdEnglish);

    // A new crawl drops the audit and its filter until its own audit is done.
    FWindow->cbURL->setEditText(FServer.URL("/"));
    FWindow->acGetSiteStructure->trigger();
    EXPECT_FALSE(FWindow->FFilterBar->lblURLSet->isVisible());
    ASSERT_TRUE(WaitFor([this] { return AppSettings->FAppMode == amIdle && View().Audit() != nullptr; }));
    EXPECT_EQ(Model().rowCount(), 5);
}

TEST_F(IssuesViewTest, ExportWritesEveryFindingAsCSV)
{
    CrawlAndAudit();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString proposed;
    QString answer = dir.filePath("issues.csv");
    // Replaces the file dialog: keeps the offered path and returns answer. answer is read by
    // reference, so changing it later redirects the second export.
    View().FChooseExportFile = [&](const QString &offered) {
        proposed = offered;
        return answer;
    };
    View().btnExportIssues->click();
    // The offered file sits in the reports folder and takes the result database's base name plus
    // _issues.csv.
    EXPECT_EQ(proposed, AppSettings->ReportsFolder + "/" + QFileInfo(DomainCrawler->FResultDataBaseFileName).completeBaseName() +
                            "_issues.csv");
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0].trimmed(), "issue,severity,url,linking_page,anchor,detail");
    const QByteArray base = FServer.BaseURL().toUtf8();
    // Matches by prefix, because the detail column at the end of each line is not compared.
    const auto has = [&](const QByteArray &start) {
        for (const QByteArray &line : lines)
            if (line.startsWith(start))
                return true;
        return false;
    };
    // Columns follow the header order. For the broken link, url is the missing target,
    // linking_page is the start page, and the anchor text comes next.
    EXPECT_TRUE(has("broken-internal-links,error," + base + "/missing.html," + base + "/,Our old offer,"));
    EXPECT_TRUE(has("missing-title,error," + base + "/untitled.html,"));
    EXPECT_TRUE(has("redirects,notice," + base + "/old.html,"));
    qint64 findings = 0;
    // Sums the findings of every issue type, including types the prefixes above do not check.
    for (const TAuditIssue &i : View().Audit()->Issues)
        findings += qint64(i.Findings.size());
    ASSERT_EQ(FMessages.size(), size_t(1));
    EXPECT_EQ(FMessages[0].second, QStringLiteral("%1 finding(s) written to \"%2\".").arg(findings).arg(answer));
    EXPECT_EQ(lines.size() - 2, findings) << "a header, a line per finding and the last line end";

    // A folder that does not exist: an error, no file.
    FMessages.clear();
    answer = dir.filePath("missing/issues.csv");
    // The action takes the same path as the button.
    View().acExportIssues->trigger();
    ASSERT_EQ(FMessages.size(), size_t(1));
    EXPECT_EQ(FMessages[0].first, mkError);
    EXPECT_FALSE(QFileInfo::exists(answer));
}

TEST_F(IssuesViewTest, ComparisonWithAnEarlierCrawlCountsNewAndFixedIssues)
{
    const QString earlier = CrawlAndAudit();
    // From here the server serves version 2: a.html is renamed and links to gone.html, the
    // untitled page has a title, and missing.html is no longer linked.
    FVersion = 2;
    const QString later = CrawlAndAudit();
    ASSERT_NE(earlier, later);
    // Shows the Issues view, which starts hidden in this test.
    FWindow->acShowIssues->trigger();

    // Replaces the file dialog with the earlier crawl's result file.
    View().FChooseEarlierCrawl = [&] { return earlier; };
    View().btnCompareAudit->click();
    // The window appears only after the earlier file has been audited, so the test waits for it;
    // no message means no error was reported.
    ASSERT_TRUE(WaitFor([this] { return View().FComparisonWindow && View().FComparisonWindow->isVisible(); }));
    EXPECT_TRUE(FMessages.empty());
    TfrmAuditComparison &w = *View().FComparisonWindow;
    // Finds a row by the type's title in the issue column, or returns nullptr if there is none.
    const auto row = [&](const char *key) -> QTreeWidgetItem * {
        const QString title = AuditTitle(*AuditIssueType(key));
        for (int i = 0; i < w.tvIssueChanges->topLevelItemCount(); ++i)
            if (w.tvIssueChanges->topLevelItem(i)->text(TfrmAuditComparison::colIssue) == title)
                return w.tvIssueChanges->topLevelItem(i);
        return nullptr;
    };
    struct Case {
        const char *Key;
        const char *New, *Fixed, *Unchanged;
    };
    // Trace: missing.html is broken only in the earlier crawl and gone.html only in the later one,
    // giving one fixed and one new. The untitled page got a title, one fixed. old.html redirects
    // in both crawls, one unchanged.
    for (const Case &c : {Case{"broken-internal-links", "1", "1", "0"}, Case{"missing-title", "0", "1", "0"},
                          Case{"redirects", "0", "0", "1"}}) {
        SCOPED_TRACE(c.Key);
        QTreeWidgetItem *item = row(c.Key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(TfrmAuditComparison::colNew), c.New);
        EXPECT_EQ(item->text(TfrmAuditComparison::colFixed), c.Fixed);
        EXPECT_EQ(item->text(TfrmAuditComparison::colUnchanged), c.Unchanged);
    }
    // Per URL: the renamed page's title, the titled page, the missing page that is no longer linked.
    const QString base = FServer.BaseURL();
    // Each row reads as URL, field, earlier value and later value. A URL absent from one crawl
    // shows "(not crawled)" on that side, and an empty title shows "(empty)".
    std::set<std::vector<QString>> changes;
    for (int i = 0; i < w.tvURLChanges->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = w.tvURLChanges->topLevelItem(i);
        changes.insert({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    EXPECT_TRUE(changes.count({base + "/a.html", "Title", "About the small test site", "About the renamed test site"}));
    EXPECT_TRUE(changes.count({base + "/untitled.html", "Title", "(empty)", "Now with a title of its own"}));
    EXPECT_TRUE(changes.count({base + "/missing.html", "Status", "404", "(not crawled)"}));
    EXPECT_TRUE(changes.count({base + "/gone.html", "Status", "(not crawled)", "404"}));
    Screenshot(&w, "issues-comparison-en");
    // A URL of the crawl shown opens its link data from there too.
    QString shownURL;
    WhenModalOpens<TfrmExtendedLinkData>(FWindow, [&](TfrmExtendedLinkData &d) {
        shownURL = d.Data() ? d.Data()->CurrentURL : QStringLiteral("<no data>");
        d.reject();
    });
    // findItems searches column 0, which holds the URL.
    const QList<QTreeWidgetItem *> renamed = w.tvURLChanges->findItems(base + "/a.html", Qt::MatchExactly);
    ASSERT_EQ(renamed.size(), 1);
    const QRect renamedRow = w.tvURLChanges->visualItemRect(renamed.first());
    // As in the first test: select the row, then double-click it.
    QTest::mouseClick(w.tvURLChanges->viewport(), Qt::LeftButton, {}, renamedRow.center());
    QTest::mouseDClick(w.tvURLChanges->viewport(), Qt::LeftButton, {}, renamedRow.center());
    ASSERT_TRUE(WaitFor([&] { return !shownURL.isEmpty(); }, 20000));
    EXPECT_EQ(shownURL, base + "/a.html");
    // Its help button opens the manual at the comparison.
    w.btnHelp->click();
    auto *help = FWindow->findChild<TfrmHelp *>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->tbPage->source(), QUrl("qrc:/help/en/audit.html#compare"));
    EXPECT_EQ(help->tbPage->documentTitle(), "Issues");
    help->close();
    // The open comparison window follows a language change.
    FWindow->SetLanguage(lIdGerman);
    EXPECT_EQ(w.windowTitle(), "Vergleich mit einer früheren Analyse");
    Screenshot(&w, "issues-comparison-de");
    FWindow->SetLanguage(lIdEnglish);

    // The file shown itself is no earlier crawl.
    View().FChooseEarlierCrawl = [&] { return later; };
    View().acCompareAudit->trigger();
    // This choice is refused at once, without an audit: the message is there as soon as the action
    // returns.
    ASSERT_EQ(FMessages.size(), size_t(1));
    EXPECT_EQ(FMessages[0].second, "Choose the result file of another crawl to compare with.");
    // A file that is no result database says why.
    FMessages.clear();
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.db");
    // Plain text under a .db name. The message comes only after a wait, since the earlier crawl's
    // audit runs first and fails.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no database");
    f.close();
    View().FChooseEarlierCrawl = [&] { return junk; };
    View().acCompareAudit->trigger();
    ASSERT_TRUE(WaitFor([this] { return !FMessages.empty(); }));
    EXPECT_EQ(FMessages[0].first, mkError);
    EXPECT_TRUE(FMessages[0].second.startsWith("The earlier crawl could not be audited.")) << FMessages[0].second.toStdString();
}

TEST_F(IssuesViewTest, OpeningAResultFileAuditsItAndClosingDuringTheAuditEndsIt)
{
    // The crawl provides a result file to reopen.
    const QString file = CrawlAndAudit();
    // A reopened file is audited as well, on its worker, with the progress
    // in the view; the window goes on meanwhile.
    FWindow->acShowIssues->trigger();
    struct TStart {
        bool Auditing, BarShown;
        QString Status;
    };
    std::vector<TStart> starts;
    // Records the view's state at the moment each audit starts; FWindow as context ends the
    // connection with the window.
    QObject::connect(&View(), &TIssuesView::AuditStarted, FWindow, [&] {
        starts.push_back({View().IsAuditing(), View().pbAudit->isVisible(), View().lblAuditStatus->text()});
    });
    // Only the reopening starts an audit after the connection was made, so one start is expected;
    // the bar is hidden again once the audit is done.
    FWindow->LoadAnalyseDB(file);
    ASSERT_TRUE(WaitFor([this] { return View().Audit() != nullptr; }));
    ASSERT_EQ(starts.size(), size_t(1));
    EXPECT_TRUE(starts[0].Auditing);
    EXPECT_TRUE(starts[0].BarShown);
    EXPECT_EQ(starts[0].Status, "Auditing the crawl ...");
    EXPECT_FALSE(View().pbAudit->isVisible());
    EXPECT_EQ(View().Audit()->FileName, file);
    EXPECT_EQ(View().tvIssues->ItemOf("broken-internal-links")->text(TAuditIssueTree::colURLs), "1");

    // Closing while an audit runs (a larger file, so that it takes a while):
    // the window closes and drops the audit; its worker ends with the window.
    AddURLRows(file, 20000);
    bool closed = false, auditingAtClose = false;
    QObject::connect(&View(), &TIssuesView::AuditStarted, FWindow, [&] {
        // The zero-timer closes the window from the event loop after AuditStarted has returned;
        // closed holds the result of close().
        QTimer::singleShot(0, FWindow, [&] {
            auditingAtClose = View().IsAuditing();
            closed = FWindow->close();
        });
    });
    FWindow->LoadAnalyseDB(file);
    ASSERT_TRUE(WaitFor([&] { return closed; }));
    EXPECT_TRUE(auditingAtClose);
    EXPECT_FALSE(View().IsAuditing()) << "the audit was dropped as the window closed";
    // Destroys the window and its view here, while the local variables the connections capture
    // still exist; TearDown then finds no program and closes nothing.
    FProgram.reset();
}

TEST_F(IssuesViewTest, AuditPageOfTheSettingsSavesItsLimits)
{
    struct Case {
        const char *Control;
        // Pointer to the int setting each spin box edits; Typed goes into the box, and Stored is
        // what the settings hold after OK.
        int TApplicationSettingsObject::*Field;
        int Typed, Stored;
    };
    // QSpinBox clamps a value beyond its range to the nearest end, so 99999999 is expected to be
    // stored as 1024 * 1024.
    const Case cases[] = {
        {"seAuditMaxClickDepth", &TApplicationSettingsObject::AuditMaxClickDepth, 5, 5},
        {"seAuditSlowPageMilliseconds", &TApplicationSettingsObject::AuditSlowPageMilliseconds, 2500, 2500},
        {"seAuditLargePageKilobytes", &TApplicationSettingsObject::AuditLargePageKilobytes, 300, 300},
        // Beyond the range: the field keeps its end.
        {"seAuditLargeImageKilobytes", &TApplicationSettingsObject::AuditLargeImageKilobytes, 99999999, 1024 * 1024},
    };
    // The crawl shown is audited again with the new limits.
    CrawlAndAudit();
    // Counts only the audits started after the crawl's own.
    int auditsStarted = 0;
    QObject::connect(&View(), &TIssuesView::AuditStarted, FWindow, [&] { ++auditsStarted; });
    // RunModal triggers the settings action and runs the callback while the dialog is modal; seen
    // is checked below to show that it opened.
    TfrmSettings *seen = RunModal<TfrmSettings>(FWindow->acSpiderSettings, [&](TfrmSettings &d) {
        d.tvSettings->setCurrentItem(d.AuditNode);
        EXPECT_EQ(d.CurrentPage(), spAudit);
        for (const Case &c : cases) {
            auto *spin = qobject_cast<QSpinBox *>(d.Control(QString::fromLatin1(c.Control)));
            ASSERT_NE(spin, nullptr) << c.Control;
            // Each box starts at the value the settings hold.
            EXPECT_EQ(spin->value(), (*AppSettings).*c.Field) << c.Control;
            spin->setValue(c.Typed);
        }
        Screenshot(&d, "issues-settings-audit");
        d.btnOK->click();
    });
    ASSERT_NE(seen, nullptr);
    for (const Case &c : cases)
        EXPECT_EQ((*AppSettings).*c.Field, c.Stored) << c.Control;
    // The thresholds hold bytes: 300 kilobytes gives 300 * 1024 = 307200.
    const TAuditThresholds t = TAuditThresholds::FromSettings(*AppSettings);
    EXPECT_EQ(t.MaxClickDepth, 5);
    EXPECT_EQ(t.SlowPageMilliseconds, 2500);
    EXPECT_EQ(t.LargePageBytes, 300 * 1024);
    // Changed limits start exactly one new audit.
    EXPECT_EQ(auditsStarted, 1);
    ASSERT_TRUE(WaitFor([this] { return View().Audit() != nullptr; }));

    // Opened again, the page shows them; Defaults puts back those of a new settings file.
    RunModal<TfrmSettings>(FWindow->acSpiderSettings, [&](TfrmSettings &d) {
        d.tvSettings->setCurrentItem(d.AuditNode);
        EXPECT_EQ(qobject_cast<QSpinBox *>(d.Control("seAuditMaxClickDepth"))->value(), 5);
        d.btnDefaults->click();
        // The defaults 3 and 1000 appear in the boxes, but after Cancel they never reach the
        // settings.
        EXPECT_EQ(qobject_cast<QSpinBox *>(d.Control("seAuditMaxClickDepth"))->value(), 3);
        EXPECT_EQ(qobject_cast<QSpinBox *>(d.Control("seAuditSlowPageMilliseconds"))->value(), 1000);
        d.btnCancel->click();
    });
    EXPECT_EQ(AppSettings->AuditMaxClickDepth, 5) << "Cancel keeps what was saved";
    EXPECT_EQ(auditsStarted, 1) << "unchanged limits, no new audit";
}

} // namespace
