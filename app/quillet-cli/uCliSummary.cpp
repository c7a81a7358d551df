/*
 * Builds the crawl summary. SummariseCrawl counts the URLs of the crawler's in-memory dictionary
 * by status class under the dictionary's lock, and keeps a capped list of broken links. It then
 * looks up a linking page for each listed link, and a failure reason for the transfer failures, in
 * the result database. SummaryText turns the counts, the duration and the file name into the lines
 * written to standard error.
 */
#include "quillet-cli/uCliSummary.h"

#include "engine/uDomainCrawler32.h"
#include "routines/uGlobalRoutines.h"
#include "resultdb/uResultDBReader.h"

#include <QMutexLocker>

TCrawlSummary SummariseCrawl(const TDomainCrawler &crawler)
{
    TCrawlSummary summary;
    {
        TResultURLDictionary &dictionary = *crawler.ResultURLDictionary;
        // The lock is held for the whole loop, so the crawler cannot change the dictionary while
        // it is being counted.
        QMutexLocker locker(&dictionary.Lock);
        for (qsizetype i = 0; i < dictionary.Count(); ++i) {
            const TURLNodeTreeData &record = *dictionary.At(i);
            // URLs that were not analysed do not enter any status class.
            if (record.URLStatus != usAnalysed) {
                ++summary.NotAnalysed;
                continue;
            }
            const int status = record.URLHttpStatus;
            bool broken = false;
            // Checked before the status, so a failed transfer counts as "no answer" and broken
            // even when an HTTP status is set.
            const bool transferFailed = record.URLFailureStatus == ufsTransferFailed;
            if (transferFailed)
                ++summary.NoAnswer, broken = true;
            else if (status >= 200 && status <= 299)
                ++summary.Status2xx;
            else if (status >= 300 && status <= 399)
                ++summary.Status3xx;
            else if (status >= 400 && status <= 499)
                ++summary.Status4xx, broken = true;
            else if (status >= 500 && status <= 599)
                ++summary.Status5xx, broken = true;
            else if (record.URLFailureStatus == ufsBlockedByRobotsTxt)
                ++summary.BlockedByRobotsTxt;
            // Data URIs and faulty links were never requested.
            else if (status == -1 && record.URLFailureStatus != ufsEmbeddedData &&
                     record.URLFailureStatus != ufsFaultyLink)
                ++summary.NoAnswer, broken = true;
            if (!broken)
                continue;
            ++summary.BrokenLinkCount;
            // Every broken link is counted, but only the first MaxListedBrokenLinks are listed.
            if (summary.BrokenLinks.size() < TCrawlSummary::MaxListedBrokenLinks)
                summary.BrokenLinks.append({record.URL, status, QString(), transferFailed, QString()});
        }
    }
    // The database is opened only when there are links to look up and a file name exists.
    if (summary.BrokenLinks.isEmpty() || crawler.FResultDataBaseFileName.isEmpty())
        return summary;
    try {
        TResultDBReader db(crawler.FResultDataBaseFileName, crawler.FDatabasePassword);
        for (TCrawlSummary::TBrokenLink &link : summary.BrokenLinks) {
            // Only the first linking row's PARENTURL is kept.
            const auto rows = db.LinkRowsTo(link.URL, {QStringLiteral("PARENTURL")});
            if (!rows.empty())
                link.LinkedFrom = rows.front().value(QStringLiteral("PARENTURL")).toString();
            // A reason is looked up only for failed transfers.
            if (link.TransferFailed)
                if (const auto row = db.URLRowByURL(link.URL, {QStringLiteral("FAILUREREASON")}))
                    link.Reason = row->value(QStringLiteral("FAILUREREASON")).toString();
        }
    } catch (const std::exception &) {
        // Without the file the links are listed without their pages.
    }
    return summary;
}

QString SummaryText(const TCrawlSummary &s, qint64 seconds, const QString &file)
{
    QString text = QStringLiteral("URLs by status: 2xx %1, 3xx %2, 4xx %3, 5xx %4, no answer %5")
                       .arg(s.Status2xx)
                       .arg(s.Status3xx)
                       .arg(s.Status4xx)
                       .arg(s.Status5xx)
                       .arg(s.NoAnswer);
    if (s.BlockedByRobotsTxt > 0)
        text += QStringLiteral(", blocked by robots.txt %1").arg(s.BlockedByRobotsTxt);
    if (s.NotAnalysed > 0)
        text += QStringLiteral(", not analysed %1").arg(s.NotAnalysed);
    text += QLatin1Char('\n');
    if (s.BrokenLinkCount > 0) {
        // With BrokenLinkCount 25 and 10 links listed this gives "Broken links: 25, the first
        // 10:".
        text += s.BrokenLinkCount > s.BrokenLinks.size()
                    ? QStringLiteral("Broken links: %1, the first %2:\n").arg(s.BrokenLinkCount).arg(s.BrokenLinks.size())
                    : QStringLiteral("Broken links: %1\n").arg(s.BrokenLinkCount);
        for (const TCrawlSummary::TBrokenLink &link : s.BrokenLinks) {
            // A negative status, such as the -1 of a URL that got no answer, is shown as "no
            // answer".
            QString status = link.HTTPStatus < 0 ? QStringLiteral("no answer") : QString::number(link.HTTPStatus);
            if (link.TransferFailed)
                status += QStringLiteral(" incomplete");
            text += QStringLiteral("  %1  %2\n").arg(status, link.URL);
            if (!link.Reason.isEmpty())
                text += QStringLiteral("      %1\n").arg(link.Reason);
            if (!link.LinkedFrom.isEmpty())
                text += QStringLiteral("      linked from %1\n").arg(link.LinkedFrom);
        }
    } else {
        text += QStringLiteral("Broken links: none\n");
    }
    // SecondsToDurationText turns the seconds into the shown duration.
    text += QStringLiteral("Time: %1\n").arg(SecondsToDurationText(seconds));
    text += QStringLiteral("File: %1\n").arg(file);
    return text;
}
