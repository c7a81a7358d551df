/*
 * Holds one fixed description per result table (name, ordered columns, and an optional generator
 * and trigger) and turns it into Firebird DDL and INSERT text. AllTables builds the list once.
 * Table and Tables look entries up in it. CreationStatements walks Tables in order and emits, for
 * each table, CREATE TABLE, then any ALTER TABLE for URLHASH and the added audit columns, then
 * generator and trigger statements. Error codes come from CreateTableCode by table name, so one
 * table's statements share a code unless a fixed code is given. The parent URL table's URLHASH
 * index is left out of creation and comes only from FinishingStatements.
 */
#include "resultdb/uResultDBSchema.h"

#include <QStringBuilder>
#include <stdexcept>

namespace {

// Column type texts shared by the tables: text blobs for unbounded strings, a binary blob for
// images, and a bounded ASCII VARCHAR for the domain and settings keys.
constexpr const char *TextBlob = "BLOB SUB_TYPE TEXT";
constexpr const char *ByteBlob = "BLOB SUB_TYPE 0";
constexpr const char *UrlKey = "VARCHAR(4000) CHARACTER SET ASCII";
// Used only for the ID column of tables that also get a generator and trigger, which fill it on
// insert.
constexpr const char *IdKey = "BIGINT PRIMARY KEY NOT NULL";

// Makes one text blob column per name, in the order given; that order becomes the column order of
// CREATE TABLE.
std::vector<TColumnDef> TextColumns(std::initializer_list<const char *> names)
{
    std::vector<TColumnDef> columns;
    for (const char *n : names)
        columns.push_back({n, TextBlob});
    return columns;
}

// Concatenates column groups in order, so a table can mix literal groups with TextColumns and
// Typed runs. For example, {A INTEGER} joined with TextColumns({B, C}) gives A, B, C.
std::vector<TColumnDef> Join(std::initializer_list<std::vector<TColumnDef>> parts)
{
    std::vector<TColumnDef> all;
    for (const auto &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Like TextColumns, but with the caller's type text for every name.
std::vector<TColumnDef> Typed(const char *type, std::initializer_list<const char *> names)
{
    std::vector<TColumnDef> columns;
    for (const char *n : names)
        columns.push_back({n, type});
    return columns;
}

const std::vector<TTableDef> &AllTables()
{
    // A function-local static built on first call. The references and pointers handed out by Table
    // and Tables point into it and stay valid for the program's lifetime. The vector's order is
    // the creation order. Only the last six entries name a generator and trigger.
    static const std::vector<TTableDef> tables = {
        {"AnalyseResultDomainTable",
         Join({{{"DOMAINURL", UrlKey}, {"HTTPSTATUS", "INTEGER"}, {"ANALYSISDATE", "TIMESTAMP"},
                {"URLSOURCE", TextBlob}, {"SCREENSHOT", ByteBlob}, {"PAGERANK", "INTEGER"}},
               TextColumns({"ROBOTSTXT", "HUMANSTXT", "PROTOCOL", "HOST", "URLNAME", "WWWURLNAME",
                            "SITEMAPLIST", "SITEMAPCONTENTLIST", "DOMAINIPV4", "DOMAINIPV6", "NAMESERVER",
                            "CPU", "OS", "RESPONSIBLEMAIL", "ERRORMAIL", "EXCHANGESERVER", "GEOINFOIP",
                            "GEOINFOSTATUS", "GEOINFOCOUNTRYCODE", "GEOINFOCOUNTRYNAME", "GEOINFOREGIONCODE",
                            "GEOINFOCITY", "GEOINFOZIPPOSTALCODE", "GEOINFOLATITUDE", "GEOINFOLONGITUDE",
                            "GEOINFOTIMEZONEOFFSET", "REVERSEDNSLOOKUP"}),
               {{"FAVICON", ByteBlob}, {"MOBILEICON", ByteBlob}},
               TextColumns({"FAVICONFILE", "MOBILEICONFILE", "LOOKUPFAILURES"})})},
        {"AnalyseSettingsTable",
         Join({{{"ANALYSEURL", UrlKey}},
               Typed("INTEGER", {"ANALYSERMODE", "DETECTPAGERANK", "STRIPOFFURLPARAMS", "DETECTIMAGESANDFILES",
                                 "DETECTIMAGESINFILESCSS", "DETECTIMAGESANDFILESXML", "DETECTH1TOH6TAGS"}),
               {{"MAXURLSTOANALYSE", "BIGINT"}, {"USEPROXYSERVER", "INTEGER"}},
               TextColumns({"PROXYSERVER", "PROXYUSERNAME", "PROXYPASSWORD"}),
               Typed("INTEGER", {"PROXYSERVERPORT", "MAXTHREADCOUNT", "HTMLTAGANALYSIS", "CSSTAGANALYSIS",
                                 "THREADPRIORITY", "CREATIONDELAY", "HTTPCONREADTIMEOUT", "HTTPCONTIMEOUT",
                                 "HTTPCONREDIRECTIONS", "HTTPCONRETRIES", "HTTPCONRETRYMAXSLEEPTIME",
                                 "HTTPCONRETRYMAXSLEEPTIMEINC", "HTTPCONAUTHENTIFICATIONRETRIES"}),
               {{"USERAGENT", TextBlob}},
               Typed("INTEGER", {"ANALYSESINGLEURL", "EXTRACTCONTENT", "SCREENSHOTWIDTH", "SCREENSHOTHEIGHT",
                                 "URLANALYSISDEPTH", "GEOIPINFOANALYSISDEPTH"}),
               {{"GEOIPINFOAPIKEY", TextBlob}, {"ANALYSEEXTERNALURLS", "INTEGER"}}})},
        {"AnalyseStatisticsTable",
         Join({{{"ANALYSEURL", UrlKey}, {"ANALYSISDATE", "TIMESTAMP"}},
               Typed("BIGINT",
                     {"ADDEDCOUNT", "ANALYSEDCOUNT", "PROCESSEDCOUNT", "GLOBALHCOUNT", "GLOBALH1COUNT",
                      "GLOBALH2COUNT", "GLOBALH3COUNT", "GLOBALH4COUNT", "GLOBALH5COUNT", "GLOBALH6COUNT",
                      "GLOBALFEEDCOUNT", "GLOBALINTERNALLINKS", "GLOBALEXTERNALLINKS", "GLOBALIMAGELINKS",
                      "GLOBALINLINECSS", "GLOBALTITLE", "GLOBALDESCRIPTION", "GLOBALKEYWORD",
                      "GLOBALURLWITHOUTTITLETAG", "GLOBALURLTITLETAGTOLONG", "GLOBALURLTITLETAGTOSHORT",
                      "GLOBALURLWITHOUTKEYORDTAG", "GLOBALURLKEYWORDTAGTOSHORT", "GLOBALURLKEYWORDTAGTOLONG",
                      "GLOBALURLWITHOUTDESCRIPTION", "GLOBALURLDESCRIPTIONTOSHORT", "GLOBALURLDESCRIPTIONTOLONG",
                      "GLOBALURLWITHPAGERANK0", "GLOBALURLWITHPAGERANK1", "GLOBALURLWITHPAGERANK2",
                      "GLOBALURLWITHPAGERANK3", "GLOBALURLWITHPAGERANK4", "GLOBALURLWITHPAGERANK5",
                      "GLOBALURLWITHPAGERANK6", "GLOBALURLWITHPAGERANK7", "GLOBALURLWITHPAGERANK8",
                      "GLOBALURLWITHPAGERANK9", "GLOBALURLWITHPAGERANK10", "GLOBALURLWITHUNKNOWNPAGERANK",
                      "GLOBALURLWITHHTTPSTATUS1XX", "GLOBALURLWITHHTTPSTATUS2XX", "GLOBALURLWITHHTTPSTATUS3XX",
                      "GLOBALURLWITHHTTPSTATUS4XX", "GLOBALURLWITHHTTPSTATUS5XX", "GLOBALURLWITHHTTPSTATUS9XX",
                      "GLOBALURLWITHCANONICALTAG", "GLOBALURLWITHALTERNATETAG", "GLOBALURLWITHREFRESHTAG",
                      "GLOBALURLWITHNOINDEXTAG", "GLOBALURLWITHNOFOLLOWTAG", "GLOBALURLWITHDIFFERENTHTMLTAGS",
                      "GLOBALURLWITHDIFFERENTCSSTAGS", "GLOBALURLWITHREDIRECTTAG", "GLOBALURL"}),
               {{"NEEDEDSECONDS", "INTEGER"}}})},
        {"AnalyseResultURLTable",
         Join({{{"ID", IdKey}, {"RETRYCOUNT", "INTEGER"}, {"HTTPSTATUS", "INTEGER"}, {"STATUS", "SMALLINT"},
                {"URL", TextBlob}, {"URLLINKSOURCE", TextBlob}},
               Typed("INTEGER", {"PAGERANK", "CONTENTLENGTH", "INTERNALLINKS", "EXTERNALLINKS", "ANALYSISTIME"}),
               TextColumns({"MIMETYPE", "REQUESTDATETIME", "CHARSET", "SERVER"}),
               {{"LOCATION", "INTEGER"}, {"TITLE", TextBlob}, {"TITLELENGTH", "INTEGER"}},
               TextColumns({"DOCTYPE", "BASE", "ALTERNATE", "CANONICAL", "KEYWORDS"}),
               {{"KEYWORDSLENGTH", "INTEGER"}, {"KEYWORDSCOUNT", "INTEGER"}, {"DESCRIPTION", TextBlob},
                {"DESCRIPTIONLENGTH", "INTEGER"}},
               TextColumns({"METATAGLIST", "HTAGLIST", "LINKLIST"}),
               {{"SITESIZE", "INTEGER"}},
               TextColumns({"REDIRECTLIST", "HTMLTAGDATA", "CSSTAGDATA", "ROBOTS", "REFRESH", "EXPIRES", "REVISIT",
                            "ABSTRACT", "GOOGLEBOT", "CONNECTIONLIST", "URLCONTENT"}),
               {{"LASTUPDATED", "TIMESTAMP"}, {"WORDCOUNT", "INTEGER"}, {"DIFFERENTWORDCOUNT", "INTEGER"},
                {"CONTENTSOURCERATIO", "FLOAT"}},
               Typed("INTEGER", {"URLLEVEL", "CHARCOUNT", "FBLIKES", "FBSHARES", "FBCOMMENTS", "FBTOTAL",
                                 "FBCLICKS", "FBCOMMENTSBOX", "PINTEREST", "LINKEDIN", "GPLUS", "URLH1COUNT",
                                 "URLH2COUNT", "URLH3COUNT", "URLH4COUNT", "URLH5COUNT", "URLH6COUNT"}),
               {{"LASTPING", "TIMESTAMP"}, {"KEYWORDSINTITLETAG", "INTEGER"}, {"KEYWORDSINTITLETAGLIST", TextBlob},
                {"KEYWORDSINDESCRIPTIONTAG", "INTEGER"}, {"KEYWORDSINDESCRIPTIONTAGLIST", TextBlob},
                {"KEYWORDSINHTAGS", "INTEGER"}, {"KEYWORDSINHTAGSLIST", TextBlob},
                {"LASTADDEDTOSITEMAP", "TIMESTAMP"}, {"INLINECSSSTYLES", "INTEGER"}, {"URLLENGTH", "INTEGER"},
                {"FAILURESTATUS", "SMALLINT"}, {"RAWHEADER", TextBlob}, {"FAILUREREASON", TextBlob}}}),
         "genID", "trigID"},
        {"AnalyseResultURLSourceTable",
         {{"ID", IdKey}, {"PARENTID", "BIGINT"}, {"URL", TextBlob}, {"URLSOURCE", TextBlob}},
         "genIDUS", "trigIDUS"},
        {"AnalyseResultParentURLTable",
         {{"ID", IdKey}, {"PARENTID", "BIGINT"}, {"URL", TextBlob}, {"PARENTURL", TextBlob}, {"LINKSOURCE", TextBlob}},
         "genIDP", "trigIDP"},
        {"AnalyseResultHTagDetailTable",
         {{"ID", IdKey}, {"PARENTID", "BIGINT"}, {"HTAGTYPE", "VARCHAR(100) CHARACTER SET UTF8"},
          {"HTAGTEXT", TextBlob}, {"HTAGURL", TextBlob}, {"HTAGSIZE", "INTEGER"}, {"MIMETYPE", TextBlob},
          {"HTTPSTATUS", "INTEGER"}},
         "genIDPHTAG", "trigIDPHTAG"},
        {"IMGTagDetailTable",
         {{"ID", IdKey}, {"PARENTID", "BIGINT"}, {"IMGTAGURL", TextBlob}, {"IMGTAGSRC", TextBlob},
          {"IMGTAGALT", TextBlob}, {"IMGTAGTITLE", TextBlob}, {"IMGTAGTITLESIZE", "INTEGER"},
          {"IMGTAGALTSIZE", "INTEGER"}, {"MIMETYPE", TextBlob}, {"HTTPSTATUS", "INTEGER"}},
         "genIDPIMGTAG", "trigIDPIMGTAG"},
        {"Identifier",
         {{"ID", IdKey}, {"APPLICATION", TextBlob}, {"VENDOR", TextBlob}, {"DEVELOPER", TextBlob}},
         "genIDPIdentifier", "trigIDPIdentifier"},
    };
    // The nine entries are returned by reference; callers never receive a copy of the list from
    // here.
    return tables;
}

// Error code of each table's CREATE TABLE statement.
int CreateTableCode(const QString &table)
{
    if (table == QLatin1String("AnalyseResultDomainTable")) return 100150;
    if (table == QLatin1String("AnalyseSettingsTable")) return 100160;
    if (table == QLatin1String("AnalyseStatisticsTable")) return 100170;
    if (table == QLatin1String("AnalyseResultURLTable")) return 100180;
    if (table == QLatin1String("AnalyseResultURLSourceTable")) return 100410;
    // Every other table shares 100230, including the parent URL, H tag, image tag and Identifier
    // tables. CreationStatements also uses these codes for a table's ALTER TABLE and index
    // statements, and FinishingStatements uses them for the deferred index.
    return 100230;
}

// The table whose URLHASH index is built when the crawl ends (FinishingStatements).
constexpr char DeferredIndexTable[] = "AnalyseResultParentURLTable";

// The index of a table whose rows are found by their URL (uURLHash.h).
const char *URLHashIndex(const QString &table)
{
    // Returns null for any other table. HasURLHashColumn and CreationStatements read that as
    // having neither a URLHASH column nor its index.
    if (table == QLatin1String("AnalyseResultURLTable")) return "IDX_URLHASH";
    if (table == QLatin1String("AnalyseResultParentURLTable")) return "IDX_PARENTURLHASH";
    return nullptr;
}

// Columns of the URL rows added after URLHASH: what a site audit needs of each
// page that only the crawl sees. NULL where the crawl learnt nothing; files
// written before they existed lack them.
const std::vector<TColumnDef> &URLRowAuditColumns()
{
    // Static so AddedColumns can return a reference. The order here is the order of the ADD
    // clauses in CreationStatements.
    static const std::vector<TColumnDef> columns = {
        {"BODYHASH", "BIGINT"}, {"TITLECOUNT", "INTEGER"}, {"DESCRIPTIONCOUNT", "INTEGER"}, {"CLICKDEPTH", "INTEGER"}};
    return columns;
}

} // namespace

const std::vector<TColumnDef> &ResultDBSchema::AddedColumns(const QString &table)
{
    // An empty list for every table except the URL table. It is static so the returned reference
    // outlives the call.
    static const std::vector<TColumnDef> none;
    return table == QLatin1String("AnalyseResultURLTable") ? URLRowAuditColumns() : none;
}

std::vector<TSchemaStatement> ResultDBSchema::FinishingStatements()
{
    // Uses the index name and error code that CreationStatements skips for this table. The result
    // is "CREATE INDEX IDX_PARENTURLHASH ON AnalyseResultParentURLTable(URLHASH);" with code
    // 100230.
    const QString table = QLatin1String(DeferredIndexTable);
    return {{QStringLiteral("CREATE INDEX %1 ON %2(URLHASH);").arg(QLatin1String(URLHashIndex(table)), table),
             CreateTableCode(table)}};
}

bool ResultDBSchema::HasURLHashColumn(const QString &table)
{
    // True exactly for the URL table and the parent URL table, the same two tables to which
    // CreationStatements adds URLHASH.
    return URLHashIndex(table) != nullptr;
}

const TTableDef &ResultDBSchema::Table(const QString &name)
{
    // Linear search by exact, case-sensitive name over the nine tables. An unknown name throws
    // std::invalid_argument, so no null reference is ever returned.
    for (const TTableDef &t : AllTables())
        if (name == QLatin1String(t.Name))
            return t;
    throw std::invalid_argument("unknown result table");
}

std::vector<const TTableDef *> ResultDBSchema::Tables(bool withImageTagTable)
{
    std::vector<const TTableDef *> tables;
    // Pointers into the static list, in its order. With withImageTagTable false, only
    // IMGTagDetailTable is left out, which leaves eight tables.
    for (const TTableDef &t : AllTables())
        if (withImageTagTable || QLatin1String(t.Name) != QLatin1String("IMGTagDetailTable"))
            tables.push_back(&t);
    return tables;
}

QStringList ResultDBSchema::ColumnNames(const QString &table)
{
    QStringList names;
    // Lists only the CREATE TABLE columns; URLHASH and the added audit columns are not included.
    // An unknown table name throws through Table.
    for (const TColumnDef &c : Table(table).Columns)
        names << QLatin1String(c.Name);
    return names;
}

QString ResultDBSchema::CreateTableStatement(const TTableDef &table)
{
    QStringList columns;
    // Each column becomes "NAME TYPE" and the columns are joined by ", ". For example, Identifier
    // gives "CREATE TABLE Identifier (ID BIGINT PRIMARY KEY NOT NULL, APPLICATION BLOB SUB_TYPE
    // TEXT, ...);".
    for (const TColumnDef &c : table.Columns)
        columns << QLatin1String(c.Name) % QLatin1Char(' ') % QLatin1String(c.Type);
    return QStringLiteral("CREATE TABLE %1 (%2);").arg(QLatin1String(table.Name), columns.join(QStringLiteral(", ")));
}

std::vector<TSchemaStatement> ResultDBSchema::CreationStatements(bool withImageTagTable)
{
    std::vector<TSchemaStatement> statements;
    // Statements come out table by table in list order. Within a table, CREATE TABLE comes first
    // because every later statement names the table or its columns.
    for (const TTableDef *t : Tables(withImageTagTable)) {
        const QString name = QLatin1String(t->Name);
        // Only the Identifier table's CREATE TABLE, generator and trigger statements carry the
        // flag. Its other statements never occur, since it has no URLHASH or added columns.
        const bool identifier = name == QLatin1String("Identifier");
        statements.push_back({CreateTableStatement(*t), CreateTableCode(name), identifier});
        if (name == QLatin1String("AnalyseResultURLTable"))
            statements.push_back({QStringLiteral("CREATE UNIQUE INDEX IDX_ID ON AnalyseResultURLTable(ID);"), 100190});
        if (const char *index = URLHashIndex(name)) {
            const int code = CreateTableCode(name);
            // URLHASH is added after creation, so it follows the defined columns. The parent URL
            // table's index is skipped here and built later by FinishingStatements.
            statements.push_back({QStringLiteral("ALTER TABLE %1 ADD URLHASH BIGINT;").arg(name), code});
            if (name != QLatin1String(DeferredIndexTable))
                statements.push_back(
                    {QStringLiteral("CREATE INDEX %1 ON %2(URLHASH);").arg(QLatin1String(index), name), code});
        }
        // For the URL table this yields one statement, issued after the URLHASH ones so the new
        // columns follow it: "ALTER TABLE AnalyseResultURLTable ADD BODYHASH BIGINT, ADD
        // TITLECOUNT INTEGER, ADD DESCRIPTIONCOUNT INTEGER, ADD CLICKDEPTH INTEGER;".
        if (const std::vector<TColumnDef> &added = AddedColumns(name); !added.empty()) {
            QStringList additions;
            for (const TColumnDef &c : added)
                additions << QStringLiteral("ADD ") % QLatin1String(c.Name) % QLatin1Char(' ') % QLatin1String(c.Type);
            statements.push_back({QStringLiteral("ALTER TABLE %1 %2;").arg(name, additions.join(QStringLiteral(", "))),
                                  CreateTableCode(name)});
        }
        // The domain, settings and statistics tables have no generator and stop here.
        if (!t->Generator)
            continue;
        const QString gen = QLatin1String(t->Generator);
        // The generator and its reset to 0 share code 100210, and the trigger uses 100220,
        // whichever table they belong to.
        statements.push_back({QStringLiteral("CREATE GENERATOR %1;").arg(gen), 100210, identifier});
        statements.push_back({QStringLiteral("SET GENERATOR %1 TO 0;").arg(gen), 100210, identifier});
        // The trigger fills ID only when an insert leaves it NULL, taking the next generator
        // value. After the reset to 0, the first generated ID is 1; an explicit ID is kept as
        // given.
        statements.push_back({QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                                             "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(%3, 1); END;")
                                  .arg(QLatin1String(t->Trigger), name, gen),
                              100220, identifier});
    }
    return statements;
}

QString ResultDBSchema::InsertStatement(const QString &table, const QStringList &columns)
{
    QStringList params;
    // Each column is bound to a named parameter of the same name prefixed with ':'. Callers
    // therefore bind values by column name, and the list's order is the order of both the column
    // list and the VALUES placeholders.
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}
