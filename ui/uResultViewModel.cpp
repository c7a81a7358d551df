/*
 * Implements a table model over record pointers it does not own. AddRecords appends the non-null
 * pointers in one insertion and, when automatic sorting is on, re-sorts by the column and order
 * last given to sort. data reads every cell from its record when asked, holding the lock the
 * record-lock callback answers, if any, and takes row colours from the settings callback. sort
 * orders row indices under that lock, then permutes the pointers and moves persistent indexes to
 * the rows their records now hold. Clear drops the pointers without touching the records.
 */
#include "uResultViewModel.h"

#include "uGlobalUIRoutines.h"

#include "uAppSettingsObject.h"

#include <QMutexLocker>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// Ordinal comparison with ASCII letters folded, as the sort of URLs and MIME types wants it.
int CompareTextFolded(const QString &a, const QString &b)
{
    // Only a–z are shifted to A–Z, so "abc" equals "ABC" while other letters compare by raw code
    // unit; "a/" against "A_" gives -1, since '/' is below '_'.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With a common prefix the shorter text comes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Locks the mutex for its scope when one is given and does nothing for nullptr, so callers pass
// whatever the callback answers.
class TOptionalLock
{
public:
    explicit TOptionalLock(std::recursive_mutex *m) : FMutex(m)
    {
        if (FMutex)
            FMutex->lock();
    }
    ~TOptionalLock()
    {
        if (FMutex)
            FMutex->unlock();
    }
    TOptionalLock(const TOptionalLock &) = delete;
    TOptionalLock &operator=(const TOptionalLock &) = delete;

private:
    std::recursive_mutex *FMutex;
};

} // namespace

TResultViewModel::TResultViewModel(std::function<std::recursive_mutex *()> recordLock,
                                   std::function<const TApplicationSettingsObject *()> settings, QObject *parent)
    : QAbstractTableModel(parent), FRecordLock(std::move(recordLock)), FSettings(std::move(settings))
{
}

QString TResultViewModel::GetText(const TURLNodeTreeData &record, int column)
{
    switch (column) {
    case colURL:
        return record.URL;
    case colHTTPStatus:
        // -1 means no answer was received, shown as an empty cell.
        return record.URLHttpStatus == -1 ? QString() : QString::number(record.URLHttpStatus);
    case colMimeType:
        return record.URLMimeType;
    default:
        return QString();
    }
}

QColor TResultViewModel::PaintTextColor(const TURLNodeTreeData &record, const TApplicationSettingsObject &settings)
{
    if (!settings.FUseColorForItemStatus)
        return QColor();
    // The colours are the user's; their first-run values are blue for waiting
    // in a worker, green for an answer below 400 and red for the rest.
    switch (record.URLStatus) {
    case usPending:
        return ColorFromTColor(settings.PendingURLColor);
    case usAnalysed:
        // 200 and 301 take the 2XX colour, 404 the 4XX, 503 the 5XX, and 900 or more the 9XX; an
        // analysed record still at -1 also falls below 400.
        if (record.URLHttpStatus < 400)
            return ColorFromTColor(settings.HTTPStatus2XXURLColor);
        if (record.URLHttpStatus < 500)
            return ColorFromTColor(settings.HTTPStatus4XXURLColor);
        if (record.URLHttpStatus < 900)
            return ColorFromTColor(settings.HTTPStatus5XXURLColor);
        return ColorFromTColor(settings.HTTPStatus9XXURLColor);
    case usFailed:
        return ColorFromTColor(settings.FailedURLColor);
    case usNotAnalysed:
    default:
        return QColor();
    }
}

int TResultViewModel::CompareNodes(const TURLNodeTreeData &a, const TURLNodeTreeData &b, int column)
{
    switch (column) {
    case colURL:
        return CompareTextFolded(a.URL, b.URL);
    case colHTTPStatus:
        // Equal codes answer -1 in both directions; sort allows for this.
        return a.URLHttpStatus < b.URLHttpStatus ? 1 : -1;
    case colMimeType:
        return CompareTextFolded(a.URLMimeType, b.URLMimeType);
    default:
        return 0;
    }
}

void TResultViewModel::Clear()
{
    beginResetModel();
    FRecords.clear();
    // Also gives back the vector's capacity.
    FRecords.shrink_to_fit();
    endResetModel();
}

void TResultViewModel::AddRecords(const std::vector<TURLNodeTreeData *> &records)
{
    std::vector<TURLNodeTreeData *> added;
    added.reserve(records.size());
    // Null pointers are skipped, and an empty result emits no insertion signals.
    for (TURLNodeTreeData *r : records)
        if (r)
            added.push_back(r);
    if (added.empty())
        return;
    const int first = int(FRecords.size());
    // With 5 rows present and 3 added, rows 5 to 7 are announced.
    beginInsertRows(QModelIndex(), first, first + int(added.size()) - 1);
    FRecords.insert(FRecords.end(), added.begin(), added.end());
    endInsertRows();
    if (FAutoSort)
        sort(FSortColumn, FSortOrder);
}

TURLNodeTreeData *TResultViewModel::Record(int row) const
{
    // An out-of-range row answers nullptr, which data turns into an empty value.
    return row >= 0 && size_t(row) < FRecords.size() ? FRecords[size_t(row)] : nullptr;
}

int TResultViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRecords.size());
}

int TResultViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TResultViewModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::ToolTipRole)
        return QVariant();
    const TURLNodeTreeData *record = Record(index.row());
    if (!record)
        return QVariant();
    if (role == Qt::ForegroundRole) {
        // Checked before locking, so no lock is taken while colouring is off.
        const TApplicationSettingsObject *settings = FSettings ? FSettings() : nullptr;
        if (!settings || !settings->FUseColorForItemStatus)
            return QVariant();
        TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
        const QColor color = PaintTextColor(*record, *settings);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
    // The tooltip shows the URL whatever column is hovered.
    return GetText(*record, role == Qt::ToolTipRole ? int(colURL) : index.column());
}

QVariant TResultViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The header texts are those of the design; they do not follow the language.
    switch (section) {
    case colURL:
        return QStringLiteral("URL");
    case colHTTPStatus:
        return QStringLiteral("HTTP Status");
    case colMimeType:
        return QStringLiteral("Mime Type");
    default:
        return QVariant();
    }
}

void TResultViewModel::sort(int column, Qt::SortOrder order)
{
    // A bad column is ignored without being stored; with fewer than two rows the column and order
    // are still kept for later automatic sorts.
    if (column < 0 || column >= ColumnCount)
        return;
    FSortColumn = column;
    FSortOrder = order;
    if (FRecords.size() < 2)
        return;
    // Must come before any row moves so views can save their persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order_(FRecords.size());
    std::iota(order_.begin(), order_.end(), 0);
    {
        TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
        // Only the strict part of the comparison decides: two records come in a
        // fixed order only when each comparison agrees. The status rule never
        // answers "equal", so two equal codes would each come "before" the other,
        // which no sort algorithm may be given; here they keep their order.
        const auto before = [this, column](int x, int y) {
            const TURLNodeTreeData &a = *FRecords[size_t(x)], &b = *FRecords[size_t(y)];
            // For 404 and 404 both comparisons answer -1, so neither is before the other and the
            // stable sort keeps their order; for 404 and 200, before(404, 200) is true, so 404
            // comes first ascending.
            return CompareNodes(a, b, column) < 0 && CompareNodes(b, a, column) >= 0;
        };
        if (order == Qt::AscendingOrder)
            std::stable_sort(order_.begin(), order_.end(), before);
        else
            std::stable_sort(order_.begin(), order_.end(), [&before](int x, int y) { return before(y, x); });
    }
    std::vector<TURLNodeTreeData *> sorted(FRecords.size());
    std::vector<int> newRowOf(FRecords.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted[i] = FRecords[size_t(order_[i])];
        // newRowOf maps old row to new row: for order_ = {2, 0, 1}, newRowOf[2] = 0, newRowOf[0] =
        // 1, newRowOf[1] = 2.
        newRowOf[size_t(order_[i])] = int(i);
    }
    FRecords.swap(sorted);
    // Persistent indexes still point at old rows; each is moved through newRowOf, keeping its
    // column.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &i : from)
        to << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
