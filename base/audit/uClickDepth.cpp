#include "audit/uClickDepth.h"

#include "resultdb/uResultDBReader.h"

#include <QSqlQuery>

#include <algorithm>
#include <deque>

TLinkGraph ReadLinkGraph(TResultDBReader &reader)
{
    TLinkGraph graph;
    // A link row names its page by the page's row ID (PARENTID) and its target
    // by text (URL): the target's row is found by the text's hash, which the
    // link row holds too (or by the text itself in files without URLHASH).
    // Only numbers are read then, no blob.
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
    // A page's link rows are written together: its targets are gathered and
    // kept once the next page begins, each target once and in a vector of
    // their exact number (a crawl of a million pages has tens of millions of
    // link rows).
    qint64 page = -1;
    std::vector<qint64> targets;
    const auto keepTargets = [&] {
        if (targets.empty())
            return;
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        std::vector<qint64> &out = graph.Out[page];
        out.insert(out.end(), targets.begin(), targets.end());
        targets.clear();
    };
    const QString target = indexed ? QStringLiteral("URLHASH")
                                   : TResultDBReader::SplitText(QStringLiteral("URL"), QStringLiteral("URL"));
    reader.ForEachRow(QStringLiteral("SELECT PARENTID, ") + target + QStringLiteral(" FROM AnalyseResultParentURLTable"),
                      {}, [&](const QSqlQuery &query) {
                          const QVariant linkPage = query.value(0);
                          if (linkPage.isNull())
                              return true;
                          qint64 targetID = -1;
                          if (indexed) {
                              const auto found = rowByHash.find(query.value(1).toLongLong());
                              if (found != rowByHash.end())
                                  targetID = found->second;
                          } else {
                              const auto found = rowByText.find(TResultDBReader::JoinedText(query, 1).toString());
                              if (found != rowByText.end())
                                  targetID = found->second;
                          }
                          if (targetID == -1)
                              return true;
                          if (linkPage.toLongLong() != page) {
                              keepTargets();
                              page = linkPage.toLongLong();
                          }
                          targets.push_back(targetID);
                          ++graph.LinkCount;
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
