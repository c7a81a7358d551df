/*
 * Tests AddComboHistoryItem through a table of cases, each on a fresh editable combo box, plus one
 * case for item data. Tests OpenURL with the http, https and file handlers pointed at a recorder,
 * so URLs are collected instead of opened. When OpenURL asks first, a polling timer answers its
 * question box and keeps the box's texts. The timer has to be armed before OpenURL, because those
 * texts are checked as soon as OpenURL returns.
 */
#include "common/uGlobalUIRoutines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the item texts in index order, or an empty list for an empty box, so a whole list fits
// one comparison and can be joined for the failure message.
QStringList Items(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

TEST(GlobalUIRoutinesTest, AddComboHistoryItem)
{
    struct Case {
        const char *name;
        QStringList items;
        QString text;
        int maxItems;
        QStringList expected;
    };
    // Limit trace: a, b, c with d and a limit of 3 first becomes d, a, b, c and is then cut to d,
    // a, b. Moving c keeps all three items even with a limit of 2. "A" counts as a new item beside
    // "a".
    const std::vector<Case> cases = {
        {"insert into empty list", {}, "a", 5, {"a"}},
        {"insert at the top", {"b", "c"}, "a", 10, {"a", "b", "c"}},
        {"existing item moves to the top", {"a", "b", "c"}, "c", 10, {"c", "a", "b"}},
        {"top item stays", {"a", "b"}, "a", 10, {"a", "b"}},
        {"equal means equal letter case", {"a"}, "A", 10, {"A", "a"}},
        {"trimmed to maxItems after an insertion", {"a", "b", "c"}, "d", 3, {"d", "a", "b"}},
        {"moving never trims", {"a", "b", "c"}, "c", 2, {"c", "a", "b"}},
        {"maxItems 0 leaves no item", {"a"}, "d", 0, {}},
        {"negative maxItems means no limit", {"a", "b", "c"}, "d", -1, {"d", "a", "b", "c"}},
    };
    for (const Case &c : cases) {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems(c.items);
        // Selecting the last item first means that index 0 below must come from the call; with no
        // items this is -1, which selects nothing.
        combo.setCurrentIndex(combo.count() - 1);
        combo.setEditText(c.text);

        AddComboHistoryItem(&combo, c.maxItems);

        EXPECT_EQ(Items(combo), c.expected) << c.name << ": " << Items(combo).join('|').toStdString();
        EXPECT_EQ(combo.currentText(), c.text) << c.name;
        // A limit of 0 leaves no item whose index could be checked.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(combo.currentIndex(), 0) << c.name << ": the item is selected";
        }
    }
}

TEST(GlobalUIRoutinesTest, AddComboHistoryItemKeepsItemDataWhenMoving)
{
    QComboBox combo;
    // The data values 1 and 2 let the check below see that b moved together with its data.
    combo.addItem("a", 1);
    combo.addItem("b", 2);
    combo.setCurrentIndex(1); // not editable: the current text is the selected item
    AddComboHistoryItem(&combo, 10);
    EXPECT_EQ(Items(combo), QStringList({"b", "a"}));
    EXPECT_EQ(combo.itemData(0).toInt(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
}

// Stands in for the desktop's browser: records what would have been opened.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Must be a slot: setUrlHandler passes only its name, and Qt calls it by that name, hence the
    // moc include at the end of the file.
    void open(const QUrl &url) { opened << url; }
};

class OpenURLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    void TearDown() override
    {
        // The handlers are removed again because the recorder is destroyed with the fixture.
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Answers the question box with `button` as soon as it shows; records its texts.
    void AnswerQuestionWith(QMessageBox::StandardButton button)
    {
        auto *poll = new QTimer(qApp);
        // Polls every 5 ms and gives up after 500 polls, about 2.5 seconds, if no QMessageBox is
        // the active modal widget; either way the timer deletes itself. Caption, text and buttons
        // are read before the click, because the click closes the box.
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box && ++polls < 500)
                return;
            poll->deleteLater();
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            box->button(button)->click();
        });
        poll->start(5);
    }

    UrlRecorder recorder;
    int polls = 0;
    QString caption, text;
    QMessageBox::StandardButtons buttons;
};

TEST_F(OpenURLTest, OpensWithoutAsking)
{
    // false asks nothing, so no modal box may be open afterwards.
    OpenURL("http://127.0.0.1/page.html?x=1", false);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl("http://127.0.0.1/page.html?x=1"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(OpenURLTest, BareHostOpensAsHttp)
{
    // A URL without a scheme is expected to open as http.
    OpenURL("127.0.0.1/page.html", false);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl("http://127.0.0.1/page.html"));
}

TEST_F(OpenURLTest, AsksAndOpensOnOk)
{
    AnswerQuestionWith(QMessageBox::Ok);
    OpenURL("https://127.0.0.1/", true);

    EXPECT_EQ(caption, "Establish Internet Connection");
    EXPECT_EQ(text, "Please make sure that the connection to your internet provider is established, "
                    "if the connection cannot be established automaticly.");
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl("https://127.0.0.1/"));
}

TEST_F(OpenURLTest, AsksAndOpensNothingOnCancel)
{
    AnswerQuestionWith(QMessageBox::Cancel);
    OpenURL("https://127.0.0.1/", true);

    EXPECT_EQ(caption, "Establish Internet Connection");
    EXPECT_TRUE(recorder.opened.isEmpty());
}

} // namespace

#include "tst_GlobalUIRoutines.moc"
