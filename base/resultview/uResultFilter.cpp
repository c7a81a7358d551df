/*
 * The status-class tests here work on crawl records, and TResultFilter::Accepts calls
 * IsOfStatusClass before its URL-set and text checks.
 */
#include "resultview/uResultFilter.h"

bool IsNoAnswer(const TURLNodeTreeData &record)
{
    const bool asked = record.URLStatus == usAnalysed || record.URLStatus == usFailed;
    // Only URLs that were analysed or failed count, so a queued URL still at -1 is not "no
    // answer".
    return asked && (record.URLHttpStatus == -1 || record.URLFailureStatus == ufsTransferFailed);
}

bool IsOfStatusClass(const TURLNodeTreeData &record, TStatusClass statusClass)
{
    const int status = record.URLHttpStatus;
    // A status whose answer broke off counts as no answer only, as in the crawl's summary.
    if (record.URLFailureStatus == ufsTransferFailed && statusClass != scAll)
        return statusClass == scNoAnswer;
    switch (statusClass) {
    case sc2xx:
        return status >= 200 && status < 300;
    case sc3xx:
        return status >= 300 && status < 400;
    case sc4xx:
        return status >= 400 && status < 500;
    case sc5xx:
        return status >= 500 && status < 600;
    case scNoAnswer:
        return IsNoAnswer(record);
    case scAll:
    default:
        return true;
    }
}

TResultFilter::TResultFilter(TStatusClass statusClass, const QString &text)
    : FStatusClass(statusClass), FText(text), FMatcher(text, Qt::CaseInsensitive)
{
}

TResultFilter::TResultFilter(TStatusClass statusClass, const QString &text, const QSet<QString> &urls)
    : TResultFilter(statusClass, text)
{
    // The flag is set even for an empty set, so an empty set lets no row pass.
    FURLs = urls;
    FHasURLSet = true;
}
