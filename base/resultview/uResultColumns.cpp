/*
 * A fixed table of the fifteen result-view columns backs every lookup here, with the TResultColumn
 * value serving as the index. Settings keys map to indexes by a case-insensitive search, and
 * indexes map to database columns and captions. The settings' selected and available key lists
 * convert to and from one shown flag per column.
 */
#include "resultview/uResultColumns.h"

#include "settings/uAppSettingsObject.h"
#include "localisation/uGlobalResStrings.h"

#include <array>

namespace {

// The entries must stay in the order of TResultColumn, because a column's enum value is its
// position here.
const std::array<TResultColumnInfo, ResultColumnCount> Columns = {{
    {"sColumnURL", nullptr, false, 800},
    {"sColumnHTTPStatus", nullptr, true, 92},
    {"sColumnURLMimeType", nullptr, false, 175},
    {"sColumnURLTitleTag", "TITLE", false, 220},
    {"sColumnURLKeywords", "KEYWORDS", false, 160},
    {"sColumnURLDescription", "DESCRIPTION", false, 240},
    {"sColumnSiteRobotsTag", "ROBOTS", false, 120},
    {"sColumnPageRank", "PAGERANK", true, 80},
    {"sColumnURLInternalLinks", "INTERNALLINKS", true, 90},
    {"sColumnURLExternalLinks", "EXTERNALLINKS", true, 90},
    {"sColumnURLIncomingLinks", nullptr, true, 90},
    {"sColumnURLDataSize", "SITESIZE", true, 90},
    {"sColumnAnalysisTime", "ANALYSISTIME", true, 90},
    {"sColumnURLServerInfo", "SERVER", false, 160},
    {"sColumnServerRetries", "RETRYCOUNT", true, 90},
}};

} // namespace

const TResultColumnInfo &ResultColumnInfo(int column)
{
    // at() throws std::out_of_range for a column outside 0 to 14; the other lookups check the
    // range and answer a default instead.
    return Columns.at(size_t(column));
}

int ResultColumnOfKey(const QString &key)
{
    // This is a linear search over fifteen keys with case ignored, so "SCOLUMNURL" finds column 0.
    for (size_t i = 0; i < Columns.size(); ++i)
        if (key.compare(QLatin1String(Columns[i].Key), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool IsDatabaseColumn(int column)
{
    // The incoming-links column has no DBColumn because it is counted from link rows, yet its
    // values still come from the database.
    return column == colIncomingLinks || (column >= 0 && column < ResultColumnCount && Columns[size_t(column)].DBColumn);
}

bool ReadsFromDatabase(int column)
{
    return column == colHTTPStatus || IsDatabaseColumn(column);
}

QString ResultColumnCaption(int column)
{
    switch (column) {
    case colURL:
        return QStringLiteral("URL");
    case colHTTPStatus:
        return QStringLiteral("HTTP Status");
    case colMimeType:
        return QStringLiteral("Mime Type");
    default:
        // Out-of-range numbers get an empty caption.
        return column > 0 && column < ResultColumnCount
                   ? GetResStringFromTableRow(QLatin1String(Columns[size_t(column)].Key))
                   : QString();
    }
}

QList<bool> ShownColumnsFromChoice(const QStringList &selected)
{
    // Every column starts hidden. Unknown keys (-1) are skipped, and a repeated key only sets the
    // same flag again.
    QList<bool> shown(ResultColumnCount, false);
    for (const QString &key : selected) {
        const int column = ResultColumnOfKey(key);
        if (column >= 0)
            shown[column] = true;
    }
    return shown;
}

void ChoiceFromShownColumns(const QList<bool> &shown, QStringList &selected, QStringList &available)
{
    selected.clear();
    available.clear();
    for (int column = 0; column < ResultColumnCount; ++column)
        AddToSortedList(shown.value(column) ? selected : available, QLatin1String(Columns[size_t(column)].Key));
}
