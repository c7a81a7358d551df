#pragma once
// The result view's columns as the user chooses them: one checkable action
// per column for the header menu, the choice kept in the settings' column
// lists, headers that always fit their captions, and the values of the
// database columns read on a thread of their own once a crawl's file is known.

#include "settings/uAppSettingsObject.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class TResultExtraLoader;
class TResultTreeView;
class TResultViewModel;

class TResultViewColumns : public QObject
{
    Q_OBJECT
public:
    // firstActions are the window's actions of the first columns (URL, status,
    // MIME type); the actions of the others are made here.
    TResultViewColumns(TResultTreeView *view, TResultViewModel *model, const QList<QAction *> &firstActions,
                       QObject *parent = nullptr);
    ~TResultViewColumns() override;

    // One action per column, by column.
    const QList<QAction *> &Actions() const { return FActions; }
    QList<int> ShownColumns() const;
    // Shows the columns whose keys are selected, hides the rest.
    void ApplyChoice(const QStringList &selected);
    void StoreChoice(TApplicationSettingsObject &settings) const;
    // Captions of the headers and actions in the loaded language; headers
    // narrower than their captions are widened.
    void ApplyTexts();

    // Reads the values of the shown database columns from the result database
    // fileName, for the columns not read from it yet; again for each column
    // shown later, until ForgetValues.
    void LoadValues(const QString &fileName, const QString &password);
    // Stops reading and forgets the file (a new crawl or reload begins).
    void ForgetValues();
    bool IsLoading() const { return FLoader != nullptr; }
    // Waits for a read in progress to end (tests, benchmarks).
    void WaitForValues();

signals:
    // The user showed or hid a column.
    void ChoiceChanged();
    // Reading begins (true) or ends (false).
    void LoadingChanged(bool loading);
    // The values could not be read; the database's message.
    void LoadFailed(const QString &message);

private:
    void ColumnToggled(int column);
    void FitHeader(int column);
    void StartLoading();
    void LoaderFinished();

    TResultTreeView *FView;
    TResultViewModel *FModel;
    QList<QAction *> FActions;
    QString FFileName;
    QString FPassword;
    std::unique_ptr<TResultExtraLoader> FLoader;
};
