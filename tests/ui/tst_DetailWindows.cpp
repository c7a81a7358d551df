// The link data and domain data windows, offscreen, on result databases
// written by real crawls of a site on 127.0.0.1, and the main window's actions
// that open them. Every page of both windows is saved as a screenshot under
// the build folder (linkdata-<page>.png, domaindata-<page>.png).

#include "support/TestWait.h"
#include "support/TestOpenedURLs.h"
#include "fixtures/uTestServices.h"
#include "settings/uAppSettingsObject.h"
#include "uDetailSite.h"
#include "engine/uDomainCrawler32.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "common/uGlobalUIRoutines.h"
#include "detaildata/uMapLoader.h"
#include "detailwindows/uMapView.h"
#include "common/uMessageDialogs.h"
#include "common/uPieChart.h"
#include "resultdb/uResultDBReader.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"
#include "detailwindows/ufrmExtendedDomainData.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "sourceeditor/ufrmSourceCodeEditor.h"
#include "audit/uIssuesView.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QChartView>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>

// Readable values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using TOpenedURLs = TTestOpenedURLs;

// Folder that ScreenshotPages and the offline map case save their PNG files into. It comes from
// the QUILLET_BUILD_DIR macro, so the pictures land in the build folder and not in any of the
// temporary directories that the cases delete.
const QString ScreenshotFolder = QStringLiteral(QUILLET_BUILD_DIR);


// Waits until the window's map has loaded what it could, its results delivered.
bool WaitForMap(TfrmExtendedDomainData &window, int boundMs = 20000)
{
    // Polls until the window's map loader no longer runs, for at most boundMs. The result says
    // whether it stopped in time, but the posted events are flushed in either case.
    const bool done = WaitFor([&] { return !window.FMapLoader->Running(); }, boundMs);
    // Results the loader has queued as posted events reach the window only here, so the map's
    // centre and tile count are final before the caller reads them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return done;
}

// Turns the program's chart colour for an index into a QColor, so slice colours can be compared
// directly. The cases expect the first slice to use index 1, not 0.
QColor Palette(int index)
{
    return ColorFromTColor(GetChartColor(index, 0));
}

// Lists the slice colours in slice order. The list is empty when the chart holds no pie series at
// all.
QList<QColor> SliceColours(QChartView *view)
{
    QList<QColor> colours;
    if (QPieSeries *pie = PieSeriesOf(view->chart()))
        for (QPieSlice *slice : pie->slices())
            colours << slice->color();
    return colours;
}

// Returns the texts of one top-level row, in column order. The list is empty when the row does not
// exist, because topLevelItem then gives null.
QStringList Row(QTreeWidget *list, int row)
{
    QStringList cells;
    if (QTreeWidgetItem *item = list->topLevelItem(row))
        for (int c = 0; c < list->columnCount(); ++c)
            cells << item->text(c);
    return cells;
}

// Saves every shown page of a tab widget as <prefix>-<page>.png.
void ScreenshotPages(QWidget *window, QTabWidget *tabs, const QString &prefix, const QStringList &only = {})
{
    // The window must be shown before grab(); an unshown window has no real layout to paint.
    window->show();
    for (int i = 0; i < tabs->count(); ++i) {
        // Tabs hidden for this kind of URL or domain are skipped, so only pages a user could open
        // get a picture.
        if (!tabs->isTabVisible(i))
            continue;
        // The page widget's object name serves both as the file name part and as the key matched
        // against `only`. An empty `only` means every visible page.
        const QString page = tabs->widget(i)->objectName();
        if (!only.isEmpty() && !only.contains(page))
            continue;
        tabs->setCurrentIndex(i);
        // Switching tabs only posts a layout request. Flushing it here lets the new page be laid
        // out before it is grabbed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        window->grab().save(ScreenshotFolder + QLatin1Char('/') + prefix + QLatin1Char('-') + page +
                            QStringLiteral(".png"));
    }
    // Going back to the first page leaves the window as it was opened, for any checks the caller
    // makes afterwards.
    tabs->setCurrentIndex(0);
}

// A copy of a result database that a case may change (as a killed crawl or a
// damaged file would have it); the original stays as the crawl wrote it.
QString CopyOf(const QString &file, QTemporaryDir &dir, const QString &name)
{
    // QFile::copy does not overwrite an existing file, so any older copy with this name is removed
    // first.
    const QString copy = dir.filePath(name);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    // The copy gets owner read and write rights, so that Change can write to it even when the
    // source file is read-only.
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

// Runs one statement with named parameters against a result database, through a reader of its own.
// A failed ASSERT here returns from Change only, not from the calling test.
void Change(const QString &file, const QString &sql, const QVariantMap &params = {})
{
    // The reader's connection is closed when Change returns, so the next reader or window opens
    // the file as changed.
    TResultDBReader db(file);
    QSqlQuery q(db.Database());
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(it.key(), it.value());
    ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// One crawl of the detail site for the whole suite, and one of a variant
// (a start page that fails, no postal code, no H tag detection).
class DetailWindows : public ::testing::Test
{
protected:
    // Crawls two fixture sites once for every test of the suite. The results end up in File and
    // VariantFile.
    static void SetUpTestSuite()
    {
        // The Varnholt folder under the test documents path is removed before the services are
        // made, so no state from an earlier run reaches this crawl.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        Services = new TTestServices;
        Dir = new QTemporaryDir;
        // Crawler points into Services and is never deleted on its own; TearDownTestSuite only
        // resets it to null.
        Crawler = &Services->Crawler();
        Site = new TDetailSite;
        ASSERT_TRUE(Site->Start());
        File = CrawlDetailSite(*Site, {}, *Crawler);
        ASSERT_FALSE(File.isEmpty()) << "the crawl did not end";
        // These options are passed both to the variant site and to its crawl, so that the crawl
        // knows what the site serves.
        const TDetailSiteOptions variant{true, false, true, false};
        VariantSite = new TDetailSite(variant);
        ASSERT_TRUE(VariantSite->Start());
        VariantFile = CrawlDetailSite(*VariantSite, variant, *Crawler);
        ASSERT_FALSE(VariantFile.isEmpty()) << "the crawl did not end";
    }
    // Deletes the suite's objects. Services goes last because Crawler lives inside it.
    static void TearDownTestSuite()
    {
        delete Site;
        delete VariantSite;
        delete Dir;
        delete Services;
        Services = nullptr;
        Crawler = nullptr;
    }

    // Runs before every test. It undoes what earlier tests may have switched, such as the German
    // texts or a German locale.
    void SetUp() override
    {
        // If the suite setup failed to crawl, every test fails here instead of reading an empty
        // file name.
        ASSERT_FALSE(File.isEmpty());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AppSettings->FCurrentLanguageID = lIdEnglish;
        // The texts are loaded again on each setup, because some cases switch them to German while
        // they run.
        LoadEnglishTexts();
        // The map's services are the test's own.
        AppSettings->FMapTileServerURL = Site->Server.URL("/tiles/{z}/{x}/{y}.png");
        // Both map services point at the suite site's server, so no map request leaves the
        // machine. The site also records each request for the map checks.
        AppSettings->FGeocodingServiceURL = Site->Server.URL("/search");
        // Each message box is recorded instead of shown and is answered with Ok, so no dialog
        // blocks a test. The cases read the recorded messages afterwards.
        SetMessageDialogHook([this](TMessageKind kind, const QString &text, QMessageBox::StandardButtons) {
            Messages.push_back({kind, text});
            return QMessageBox::Ok;
        });
    }
    // Removes the hook and restores the English locale and texts, which the language and locale
    // cases change.
    void TearDown() override
    {
        SetMessageDialogHook({});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LoadEnglishTexts();
    }

    // Absolute URL of a path on the suite site, with the host and port the crawl used.
    static QString URL(const QString &path) { return Site->Server.URL(path); }
    // Looks up a URL's row ID in a result database. It returns -1 when the URL is not stored.
    static qint64 IDOf(const QString &file, const QString &url)
    {
        TResultDBReader db(file);
        const auto row = db.URLRowByURL(url, {"ID"});
        return row ? row->value("ID").toLongLong() : -1;
    }

    // One recorded message box: its kind and its text.
    struct TMessage
    {
        TMessageKind Kind;
        QString Text;
    };
    // Filled by the dialog hook set in SetUp. It starts empty for each test, because each test
    // gets a new fixture object.
    std::vector<TMessage> Messages;

    // The suite-wide objects are static so the two crawls run once and are shared by all tests,
    // including those of DetailWindowsFromMainWindow.
    static inline QTemporaryDir *Dir = nullptr;
    static inline TTestServices *Services = nullptr;
    static inline TDomainCrawler *Crawler = nullptr;
    static inline TDetailSite *Site = nullptr, *VariantSite = nullptr;
    static inline QString File, VariantFile;
};

// --- The source window from both windows ---------------------------------------------------

TEST_F(DetailWindows, SourceActionsOpenTheSourceWindow)
{
    // Both windows are opened on the start page of the suite's crawl. Each action is checked from
    // both the link data window and the domain data window.
    const QString start = Site->StartURL();
    TfrmExtendedLinkData link;
    ASSERT_TRUE(link.ShowLinkData(1, start, start, "text/html", File));
    TfrmExtendedDomainData domain;
    ASSERT_TRUE(domain.ShowDomainData(File, start));
    // The start URL ends in "/": the stored source has no name, the live one is named by its URL.
    struct Case {
        const char *name;
        QAction *action;
        QString title;
    };
    // Each case pairs an action with the editor title it should produce: the stored source gives
    // the bare title, and the live source adds the URL.
    const std::vector<Case> cases = {
        {"link data, stored", link.acSourceFromDB, "Source code editor"},
        {"link data, live", link.acSourceFromWEB, "Source code editor - " + start},
        {"domain data, stored", domain.acSourceFromDB, "Source code editor"},
        {"domain data, live", domain.acSourceFromWEB, "Source code editor - " + start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.action->isEnabled());
        QString text, title;
        // Triggering the action opens the editor modally and blocks. This timer, running inside
        // that modal loop, reads the editor and closes it so that trigger() returns.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *editor = qobject_cast<TfrmSourceCodeEditor *>(QApplication::activeModalWidget());
            // For the live source, the editor is read only after it has finished fetching, so its
            // text is the page as served.
            if (!editor || editor->IsFetching())
                return;
            text = editor->Text();
            title = editor->windowTitle();
            poll.stop();
            // Stopping the timer before clicking close keeps the handler from running again while
            // the editor is closing.
            editor->btnClose->click();
        });
        poll.start(10);
        c.action->trigger();
        // Both the stored and the live source must hold the start page's title. Only the first 200
        // characters are printed on failure.
        EXPECT_TRUE(text.contains("<title>Detail start</title>")) << text.left(200).toStdString();
        EXPECT_EQ(title, c.title);
    }
}

// --- Link data window ------------------------------------------------------------------

TEST_F(DetailWindows, LinkDataShowsEachKindOfURLWithItsPagesAndValues)
{
    // The same crawl is opened as a document, an image, another file, a quoted URL and an
    // unanswered external link. Each case checks the labels, the visible tabs in order and whether
    // the linkage parts are shown.
    const QString start = Site->StartURL();
    const QString page = URL("/no-links.html");
    struct Case {
        const char *name;
        // -2 and -3 are resolved in the loop below. -1 makes the window find the URL by its text.
        qint64 id; // -2: the URL's own ID
        QString url;
        QString mime;
        QString shownURL;
        std::map<QString, QString> values;
        QStringList pages; // shown, in tab order
        bool linkage;      // the linkage group and the source button are shown
    };
    // The tabs expected for the start page, in tab order. Other documents below also show
    // pLinkSource.
    const QStringList documentPages = {"pLinkInfo",  "pLinkInfoExt", "pLinkDistribution", "pKeywords", "pParentSites",
                                       "pLinkedSites", "phTagDistribution", "pMETATags", "pRedirects",
                                       "pConnectionProtocol"};
    const std::vector<Case> cases = {
        {"start page by its key",
         -2,
         start,
         "text/html",
         start,
         {{"lblMIMEType", "text/html"},
          {"lblHTTPStatus", "200"},
          {"lblRetries", "-"},
          {"lblLocation", "Internal link"},
          {"lblLevel", "0"},
          {"lblFeed", "No"},
          {"lblRootURL", start},
          {"lblTitleTag", "Detail start"},
          {"lblFollowTag", "noindex, nofollow"},
          {"lblMETADescription", "Start of the detail site"},
          {"lblMETAKeywords", "alpha,  beta,, gamma"},
          {"lblReferingLinks", "3"}, // about.html, latin1.html and utf8-meta.html of the fixture site
          {"lblEncoding", "UTF-8"},
          {"lblImageURL", "-"},
          {"lblImageAlt", "-"},
          {"lblPageRank",
           "Google does not support the external PageRank and will only use the PageRank for internal purposes."}},
         documentPages,
         true},
        {"start page by its text (ID -1)", -1, start, "text/html", start, {{"lblTitleTag", "Detail start"}},
         documentPages, true},
        {"the key decides, not the text", -3, start, "text/html", page,
         {{"lblTitleTag", "Nothing links from here"}, {"lblExternalLinks", "0"}, {"lblInternalLinks", "0"}},
         QStringList{"pLinkInfo", "pLinkInfoExt", "pLinkSource", "pLinkDistribution", "pParentSites", "pLinkedSites",
                     "phTagDistribution", "pMETATags", "pRedirects", "pConnectionProtocol"},
         true},
        {"MIME type in capitals is a document", -1, start, "TEXT/HTML", start, {}, documentPages, true},
        {"an image",
         -1,
         URL("/img/logo.png"),
         "image/png",
         URL("/img/logo.png"),
         {{"lblMIMEType", "image/png"},
          {"lblImageURL", URL("/img/logo.png")},
          {"lblImageTitle", "The logo"},
          {"lblImageAlt", "Logo"},
          {"lblImageStyle", "border:0"},
          {"lblImageWidth", "32"},
          {"lblImageHeight", "16"}},
         QStringList{"pLinkInfo", "pLinkSource", "pImageInfo", "pParentSites", "pRedirects", "pConnectionProtocol"},
         false},
        {"another file",
         -1,
         URL("/doc.pdf"),
         "application/pdf",
         URL("/doc.pdf"),
         {{"lblMIMEType", "application/pdf"}, {"lblImageTitle", "-"}},
         QStringList{"pLinkInfo", "pLinkSource", "pParentSites", "pRedirects", "pConnectionProtocol"},
         false},
        {"a URL with a quote", -1, URL("/it's.html"), "text/html", URL("/it's.html"),
         {{"lblTitleTag", "It's quoted"}, {"lblReferingLinks", "1"}},
         QStringList{"pLinkInfo", "pLinkInfoExt", "pLinkSource", "pLinkDistribution", "pParentSites", "pLinkedSites",
                     "phTagDistribution", "pMETATags", "pRedirects", "pConnectionProtocol"},
         true},
        {"no answer: status -1", -1, "http://127.0.0.2:1/away.html", "text/html", "http://127.0.0.2:1/away.html",
         {{"lblHTTPStatus", "-"}, {"lblLocation", "External link"}, {"lblTitleTag", "-"}, {"lblServer", "-"}},
         QStringList{"pLinkInfo", "pLinkInfoExt", "pLinkSource", "pLinkDistribution", "pParentSites", "pLinkedSites",
                     "phTagDistribution", "pMETATags", "pRedirects", "pConnectionProtocol"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resolves the case's ID. For example, the case "the key decides" passes the start URL as
        // text but the ID of /no-links.html, and expects the labels of /no-links.html: the ID wins
        // over the text.
        const qint64 id = c.id == -2 ? IDOf(File, c.url) : c.id == -3 ? IDOf(File, page) : c.id;
        TfrmExtendedLinkData window;
        ASSERT_TRUE(window.ShowLinkData(id, c.url, start, c.mime, File));
        EXPECT_EQ(window.Value("lblURL")->Value(), c.shownURL);
        for (const auto &[label, value] : c.values)
            EXPECT_EQ(window.Value(label)->Value(), value) << label.toStdString();
        // Collects the object names of the visible tabs in tab order, for comparison with the
        // case's page list.
        QStringList shown;
        for (int i = 0; i < window.pcLinkData->count(); ++i)
            if (window.pcLinkData->isTabVisible(i))
                shown << window.pcLinkData->widget(i)->objectName();
        EXPECT_EQ(shown, c.pages);
        // isVisibleTo(&window) is used because the window is never shown; isVisible() would be
        // false for every child of an unshown window.
        EXPECT_EQ(window.gbLinkageInformation.Box->isVisibleTo(&window), c.linkage);
        EXPECT_EQ(window.btnShowURLSource->isVisibleTo(&window), c.linkage);
        EXPECT_EQ(window.pcLinkData->currentIndex(), 0);
    }
}

TEST_F(DetailWindows, LinkDataListsAndChartsOfTheStartPage)
{
    const QString start = Site->StartURL();
    TfrmExtendedLinkData window;
    ASSERT_TRUE(window.ShowLinkData(1, start, start, "text/html", File));
    // The stored keywords "alpha,  beta,, gamma" become one trimmed keyword per line, and the
    // empty entry is dropped.
    EXPECT_EQ(window.memKeywords->toPlainText(), "alpha\nbeta\ngamma");
    EXPECT_TRUE(window.CurrentURLSource().contains("<title>Detail start</title>"));

    // Linked list: every link of the page, with the linked URL's own values.
    std::map<QString, QStringList> linked;
    // Rows are keyed by their first column, the linked URL. A URL listed twice would keep only its
    // last row.
    for (int r = 0; r < window.lvLinkedSites->topLevelItemCount(); ++r)
        linked[Row(window.lvLinkedSites, r)[0]] = Row(window.lvLinkedSites, r);
    // Columns 1, 2, 3 and 6 hold the linked URL's own stored values. Columns 7 to 10 come from the
    // link through which it was found.
    ASSERT_EQ(linked.count(URL("/index.html")), 1u);
    const QStringList home = linked[URL("/index.html")];
    EXPECT_EQ(home[1], "200");
    EXPECT_EQ(home[2], QString::fromUtf8("Quillet Fixture – Startseite mit Umlauten äöü"));
    EXPECT_EQ(home[3], "crawler, fixture");
    EXPECT_EQ(home[6], "text/html");
    EXPECT_EQ(home[7], "Fixture home") << "link text of the snippet through which the URL was found";
    EXPECT_EQ(home[8], "Fixture home");
    EXPECT_EQ(home[9], "next");
    EXPECT_TRUE(home[10].startsWith("<a href=\"/index.html\"")) << home[10].toStdString();
    // The unanswered external link stays in the list, with "-" as its status.
    ASSERT_EQ(linked.count("http://127.0.0.2:1/away.html"), 1u);
    EXPECT_EQ(linked["http://127.0.0.2:1/away.html"][1], "-");
    EXPECT_EQ(linked.count(URL("/it's.html")), 1u);

    // META tags, sorted as the crawl stored them; the follow tag is the last robots tag with a content.
    std::vector<QStringList> meta;
    for (int r = 0; r < window.lvMETATags->topLevelItemCount(); ++r)
        meta.push_back(Row(window.lvMETATags, r));
    EXPECT_NE(std::find(meta.begin(), meta.end(), QStringList({"robots", "all"})), meta.end());
    EXPECT_NE(std::find(meta.begin(), meta.end(), QStringList({"x-robots", ""})), meta.end());
    // A page fetched over HTTP has more than three rows in its connection log, while the start
    // page has no redirects.
    EXPECT_GT(window.lvConnectionProtocol->topLevelItemCount(), 3);
    EXPECT_EQ(window.lvRedirects->topLevelItemCount(), 0);
    std::set<QString> referring;
    for (int r = 0; r < window.lvParentSites->topLevelItemCount(); ++r)
        referring.insert(Row(window.lvParentSites, r)[0]);
    EXPECT_EQ(referring, std::set<QString>({URL("/about.html"), URL("/latin1.html"), URL("/utf8-meta.html")}));

    // Charts: H1 and H3 only, in palette colours 1 and 2; internal and external links.
    EXPECT_EQ(window.HTagSliceCaptions(), QStringList({"H1 Tags", "H3 Tags"}));
    EXPECT_EQ(SliceColours(window.cvHTagDistribution), QList<QColor>({Palette(1), Palette(2)}));
    EXPECT_EQ(window.LinkSliceCaptions(), QStringList({"Internal links", "External links"}));
    EXPECT_EQ(SliceColours(window.cvLinkDistribution), QList<QColor>({Palette(1), Palette(2)}));
    EXPECT_EQ(window.cvHTagDistribution->chart()->title(), "URL H tag distribution");
    // Each slice label carries a percentage.
    EXPECT_TRUE(PieSeriesOf(window.cvHTagDistribution->chart())->slices().at(0)->label().contains("%"));

    ScreenshotPages(&window, window.pcLinkData, "linkdata");

    // A redirected URL lists its redirection once (the HEAD's and the GET's
    // would be the same); a page without links has empty charts.
    TfrmExtendedLinkData moved;
    // /moved redirects to /about.html. The one row lists the target, the HEAD method and 1.
    ASSERT_TRUE(moved.ShowLinkData(-1, URL("/moved"), start, "text/html", File));
    ASSERT_EQ(moved.lvRedirects->topLevelItemCount(), 1);
    EXPECT_EQ(Row(moved.lvRedirects, 0), QStringList({URL("/about.html"), "HEAD", "1"}));
    TfrmExtendedLinkData empty;
    // A page without links still opens, with no link slice captions and both pie series empty.
    ASSERT_TRUE(empty.ShowLinkData(-1, URL("/no-links.html"), start, "text/html", File));
    EXPECT_TRUE(empty.LinkSliceCaptions().isEmpty());
    EXPECT_EQ(PieSeriesOf(empty.cvLinkDistribution->chart())->count(), 0);
    EXPECT_EQ(PieSeriesOf(empty.cvHTagDistribution->chart())->count(), 0);
    // Its referring list: the start page and the quoted page, with their values.
    std::set<QString> parents;
    for (int r = 0; r < empty.lvParentSites->topLevelItemCount(); ++r)
        parents.insert(Row(empty.lvParentSites, r)[0]);
    EXPECT_EQ(parents, std::set<QString>({start, URL("/it's.html")}));
    // The referring count label matches the two pages listed.
    EXPECT_EQ(empty.Value("lblReferingLinks")->Value(), "2");

    TfrmExtendedLinkData image;
    ASSERT_TRUE(image.ShowLinkData(-1, URL("/img/logo.png"), start, "image/png", File));
    // The image's stored source is empty; only pImageInfo and pLinkSource are pictured for it.
    EXPECT_EQ(image.CurrentURLSource(), "") << "an image has no stored source";
    ScreenshotPages(&image, image.pcLinkData, "linkdata", {"pImageInfo", "pLinkSource"});
}

TEST_F(DetailWindows, LinkDataOfChangedAndDamagedFiles)
{
    const QString start = Site->StartURL();
    // Every changed file lives in this case's own temporary folder, so the suite's File keeps the
    // crawl's contents.
    QTemporaryDir dir;
    const QString changed = CopyOf(File, dir, "changed.db");
    const QString absent = QStringLiteral("http://127.0.0.1:1/not-stored.html");
    // 61500 ms is 60000 ms plus 1500 ms, shown as 1 minute and 1 second, because the remaining 500
    // ms are not shown as a second. CONNECTIONLIST is set to NULL to check an empty connection
    // log.
    Change(changed, "UPDATE AnalyseResultURLTable SET ANALYSISTIME = 61500, RETRYCOUNT = 3, "
                    "LINKLIST = :L, METATAGLIST = :M, REDIRECTLIST = :R, CONNECTIONLIST = NULL WHERE ID = 1",
           {{":L", absent + "#|LS|#\r\n#|LS|#\r\n"},
            {":M", QString("robots#|TCS|#a#|TCS|#b#|TS|#\r\n#|TCS|#orphan#|TS|#description#|TC")},
            {":R", QString("#|TS|##|TS|#broken")}});
    // The link list holds one URL the file does not store, and then empty entries. The window
    // lists only that URL, with "-" in every other column.
    TfrmExtendedLinkData window;
    ASSERT_TRUE(window.ShowLinkData(1, start, start, "text/html", changed));
    EXPECT_EQ(window.Value("lblAnalysisTime")->Value(), "1 Minute(s) 1 Second(s) (61500 ms)");
    EXPECT_EQ(window.Value("lblRetries")->Value(), "3");
    ASSERT_EQ(window.lvLinkedSites->topLevelItemCount(), 1);
    EXPECT_EQ(Row(window.lvLinkedSites, 0),
              QStringList({absent, "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // Broken lists give what can be read from them and nothing else.
    ASSERT_EQ(window.lvMETATags->topLevelItemCount(), 2);
    EXPECT_EQ(Row(window.lvMETATags, 0), QStringList({"robots", "a#|TCS|#b"}));
    EXPECT_EQ(Row(window.lvMETATags, 1), QStringList({"description#|TC", ""}));
    // The follow tag label takes the robots content exactly as read from the broken list.
    EXPECT_EQ(window.Value("lblFollowTag")->Value(), "a#|TCS|#b");
    ASSERT_EQ(window.lvRedirects->topLevelItemCount(), 1);
    EXPECT_EQ(Row(window.lvRedirects, 0), QStringList({"broken", "", ""}));
    EXPECT_EQ(window.lvConnectionProtocol->topLevelItemCount(), 0);

    // A URL that the file does not hold.
    TfrmExtendedLinkData missing;
    // False both when the text finds no row (ID -1) and when an ID does not exist.
    EXPECT_FALSE(missing.ShowLinkData(-1, URL("/never.html"), start, "text/html", File));
    EXPECT_FALSE(missing.ShowLinkData(999999, URL("/never.html"), start, "text/html", File));

    // A file cut in half, and a file that is no database: an error, never a crash.
    const QString cut = CopyOf(File, dir, "cut.db");
    QFile f(cut);
    ASSERT_TRUE(f.resize(f.size() / 2));
    const QString text = dir.filePath("text.db");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not a database");
    t.close();
    for (const QString &bad : {cut, text, dir.filePath("gone.db")}) {
        TfrmExtendedLinkData w;
        EXPECT_THROW(w.ShowLinkData(1, start, start, "text/html", bad), EDatabaseError) << bad.toStdString();
    }
}

TEST_F(DetailWindows, LinkDataFilesWithoutTheURLIndexShowTheSameValues)
{
    const QString start = Site->StartURL();
    QTemporaryDir dir;
    // This copy is turned into the older layout without hash columns, so both reading paths can be
    // compared on the same crawl.
    const QString old = CopyOf(File, dir, "old.db");
    // The layout before the URL index: no hash columns.
    Change(old, "DROP INDEX IDX_URLHASH");
    Change(old, "DROP INDEX IDX_PARENTURLHASH");
    Change(old, "ALTER TABLE AnalyseResultURLTable DROP URLHASH");
    Change(old, "ALTER TABLE AnalyseResultParentURLTable DROP URLHASH");
    {
        TResultDBReader db(old);
        ASSERT_FALSE(db.HasURLIndex());
    }
    // The image is opened with the text/html type too; only the values read from the database are
    // compared here.
    for (const QString &url : {start, URL("/no-links.html"), URL("/it's.html"), URL("/img/logo.png")}) {
        SCOPED_TRACE(url.toStdString());
        TfrmExtendedLinkData current, previous;
        ASSERT_TRUE(current.ShowLinkData(-1, url, start, "text/html", File));
        ASSERT_TRUE(previous.ShowLinkData(-1, url, start, "text/html", old));
        EXPECT_EQ(previous.CurrentURLSource(), current.CurrentURLSource());
        // Every value label of the window is compared by its object name, with the label of the
        // same name in the window on the old file.
        for (TValueLabel *label : current.findChildren<TValueLabel *>())
            EXPECT_EQ(previous.Value(label->objectName())->Value(), label->Value()) << label->objectName().toStdString();
        // The referring list and the linked list must match row for row, in the same order.
        for (auto [a, b] : {std::pair{current.lvParentSites, previous.lvParentSites},
                            std::pair{current.lvLinkedSites, previous.lvLinkedSites}}) {
            ASSERT_EQ(a->topLevelItemCount(), b->topLevelItemCount());
            for (int r = 0; r < a->topLevelItemCount(); ++r)
                EXPECT_EQ(Row(a, r), Row(b, r));
        }
    }
}

TEST_F(DetailWindows, LinkDataSwitchesItsLanguageWhileOpen)
{
    const QString start = Site->StartURL();
    TfrmExtendedLinkData window;
    ASSERT_TRUE(window.ShowLinkData(1, start, start, "text/html", File));
    // The German button switches the global language setting, not only this window. The labels,
    // chart captions and titles, tab texts and list headers are all translated in place.
    window.btnGermanClick();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_TRUE(window.btnGerman->isChecked());
    EXPECT_FALSE(window.btnEnglish->isChecked());
    EXPECT_EQ(window.Value("lblLocation")->Value(), "Interner Link");
    EXPECT_EQ(window.LinkSliceCaptions(), QStringList({"Interne Links", "Externe Links"}));
    // The H level captions read the same in both languages.
    EXPECT_EQ(window.HTagSliceCaptions(), QStringList({"H1 Tags", "H3 Tags"}));
    EXPECT_EQ(window.cvLinkDistribution->chart()->title(), "Linkverteilung");
    EXPECT_EQ(window.pcLinkData->tabText(0), "Linkdaten");
    EXPECT_EQ(window.btnOK->text(), QString::fromUtf8("Schließen"));
    EXPECT_TRUE(window.Value("lblAnalysisTime")->Value().contains("Sekunde(n)"));
    EXPECT_EQ(window.lvLinkedSites->headerItem()->text(7), "Linktext");
    ScreenshotPages(&window, window.pcLinkData, "linkdata-de", {"pLinkInfo", "pLinkDistribution"});
    // Switching back restores the English texts before the case ends; TearDown loads them again in
    // any case.
    window.btnEnglishClick();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdEnglish);
    EXPECT_EQ(window.LinkSliceCaptions(), QStringList({"Internal links", "External links"}));
    EXPECT_EQ(window.Value("lblLocation")->Value(), "Internal link");
    EXPECT_EQ(window.cvLinkDistribution->chart()->title(), "Link distribution");
}

// --- Domain data window ----------------------------------------------------------------

TEST_F(DetailWindows, DomainDataShowsTheSiteAsAWhole)
{
    const QString start = Site->StartURL();
    TfrmExtendedDomainData window;
    // ShowDomainData returns true when the file holds a domain row for this start URL.
    ASSERT_TRUE(window.ShowDomainData(File, start));
    // The expected labels cover the address, DNS, location, favicon and touch icon values that the
    // crawl stored for the fixture site.
    const std::map<QString, QString> values = {
        {"lblDomainURL", start},
        {"lblProtocol", "http"},
        {"lblHostname", "127.0.0.1"},
        {"lblURLName", "http://127.0.0.1"},
        {"lblIPV4", "192.0.2.12"},
        {"lblIPV6", "2001:db8::2"},
        {"lblNameserver", "ns.example.test"},
        {"lblEMailServer", "mx.example.test"},
        {"lblCPU", "-"},
        {"lblHTTPStatus", "200"},
        {"lblGeoCity", "Berlin"},
        {"lblGeoPostalCode", "10115"},
        {"lblGeoCountryName", "Germany"},
        {"lblGeoLatitude", "52.52"},
        {"lblGeoTimezoneOffset", "+01:00"},
        {"lblFavIconType", ".ico"},
        {"lblFavIconWidth", "16"},
        {"lblFavIconHeight", "16"},
        {"lblFavIconColors", "RGB 32 bit (8 bit per channel)"},
        {"lblMobileTouchIconType", ".png"},
        {"lblMobileTouchIconWidth", "57"},
        {"lblMobileTouchIconColors", "gray scale (256 levels)"},
        {"lblGLOBALURLWITHREFRESHTAG", "0"},
    };
    for (const auto &[label, value] : values)
        EXPECT_EQ(window.Value(label)->Value(), value) << label.toStdString();
    // The counters as the crawl stored them.
    TResultDBReader db(File);
    const auto statistics = db.StatisticsRow(start);
    ASSERT_TRUE(statistics.has_value());
    for (const char *column : {"GLOBALH1COUNT", "GLOBALH3COUNT", "GLOBALTITLE", "GLOBALINTERNALLINKS"})
        EXPECT_EQ(window.Value(QStringLiteral("lbl") + column)->Value(), statistics->value(column).toString()) << column;
    EXPECT_EQ(window.Value("lblHTag1")->Value(), statistics->value("GLOBALH1COUNT").toString());
    // A count above zero makes sure the comparisons above are not between two empty values.
    EXPECT_GT(statistics->value("GLOBALH1COUNT").toInt(), 0);
    EXPECT_NE(window.Value("lblAnalysisTimestamp")->Value(), "-");
    EXPECT_NE(window.Value("lblAnalyseTime")->Value(), "-");
    EXPECT_NE(window.Value("lblGLOBALTITLE")->Value(), "-");
    EXPECT_TRUE(window.memRobotsTXT->toPlainText().contains("Disallow: /private/"));
    EXPECT_TRUE(window.memHumansTXT->toPlainText().contains("A. Person"));
    EXPECT_TRUE(window.memReverseDNSLookUp->toPlainText().contains("Loopback Registry"));
    // Sitemaps, PageRank and the status code page stay hidden for this crawl, while the H tag page
    // is shown.
    for (QWidget *hidden : {window.pSitemaps, window.pPageRank, window.pHTTPStatusCode})
        EXPECT_FALSE(window.PageShown(hidden)) << hidden->objectName().toStdString();
    EXPECT_TRUE(window.PageShown(window.pHTags));
    // The H chart: one slice per level in use, palette colours from the first.
    const QStringList hCaptions = window.HTagSliceCaptions();
    ASSERT_FALSE(hCaptions.isEmpty());
    EXPECT_EQ(hCaptions.first(), "H1 Tags");
    // Slice i uses palette colour i + 1; for example, the first slice, H1, uses Palette(1).
    for (qsizetype i = 0; i < window.HTagSliceColors().size(); ++i)
        EXPECT_EQ(window.HTagSliceColors()[i], Palette(int(i) + 1));

    // The map: the address is looked up, and tiles come around the place found.
    ASSERT_TRUE(WaitForMap(window));
    ASSERT_TRUE(window.mvGeoMap->Centre().has_value());
    EXPECT_DOUBLE_EQ(window.mvGeoMap->Centre()->Latitude, 52.5170365);
    EXPECT_GT(window.mvGeoMap->TileCount(), 0);
    bool lookedUp = false;
    // Every tile and search request carries the map services' user agent. The search query is
    // built from postal code, city and country: "10115 Berlin, Germany".
    for (const auto &r : Site->MapRequests()) {
        EXPECT_EQ(QString::fromStdString(r.UserAgent), MapServicesUserAgent());
        if (r.Path == "/search") {
            lookedUp = true;
            EXPECT_NE(r.Query.find("q=10115 Berlin, Germany&"), std::string::npos) << r.Query;
        }
    }
    EXPECT_TRUE(lookedUp);
    EXPECT_TRUE(Messages.empty());
    // A fixed size keeps the screenshots of all domain data pages the same size.
    window.resize(1200, 790);
    ScreenshotPages(&window, window.pcDomainData, "domaindata");

    window.btnGermanClick();
    // In German the H chart title is translated while its slice captions stay the same.
    EXPECT_EQ(window.HTagSliceCaptions().first(), "H1 Tags");
    EXPECT_EQ(window.cvHTagDistribution->chart()->title(), "H Tag Verteilung");
    EXPECT_EQ(window.Value("lblMobileTouchIconColors")->Value(), "Graustufen (256 Stufen)");
    EXPECT_EQ(window.gbStatistics[5].Captions[1]->text(), QString::fromUtf8("Verwendung der H1-Überschriften in der Domain:"));
    ScreenshotPages(&window, window.pcDomainData, "domaindata-de", {"pDomainInfo", "pDomainStatistics1"});
    window.btnEnglishClick();
    EXPECT_EQ(window.cvHTagDistribution->chart()->title(), "H tag distribution");
}

TEST_F(DetailWindows, DomainDataEdgeCases)
{
    const QString start = Site->StartURL();
    QTemporaryDir dir;
    // killed.db has no domain row and no statistics. nostatus.db has the status -1 stored for the
    // domain and has lost the URL row with ID 1.
    const QString killed = CopyOf(File, dir, "killed.db");
    Change(killed, "DELETE FROM AnalyseResultDomainTable");
    Change(killed, "DELETE FROM AnalyseStatisticsTable");
    const QString noStatus = CopyOf(File, dir, "nostatus.db");
    Change(noStatus, "UPDATE AnalyseResultDomainTable SET HTTPSTATUS = -1");
    Change(noStatus, "DELETE FROM AnalyseResultURLTable WHERE ID = 1");

    struct Case {
        const char *name;
        QString file;
        QString root;
        bool found;
        std::map<QString, QString> values;
        // Pages are given as member pointers, because the page widgets exist only in the window
        // that each loop pass creates.
        std::vector<std::pair<QWidget *TfrmExtendedDomainData::*, bool>> pages;
        std::string geocoded; // the lookup's query; "" when none is expected
    };
    const std::vector<Case> cases = {
        {"a start page without an answer: the start URL's own status", VariantFile, VariantSite->StartURL(), true,
         {{"lblHTTPStatus", "500"}, {"lblGeoPostalCode", "-"}, {"lblGeoCity", "Berlin"}},
         {{&TfrmExtendedDomainData::pHTags, false}, {&TfrmExtendedDomainData::pSitemaps, false}},
         "q= Berlin, Germany&"},
        {"neither has a status", noStatus, start, true, {{"lblHTTPStatus", "-"}, {"lblIPV4", "192.0.2.12"}}, {}, ""},
        {"a crawl killed before its domain row", killed, start, false,
         {{"lblDomainURL", "-"}, {"lblHTTPStatus", "-"}, {"lblGLOBALTITLE", "-"}, {"lblGeoCity", "-"},
          {"lblFavIconType", "-"}, {"lblAnalyseTime", "-"}},
         {{&TfrmExtendedDomainData::pSitemaps, true}, {&TfrmExtendedDomainData::pHTTPStatusCode, true},
          {&TfrmExtendedDomainData::pHTags, true}, {&TfrmExtendedDomainData::pPageRank, false}},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Picks the fixture site whose crawl wrote the case's file.
        TDetailSite &site = c.file == VariantFile ? *VariantSite : *Site;
        const size_t before = site.MapRequests().size();
        TfrmExtendedDomainData window;
        EXPECT_EQ(window.ShowDomainData(c.file, c.root), c.found);
        for (const auto &[label, value] : c.values)
            EXPECT_EQ(window.Value(label)->Value(), value) << label.toStdString();
        for (const auto &[page, shown] : c.pages)
            EXPECT_EQ(window.PageShown(window.*page), shown) << (window.*page)->objectName().toStdString();
        // Every case waits for the map loader, whether or not a lookup is expected.
        ASSERT_TRUE(WaitForMap(window));
        if (!c.geocoded.empty()) {
            // The variant's map services are the suite site's.
            bool seen = false;
            // SetUp pointed the map services at the suite site's server, so the variant's lookup
            // is found among Site's requests, not VariantSite's.
            for (const auto &r : Site->MapRequests())
                seen = seen || (r.Path == "/search" && r.Query.find(c.geocoded) != std::string::npos);
            EXPECT_TRUE(seen);
        }
        (void)before;
    }
    EXPECT_TRUE(Messages.empty());
}

// The stored coordinates, written with a point, under a locale whose decimal
// separator is a comma, when the address cannot be found; and a map without
// its services stays empty without a word.
TEST_F(DetailWindows, DomainMapFallsBackToStoredCoordinatesAndStaysQuietOffline)
{
    const QString start = Site->StartURL();
    // Under a German locale the decimal separator is a comma. The stored coordinates, written with
    // a point, must still be read as 52.52 and 13.405.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string finds = Site->GeocoderFinds;
    // With the geocoder's results cleared, the address lookup finds nothing and the map falls back
    // to the stored coordinates. The results are saved first and put back below.
    Site->GeocoderFinds.clear();
    {
        // This first window is closed at the end of the block, before the services are pointed
        // away.
        TfrmExtendedDomainData window;
        ASSERT_TRUE(window.ShowDomainData(File, start));
        ASSERT_TRUE(WaitForMap(window));
        ASSERT_TRUE(window.mvGeoMap->Centre().has_value());
        EXPECT_DOUBLE_EQ(window.mvGeoMap->Centre()->Latitude, 52.52);
        EXPECT_DOUBLE_EQ(window.mvGeoMap->Centre()->Longitude, 13.405);
        EXPECT_DOUBLE_EQ(window.latitude, 52.52);
        EXPECT_GT(window.mvGeoMap->TileCount(), 0);
    }
    Site->GeocoderFinds = finds;
    // Both services now point at a closed port. The map must finish within 10 seconds with no
    // tiles and show no message box.
    AppSettings->FMapTileServerURL =
        QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(TTestHTTPServer::ClosedPort());
    AppSettings->FGeocodingServiceURL = QStringLiteral("http://127.0.0.1:%1/search").arg(TTestHTTPServer::ClosedPort());
    TfrmExtendedDomainData window;
    ASSERT_TRUE(window.ShowDomainData(File, start));
    ASSERT_TRUE(WaitForMap(window, 10000));
    EXPECT_EQ(window.mvGeoMap->TileCount(), 0);
    EXPECT_TRUE(Messages.empty());
    window.show();
    window.pcDomainData->setCurrentWidget(window.pGeoInformation);
    QCoreApplication::processEvents();
    // The geo page is grabbed directly, because ScreenshotPages would also save every other page.
    window.grab().save(ScreenshotFolder + "/domaindata-pGeoInformation-offline.png");
}

// --- The main window's actions ---------------------------------------------------------

class DetailWindowsFromMainWindow : public DetailWindows
{
protected:
    // Puts the suite's settings aside, so the desktop program creates and uses its own settings
    // object. The base SetUp runs first, so the dialog hook and the English texts are already in
    // place.
    void SetUp() override
    {
        DetailWindows::SetUp();
        // The program makes its own settings object; the suite's waits.
        FSuiteSettings = AppSettings;
        AppSettings = nullptr;
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &FOpened, "open");
        FProgram = std::make_unique<TDesktopProgram>();
        FWindow = &FProgram->Window();
        FWindow->StartUp(nullptr);
        FWindow->SetLanguage(lIdEnglish);
        // These services are set on the program's new settings object; the base SetUp had set them
        // on the suite's object.
        AppSettings->FMapTileServerURL = Site->Server.URL("/tiles/{z}/{x}/{y}.png");
        AppSettings->FGeocodingServiceURL = Site->Server.URL("/search");
        FWindow->show();
    }
    // Undoes SetUp in reverse order. The window is closed and the program destroyed before the
    // suite's settings are put back.
    void TearDown() override
    {
        if (FProgram)
            FWindow->close();
        FProgram.reset();
        FWindow = nullptr;
        AppSettings = FSuiteSettings;
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
        DetailWindows::TearDown();
    }

    // Runs action; a modal window that opens is recorded and closed, after
    // `inside` has run in it.
    QString RunAndClose(const std::function<void()> &action, const std::function<void(QWidget *)> &inside = {})
    {
        QString shown;
        // The timer is parented to the main window and deleted right after the action, so its
        // handler never runs once `shown` has gone out of scope.
        auto *poll = new QTimer(FWindow);
        QObject::connect(poll, &QTimer::timeout, poll, [&shown, poll, inside] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                poll->stop();
                shown = modal->metaObject()->className();
                if (inside)
                    inside(modal);
                static_cast<QDialog *>(modal)->accept();
            }
        });
        poll->start(10);
        action();
        delete poll;
        return shown;
    }

    // Row of the result model whose first column equals the URL, or -1 when no row does.
    int RowOf(const QString &url)
    {
        TResultViewModel &model = *FWindow->FResultModel;
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.data(model.index(r, 0)).toString() == url)
                return r;
        return -1;
    }

    TOpenedURLs FOpened;
    TApplicationSettingsObject *FSuiteSettings = nullptr;
    std::unique_ptr<TDesktopProgram> FProgram;
    TfrmQuillet *FWindow = nullptr;
};

TEST_F(DetailWindowsFromMainWindow, ActionsAndDoubleClickOpenTheWindows)
{
    // Before anything is loaded: the domain window has nothing to show.
    EXPECT_FALSE(FWindow->acShowDomainData->isEnabled());
    EXPECT_FALSE(FWindow->acShowLinkItemData->isEnabled());
    EXPECT_EQ(RunAndClose([&] { FWindow->acShowDomainDataExecute(); }), "");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, mkInformation);
    EXPECT_EQ(Messages[0].Text, "There is no domain data available. Make an analysis or load an analysis database "
                                "to use this feature!");
    Messages.clear();

    QTemporaryDir dir;
    // The file opened in the main window is a copy, because the case later deletes from it and
    // damages it.
    const QString file = CopyOf(File, dir, "opened.db");
    FWindow->LoadAnalyseDB(file);
    // AppSettings belongs to the program here and is checked for null before its mode is read.
    // Idle means the file has finished loading.
    ASSERT_TRUE(WaitFor([] { return AppSettings && AppSettings->FAppMode == amIdle; }));
    ASSERT_GT(FWindow->FResultModel->rowCount(), 5);
    EXPECT_TRUE(FWindow->acShowDomainData->isEnabled());

    const int row = RowOf(URL("/no-links.html"));
    ASSERT_GE(row, 0);
    // Selecting a row of /no-links.html enables the link data action for that URL.
    FWindow->vstQuilletResults->selectionModel()->select(
        FWindow->FResultModel->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(FWindow->acShowLinkItemData->isEnabled());
    QString shownURL;
    EXPECT_EQ(RunAndClose([&] { FWindow->acShowLinkItemData->trigger(); },
                          [&](QWidget *w) {
                              shownURL = static_cast<TfrmExtendedLinkData *>(w)->Value("lblURL")->Value();
                          }),
              "TfrmExtendedLinkData");
    EXPECT_EQ(shownURL, URL("/no-links.html"));

    // A double click while no crawl runs opens the window, not the browser;
    // the language chosen in it is the main window's afterwards.
    EXPECT_EQ(RunAndClose([&] { emit FWindow->vstQuilletResults->doubleClicked(FWindow->FResultModel->index(row, 0)); },
                          [](QWidget *w) { static_cast<TfrmExtendedLinkData *>(w)->btnGermanClick(); }),
              "TfrmExtendedLinkData");
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_TRUE(FWindow->btnGerman->isChecked());
    EXPECT_TRUE(FOpened.Opened.isEmpty());
    FWindow->SetLanguage(lIdEnglish);

    EXPECT_EQ(RunAndClose([&] { FWindow->acShowDomainData->trigger(); },
                          [](QWidget *w) { static_cast<TfrmExtendedDomainData *>(w)->btnGermanClick(); }),
              "TfrmExtendedDomainData");
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    FWindow->SetLanguage(lIdEnglish);
    EXPECT_TRUE(Messages.empty());

    // A row whose data is gone from the file: the message names its URL.
    Change(file, "DELETE FROM AnalyseResultURLTable WHERE URL = :U", {{":U", URL("/no-links.html")}});
    EXPECT_EQ(RunAndClose([&] { FWindow->acShowLinkItemData->trigger(); }), "");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, mkError);
    EXPECT_EQ(Messages[0].Text, "Could not retrieve the URL data from the database for this URL.\n\r\n\r" +
                                    URL("/no-links.html"));
    Messages.clear();

    // A file damaged since it was opened: an error message, no window. The
    // audit of the opened file (a worker's reader) ends first, and the
    // embedded engine lets go of the file a moment after its last reader:
    // until then it hands out the pages it holds.
    ASSERT_TRUE(WaitFor([this] { return FWindow->FIssuesView && !FWindow->FIssuesView->IsAuditing(); }));
    QFile damaged(file);
    ASSERT_TRUE(damaged.resize(damaged.size() / 3));
    // Waits up to 10 seconds until a fresh reader fails on the damaged file. Until then the engine
    // may still hand out pages it holds, and the domain action could still succeed.
    ASSERT_TRUE(WaitFor(
        [&file] {
            try {
                TResultDBReader db(file);
                db.DomainRow();
                db.URLRowCount();
                return false;
            } catch (const std::exception &) {
                return true;
            }
        },
        10000));
    // With the file damaged, the domain action opens no window and shows one error message whose
    // text is not empty.
    EXPECT_EQ(RunAndClose([&] { FWindow->acShowDomainData->trigger(); }), "");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, mkError);
    EXPECT_FALSE(Messages[0].Text.isEmpty());
}

} // namespace

#include "tst_DetailWindows.moc"
