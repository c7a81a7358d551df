#pragma once
// The columns of a crawl's settings row (AnalyseSettingsTable) and the
// controller field behind each: one table that the start of a crawl writes the
// row from and the reload of a stored crawl reads it back by.

#include "engine/uCrawlRecords.h"

#include <QString>
#include <QVariant>

#include <variant>
#include <vector>

class TDomainCrawler;

struct TSettingsRowColumn
{
    const char *Column;
    // Integers as they are; Booleans as 1 or 0 (read back: above 0 is true);
    // the URL limit as a 32-bit value; texts never as NULL.
    std::variant<QString TDomainCrawler::*, int TDomainCrawler::*, bool TDomainCrawler::*, qint64 TDomainCrawler::*,
                 TAnalyserMode TDomainCrawler::*>
        Field;
    // Written empty: a result file is passed around, secrets stay out of it.
    bool Secret = false;
    // Read back by the reload (the maximum link level is not: the current one stays).
    bool Reloaded = true;
};

namespace SettingsRow {
// Every column of AnalyseSettingsTable, in the table's order.
const std::vector<TSettingsRowColumn> &Columns();
// The value the row stores for the column.
QVariant Value(const TDomainCrawler &crawler, const TSettingsRowColumn &column);
// Puts a stored value (not NULL) back into the column's field.
void Read(TDomainCrawler &crawler, const TSettingsRowColumn &column, const QVariant &stored);
} // namespace SettingsRow
