// quillet-cli audit and crawl --audit as a CI job runs them: real crawls of a
// site served on 127.0.0.1, in four states (a broken link; that link fixed and
// another one broken; no broken link, only titles too short; nothing wrong).

#include "uCliRun.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// The order is the order SetUpTestSuite crawls in, so each state's value is also its index in
// Databases.
enum TSiteState { ssBroken, ssChanged, ssWarningsOnly, ssClean };

// The anchor of the link that only ssBroken serves, and of the one that only ssChanged serves;
// neither target page is served, so both links end in a 404 and the tests find them in findings by
// these texts.
const char *const OldAnchor = "Old price list";
const char *const NewAnchor = "Spring offer";

// Each link goes on a line of its own; the title fills the title tag, the start of the description
// and the h1, so only the title's length differs between states.
std::string Page(const char *title, const QStringList &links)
{
    std::string body;
    for (const QString &link : links)
        body += link.toStdString() + "\n";
    return std::string("<html><head><title>") + title + "</title><meta name=\"description\" content=\"" + title +
           ": a page of the test site, described in about a hundred characters.\"></head><body><h1>" + title +
           "</h1>" + body + "</body></html>";
}

class CliAudit : public ::testing::Test
{
protected:
    // Both handlers read State when a request is served, so setting State before each crawl
    // decides which of the four sites that crawl sees, with no restart of the server.
    static void SetUpTestSuite()
    {
        Site = new TTestHTTPServer;
        Site->Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
            QStringList links{"<a href=\"/about.html\">About us</a>"};
            if (State == ssBroken)
                links << QString("<a href=\"/old-prices.html\">%1</a>").arg(OldAnchor);
            if (State == ssChanged)
                links << QString("<a href=\"/spring.html\">%1</a>").arg(NewAnchor);
            // Only ssWarningsOnly serves the short titles; they are what give that site its
            // warnings, while the long titles keep the other states free of them.
            const char *title = State == ssWarningsOnly ? "Home" : "The start page of the site that the audit checks";
            res.set_content(Page(title, links), "text/html; charset=UTF-8");
        });
        Site->Server().Get("/about.html", [](const httplib::Request &, httplib::Response &res) {
            const char *title = State == ssWarningsOnly ? "About" : "About the people who keep the audited site";
            res.set_content(Page(title, {"<a href=\"/\">Home</a>"}), "text/html; charset=UTF-8");
        });
        ASSERT_TRUE(Site->Start());
        Databases = new QStringList;
        // Crawls the site once per state, in enum order, so each database is made once and shared
        // by every test.
        for (const TSiteState state : {ssBroken, ssChanged, ssWarningsOnly, ssClean}) {
            State = state;
            const TRun crawl = RunCli(QStringList{"crawl", Site->URL("/"), "--set", "NumberOfThreads=2"} + LocalServices());
            ASSERT_EQ(crawl.exitCode, 0) << crawl.err.toStdString();
            *Databases << crawl.out.trimmed().split('\n').last();
            ASSERT_TRUE(QFileInfo::exists(Databases->last()));
        }
        // Later tests that crawl again expect the broken site unless they set State themselves.
        State = ssBroken;
    }
    static void TearDownTestSuite()
    {
        delete Databases;
        delete Site;
        Databases = nullptr;
        Site = nullptr;
    }
    // Valid only after SetUpTestSuite finished all four crawls; with fewer entries at() would be
    // out of range.
    static QString Database(TSiteState state) { return Databases->at(state); }

    static inline std::atomic<TSiteState> State{ssBroken};
    static inline TTestHTTPServer *Site = nullptr;
    static inline QStringList *Databases = nullptr; // by TSiteState
};

// The findings of each severity in the JSON audit of `database`.
std::map<QString, int> FindingsBySeverity(const QString &database)
{
    // Sums the findings of every issue by its severity; an issue with no findings adds no key, so
    // a database without findings gives an empty map, which the clean-site check relies on.
    const TRun r = RunCli({"audit", database, "--format", "json"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::map<QString, int> count;
    for (const QJsonValue issue : QJsonDocument::fromJson(r.out.toUtf8())["issues"].toArray())
        if (const qsizetype findings = issue["findings"].toArray().size())
            count[issue["severity"].toString()] += int(findings);
    return count;
}

TEST_F(CliAudit, ExitStatusFollowsFailOn)
{
    // What the cases rest on: one site has an error, one warnings only, one nothing.
    EXPECT_GT(FindingsBySeverity(Database(ssBroken))["error"], 0);
    std::map<QString, int> warningsOnly = FindingsBySeverity(Database(ssWarningsOnly));
    EXPECT_EQ(warningsOnly["error"], 0);
    EXPECT_GT(warningsOnly["warning"], 0);
    EXPECT_TRUE(FindingsBySeverity(Database(ssClean)).empty());

    // The table checks exit statuses: 0 when nothing reaches the --fail-on severity, 3 when
    // something does, 2 for a wrong command line.
    const QString broken = Database(ssBroken), warnings = Database(ssWarningsOnly), clean = Database(ssClean);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is never created inside the fresh folder, so it surely does not exist.
    const QString missing = dir.filePath("missing.db");
    const struct {
        const char *what;
        QStringList args; // after "audit"
        int exitCode;
        const char *message; // on standard error
    } cases[] = {
        {"errors without --fail-on", {broken}, 0, ""},
        {"--fail-on error with a broken link", {broken, "--fail-on", "error"}, 3, "--fail-on error"},
        {"--fail-on=error, CSV", {broken, "--fail-on=error", "--format", "csv"}, 3, "--fail-on error"},
        {"--fail-on warning with an error", {broken, "--fail-on", "warning"}, 3, "--fail-on warning"},
        {"--fail-on error with warnings only", {warnings, "--fail-on", "error"}, 0, ""},
        {"--fail-on warning with warnings only", {warnings, "--fail-on", "warning", "--format", "json"}, 3,
         "--fail-on warning"},
        {"--fail-on notice on a clean site", {clean, "--fail-on", "notice"}, 0, ""},
        // The warnings are titles shorter than the settings' rule; --set changes the rule for this run.
        {"--fail-on warning, short titles allowed", {warnings, "--fail-on", "warning", "--set", "TitleTagMinLength=4"}, 0, ""},
        {"unknown setting", {broken, "--set=NoSuchKey=1"}, 2, "Unknown setting: NoSuchKey"},
        {"unknown format", {broken, "--format", "xml"}, 2, "Unknown format \"xml\""},
        {"unknown severity", {broken, "--fail-on", "fatal"}, 2, "Unknown severity \"fatal\""},
        {"--fail-on without a severity", {broken, "--fail-on"}, 2, "Unknown argument: --fail-on"},
        {"unknown argument", {broken, "--fast"}, 2, "Unknown argument: --fast"},
        {"two databases", {broken, warnings}, 2, "Unknown argument: "},
        {"no database", {"--format", "csv"}, 2, "Usage: quillet-cli audit"},
        {"missing database", {missing}, 2, "does not exist"},
        {"missing older database", {broken, "--compare", missing}, 2, "does not exist"},
    };
    // An empty message is contained in any text, so those cases check the exit status and standard
    // output only.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TRun r = RunCli(QStringList{"audit"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Only a wrong command line leaves standard output empty.
        EXPECT_EQ(r.out.isEmpty(), c.exitCode == 2) << r.out.toStdString();
    }
}

TEST_F(CliAudit, EachFormatNamesTheBrokenLinkItsPageAndAnchor)
{
    const QString broken = Site->URL("/old-prices.html"), page = Site->URL("/");

    const TRun text = RunCli({"audit", Database(ssBroken)});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(broken)) << text.out.toStdString();

    const TRun csv = RunCli({"audit", Database(ssBroken), "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    // The CSV rows end in CRLF; the first line is the header.
    const QStringList lines = csv.out.split("\r\n");
    EXPECT_EQ(lines.value(0), "issue,severity,url,linking_page,anchor,detail");
    // A URL between commas is a whole cell, so this finds the rows that name the broken URL in any
    // column.
    const QStringList rows = lines.filter("," + broken + ",");
    ASSERT_FALSE(rows.isEmpty()) << csv.out.toStdString();
    // URLs are escaped because their dots and other characters would act as pattern syntax;
    // exactly one row must join the broken URL, its linking page, the anchor and the 404 as an
    // error.
    EXPECT_TRUE(rows.filter(QRegularExpression(QString("^broken-internal-links,error,%1,%2,%3,404$")
                                                   .arg(QRegularExpression::escape(broken),
                                                        QRegularExpression::escape(page), OldAnchor)))
                    .size() == 1)
        << rows.join('\n').toStdString();

    const TRun json = RunCli({"audit", Database(ssBroken), "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(document["file"].toString(), Database(ssBroken));
    // The start page, the about page and the missing one make 3 URLs.
    EXPECT_EQ(document["urls"].toInteger(), 3); // the start page, the about page and the missing one
    bool found = false;
    for (const QJsonValue issue : document["issues"].toArray()) {
        for (const QJsonValue finding : issue["findings"].toArray()) {
            // The same finding as in the CSV, found in the nested issue list; its issue must have
            // the error severity.
            if (finding["url"] == broken && finding["linking_page"] == page && finding["anchor"] == OldAnchor) {
                found = true;
                EXPECT_EQ(issue["severity"].toString(), "error");
            }
        }
    }
    EXPECT_TRUE(found) << json.out.toStdString();
}

TEST_F(CliAudit, CompareNamesTheFixedAndTheNewFinding)
{
    const QString fixed = Site->URL("/old-prices.html"), added = Site->URL("/spring.html");
    // The newer crawl is ssChanged and the older ssBroken, so the old link counts as fixed and the
    // spring link as new, each in the added change column.
    const TRun csv = RunCli({"audit", Database(ssChanged), "--compare", Database(ssBroken), "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const QStringList lines = csv.out.split("\r\n");
    EXPECT_EQ(lines.value(0), "issue,severity,url,linking_page,anchor,detail,change");
    const QStringList fixedRows = lines.filter("," + fixed + ","), addedRows = lines.filter("," + added + ",");
    ASSERT_EQ(fixedRows.size(), 1) << csv.out.toStdString();
    ASSERT_EQ(addedRows.size(), 1) << csv.out.toStdString();
    EXPECT_TRUE(fixedRows[0].contains(QString(",%1,").arg(OldAnchor))) << fixedRows[0].toStdString();
    EXPECT_TRUE(fixedRows[0].endsWith(",fixed")) << fixedRows[0].toStdString();
    EXPECT_TRUE(addedRows[0].contains(QString(",%1,").arg(NewAnchor))) << addedRows[0].toStdString();
    EXPECT_TRUE(addedRows[0].endsWith(",new")) << addedRows[0].toStdString();

    // --fail-on judges the newer crawl, whatever the older one held.
    const TRun text = RunCli({"audit", Database(ssWarningsOnly), "--compare", Database(ssBroken), "--fail-on", "error"});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(fixed)) << text.out.toStdString();
}

// The path stays the only line of standard output; the audit follows the
// crawl's summary on standard error, as the audit command prints it.
TEST_F(CliAudit, CrawlWithAuditSetsTheExitStatusAndKeepsThePathLast)
{
    // Set again so this test does not depend on what earlier tests left in State.
    State = ssBroken;
    const struct {
        const char *what;
        QStringList args;
        int exitCode;
    } cases[] = {
        {"--audit", {"--audit"}, 0},
        {"--audit --fail-on error", {"--audit", "--fail-on", "error"}, 3},
        {"--fail-on=warning alone", {"--fail-on=warning"}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // --fail-on without --audit still gives 3, so --fail-on alone also audits the crawl.
        const TRun r = RunCli(QStringList{"crawl", Site->URL("/"), "--set", "NumberOfThreads=2"} + LocalServices() + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // Only the path may be on standard output, whatever the audit printed.
        const QStringList out = r.out.trimmed().split('\n');
        ASSERT_EQ(out.size(), 1) << r.out.toStdString();
        ASSERT_TRUE(QFileInfo::exists(out[0])) << out[0].toStdString();
        // Audits the new database separately to confirm it holds the broken link and to get the
        // exact text the audit prints.
        const TRun audit = RunCli({"audit", out[0]});
        ASSERT_EQ(audit.exitCode, 0) << audit.err.toStdString();
        ASSERT_TRUE(audit.out.contains(Site->URL("/old-prices.html"))) << audit.out.toStdString();
        // The crawl's summary ends with the file line; the audit's text must come after it on
        // standard error.
        const qsizetype summaryEnd = r.err.indexOf("File: " + out[0]);
        ASSERT_GE(summaryEnd, 0) << r.err.toStdString();
        EXPECT_GT(r.err.indexOf(audit.out, summaryEnd), summaryEnd) << r.err.toStdString();
    }
    // A wrong severity is a wrong command line: exit status 2 and no path on standard output.
    const TRun wrong = RunCli({"crawl", Site->URL("/"), "--audit", "--fail-on", "fatal"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("Unknown severity \"fatal\"")) << wrong.err.toStdString();
    EXPECT_TRUE(wrong.out.isEmpty());
}

} // namespace
