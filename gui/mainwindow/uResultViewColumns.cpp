/*
 * Ties each result column to a checkable action and to the column's hidden state in the view, and
 * reads the database columns' values in the background. The constructor adopts or makes one action
 * per column. ApplyChoice and StoreChoice move the choice between the view and the settings lists.
 * LoadValues records the file and calls StartLoading, which starts one TResultExtraLoader for the
 * shown database columns not loaded yet. The loader's finished signal comes back queued to
 * LoaderFinished, which gives the values to the model and calls StartLoading again. A non-null
 * FLoader means a read is running, and StartLoading never starts a second one.
 */
#include "mainwindow/uResultViewColumns.h"

#include "resultview/uResultColumns.h"
#include "resultview/uResultExtraValues.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"

#include <QAction>
#include <QHeaderView>

TResultViewColumns::TResultViewColumns(TResultTreeView *view, TResultViewModel *model,
                                       const QList<QAction *> &firstActions, QObject *parent)
    : QObject(parent), FView(view), FModel(model)
{
    for (int column = 0; column < ResultColumnCount; ++column) {
        // A position beyond firstActions, or a null entry in it, gets an action made here with
        // this object as its parent.
        QAction *action = column < firstActions.size() ? firstActions[column] : nullptr;
        if (!action) {
            action = new QAction(this);
            action->setObjectName(QStringLiteral("acColumn") +
                                  QString::fromLatin1(ResultColumnInfo(column).Key).mid(7)); // after "sColumn"
        }
        action->setCheckable(true);
        action->setChecked(true);
        // The action's tick flips when it is triggered; the column follows it.
        connect(action, &QAction::triggered, this, [this, column] { ColumnToggled(column); });
        FActions << action;
        FView->header()->resizeSection(column, ResultColumnInfo(column).DesignWidth);
    }
}

TResultViewColumns::~TResultViewColumns() = default;

QList<int> TResultViewColumns::ShownColumns() const
{
    QList<int> shown;
    for (int column = 0; column < ResultColumnCount; ++column)
        if (!FView->isColumnHidden(column))
            shown << column;
    return shown;
}

void TResultViewColumns::ApplyChoice(const QStringList &selected)
{
    QList<bool> shown = ShownColumnsFromChoice(selected);
    // A list always shows at least its URLs.
    if (!shown.contains(true))
        shown[colURL] = true;
    for (int column = 0; column < ResultColumnCount; ++column) {
        // The tick and the hidden state are set together so the menu and the view agree.
        // setChecked does not emit triggered, so ColumnToggled does not run here.
        FActions[column]->setChecked(shown[column]);
        FView->setColumnHidden(column, !shown[column]);
    }
}

void TResultViewColumns::StoreChoice(TApplicationSettingsObject &settings) const
{
    QList<bool> shown;
    for (int column = 0; column < ResultColumnCount; ++column)
        shown << !FView->isColumnHidden(column);
    ChoiceFromShownColumns(shown, settings.FSelectedTableItems, settings.FAvailableTableItems);
}

void TResultViewColumns::ColumnToggled(int column)
{
    const bool show = FActions[column]->isChecked();
    // Example: with only column 2 shown, unticking it makes ShownColumns() equal {2}, so the tick
    // is put back and nothing else happens.
    if (!show && ShownColumns() == QList<int>{column}) {
        // The last column shown stays: an empty list would look like no results.
        FActions[column]->setChecked(true);
        return;
    }
    FView->setColumnHidden(column, !show);
    if (show)
        FitHeader(column);
    emit ChoiceChanged();
    // Hiding a column never starts a read. Showing a database column starts one only after
    // LoadValues has given a file name.
    if (show && ReadsFromDatabase(column) && !FFileName.isEmpty())
        StartLoading();
}

void TResultViewColumns::FitHeader(int column)
{
    QHeaderView *header = FView->header();
    if (header->isSectionHidden(column))
        return;
    // This only ever widens: a section the user made wider than its hint keeps its width.
    const int needed = header->sectionSizeHint(column);
    if (header->sectionSize(column) < needed)
        header->resizeSection(column, needed);
}

void TResultViewColumns::ApplyTexts()
{
    FModel->HeaderTextsChanged();
    for (int column = 0; column < ResultColumnCount; ++column) {
        const QString caption = ResultColumnCaption(column);
        FActions[column]->setText(caption);
        FActions[column]->setToolTip(caption);
        FitHeader(column);
    }
}

void TResultViewColumns::LoadValues(const QString &fileName, const QString &password)
{
    // Only a different file stops the running read and forgets the old one. For the same file the
    // running read continues, and StartLoading returns early while it runs.
    if (fileName != FFileName)
        ForgetValues();
    FFileName = fileName;
    FPassword = password;
    StartLoading();
}

void TResultViewColumns::ForgetValues()
{
    const bool wasLoading = IsLoading();
    FLoader.reset(); // asks the thread to stop and waits for it
    FFileName.clear();
    // LoadingChanged(false) is emitted only if a read was running, so listeners always see a true
    // followed by a false.
    if (wasLoading)
        emit LoadingChanged(false);
}

void TResultViewColumns::StartLoading()
{
    if (FLoader || FFileName.isEmpty())
        return; // a read in progress looks for further columns when it ends
    QList<int> missing;
    // Only shown columns are read. Hidden database columns wait until ColumnToggled shows them.
    for (int column : ShownColumns())
        if (ReadsFromDatabase(column) && !FModel->ExtraValues().IsLoaded(column))
            missing << column;
    if (missing.isEmpty())
        return;
    FLoader = std::make_unique<TResultExtraLoader>(FFileName, FPassword, missing);
    // The queued connection makes LoaderFinished run on this object's thread. A queued call that
    // arrives after WaitForValues has already handled that loader finds FLoader empty, or a new
    // loader still running, and returns.
    connect(FLoader.get(), &QThread::finished, this, &TResultViewColumns::LoaderFinished, Qt::QueuedConnection);
    emit LoadingChanged(true);
    FLoader->start();
}

void TResultViewColumns::LoaderFinished()
{
    if (!FLoader || !FLoader->isFinished())
        return; // a loader that was stopped meanwhile
    // FLoader is emptied before any signal is emitted, so IsLoading is already false for
    // listeners. The loader is destroyed when this function returns.
    const std::unique_ptr<TResultExtraLoader> loader = std::move(FLoader);
    // On an error the columns stay unread and no new read starts until the next LoadValues or a
    // column is shown.
    if (!loader->Error().isEmpty()) {
        emit LoadingChanged(false);
        emit LoadFailed(loader->Error());
        return;
    }
    FModel->MergeExtraValues(std::move(loader->Values()));
    emit LoadingChanged(false);
    StartLoading(); // columns shown while this read ran
}

void TResultViewColumns::WaitForValues()
{
    // Each pass waits for the running loader and handles its end at once. LoaderFinished may start
    // a read for columns shown meanwhile, which the loop then waits for too. An error leaves
    // FLoader empty and ends the loop.
    while (FLoader) {
        FLoader->wait();
        LoaderFinished();
    }
}
