/*
 * Produces the SQL for rows of AnalyseResultURLTable and binds the starting values of a new row.
 * The insert's columns come from ResultDBSchema, minus ID, and BindNewURLRow walks the same table
 * definition. That way each placeholder of the insert gets a value from one of its branches. The
 * update statement is fixed text whose placeholders a caller binds by name.
 */
#include "uURLRowStatements.h"

#include "uResultDBSchema.h"

#include <QSet>

namespace {

// ID is left out so the database supplies it, and NewURLRowStatement can then ask for it back.
QStringList NewRowColumns()
{
    QStringList columns = ResultDBSchema::ColumnNames(QStringLiteral("AnalyseResultURLTable"));
    columns.removeAll(QStringLiteral("ID"));
    return columns;
}

} // namespace

// The value bound to every TIMESTAMP column of a new row before the page is analysed.
QDateTime URLRowStatements::ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// With returningID, executing the statement yields one row whose first value is the new ID;
// without it, the text is the plain insert.
QString URLRowStatements::NewURLRowStatement(bool returningID)
{
    const QString insert = ResultDBSchema::InsertStatement(QStringLiteral("AnalyseResultURLTable"), NewRowColumns());
    return returningID ? insert + QStringLiteral(" returning ID;") : insert;
}

void URLRowStatements::BindNewURLRow(QSqlQuery &query, const QString &url, const QString &linkSource, int retryCount)
{
    // These counters start at -1 rather than 0, so an unanalysed row differs from one whose count
    // really is 0. The name test comes before the type tests, so these get -1 whatever their
    // column type.
    static const QSet<QString> unknownUntilAnalysed = {
        QStringLiteral("HTTPSTATUS"),        QStringLiteral("PAGERANK"),           QStringLiteral("TITLELENGTH"),
        QStringLiteral("KEYWORDSLENGTH"),    QStringLiteral("KEYWORDSCOUNT"),      QStringLiteral("DESCRIPTIONLENGTH"),
        QStringLiteral("KEYWORDSINTITLETAG"), QStringLiteral("KEYWORDSINDESCRIPTIONTAG"),
        QStringLiteral("KEYWORDSINHTAGS"),   QStringLiteral("URLLENGTH")};
    const TTableDef &table = ResultDBSchema::Table(QStringLiteral("AnalyseResultURLTable"));
    // The caller-given columns come first, then the -1 set, then defaults by type: TIMESTAMP gets
    // ZeroDateTime, FLOAT 0.0, any BLOB type an empty string, and everything else 0.
    for (const TColumnDef &column : table.Columns) {
        const QString name = QLatin1String(column.Name);
        const QString type = QLatin1String(column.Type);
        const QString param = QLatin1Char(':') + name;
        // NewRowColumns left ID out of the insert, so there is no :ID placeholder to bind.
        if (name == QLatin1String("ID"))
            continue;
        if (name == QLatin1String("URL"))
            query.bindValue(param, url);
        else if (name == QLatin1String("URLLINKSOURCE"))
            query.bindValue(param, linkSource);
        else if (name == QLatin1String("RETRYCOUNT"))
            query.bindValue(param, retryCount);
        else if (unknownUntilAnalysed.contains(name))
            query.bindValue(param, -1);
        else if (type == QLatin1String("TIMESTAMP"))
            query.bindValue(param, ZeroDateTime());
        else if (type == QLatin1String("FLOAT"))
            query.bindValue(param, 0.0);
        else if (type.startsWith(QLatin1String("BLOB")))
            query.bindValue(param, QString(QLatin1String("")));
        else
            query.bindValue(param, 0);
    }
}

// Each SET column uses a placeholder of the same name, and the row is found by URL.
// TURLRowWriter::UpdateURLRow replaces the text " WHERE URL = :URL;" literally, so that ending
// must stay exactly as written.
QString URLRowStatements::URLResultUpdateStatement()
{
    return QStringLiteral(
        "UPDATE AnalyseResultURLTable SET RETRYCOUNT = :RETRYCOUNT, HTTPSTATUS = :HTTPSTATUS, "
        "STATUS = :STATUS, PAGERANK = :PAGERANK,  CONTENTLENGTH = :CONTENTLENGTH, "
        "INTERNALLINKS = :INTERNALLINKS, EXTERNALLINKS = :EXTERNALLINKS, ANALYSISTIME = :ANALYSISTIME, "
        "MIMETYPE = :MIMETYPE, REQUESTDATETIME = :REQUESTDATETIME, CHARSET = :CHARSET, SERVER = :SERVER, "
        "LOCATION = :LOCATION, TITLE = :TITLE, TITLELENGTH = :TITLELENGTH, DOCTYPE = :DOCTYPE, "
        "BASE = :BASE, ALTERNATE = :ALTERNATE, CANONICAL = :CANONICAL, KEYWORDS = :KEYWORDS, "
        "KEYWORDSLENGTH = :KEYWORDSLENGTH, KEYWORDSCOUNT = :KEYWORDSCOUNT, DESCRIPTION = :DESCRIPTION, "
        "DESCRIPTIONLENGTH = :DESCRIPTIONLENGTH, METATAGLIST = :METATAGLIST, HTAGLIST = :HTAGLIST, "
        "LINKLIST = :LINKLIST, SITESIZE = :SITESIZE, REDIRECTLIST = :REDIRECTLIST, "
        "HTMLTAGDATA = :HTMLTAGDATA, CSSTAGDATA = :CSSTAGDATA, ROBOTS = :ROBOTS, REFRESH = :REFRESH, "
        "EXPIRES = :EXPIRES, REVISIT = :REVISIT, ABSTRACT = :ABSTRACT, GOOGLEBOT = :GOOGLEBOT, "
        "CONNECTIONLIST = :CONNECTIONLIST, URLCONTENT = :URLCONTENT, LASTUPDATED = :LASTUPDATED, "
        "WORDCOUNT = :WORDCOUNT, DIFFERENTWORDCOUNT =:DIFFERENTWORDCOUNT, "
        "CONTENTSOURCERATIO = :CONTENTSOURCERATIO, URLLEVEL = :URLLEVEL, CHARCOUNT = :CHARCOUNT, "
        "FBLIKES = :FBLIKES, FBSHARES = :FBSHARES, FBCOMMENTS = :FBCOMMENTS, FBTOTAL = :FBTOTAL, "
        "FBCLICKS = :FBCLICKS, FBCOMMENTSBOX = :FBCOMMENTSBOX, PINTEREST = :PINTEREST, "
        " LINKEDIN = :LINKEDIN, GPLUS = :GPLUS, URLH1COUNT = :URLH1COUNT, URLH2COUNT = :URLH2COUNT, "
        "URLH3COUNT = :URLH3COUNT, URLH4COUNT = :URLH4COUNT, URLH5COUNT = :URLH5COUNT, "
        "URLH6COUNT = :URLH6COUNT, KEYWORDSINTITLETAG = :KEYWORDSINTITLETAG, "
        "KEYWORDSINTITLETAGLIST = :KEYWORDSINTITLETAGLIST, "
        "KEYWORDSINDESCRIPTIONTAG = :KEYWORDSINDESCRIPTIONTAG, "
        " KEYWORDSINDESCRIPTIONTAGLIST = :KEYWORDSINDESCRIPTIONTAGLIST, "
        "KEYWORDSINHTAGS = :KEYWORDSINHTAGS, KEYWORDSINHTAGSLIST = :KEYWORDSINHTAGSLIST, "
        " INLINECSSSTYLES = :INLINECSSSTYLES, URLLENGTH = :URLLENGTH, FAILURESTATUS = :FAILURESTATUS, "
        "RAWHEADER = :RAWHEADER WHERE URL = :URL;");
}
