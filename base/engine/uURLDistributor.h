#pragma once
// The crawl's scheduler: walks the result dictionary over and over, hands every
// waiting URL to an idle worker and asks the main window after each walk
// whether the crawl is finished.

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
    // Hands a record to the first idle worker; false when termination came first.
    bool HandOver(TURLNodeTreeData *record);
};
