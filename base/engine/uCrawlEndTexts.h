#pragma once
// What the hosts of a crawl (window and command line) say when it ends for a
// reason other than its own end or the user's stop.

#include <QString>

// The result file could not be written; reason is the database engine's text.
QString CrawlWriteFailureText(const QString &fileName, const QString &reason);
