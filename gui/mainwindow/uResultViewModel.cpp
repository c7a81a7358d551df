/*
 * Serves the crawl records to the result view as a flat table. Records are held by pointer in
 * FRecords in sort order. While the filter is active, FShown holds the accepted records in the
 * same order, and rowCount, Record and data address FShown instead. Every read of a record's
 * fields takes the lock from the recordLock callback through TOptionalLock. Filter changes and
 * merged database values go through RebuildShown, and sort reorders FRecords and then FShown. Both
 * keep persistent indexes on their records through TakePersistentRows and RestorePersistentRows.
 */
#include "mainwindow/uResultViewModel.h"

#include "common/uGlobalUIRoutines.h"

#include "settings/uAppSettingsObject.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

// A text with its ASCII letters in upper case: compared ordinally, such texts
// sort as the URLs and MIME types want it.
QString FoldedText(const QString &text)
{
    // Only a to z change, so non-ASCII letters keep their case; for example "Text/html" becomes
    // "TEXT/HTML".
    QString folded = text;
    for (QChar &c : folded)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return folded;
}

// Ordinal comparison with ASCII letters folded, as the sort of URLs and MIME types wants it.
int CompareTextFolded(const QString &a, const QString &b)
{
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
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

class TOptionalLock
{
public:
    // This is a scoped lock that does nothing when given null, so the model works when the lock
    // callback answers nullptr.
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
    // By default every text column is searched besides the URL; TextColumns drops the URL and
    // numeric columns.
    QList<int> all;
    for (int column = 0; column < ColumnCount; ++column)
        all << column;
    FSearchedColumns = TextColumns(all);
}

QString TResultViewModel::GetText(const TURLNodeTreeData &record, int column)
{
    switch (column) {
    case colURL:
        return record.URL;
    case colHTTPStatus:
        // -1 marks a record without an answer, whose cell is empty rather than showing "-1".
        return record.URLHttpStatus == -1 ? QString() : QString::number(record.URLHttpStatus);
    case colMimeType:
        // Only a server's answer says a type: a URL without one has none.
        return record.URLHttpStatus == -1 ? QString() : record.URLMimeType;
    case colServerRetries:
        return QString::number(record.URLRetryCount);
    default:
        return QString();
    }
}

QString TResultViewModel::StatusText(const TURLNodeTreeData &record, const QString &failureReason)
{
    // The failure wording applies only to a URL that was analysed or failed without a status code.
    // A pending or unanalysed URL without a code gets the empty cell from GetText.
    if (record.URLHttpStatus != -1 || (record.URLStatus != usAnalysed && record.URLStatus != usFailed))
        return GetText(record, colHTTPStatus);
    // A URL that was finished without a status says why in its cell.
    switch (record.URLFailureStatus) {
    case ufsEmbeddedData:
        return tr("embedded data, not requested");
    case ufsFaultyLink:
        return tr("faulty link, not requested");
    case ufsBlockedByRobotsTxt:
        return tr("blocked by robots.txt");
    default:
        // Example: an empty reason gives "no answer", while a reason gives "no answer: " followed
        // by it. The tooltip in data tells the two apart by their length.
        return failureReason.isEmpty() ? tr("no answer") : tr("no answer: %1").arg(failureReason);
    }
}

QString TResultViewModel::CellText(const TURLNodeTreeData &record, int column) const
{
    // The stored reason is looked up in FExtra by the record's DataSetID.
    if (column == colHTTPStatus)
        return StatusText(record, FExtra.FailureReason(record.DataSetID));
    if (!IsDatabaseColumn(column))
        return GetText(record, column);
    // While a crawl runs the retries are known from the records; once the
    // database has been read, from there (a reopened crawl's records have none).
    if (column == colServerRetries && !FExtra.IsLoaded(column))
        return GetText(record, column);
    return FExtra.CellText(record.DataSetID, column);
}

QColor TResultViewModel::PaintTextColor(const TURLNodeTreeData &record, const TApplicationSettingsObject &settings)
{
    if (!settings.FUseColorForItemStatus)
        return QColor();
    // The colours are the user's; their first-run values are blue for waiting
    // in a worker, green for an answer below 400 and red for the rest. A URL
    // that got no answer at all, or one that broke off, failed.
    switch (record.URLStatus) {
    case usPending:
        return ColorFromTColor(settings.PendingURLColor);
    case usAnalysed:
        // This is checked before the code ranges. A record without a code, or one whose transfer
        // broke off after its status, gets the failed colour even with a code below 400.
        if (record.URLHttpStatus < 0 || record.URLFailureStatus == ufsTransferFailed)
            return ColorFromTColor(settings.FailedURLColor);
        // Example: 301 takes the 2XX colour, 404 the 4XX colour, 503 the 5XX colour, and 900 or
        // above the 9XX colour.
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
        return a.URLHttpStatus < b.URLHttpStatus ? 1 : -1;
    case colMimeType:
        return CompareTextFolded(GetText(a, colMimeType), GetText(b, colMimeType));
    case colServerRetries:
        return a.URLRetryCount == b.URLRetryCount ? 0 : (a.URLRetryCount < b.URLRetryCount ? -1 : 1);
    default:
        return 0;
    }
}

void TResultViewModel::Clear()
{
    beginResetModel();
    // Only the pointer arrays' memory is released here; the records themselves are not freed by
    // the model.
    FRecords.clear();
    FRecords.shrink_to_fit();
    FShown.clear();
    FShown.shrink_to_fit();
    FExtra.Clear();
    endResetModel();
}

bool TResultViewModel::Accepts(const TURLNodeTreeData &record) const
{
    // The callback lets the filter read the cell text as displayed, database values included. The
    // caller must hold the record lock, since CellText reads the record.
    return FFilter.Accepts(record, FSearchedColumns,
                           [this](const TURLNodeTreeData &r, int column) { return CellText(r, column); });
}

QList<int> TResultViewModel::TextColumns(const QList<int> &columns)
{
    // Numbers are found by the status class, not by text.
    QList<int> texts;
    for (int column : columns)
        if (column > colURL && column < ColumnCount && !ResultColumnInfo(column).Numeric)
            texts << column;
    return texts;
}

void TResultViewModel::AddRecords(const std::vector<TURLNodeTreeData *> &records)
{
    std::vector<TURLNodeTreeData *> added;
    added.reserve(records.size());
    // Null pointers are skipped, so the rows inserted match the non-null records exactly.
    for (TURLNodeTreeData *r : records)
        if (r)
            added.push_back(r);
    if (added.empty())
        return;
    std::vector<TURLNodeTreeData *> shown;
    // Only the new records are tested against the filter, under one lock for the whole batch.
    if (FFilter.IsActive()) {
        TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
        for (TURLNodeTreeData *r : added)
            if (Accepts(*r))
                shown.push_back(r);
    }
    std::vector<TURLNodeTreeData *> &rows = FFilter.IsActive() ? FShown : FRecords;
    const std::vector<TURLNodeTreeData *> &inserted = FFilter.IsActive() ? shown : added;
    // With a filter, every record still goes into FRecords and only the accepted ones become rows.
    // Without one, FRecords is the row list itself.
    if (FFilter.IsActive())
        FRecords.insert(FRecords.end(), added.begin(), added.end());
    if (!inserted.empty()) {
        // Example: with 10 rows and 3 new rows to insert, this announces rows 10 to 12.
        const int first = int(rows.size());
        beginInsertRows(QModelIndex(), first, first + int(inserted.size()) - 1);
        rows.insert(rows.end(), inserted.begin(), inserted.end());
        endInsertRows();
    }
    // Automatic sorting re-sorts every row after each batch, so the appended rows move to their
    // sorted places.
    if (FAutoSort)
        sort(FSortColumn, FSortOrder);
}

TURLNodeTreeData *TResultViewModel::Record(int row) const
{
    const std::vector<TURLNodeTreeData *> &rows = FFilter.IsActive() ? FShown : FRecords;
    // An out-of-range row gives null, which data treats as having no data.
    return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : nullptr;
}

int TResultViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FFilter.IsActive() ? FShown.size() : FRecords.size());
}

int TResultViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TResultViewModel::data(const QModelIndex &index, int role) const
{
    // Roles other than these four give no data, so the view falls back to its defaults.
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::ToolTipRole &&
        role != Qt::TextAlignmentRole)
        return QVariant();
    const TURLNodeTreeData *record = Record(index.row());
    if (!record)
        return QVariant();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        // The design's status column stays left; the added numbers line up on the right.
        if (column != colHTTPStatus && column >= 0 && column < ColumnCount && ResultColumnInfo(column).Numeric)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    if (role == Qt::ForegroundRole) {
        // The settings are checked before the lock is taken, so the foreground role never locks
        // while colouring is off.
        const TApplicationSettingsObject *settings = FSettings ? FSettings() : nullptr;
        if (!settings || !settings->FUseColorForItemStatus)
            return QVariant();
        TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
        const QColor color = PaintTextColor(*record, *settings);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
    if (role == Qt::ToolTipRole) {
        if (column == colHTTPStatus && record->URLFailureStatus == ufsTransferFailed)
            return tr("The answer broke off after its status: the server closed early, was too slow or took too long.");
        if (column == colHTTPStatus && IsNoAnswer(*record)) {
            // The narrow cell cuts the reason short: the tooltip gives it whole.
            const QString general = tr("No answer: the host was not found, the connection was refused or it timed out.");
            const QString cell = CellText(*record, column);
            // The cell is longer than the bare "no answer" only when a reason was appended. In
            // that case the tooltip shows the cell above the general text.
            return cell.size() > tr("no answer").size() ? cell + QLatin1Char('\n') + general : general;
        }
        // Long texts can be read in full; the other cells name their URL.
        if (IsDatabaseColumn(column) && !ResultColumnInfo(column).Numeric) {
            const QString text = CellText(*record, column);
            if (!text.isEmpty())
                return text;
        }
        // Other cells, and database text cells that are empty, show the row's URL.
        return record->URL;
    }
    return CellText(*record, column);
}

QVariant TResultViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    return ResultColumnCaption(section);
}

void TResultViewModel::HeaderTextsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void TResultViewModel::MergeExtraValues(TResultExtraValues &&values)
{
    // A filter on text may take rows in or out once their texts are known.
    RebuildShown([&] { FExtra.Merge(std::move(values)); });
    // Every cell may hold new text, so the whole table is announced. RebuildShown by itself only
    // moves rows.
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
}

void TResultViewModel::SetFilter(const TResultFilter &filter, const QList<int> &searchedColumns)
{
    const QList<int> searched = TextColumns(searchedColumns);
    // When the filter and the searched columns are both unchanged, the rebuild and its layout
    // signals are skipped.
    if (filter == FFilter && searched == FSearchedColumns)
        return;
    RebuildShown([&] {
        FFilter = filter;
        FSearchedColumns = searched;
    });
}

void TResultViewModel::RefreshFilter()
{
    // Without a filter FShown is not used, so there is nothing to recompute.
    if (FFilter.IsActive())
        RebuildShown();
}

TResultViewModel::TPersistentRows TResultViewModel::TakePersistentRows() const
{
    // Records are taken by row before any change, while the rows still have their old meaning.
    TPersistentRows persistent{persistentIndexList(), {}};
    for (const QModelIndex &i : persistent.From)
        persistent.Records.push_back(Record(i.row()));
    return persistent;
}

void TResultViewModel::RestorePersistentRows(const TPersistentRows &persistent)
{
    // Each index moves to the row its record has now; an index whose record is
    // no longer shown becomes invalid.
    std::unordered_map<const TURLNodeTreeData *, int> newRow;
    for (const TURLNodeTreeData *r : persistent.Records)
        newRow.emplace(r, -1);
    const std::vector<TURLNodeTreeData *> &rows = FFilter.IsActive() ? FShown : FRecords;
    // One pass over the rows places every record, instead of a search for each index.
    if (!newRow.empty())
        for (size_t i = 0; i < rows.size(); ++i)
            if (auto found = newRow.find(rows[i]); found != newRow.end())
                found->second = int(i);
    QModelIndexList to;
    to.reserve(persistent.From.size());
    for (qsizetype i = 0; i < persistent.From.size(); ++i) {
        const TURLNodeTreeData *record = persistent.Records[size_t(i)];
        // Example: an index on row 5 whose record is now on row 2 moves to row 2 in the same
        // column. A null record, or one filtered out, gives an invalid index.
        const int row = record ? newRow[record] : -1;
        to << (row >= 0 ? index(row, persistent.From[i].column()) : QModelIndex());
    }
    changePersistentIndexList(persistent.From, to);
}

void TResultViewModel::RebuildShown(const std::function<void()> &change)
{
    // The order follows the model's layout contract: announce the change, note each persistent
    // index's record, change, rebuild, move the indexes, and only then announce the end.
    emit layoutAboutToBeChanged();
    const TPersistentRows persistent = TakePersistentRows();
    if (change)
        change();
    // FShown is rebuilt from scratch in FRecords' order. With no filter it stays empty and
    // FRecords supplies the rows.
    FShown.clear();
    if (FFilter.IsActive()) {
        TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
        for (TURLNodeTreeData *r : FRecords)
            if (Accepts(*r))
                FShown.push_back(r);
    }
    RestorePersistentRows(persistent);
    emit layoutChanged();
}

void TResultViewModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Column and order are stored even when there is nothing to sort, so a later AddRecords with
    // automatic sorting uses them.
    FSortColumn = column;
    FSortOrder = order;
    if (FRecords.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const TPersistentRows persistent = TakePersistentRows();
    std::vector<int> order_(FRecords.size());
    std::iota(order_.begin(), order_.end(), 0);
    // Each row's key is taken once; the sort then compares keys. Texts compare
    // with ASCII letters folded (kept folded here), numbers by value. The
    // status rule puts higher codes first in ascending order; rows that compare
    // equal keep their order (the rule itself never answers "equal").
    const size_t n = FRecords.size();
    // Text keys are stored folded, so the plain ordinal < below orders them as CompareTextFolded
    // would.
    std::vector<QString> texts;
    std::vector<qint64> numbers;
    bool higherFirst = false;
    {
        TOptionalLock lock(FRecordLock ? FRecordLock() : nullptr);
        // Retries come from the records until the database values for that column are loaded, as
        // in CellText.
        const bool fromDatabase = IsDatabaseColumn(column) && !(column == colServerRetries && !FExtra.IsLoaded(column));
        const bool numeric = ResultColumnInfo(column).Numeric;
        if (numeric)
            numbers.resize(n);
        else
            texts.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const TURLNodeTreeData &r = *FRecords[i];
            if (fromDatabase && numeric) // a row without a value comes first in ascending order
                numbers[i] = FExtra.Number(r.DataSetID, column).value_or(std::numeric_limits<qint64>::min());
            else if (fromDatabase)
                texts[i] = FoldedText(FExtra.Text(r.DataSetID, column));
            else if (column == colHTTPStatus)
                numbers[i] = r.URLHttpStatus;
            else if (column == colServerRetries)
                numbers[i] = r.URLRetryCount;
            else
                texts[i] = FoldedText(GetText(r, column));
        }
        // Only the status column sorts higher numbers first in ascending order.
        higherFirst = column == colHTTPStatus;
    }
    // numbers is filled only for numeric columns, so whether it is empty decides which kind of key
    // is compared.
    const auto before = [&](int x, int y) {
        if (!numbers.empty())
            return higherFirst ? numbers[size_t(x)] > numbers[size_t(y)] : numbers[size_t(x)] < numbers[size_t(y)];
        return texts[size_t(x)] < texts[size_t(y)];
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), before);
    else
        std::stable_sort(order_.begin(), order_.end(), [&before](int x, int y) { return before(y, x); });
    std::vector<TURLNodeTreeData *> sorted(FRecords.size());
    for (size_t i = 0; i < order_.size(); ++i)
        sorted[i] = FRecords[size_t(order_[i])];
    FRecords.swap(sorted);
    if (FFilter.IsActive()) {
        // The rows shown stay the same and take the new order.
        const std::unordered_set<const TURLNodeTreeData *> shown(FShown.begin(), FShown.end());
        FShown.clear();
        for (TURLNodeTreeData *r : FRecords)
            if (shown.count(r))
                FShown.push_back(r);
    }
    // Persistent indexes follow their records to their new rows, so the selection and the current
    // row stay on the same URLs.
    RestorePersistentRows(persistent);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
