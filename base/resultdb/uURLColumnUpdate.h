#pragma once
// Writes one integer column of many URL rows, found by their IDs, in one
// transaction: the values a crawl works out only once every row exists (the
// click depth). Nothing is kept when a write fails.

#include "routines/uErrors.h"

#include <QString>

#include <utility>
#include <vector>

namespace URLColumnUpdate {

// Rows updated by one statement (EXECUTE BLOCK): the engine pays a fixed
// price per statement it runs.
inline constexpr int RowsPerBlock = 128;

// Sets `column` of AnalyseResultURLTable to each value for the row of its ID,
// through the connection definition `definitionName`. `column` must be one of
// ResultDBSchema::AddedColumns of that table (else nothing is written and the
// call fails).
TStatus Write(const QString &definitionName, const char *column, const std::vector<std::pair<qint64, qint32>> &values);

} // namespace URLColumnUpdate
