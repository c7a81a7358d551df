#pragma once
// The rows of the result view: one reference per crawl record, owned by the
// crawl controller's result dictionary. The model keeps no copy of a record's
// values; every cell is read from its record when it is shown. Crawl threads
// change a record's status fields under the dictionary's lock, so every read
// of a record here holds that lock for a moment. The database columns' values
// (TResultExtraValues) are given to the model once they have been read.
//
// A filter (TResultFilter) selects the rows shown: rowCount() and Record()
// count the rows shown, RecordCount() every row held.

#include "engine/uCrawlRecords.h"
#include "routines/uGlobalRoutines.h"
#include "resultview/uResultColumns.h"
#include "resultview/uResultExtraValues.h"
#include "resultview/uResultFilter.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

class TApplicationSettingsObject;

class TResultViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Columns by position; the position is the column's tag.
    using enum TResultColumn;
    static constexpr int ColumnCount = ResultColumnCount;

    // recordLock answers the lock that guards the records shown (the current
    // dictionary's); settings answers the settings whose colours apply (either
    // may answer nullptr).
    TResultViewModel(std::function<std::recursive_mutex *()> recordLock,
                     std::function<const TApplicationSettingsObject *()> settings, QObject *parent = nullptr);

    // The cell text of a record's own columns (the caller holds the record lock).
    static QString GetText(const TURLNodeTreeData &record, int column);
    // The status cell: the code, or for a URL finished without one why not
    // ("no answer: " and the stored reason, "blocked by robots.txt" ...).
    static QString StatusText(const TURLNodeTreeData &record, const QString &failureReason);
    // The text colour of a record's row; invalid for the normal text colour.
    static QColor PaintTextColor(const TURLNodeTreeData &record, const TApplicationSettingsObject &settings);
    // Sort comparison of two records by a column of their own: negative puts a
    // before b in ascending order. The status column never answers 0 (+1 when
    // a's code is lower, -1 otherwise), so higher codes come first.
    static int CompareNodes(const TURLNodeTreeData &a, const TURLNodeTreeData &b, int column);

    // The text of any cell of a record (the caller holds the record lock).
    QString CellText(const TURLNodeTreeData &record, int column) const;

    // Forgets every row and every database value (before the controller frees the records).
    void Clear();
    // Appends records with one insertion, then sorts when automatic sorting is on.
    void AddRecords(const std::vector<TURLNodeTreeData *> &records);
    // The record of a row shown.
    TURLNodeTreeData *Record(int row) const;
    // Every row held, shown or not.
    int RecordCount() const { return int(FRecords.size()); }
    void SetAutoSort(bool autoSort) { FAutoSort = autoSort; }
    bool AutoSort() const { return FAutoSort; }
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }

    // The database columns' values read so far; takes over the columns of values.
    void MergeExtraValues(TResultExtraValues &&values);
    const TResultExtraValues &ExtraValues() const { return FExtra; }

    // Shows only the rows the filter accepts; searched are the columns whose
    // text the filter's text is looked for in, besides the URL (columns of
    // numbers are not searched).
    void SetFilter(const TResultFilter &filter, const QList<int> &searchedColumns);
    const TResultFilter &Filter() const { return FFilter; }
    // Applies the filter again to every row (their status changes while a crawl runs).
    void RefreshFilter();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Re-sorts every row by the column; rows that compare equal keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Say that the header texts changed (the language was switched).
    void HeaderTextsChanged();

private:
    bool Accepts(const TURLNodeTreeData &record) const;
    // The text columns among columns, the URL left out (the filter always looks there).
    static QList<int> TextColumns(const QList<int> &columns);
    // Makes the change, then rebuilds the rows shown from FRecords, keeping
    // persistent indexes on their records.
    void RebuildShown(const std::function<void()> &change = {});
    // The records of the persistent indexes, to put each index back on its
    // record once rows have moved.
    struct TPersistentRows
    {
        QModelIndexList From;
        std::vector<const TURLNodeTreeData *> Records;
    };
    TPersistentRows TakePersistentRows() const;
    void RestorePersistentRows(const TPersistentRows &persistent);

    std::function<std::recursive_mutex *()> FRecordLock;
    std::function<const TApplicationSettingsObject *()> FSettings;
    std::vector<TURLNodeTreeData *> FRecords; // every row, in the sort order
    std::vector<TURLNodeTreeData *> FShown;   // the rows the filter accepts, in the same order
    TResultExtraValues FExtra;
    TResultFilter FFilter;
    QList<int> FSearchedColumns;
    bool FAutoSort = false;
    int FSortColumn = colURL;
    Qt::SortOrder FSortOrder = Qt::DescendingOrder;
};
