#pragma once
// The crawl's scheduler: walks the result dictionary over and over, hands every
// waiting URL to an idle worker and, after a walk that leaves the crawl
// looking finished, asks the main window to apply the end-of-crawl rule.

#include "engine/uCrawlRecords.h"

#include <QObject>
#include <QThread>

class TDomainCrawler;

class TURLDistributor : public QThread
{
public:
    TURLDistributor(QObject *FormHandle, TDomainCrawler &crawler);
    ~TURLDistributor() override;

    QObject *FFormHandle;
    QString FCurrentRootURL;
    TURLNodeTreeData *FCurrentItem = nullptr;

protected:
    void run() override;
    void Execute();

private:
    TDomainCrawler &FCrawler;
    // The crawl's URL limit, taken at creation (0: none).
    const qint64 FMaxAnalysisItems;
    // Asks the main window for the end-of-crawl rule when the rule would stop
    // the crawl now; every change of the counters is followed by a walk.
    void AskWhetherDone();
    // Hands a record to the first idle worker; false when termination came first.
    bool HandOver(TURLNodeTreeData *record);
};
