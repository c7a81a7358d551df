#pragma once
// The columns the result view can show: the fifteen column keys of the
// settings, in the view's order. The first three come from the crawl records
// and keep the headers of their design; the others come from the result
// database (the server retries also from the records while a crawl runs) and
// are captioned in the loaded language.

#include <QList>
#include <QString>
#include <QStringList>

enum TResultColumn {
    colURL,
    colHTTPStatus,
    colMimeType,
    colTitle,
    colKeywords,
    colDescription,
    colRobots,
    colPageRank,
    colInternalLinks,
    colExternalLinks,
    colIncomingLinks,
    colDataSize,
    colAnalysisTime,
    colServerInfo,
    colServerRetries,
    ResultColumnCount
};

struct TResultColumnInfo
{
    const char *Key;       // the key stored in the settings ("sColumnURL")
    const char *DBColumn;  // the column of AnalyseResultURLTable; nullptr when not read from there
    bool Numeric;          // sorted and aligned as a number
    int DesignWidth;       // width in pixels before it is fitted to its header
};

const TResultColumnInfo &ResultColumnInfo(int column);
// The column of a settings key; -1 for a key that names no column.
int ResultColumnOfKey(const QString &key);
// Columns whose values the result database holds (the referring links included).
bool IsDatabaseColumn(int column);
// Columns that read something from the result database: the database columns,
// and the status column for why a URL got no answer (its FAILUREREASON).
bool ReadsFromDatabase(int column);
// The header text: the design texts "URL", "HTTP Status" and "Mime Type" for
// the first three, the key's caption in the loaded language for the others.
QString ResultColumnCaption(int column);

// Which columns are shown, from the settings' two lists: a column is shown when
// its key is among the selected items. Keys that name no column are ignored.
QList<bool> ShownColumnsFromChoice(const QStringList &selected);
// The two lists for a choice: the keys of the shown columns and of the hidden
// ones, each sorted as the settings keep them.
void ChoiceFromShownColumns(const QList<bool> &shown, QStringList &selected, QStringList &available);
