// The main window's result list beyond its first three columns: the column
// choice of the header menu, the values read from the result database, the
// filter above the list, and opening a result file named at start-up.

#include "mainwindow/ufrmQuillet.h"

#include "engine/uDomainCrawler32.h"
#include "mainwindow/uResultFilterBar.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewColumns.h"
#include "mainwindow/uResultViewModel.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

void TfrmQuillet::CreateResultViewExtras(QVBoxLayout *structure)
{
    FFilterBar = new TResultFilterBar(pWebSiteStructure);
    structure->addWidget(FFilterBar);
    connect(FFilterBar, &TResultFilterBar::FilterChanged, this, &TfrmQuillet::ResultFilterChanged);

    FColumns = new TResultViewColumns(vstQuilletResults, FResultModel, {acURLColumn, acHTTPStatusColumn, acMIMETypeColumn},
                                      this);
    connect(FColumns, &TResultViewColumns::ChoiceChanged, this, [this] {
        FColumns->StoreChoice(*AppSettings);
        // A text filter looks into the columns shown.
        ResultFilterChanged();
    });
    connect(FColumns, &TResultViewColumns::LoadingChanged, this, [this](bool loading) {
        FFilterBar->SetNote(loading ? tr("Reading the column values ...") : QString());
        if (!loading)
            UpdateFilterCounts();
    });
    connect(FColumns, &TResultViewColumns::LoadFailed, this, [this](const QString &message) {
        FFilterBar->SetNote(tr("The column values could not be read: %1").arg(message));
    });
}

void TfrmQuillet::ResultFilterChanged()
{
    FResultModel->SetFilter(FFilterBar->Filter(), FColumns->ShownColumns());
    UpdateFilterCounts();
    UpdateButtons();
}

void TfrmQuillet::UpdateFilterCounts()
{
    FFilterBar->SetCounts(FResultModel->rowCount(), FResultModel->RecordCount());
    vstQuilletResults->SetEmptyText(FResultModel->RecordCount() > 0
                                        ? tr("No entry of the result URL list matches the filter.")
                                        : tr("There are currently no entries in the result URL list."));
}

void TfrmQuillet::ApplyAutoSort()
{
    FResultModel->SetAutoSort(AppSettings->FAutoSort);
    if (AppSettings->FAutoSort)
        vstQuilletResults->header()->setSortIndicator(FResultModel->SortColumn(), FResultModel->SortOrder());
}

void TfrmQuillet::LoadColumnValues()
{
    // Read once the crawl is complete: while it runs, its writers still fill the rows.
    if (Crawler().FStatus != csIdle || FShownFile.isEmpty() || FResultModel->RecordCount() == 0)
        return;
    FColumns->LoadValues(FShownFile, Crawler().FDatabasePassword);
}

void TfrmQuillet::OpenResultFileArgument(const QString &argument)
{
    if (argument.isEmpty())
        return;
    // The desktop may hand over a file URL; a path is taken from the working folder.
    const QUrl url(argument);
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    LoadAnalyseDB(QFileInfo(QDir::current(), path).absoluteFilePath());
}
