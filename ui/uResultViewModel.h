#pragma once
// The rows of the result view: one reference per crawl record, owned by the
// crawl controller's result dictionary. The model keeps no copy of any value;
// every cell is read from its record when it is shown. Crawl threads change a
// record's status fields under the dictionary's lock, so every read of a
// record here holds that lock for a moment.

#include "uCrawlRecords.h"
#include "uGlobalRoutines.h"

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
    enum TColumn { colURL = 0, colHTTPStatus = 1, colMimeType = 2, ColumnCount = 3 };

    // recordLock answers the lock that guards the records shown (the current
    // dictionary's); settings answers the settings whose colours apply (either
    // may answer nullptr).
    TResultViewModel(std::function<std::recursive_mutex *()> recordLock,
                     std::function<const TApplicationSettingsObject *()> settings, QObject *parent = nullptr);

    // The cell text of a record (the caller holds the record lock).
    static QString GetText(const TURLNodeTreeData &record, int column);
    // The text colour of a record's row; invalid for the normal text colour.
    static QColor PaintTextColor(const TURLNodeTreeData &record, const TApplicationSettingsObject &settings);
    // Sort comparison of two records by the column with that tag: negative
    // puts a before b in ascending order. The status column never answers 0
    // (+1 when a's code is lower, -1 otherwise), so higher codes come first.
    static int CompareNodes(const TURLNodeTreeData &a, const TURLNodeTreeData &b, int column);

    // Forgets every row (before the controller frees the records).
    void Clear();
    // Appends records with one insertion, then sorts when automatic sorting is on.
    void AddRecords(const std::vector<TURLNodeTreeData *> &records);
    TURLNodeTreeData *Record(int row) const;
    void SetAutoSort(bool autoSort) { FAutoSort = autoSort; }
    bool AutoSort() const { return FAutoSort; }
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Re-sorts every row by the column; rows that compare equal keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::function<std::recursive_mutex *()> FRecordLock;
    std::function<const TApplicationSettingsObject *()> FSettings;
    std::vector<TURLNodeTreeData *> FRecords;
    bool FAutoSort = false;
    int FSortColumn = colURL;
    Qt::SortOrder FSortOrder = Qt::DescendingOrder;
};
