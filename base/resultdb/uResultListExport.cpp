#include "resultdb/uResultListExport.h"

#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultDatabaseCheck.h"
#include "resultdb/uURLHash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlQuery>

#include <unordered_map>
#include <vector>

namespace {

const char *const Context = "uResultListExport";

QString Tr(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

// One field of the output: its name, how the statement reads it (the URL row
// is "u", the link row "l"), and whether it is text or a number.
struct TField
{
    const char *Name;
    const char *Expression; // with %1 standing for the indexed or the plain URL match
    bool Text;
    // A column that files written before it existed lack, and the expression
    // read from such files instead.
    const char *NewColumn = nullptr;
    const char *Fallback = nullptr;
};

// "%1" in an expression is replaced by the match of two URL columns: through
// the indexed hash where the file has it, by the text alone otherwise.
const TField URLFields[] = {
    {"ID", "u.ID", false},
    {"URL", "u.URL", true},
    {"MIMETYPE", "u.MIMETYPE", true},
    {"HTTPSTATUS", "u.HTTPSTATUS", false},
    {"TITLE", "u.TITLE", true},
    {"KEYWORDS", "u.KEYWORDS", true},
    {"DESCRIPTION", "u.DESCRIPTION", true},
    {"ROBOTS", "u.ROBOTS", true},
    {"PAGERANK", "u.PAGERANK", false},
    {"INTERNALLINKS", "u.INTERNALLINKS", false},
    {"EXTERNALLINKS", "u.EXTERNALLINKS", false},
    {"REFERRINGLINKS", "(SELECT COUNT(*) FROM AnalyseResultParentURLTable p WHERE %1)", false},
    {"SITESIZE", "u.SITESIZE", false},
    {"ANALYSISTIME", "u.ANALYSISTIME", false},
    {"SERVER", "u.SERVER", true},
    {"RETRYCOUNT", "u.RETRYCOUNT", false},
    {"STATUS", "u.STATUS", false},
    {"LOCATION", "u.LOCATION", false},
    {"URLLEVEL", "u.URLLEVEL", false},
    {"CANONICAL", "u.CANONICAL", true},
    {"FAILURE", "u.FAILUREREASON", true, "FAILUREREASON", "''"},
};

const TField LinkFields[] = {
    {"ID", "l.ID", false},
    {"PAGEID", "l.PARENTID", false},
    {"PAGE", "l.PARENTURL", true},
    {"TARGET", "l.URL", true},
    // The link row's own tag; older files have only the tag through which the
    // crawl first found the target.
    {"LINKSOURCE", "l.LINKSOURCE", true, "LINKSOURCE",
     "(SELECT FIRST 1 t.URLLINKSOURCE FROM AnalyseResultURLTable t WHERE %1)"},
};

// The field counted from the link rows.
const char ReferringLinksField[] = "REFERRINGLINKS";

// The link rows are counted in one pass before the walk, by the hash of the
// linked URL (as TResultDBReader::ReferringLinkCounts counts them), and the
// statement reads each URL row's hash (or its text, hashed here, in files
// written before URLHASH existed) in the count's place. Counted per URL row by
// the engine instead, every link row's text would be compared with its URL's:
// without the index of a finished crawl that reads every link row once per URL
// row, and even with it a minute for a site of two million links.
struct TReferringCounts
{
    bool InMemory = false;
    bool ByText = false; // the file has no URLHASH: the column read is the URL
    std::unordered_map<qint64, qint64> ByHash;

    explicit TReferringCounts(TExportContent content, TResultDBReader &db)
    {
        InMemory = content == ecURLRows;
        if (!InMemory)
            return;
        ByText = !db.HasURLIndex();
        ByHash = db.ReferringLinkCountsByHash();
    }
    QVariant Count(const QVariant &hashOrURL) const
    {
        if (hashOrURL.isNull())
            return qint64(0);
        const qint64 hash = ByText ? URLHash(hashOrURL.toString()) : hashOrURL.toLongLong();
        const auto found = ByHash.find(hash);
        return qint64(found == ByHash.end() ? 0 : found->second);
    }
};

template <size_t N>
std::vector<TField> Fields(const TField (&fields)[N])
{
    return std::vector<TField>(fields, fields + N);
}

std::vector<TField> FieldsOf(TExportContent content)
{
    return content == ecURLRows ? Fields(URLFields) : Fields(LinkFields);
}

// The statement of the walk and where each field's value is: a text blob
// column comes as SplitText's two columns (short texts with the row), any
// other expression as one.
struct TStatement
{
    QString SQL;
    std::vector<std::pair<int, bool>> Columns; // per field: first column, split
};

TStatement Statement(TExportContent content, TResultDBReader &db, const TReferringCounts &counts)
{
    TStatement statement;
    int column = 0;
    const bool indexed = db.HasURLIndex();
    const QString table = content == ecURLRows ? QStringLiteral("AnalyseResultURLTable")
                                               : QStringLiteral("AnalyseResultParentURLTable");
    const QString match = content == ecURLRows
                              ? (indexed ? QStringLiteral("p.URLHASH = u.URLHASH AND p.URL = u.URL")
                                         : QStringLiteral("p.URL = u.URL"))
                              : (indexed ? QStringLiteral("t.URLHASH = l.URLHASH AND t.URL = l.URL")
                                         : QStringLiteral("t.URL = l.URL"));
    QStringList columns;
    for (const TField &f : FieldsOf(content)) {
        const bool old = f.NewColumn && !db.HasColumn(table, QLatin1String(f.NewColumn));
        QString expression = QString::fromLatin1(old ? f.Fallback : f.Expression);
        if (counts.InMemory && qstrcmp(f.Name, ReferringLinksField) == 0)
            expression = counts.ByText ? QStringLiteral("u.URL") : QStringLiteral("u.URLHASH");
        expression.replace(QStringLiteral("%1"), match);
        const bool split = f.Text && expression.size() > 2 && expression[1] == QLatin1Char('.') &&
                           db.TextBlobColumns(table).contains(expression.mid(2));
        columns << (split ? TResultDBReader::SplitText(expression, QLatin1String(f.Name))
                          : expression + QStringLiteral(" AS ") + QLatin1String(f.Name));
        statement.Columns.emplace_back(column, split);
        column += split ? 2 : 1;
    }
    // Ordered by the unique ID index, which the engine walks without sorting.
    statement.SQL =
        content == ecURLRows
            ? QStringLiteral("SELECT %1 FROM AnalyseResultURLTable u ORDER BY u.ID").arg(columns.join(QStringLiteral(", ")))
            : QStringLiteral("SELECT %1 FROM AnalyseResultParentURLTable l ORDER BY l.ID")
                  .arg(columns.join(QStringLiteral(", ")));
    return statement;
}

// --- Formats ---------------------------------------------------------------------------

QByteArray CSVField(const QVariant &value, bool text)
{
    if (value.isNull())
        return {};
    if (!text)
        return value.toString().toUtf8();
    QString s = value.toString();
    // A spreadsheet would run these as formulas.
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front()))
        s.prepend(QLatin1Char('\''));
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r'))) {
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return '"' + s.toUtf8() + '"';
    }
    return s.toUtf8();
}

void AppendCSVRecord(QByteArray &out, const std::vector<QByteArray> &fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += fields[i];
    }
    out += "\r\n";
}

QJsonValue JSONValue(const QVariant &value, bool text)
{
    if (value.isNull())
        return QJsonValue::Null;
    if (text)
        return value.toString();
    return QJsonValue(value.toLongLong());
}

class TRowWriter
{
public:
    TRowWriter(TExportFormat format, TExportContent content) : FFormat(format), FFields(FieldsOf(content)) {}

    void Header(QByteArray &out) const
    {
        if (FFormat != efCSV)
            return;
        std::vector<QByteArray> names;
        for (const TField &f : FFields)
            names.push_back(f.Name);
        AppendCSVRecord(out, names);
    }

    // The row's values, in the order of the fields.
    void Row(QByteArray &out, const std::vector<QVariant> &values) const
    {
        if (FFormat == efCSV) {
            std::vector<QByteArray> fields;
            fields.reserve(FFields.size());
            for (size_t i = 0; i < FFields.size(); ++i)
                fields.push_back(CSVField(values[i], FFields[i].Text));
            AppendCSVRecord(out, fields);
        } else {
            QJsonObject object;
            for (size_t i = 0; i < FFields.size(); ++i)
                object.insert(QLatin1String(FFields[i].Name), JSONValue(values[i], FFields[i].Text));
            out += QJsonDocument(object).toJson(QJsonDocument::Compact);
            out += '\n';
        }
    }

private:
    TExportFormat FFormat;
    std::vector<TField> FFields;
};

const qsizetype FlushBytes = 1 << 16;
const qint64 ProgressEveryRows = 500;

} // namespace

std::optional<TExportFormat> ResultListExport::FormatForFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return efCSV;
    if (suffix == QLatin1String("jsonl") || suffix == QLatin1String("ndjson"))
        return efJSONLines;
    return std::nullopt;
}

QStringList ResultListExport::FieldNames(TExportContent content)
{
    QStringList names;
    for (const TField &f : FieldsOf(content))
        names << QString::fromLatin1(f.Name);
    return names;
}

TExportResult ResultListExport::Export(const QString &databaseFile, const QString &outFile, TExportContent content,
                                       const TExportProgress &progress, const QString &password,
                                       const std::vector<qint32> *urlRowIDs)
{
    TExportResult result;
    const std::optional<TExportFormat> format = FormatForFile(outFile);
    if (!format) {
        result.Error = Tr("The file type of \"%1\" is not known: the name must end in .csv or .jsonl.").arg(outFile);
        return result;
    }
    const QFileInfo database(databaseFile), target(outFile);
    if (target.exists() && database.exists() && target.canonicalFilePath() == database.canonicalFilePath()) {
        result.Error = Tr("The export would overwrite the result database \"%1\".").arg(databaseFile);
        return result;
    }

    // The new file takes its name only once it is complete; until then it is a
    // temporary file beside it, removed again on any failure.
    QSaveFile file(outFile);
    const auto writeFailed = [&] {
        result.Error = Tr("The file \"%1\" cannot be written: %2").arg(outFile, file.errorString());
        file.cancelWriting();
        return result;
    };
    if (!file.open(QIODevice::WriteOnly))
        return writeFailed();

    const TRowWriter writer(*format, content);
    QByteArray buffer;
    bool writeError = false;
    const auto flush = [&] {
        if (!writeError && file.write(buffer) != buffer.size())
            writeError = true;
        buffer.clear();
    };
    try {
        TResultDBReader db(databaseFile, password);
        const qint64 total =
            !progress ? 0
                      : db.Scalar(content == ecURLRows ? QStringLiteral("SELECT COUNT(*) FROM AnalyseResultURLTable")
                                                       : QStringLiteral("SELECT COUNT(*) FROM AnalyseResultParentURLTable"))
                            .toLongLong();
        const TReferringCounts counts(content, db);
        const QStringList names = FieldNames(content);
        const int countField = counts.InMemory ? int(names.indexOf(QLatin1String(ReferringLinksField))) : -1;
        std::vector<QVariant> values(size_t(names.size()));
        writer.Header(buffer);
        // Chosen rows are kept as written until the walk ends, then written in their order.
        const bool chosen = urlRowIDs && content == ecURLRows;
        QHash<qint32, size_t> place;
        std::vector<QByteArray> chosenRows;
        if (chosen) {
            place.reserve(qsizetype(urlRowIDs->size()));
            for (size_t i = 0; i < urlRowIDs->size(); ++i)
                place.insert((*urlRowIDs)[i], i);
            chosenRows.resize(urlRowIDs->size());
        }
        qint64 walked = 0;
        const TStatement statement = Statement(content, db, counts);
        db.ForEachRow(statement.SQL, {}, [&](const QSqlQuery &q) {
            ++walked;
            // ID is the first field of a URL row.
            if (!chosen || place.contains(qint32(q.value(0).toLongLong()))) {
                for (size_t i = 0; i < values.size(); ++i) {
                    const auto [at, split] = statement.Columns[i];
                    values[i] = split ? TResultDBReader::JoinedText(q, at) : q.value(at);
                }
                if (countField >= 0)
                    values[size_t(countField)] = counts.Count(values[size_t(countField)]);
                writer.Row(chosen ? chosenRows[place.value(qint32(values[0].toLongLong()))] : buffer, values);
                ++result.Rows;
                if (buffer.size() >= FlushBytes)
                    flush();
            }
            if (progress && walked % ProgressEveryRows == 0 && !progress(walked, std::max(total, walked)))
                result.Cancelled = true;
            return !writeError && !result.Cancelled;
        });
        for (QByteArray &row : chosenRows) {
            buffer += row;
            row = QByteArray();
            if (buffer.size() >= FlushBytes)
                flush();
        }
        flush();
        if (progress && !writeError && !result.Cancelled && !progress(walked, std::max(total, walked)))
            result.Cancelled = true;
    } catch (const EDatabaseError &e) {
        file.cancelWriting();
        result.Error = ResultDatabaseUnreadableText(databaseFile, ResultDatabaseProblem(databaseFile, e));
        return result;
    }
    if (writeError)
        return writeFailed();
    if (result.Cancelled) {
        file.cancelWriting();
        result.Error = Tr("The export was cancelled.");
        return result;
    }
    if (!file.commit()) {
        result.Error = Tr("The file \"%1\" cannot be written: %2").arg(outFile, file.errorString());
        return result;
    }
    result.OK = true;
    return result;
}

QByteArray ResultListExport::CSVTextField(const QString &text)
{
    return CSVField(text, true);
}
