// quillet-cli report as a user runs it, on the result database of a real
// crawl of the report site (tests/reports/uReportSite.h) on 127.0.0.1: every
// format written and read back, the language, the URL report's URL, and the
// answers to bad arguments.

#include "support/TestPDF.h"
#include "uCliRun.h"
#include "uReportSite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Trims first, so a trailing newline does not leave an empty last line; empty output gives an
// empty string.
QString LastLine(const QString &out)
{
    return out.trimmed().split('\n').last();
}

// Builds one result database per suite from a real crawl, then gives each test a fresh temporary
// folder for the reports it writes.
class CliReport : public ::testing::Test
{
protected:
    // Runs once before all tests. It serves the report site on loopback, then crawls it with three
    // threads while every outside service points at a closed port. It keeps the start URL and the
    // database path for the tests.
    static void SetUpTestSuite()
    {
        // The server lives only in this function, so the tests afterwards work from the stored
        // database and use the start URL only as text.
        TTestHTTPServer server;
        ReportSite::Serve(server.Server());
        ASSERT_TRUE(server.Start());
        Start = new QString(server.URL("/"));
        const TRun crawl = RunCli(QStringList{"crawl", *Start, "--set", "NumberOfThreads=3"} + LocalServices());
        ASSERT_EQ(crawl.exitCode, 0) << crawl.err.toStdString();
        // The crawl prints the path of its result database as its last line of output.
        Database = new QString(LastLine(crawl.out));
        ASSERT_TRUE(QFileInfo::exists(*Database));
    }
    static void TearDownTestSuite()
    {
        delete Database;
        delete Start;
        // Null again, which is what SetUp checks for.
        Database = Start = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Database);
        ASSERT_TRUE(Dir.isValid());
    }

    // Set by SetUpTestSuite and null until the crawl has succeeded; SetUp fails every test at its
    // start when Database is null.
    static QString *Database;
    static QString *Start;
    // A new empty folder for each test, so a file found there was written by that test.
    QTemporaryDir Dir;
};

QString *CliReport::Database = nullptr;
QString *CliReport::Start = nullptr;

TEST_F(CliReport, WritesASearchablePDFInEitherLanguageAndPrintsItsPathLast)
{
    // The report kind, the value for --lang, and texts that must appear in that language in the
    // PDF's extracted text.
    struct Case {
        const char *kind;
        const char *lang;
        QStringList texts;
    };
    for (const Case &c : std::vector<Case>{
             {"analysis", "en", {"Analysis Report", "URLs with no Title Tag", "HTTP Status code list"}},
             {"analysis", "de", {"Analysebericht", "URLs ohne Title Tag", "Liste der HTTP Statuscodes"}},
             {"domain", "en", {"Domain Report", "Link distribution"}},
             {"url", "de", {"URL-Bericht", "Keywords der URL", "Report start"}},
         }) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.lang);
        const QString out = Dir.filePath(QString("%1-%2.pdf").arg(c.kind, c.lang));
        const TRun r = RunCli({"report", c.kind, *Database, "--out", out, "--lang", c.lang});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(LastLine(r.out), out);
        // The program reports its page count on standard error. It must match the pages of the
        // written PDF, and every report here has at least three.
        const QRegularExpressionMatch pages = QRegularExpression("Report pages: (\\d+)").match(r.err);
        ASSERT_TRUE(pages.hasMatch()) << r.err.toStdString();
        EXPECT_EQ(PDFPages(out), pages.captured(1).toInt());
        EXPECT_GE(PDFPages(out), 3);
        // Text is taken out with pdftotext, so this only passes if the PDF carries real text and
        // not just page pictures.
        const QString text = Poppler("pdftotext", {out, "-"});
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << "missing: " << t.toStdString();
        // The document names this program as its maker.
        const QString info = Poppler("pdfinfo", {out});
        EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Varnholt Quillet"))) << info.toStdString();
    }
}

// Renders the URL report once as PDF to learn its page count. It then checks that each image
// format writes one file per page, and that TIFF and the saved report each write a single file.
TEST_F(CliReport, WritesEveryImageFormatAndSavedReports)
{
    // The URL report of the start page, in each format.
    const TRun pdf = RunCli({"report", "url", *Database, "--out", Dir.filePath("url.pdf")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    const int pages = PDFPages(Dir.filePath("url.pdf"));
    ASSERT_GE(pages, 2);
    for (const char *ext : {"jpg", "bmp", "gif"}) {
        SCOPED_TRACE(ext);
        const QString out = Dir.filePath(QString("url.%1").arg(ext));
        // --url names the start page; the page count must equal that of the PDF made without
        // --url.
        const TRun r = RunCli({"report", "url", *Database, "--out", out, "--url", *Start});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList files = r.out.trimmed().split('\n');
        ASSERT_EQ(files.size(), pages) << "one image a page";
        // The page number is zero-padded to two digits once there are ten pages or more. With 3
        // pages the last file is url_3.jpg; with 12 pages it is url_12.jpg, and the first is
        // url_01.jpg.
        EXPECT_EQ(files.last(), Dir.filePath(QString("url_%1.%2").arg(pages, pages > 9 ? 2 : 1, 10, QChar('0')).arg(ext)));
        for (const QString &f : files) {
            QImageReader reader(f);
            const QSize size = reader.size();
            // An A4 portrait page is taller than wide, and a width above 1000 pixels rules out a
            // tiny render.
            EXPECT_GT(size.height(), size.width()) << "A4 portrait: " << f.toStdString();
            EXPECT_GT(size.width(), 1000);
        }
    }
    // TIFF keeps all pages as frames of one file, counted by the reader.
    const TRun tif = RunCli({"report", "url", *Database, "--out", Dir.filePath("url.tif")});
    ASSERT_EQ(tif.exitCode, 0) << tif.err.toStdString();
    QImageReader tiff(Dir.filePath("url.tif"));
    EXPECT_EQ(tiff.imageCount(), pages);
    // The saved report is only checked to exist with more than 1000 bytes, and its path is printed
    // last.
    const TRun qlr = RunCli({"report", "url", *Database, "--out", Dir.filePath("url.qlr")});
    ASSERT_EQ(qlr.exitCode, 0) << qlr.err.toStdString();
    EXPECT_EQ(LastLine(qlr.out), Dir.filePath("url.qlr"));
    QFile saved(Dir.filePath("url.qlr"));
    EXPECT_GT(saved.size(), 1000);
}

// Each bad call must exit with 2, name the problem on standard error, print nothing on standard
// output and leave no file at out.
TEST_F(CliReport, BadArgumentsAndMissingRowsExitWithTwoAndAMessage)
{
    const QString out = Dir.filePath("r.pdf");
    struct Case {
        QStringList args;
        const char *message;
    };
    // The cases are: no arguments, no --out, an unknown kind, an unknown extension, a missing
    // database, --url on the analysis report, an unsupported language and an unknown option. Two
    // URLs have no row; one of them holds quotes and an OR clause.
    const std::vector<Case> cases = {
        {{"report"}, "Usage:"},
        {{"report", "analysis", *Database}, "Usage:"},
        {{"report", "summary", *Database, "--out", out}, "Unknown report"},
        {{"report", "analysis", *Database, "--out", Dir.filePath("r.docx")}, "not known"},
        {{"report", "analysis", Dir.filePath("none.db"), "--out", out}, "does not exist"},
        {{"report", "analysis", *Database, "--out", out, "--url", *Start}, "--url"},
        {{"report", "analysis", *Database, "--out", out, "--lang", "fr"}, "Unknown language"},
        {{"report", "analysis", *Database, "--out", out, "--pages", "3"}, "Unknown argument"},
        {{"report", "url", *Database, "--out", out, "--url", *Start + "never.html"}, "no row for the URL"},
        {{"report", "url", *Database, "--out", out, "--url", *Start + "x' OR '1'='1"}, "no row for the URL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // Every case shares out, so this also shows no earlier case left a file behind.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// Failing to write exits with 1, apart from the 2 given for bad arguments.
TEST_F(CliReport, AFolderThatCannotBeWrittenFailsWithAMessageAndLeavesNoFile)
{
    // A file where the folder should be: no one may write into it, not even root.
    QFile blocker(Dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const char *name : {"r.pdf", "r.jpg", "r.qlr"}) {
        SCOPED_TRACE(name);
        // "blocker/" uses a plain file as a folder, so creating the output fails for PDF, image
        // and saved report alike.
        const TRun r = RunCli({"report", "domain", *Database, "--out", Dir.filePath("blocker/") + name});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Afterwards only the blocker may remain, so no format leaves a partial report file.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"blocker"}));
}

} // namespace
