#pragma once
// quillet-cli export: the result list of a crawl as CSV or JSON Lines.

#include <QStringList>

// args are the words after "export": DATABASE --out FILE [--links]. Returns
// the program's exit status (TCliCrawl's ExitOK, ExitFailure, ExitBadInput);
// on success the written file's full path is the last line on standard output.
int RunExport(const QStringList &args);
