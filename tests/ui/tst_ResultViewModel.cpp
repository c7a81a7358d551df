// The result view's rows: cell texts, status colours, the sort rules, the
// database columns' values and the filter.

#include "settings/uAppSettingsObject.h"
#include "mainwindow/uResultViewModel.h"

#include <mutex>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Builds a record with only the URL, the statuses and the MIME type set. The caller keeps
// ownership and the model gets only the raw pointer, so the unique_ptr must outlive the record's
// place in the model.
std::unique_ptr<TURLNodeTreeData> Record(const QString &url, TURLStatus status, int httpStatus, const QString &mime = {})
{
    auto r = std::make_unique<TURLNodeTreeData>();
    r->URL = url;
    r->URLStatus = status;
    r->URLHttpStatus = httpStatus;
    r->URLMimeType = mime;
    return r;
}

class ResultViewModelTest : public ::testing::Test
{
protected:
    // The model is made on first use. Its two callbacks hand it the fixture's lock and the current
    // settings object each time it asks; they capture this, so the fixture must outlive the model.
    TResultViewModel &Model()
    {
        if (!FModel)
            FModel = std::make_unique<TResultViewModel>([this] { return &FLock; },
                                                        [this] { return FSettings.get(); });
        return *FModel;
    }
    // Adds the records as one batch, in the given order.
    void Add(std::initializer_list<TURLNodeTreeData *> records) { Model().AddRecords(records); }
    // Display texts of the given column for every shown row, top to bottom, so a filtered-out row
    // is absent.
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < Model().rowCount(); ++row)
            texts << Model().data(Model().index(row, column)).toString();
        return texts;
    }

    // The recursive mutex the model receives through its callback; the test takes it when it
    // changes a record the model already holds.
    std::recursive_mutex FLock;
    // Settings for asmQuillet. The colour test changes fields on this object, and the model
    // reaches the same object through its callback.
    std::unique_ptr<TApplicationSettingsObject> FSettings = std::make_unique<TApplicationSettingsObject>(asmQuillet);
    // Declared last so it is destroyed first, while the lock and settings its callbacks return
    // still exist.
    std::unique_ptr<TResultViewModel> FModel;
};

// An HTTP status of -1 shows as an empty cell while 0 shows as "0". With status -1 the MIME type
// cell stays empty even though the record holds text/html.
TEST_F(ResultViewModelTest, CellTexts)
{
    struct Case {
        int httpStatus;
        QString statusText;
    };
    for (const Case &c : std::vector<Case>{{-1, ""}, {0, "0"}, {200, "200"}, {404, "404"}}) {
        const auto r = Record("http://127.0.0.1/a", usAnalysed, c.httpStatus, "text/html");
        EXPECT_EQ(TResultViewModel::GetText(*r, TResultViewModel::colURL), "http://127.0.0.1/a");
        EXPECT_EQ(TResultViewModel::GetText(*r, TResultViewModel::colHTTPStatus), c.statusText) << c.httpStatus;
        // Without an answer no server named a type.
        EXPECT_EQ(TResultViewModel::GetText(*r, TResultViewModel::colMimeType), c.httpStatus == -1 ? "" : "text/html");
    }
    // Header texts of the first three columns.
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), "URL");
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), "HTTP Status");
    EXPECT_EQ(Model().headerData(2, Qt::Horizontal).toString(), "Mime Type");
}

// Expected colours under the default settings: no colour before analysis, blue while pending
// whatever the status, green for an analysed 200 to 399, red for -1 or 400 and up, and red for a
// failure even with 200.
TEST_F(ResultViewModelTest, TextColourFollowsTheStatus)
{
    struct Case {
        TURLStatus status;
        int httpStatus;
        QColor expected; // invalid: the normal text colour
    };
    const std::vector<Case> cases = {
        {usNotAnalysed, 200, QColor()},       {usPending, -1, QColor(0, 0, 255)},
        {usAnalysed, 200, QColor(0, 128, 0)}, {usAnalysed, 301, QColor(0, 128, 0)},
        // No answer at all (no host, refused, timed out) is no success.
        {usAnalysed, -1, QColor(255, 0, 0)},  {usAnalysed, 399, QColor(0, 128, 0)},
        {usAnalysed, 400, QColor(255, 0, 0)}, {usAnalysed, 503, QColor(255, 0, 0)},
        {usFailed, 200, QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        const auto r = Record("u", c.status, c.httpStatus);
        EXPECT_EQ(TResultViewModel::PaintTextColor(*r, *FSettings), c.expected) << int(c.status) << " " << c.httpStatus;
    }
    // The colours are the user's (stored 0x00BBGGRR); switched off, every row is plain.
    FSettings->HTTPStatus2XXURLColor = 0x00112233;
    // 0x00112233 read as 0x00BBGGRR gives red 0x33, green 0x22 and blue 0x11.
    EXPECT_EQ(TResultViewModel::PaintTextColor(*Record("u", usAnalysed, 200), *FSettings), QColor(0x33, 0x22, 0x11));
    // With the switch off, every case of the table gives an invalid colour.
    FSettings->FUseColorForItemStatus = false;
    for (const Case &c : cases)
        EXPECT_FALSE(TResultViewModel::PaintTextColor(*Record("u", c.status, c.httpStatus), *FSettings).isValid());
    // data with ForegroundRole uses the fixture's settings, where colouring is now off, so even a
    // failed record gets no colour.
    auto r = Record("u", usFailed, 500);
    Add({r.get()});
    EXPECT_FALSE(Model().data(Model().index(0, 0), Qt::ForegroundRole).isValid());
}

TEST_F(ResultViewModelTest, SortRules)
{
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    records.push_back(Record("http://b/", usAnalysed, 200, "text/html"));
    records.push_back(Record("http://A/", usAnalysed, 500, "Image/png"));
    records.push_back(Record("http://c/", usAnalysed, 404, "application/xml"));
    records.push_back(Record("http://d/", usAnalysed, 200, "text/css"));
    records.push_back(Record("http://e/", usAnalysed, -1, "TEXT/html"));
    // Added one at a time, so the arrival order is b, A, c, d, e.
    for (auto &r : records)
        Add({r.get()});

    struct Case {
        int column;
        Qt::SortOrder order;
        QStringList urls;
    };
    const std::vector<Case> cases = {
        // URLs and MIME types compare without regard to ASCII letter case.
        {0, Qt::AscendingOrder, {"http://A/", "http://b/", "http://c/", "http://d/", "http://e/"}},
        {0, Qt::DescendingOrder, {"http://e/", "http://d/", "http://c/", "http://b/", "http://A/"}},
        // A URL without an answer shows no type and sorts as an empty one.
        {2, Qt::AscendingOrder, {"http://e/", "http://c/", "http://A/", "http://d/", "http://b/"}},
        // Ascending by status puts higher codes first; equal codes keep the
        // order they had, in both directions.
        {1, Qt::AscendingOrder, {"http://A/", "http://c/", "http://b/", "http://d/", "http://e/"}},
        {1, Qt::DescendingOrder, {"http://e/", "http://b/", "http://d/", "http://c/", "http://A/"}},
    };
    // Worked through: from URL order A b c d e, ascending by status gives 500 A, 404 c, then 200 b
    // and d in their URL order, then -1 e. Descending reverses the codes but still keeps b before
    // d.
    for (const Case &c : cases) {
        Model().sort(0, Qt::AscendingOrder); // the same starting order for every case
        Model().sort(c.column, c.order);
        EXPECT_EQ(Column(0), c.urls) << c.column << " " << int(c.order) << ": " << Column(0).join(' ').toStdString();
    }
    // The status rule itself never reports two records as equal.
    EXPECT_EQ(TResultViewModel::CompareNodes(*records[0], *records[3], 1), -1);
    // Swapped, the two 200 records still answer -1, so neither compares as equal to the other.
    EXPECT_EQ(TResultViewModel::CompareNodes(*records[3], *records[0], 1), -1);
    // 200 against 500 gives 1, so the higher code is the one that sorts first in ascending order.
    EXPECT_EQ(TResultViewModel::CompareNodes(*records[0], *records[1], 1), 1);
}

TEST_F(ResultViewModelTest, ManyEqualStatusCodesSortSafely)
{
    // A comparison that never answers "equal" must not make the sort run wild.
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    std::vector<TURLNodeTreeData *> batch;
    // i % 3 == 0 gives 404 to records 0, 3, … 4998, which is 1667 of the 5000; the rest get 200.
    for (int i = 0; i < 5000; ++i) {
        records.push_back(Record(QStringLiteral("http://h/%1").arg(i), usAnalysed, i % 3 == 0 ? 404 : 200));
        batch.push_back(records.back().get());
    }
    Model().AddRecords(batch);
    // Ascending by status puts the 404 records first.
    Model().sort(1, Qt::AscendingOrder);
    const QStringList codes = Column(1);
    EXPECT_EQ(codes.count("404"), 1667);
    // The first 200 at row 1667 means rows 0 to 1666 all hold 404.
    EXPECT_EQ(codes.indexOf("200"), 1667) << "every 404 before the first 200";
    EXPECT_EQ(Column(0).at(0), "http://h/0") << "equal codes keep their arrival order";
    EXPECT_EQ(Column(0).at(1), "http://h/3");
}

TEST_F(ResultViewModelTest, AutomaticSortingPlacesAddedRowsAndSelectionFollows)
{
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    for (const char *url : {"http://m/", "http://z/", "http://a/", "http://k/"})
        records.push_back(Record(url, usNotAnalysed, -1));

    // The sort column is chosen before auto sort is switched off, so added rows are first appended
    // in arrival order.
    Model().sort(0, Qt::AscendingOrder);
    Model().SetAutoSort(false);
    Add({records[0].get(), records[1].get()});
    Add({records[2].get()});
    EXPECT_EQ(Column(0), QStringList({"http://m/", "http://z/", "http://a/"})) << "arrival order without auto sort";

    const QPersistentModelIndex selected = Model().index(1, 0); // "http://z/"
    Model().SetAutoSort(true);
    Add({records[3].get()});
    EXPECT_EQ(Column(0), QStringList({"http://a/", "http://k/", "http://m/", "http://z/"}));
    EXPECT_EQ(selected.row(), 3) << "a held index moves with its record";

    // Empties the rows before the records in the vector are freed at the end of the test.
    Model().Clear();
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(ResultViewModelTest, NoAnswerSaysWhyInItsStatusCell)
{
    // The tooltip text of the status cell when no answer came.
    const QString why = "No answer: the host was not found, the connection was refused or it timed out.";
    struct Case {
        TURLStatus status;
        int httpStatus;
        QString statusTip;
    };
    const std::vector<Case> cases = {
        {usAnalysed, -1, why},
        {usFailed, -1, why},
        // Not fetched yet: nothing to explain.
        {usNotAnalysed, -1, "http://127.0.0.1/u"},
        {usPending, -1, "http://127.0.0.1/u"},
        {usAnalysed, 404, "http://127.0.0.1/u"},
    };
    // Clearing before each case makes row 0 this case's record. Clearing after it leaves the model
    // without a pointer to r, which is freed at the end of the iteration.
    for (const Case &c : cases) {
        Model().Clear();
        const auto r = Record("http://127.0.0.1/u", c.status, c.httpStatus);
        Add({r.get()});
        EXPECT_EQ(Model().data(Model().index(0, TResultViewModel::colHTTPStatus), Qt::ToolTipRole).toString(),
                  c.statusTip)
            << int(c.status) << " " << c.httpStatus;
        // The URL cell's tooltip is the URL, whatever the status.
        EXPECT_EQ(Model().data(Model().index(0, TResultViewModel::colURL), Qt::ToolTipRole).toString(),
                  "http://127.0.0.1/u");
        Model().Clear();
    }
}

TEST_F(ResultViewModelTest, DatabaseColumnsShowAndSortTheirValues)
{
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    const char *urls[] = {"http://h/a", "http://h/b", "http://h/c", "http://h/d"};
    for (int i = 0; i < 4; ++i) {
        records.push_back(Record(urls[i], usAnalysed, 200));
        // DataSetID 1 to 4 is the key that the extra values below use; URLRetryCount runs from 4
        // down to 1.
        records.back()->DataSetID = i + 1;
        records.back()->URLRetryCount = 4 - i;
        Add({records.back().get()});
    }
    // Before the database was read: the retries of the records, nothing else.
    EXPECT_EQ(Column(TResultViewModel::colServerRetries), QStringList({"4", "3", "2", "1"}));
    EXPECT_EQ(Column(TResultViewModel::colTitle), QStringList({"", "", "", ""}));

    // Values keyed by data set ID and column. ID 4 gets no title and ID 3 no data size, to show
    // empty cells; MarkLoaded marks each column as read.
    TResultExtraValues values;
    values.SetText(1, colTitle, "Zebra");
    values.SetText(2, colTitle, "apple");
    values.SetText(3, colTitle, "Mango");
    values.SetNumber(1, colDataSize, 300);
    values.SetNumber(2, colDataSize, 20);
    values.SetNumber(4, colDataSize, 1000);
    // Every stored retry count is 1, which replaces the records' own 4, 3, 2, 1 once the column is
    // marked loaded.
    for (qint32 id = 1; id <= 4; ++id)
        values.SetNumber(id, colServerRetries, 1);
    for (int column : {int(colTitle), int(colDataSize), int(colServerRetries)})
        values.MarkLoaded(column);
    // The values are moved into the model, and these columns then read from them.
    Model().MergeExtraValues(std::move(values));
    EXPECT_EQ(Column(TResultViewModel::colTitle), QStringList({"Zebra", "apple", "Mango", ""}));
    EXPECT_EQ(Column(TResultViewModel::colDataSize), QStringList({"300", "20", "", "1000"}));
    EXPECT_EQ(Column(TResultViewModel::colServerRetries), QStringList({"1", "1", "1", "1"})) << "the stored retries";
    EXPECT_EQ(Model().data(Model().index(0, colTitle), Qt::ToolTipRole).toString(), "Zebra");
    // Number columns are right-aligned.
    EXPECT_EQ(Model().data(Model().index(0, colDataSize), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    struct Case {
        int column;
        Qt::SortOrder order;
        QStringList urls;
    };
    const std::vector<Case> cases = {
        // Texts without regard to ASCII letter case; a row without a value first.
        {colTitle, Qt::AscendingOrder, {"http://h/d", "http://h/b", "http://h/c", "http://h/a"}},
        {colTitle, Qt::DescendingOrder, {"http://h/a", "http://h/c", "http://h/b", "http://h/d"}},
        // Numbers by value, not by text.
        {colDataSize, Qt::AscendingOrder, {"http://h/c", "http://h/b", "http://h/a", "http://h/d"}},
        {colDataSize, Qt::DescendingOrder, {"http://h/d", "http://h/a", "http://h/b", "http://h/c"}},
    };
    // Worked through: by title ascending, the empty d comes first, then apple (b), Mango (c),
    // Zebra (a). By size ascending, c without a value comes first, then 20 (b), 300 (a), 1000 (d),
    // where text order would put 1000 before 20.
    for (const Case &c : cases) {
        Model().sort(0, Qt::AscendingOrder);
        Model().sort(c.column, c.order);
        EXPECT_EQ(Column(0), c.urls) << c.column << " " << int(c.order) << ": " << Column(0).join(' ').toStdString();
    }
    Model().Clear();
    EXPECT_FALSE(Model().ExtraValues().IsLoaded(colTitle)) << "a new list starts without values";
}

TEST_F(ResultViewModelTest, FilterByStatusClassAndText)
{
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    struct Row {
        const char *url;
        TURLStatus status;
        int httpStatus;
        const char *title;
    };
    const std::vector<Row> rows = {
        {"http://h/home", usAnalysed, 200, "Welcome home"},
        {"http://h/old", usAnalysed, 301, ""},
        {"http://h/gone", usAnalysed, 404, "Not found"},
        {"http://h/broken", usAnalysed, 500, ""},
        {"http://h/nohost", usAnalysed, -1, ""},
        {"http://h/refused", usFailed, -1, ""},
        {"http://h/waiting", usNotAnalysed, -1, ""},
        {"http://h/Contact", usAnalysed, 200, "Write to us"},
        // Its status came, the rest of the answer did not.
        {"http://h/cut", usAnalysed, 200, ""},
    };
    TResultExtraValues values;
    for (size_t i = 0; i < rows.size(); ++i) {
        records.push_back(Record(rows[i].url, rows[i].status, rows[i].httpStatus));
        // Status 200 with a failed transfer: this record falls in the no-answer class and not in
        // 2xx.
        if (QByteArray(rows[i].url) == "http://h/cut")
            records.back()->URLFailureStatus = ufsTransferFailed;
        records.back()->DataSetID = qint32(i + 1);
        // Every row gets a title entry, empty for most, so the title column has a value for each
        // ID.
        values.SetText(qint32(i + 1), colTitle, rows[i].title);
        Add({records.back().get()});
    }
    values.MarkLoaded(colTitle);
    Model().MergeExtraValues(std::move(values));
    // The columns the text is searched in, for most cases.
    const QList<int> allColumns = {colURL, colHTTPStatus, colMimeType, colTitle};

    struct Case {
        const char *name;
        TStatusClass statusClass;
        QString text;
        QList<int> searched;
        QStringList urls;
        // The URLs of an issue the Issues view chose; none: no such set.
        std::optional<QStringList> urlSet = std::nullopt;
    };
    const QStringList issue = {"http://h/gone", "http://h/old", "http://elsewhere/"};
    const std::vector<Case> cases = {
        {"everything", scAll, "", allColumns,
         {"http://h/home", "http://h/old", "http://h/gone", "http://h/broken", "http://h/nohost", "http://h/refused",
          "http://h/waiting", "http://h/Contact", "http://h/cut"}},
        {"2xx", sc2xx, "", allColumns, {"http://h/home", "http://h/Contact"}},
        {"3xx", sc3xx, "", allColumns, {"http://h/old"}},
        {"4xx", sc4xx, "", allColumns, {"http://h/gone"}},
        {"5xx", sc5xx, "", allColumns, {"http://h/broken"}},
        // Not yet fetched is no "no answer".
        {"no answer", scNoAnswer, "", allColumns, {"http://h/nohost", "http://h/refused", "http://h/cut"}},
        {"text in the URL, any letter case", scAll, "contact", allColumns, {"http://h/Contact"}},
        {"text in a shown title", scAll, "HOME", allColumns, {"http://h/home"}},
        {"text in a title not searched", scAll, "welcome", {colURL}, {}},
        {"class and text together", sc2xx, "o", allColumns, {"http://h/home", "http://h/Contact"}},
        {"class and text that exclude each other", sc4xx, "home", allColumns, {}},
        {"an issue's URLs, in the list's order", scAll, "", allColumns, {"http://h/old", "http://h/gone"}, issue},
        {"an issue's URLs of a class", sc4xx, "", allColumns, {"http://h/gone"}, issue},
        {"an issue's URLs with a text", scAll, "OLD", allColumns, {"http://h/old"}, issue},
        {"an issue without URLs", scAll, "", allColumns, {}, QStringList()},
    };
    for (const Case &c : cases) {
        // A case with a URL set builds the three-argument filter, even when the set is empty.
        const TResultFilter filter = c.urlSet ? TResultFilter(c.statusClass, c.text, QSet<QString>(c.urlSet->begin(), c.urlSet->end()))
                                              : TResultFilter(c.statusClass, c.text);
        // A filter is active when it narrows by class, by text or by a URL set, an empty set
        // included.
        EXPECT_EQ(filter.IsActive(), c.statusClass != scAll || !c.text.isEmpty() || c.urlSet.has_value()) << c.name;
        Model().SetFilter(filter, c.searched);
        EXPECT_EQ(Column(0), c.urls) << c.name << ": " << Column(0).join(' ').toStdString();
        // RecordCount keeps counting every record while rows are filtered out.
        EXPECT_EQ(Model().RecordCount(), int(rows.size())) << c.name;
    }

    // A held index follows its record while shown and is gone when filtered out.
    Model().SetFilter({}, allColumns);
    const QPersistentModelIndex contact = Model().index(7, 0), gone = Model().index(2, 0);
    // Under 2xx, Contact moves to row 1 behind home, and the index held for gone turns invalid.
    Model().SetFilter({sc2xx, ""}, allColumns);
    EXPECT_EQ(contact.row(), 1);
    EXPECT_FALSE(gone.isValid());

    // Rows added under a filter show only when they pass; statuses that change
    // count once the filter is applied again.
    auto late = Record("http://h/late", usAnalysed, 200);
    auto later = Record("http://h/later", usAnalysed, 404);
    // late passes the 2xx filter and shows; later, a 404, stays hidden yet counts in RecordCount.
    Add({late.get(), later.get()});
    EXPECT_EQ(Column(0), QStringList({"http://h/home", "http://h/Contact", "http://h/late"}));
    EXPECT_EQ(Model().RecordCount(), int(rows.size()) + 2);
    {
        // The record is changed under the same lock the model gets from its callback.
        std::lock_guard<std::recursive_mutex> lock(FLock);
        records[6]->URLStatus = usAnalysed;
        records[6]->URLHttpStatus = 200;
    }
    Model().RefreshFilter();
    EXPECT_EQ(Column(0), QStringList({"http://h/home", "http://h/waiting", "http://h/Contact", "http://h/late"}));
    // Sorting keeps the filter.
    Model().sort(0, Qt::AscendingOrder);
    // URL order without regard to letter case puts Contact before home, and the 2xx filter still
    // hides the other rows.
    EXPECT_EQ(Column(0), QStringList({"http://h/Contact", "http://h/home", "http://h/late", "http://h/waiting"}));
    Model().Clear();
    EXPECT_EQ(Model().rowCount(), 0);
}

} // namespace
