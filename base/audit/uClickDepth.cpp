#include "audit/uClickDepth.h"

#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLHash.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <deque>

TLinkGraph ReadLinkGraph(TResultDBReader &reader)
{
    TLinkGraph graph;
    const bool indexed = reader.HasURLIndex();
    // Hash of the URL text -> row ID. Asked once for every link row: an open
    // addressing table (QHash) costs about one cache miss a question, a table
    // of nodes two or three.
    QHash<qint64, qint64> rowByHash;
    rowByHash.reserve(qsizetype(reader.URLRowCount()));
    reader.ForEachURLRow({QStringLiteral("ID"), indexed ? QStringLiteral("URLHASH") : QStringLiteral("URL")},
                         [&](const QSqlQuery &query) {
                             rowByHash.insert(indexed ? query.value(1).toLongLong() : URLHash(query.value(1).toString()),
                                              query.value(0).toLongLong());
                             return true;
                         });
    // A page's link rows are written together: its targets are gathered and
    // kept once the next page begins, each target once, in a vector of their
    // exact number (a crawl of a million pages has tens of millions of link
    // rows).
    qint64 gatheredPage = -1;
    std::vector<qint64> targets;
    const auto keepTargets = [&] {
        if (targets.empty())
            return;
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        std::vector<qint64> &out = graph.Out[gatheredPage];
        out.insert(out.end(), targets.begin(), targets.end());
        targets.clear();
    };
    const auto add = [&](qint64 page, qint64 targetHash) {
        const auto target = rowByHash.constFind(targetHash);
        if (target == rowByHash.cend())
            return;
        if (page != gatheredPage) {
            keepTargets();
            gatheredPage = page;
        }
        targets.push_back(target.value());
        ++graph.LinkCount;
    };
    if (indexed) {
        QSet<qint64> rows;
        rows.reserve(rowByHash.size());
        for (const qint64 id : std::as_const(rowByHash))
            rows.insert(id);
        // Whether the page of the last link row has a row: asked once a page.
        qint64 lastPage = -1;
        bool lastPageHasRow = false;
        reader.ForEachRow(QStringLiteral("SELECT PARENTID, URLHASH FROM AnalyseResultParentURLTable"), {},
                          [&](const QSqlQuery &query) {
                              if (query.value(0).isNull() || query.value(1).isNull())
                                  return true;
                              const qint64 page = query.value(0).toLongLong();
                              if (page != lastPage) {
                                  lastPage = page;
                                  lastPageHasRow = rows.contains(page);
                              }
                              if (lastPageHasRow)
                                  add(page, query.value(1).toLongLong());
                              return true;
                          });
        keepTargets();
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
                              lastPageID = rowByHash.value(URLHash(page), -1);
                          }
                          if (lastPageID != -1)
                              add(lastPageID, URLHash(query.value(1).toString()));
                          return true;
                      });
    keepTargets();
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
