// A new result database, read back through the engine's own system tables:
// every table, column, type, generator, trigger and the unique index.

#include "settings/uAppSettingsObject.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The expected layout, written out independently of the code that creates it.
// Types: I=INTEGER, S=SMALLINT, B=BIGINT, F=FLOAT, TS=TIMESTAMP, T=text blob,
// BB=byte blob, A4000=VARCHAR(4000) ASCII, U100=VARCHAR(100) UTF8.
const char *ExpectedLayout[] = {
    "AnalyseResultDomainTable: DOMAINURL A4000, HTTPSTATUS I, ANALYSISDATE TS, URLSOURCE T, SCREENSHOT BB, "
    "PAGERANK I, ROBOTSTXT T, HUMANSTXT T, PROTOCOL T, HOST T, URLNAME T, WWWURLNAME T, SITEMAPLIST T, "
    "SITEMAPCONTENTLIST T, DOMAINIPV4 T, DOMAINIPV6 T, NAMESERVER T, CPU T, OS T, RESPONSIBLEMAIL T, ERRORMAIL T, "
    "EXCHANGESERVER T, GEOINFOIP T, GEOINFOSTATUS T, GEOINFOCOUNTRYCODE T, GEOINFOCOUNTRYNAME T, "
    "GEOINFOREGIONCODE T, GEOINFOCITY T, GEOINFOZIPPOSTALCODE T, GEOINFOLATITUDE T, GEOINFOLONGITUDE T, "
    "GEOINFOTIMEZONEOFFSET T, REVERSEDNSLOOKUP T, FAVICON BB, MOBILEICON BB, FAVICONFILE T, MOBILEICONFILE T, "
    "LOOKUPFAILURES T",

    "AnalyseSettingsTable: ANALYSEURL A4000, ANALYSERMODE I, DETECTPAGERANK I, STRIPOFFURLPARAMS I, "
    "DETECTIMAGESANDFILES I, DETECTIMAGESINFILESCSS I, DETECTIMAGESANDFILESXML I, DETECTH1TOH6TAGS I, "
    "MAXURLSTOANALYSE B, USEPROXYSERVER I, PROXYSERVER T, PROXYUSERNAME T, PROXYPASSWORD T, PROXYSERVERPORT I, "
    "MAXTHREADCOUNT I, HTMLTAGANALYSIS I, CSSTAGANALYSIS I, THREADPRIORITY I, CREATIONDELAY I, "
    "HTTPCONREADTIMEOUT I, HTTPCONTIMEOUT I, HTTPCONREDIRECTIONS I, HTTPCONRETRIES I, HTTPCONRETRYMAXSLEEPTIME I, "
    "HTTPCONRETRYMAXSLEEPTIMEINC I, HTTPCONAUTHENTIFICATIONRETRIES I, USERAGENT T, ANALYSESINGLEURL I, "
    "EXTRACTCONTENT I, SCREENSHOTWIDTH I, SCREENSHOTHEIGHT I, URLANALYSISDEPTH I, GEOIPINFOANALYSISDEPTH I, "
    "GEOIPINFOAPIKEY T, ANALYSEEXTERNALURLS I",

    "AnalyseStatisticsTable: ANALYSEURL A4000, ANALYSISDATE TS, ADDEDCOUNT B, ANALYSEDCOUNT B, PROCESSEDCOUNT B, "
    "GLOBALHCOUNT B, GLOBALH1COUNT B, GLOBALH2COUNT B, GLOBALH3COUNT B, GLOBALH4COUNT B, GLOBALH5COUNT B, "
    "GLOBALH6COUNT B, GLOBALFEEDCOUNT B, GLOBALINTERNALLINKS B, GLOBALEXTERNALLINKS B, GLOBALIMAGELINKS B, "
    "GLOBALINLINECSS B, GLOBALTITLE B, GLOBALDESCRIPTION B, GLOBALKEYWORD B, GLOBALURLWITHOUTTITLETAG B, "
    "GLOBALURLTITLETAGTOLONG B, GLOBALURLTITLETAGTOSHORT B, GLOBALURLWITHOUTKEYORDTAG B, "
    "GLOBALURLKEYWORDTAGTOSHORT B, GLOBALURLKEYWORDTAGTOLONG B, GLOBALURLWITHOUTDESCRIPTION B, "
    "GLOBALURLDESCRIPTIONTOSHORT B, GLOBALURLDESCRIPTIONTOLONG B, GLOBALURLWITHPAGERANK0 B, "
    "GLOBALURLWITHPAGERANK1 B, GLOBALURLWITHPAGERANK2 B, GLOBALURLWITHPAGERANK3 B, GLOBALURLWITHPAGERANK4 B, "
    "GLOBALURLWITHPAGERANK5 B, GLOBALURLWITHPAGERANK6 B, GLOBALURLWITHPAGERANK7 B, GLOBALURLWITHPAGERANK8 B, "
    "GLOBALURLWITHPAGERANK9 B, GLOBALURLWITHPAGERANK10 B, GLOBALURLWITHUNKNOWNPAGERANK B, "
    "GLOBALURLWITHHTTPSTATUS1XX B, GLOBALURLWITHHTTPSTATUS2XX B, GLOBALURLWITHHTTPSTATUS3XX B, "
    "GLOBALURLWITHHTTPSTATUS4XX B, GLOBALURLWITHHTTPSTATUS5XX B, GLOBALURLWITHHTTPSTATUS9XX B, "
    "GLOBALURLWITHCANONICALTAG B, GLOBALURLWITHALTERNATETAG B, GLOBALURLWITHREFRESHTAG B, "
    "GLOBALURLWITHNOINDEXTAG B, GLOBALURLWITHNOFOLLOWTAG B, GLOBALURLWITHDIFFERENTHTMLTAGS B, "
    "GLOBALURLWITHDIFFERENTCSSTAGS B, GLOBALURLWITHREDIRECTTAG B, GLOBALURL B, NEEDEDSECONDS I",

    "AnalyseResultURLTable: ID B, RETRYCOUNT I, HTTPSTATUS I, STATUS S, URL T, URLLINKSOURCE T, PAGERANK I, "
    "CONTENTLENGTH I, INTERNALLINKS I, EXTERNALLINKS I, ANALYSISTIME I, MIMETYPE T, REQUESTDATETIME T, CHARSET T, "
    "SERVER T, LOCATION I, TITLE T, TITLELENGTH I, DOCTYPE T, BASE T, ALTERNATE T, CANONICAL T, KEYWORDS T, "
    "KEYWORDSLENGTH I, KEYWORDSCOUNT I, DESCRIPTION T, DESCRIPTIONLENGTH I, METATAGLIST T, HTAGLIST T, LINKLIST T, "
    "SITESIZE I, REDIRECTLIST T, HTMLTAGDATA T, CSSTAGDATA T, ROBOTS T, REFRESH T, EXPIRES T, REVISIT T, "
    "ABSTRACT T, GOOGLEBOT T, CONNECTIONLIST T, URLCONTENT T, LASTUPDATED TS, WORDCOUNT I, DIFFERENTWORDCOUNT I, "
    "CONTENTSOURCERATIO F, URLLEVEL I, CHARCOUNT I, FBLIKES I, FBSHARES I, FBCOMMENTS I, FBTOTAL I, FBCLICKS I, "
    "FBCOMMENTSBOX I, PINTEREST I, LINKEDIN I, GPLUS I, URLH1COUNT I, URLH2COUNT I, URLH3COUNT I, URLH4COUNT I, "
    "URLH5COUNT I, URLH6COUNT I, LASTPING TS, KEYWORDSINTITLETAG I, KEYWORDSINTITLETAGLIST T, "
    "KEYWORDSINDESCRIPTIONTAG I, KEYWORDSINDESCRIPTIONTAGLIST T, KEYWORDSINHTAGS I, KEYWORDSINHTAGSLIST T, "
    "LASTADDEDTOSITEMAP TS, INLINECSSSTYLES I, URLLENGTH I, FAILURESTATUS S, RAWHEADER T, FAILUREREASON T, URLHASH B, "
    "BODYHASH B, TITLECOUNT I, DESCRIPTIONCOUNT I, CLICKDEPTH I",

    "AnalyseResultURLSourceTable: ID B, PARENTID B, URL T, URLSOURCE T",
    "AnalyseResultParentURLTable: ID B, PARENTID B, URL T, PARENTURL T, LINKSOURCE T, URLHASH B",
    "AnalyseResultHTagDetailTable: ID B, PARENTID B, HTAGTYPE U100, HTAGTEXT T, HTAGURL T, HTAGSIZE I, "
    "MIMETYPE T, HTTPSTATUS I",
    "Identifier: ID B, APPLICATION T, VENDOR T, DEVELOPER T",
};

// Generator and trigger of each table with an ID column.
const std::vector<std::tuple<const char *, const char *, const char *>> ExpectedGenerators = {
    {"ANALYSERESULTURLTABLE", "GENID", "TRIGID"},
    {"ANALYSERESULTURLSOURCETABLE", "GENIDUS", "TRIGIDUS"},
    {"ANALYSERESULTPARENTURLTABLE", "GENIDP", "TRIGIDP"},
    {"ANALYSERESULTHTAGDETAILTABLE", "GENIDPHTAG", "TRIGIDPHTAG"},
    {"IDENTIFIER", "GENIDPIDENTIFIER", "TRIGIDPIDENTIFIER"},
};

// Short type code of a column from the engine's field description.
QString TypeCode(const QVariantMap &f)
{
    // Every column's type is read from the engine's field description row; the sub type matters
    // only for the blob case below, and is read for every type.
    const int type = f["RDB$FIELD_TYPE"].toInt();
    const int subType = f["RDB$FIELD_SUB_TYPE"].toInt();
    // Each engine type number maps to one of the short codes listed above the layout, so a
    // catalogue row and an expected entry compare as plain strings.
    switch (type) {
    case 7: return "S";
    case 8: return "I";
    case 10: return "F";
    case 16: return "B";
    case 35: return "TS";
    // A blob with sub type 1 gives "T" and any other sub type gives "BB", so a text column made as
    // a byte blob fails the comparison.
    case 261: return subType == 1 ? "T" : "BB";
    case 37: {
        const int charset = f["RDB$CHARACTER_SET_ID"].toInt();
        // Character set 2 gives "A" and 4 gives "U", each followed by the length: set 2 with
        // length 4000 gives "A4000". Any other set, such as 3 with length 10, gives "cs3-10",
        // which matches no expected entry.
        const QString set = charset == 2 ? "A" : charset == 4 ? "U" : QString("cs%1-").arg(charset);
        return set + QString::number(f["RDB$CHARACTER_LENGTH"].toInt());
    }
    // An unlisted type number yields "type" plus the number, so the failure output shows the raw
    // value instead of a wrong code.
    default: return QString("type%1").arg(type);
    }
}

class ResultDBSchema : public ::testing::Test
{
protected:
    // Each test gets fresh services and its own temporary result folder, so every test reads a
    // result file made only by its own setup.
    void SetUp() override
    {
        FServices = std::make_unique<TTestServices>();
        AppSettings->ResultDBFolder = FFolder.path();
        AppSettings->FThreadCreationDelay = 60000;
        // The loopback services are installed into the same settings object after the folder and
        // delay are set, before the crawler is taken from the services.
        UseLoopbackServices(*AppSettings);
        FCrawler = &FServices->Crawler();
        FCrawler->Reset();
        FCrawler->FAnalyseURL = ClosedLoopbackURL();
        // Start followed at once by Stop gives the tests a finished file to read: Start creates
        // the database and Stop completes it, and the link-table test shows that Stop builds
        // IDX_PARENTURLHASH.
        FCrawler->FAnalyserMode = amQuillet;
        FCrawler->Start();
        FCrawler->Stop();
    }
    void TearDown() override
    {
        // FCrawler points into FServices, so it is cleared together with the services it came
        // from.
        FServices.reset();
        FCrawler = nullptr;
    }
    // Declared before FServices, so C++ destroys it after the services; the temporary folder and
    // the result file inside it are removed when the fixture ends.
    QTemporaryDir FFolder;
    std::unique_ptr<TTestServices> FServices;
    // Non-owning; valid only between SetUp and TearDown.
    TDomainCrawler *FCrawler = nullptr;
};

TEST_F(ResultDBSchema, EveryTableAndColumnAsLaidDown)
{
    // Opens the file whose name the crawler recorded when Start created it.
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    QStringList expectedTables;
    for (const char *layout : ExpectedLayout) {
        const QString text = QString::fromLatin1(layout);
        // The text before the colon is the table name, upper-cased because the catalogue holds
        // unquoted names in upper case: "AnalyseResultDomainTable" becomes
        // "ANALYSERESULTDOMAINTABLE".
        const QString table = text.section(':', 0, 0).toUpper();
        expectedTables << table;
        QStringList expected;
        // The text after the colon is split on commas and trimmed, so " HTTPSTATUS I" becomes
        // "HTTPSTATUS I"; SkipEmptyParts drops an empty piece left by a trailing comma.
        for (const QString &column : text.section(':', 1).split(',', Qt::SkipEmptyParts))
            expected << column.trimmed();

        QStringList actual;
        // Catalogue names are fixed-width and padded, hence TRIM; ordering by field position makes
        // the comparison check column order as well as names and types.
        for (const QVariantMap &f : db.Rows(
                 "SELECT TRIM(rf.RDB$FIELD_NAME) AS NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "
                 "f.RDB$CHARACTER_SET_ID, f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf "
                 "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                 "WHERE rf.RDB$RELATION_NAME = :T ORDER BY rf.RDB$FIELD_POSITION",
                 {{":T", table}}))
            actual << f["NAME"].toString() + " " + TypeCode(f);
        // Comparing whole lists fails on a missing, extra, reordered or retyped column, and the
        // message names the table.
        EXPECT_EQ(actual, expected) << table.toStdString();
    }

    QStringList userTables;
    // A null system flag counts as a user table, so COALESCE keeps such tables in the list.
    for (const QVariantMap &r :
         db.Rows("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        userTables << r["NAME"].toString();
    // Both lists are sorted so only membership counts; a table in the file but not in the layout,
    // or the reverse, fails the comparison.
    userTables.sort();
    expectedTables.sort();
    // IMGTagDetailTable belongs to another analyser and never exists here.
    EXPECT_EQ(userTables, expectedTables);
}

TEST_F(ResultDBSchema, GeneratorsTriggersAndIndex)
{
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    // Each row of ExpectedGenerators ties one table to the generator and trigger that fill its ID
    // column.
    for (const auto &[table, generator, trigger] : ExpectedGenerators) {
        // Exactly one matching row proves that the generator exists.
        EXPECT_EQ(db.Rows("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :G", {{":G", generator}}).size(), 1u)
            << generator;
        const auto triggers = db.Rows(
            "SELECT TRIM(RDB$RELATION_NAME) AS REL, RDB$TRIGGER_TYPE AS KIND, RDB$TRIGGER_INACTIVE AS OFF "
            "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N",
            {{":N", trigger}});
        // ASSERT stops this test before triggers[0] is read from an empty result.
        ASSERT_EQ(triggers.size(), 1u) << trigger;
        EXPECT_EQ(triggers[0]["REL"].toString(), table);
        EXPECT_EQ(triggers[0]["KIND"].toInt(), 1) << "before insert";
        // An inactive flag of 0 means the trigger fires; a trigger that exists but is switched off
        // would fail here.
        EXPECT_EQ(triggers[0]["OFF"].toInt(), 0);
    }
    // The unique key of URL rows, and the URL hash indices of the two tables
    // whose rows are looked up by their URL.
    const struct {
        // Index and table names are upper case to match the catalogue; Unique is 1 only for
        // IDX_ID.
        const char *Index, *Table, *Column;
        int Unique;
    } indices[] = {{"IDX_ID", "ANALYSERESULTURLTABLE", "ID", 1},
                   {"IDX_URLHASH", "ANALYSERESULTURLTABLE", "URLHASH", 0},
                   {"IDX_PARENTURLHASH", "ANALYSERESULTPARENTURLTABLE", "URLHASH", 0}};
    for (const auto &expected : indices) {
        // The join yields one row per indexed column, so the size check of 1 also proves that each
        // index covers a single column; COALESCE turns a null unique flag into 0.
        const auto index = db.Rows("SELECT TRIM(i.RDB$RELATION_NAME) AS REL, COALESCE(i.RDB$UNIQUE_FLAG, 0) AS UNIQ, "
                                   "TRIM(s.RDB$FIELD_NAME) AS COL FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s "
                                   "ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME WHERE i.RDB$INDEX_NAME = :N",
                                   {{":N", expected.Index}});
        // ASSERT stops this test before index[0] is read when the index is missing.
        ASSERT_EQ(index.size(), 1u) << expected.Index;
        EXPECT_EQ(index[0]["REL"].toString(), expected.Table);
        EXPECT_EQ(index[0]["UNIQ"].toInt(), expected.Unique);
        EXPECT_EQ(index[0]["COL"].toString(), expected.Column);
    }
}

// The link table's URL index is built when the crawl ends, not kept up to
// date row by row while it runs.
TEST_F(ResultDBSchema, LinkTableIndexIsBuiltWhenTheCrawlEnds)
{
    // A new reader is opened for each check, so every call sees the file's current state.
    const auto has = [](const QString &file, const char *index) {
        return TResultDBReader(file)
                   .Rows("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N", {{":N", QString::fromLatin1(index)}})
                   .size() == 1;
    };
    // A second crawler of its own, separate from the fixture's already stopped one, so the file
    // can be inspected while Start's work is still in effect; it uses the result folder and
    // settings from SetUp.
    TDomainCrawler running;
    running.Reset();
    running.FAnalyseURL = ClosedLoopbackURL();
    running.FAnalyserMode = amQuillet;
    running.Start();
    // The URL table's hash index already exists after Start, while the link table's index must not
    // exist yet.
    EXPECT_TRUE(has(running.FResultDataBaseFileName, "IDX_URLHASH"));
    EXPECT_FALSE(has(running.FResultDataBaseFileName, "IDX_PARENTURLHASH")) << "not while the crawl runs";
    running.Stop();
    // After Stop both indices exist, and IDX_URLHASH remains.
    EXPECT_TRUE(has(running.FResultDataBaseFileName, "IDX_URLHASH"));
    EXPECT_TRUE(has(running.FResultDataBaseFileName, "IDX_PARENTURLHASH")) << "built by the stop";
}

TEST_F(ResultDBSchema, FileParametersAndIdentifierRow)
{
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    // Page size and default character set are read back from the engine, not from creation
    // parameters.
    EXPECT_EQ(db.Scalar("SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt(), 16384);
    EXPECT_EQ(db.Scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(), "UTF8");
    // The identifier table must hold exactly one row; ASSERT keeps ident[0] from being read on an
    // empty result.
    const auto ident = db.Rows("SELECT ID, APPLICATION, VENDOR, DEVELOPER FROM Identifier");
    ASSERT_EQ(ident.size(), 1u);
    EXPECT_EQ(ident[0]["ID"].toLongLong(), 1);
    EXPECT_EQ(ident[0]["APPLICATION"].toString(), "Quillet");
    EXPECT_EQ(ident[0]["VENDOR"].toString(), "Varnholt");
    // Only presence is checked for the developer value, not its text.
    EXPECT_FALSE(ident[0]["DEVELOPER"].toString().isEmpty());
    // The start-and-stop setup crawl leaves the heading detail table empty.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultHTagDetailTable").toInt(), 0);
}

} // namespace
