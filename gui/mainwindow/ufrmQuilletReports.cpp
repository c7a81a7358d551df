// The main window's report actions: the analysis report, the report of the
// selected URL and the domain report of the crawl shown, each in the report
// window, shown modally.

#include "mainwindow/ufrmQuillet.h"

#include "engine/uDomainCrawler32.h"
#include "localisation/uGlobalResStrings.h"
#include "common/uMessageDialogs.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"
#include "reportwindow/ufrmReportGenerator.h"

#include <QItemSelectionModel>

namespace {

QString NoDomainDataText()
{
    return GlobalResString("There is no domain data available. Make an analysis or load an analysis database to use "
                           "this feature!");
}

} // namespace

void TfrmQuillet::acGenerateAnalysisReportExecute()
{
    if (Busy())
        return;
    if (FResultModel->rowCount() == 0) {
        ShowMessageDialog(this, mkError, NoDomainDataText());
        return;
    }
    ShowReportWindow([](TfrmReportGenerator &window) { window.GenerateAnalysisReportSpider(); });
}

void TfrmQuillet::acGenerateDomainReportExecute()
{
    // The domain row is written by the crawl: no report while a crawl or a reload runs.
    if (Busy() || Crawler().FStatus != csIdle)
        return;
    if (FResultModel->rowCount() == 0) {
        ShowMessageDialog(this, mkError, NoDomainDataText());
        return;
    }
    ShowReportWindow([](TfrmReportGenerator &window) { window.GenerateDomainReportSpider(); });
}

void TfrmQuillet::acGenerateURLReportExecute()
{
    if (Busy())
        return;
    if (FResultModel->rowCount() == 0) {
        ShowMessageDialog(this, mkError, NoDomainDataText());
        return;
    }
    const QModelIndexList selected =
        vstQuilletResults->selectionModel() ? vstQuilletResults->selectionModel()->selectedRows() : QModelIndexList();
    const TURLNodeTreeData *record = selected.size() == 1 ? FResultModel->Record(selected.first().row()) : nullptr;
    if (!record) {
        ShowMessageDialog(this, mkError, GlobalResString("Select an URL from the list first to use this feature."));
        return;
    }
    qint64 id = -1;
    QString url;
    {
        std::recursive_mutex *lock = Crawler().ResultURLDictionary ? &Crawler().ResultURLDictionary->Lock : nullptr;
        if (lock)
            lock->lock();
        id = record->DataSetID;
        url = record->URL;
        if (lock)
            lock->unlock();
    }
    ShowReportWindow([id, url](TfrmReportGenerator &window) {
        window.URL = url;
        window.ID = qint32(id);
        window.GenerateURLReportSpider();
    });
}
