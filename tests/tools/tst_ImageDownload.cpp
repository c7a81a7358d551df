// The image download without its window: the names files and folders are
// saved under, and the download thread against a result database and a
// server of the test on 127.0.0.1 (files by type, the per-type folders, the
// two-URLs-one-name rule, failures with their reason, a cancel while a server
// stalls).

#include "tools/uImageDownload.h"

#include "resultdb/uConnectionDefinitions.h"
#include "fixtures/uTestDownloadServer.h"
#include "fixtures/uTestResultDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QSet>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The first entry of the comma list decides: *.jpg gives .jpg and a bare svg gives .svg; an empty
// first entry or a pattern without a name part gives .txt.
TEST(DownloadNames, ExtensionOfAMIMEType)
{
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"*.jpg,*.jpeg", ".jpg"}, {"*.png", ".png"}, {"", ".txt"},       {"*", ".txt"},
        {"*.*", ".txt"},          {",*.gif", ".txt"}, {"svg, svgz", ".svg"},
    };
    for (const auto &[cell, extension] : cases)
        EXPECT_EQ(GetFileExtensionFromMIMEType(QString::fromLatin1(cell)), QString::fromLatin1(extension)) << cell;
}

TEST(DownloadNames, FileNamesStayInsideTheirFolder)
{
    struct TCase {
        const char *url;
        const char *extension;
        const char *name; // nullptr: a "download_" name of eight hexadecimal digits plus extension
    };
    // Query and fragment are dropped and the last path segment is kept; the characters :*"<>| and
    // backslashes become underscores, and %2e%2e is kept as written, not decoded, so no name
    // climbs out of its folder; an empty, "." or ".." segment gets a generated name.
    const std::vector<TCase> cases = {
        {"http://127.0.0.1/img/photo", ".jpg", "photo.jpg"},
        {"http://127.0.0.1/img/photo", ".txt", "photo.txt"},
        {"http://127.0.0.1/img/logo.png?size=2&x=/y", ".png", "logo.png"},
        {"http://127.0.0.1/img/logo.png#top", ".png", "logo.png"},
        {"http://www.127.0.0.1/a/b/c.gif", ".gif", "c.gif"},
        {"http://127.0.0.1/a:b*c\"d<e>f|g.png", ".png", "a_b_c_d_e_f_g.png"},
        {"http://127.0.0.1/a\\..\\b.png", ".png", "a_.._b.png"},
        {"http://127.0.0.1/%2e%2e", ".png", "%2e%2e.png"},
        {"http://127.0.0.1/img/", ".png", nullptr},
        {"http://127.0.0.1/img/..", ".png", nullptr},
        {"http://127.0.0.1/img/.", ".png", nullptr},
        {"http://127.0.0.1", ".png", nullptr},
        {"http://127.0.0.1/?q=1", ".png", nullptr},
    };
    for (const TCase &c : cases) {
        const QString name = DownloadFileName(QString::fromLatin1(c.url), QString::fromLatin1(c.extension));
        SCOPED_TRACE(c.url);
        if (c.name) {
            EXPECT_EQ(name, QString::fromLatin1(c.name));
        } else {
            // "download_12345678" is 17 characters, so with .png the name must be 21 long.
            EXPECT_TRUE(name.startsWith("download_") && name.endsWith(QString::fromLatin1(c.extension))
                        && name.size() == int(strlen("download_12345678")) + int(strlen(c.extension)))
                << name.toStdString();
        }
    }
    // Two unnamed URLs do not share one file; two of the same last segment do.
    EXPECT_NE(DownloadFileName("http://127.0.0.1/a/", ".png"), DownloadFileName("http://127.0.0.1/b/", ".png"));
    // The same last segment gives one name here; UniqueDownloadName separates such files within a
    // folder.
    EXPECT_EQ(DownloadFileName("http://127.0.0.1/a/x.png", ".png"), DownloadFileName("http://127.0.0.1/b/x.png", ".png"));

    // An overlong name is shortened to what a file system takes, its extension kept.
    const QString longName = DownloadFileName("http://127.0.0.1/" + QString(300, QChar(0x00E4)) + ".jpeg", ".jpg");
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(".jpeg"));
}

TEST(ImageDownloadNames, SecondFileOfOneNameGetsANumber)
{
    struct Case {
        QString name;
        QString given;
    };
    // One folder's names in the order the files come.
    const std::vector<Case> cases = {
        {"logo.png", "logo.png"},     {"logo.png", "logo-2.png"}, {"logo.png", "logo-3.png"},
        {"logo-2.png", "logo-2-2.png"}, {"README", "README"},     {"README", "README-2"},
        {".htaccess", ".htaccess"},   {".htaccess", ".htaccess-2"}, {"Logo.png", "Logo.png"},
    };
    // One set for all cases, so each call sees the names given before it: the third logo.png
    // becomes logo-3.png, a taken logo-2.png becomes logo-2-2.png, names without extension or
    // starting with a dot take the number at the end, and Logo.png is free because names differ in
    // case.
    QSet<QString> taken;
    for (const Case &c : cases)
        EXPECT_EQ(UniqueDownloadName(c.name, taken), c.given) << c.name.toStdString();
    // A name at the length limit gives up the end of its stem, not its extension.
    const QString longest = QString(251, QLatin1Char('a')) + ".png";
    QSet<QString> full{longest};
    const QString second = UniqueDownloadName(longest, full);
    EXPECT_LE(second.toUtf8().size(), 255);
    EXPECT_TRUE(second.endsWith("-2.png")) << second.toStdString();
}

TEST(DownloadNames, FolderNamesOfOutsideText)
{
    // Empty text, "." and ".." become _, so a folder name never means the current or parent
    // folder; / and : become _ too.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"image_png", "image_png"}, {"127.0.0.1", "127.0.0.1"}, {"", "_"},  {".", "_"},
        {"..", "_"},                 {"a/../b", "a_.._b"},       {"x:y", "x_y"},
    };
    for (const auto &[text, folder] : cases)
        EXPECT_EQ(SafeFolderName(QString::fromLatin1(text)), QString::fromLatin1(folder)) << text;
}

// --- The download thread ------------------------------------------------------------------

QByteArray Bytes(char c, int size) { return QByteArray(size, c); }

// A result database from TResultDatabaseTest, a local server started for each test, and a
// temporary destination folder.
class ImageDownloaderTest : public TResultDatabaseTest
{
protected:
    void SetUp() override
    {
        TResultDatabaseTest::SetUp();
        ASSERT_TRUE(FServer.Start());
        ASSERT_TRUE(FTarget.isValid());
    }
    void TearDown() override
    {
        FServer.ReleaseStalls();
        FServer.Stop();
        TResultDatabaseTest::TearDown();
    }

    // Writes the row through its own connection to the test database; a row whose URL the server
    // has no file for makes a failed download.
    void AddRow(const QString &url, const QString &mimeType)
    {
        TDBConnection connection(TestResultDatabaseDefinition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.prepare("INSERT INTO AnalyseResultURLTable(URL, MIMETYPE) VALUES (:U, :M)"));
        query.bindValue(":U", url);
        query.bindValue(":M", mimeType);
        ASSERT_TRUE(query.exec());
    }
    // A file on the server and its row in the result database.
    void Offer(const std::string &path, const QByteArray &bytes, const QString &mimeType)
    {
        FServer.SetFile(path, bytes);
        AddRow(FServer.URL(QString::fromStdString(path)), mimeType);
    }

    // PNG and JPEG are chosen, GIF is listed but not chosen; the destination is a folder named
    // after the server's host.
    TImageDownloadJob Job(bool separateFolders)
    {
        TImageDownloadJob job;
        job.DBFileName = FFile;
        job.DatabasePassword = QString::fromLatin1(DefaultDatabasePassword);
        job.DestinationFolder = FTarget.filePath("127.0.0.1");
        job.SeparateFolders = separateFolders;
        job.Types = {{"image/png", ".png", true}, {"image/jpeg", ".jpg", true}, {"image/gif", ".gif", false}};
        job.HTTP.ReadTimeOut = 5000;
        return job;
    }

    // Runs the thread to its end (bounded); false when it did not end.
    static bool RunToEnd(TImageDownloader &downloader)
    {
        downloader.start();
        // Bounded by 30 seconds, so a thread that never ends fails the test instead of blocking
        // it.
        return downloader.wait(QDeadlineTimer(30000));
    }

    QString Target(const QString &relative) const { return FTarget.filePath("127.0.0.1/" + relative); }

    TTestDownloadServer FServer;
    QTemporaryDir FTarget;
};

TEST_F(ImageDownloaderTest, FilesOfTheChosenTypesArriveByteForByteInTheirFolders)
{
    const QByteArray a = Bytes('a', 70000), b = Bytes('b', 10), c = Bytes('c', 5), d = Bytes('d', 7);
    Offer("/img/a.png", a, "image/png");
    Offer("/img/photo", b, "image/jpeg");
    Offer("/other/c.gif", c, "image/gif"); // not chosen
    Offer("/page.html", d, "text/html");    // not an image type of the job
    // A row for a file the server does not have: the 404 case.
    AddRow(FServer.URL("/img/missing.png"), "image/png");

    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "per-type folders" : "one folder");
        // The earlier run's files are removed so each layout is checked on its own.
        QDir(FTarget.filePath("127.0.0.1")).removeRecursively();
        TImageDownloader downloader(Job(separate));
        QSignalSpy types(&downloader, &TImageDownloader::TypeStarted);
        QSignalSpy folders(&downloader, &TImageDownloader::FolderCreated);
        QSignalSpy files(&downloader, &TImageDownloader::FileFinished);
        QSignalSpy typesDone(&downloader, &TImageDownloader::TypeFinished);
        ASSERT_TRUE(RunToEnd(downloader));

        const QString png = separate ? "image_png/" : "", jpeg = separate ? "image_jpeg/" : "";
        EXPECT_EQ(FileBytes(Target(png + "a.png")), a);
        EXPECT_EQ(FileBytes(Target(jpeg + "photo.jpg")), b);
        EXPECT_FALSE(QFile::exists(Target(png + "missing.png"))) << "a failed download leaves no file";
        EXPECT_FALSE(QDir(FTarget.filePath("127.0.0.1")).exists("image_gif"));
        EXPECT_FALSE(QFile::exists(Target("c.gif")));

        // Argument 1 is the MIME type and 2 the file count: PNG has a.png and missing.png, JPEG
        // has photo.
        ASSERT_EQ(types.size(), 2); // the chosen types, each with its file count
        EXPECT_EQ(types[0][1].toString(), "image/png");
        EXPECT_EQ(types[0][2].toInt(), 2);
        EXPECT_EQ(types[1][2].toInt(), 1);
        // Three: PNG, JPEG and the unchosen GIF.
        EXPECT_EQ(typesDone.size(), 3) << "every listed type counts for the overall bar";
        // One FolderCreated per chosen type in the per-type layout, none when all files share one
        // folder.
        EXPECT_EQ(folders.size(), separate ? 2 : 0);
        // a.png, photo and missing.png; the GIF and the HTML page are never fetched.
        ASSERT_EQ(files.size(), 3);
        int failures = 0;
        for (const QList<QVariant> &file : files) {
            if (file[0].toString() == "missing.png") {
                ++failures;
                EXPECT_TRUE(file[2].toString().isEmpty());
                EXPECT_TRUE(file[3].toString().contains("404")) << file[3].toString().toStdString();
            } else {
                EXPECT_TRUE(file[3].toString().isEmpty()) << file[3].toString().toStdString();
                EXPECT_EQ(file[1].toString(), "http://127.0.0.1");
            }
        }
        EXPECT_EQ(failures, 1);
    }
}

TEST_F(ImageDownloaderTest, TwoURLsOfOneNameKeepAFileEach)
{
    Offer("/first/same.png", "first", "image/png");
    Offer("/second/same.png", "second", "image/png");
    TImageDownloader downloader(Job(false));
    QSignalSpy files(&downloader, &TImageDownloader::FileFinished);
    ASSERT_TRUE(RunToEnd(downloader));
    // The second of one name gets a number; the window names each file as saved.
    ASSERT_EQ(files.size(), 2);
    // The second file of the name is numbered; contents are sorted because the test does not fix
    // which URL gets which name.
    EXPECT_EQ(QStringList({files[0][0].toString(), files[1][0].toString()}), QStringList({"same.png", "same-2.png"}));
    QStringList contents = {QString::fromUtf8(FileBytes(Target("same.png"))), QString::fromUtf8(FileBytes(Target("same-2.png")))};
    contents.sort();
    EXPECT_EQ(contents, QStringList({"first", "second"}));
}

TEST_F(ImageDownloaderTest, AFileThatBreaksOffLeavesAnEarlierFileOfItsNameAsItWas)
{
    Offer("/img/keep.png", Bytes('n', 4000), "image/png");
    // Drop breaks the transfer off; an existing keep.png with other content must keep it, and the
    // report must carry an error.
    FServer.Drop("/img/keep.png");
    QDir().mkpath(Target(""));
    {
        QFile earlier(Target("keep.png"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    TImageDownloader downloader(Job(false));
    QSignalSpy files(&downloader, &TImageDownloader::FileFinished);
    ASSERT_TRUE(RunToEnd(downloader));
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files[0][3].toString().isEmpty());
    EXPECT_EQ(FileBytes(Target("keep.png")), "earlier");
}

TEST_F(ImageDownloaderTest, ADatabaseThatCannotBeReadIsReportedAndNothingIsFetched)
{
    TImageDownloadJob job = Job(false);
    // A path where no database exists: one DatabaseFailed and not a single request to the server.
    job.DBFileName = FTarget.filePath("no-such.db");
    TImageDownloader downloader(job);
    QSignalSpy failed(&downloader, &TImageDownloader::DatabaseFailed);
    ASSERT_TRUE(RunToEnd(downloader));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(FServer.AllRequests(), 0);
}

TEST_F(ImageDownloaderTest, CancelWhileAServerStallsEndsAtOnceAndNoFileFollows)
{
    Offer("/img/1.png", Bytes('1', 100), "image/png");
    Offer("/img/2.png", Bytes('2', 100000), "image/png");
    Offer("/img/3.png", Bytes('3', 100), "image/png");
    // 2.png is held open; StallReached makes sure the thread is inside that transfer when Cancel
    // comes.
    FServer.Stall("/img/2.png");
    TImageDownloadJob job = Job(false);
    job.HTTP.ReadTimeOut = 60000; // the cancel, not the time-out, ends it
    TImageDownloader downloader(job);
    downloader.start();
    ASSERT_TRUE(FServer.StallReached.Wait(std::chrono::seconds(20)));
    QElapsedTimer timer;
    timer.start();
    // Timed from the cancel: it must end in under 5 seconds while the read time-out is 60.
    downloader.Cancel();
    // Waiting on the thread itself: its finished signal may come before a
    // spy could start waiting for it.
    ASSERT_TRUE(downloader.wait(QDeadlineTimer(10000)));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(downloader.Cancelled());
    // 1.png finished before the stall; 2.png leaves no partial file and 3.png is never requested.
    EXPECT_EQ(FileBytes(Target("1.png")), Bytes('1', 100));
    EXPECT_FALSE(QFile::exists(Target("2.png")));
    EXPECT_FALSE(QFile::exists(Target("3.png")));
    EXPECT_EQ(FServer.Requests("/img/3.png"), 0);
}

} // namespace
