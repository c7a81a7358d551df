#pragma once
// Whether a file can be reopened as a crawl's result database, asked before
// the main window gives up what it shows for it.

#include "routines/uErrors.h"

#include <QString>

// Ok when fileName opens as a result database holding a crawl (its URL table
// and its domain row, which names the site); otherwise failed with why not, in
// the loaded language.
TStatus CheckResultDatabase(const QString &fileName, const QString &password);
