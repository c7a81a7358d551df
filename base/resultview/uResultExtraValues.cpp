/*
 * The loader thread fills a TResultExtraValues, which keeps a loaded flag, a text hash and a
 * number hash for each column, all keyed by URL row ID. Columns are marked loaded only after both
 * passes end without interruption or exception. A stopped or failed load therefore leaves every
 * column unloaded, and the getters answer empty. Merge lets a finished load replace just the
 * columns it loaded.
 */
#include "resultview/uResultExtraValues.h"

#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBReader.h"

#include <QSqlQuery>

#include <exception>

bool TResultExtraValues::IsLoaded(int column) const
{
    // Any column outside the enum answers false, so the getters below need no bounds check of
    // their own.
    return column >= 0 && column < ResultColumnCount && FLoaded[size_t(column)];
}

QString TResultExtraValues::Text(qint32 id, int column) const
{
    return IsLoaded(column) ? FTexts[size_t(column)].value(id) : QString();
}

std::optional<qint64> TResultExtraValues::Number(qint32 id, int column) const
{
    if (!IsLoaded(column))
        return std::nullopt;
    const auto &numbers = FNumbers[size_t(column)];
    const auto found = numbers.constFind(id);
    // An ID with no entry means no number, which is different from a stored 0.
    if (found == numbers.constEnd())
        return std::nullopt;
    return *found;
}

QString TResultExtraValues::CellText(qint32 id, int column) const
{
    if (!IsLoaded(column))
        return QString();
    // Numeric columns never consult the text hash: a stored 42 shows "42", and an unstored value
    // shows "".
    if (!ResultColumnInfo(column).Numeric)
        return Text(id, column);
    const std::optional<qint64> number = Number(id, column);
    return number ? QString::number(*number) : QString();
}

void TResultExtraValues::SetText(qint32 id, int column, const QString &text)
{
    // Empty texts are not stored, so they read the same as absent ones.
    if (!text.isEmpty())
        FTexts[size_t(column)].insert(id, text);
}

void TResultExtraValues::SetNumber(qint32 id, int column, qint64 number)
{
    // The column must lie within 0 to ResultColumnCount - 1, since nothing here checks it.
    FNumbers[size_t(column)].insert(id, number);
}

void TResultExtraValues::MarkLoaded(int column)
{
    FLoaded[size_t(column)] = true;
}

void TResultExtraValues::Merge(TResultExtraValues &&other)
{
    for (size_t c = 0; c < FLoaded.size(); ++c) {
        // Columns that other did not load keep this object's values.
        if (!other.FLoaded[c])
            continue;
        FLoaded[c] = true;
        FTexts[c] = std::move(other.FTexts[c]);
        FNumbers[c] = std::move(other.FNumbers[c]);
    }
    // other's hashes have been moved from, and Clear resets it to an empty, unloaded state.
    other.Clear();
}

void TResultExtraValues::Clear()
{
    FLoaded.fill(false);
    for (auto &texts : FTexts)
        texts = {};
    for (auto &numbers : FNumbers)
        numbers = {};
}

TResultExtraLoader::TResultExtraLoader(const QString &fileName, const QString &password, const QList<int> &columns,
                                       QObject *parent)
    : QThread(parent), FFileName(fileName), FPassword(password), FColumns(columns)
{
}

TResultExtraLoader::~TResultExtraLoader()
{
    // The destructor asks run to stop and waits for it, so the thread never writes into FValues
    // after they are gone.
    requestInterruption();
    wait();
}

void TResultExtraLoader::run()
{
    try {
        TResultDBReader reader(FFileName, FPassword);
        // One walk over the URL rows reads every wanted column of the table.
        QStringList names = {QStringLiteral("ID")};
        QList<int> read;
        for (int column : FColumns)
            if (const char *name = ResultColumnInfo(column).DBColumn) {
                names << QString::fromLatin1(name);
                read << column;
            }
        // The status column names why a URL got no answer; files of older
        // versions have no reasons.
        const bool reasons = FColumns.contains(colHTTPStatus) &&
                             reader.HasColumn(QStringLiteral("AnalyseResultURLTable"), QStringLiteral("FAILUREREASON"));
        if (reasons) {
            names << QStringLiteral("FAILUREREASON");
            read << colHTTPStatus;
        }
        // The URL-row pass is skipped when no wanted column comes from the table.
        if (!read.isEmpty()) {
            // A cell shows the beginning of a long text: the texts come with their rows.
            reader.ForEachURLRow(names, [this, &read](const QSqlQuery &query) {
                const qint32 id = qint32(query.value(0).toLongLong());
                for (qsizetype i = 0; i < read.size(); ++i) {
                    const QVariant value = query.value(int(i) + 1);
                    if (value.isNull())
                        continue;
                    // A negative number stands for "not known" (-1 before an analysis).
                    if (read[i] == colHTTPStatus) {
                        // FAILUREREASON is stored as text under the numeric status column, and
                        // FailureReason reads it back from there.
                        FValues.SetText(id, read[i], value.toString());
                    } else if (ResultColumnInfo(read[i]).Numeric) {
                        // Negative values are skipped, so a -1 reads as no number at all.
                        if (value.toLongLong() >= 0)
                            FValues.SetNumber(id, read[i], value.toLongLong());
                    } else {
                        FValues.SetText(id, read[i], value.toString());
                    }
                }
                // This answers false once an interruption has been requested.
                return !isInterruptionRequested();
            }, CellTextLength);
        }
        // The check between passes lets an interruption skip the link-count pass.
        if (isInterruptionRequested())
            return;
        if (FColumns.contains(colIncomingLinks)) {
            // Every row that no link names has none.
            const auto counts = reader.ReferringLinkCounts();
            // A second walk gives every row a count, using 0 for rows absent from counts, so the
            // incoming-links cells show 0 rather than blank.
            reader.ForEachURLRow({QStringLiteral("ID")}, [this, &counts](const QSqlQuery &query) {
                const qint64 id = query.value(0).toLongLong();
                const auto found = counts.find(id);
                FValues.SetNumber(qint32(id), colIncomingLinks, found == counts.end() ? 0 : found->second);
                return !isInterruptionRequested();
            });
        }
        if (isInterruptionRequested())
            return;
        // Every requested column is marked, including those nothing was read for (URL, MIME type);
        // those then answer empty.
        for (int column : FColumns)
            FValues.MarkLoaded(column);
    } catch (const std::exception &e) {
        FError = QString::fromLocal8Bit(e.what());
    }
}
