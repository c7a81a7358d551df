#pragma once
// What the command line tells at the end of a crawl: the URLs per status
// class, the broken links with a page that links to each, the time and the file.

#include <QList>
#include <QString>

class TDomainCrawler;

struct TCrawlSummary
{
    qint64 Status2xx = 0, Status3xx = 0, Status4xx = 0, Status5xx = 0;
    // Requested, and no status came back (refused, no such host, time-out) or
    // the answer broke off after its status (closed early, too slow, too long).
    qint64 NoAnswer = 0;
    qint64 BlockedByRobotsTxt = 0; // never requested: the site's robots.txt disallows them
    qint64 NotAnalysed = 0; // still waiting when the crawl ended (URL limit, cancel)
    struct TBrokenLink
    {
        QString URL;
        int HTTPStatus = -1; // -1: no answer
        QString LinkedFrom;  // a page that links to it; empty when none is stored
        bool TransferFailed = false; // its status came, the rest of the answer did not
        QString Reason;      // why, for such a one (its FAILUREREASON)
    };
    // Links answered with 4xx or 5xx, not at all or not completely, in the order they were found.
    qint64 BrokenLinkCount = 0;
    QList<TBrokenLink> BrokenLinks; // the first MaxListedBrokenLinks
    static constexpr int MaxListedBrokenLinks = 10;
};

// Counts the crawl's records and looks up, in its result database, a page that
// links to each listed broken link. Call after the crawl has stopped.
TCrawlSummary SummariseCrawl(const TDomainCrawler &crawler);

// The summary as lines for standard error.
QString SummaryText(const TCrawlSummary &summary, qint64 seconds, const QString &file);
