#pragma once
// The filter above the result view: a status class and a text. A row passes
// when its status is of the class and the text occurs (letter case ignored) in
// its URL or in one of the searched columns.

#include "engine/uCrawlRecords.h"

#include <QList>
#include <QString>
#include <QStringMatcher>

enum TStatusClass { scAll, sc2xx, sc3xx, sc4xx, sc5xx, scNoAnswer };

// A URL that was fetched (or given up) without any answer: no host, connection
// refused, timed out (its HTTP status stays -1), or whose answer broke off
// after the status (it keeps that status; see ufsTransferFailed).
bool IsNoAnswer(const TURLNodeTreeData &record);
bool IsOfStatusClass(const TURLNodeTreeData &record, TStatusClass statusClass);

class TResultFilter
{
public:
    TResultFilter(TStatusClass statusClass = scAll, const QString &text = QString());

    TStatusClass StatusClass() const { return FStatusClass; }
    const QString &Text() const { return FText; }
    bool IsActive() const { return FStatusClass != scAll || !FText.isEmpty(); }
    // The text is found in text, letter case ignored.
    bool MatchesText(const QString &text) const { return FMatcher.indexIn(text) >= 0; }

    // cellText(record, column) answers the text of a searched column.
    template <typename TCellText>
    bool Accepts(const TURLNodeTreeData &record, const QList<int> &searchedColumns, TCellText &&cellText) const
    {
        if (!IsOfStatusClass(record, FStatusClass))
            return false;
        if (FText.isEmpty() || MatchesText(record.URL))
            return true;
        for (int column : searchedColumns)
            if (MatchesText(cellText(record, column)))
                return true;
        return false;
    }

    bool operator==(const TResultFilter &other) const
    {
        return FStatusClass == other.FStatusClass && FText == other.FText;
    }

private:
    TStatusClass FStatusClass;
    QString FText;
    QStringMatcher FMatcher; // prepared once for the many rows
};
