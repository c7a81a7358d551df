/*
 * Turns the text sources and shared-mime-info's XML into the rows of the reference tables,
 * checking each record as it is read. The first problem throws std::runtime_error through Fail,
 * with a path or "file:line" as its place. ReadRefDataSources builds one TRefDataTable per
 * database in a fixed order. The line-based sources go through ReadRecords, which splits and
 * checks TAB-separated fields, while the MIME table comes from a streaming XML parse.
 * ApplyVersions runs last, once every table exists, and fills in each table's version numbers from
 * versions.tsv.
 */
#include "uRefDataSources.h"

#include "settings/uReferenceDatabases.h"
#include "settings/uReferenceLookups.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>

namespace {

// Every check in this file ends here, and the exception stops the whole read, so a caller never
// gets a partial list of tables.
[[noreturn]] void Fail(const QString &where, const QString &what)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(where, what).toStdString());
}

// One accepted record: its place for messages, and fields already checked for count, emptiness and
// surrounding blanks.
struct TLine
{
    QString Where; // "file:line"
    QStringList Fields;
};

// The lines of a source: UTF-8, one record per line, fields separated by TABs,
// "#" starting a comment line, empty lines skipped. Every record must have
// exactly `fields` fields, none of them empty.
std::vector<TLine> ReadRecords(const QString &folder, const QString &name, int fields)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path, QStringLiteral("cannot be read: ") + file.errorString());
    std::vector<TLine> lines;
    // number counts every physical line, comment and blank lines included, so the place in a
    // message matches the line shown in an editor.
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        // Both LF and CR are chopped, so a file with Windows line ends gives the same fields; a CR
        // left on the last field would fail the blank check below.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line of blanks counts as empty, but "#" must be the very first character: an indented
        // "#" line is read as a record.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(path).arg(number);
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Splitting on every TAB keeps empty fields, so a doubled or trailing TAB raises the count
        // and is caught here or by the empty-field check.
        if (parts.size() != fields)
            Fail(where, QStringLiteral("%1 fields separated by TABs expected, %2 found").arg(fields).arg(parts.size()));
        for (const QString &part : parts)
            if (part.trimmed().isEmpty() || part != part.trimmed())
                Fail(where, QStringLiteral("empty field, or blanks around a field"));
        lines.push_back({where, parts});
    }
    // A source holding only comments or blank lines fails, so no database is built empty.
    if (lines.empty())
        Fail(path, QStringLiteral("holds no records"));
    return lines;
}

// Reports the later of two equal keys, with that later line's place; the caller decides by the key
// it passes whether case counts.
void RequireUnique(QSet<QString> &seen, const QString &key, const QString &where)
{
    if (seen.contains(key))
        Fail(where, QStringLiteral("\"%1\" is listed twice").arg(key));
    seen.insert(key);
}

// Builds a one-column table of names from a source with one field per line. Duplicates are found
// in lower case, so "DIV" after "div" fails, but each row keeps the spelling of its source.
TRefDataTable Names(const QString &folder, const QString &source, const char *fileName, const char *table,
                    const char *column)
{
    TRefDataTable t{QString::fromLatin1(fileName), QString::fromLatin1(table), {QString::fromLatin1(column)}};
    QSet<QString> seen;
    for (const TLine &line : ReadRecords(folder, source, 1)) {
        const QString name = line.Fields[0];
        // Only the space needs checking here; a TAB already splits the line and fails the field
        // count.
        if (name.contains(QLatin1Char(' ')))
            Fail(line.Where, QStringLiteral("a name has no blanks"));
        RequireUnique(seen, name.toLower(), line.Where);
        t.Rows.push_back({name});
    }
    return t;
}

void RequireURL(const QString &url, const TLine &line)
{
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        Fail(line.Where, QStringLiteral("\"%1\" is no http or https address").arg(url));
}

TRefDataTable HTTPPingServers(const QString &folder)
{
    TRefDataTable t{QString::fromLatin1(ReferenceDatabases::HTTPPingServerDB), QStringLiteral("HTTPPingServerTable"),
                    {QStringLiteral("PingServerURL"), QStringLiteral("PingServerFormattedURL")}};
    QSet<QString> seen;
    for (const TLine &line : ReadRecords(folder, QStringLiteral("http-ping-servers.tsv"), 2)) {
        RequireURL(line.Fields[0], line);
        RequireURL(line.Fields[1], line);
        if (line.Fields[1].count(QStringLiteral("%s")) != 1)
            Fail(line.Where, QStringLiteral("the address to request holds \"%s\" once"));
        RequireUnique(seen, line.Fields[0].toLower(), line.Where);
        t.Rows.push_back({line.Fields[0], line.Fields[1]});
    }
    return t;
}

// One address per line, with the same URL check and case-blind duplicate check as the HTTP list,
// but no request template.
TRefDataTable RPCPingServers(const QString &folder)
{
    TRefDataTable t{QString::fromLatin1(ReferenceDatabases::RPCPingServerDB), QStringLiteral("RPCPingServerTable"),
                    {QStringLiteral("PingServerURL")}};
    QSet<QString> seen;
    for (const TLine &line : ReadRecords(folder, QStringLiteral("rpc-ping-servers.txt"), 1)) {
        RequireURL(line.Fields[0], line);
        RequireUnique(seen, line.Fields[0].toLower(), line.Where);
        t.Rows.push_back({line.Fields[0]});
    }
    return t;
}

TRefDataTable HTTPStatusCodes(const QString &folder)
{
    TRefDataTable t{QString::fromLatin1(ReferenceDatabases::HTTPStatusCodeDB), QStringLiteral("HTTPStatusCodeTable"),
                    {QStringLiteral("HTTPSTATUSCODE"), QStringLiteral("MESSAGE"), QStringLiteral("EXPLANATION"),
                     QStringLiteral("NACHRICHT"), QStringLiteral("BESCHREIBUNG")}};
    // previous starts at 0 and each code must be greater than the last, so order and uniqueness
    // are checked together without a set: 200 after 200, or 404 after 500, fails.
    int previous = 0;
    for (const TLine &line : ReadRecords(folder, QStringLiteral("http-status-codes.tsv"), 5)) {
        bool ok = false;
        // toInt fails on anything but a plain number, so "200 OK" is refused; the row stores the
        // int, not the text.
        const int code = line.Fields[0].toInt(&ok);
        if (!ok || code < 100 || code > 599)
            Fail(line.Where, QStringLiteral("\"%1\" is no status code from 100 to 599").arg(line.Fields[0]));
        if (code <= previous)
            Fail(line.Where, QStringLiteral("codes go in ascending order, each once"));
        previous = code;
        t.Rows.push_back({code, line.Fields[1], line.Fields[2], line.Fields[3], line.Fields[4]});
    }
    return t;
}

// Keys are matched exactly here, unlike the name lists, so "Title" and "title" are two keys. After
// reading, every key from ReportTranslationKeys must be present; extra keys are allowed.
TRefDataTable Translations(const QString &folder)
{
    TRefDataTable t{QString::fromLatin1(ReferenceDatabases::TxtTransDB), QStringLiteral("TextTranslationsTable"),
                    {QStringLiteral("TextID"), QStringLiteral("EnglishText"), QStringLiteral("DeutscherText")}};
    QSet<QString> seen;
    for (const TLine &line : ReadRecords(folder, QStringLiteral("translations.tsv"), 3)) {
        RequireUnique(seen, line.Fields[0], line.Where);
        t.Rows.push_back({line.Fields[0], line.Fields[1], line.Fields[2]});
    }
    for (const QString &key : ReportTranslationKeys())
        if (!seen.contains(key))
            Fail(QDir(folder).filePath(QStringLiteral("translations.tsv")),
                 QStringLiteral("the report text \"%1\" is missing").arg(key));
    return t;
}

// --- shared-mime-info ---------------------------------------------------------------

struct TMIMEType
{
    // Type is stored trimmed and in lower case, like the aliases. English comes from a comment
    // with no xml:lang, German from one with "de".
    QString Type, English, German;
    // Patterns holds only "*.ext" globs, each once, in document order.
    QStringList Patterns, Aliases;
    int Weight = 0; // the highest weight of its patterns (shared-mime-info's default is 50)
};

// Reads one mime-type element, starting on its start tag and ending on its end tag, so the
// caller's loop goes on with the next sibling. Every child is either read to its end or skipped,
// which keeps the reader out of nested content.
TMIMEType ReadMIMEType(QXmlStreamReader &xml)
{
    TMIMEType type;
    type.Type = xml.attributes().value(QLatin1String("type")).toString().trimmed().toLower();
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("comment")) {
            const QString language = xml.attributes().value(QLatin1String("xml:lang")).toString();
            // simplified folds line breaks and runs of blanks in the XML text into single spaces.
            const QString text = xml.readElementText().simplified();
            // Comments in languages other than "de" are dropped, and a later comment of the same
            // language replaces an earlier one.
            if (language.isEmpty())
                type.English = text;
            else if (language == QLatin1String("de"))
                type.German = text;
        } else if (name == QLatin1String("glob")) {
            const QString pattern = xml.attributes().value(QLatin1String("pattern")).toString();
            // Only name extensions ("*.png"); patterns such as "README*" name no extension.
            if (pattern.startsWith(QLatin1String("*.")) && !pattern.mid(2).contains(QLatin1Char('*')) &&
                !type.Patterns.contains(pattern)) {
                type.Patterns << pattern;
                bool ok = false;
                // Weight is read only for accepted patterns, so a weighted "README*" does not
                // raise it. A glob without a weight counts as 50: with "*.a" at 40 and "*.b"
                // unweighted, the type ends at 50.
                const int weight = xml.attributes().value(QLatin1String("weight")).toInt(&ok);
                type.Weight = std::max(type.Weight, ok ? weight : 50);
            }
            // Glob and alias carry their data in attributes; skipping moves the reader past their
            // end tag.
            xml.skipCurrentElement();
        } else if (name == QLatin1String("alias")) {
            type.Aliases << xml.attributes().value(QLatin1String("type")).toString().trimmed().toLower();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return type;
}

// Parses the whole XML file into types, orders them by weight, and emits one row per type plus one
// per new alias.
TRefDataTable MIMETypes(const QString &mimeXML)
{
    QFile file(mimeXML);
    if (!file.open(QIODevice::ReadOnly))
        Fail(mimeXML, QStringLiteral("cannot be read: ") + file.errorString());
    std::vector<TMIMEType> types;
    QXmlStreamReader xml(&file);
    // A root other than mime-info yields no types and then fails the count check below, not as an
    // XML error.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("mime-info")) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("mime-type"))
                types.push_back(ReadMIMEType(xml));
            else
                xml.skipCurrentElement();
        }
    }
    // hasError covers both malformed XML and a premature end; lineNumber gives the place where
    // parsing stopped.
    if (xml.hasError())
        Fail(mimeXML, QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    // A sanity bound: the database lists several hundred types.
    if (types.size() < 300)
        Fail(mimeXML, QStringLiteral("holds only %1 MIME types; is it shared-mime-info's database?").arg(types.size()));

    // Where two types claim an extension, the one with the higher weight is
    // the better guess; it comes first, and a lookup by extension takes the
    // first type that has it.
    std::stable_sort(types.begin(), types.end(),
                     [](const TMIMEType &a, const TMIMEType &b) { return a.Weight > b.Weight; });

    TRefDataTable t{QString::fromLatin1(ReferenceDatabases::MIMETypeDB), QStringLiteral("MIMETypeTable"),
                    {QStringLiteral("MIMETYPE"), QStringLiteral("EXTENSION"), QStringLiteral("BESCHREIBUNG"),
                     QStringLiteral("EXPLANATION"), QStringLiteral("ALIASOF")}};
    // Every real type name is collected before any row is built, so an alias that is also a type
    // of its own is skipped even when that type comes later in the order.
    QSet<QString> seen;
    for (const TMIMEType &type : types)
        seen.insert(type.Type);
    QSet<QString> aliases;
    for (const TMIMEType &type : types) {
        // The checks run while rows are built, so one bad type anywhere fails the whole table.
        if (type.Type.isEmpty() || type.English.isEmpty())
            Fail(mimeXML, QStringLiteral("a MIME type without its name or English comment"));
        // The extension column holds the accepted globs joined by commas, e.g. "*.jpg,*.jpeg". A
        // joined list over 1000 characters, or a name over 255, fails with the type named.
        const QString extensions = type.Patterns.join(QLatin1Char(','));
        if (extensions.size() > 1000 || type.Type.size() > 255)
            Fail(mimeXML, QStringLiteral("\"%1\" is longer than its column").arg(type.Type));
        // Types without a German comment keep the English one.
        const QString german = type.German.isEmpty() ? type.English : type.German;
        // ALIASOF stays empty for a real type; an alias row names the type it belongs to.
        t.Rows.push_back({type.Type, extensions, german, type.English, QString()});
        // An alias gets a row of its own, so that a server's older name finds the texts too.
        for (const QString &alias : type.Aliases)
            if (!alias.isEmpty() && !seen.contains(alias) && !aliases.contains(alias)) {
                // The first claimant in weight order wins: when two types list the same alias,
                // only that first type gets the row.
                aliases.insert(alias);
                t.Rows.push_back({alias, extensions, german, type.English, type.Type});
            }
    }
    return t;
}

// Fills in each table's versions from versions.tsv, matching the first field against the table's
// file name in lower case. A line naming no table is ignored, a repeated name keeps its last line,
// and a table without a line fails.
void ApplyVersions(const QString &folder, std::vector<TRefDataTable> &tables)
{
    QHash<QString, std::pair<int, int>> versions;
    for (const TLine &line : ReadRecords(folder, QStringLiteral("versions.tsv"), 3)) {
        bool majorOK = false, minorOK = false;
        const int major = line.Fields[1].toInt(&majorOK), minor = line.Fields[2].toInt(&minorOK);
        // toInt accepts a sign, so "-1" parses and is refused here; "1.5" does not parse at all.
        if (!majorOK || !minorOK || major < 0 || minor < 0)
            Fail(line.Where, QStringLiteral("major and minor version are whole numbers"));
        versions.insert(line.Fields[0].toLower(), {major, minor});
    }
    for (TRefDataTable &t : tables) {
        const auto it = versions.constFind(t.FileName.toLower());
        if (it == versions.constEnd())
            Fail(QDir(folder).filePath(QStringLiteral("versions.tsv")),
                 QStringLiteral("no version for \"%1\"").arg(t.FileName));
        t.MajorVersion = it->first;
        t.MinorVersion = it->second;
    }
}

} // namespace

// The tables are built in this order, which is also the order main writes the databases in. A
// failing source stops the read before later sources are opened.
std::vector<TRefDataTable> ReadRefDataSources(const QString &sourceFolder, const QString &mimeXML)
{
    std::vector<TRefDataTable> tables;
    tables.push_back(Names(sourceFolder, QStringLiteral("html-tags.txt"), ReferenceDatabases::HTMLTagDB,
                           "HTMLTagTable", "HTMLTag"));
    tables.push_back(Names(sourceFolder, QStringLiteral("css-properties.txt"), ReferenceDatabases::CSSTagDB,
                           "CSSTagTable", "CSSTag"));
    tables.push_back(HTTPPingServers(sourceFolder));
    tables.push_back(RPCPingServers(sourceFolder));
    // The MIME table reads the XML file given, not the source folder.
    tables.push_back(MIMETypes(mimeXML));
    tables.push_back(HTTPStatusCodes(sourceFolder));
    tables.push_back(Translations(sourceFolder));
    ApplyVersions(sourceFolder, tables);
    return tables;
}
