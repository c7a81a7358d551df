/*
 * Reads the link graph from the result file, computes click depths from the start URL's row, and
 * writes them, sorted by row ID, into CLICKDEPTH, timing each phase.
 */
#include "engine/uStoredClickDepths.h"

#include "audit/uClickDepth.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLColumnUpdate.h"
#include "routines/uExceptionText.h"

#include <QElapsedTimer>

#include <algorithm>

TResult<TStoredClickDepths> StoreClickDepths(const QString &fileName, const QString &password,
                                             const QString &startURL, const QString &definitionName)
{
    TStoredClickDepths figures;
    std::vector<std::pair<qint64, qint32>> values;
    QElapsedTimer timer;
    timer.start();
    try {
        TResultDBReader reader(fileName, password);
        const auto start = reader.URLRowByURL(startURL, {QStringLiteral("ID")});
        if (!start)
            return TFailure{QStringLiteral("The start URL %1 has no row").arg(startURL)};
        const TLinkGraph graph = ReadLinkGraph(reader);
        figures.Links = graph.LinkCount;
        // restart returns the time since the last start and begins the next phase, so ReadMs,
        // ComputeMs and WriteMs each cover one step.
        figures.ReadMs = timer.restart();
        const auto depths = ComputeClickDepths(start->value(QStringLiteral("ID")).toLongLong(), graph);
        values.reserve(depths.size());
        for (const auto &[id, depth] : depths)
            values.emplace_back(id, qint32(depth));
        // In the order of the rows: the updates go through the key index in one direction.
        std::sort(values.begin(), values.end());
        figures.ComputeMs = timer.restart();
    } catch (const std::exception &e) {
        // A reading that fails (EDatabaseError) or runs out of memory.
        return TFailure{ExceptionText(e)};
    }
    // The write runs after the try block, so the reader is already destroyed when the update opens
    // its own connection.
    if (TStatus written = URLColumnUpdate::Write(definitionName, "CLICKDEPTH", values); !written.Ok())
        return TFailure{written.Error()};
    figures.WriteMs = timer.elapsed();
    // One row for each computed depth.
    figures.Rows = qint64(values.size());
    return figures;
}
