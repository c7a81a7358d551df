#include "audit/uClickDepth.h"

#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLHash.h"

#include <QSqlQuery>

#include <deque>
#include <unordered_set>

TLinkGraph ReadLinkGraph(TResultDBReader &reader)
{
    TLinkGraph graph;
    const bool indexed = reader.HasURLIndex();
    std::unordered_map<qint64, qint64> rowByHash; // hash of the URL text -> row ID
    reader.ForEachURLRow({QStringLiteral("ID"), indexed ? QStringLiteral("URLHASH") : QStringLiteral("URL")},
                         [&](const QSqlQuery &query) {
                             rowByHash.emplace(indexed ? query.value(1).toLongLong() : URLHash(query.value(1).toString()),
                                               query.value(0).toLongLong());
                             return true;
                         });
    const auto add = [&](qint64 page, qint64 targetHash) {
        const auto target = rowByHash.find(targetHash);
        if (target == rowByHash.end())
            return;
        graph.Out[page].push_back(target->second);
        ++graph.LinkCount;
    };
    if (indexed) {
        std::unordered_set<qint64> rows;
        for (const auto &[hash, id] : rowByHash)
            rows.insert(id);
        reader.ForEachRow(QStringLiteral("SELECT PARENTID, URLHASH FROM AnalyseResultParentURLTable"), {},
                          [&](const QSqlQuery &query) {
                              if (!query.value(0).isNull() && !query.value(1).isNull() &&
                                  rows.count(query.value(0).toLongLong()))
                                  add(query.value(0).toLongLong(), query.value(1).toLongLong());
                              return true;
                          });
        return graph;
    }
    // A page's link rows are written together: its text is hashed once.
    QString lastPage;
    qint64 lastPageID = -1;
    reader.ForEachRow(QStringLiteral("SELECT PARENTURL, URL FROM AnalyseResultParentURLTable"), {},
                      [&](const QSqlQuery &query) {
                          const QString page = query.value(0).toString();
                          if (page != lastPage || lastPageID == -1) {
                              lastPage = page;
                              const auto found = rowByHash.find(URLHash(page));
                              lastPageID = found == rowByHash.end() ? -1 : found->second;
                          }
                          if (lastPageID != -1)
                              add(lastPageID, URLHash(query.value(1).toString()));
                          return true;
                      });
    return graph;
}

std::unordered_map<qint64, int> ComputeClickDepths(qint64 startID, const TLinkGraph &graph)
{
    std::unordered_map<qint64, int> depth;
    depth.emplace(startID, 0);
    std::deque<qint64> queue{startID};
    while (!queue.empty()) {
        const qint64 page = queue.front();
        queue.pop_front();
        const auto links = graph.Out.find(page);
        if (links == graph.Out.end())
            continue;
        const int next = depth[page] + 1;
        for (const qint64 target : links->second)
            if (depth.emplace(target, next).second)
                queue.push_back(target);
    }
    return depth;
}
