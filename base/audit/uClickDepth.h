#pragma once
// Click depth: how many links a visitor follows from the start page to reach
// a URL, the shortest way (breadth-first over the link rows).

#include <QtGlobal>

#include <unordered_map>
#include <vector>

class TResultDBReader;

// Out[page's URL row ID] = the URL row IDs its links name, each once;
// LinkCount counts the link rows read, repeats included.
struct TLinkGraph
{
    std::unordered_map<qint64, std::vector<qint64>> Out;
    qint64 LinkCount = 0;
};

// The link rows of the file as a graph of URL row IDs. In files with URLHASH
// a link row's page is the row its PARENTID names and its target the row of
// its URLHASH, read without a text; in older files both are found by their
// texts (PARENTURL, URL). Links whose page or target has no row are left out.
TLinkGraph ReadLinkGraph(TResultDBReader &reader);

// Depth of every row reachable from `startID` (the start is 0); unreachable
// rows are absent.
std::unordered_map<qint64, int> ComputeClickDepths(qint64 startID, const TLinkGraph &graph);
