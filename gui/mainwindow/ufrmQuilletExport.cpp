// The main window's "Export list ...": asks for a file, writes the URL rows
// shown (filtered and in their order) or the crawl's link rows to it
// (uResultListExport.h) with a progress window that can cancel, and says how
// many rows went to which file, or clearly why that failed.

#include "mainwindow/ufrmQuillet.h"

#include "engine/uDomainCrawler32.h"
#include "localisation/uGlobalResStrings.h"
#include "common/uMessageDialogs.h"
#include "mainwindow/uResultViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The save dialog: four filters, two contents in two formats; the chosen
// filter decides what is written.
TfrmQuillet::TExportChoice AskForExportFile(QWidget *parent, const QString &proposedFile)
{
    struct TFilter
    {
        QString Text;
        TExportContent Content;
    };
    const TFilter filters[] = {
        {TfrmQuillet::tr("URL list, CSV") + QStringLiteral(" (*.csv)"), ecURLRows},
        {TfrmQuillet::tr("URL list, JSON Lines") + QStringLiteral(" (*.jsonl)"), ecURLRows},
        {TfrmQuillet::tr("Link list, CSV") + QStringLiteral(" (*.csv)"), ecLinkRows},
        {TfrmQuillet::tr("Link list, JSON Lines") + QStringLiteral(" (*.jsonl)"), ecLinkRows},
    };
    QStringList names;
    for (const TFilter &f : filters)
        names << f.Text;
    QFileDialog dialog(parent, TfrmQuillet::tr("Export list"), proposedFile);
    dialog.setNameFilters(names);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("*.jsonl")) ? QStringLiteral("jsonl") : QStringLiteral("csv"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const qsizetype chosen = names.indexOf(dialog.selectedNameFilter());
    return {dialog.selectedFiles().first(), chosen >= 0 ? filters[chosen].Content : ecURLRows};
}

} // namespace

void TfrmQuillet::acExportListExecute()
{
    const QString database = Crawler().FResultDataBaseFileName;
    if (FResultModel->rowCount() == 0 || database.isEmpty() || !QFileInfo(database).isFile()) {
        ShowMessageDialog(this, mkError,
                          GlobalResString("There is no domain data available. Make an analysis or load an analysis "
                                          "database to use this feature!"));
        return;
    }
    const QString proposed = AppSettings->ReportsFolder + QLatin1Char('/') +
                             QFileInfo(database).completeBaseName() + QStringLiteral(".csv");
    const TExportChoice choice =
        FChooseExportFile ? FChooseExportFile(proposed) : AskForExportFile(this, proposed);
    if (choice.File.isEmpty())
        return;

    // The URL list as it is shown: the rows the filter lets through, in their order.
    std::vector<qint32> shownIDs;
    if (choice.Content == ecURLRows) {
        shownIDs.reserve(size_t(FResultModel->rowCount()));
        for (int row = 0; row < FResultModel->rowCount(); ++row)
            if (const TURLNodeTreeData *record = FResultModel->Record(row))
                shownIDs.push_back(record->DataSetID);
    }

    QProgressDialog progress(tr("Exporting the list ..."), GlobalResString("Cancel"), 0, 1000, this);
    progress.setWindowTitle(tr("Export list"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const TExportResult result = ResultListExport::Export(
        database, choice.File, choice.Content,
        [&progress](qint64 written, qint64 total) {
            progress.setValue(int(total > 0 ? std::min<qint64>(1000, written * 1000 / total) : 0));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        AppSettings->FDatabasePassword, choice.Content == ecURLRows ? &shownIDs : nullptr);
    progress.close();
    if (!result.OK && !result.Cancelled)
        ShowMessageDialog(this, mkError, result.Error);
    else if (result.OK)
        ShowMessageDialog(this, mkInformation,
                          tr("%n row(s) written to \"%1\".", nullptr, int(std::min<qint64>(result.Rows, INT_MAX)))
                              .arg(QDir::toNativeSeparators(choice.File)));
    UpdateButtons();
}
