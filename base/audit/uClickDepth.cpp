#include "audit/uClickDepth.h"

#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLHash.h"

#include <QSqlQuery>

#include <deque>

TLinkGraph ReadLinkGraph(TResultDBReader &reader)
{
    TLinkGraph graph;
    // The page of a link row is known by its text only: its row is found by
    // the text's hash (or the text itself in files without URLHASH).
    const bool indexed = reader.HasURLIndex();
    std::unordered_map<qint64, qint64> rowByHash;
    std::unordered_map<QString, qint64> rowByText;
    reader.ForEachURLRow({QStringLiteral("ID"), indexed ? QStringLiteral("URLHASH") : QStringLiteral("URL")},
                         [&](const QSqlQuery &query) {
                             if (indexed)
                                 rowByHash.emplace(query.value(1).toLongLong(), query.value(0).toLongLong());
                             else
                                 rowByText.emplace(query.value(1).toString(), query.value(0).toLongLong());
                             return true;
                         });
    // A page's link rows are written together: the last page's row is kept
    // so that its text is hashed once.
    QString lastPage;
    qint64 lastPageID = -1;
    reader.ForEachRow(QStringLiteral("SELECT PARENTID, ") +
                          TResultDBReader::SplitText(QStringLiteral("PARENTURL"), QStringLiteral("PARENTURL")) +
                          QStringLiteral(" FROM AnalyseResultParentURLTable"),
                      {}, [&](const QSqlQuery &query) {
                          if (query.value(0).isNull())
                              return true;
                          const QString page = TResultDBReader::JoinedText(query, 1).toString();
                          if (page != lastPage || lastPageID == -1) {
                              lastPage = page;
                              lastPageID = -1;
                              if (indexed) {
                                  const auto found = rowByHash.find(URLHash(page));
                                  if (found != rowByHash.end())
                                      lastPageID = found->second;
                              } else {
                                  const auto found = rowByText.find(page);
                                  if (found != rowByText.end())
                                      lastPageID = found->second;
                              }
                          }
                          if (lastPageID == -1)
                              return true;
                          graph.Out[lastPageID].push_back(query.value(0).toLongLong());
                          ++graph.LinkCount;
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
