/*
 * Picks the layout for a report kind and runs one report from data preparation to prepared pages.
 * GenerateReport prepares the data, fills the layout values from that data and from the settings,
 * attaches the kind's datasets and lets the engine prepare the pages. Caught failures become a
 * user message, and the data's connections are closed after both success and a caught failure.
 */
#include "reports/uReportGenerator.h"

#include "settings/uAppSettingsObject.h"
#include "reports/uReportEngine.h"

TReportLayout ReportLayoutOf(TReportKind kind, const TReportLayoutValues &values, const TReportDecoration &decoration)
{
    switch (kind) {
    case rkDomainReportSpider:
        return DomainReportSpider(values, decoration);
    case rkDomainReport:
        return DomainReport(values, decoration);
    case rkURLReportSpider:
        return URLReportSpider(values, decoration);
    case rkAnalyseReportSpider:
        break;
    }
    // rkAnalyseReportSpider and any value outside the listed kinds both end here.
    return AnalyseReportSpider(values, decoration);
}

TReportGeneration GenerateReport(TReportDataModule &data, TReportKind kind, const TReportDecoration &decoration)
{
    TReportGeneration result;
    data.GlobalSpiderListLengthBig = 30;
    data.GlobalSpiderListLengthSmall = 30;
    // Read once before preparing; without settings the top list size is 0.
    const int topX = AppSettings ? AppSettings->FReportPageRankTopX : 0;
    try {
        data.Prepare(kind);
        result.Warnings = data.Warnings();
        TReportLayoutValues values;
        values.ReportGeneratorMode = ReportGeneratorModeOf(kind);
        values.AnalyserMode = data.AnalyserMode;
        values.TempNeededSeconds = data.TempNeededSeconds;
        values.ReportPageRankTopX = topX;
        // Captures data by reference, so the resolver built from these values may only run while
        // data exists; PrepareReport runs inside this call.
        values.Translation = [&data](const QString &key) { return data.GetTextFromTranslationDB(key); };
        TReportLayout layout = ReportLayoutOf(kind, values, decoration);
        layout.Datasets = data.Datasets(kind, topX);
        result.Report = PrepareReport(layout);
    } catch (const EReportDataError &e) {
        // The first handler takes EReportDataError so that NoURLRow can be set from its kind; the
        // report stays empty in both handlers.
        result.NoURLRow = e.Kind() == EReportDataError::rdeNoURLRow;
        result.Error = ReportDatabasesNotAvailableText() + QLatin1Char('\n') + e.Detail();
    } catch (const std::exception &e) {
        result.Error = ReportDatabasesNotAvailableText() + QLatin1Char('\n') + QString::fromUtf8(e.what());
    }
    data.Close();
    return result;
}
