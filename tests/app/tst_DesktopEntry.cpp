// The desktop's way into the program: the menu entry hands a chosen file to
// "quillet FILE", and the file type of the result databases, recognised by
// their content, makes the file manager offer the program for them.

#include "resultdb/uProgramDatabases.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString ReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of a key of the desktop entry's main group; empty when absent.
QString EntryValue(const QString &entry, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1).trimmed();
}

TEST(DesktopEntryTest, EntryPassesTheFileAndNamesTheResultFileType)
{
    const QString entry = ReadFile(QStringLiteral(QUILLET_APP_DIR "/quillet.desktop"));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(EntryValue(entry, "Exec"), "quillet %f");
    const QString package = ReadFile(QStringLiteral(QUILLET_APP_DIR "/quillet-mime.xml"));
    const QString type = QRegularExpression(QStringLiteral("<mime-type type=\"([^\"]+)\"")).match(package).captured(1);
    ASSERT_FALSE(type.isEmpty());
    EXPECT_TRUE(EntryValue(entry, "MimeType").split(';').contains(type));
}

TEST(DesktopEntryTest, ResultDatabasesAreRecognisedByTheirContent)
{
    // The file type package, compiled as the desktop does, in a data folder of the test.
    const QString data = TestHome::Path() + "/mime-data";
    ASSERT_TRUE(QDir().mkpath(data + "/mime/packages"));
    QFile::remove(data + "/mime/packages/quillet.xml");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_APP_DIR "/quillet-mime.xml"), data + "/mime/packages/quillet.xml"));
    QProcess update;
    update.start("update-mime-database", {data + "/mime"});
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    // Read before the process asks for any file type.
    qputenv("XDG_DATA_DIRS", (data + ":/usr/share").toLocal8Bit());

    const QString folder = TestHome::Path() + "/files";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString result = folder + "/site_2024-01-01_10-00-00.db";
    QFile::remove(result);
    ProgramDatabases::CreateDatabaseFile(result, QString::fromLatin1(DefaultDatabasePassword));
    const auto write = [&folder](const char *name, const QByteArray &content) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    struct Case {
        QString file;
        bool ours;
    };
    const std::vector<Case> cases = {
        {result, true},
        {write("sqlite.db", QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0')), false},
        {write("notes.db", "just some text\n"), false},
        {write("empty.db", ""), false},
    };
    QMimeDatabase types;
    for (const Case &c : cases)
        EXPECT_EQ(types.mimeTypeForFile(c.file).name() == "application/x-quillet-analysis", c.ours)
            << c.file.toStdString() << ": " << types.mimeTypeForFile(c.file).name().toStdString();
}

} // namespace
