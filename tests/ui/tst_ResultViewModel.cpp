// The result view's rows: cell texts, status colours and the three sort rules.

#include "uAppSettingsObject.h"
#include "uResultViewModel.h"

#include <mutex>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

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
    TResultViewModel &Model()
    {
        if (!FModel)
            FModel = std::make_unique<TResultViewModel>([this] { return &FLock; },
                                                        [this] { return FSettings.get(); });
        return *FModel;
    }
    void Add(std::initializer_list<TURLNodeTreeData *> records) { Model().AddRecords(records); }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < Model().rowCount(); ++row)
            texts << Model().data(Model().index(row, column)).toString();
        return texts;
    }

    std::recursive_mutex FLock;
    std::unique_ptr<TApplicationSettingsObject> FSettings = std::make_unique<TApplicationSettingsObject>(asmQuillet);
    std::unique_ptr<TResultViewModel> FModel;
};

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
        EXPECT_EQ(TResultViewModel::GetText(*r, TResultViewModel::colMimeType), "text/html");
    }
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), "URL");
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), "HTTP Status");
    EXPECT_EQ(Model().headerData(2, Qt::Horizontal).toString(), "Mime Type");
}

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
        {usAnalysed, -1, QColor(0, 128, 0)},  {usAnalysed, 399, QColor(0, 128, 0)},
        {usAnalysed, 400, QColor(255, 0, 0)}, {usAnalysed, 503, QColor(255, 0, 0)},
        {usFailed, 200, QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        const auto r = Record("u", c.status, c.httpStatus);
        EXPECT_EQ(TResultViewModel::PaintTextColor(*r, *FSettings), c.expected) << int(c.status) << " " << c.httpStatus;
    }
    // The colours are the user's (stored 0x00BBGGRR); switched off, every row is plain.
    FSettings->HTTPStatus2XXURLColor = 0x00112233;
    EXPECT_EQ(TResultViewModel::PaintTextColor(*Record("u", usAnalysed, 200), *FSettings), QColor(0x33, 0x22, 0x11));
    FSettings->FUseColorForItemStatus = false;
    for (const Case &c : cases)
        EXPECT_FALSE(TResultViewModel::PaintTextColor(*Record("u", c.status, c.httpStatus), *FSettings).isValid());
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
        {2, Qt::AscendingOrder, {"http://c/", "http://A/", "http://d/", "http://b/", "http://e/"}},
        // Ascending by status puts higher codes first; equal codes keep the
        // order they had, in both directions.
        {1, Qt::AscendingOrder, {"http://A/", "http://c/", "http://b/", "http://d/", "http://e/"}},
        {1, Qt::DescendingOrder, {"http://e/", "http://b/", "http://d/", "http://c/", "http://A/"}},
    };
    for (const Case &c : cases) {
        Model().sort(0, Qt::AscendingOrder); // the same starting order for every case
        Model().sort(c.column, c.order);
        EXPECT_EQ(Column(0), c.urls) << c.column << " " << int(c.order) << ": " << Column(0).join(' ').toStdString();
    }
    // The status rule itself never reports two records as equal.
    EXPECT_EQ(TResultViewModel::CompareNodes(*records[0], *records[3], 1), -1);
    EXPECT_EQ(TResultViewModel::CompareNodes(*records[3], *records[0], 1), -1);
    EXPECT_EQ(TResultViewModel::CompareNodes(*records[0], *records[1], 1), 1);
}

TEST_F(ResultViewModelTest, ManyEqualStatusCodesSortSafely)
{
    // A comparison that never answers "equal" must not make the sort run wild.
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    std::vector<TURLNodeTreeData *> batch;
    for (int i = 0; i < 5000; ++i) {
        records.push_back(Record(QStringLiteral("http://h/%1").arg(i), usAnalysed, i % 3 == 0 ? 404 : 200));
        batch.push_back(records.back().get());
    }
    Model().AddRecords(batch);
    Model().sort(1, Qt::AscendingOrder);
    const QStringList codes = Column(1);
    EXPECT_EQ(codes.count("404"), 1667);
    EXPECT_EQ(codes.indexOf("200"), 1667) << "every 404 before the first 200";
    EXPECT_EQ(Column(0).at(0), "http://h/0") << "equal codes keep their arrival order";
    EXPECT_EQ(Column(0).at(1), "http://h/3");
}

TEST_F(ResultViewModelTest, AutomaticSortingPlacesAddedRowsAndSelectionFollows)
{
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    for (const char *url : {"http://m/", "http://z/", "http://a/", "http://k/"})
        records.push_back(Record(url, usNotAnalysed, -1));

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

    Model().Clear();
    EXPECT_EQ(Model().rowCount(), 0);
}

} // namespace
