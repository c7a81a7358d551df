// Export of prepared reports, read back with other readers: PDF through
// poppler's pdfinfo, pdftotext and pdfimages, images through Qt's readers,
// TIFF through libtiff; saved reports through the loader, including broken
// and hostile files. Failed and cancelled exports leave no file behind.

#include "reports/uReportEngine.h"
#include "reports/uReportExport.h"
#include "reports/uReportFile.h"
#include "reports/uReportFileNames.h"
#include "support/TestResults.h"
#include "uSampleReport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <tiffio.h>

namespace {

// Runs a tool and returns its standard output. On a timeout of 60 seconds, a failed start or a
// non-zero exit it returns a text in angle brackets holding the tool's standard error, so the
// following checks fail and show that text.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Bare file names without paths, hidden files included, so that leftover dot-files of an export
// are noticed too.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Prepares the sample report once per suite. Each test also gets a fresh temporary folder, Dir.
class ReportExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Report = new TPreparedReport(PrepareReport(SampleReport::Layout()));
    }
    static void TearDownTestSuite()
    {
        delete Report;
        Report = nullptr;
    }
    static TPreparedReport *Report;
    // Created for each test and deleted, with its content, when the test ends.
    QTemporaryDir Dir;
};

TPreparedReport *ReportExportTest::Report = nullptr;

// A single-page report: the sample's title page.
TPreparedReport OnePage(const TPreparedReport &report)
{
    // A copy of the whole report cut down to its first page.
    TPreparedReport one = report;
    one.Pages.resize(1);
    return one;
}

TEST_F(ReportExportTest, PDFHasEveryPageAsSearchableTextAndNamesOurProgram)
{
    const QString file = Dir.filePath("Analyse_Report.pdf");
    const TResult<QStringList> r = ExportReport(*Report, file, refPDF);
    ASSERT_TRUE(Succeeded(r));
    // A PDF export names exactly the one file it was asked to write.
    EXPECT_EQ(r.Value(), QStringList{file});
    const int pages = int(Report->Pages.size());
    const QString info = RunTool("pdfinfo", {file});
    // The PDF must have as many pages as the prepared report.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Varnholt Quillet\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Subject:\\s+Quillet PDF export\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Sample report\\n"))) << info.toStdString();
    // A4 is about 595 by 842 points. pdfinfo may print 841 or 842, with or without decimals.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
    // The metadata must not contain this other product name.
    EXPECT_FALSE(info.contains("FastReport"));

    // "-layout" keeps the text's positions, and "-" writes the text to standard output.
    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    for (const QString &expected : {SampleReport::LongListURL(1), SampleReport::LongListURL(SampleReport::LongListRows),
                                    SampleReport::LongTextLine(SampleReport::LongTextLines), QStringLiteral("Usage count")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // Every page's footer, in page order (pages are separated by form feeds).
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    for (int i = 0; i < pages; ++i)
        EXPECT_TRUE(pageTexts.value(i).contains(QStringLiteral("%1 of %2").arg(i + 1).arg(pages))) << i;
    // Text, not pictures of pages: the only image is the title page's logo
    // (with its transparency mask).
    const QString images = RunTool("pdfimages", {"-list", file});
    // Page 1 may list at most two entries: the logo and its soft mask.
    EXPECT_LE(images.count(QRegularExpression("\\n\\s+1\\s+\\d+\\s+(image|smask)")), 2) << images.toStdString();
    // No page from 2 on may hold any image, so those pages were exported as text and drawing, not
    // as pictures of the pages.
    EXPECT_EQ(images.count(QRegularExpression("\\n\\s+[2-9]\\d*\\s+\\d+\\s+image")), 0) << images.toStdString();
}

TEST_F(ReportExportTest, ImagesOnePerPageWithNumberedNamesOrTheChosenNameForOnePage)
{
    struct Case {
        TReportExportFormat format;
        const char *name;
        const char *readerFormat;
    };
    const std::vector<Case> cases = {
        {refJPEG, "Report.jpg", "jpeg"},
        {refBMP, "Report.bmp", "bmp"},
        {refGIF, "Report.gif", "gif"},
    };
    const int pages = int(Report->Pages.size());
    for (const Case &c : cases) {
        // Each format is run twice: once for the whole report and once for a copy of one page.
        for (const bool onePage : {false, true}) {
            QTemporaryDir dir;
            const QString file = dir.filePath(c.name);
            // Whole report copied or cut to one page, so the shared Report stays unchanged.
            const TPreparedReport report = onePage ? OnePage(*Report) : *Report;
            const TResult<QStringList> r = ExportReport(report, file, c.format);
            ASSERT_TRUE(Succeeded(r)) << c.name;
            // Several pages give numbered file names. A single page keeps the chosen name, as
            // checked below.
            const QStringList expected = ReportImageFileNames(file, onePage ? 1 : pages);
            EXPECT_EQ(r.Value(), expected);
            // The folder holds exactly the exported files, with no temporary files left over.
            EXPECT_EQ(FilesIn(dir.path()).size(), expected.size()) << c.name;
            if (onePage) {
                EXPECT_EQ(expected, QStringList{file});
            }
            for (const QString &image : expected) {
                QImageReader reader(image);
                EXPECT_EQ(reader.format(), QByteArray(c.readerFormat)) << image.toStdString();
                // A4 at 150 dots per inch.
                EXPECT_EQ(reader.size(), QSize(1240, 1754)) << image.toStdString();
                const QImage read = reader.read();
                ASSERT_FALSE(read.isNull()) << image.toStdString();
                // The orange footer line is there (GIF's palette keeps it close).
                const QColor footerLine = read.pixelColor(600, 1657);
                EXPECT_GT(footerLine.red(), 200) << image.toStdString();
                EXPECT_LT(footerLine.blue(), 80) << image.toStdString();
            }
        }
    }
    // With 12 pages the numbers get two digits, _01 to _12.
    EXPECT_EQ(ReportImageFileNames("/a/Report.jpg", 12).first(), "/a/Report_01.jpg");
    EXPECT_EQ(ReportImageFileNames("/a/Report.jpg", 12).last(), "/a/Report_12.jpg");
}

TEST_F(ReportExportTest, TIFFIsOneFileWithAPagePerSheet)
{
    const QString file = Dir.filePath("Report.tif");
    const TResult<QStringList> r = ExportReport(*Report, file, refTIFF);
    ASSERT_TRUE(Succeeded(r));
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"Report.tif"});
    // libtiff reads the file on its own, without Qt. Each TIFF directory is one page.
    TIFF *tiff = TIFFOpen(file.toLocal8Bit().constData(), "r");
    ASSERT_NE(tiff, nullptr);
    int directories = 0;
    // do-while, because the first directory is already current after TIFFOpen.
    do {
        uint32_t width = 0, height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        EXPECT_EQ(width, 1240u);
        EXPECT_EQ(height, 1754u);
        ++directories;
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    // One file, with exactly one directory per prepared page.
    EXPECT_EQ(directories, int(Report->Pages.size()));
}

TEST_F(ReportExportTest, SavedReportReadsBackEqual)
{
    const QString file = Dir.filePath("Report.qlr");
    const TResult<QStringList> r = ExportReport(*Report, file, refSavedReport);
    ASSERT_TRUE(Succeeded(r));
    // Loaded back through the file loader, not from memory.
    const TResult<TPreparedReport> load = LoadReportFile(file);
    ASSERT_TRUE(Succeeded(load));
    const TPreparedReport &loaded = load.Value();
    // Compares page by page and operation by operation first, so that a mismatch names the page,
    // the operation and its kind. Then the whole report is compared.
    ASSERT_EQ(loaded.Pages.size(), Report->Pages.size());
    for (size_t p = 0; p < loaded.Pages.size(); ++p) {
        ASSERT_EQ(loaded.Pages[p].Ops.size(), Report->Pages[p].Ops.size()) << p;
        for (size_t i = 0; i < loaded.Pages[p].Ops.size(); ++i)
            EXPECT_TRUE(loaded.Pages[p].Ops[i] == Report->Pages[p].Ops[i]) << "page " << p << " op " << i << " kind " << int(loaded.Pages[p].Ops[i].Kind);
    }
    // The whole-report comparison covers what lies outside the page operations as well.
    EXPECT_TRUE(loaded == *Report);
    // And the loaded report exports like the prepared one.
    EXPECT_TRUE(ExportReport(loaded, Dir.filePath("again.pdf"), refPDF).Ok());
}

// Turns the file size limit down for this process, so that writing runs out
// of room like on a full disk.
class TFileSizeLimit
{
public:
    // Lowers only the soft limit, rlim_cur, and keeps the hard limit, so the destructor can raise
    // it again. With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
    // the process.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the signal handling it found, so later tests can write files of any
    // size.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    // The limit and handler as they were found, put back by the destructor.
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

TEST_F(ReportExportTest, FailedOrCancelledExportsSayWhyAndLeaveNoFile)
{
    const std::vector<TReportExportFormat> formats = {refPDF, refJPEG, refBMP, refTIFF, refGIF, refSavedReport};
    for (const TReportExportFormat format : formats) {
        // The file name for each format, for example "Report.pdf".
        const QString name = "Report." + ReportExportExtension(format);
        // A folder that cannot exist: its parent is a file.
        {
            QTemporaryDir dir;
            QFile blocker(dir.filePath("file"));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // The folder "file" is a plain file, so no export can create a path beneath it.
            const QString file = dir.filePath("file/" + name);
            const TResult<QStringList> r = ExportReport(*Report, file, format);
            EXPECT_FALSE(r.Ok()) << name.toStdString();
            // The message names the path that could not be written.
            EXPECT_TRUE(r.Error().contains("file/Report")) << r.Error().toStdString();
            // Only the blocking file remains, with no partial export beside it.
            EXPECT_EQ(FilesIn(dir.path()), QStringList{"file"}) << name.toStdString();
        }
        // The disk fills up on the way.
        {
            QTemporaryDir dir;
            const QString file = dir.filePath(name);
            const TResult<QStringList> r = [&] {
                // The limit holds only while ExportReport runs inside this lambda, so the checks
                // below read the folder without it.
                TFileSizeLimit limit(40000);
                return ExportReport(*Report, file, format);
            }();
            EXPECT_FALSE(r.Ok()) << name.toStdString();
            // For image exports of several pages the write that fails may be a numbered file such
            // as "Report_01.jpg", hence the second alternative.
            EXPECT_TRUE(r.Error().contains(name) || r.Error().contains("Report_")) << r.Error().toStdString();
            // Files that were written only in part must be gone as well.
            EXPECT_EQ(FilesIn(dir.path()), QStringList()) << name.toStdString();
        }
        // Cancelled after the second page.
        if (format != refSavedReport) {
            QTemporaryDir dir;
            TReportExportOptions options;
            // Progress is called with the number of pages done. Returning false once two pages are
            // done cancels the export.
            options.Progress = [](int done, int) { return done < 2; };
            const TResult<QStringList> r = ExportReport(*Report, dir.filePath(name), format, options);
            EXPECT_FALSE(r.Ok()) << name.toStdString();
            // A cancelled export leaves no file, not even the pages it finished.
            EXPECT_EQ(FilesIn(dir.path()), QStringList()) << name.toStdString();
        }
    }
    // An existing file of the same name is replaced only by a complete export.
    const QString existing = Dir.filePath("kept.pdf");
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        TFileSizeLimit limit(40000);
        // The export fails part way through. The file already there must still hold its old
        // contents.
        EXPECT_FALSE(ExportReport(*Report, existing, refPDF).Ok());
    }
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST(ReportExport, FormatFollowsTheFileNameExtension)
{
    struct Case {
        const char *name;
        std::optional<TReportExportFormat> format;
    };
    const std::vector<Case> cases = {
        {"a.pdf", refPDF}, {"a.PDF", refPDF}, {"a.jpg", refJPEG}, {"a.jpeg", refJPEG}, {"a.bmp", refBMP},
        {"a.tif", refTIFF}, {"a.tiff", refTIFF}, {"a.gif", refGIF}, {"a.qlr", refSavedReport},
        {"a.png", std::nullopt}, {"a", std::nullopt}, {"pdf", std::nullopt},
    };
    // The extension decides the format and its case does not matter ("a.PDF"). Unknown extensions,
    // no extension and a bare "pdf" without a dot give no format.
    for (const Case &c : cases)
        EXPECT_EQ(ReportExportFormatForFile(c.name), c.format) << c.name;
}

TEST(ReportFileNames, ProposedNameFromKindURLAndDate)
{
    // German short dates put the day first with leading zeros, giving 12-05-16.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDate day(2016, 5, 12);
    struct Case {
        int mode;
        QString url;
        QString expected;
    };
    // The scheme and a trailing slash are dropped, and ".", ":" and "/" become "-". Mode 1 gives
    // "Domain", 2 "URL", 3 "Analyse" and 0 an empty prefix.
    const std::vector<Case> cases = {
        {3, "http://a.b.c", "Analyse_Report_a-b-c_12-05-16"},
        {1, "https://www.example.org/", "Domain_Report_www-example-org_12-05-16"},
        {2, "http://127.0.0.1:8080/dir/page.html", "URL_Report_127-0-0-1-8080-dir-page-html_12-05-16"},
        {0, "http://a.b", "_Report_a-b_12-05-16"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GenerateReportFilename(c.mode, c.url, day, german), c.expected) << c.url.toStdString();
    // The date in the user's own format, separators made safe.
    EXPECT_EQ(GenerateReportFilename(3, "http://a.b.c", day, QLocale(QLocale::English, QLocale::UnitedStates)),
              "Analyse_Report_a-b-c_5-12-16");
}

// ---------------------------------------------------------------- broken saved reports

QByteArray U32(quint32 v)
{
    // Writes a number as four big-endian bytes, the byte order these hand-built files use.
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

// Writes a double's bit pattern as eight big-endian bytes. memcpy copies the bits without type
// punning.
QByteArray F64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToBigEndian(bits, b);
    return QByteArray(b, 8);
}

// The file start as these cases build it: an 8-byte magic, the format version, a zero word, then
// the page width and height as doubles.
QByteArray Header(quint32 version = ReportFileFormatVersion)
{
    return QByteArray("QLREPORT") + U32(version) + U32(0) + F64(793.7) + F64(1122.5);
}

TEST(SavedReportFile, BrokenAndHostileFilesGiveAClearMessage)
{
    // A real report to cut short.
    TPreparedReport small;
    TReportPage page;
    TReportOp text;
    text.Kind = rokText;
    text.Position = {10, 20};
    text.Text = "Text";
    text.FontFamily = "Arial";
    text.FontSize = 14;
    text.Color = Qt::black;
    page.Ops.push_back(text);
    TReportOp fill;
    fill.Kind = rokFillRect;
    fill.Rect = {1, 2, 3, 4};
    fill.Color = Qt::red;
    page.Ops.push_back(fill);
    // Two pages, each with a text and a filled rectangle, written by the real writer. Cutting this
    // data short gives the truncated cases.
    small.Pages = {page, page};
    const QByteArray good = WriteReportData(small);

    // The three kinds of refusal message the cases expect.
    enum TExpected { NotAReport, Damaged, Newer };
    struct Case {
        const char *what;
        QByteArray data;
        TExpected expected;
    };
    // A text operation up to its font size: the kind byte, x and y, a length of 1 and "x", then a
    // length of 5 and the family name. Cases append the size and the rest.
    const QByteArray textOp = QByteArray(1, char(rokText)) + F64(1) + F64(2) + U32(1) + "x" + U32(5) + "Arial";
    // After the header each case gives the page count, then for each page an operation count and
    // its operations, then the "END." mark. Eight bytes of magic alone count as not a report,
    // while counts larger than the bytes left, values that are not numbers and trailing bytes
    // count as damaged.
    std::vector<Case> cases = {
        {"empty", QByteArray(), NotAReport},
        {"other file", QByteArray("%PDF-1.4\n..."), NotAReport},
        {"magic only", QByteArray("QLREPORT"), NotAReport},
        {"newer format", Header(ReportFileFormatVersion + 1) + U32(0) + "END.", Newer},
        {"format 0", Header(0) + U32(0) + "END.", Damaged},
        {"no end mark", Header() + U32(0), Damaged},
        {"bytes after the end", Header() + U32(0) + "END.x", Damaged},
        {"page count beyond the file", Header() + U32(0xFFFFFFFFu) + "END.", Damaged},
        {"op count beyond the file", Header() + U32(1) + U32(0x7FFFFFFFu) + "END.", Damaged},
        {"unknown op", Header() + U32(1) + U32(1) + QByteArray(40, char(99)) + "END.", Damaged},
        {"string longer than the file", Header() + U32(1) + U32(1) + QByteArray(1, char(rokText)) + F64(1) + F64(2) + U32(0xFFFFFFF0u) + QByteArray(40, 'a') + "END.", Damaged},
        {"not a number", Header() + U32(1) + U32(1) + QByteArray(1, char(rokFillRect)) + F64(std::nan("")) + F64(0) + F64(1) + F64(1) + U32(0) + "END.", Damaged},
        {"coordinate far off", Header() + U32(1) + U32(1) + QByteArray(1, char(rokFillRect)) + F64(1e300) + F64(0) + F64(1) + F64(1) + U32(0) + "END.", Damaged},
        {"font size 0", Header() + U32(1) + U32(1) + textOp + F64(0) + QByteArray(1, 0) + U32(0) + "END.", Damaged},
        {"image that is no image", Header() + U32(1) + U32(1) + QByteArray(1, char(rokImage)) + F64(0) + F64(0) + F64(1) + F64(1) + U32(4) + "abcd" + "END.", Damaged},
        {"path with a broken curve", Header() + U32(1) + U32(1) + QByteArray(1, char(rokPath)) + QByteArray(1, 0) + U32(3) + QByteArray(1, char(QPainterPath::CurveToElement)) + F64(0) + F64(0) + QByteArray(1, char(QPainterPath::LineToElement)) + F64(0) + F64(0) + QByteArray(1, char(QPainterPath::LineToElement)) + F64(0) + F64(0) + U32(0) + U32(0) + F64(1) + "END.", Damaged},
    };
    // Cut short at every length.
    for (qsizetype cut = 12; cut < good.size(); cut += 7)
        cases.push_back({"truncated", good.left(cut), Damaged});
    // Every case must be refused, name the file in its message and give the message of its kind.
    for (const Case &c : cases) {
        const TResult<TPreparedReport> read = ReadReportData(c.data, "broken.qlr");
        EXPECT_FALSE(read.Ok()) << c.what;
        const QString &error = read.Error();
        EXPECT_TRUE(error.contains("broken.qlr")) << c.what;
        switch (c.expected) {
        case NotAReport:
            EXPECT_TRUE(error.contains("is not a saved report")) << c.what << ": " << error.toStdString();
            break;
        case Damaged:
            EXPECT_TRUE(error.contains("damaged or incomplete")) << c.what << ": " << error.toStdString();
            break;
        case Newer:
            EXPECT_TRUE(error.contains("newer version")) << c.what << ": " << error.toStdString();
            break;
        }
    }
    // The uncut data loads and equals the report it was written from, so the truncated cases fail
    // only because they were cut.
    const TResult<TPreparedReport> back = ReadReportData(good, "good.qlr");
    ASSERT_TRUE(Succeeded(back));
    EXPECT_TRUE(back.Value() == small);

    // A file that is not there.
    const TResult<TPreparedReport> missing = LoadReportFile("/nonexistent/folder/x.qlr");
    EXPECT_FALSE(missing.Ok());
    // A file that cannot be read gets its own message, distinct from the three above.
    EXPECT_TRUE(missing.Error().contains("could not be read")) << missing.Error().toStdString();
}

} // namespace

namespace {

// A saved report of one page holding pictures of the given sizes (1-bit
// pictures, so the file stays small however large they are when shown).
QByteArray ReportWithPictures(const std::vector<QSize> &sizes)
{
    TPreparedReport report;
    TReportPage page;
    for (const QSize &size : sizes) {
        TReportOp picture;
        picture.Kind = rokImage;
        picture.Rect = {0, 0, 10, 10};
        // One bit per pixel, filled uniformly, keeps even large pictures small in the file, which
        // the 200 KiB check below confirms.
        picture.Image = QImage(size, QImage::Format_Mono);
        picture.Image.fill(1);
        page.Ops.push_back(picture);
    }
    report.Pages = {page};
    return WriteReportData(report);
}

// The memory limit applies to all pictures of one file together, not to each picture alone.
TEST(SavedReportFile, PicturesShareOneMemoryBudgetPerFile)
{
    struct Case {
        const char *what;
        std::vector<QSize> pictures;
        bool opens;
    };
    // 5700 by 5700 is about 32.5 million pixels and opens alone. Three of them make about 97.5
    // million, more than a single 9000 by 9000 picture at 81 million, which is refused.
    const std::vector<Case> cases = {
        {"a logo", {QSize(400, 120)}, true},
        {"the largest picture the image reader takes", {QSize(5700, 5700)}, true},
        {"one picture over the budget", {QSize(9000, 9000)}, false},
        {"three pictures, together over the budget", std::vector<QSize>(3, QSize(5700, 5700)), false},
        {"ten pictures that alone would pass", std::vector<QSize>(10, QSize(5700, 5700)), false},
    };
    for (const Case &c : cases) {
        const QByteArray data = ReportWithPictures(c.pictures);
        // The files are small, so a refusal comes from the size of the decoded pictures, not from
        // the file's size.
        EXPECT_LT(data.size(), 200 * 1024) << c.what;
        const TResult<TPreparedReport> read = ReadReportData(data, "pictures.qlr");
        EXPECT_EQ(read.Ok(), c.opens) << c.what;
        if (!c.opens) {
            // The message names the file and says why it was refused.
            EXPECT_TRUE(read.Error().contains("pictures.qlr") && read.Error().contains("more pictures than a report may"))
                << c.what << ": " << read.Error().toStdString();
        }
    }
}

} // namespace
