#pragma once
// The click depth of every URL row reached from the start URL's row, worked
// out over the link rows and written into CLICKDEPTH when a crawl ends. Rows
// not reached keep NULL.

#include "routines/uErrors.h"

#include <QString>

struct TStoredClickDepths
{
    qint64 Rows = 0;  // rows given a depth
    qint64 Links = 0; // link rows between rows
    qint64 ReadMs = 0, ComputeMs = 0, WriteMs = 0;
};

// Reads the file `fileName` (a reader of its own) and writes through the
// connection definition `definitionName`, in one transaction: a failure
// leaves every row as it was.
TResult<TStoredClickDepths> StoreClickDepths(const QString &fileName, const QString &password,
                                             const QString &startURL, const QString &definitionName);
