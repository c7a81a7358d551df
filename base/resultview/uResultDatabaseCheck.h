#pragma once
// Whether a file can be reopened as a crawl's result database, asked before
// the main window gives up what it shows for it.

#include <QString>

// Empty when fileName opens as a result database holding a crawl (its URL
// table and its domain row, which names the site); otherwise why not, in the
// loaded language.
QString ResultDatabaseRefusal(const QString &fileName, const QString &password);
