#pragma once
// The filter above the result view: a status class and a text. A row passes
// when its status is of the class and the text occurs (letter case ignored) in
// its URL or in one of the searched columns.

#include "uCrawlRecords.h"

#include <QList>
#include <QString>

#include <functional>

enum TStatusClass { scAll, sc2xx, sc3xx, sc4xx, sc5xx, scNoAnswer };

// A URL that was fetched (or given up) without any answer: no host, connection
// refused, timed out. Its HTTP status stays -1.
bool IsNoAnswer(const TURLNodeTreeData &record);
bool IsOfStatusClass(const TURLNodeTreeData &record, TStatusClass statusClass);

struct TResultFilter
{
    TStatusClass StatusClass = scAll;
    QString Text;

    bool IsActive() const { return StatusClass != scAll || !Text.isEmpty(); }
    // cellText answers the text of a searched column for the record.
    bool Accepts(const TURLNodeTreeData &record, const QList<int> &searchedColumns,
                 const std::function<QString(const TURLNodeTreeData &, int)> &cellText) const;
    bool operator==(const TResultFilter &other) const = default;
};
