#pragma once
// quillet-cli report: the analysis, domain or URL report of a crawl, exported
// as the report window exports it (PDF, JPEG, BMP, GIF, TIFF or a saved
// report), made by the same code as the window's reports.

#include <QStringList>

// args are the words after "report": KIND DATABASE --out FILE [--url URL]
// [--lang de|en]. Needs a QApplication (pie charts; the offscreen platform is
// enough). Returns the program's exit status (TCliCrawl's ExitOK, ExitFailure,
// ExitBadInput); on success the written files' full paths are printed, one a
// line, the last line the last file.
int RunReportCommand(const QStringList &args);
