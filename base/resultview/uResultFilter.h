#pragma once
// The filter above the result view: a status class, a text and optionally a
// set of URLs (those of an issue the site audit found). A row passes when its
// status is of the class, its URL is in the set (when one is given) and the
// text occurs (letter case ignored) in its URL or in one of the searched columns.

#include "engine/uCrawlRecords.h"

#include <QList>
#include <QSet>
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
    // Lets only the rows of these URLs pass (besides the other conditions).
    TResultFilter(TStatusClass statusClass, const QString &text, const QSet<QString> &urls);

    TStatusClass StatusClass() const { return FStatusClass; }
    const QString &Text() const { return FText; }
    // The URLs a row must be one of; empty when HasURLSet() is false.
    const QSet<QString> &URLSet() const { return FURLs; }
    bool HasURLSet() const { return FHasURLSet; }
    bool IsActive() const { return FStatusClass != scAll || !FText.isEmpty() || FHasURLSet; }
    // The text is found in text, letter case ignored.
    bool MatchesText(const QString &text) const { return FMatcher.indexIn(text) >= 0; }

    // cellText(record, column) answers the text of a searched column.
    template <typename TCellText>
    bool Accepts(const TURLNodeTreeData &record, const QList<int> &searchedColumns, TCellText &&cellText) const
    {
        if (!IsOfStatusClass(record, FStatusClass))
            return false;
        if (FHasURLSet && !FURLs.contains(record.URL))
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
        return FStatusClass == other.FStatusClass && FText == other.FText && FHasURLSet == other.FHasURLSet &&
               FURLs == other.FURLs;
    }

private:
    TStatusClass FStatusClass;
    QString FText;
    QStringMatcher FMatcher; // prepared once for the many rows
    QSet<QString> FURLs;
    bool FHasURLSet = false; // an empty set lets no row pass
};
