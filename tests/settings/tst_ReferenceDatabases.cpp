// The reference databases: the files the build generates, read back through
// the loaders and lookups; small hand-made files for the loaders' edge cases;
// missing and damaged files; the copy of the delivered files into the
// settings folder.

#include "settings/uAppSettingsObject.h"
#include "resultdb/uConnectionDefinitions.h"
#include "localisation/uGlobalResStrings.h"
#include "resultdb/uProgramDatabases.h"
#include "settings/uReferenceDatabases.h"
#include "settings/uReferenceLookups.h"

#include "support/TestHome.h"
#include "fixtures/uTestReferenceDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace RD = ReferenceDatabases;

// Tests the reference databases in four groups: the files the build delivers, read through the
// loader tables and the settings object; small files made here for the loaders' edge cases;
// missing, damaged and unsafe files; and the copy of the delivered files into the settings folder.
// The helpers build a reference database with the delivered schema, or write and read raw bytes,
// so that each case controls exactly what lies on disk. Tests that touch the settings folder
// remove it before and after, because a settings object looks there when it is constructed and
// when it loads. Text-language switches end on English, so later expectations written in English
// still hold.
const QString Delivered = QStringLiteral(QUILLET_REFDATA_DIR);
const QString Sources = QStringLiteral(QUILLET_REFDATA_SOURCES);

// Joins a bare file name onto the delivered folder, which the build defines as a macro.
QString DeliveredFile(const char *name) { return QDir(Delivered).filePath(QString::fromLatin1(name)); }
// Sits under the test home's documents path, so tests never touch a real user's folder.
QString SettingsFolder() { return TestHome::DocumentsPath() + "/Varnholt/Quillet/"; }

// The records of a source of refdata/: lines that are neither empty nor comments.
QStringList SourceRecords(const QString &name)
{
    QFile file(QDir(Sources).filePath(name));
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that yields a
    // value; if the open fails, the list stays empty and the comparisons against it fail instead.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList records;
    // Splits on line feeds only; a line such as "# note" is dropped, while an indented "#" line is
    // kept because only the untrimmed start is tested.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            records << line;
    return records;
}

// A reference database `name` in `folder` with the delivered schema, the given
// rows (values in the order of `insert`'s parameters) and the version row.
void MakeReferenceDatabase(const QString &folder, const QString &name, const QString &insert,
                           const std::vector<QVariantList> &rows, std::optional<std::pair<int, int>> version = {{1, 0}})
{
    // The schema comes from the file name, so `name` must be one of the reference database names
    // that CreationStatements knows.
    const QString file = QDir(folder).filePath(name);
    // Removing the file first lets a test call this several times with the same name, for example
    // an empty table after a filled one, and always get a fresh file.
    QFile::remove(file);
    // An ASSERT failure anywhere below ends only this helper; the calling test goes on but is
    // already marked failed.
    ProgramDatabases::CreateDatabaseFile(file, QString::fromLatin1(DefaultDatabasePassword));
    TDBConnection c(ProgramDatabases::Definition("RefDataTest", file, QString::fromLatin1(DefaultDatabasePassword)));
    QSqlQuery q(c.Database());
    // Runs every schema statement the named kind requires, so the made file matches the delivered
    // layout rather than a hand-written one.
    for (const QString &statement : RD::CreationStatements(name))
        ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
    for (const QVariantList &row : rows) {
        // Prepared again for each row; each row's values are bound by position, so row[0] fills
        // the first "?".
        ASSERT_TRUE(q.prepare(insert)) << q.lastError().text().toStdString();
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row[i]);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Passing std::nullopt leaves the version table empty, which the VersionTexts case expects to
    // read back as "".
    if (version) {
        ASSERT_TRUE(q.prepare("INSERT INTO VersionTable(MAJORVERSION, MINORVERSION) VALUES (?, ?)"));
        q.bindValue(0, version->first);
        q.bindValue(1, version->second);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

void WriteBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Checks the byte count so that a short write fails here and not later in a confusing
    // comparison.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    // An unreadable or missing file reads as an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- The generated files ----------------------------------------------------------------

TEST(GeneratedReferenceDatabases, MIMETypesInBothLanguagesWithTheirExtensions)
{
    // Reads the delivered file straight through the table loader, without the settings object.
    const TMIMETypeTable table = TMIMETypeTable::Load(DeliveredFile(RD::MIMETypeDB));
    struct Case {
        const char *asked;
        const char *type, *english, *german, *extensions, *first, *aliasOf;
    };
    const Case cases[] = {
        {"image/jpeg", "image/jpeg", "JPEG image", "JPEG-Bild", "*.jpg,*.jpeg,*.jpe", ".jpg", ""},
        {"TEXT/HTML; charset=UTF-8", "text/html", "HTML document", "HTML-Dokument", "*.html,*.htm", ".html", ""},
        {"application/pdf", "application/pdf", "PDF document", "PDF-Dokument", "*.pdf", ".pdf", ""},
        // An older name of a type finds the texts of the type it names.
        {"image/pjpeg", "image/pjpeg", "JPEG image", "JPEG-Bild", "*.jpg,*.jpeg,*.jpe", ".jpg", "image/jpeg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        const TMIMETypeEntry *e = table.Find(QString::fromUtf8(c.asked));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->MIMEType, c.type);
        EXPECT_EQ(e->Description(lIdEnglish), QString::fromUtf8(c.english));
        EXPECT_EQ(e->Description(lIdGerman), QString::fromUtf8(c.german));
        // Only a prefix is compared, so the delivered list may carry more extensions after the
        // ones named.
        EXPECT_TRUE(e->Extension.startsWith(c.extensions)) << e->Extension.toStdString();
        EXPECT_EQ(e->FirstExtension(), c.first);
        EXPECT_EQ(e->AliasOf, c.aliasOf);
    }
    // An unknown type gives nullptr rather than a placeholder entry.
    EXPECT_EQ(table.Find("application/x-no-such-type"), nullptr);
    // Extension lookup ignores case and accepts both ".png" and "*.htm" forms, as the next two
    // checks show.
    ASSERT_NE(table.FindByExtension(".PNG"), nullptr);
    EXPECT_EQ(table.FindByExtension(".PNG")->MIMEType, "image/png");
    EXPECT_EQ(table.FindByExtension("*.htm")->MIMEType, "text/html");
    // A lower bound only, so adding types to the source keeps this passing.
    EXPECT_GT(table.Entries().size(), size_t(700));
}

TEST(GeneratedReferenceDatabases, HTTPStatusCodesInBothLanguagesInOrder)
{
    const THTTPStatusCodeTable table = THTTPStatusCodeTable::Load(DeliveredFile(RD::HTTPStatusCodeDB));
    struct Case {
        int code;
        const char *english, *german;
    };
    const Case cases[] = {
        {200, "OK", "OK"},
        {301, "Moved Permanently", "Dauerhaft verschoben"},
        {404, "Not Found", "Nicht gefunden"},
        {451, "Unavailable For Legal Reasons", "Aus rechtlichen Gründen nicht verfügbar"},
        {503, "Service Unavailable", "Dienst nicht verfügbar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const THTTPStatusCodeEntry *e = table.Find(c.code);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->MessageText(lIdEnglish), QString::fromUtf8(c.english));
        EXPECT_EQ(e->MessageText(lIdGerman), QString::fromUtf8(c.german));
        EXPECT_FALSE(e->DescriptionText(lIdEnglish).isEmpty());
        EXPECT_FALSE(e->DescriptionText(lIdGerman).isEmpty());
        // Differing descriptions show that the German column holds a translation and not a copy of
        // the English text.
        EXPECT_NE(e->DescriptionText(lIdEnglish), e->DescriptionText(lIdGerman));
    }
    // 299 lies between defined codes and 999 lies past them; both must give nullptr.
    EXPECT_EQ(table.Find(299), nullptr);
    EXPECT_EQ(table.Find(999), nullptr);
    // Every code of the source, ascending, for the report's appendix.
    const QStringList records = SourceRecords("http-status-codes.tsv");
    ASSERT_EQ(table.Entries().size(), size_t(records.size()));
    for (size_t i = 0; i < table.Entries().size(); ++i)
        EXPECT_EQ(table.Entries()[i].HTTPStatusCode, records[qsizetype(i)].section('\t', 0, 0).toInt());
}

TEST(GeneratedReferenceDatabases, EveryReportTextInBothLanguages)
{
    const TTextTranslationTable table = TTextTranslationTable::Load(DeliveredFile(RD::TxtTransDB));
    // Each key the report uses must exist in both languages with differing texts.
    for (const QString &key : ReportTranslationKeys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(table.Text(key, lIdEnglish).isEmpty());
        EXPECT_FALSE(table.Text(key, lIdGerman).isEmpty());
        EXPECT_NE(table.Text(key, lIdEnglish), table.Text(key, lIdGerman));
    }
    EXPECT_TRUE(table.Text("NoTitleDescription", lIdEnglish).startsWith("HTML pages without a title tag."));
    EXPECT_TRUE(table.Text("NoTitleDescription", lIdGerman).startsWith(QString::fromUtf8("HTML-Seiten ohne Title-Tag.")));
    // An unknown key gives an empty string, not the key itself.
    EXPECT_EQ(table.Text("NoSuchKey", lIdEnglish), QString());
    EXPECT_EQ(table.Text("reportinfo", lIdEnglish), QString()) << "keys are compared exactly";
}

TEST(GeneratedReferenceDatabases, VersionOfEveryFileWhichOpensWithoutWriteAccess)
{
    // Copies go into a temporary folder so that the delivered files keep their permissions.
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    for (const QString &record : SourceRecords("versions.tsv")) {
        const QStringList f = record.split('\t');
        SCOPED_TRACE(f[0].toStdString());
        // Field 0 is the file name, fields 1 and 2 are major and minor; fields "1" and "0" would
        // expect the text "1.0".
        EXPECT_EQ(RD::Version(RD::FilePath(Delivered, f[0])), f[1] + "." + f[2]);
        // As installed: a file nobody may write still opens, because the database is read-only.
        const QString readOnly = QDir(installed.path()).filePath(f[0]);
        ASSERT_TRUE(QFile::copy(RD::FilePath(Delivered, f[0]), readOnly));
        // Removes every write permission, as an installed copy might have.
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        EXPECT_EQ(RD::Version(readOnly), f[1] + "." + f[2]);
        // Equal bytes before and after show that opening for the version changed nothing in the
        // file.
        EXPECT_EQ(ReadBytes(readOnly), ReadBytes(RD::FilePath(Delivered, f[0]))) << "reading writes nothing";
    }
    // Seven delivered files; the problem and error counts of seven below rely on this.
    EXPECT_EQ(RD::FileNames().size(), 7);
}

// The settings object's lists, filled from the delivered files placed in its folder.
TEST(GeneratedReferenceDatabases, SettingsListsHoldTheSources)
{
    // An empty folder first, so the install has to copy all seven files.
    QDir(SettingsFolder()).removeRecursively();
    TApplicationSettingsObject settings(asmQuillet);
    settings.InstallReferenceDatabases(Delivered);
    // Checked after the install and again after the load, since either step may add problems.
    EXPECT_TRUE(settings.ReferenceDataProblems().empty());
    settings.LoadDataFromDatabases();
    EXPECT_TRUE(settings.ReferenceDataProblems().empty());

    const struct {
        const char *source;
        const QStringList &list;
    } tagCases[] = {{"html-tags.txt", settings.FHTMLTagList}, {"css-properties.txt", settings.FCSSTagList}};
    for (const auto &c : tagCases) {
        QStringList expected;
        for (const QString &tag : SourceRecords(c.source))
            expected << tag + ' ';
        EXPECT_EQ(c.list, expected) << c.source;
    }
    EXPECT_TRUE(settings.FHTMLTagList.contains("div "));
    EXPECT_TRUE(settings.FCSSTagList.contains("color "));

    ASSERT_EQ(settings.FRPCPingServerList.size(), size_t(SourceRecords("rpc-ping-servers.txt").size()));
    // count() with the upper-case form succeeds, so the map's key comparison ignores case.
    ASSERT_TRUE(settings.FRPCPingServerList.count("HTTP://RPC.PINGOMATIC.COM/")) << "found without regard to case";
    EXPECT_TRUE(settings.FRPCPingServerList.at("http://rpc.pingomatic.com/").Selected);
    const THTTPPingServerListItem &bing = settings.FHTTPPingServerList.at("http://www.bing.com/ping");
    // The formatted URL keeps "%s", where the sitemap address is put.
    EXPECT_EQ(bing.FormattedURL, "http://www.bing.com/ping?sitemap=%s");
    EXPECT_TRUE(bing.Selected);
    EXPECT_EQ(settings.GetDatabaseVersion("HTMLTAGDB.db"), "1.0");
    // GetDatabaseVersion accepts a bare name in any letter case, a name with a leading backslash,
    // and a full path in the delivered folder.
    EXPECT_EQ(settings.GetDatabaseVersion("\\HTTPSTATUSCODEDB.db"), "1.0");
    EXPECT_EQ(settings.GetDatabaseVersion(DeliveredFile(RD::TxtTransDB)), "1.0");
    QDir(SettingsFolder()).removeRecursively();
}

// --- The loaders' edge cases, with small files of their own ---------------------------

class ReferenceLoaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is removed before the object is built, so its constructor finds no reference
        // files.
        QDir(SettingsFolder()).removeRecursively();
        FSettings = std::make_unique<TApplicationSettingsObject>(asmQuillet);
    }
    void TearDown() override
    {
        // The object goes first, then its folder.
        FSettings.reset();
        QDir(SettingsFolder()).removeRecursively();
    }
    void MakeTags(const std::vector<QVariantList> &tags)
    {
        // Each call replaces the tag file, because MakeReferenceDatabase removes it first.
        MakeReferenceDatabase(SettingsFolder(), RD::HTMLTagDB, "INSERT INTO HTMLTagTable(HTMLTag) VALUES (?)", tags);
    }
    void MakeHTTPPingServers(const std::vector<QVariantList> &rows)
    {
        MakeReferenceDatabase(SettingsFolder(), RD::HTTPPingServerDB,
                              "INSERT INTO HTTPPingServerTable(PingServerURL, PingServerFormattedURL) VALUES (?, ?)", rows);
    }
    std::unique_ptr<TApplicationSettingsObject> FSettings;
};

TEST_F(ReferenceLoaders, TagListsSkipEmptyEntriesAndKeepTheirListWhenTheTableIsEmpty)
{
    // Four rows: an empty string and a NULL must be skipped, leaving two tags in table order.
    MakeTags({{"div"}, {""}, {"a"}, {QVariant()}});
    FSettings->LoadHTMLTagListFromDB();
    EXPECT_EQ(FSettings->FHTMLTagList, QStringList({"div ", "a "}));
    // An empty table leaves what was loaded before.
    MakeTags({});
    FSettings->LoadHTMLTagListFromDB();
    EXPECT_EQ(FSettings->FHTMLTagList, QStringList({"div ", "a "}));
    // A missing file too, and says so.
    QFile::remove(QDir(SettingsFolder()).filePath(RD::HTMLTagDB));
    FSettings->LoadHTMLTagListFromDB();
    EXPECT_EQ(FSettings->FHTMLTagList, QStringList({"div ", "a "}));
    // SetUp left the folder without the other files, so after this removal all seven names are
    // reported missing.
    ASSERT_EQ(FSettings->ReferenceDataProblems().size(), size_t(7)) << "every file missing";
}

TEST_F(ReferenceLoaders, PingServerReloadKeepsTheSelectionAndAddsNewServersSelected)
{
    // The row with an empty URL is skipped, so only one server is listed.
    MakeHTTPPingServers({{"http://one.test/ping", "http://one.test/ping?u=%s"}, {"", "ignored"}});
    FSettings->LoadHTTPPingServerFromDB();
    ASSERT_EQ(FSettings->FHTTPPingServerList.size(), size_t(1));
    // Deselecting here lets the reload below prove that it keeps the user's choice.
    FSettings->FHTTPPingServerList.at("http://one.test/ping").Selected = false;

    // The known server comes back with a changed formatted URL; the second server is new.
    MakeHTTPPingServers({{"http://one.test/ping", "http://one.test/changed?u=%s"}, {"http://two.test/", "http://two.test/?%s"}});
    FSettings->LoadHTTPPingServerFromDB();
    ASSERT_EQ(FSettings->FHTTPPingServerList.size(), size_t(2));
    const THTTPPingServerListItem &one = FSettings->FHTTPPingServerList.at("http://one.test/ping");
    EXPECT_FALSE(one.Selected) << "the user's choice stays";
    EXPECT_EQ(one.FormattedURL, "http://one.test/ping?u=%s") << "a listed server is kept as it is";
    EXPECT_TRUE(FSettings->FHTTPPingServerList.at("http://two.test/").Selected);
}

TEST_F(ReferenceLoaders, VersionTexts)
{
    struct Case {
        const char *what;
        std::optional<std::pair<int, int>> version;
        const char *expected;
    };
    const Case cases[] = {
        {"2 and 5", std::pair{2, 5}, "2.5"},
        {"1 and 12", std::pair{1, 12}, "1.12"},
        {"no version row", std::nullopt, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The file is remade for each case, so no case sees the previous version row.
        MakeReferenceDatabase(SettingsFolder(), RD::CSSTagDB, "INSERT INTO CSSTagTable(CSSTag) VALUES (?)", {}, c.version);
        EXPECT_EQ(FSettings->GetDatabaseVersion("CSSTagDB.db"), c.expected);
    }
    // RPCPingServerDB.db was never made in this folder, so its version is "".
    EXPECT_EQ(FSettings->GetDatabaseVersion("RPCPingServerDB.db"), "") << "missing file";
}

TEST_F(ReferenceLoaders, ColumnCaptionsFollowTheLoadedLanguage)
{
    LoadGermanTexts();
    // The row key maps to the caption of the loaded language.
    EXPECT_EQ(FSettings->GetResStringFromTableRow("sColumnURLDataSize"), QString::fromUtf8("Datengröße"));
    EXPECT_EQ(FSettings->GetTableRowFromResString("Data size"), "") << "an English caption while German is loaded";
    LoadEnglishTexts();
    // The reverse lookup works again once English is loaded, so it compares against the current
    // language's captions.
    EXPECT_EQ(FSettings->GetTableRowFromResString("Data size"), "sColumnURLDataSize");
    EXPECT_EQ(FSettings->GetResStringFromTableRow("sColumnUnknown"), "");
}

// --- Missing and damaged files ----------------------------------------------------------------

TEST(DamagedReferenceDatabases, GiveAClearErrorAndNoCrash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real database file, whose beginning the cut case reuses.
    const QByteArray real = ReadBytes(DeliveredFile(RD::TxtTransDB));
    ASSERT_FALSE(real.isEmpty());
    struct Case {
        const char *what;
        std::function<void(const QString &)> make; // writes the file
        EReferenceDataError::TKind kind;
    };
    const std::vector<Case> cases = {
        {"missing", [](const QString &) {}, EReferenceDataError::rdeMissing},
        {"empty", [](const QString &f) { WriteBytes(f, {}); }, EReferenceDataError::rdeDamaged},
        {"not a database", [](const QString &f) { WriteBytes(f, QByteArray(40000, 'x')); }, EReferenceDataError::rdeDamaged},
        {"cut after its first pages", [&](const QString &f) { WriteBytes(f, real.left(3 * 16384)); },
         EReferenceDataError::rdeDamaged},
        {"a database without the table",
         [](const QString &f) {
             // A valid, empty database file: it opens, but has none of the tables.
             ProgramDatabases::CreateDatabaseFile(f, QString::fromLatin1(DefaultDatabasePassword));
         },
         EReferenceDataError::rdeDamaged},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A distinct file for each case; the name ends in TxtTransDB.db, and the messages must
        // quote this path.
        const QString file = dir.filePath(QStringLiteral("case%1-TxtTransDB.db").arg(n++));
        c.make(file);
        try {
            // Load must throw EReferenceDataError for each case; reaching the next line means it
            // did not.
            TTextTranslationTable::Load(file);
            ADD_FAILURE() << "no error";
        } catch (const EReferenceDataError &e) {
            EXPECT_EQ(e.Kind(), c.kind);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("The reference database")) << e.what();
        }
        // TryLoad reports the same failure as a result value instead of an exception.
        const TResult<TTextTranslationTable> table = TTextTranslationTable::TryLoad(file);
        EXPECT_FALSE(table.Ok());
        EXPECT_TRUE(table.Error().contains(file));
        // The version lookup also gives "" for every case rather than throwing.
        EXPECT_EQ(RD::Version(file), "");
    }
}

TEST(DamagedReferenceDatabases, ErrorTextFollowsTheLanguage)
{
    // Built before the language switch; Text() renders the message on each call, so the same
    // object yields German and then English.
    const EReferenceDataError missing(EReferenceDataError::rdeMissing, "/x/MIMETypeDB.db");
    LoadGermanTexts();
    EXPECT_TRUE(missing.Text().startsWith("Die Referenzdatenbank \"/x/MIMETypeDB.db\" fehlt.")) << missing.Text().toStdString();
    LoadEnglishTexts();
    EXPECT_TRUE(missing.Text().startsWith("The reference database \"/x/MIMETypeDB.db\" is missing."));
}

TEST(UnsafeReferenceDatabases, AFileWithAConnectTriggerIsNeverOpenedAndTheTriggerNeverRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QString::fromLatin1(RD::HTMLTagDB));
    // The fixture makes a file whose trigger fires on connect and counts each run, which
    // TriggerRuns reads.
    ASSERT_TRUE(MakeReferenceDatabaseWithConnectTrigger(file, RD::HTMLTagDB, {1, 9}).Ok());
    ASSERT_EQ(TriggerRuns(file), 0);
    // DatabaseTriggers lists the trigger names without setting it off, as the zero count below
    // shows.
    EXPECT_EQ(RD::DatabaseTriggers(file), QStringList({"RECORDCONNECT"}));

    try {
        // The constructor must refuse the file before connecting and throw rdeUnsafe.
        TReferenceDatabase db(file);
        ADD_FAILURE() << "opened";
    } catch (const EReferenceDataError &e) {
        EXPECT_EQ(e.Kind(), EReferenceDataError::rdeUnsafe);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("holds database triggers (RECORDCONNECT)")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
        LoadGermanTexts();
        EXPECT_TRUE(e.Text().contains("Datenbank-Trigger")) << e.Text().toStdString();
        // English again, so later tests see English texts.
        LoadEnglishTexts();
    }
    EXPECT_EQ(RD::Version(file), "");
    EXPECT_FALSE(RD::CheckSchema(file, RD::HTMLTagDB).Ok());
    // Version, the failed open and CheckSchema together left the count at zero.
    EXPECT_EQ(TriggerRuns(file), 0) << "no look into the file ran its trigger";

    // The fixture's own proof: a normal connection does run it.
    ASSERT_TRUE(AlterTestReferenceDatabase(file, {}).Ok());
    // One run after a normal connection shows that a zero count means the trigger was not run.
    EXPECT_EQ(TriggerRuns(file), 1);
}

TEST(UnsafeReferenceDatabases, OnlyTheTablesAndColumnsOfItsKindPass)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *what;
        const char *made;          // the kind the file is made as
        QStringList statements;    // then run on it
        const char *reason;        // a part of the refusal; empty: accepted
    };
    const std::vector<Case> cases = {
        {"the delivered schema", RD::MIMETypeDB, {}, ""},
        {"another kind of reference database", RD::CSSTagDB, {}, "CSSTAGTABLE, which does not belong"},
        {"an extra table", RD::MIMETypeDB, {"CREATE TABLE Extra (X INTEGER)"}, "EXTRA, which does not belong"},
        {"an extra column", RD::MIMETypeDB, {"ALTER TABLE MIMETypeTable ADD Extra INTEGER"},
         "columns of its table MIMETYPETABLE"},
        {"a missing column", RD::MIMETypeDB, {"ALTER TABLE MIMETypeTable DROP ALIASOF"},
         "columns of its table MIMETYPETABLE"},
        {"no version table", RD::MIMETypeDB, {"DROP TABLE VersionTable"}, "VERSIONTABLE is missing"},
        {"a view", RD::MIMETypeDB,
         {"DROP TABLE VersionTable",
          "CREATE VIEW VersionTable (MAJORVERSION, MINORVERSION) AS SELECT 1, 2 FROM RDB$DATABASE"},
         "VERSIONTABLE is a view"},
        {"a table trigger", RD::MIMETypeDB,
         {"CREATE TRIGGER Busy FOR MIMETypeTable BEFORE INSERT AS BEGIN END"}, "code (BUSY)"},
        {"a procedure", RD::MIMETypeDB, {"CREATE PROCEDURE Work AS BEGIN END"}, "code (WORK)"},
        {"a function", RD::MIMETypeDB, {"CREATE FUNCTION Twice (X INTEGER) RETURNS INTEGER AS BEGIN RETURN 2 * X; END"},
         "code (TWICE)"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("case%1.db").arg(n++));
        // Every file starts as the named kind at version 1.0, then the case's statements alter it.
        ASSERT_TRUE(MakeTestReferenceDatabase(file, QString::fromLatin1(c.made), std::pair{1, 0}).Ok());
        const TStatus altered = AlterTestReferenceDatabase(file, c.statements);
        ASSERT_TRUE(altered.Ok()) << altered.Error().toStdString();
        // Always checked as a MIME type database, so the CSS tag file must fail as a foreign kind.
        const TStatus check = RD::CheckSchema(file, RD::MIMETypeDB);
        // The check must pass exactly when the case has no reason text.
        EXPECT_EQ(check.Ok(), QByteArray(c.reason).isEmpty()) << check.Error().toStdString();
        // Holds for accepted cases too, since every string contains the empty string.
        EXPECT_TRUE(check.Error().contains(QString::fromLatin1(c.reason))) << check.Error().toStdString();
    }
    // Every delivered file passes as what it is.
    for (const QString &name : RD::FileNames()) {
        const TStatus check = RD::CheckSchema(QDir(Delivered).filePath(name), name);
        EXPECT_TRUE(check.Ok()) << name.toStdString() << ": " << check.Error().toStdString();
    }
    // A path with no file gives a failed status with its own message, not an exception.
    const TStatus noDatabase = RD::CheckSchema(dir.filePath("absent.db"), RD::MIMETypeDB);
    EXPECT_TRUE(noDatabase.Error().contains("no readable reference database")) << noDatabase.Error().toStdString();
}

TEST_F(ReferenceLoaders, ADamagedTagFileLeavesTheListAndIsReported)
{
    MakeTags({{"div"}});
    FSettings->LoadHTMLTagListFromDB();
    // Twenty thousand zero bytes over a good file make it damaged rather than missing.
    WriteBytes(QDir(SettingsFolder()).filePath(RD::HTMLTagDB), QByteArray(20000, '\0'));
    FSettings->LoadHTMLTagListFromDB();
    EXPECT_EQ(FSettings->FHTMLTagList, QStringList({"div "}));
    bool reported = false;
    for (const EReferenceDataError &e : FSettings->ReferenceDataProblems())
        if (e.FileName().endsWith(RD::HTMLTagDB))
            reported = e.Kind() == EReferenceDataError::rdeDamaged;
    EXPECT_TRUE(reported);
}

// --- The copy of the delivered files --------------------------------------------------------

TEST(DeliveredReferenceDatabases, MissingFilesAreCopiedAndPresentOnesKept)
{
    QTemporaryDir to;
    ASSERT_TRUE(to.isValid());
    // A file the update manager put there, under another letter case: kept.
    WriteBytes(to.filePath("HTMLTAGDB.db"), "newer");
    const QStringList copied = RD::CopyMissing(Delivered, to.path());
    // Six copies: all seven files except the tag file already present.
    EXPECT_EQ(copied.size(), 6);
    EXPECT_FALSE(copied.contains(RD::HTMLTagDB));
    EXPECT_EQ(ReadBytes(to.filePath("HTMLTAGDB.db")), "newer");
    EXPECT_FALSE(QFileInfo::exists(to.filePath(RD::HTMLTagDB)));
    for (const QString &name : copied) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ReadBytes(to.filePath(name)), ReadBytes(QDir(Delivered).filePath(name)));
        // The copies are writable by their owner, whatever permissions the delivered files carry.
        EXPECT_TRUE(QFileInfo(to.filePath(name)).permissions() & QFileDevice::WriteOwner);
    }
    // No file ending in ".part" may remain in the target after the copy.
    EXPECT_TRUE(QDir(to.path()).entryList({"*.part"}, QDir::Files).isEmpty());
    // Nothing left to copy the second time.
    EXPECT_TRUE(RD::CopyMissing(Delivered, to.path()).isEmpty());
}

TEST(DeliveredReferenceDatabases, AFolderThatCannotTakeThemReportsEachFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where a folder is expected, so no copy can succeed.
    const QString notAFolder = dir.filePath("file");
    WriteBytes(notAFolder, "x");
    QMap<QString, QString> errors;
    // The optional map gets one message per file, keyed by name, and nothing is reported as
    // copied.
    EXPECT_TRUE(RD::CopyMissing(Delivered, notAFolder, &errors).isEmpty());
    EXPECT_EQ(errors.size(), 7);
    // The message names the source path of the file that could not be copied.
    EXPECT_TRUE(errors.value(RD::MIMETypeDB).contains(QDir(Delivered).filePath(RD::MIMETypeDB)));
}

TEST(DeliveredReferenceDatabases, TheSettingsObjectInstallsThemAndNamesWhatIsMissing)
{
    QDir(SettingsFolder()).removeRecursively();
    QTemporaryDir partial;
    ASSERT_TRUE(partial.isValid());
    for (const QString &name : RD::FileNames()) {
        // Every file except the MIME type database goes into the partial folder.
        if (name != RD::MIMETypeDB) {
            ASSERT_TRUE(QFile::copy(QDir(Delivered).filePath(name), partial.filePath(name)));
        }
    }
    {
        // The test program has no files beside itself: all seven are missing.
        TApplicationSettingsObject settings(asmQuillet);
        // The constructor already reports the missing files, and the lists stay empty.
        EXPECT_EQ(settings.ReferenceDataProblems().size(), size_t(7));
        EXPECT_TRUE(settings.FHTMLTagList.isEmpty());

        // Installing from the partial folder copies six files and reloads, leaving only the MIME
        // type database reported.
        settings.InstallReferenceDatabases(partial.path());
        const std::vector<EReferenceDataError> problems = settings.ReferenceDataProblems();
        ASSERT_EQ(problems.size(), size_t(1));
        EXPECT_EQ(problems[0].Kind(), EReferenceDataError::rdeMissing);
        EXPECT_EQ(QFileInfo(problems[0].FileName()).fileName(), RD::MIMETypeDB);
    }
    // The next start finds them in the settings folder and loads its lists at once.
    TApplicationSettingsObject next(asmQuillet);
    // One problem remains, the MIME type database that was never delivered here.
    EXPECT_EQ(next.ReferenceDataProblems().size(), size_t(1));
    EXPECT_TRUE(next.FHTMLTagList.contains("div "));
    EXPECT_TRUE(next.FCSSTagList.contains("color "));
    QDir(SettingsFolder()).removeRecursively();
}

} // namespace
