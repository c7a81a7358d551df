#pragma once
// How often each title, description and keyword occurs on a site, for the
// usage pages of the analysis report. Widgets-free.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The words of a keywords tag: split at commas and line breaks; blanks, tabs
// and line breaks before a word are dropped, blanks after it stay; empty
// words are dropped. A word that starts with a single or double quote runs to
// the closing quote, commas included, and keeps its quotes (a quote that is
// never closed, or one inside a word like men's, is an ordinary character).
QStringList SplitReportKeywords(const QString &keywords);

// A usage list: texts compared without regard to letter case, each kept in
// the form in which it was first met, with the number of times it was added.
class TReportUsageList
{
public:
    struct TEntry
    {
        QString Text;
        int Counter = 1;
    };

    // Counts text once more (a new entry starts at 1); empty texts are ignored.
    void Add(const QString &text);
    // The entries in alphabetical order, letter case ignored.
    std::vector<TEntry> Entries() const;
    int Count() const { return int(FEntries.size()); }
    void Clear();

private:
    std::vector<TEntry> FEntries;
    QHash<QString, qsizetype> FIndex; // case-folded text -> entry
};
