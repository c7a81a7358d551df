/*
 * Makes an analysis, domain or URL report of a result database and writes it to a file whose
 * extension picks the format. It checks the words, then the kind, the --url / kind combination,
 * the language, the extension and whether the database exists, all before any work is done. Next
 * it loads the German or English texts and generates the report through a TReportDataModule. Then
 * it either saves the report as a .qlr file or exports it as one or more files, and it checks for
 * an interrupt before the output and during the export.
 */
#include "quillet-cli/uCliReport.h"

#include "application/uApplicationServices.h"
#include "settings/uAppSettingsObject.h"
#include "reports/uReportMessages.h"
#include "quillet-cli/uCliArguments.h"
#include "quillet-cli/uCliCrawl.h"
#include "localisation/uGlobalResStrings.h"
#include "reports/uReportDecoration.h"
#include "reports/uReportExport.h"
#include "reports/uReportFile.h"
#include "reports/uReportGenerator.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Printed after an unknown argument or kind, and when KIND, DATABASE or --out is missing.
const char *ReportUsage = "Usage: quillet-cli report {analysis|domain|url} DATABASE --out FILE [--url URL] [--lang de|en]";

} // namespace

int RunReportCommand(const QStringList &args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    QString kindName, database, outFile, url, language;
    bool urlGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (OptionValue(args, i, "--out", outFile) || OptionValue(args, i, "--lang", language))
            continue;
        if (OptionValue(args, i, "--url", url)) {
            urlGiven = true;
            continue;
        }
        // The first plain word is the kind and the second is DATABASE; a third plain word is
        // unknown.
        if (!a.startsWith(QLatin1String("--")) && kindName.isEmpty()) {
            kindName = a;
        } else if (!a.startsWith(QLatin1String("--")) && database.isEmpty()) {
            database = a;
        } else {
            err << "Unknown argument: " << a << Qt::endl << ReportUsage << Qt::endl;
            return TCliCrawl::ExitBadInput;
        }
    }
    if (kindName.isEmpty() || database.isEmpty() || outFile.isEmpty()) {
        err << ReportUsage << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    TReportKind kind;
    if (kindName == QLatin1String("analysis")) {
        kind = rkAnalyseReportSpider;
    } else if (kindName == QLatin1String("domain")) {
        kind = rkDomainReportSpider;
    } else if (kindName == QLatin1String("url")) {
        kind = rkURLReportSpider;
    } else {
        err << "Unknown report \"" << kindName << "\": analysis, domain or url." << Qt::endl << ReportUsage << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    // urlGiven, not url.isEmpty(), catches "--url=" given with a report of another kind.
    if (urlGiven && kind != rkURLReportSpider) {
        err << "--url names the URL of a URL report; the " << kindName << " report covers the whole crawl." << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    if (!language.isEmpty() && language != QLatin1String("de") && language != QLatin1String("en")) {
        err << "Unknown language \"" << language << "\": de or en." << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    const std::optional<TReportExportFormat> format = ReportExportFormatForFile(outFile);
    if (!format) {
        err << "The file type of \"" << outFile
            << "\" is not known: the name must end in .pdf, .jpg, .bmp, .gif, .tif or .qlr." << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    if (!QFileInfo(database).isFile()) {
        err << "The result database \"" << database << "\" does not exist." << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }

    // The language of the report: the one asked for, else the settings' own.
    if (!language.isEmpty())
        AppSettings->FCurrentLanguageID = language == QLatin1String("de") ? lIdGerman : lIdEnglish;
    // Runs after the optional --lang override, so the texts loaded match the report's language.
    if (AppSettings->FCurrentLanguageID == lIdGerman)
        LoadGermanTexts();
    else
        LoadEnglishTexts();

    // The data module lives only inside the block, which ends right after generation. From then on
    // only generation is used.
    TReportGeneration generation;
    {
        TReportDataModule data(AppSettings->TempFolder);
        data.DataBaseFile = QFileInfo(database).absoluteFilePath();
        data.URL = url;
        data.ID = -1;
        generation = GenerateReport(data, kind, ReportDecoration(AppSettings->FCurrentLanguageID));
    }
    for (const QString &warning : generation.Warnings)
        err << "Warning: " << warning << Qt::endl;
    if (!generation.Report) {
        err << generation.Error << Qt::endl;
        // A URL with no row in the database counts as bad input (2); any other generation error is
        // a failure (1).
        return generation.NoURLRow ? TCliCrawl::ExitBadInput : TCliCrawl::ExitFailure;
    }

    // Ctrl-C or SIGTERM while the report was made, or between its pages: no file.
    const auto cancelled = [&err] {
        err << ReportExportCancelledText() << Qt::endl;
        return TCliCrawl::ExitCancelled;
    };
    if (TApplicationServices::InterruptPending())
        return cancelled();
    const QString target = QFileInfo(outFile).absoluteFilePath();
    QStringList written;
    // A .qlr file is saved as one file. The other formats go through ExportReport, which can write
    // several files.
    if (*format == refSavedReport) {
        if (const TStatus saved = SaveReportFile(*generation.Report, target); !saved.Ok()) {
            err << saved.Error() << Qt::endl;
            return TCliCrawl::ExitFailure;
        }
        written << target;
    } else {
        TReportExportOptions options;
        // Returning false stops the export between pages.
        options.Progress = [](int, int) { return !TApplicationServices::InterruptPending(); };
        const TResult<QStringList> result = ExportReport(*generation.Report, target, *format, options);
        // A failed export while an interrupt is pending counts as cancelled, not as an export
        // error.
        if (!result.Ok() && TApplicationServices::InterruptPending())
            return cancelled();
        if (!result.Ok()) {
            err << result.Error() << Qt::endl;
            return TCliCrawl::ExitFailure;
        }
        // Image formats may give one file per page, so several paths can be printed.
        written = result.Value();
    }
    // The page count goes to standard error, so standard output holds only paths.
    err << "Report pages: " << generation.Report->Pages.size() << Qt::endl;
    for (const QString &file : written)
        out << QFileInfo(file).absoluteFilePath() << Qt::endl;
    return TCliCrawl::ExitOK;
}
