// The settings dialog, a real window offscreen: its topics and pages, loading
// and saving every field, Defaults on each page, ranges, change tracking,
// OK / Cancel / Apply, the hidden analysis options, the language switch, and
// how the main window opens it. Each page leaves a screenshot under the build
// folder (settings-<page>.png).

#include "support/TestOpenedURLs.h"
#include "fixtures/uTestServices.h"
#include "settings/uAppSettingsObject.h"
#include "routines/uDateTimeTexts.h"
#include "tools/uFTPConnections.h"
#include "localisation/uGlobalResStrings.h"
#include "common/uMessageDialogs.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "settingsdialog/ufrmSettingsForm.h"
#include "help/ufrmHelp.h"
#include "support/TestHome.h"
#include "support/TestModal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using S = TApplicationSettingsObject;

using TOpenedURLs = TTestOpenedURLs;

// Reads a whole file, or returns an empty array when it cannot be opened. A missing file then
// fails a later comparison or `contains` check instead of stopping the test.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything the settings object would write, as one text.
QByteArray SettingsText()
{
    // Saving first makes the file match what the settings object holds in memory. Comparing two
    // such texts compares every stored field at once. A failed save is recorded, and the file as
    // it stands is still read back.
    EXPECT_TRUE(AppSettings->SaveSettings());
    return ReadBytes(AppSettings->SettingsFileName);
}

// Each test starts from an empty documents folder, fresh test services and English captions. Links
// the dialog opens are captured instead of reaching a browser. At most one dialog is alive at a
// time, and loops that run several cases call TearDown and then SetUp between them to get the same
// fresh start.
class SettingsDialogTest : public ::testing::Test
{
public: // the tables of cases reach the helpers through the fixture
    // Removing the company folder under the documents path drops any settings file an earlier test
    // wrote, so each test starts from first-run values.
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        // The services are created before any dialog, which reads the global AppSettings when it
        // loads.
        FServices = std::make_unique<TTestServices>();
        // The language ID is set before the English texts are loaded, so stored language and
        // captions agree. Caption checks such as the "Settings" title depend on this.
        AppSettings->FCurrentLanguageID = lIdEnglish;
        LoadEnglishTexts();
        // Every http and https link the program opens goes to FOpened's "open" slot, which records
        // it in FOpened.Opened. The help test checks that list.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &FOpened, "open");
    }

    // Tear-down runs in the reverse order of SetUp. It is also safe to call twice: a reset of an
    // empty pointer does nothing, and gtest calls it again after the last case of a loop.
    void TearDown() override
    {
        // The dialog is destroyed before the services, so it never outlives the settings object it
        // loaded from.
        FDialog.reset();
        FServices.reset();
        // Reloading English undoes any flag switch a test made, so the next test's captions start
        // in English.
        LoadEnglishTexts();
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Opens the dialog as the main window does, without blocking the test.
    TfrmSettings &Open()
    {
        // Creating the new dialog before assigning destroys any earlier one. Tests that call Open
        // again, such as EmptyFieldsAreSavedAsTheyRead, rely on this.
        FDialog = std::make_unique<TfrmSettings>();
        // The topic tree is built before the fields are loaded, in the same order the main window
        // uses. The tests then read topic nodes and page widgets from the loaded dialog.
        FDialog->BuildSettingsTree();
        FDialog->LoadSettings();
        // show() rather than exec() keeps the dialog non-modal, so the test goes on running and
        // drives the controls directly.
        FDialog->show();
        return *FDialog;
    }

    // Finds a control by object name anywhere below the dialog. When no control of that type has
    // the name, a non-fatal failure naming it is recorded and null is returned.
    template <class T> T *C(const char *name)
    {
        T *control = FDialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Typed shortcuts, so the case tables can name controls by object name only.
    QCheckBox *Tick(const char *name) { return C<QCheckBox>(name); }
    QSpinBox *Spin(const char *name) { return C<QSpinBox>(name); }
    QLineEdit *Edit(const char *name) { return C<QLineEdit>(name); }
    QGroupBox *Group(const char *name) { return C<QGroupBox>(name); }
    // Selecting a tree item is what switches the stacked page, as the first topic test proves by
    // clicking. Tests can therefore reach a page without a mouse.
    void Show(QTreeWidgetItem *node) { FDialog->tvSettings->setCurrentItem(node); }
    // Returns the user agent list's texts in display order, so order checks, such as "z", "a", "m"
    // staying unsorted, can compare with a QStringList.
    QStringList UserAgents()
    {
        QStringList list;
        for (int i = 0; i < FDialog->lbUserAgent->count(); ++i)
            list << FDialog->lbUserAgent->item(i)->text();
        return list;
    }

    // Replaces a numeric field's text as typed keys would.
    void Type(QSpinBox *spin, const QString &text)
    {
        // Focus is needed so the simulated keys reach the spin box.
        spin->setFocus();
        // Selecting all and deleting empties the field first, so the typed text replaces the old
        // value rather than being inserted into it. With an empty text the field is left blank,
        // which EmptyFieldsAreSavedAsTheyRead saves.
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        // The characters pass through the spin box's validator one at a time, as real typing
        // would. Digits that would leave the range and letters are refused at that point.
        QTest::keyClicks(spin, text);
    }

    void Screenshot(const QString &name)
    {
        // mkpath creates the screenshot folder when it is absent, and does nothing when it exists.
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        // Pending layout requests are processed first. A page just shown, or just recaptioned in
        // German, is then grabbed with its final geometry rather than its old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        FDialog->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/settings-") + name + QStringLiteral(".png"));
    }

    // Owns the test services for one test. TearDown releases them after the dialog.
    std::unique_ptr<TTestServices> FServices;
    // The single dialog Open created. It stays null until Open is first called.
    std::unique_ptr<TfrmSettings> FDialog;
    // Must stay alive while it is registered as the URL handler. TearDown unregisters it before
    // the fixture is destroyed.
    TOpenedURLs FOpened;
};

// --- Topics and pages ------------------------------------------------------------------

TEST_F(SettingsDialogTest, TopicTreeShowsOnePagePerTopicAndLeavesAScreenshotOfEach)
{
    TfrmSettings &d = Open();
    EXPECT_EQ(d.windowTitle(), "Settings");
    // The dialog opens at a fixed size. The screenshots and the German captions below are taken at
    // this size.
    EXPECT_EQ(d.size(), QSize(710, 675));
    // Apply starts disabled because nothing has been changed yet.
    EXPECT_FALSE(d.btnApply->isEnabled());
    EXPECT_EQ(d.tvSettings->currentItem(), d.ProjectNode) << "the first topic is selected when the dialog opens";
    EXPECT_EQ(d.pcSettings->currentWidget()->objectName(), "pProjectSettings");
    for (QTreeWidgetItem *top : {d.ProjectNode, d.ApplicationNode, d.AnalyserNode})
        EXPECT_TRUE(top->isExpanded());
    // The profile, report and ping server topics are never built, so their node pointers stay
    // null. The settings modes for them show the empty page instead.
    for (QTreeWidgetItem *absent : {d.ProfileNode, d.ReportNode, d.RPCPingServerNode, d.HTTPPingServerNode})
        EXPECT_EQ(absent, nullptr);

    // One row per topic: its node, caption, parent node (null for a top topic), page object name
    // and screenshot file name.
    struct Case {
        QTreeWidgetItem *Node;
        const char *Caption;
        QTreeWidgetItem *Parent;
        const char *Page;
        const char *Screenshot;
    };
    // The rows are in the order a depth-first walk of the tree gives, each top topic followed by
    // its children.
    const std::vector<Case> cases = {
        {d.ProjectNode, "Project", nullptr, "pProjectSettings", "project"},
        {d.ProjectAnalyseNode, "Analyse", d.ProjectNode, "pProjectAnalyseNode", "analyse"},
        {d.AuditNode, "Audit", d.ProjectNode, "pAudit", "audit"},
        {d.ApplicationNode, "Application", nullptr, "pApplicationSettings", "application"},
        {d.LanguageNode, "Languages", d.ApplicationNode, "pLanguage", "languages"},
        {d.UpdateNode, "Updates", d.ApplicationNode, "pUpdates", "updates"},
        {d.ResultViewNode, "Result view", d.ApplicationNode, "pResultView", "resultview"},
        {d.NotificationNode, "Notifications", d.ApplicationNode, "pNotificationSettings", "notifications"},
        {d.LOGOptions, "LOG settings", d.ApplicationNode, "pLOGOptions", "log"},
        {d.AnalyserNode, "Analyser", nullptr, "pAnalyserSettings", "analyser"},
        {d.ThreadingNode, "Threading", d.AnalyserNode, "pThreading", "threading"},
        {d.HTTPConnectionNode, "HTTP Connection", d.AnalyserNode, "pHTTPConnection", "httpconnection"},
        {d.ProxySettingsNode, "Proxy", d.AnalyserNode, "pProxySettings", "proxy"},
        {d.UserAgentNode, "User Agent", d.AnalyserNode, "pUserAgent", "useragent"},
        {d.GEOIpInfoNode, "GEO IP Information", d.AnalyserNode, "pGEOIpInformationSettings", "geoip"},
        {d.ServicesNode, "Services", d.AnalyserNode, "pServices", "services"},
    };
    // The tree holds exactly these topics, in this order.
    std::vector<QTreeWidgetItem *> inTree;
    // The iterator visits items depth first, parents before children. That order is why the table
    // lists each top topic before its subtopics.
    for (QTreeWidgetItemIterator it(d.tvSettings); *it; ++it)
        inTree.push_back(*it);
    // A fatal check: with a different count, the index loop below would read past the end of one
    // of the vectors.
    ASSERT_EQ(inTree.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.Caption);
        // A null node here would be a topic the dialog did not build.
        ASSERT_NE(c.Node, nullptr);
        EXPECT_EQ(inTree[i], c.Node);
        EXPECT_EQ(c.Node->text(0), c.Caption);
        EXPECT_EQ(c.Node->parent(), c.Parent);
        // visualItemRect gives viewport coordinates. Its centre is a point inside the item, so the
        // click selects it the way a user would. Child rows have a rect only because their parents
        // were checked as expanded.
        QTest::mouseClick(d.tvSettings->viewport(), Qt::LeftButton, {},
                          d.tvSettings->visualItemRect(c.Node).center());
        EXPECT_EQ(d.tvSettings->currentItem(), c.Node);
        EXPECT_EQ(d.pcSettings->currentWidget()->objectName(), c.Page);
        // Each page carries its own title label, which must repeat the tree caption.
        EXPECT_EQ(d.pcSettings->currentWidget()->findChild<QLabel *>("lblTitle")->text(), c.Caption);
        Screenshot(c.Screenshot);
    }
    // German captions are longer: the pages must hold them too.
    d.btnGerman->click();
    for (const Case &c : cases) {
        Show(c.Node);
        Screenshot(QString::fromLatin1(c.Screenshot) + "-de");
    }
}

TEST_F(SettingsDialogTest, TopicPagesLinkToTheirTopics)
{
    TfrmSettings &d = Open();
    Show(d.AnalyserNode);
    // The topic links live on the Analyser page's "lblTopics" label, which lists that topic's six
    // subtopics.
    auto *links = d.Page(spAnalyserSettings)->findChild<QLabel *>("lblTopics");
    ASSERT_NE(links, nullptr);
    for (const char *topic : {"Threading", "HTTP Connection", "Proxy", "User Agent", "GEO IP Information", "Services"})
        EXPECT_TRUE(links->text().contains(topic)) << topic;
    // A link's target is the page number written in decimal. Activating "the proxy page" selects
    // its tree node as well as its page, so tree and page never disagree.
    emit links->linkActivated(QString::number(spProxySettings));
    EXPECT_EQ(d.tvSettings->currentItem(), d.ProxySettingsNode);
    EXPECT_EQ(d.CurrentPage(), spProxySettings);
}

TEST_F(SettingsDialogTest, SettingsModeSelectsItsTopicOrNone)
{
    // Each mode names the node it should select, or null for a mode without a topic, and the page
    // that should then be shown.
    struct Case {
        TSettingsMode Mode;
        // The node is looked up by a lambda because each case opens its own dialog, so the
        // pointers differ from case to case.
        std::function<QTreeWidgetItem *(TfrmSettings &)> Node;
        const char *Page;
    };
    const std::vector<Case> cases = {
        {smApplication, [](TfrmSettings &d) { return d.ApplicationNode; }, "pApplicationSettings"},
        {smProject, [](TfrmSettings &d) { return d.ProjectNode; }, "pProjectSettings"},
        {smReport, [](TfrmSettings &) { return nullptr; }, "pNothingSelected"},
        {smProfile, [](TfrmSettings &) { return nullptr; }, "pNothingSelected"},
        {smPingServer, [](TfrmSettings &) { return nullptr; }, "pNothingSelected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Page);
        // Opening again replaces the previous case's dialog, so each mode starts from a newly
        // loaded dialog.
        TfrmSettings &d = Open();
        // A subtopic is selected first. A mode without a topic must then clear the selection
        // actively, not just leave the earlier one in place.
        Show(d.LOGOptions);
        d.SetSettingsMode(c.Mode);
        EXPECT_EQ(d.tvSettings->currentItem(), c.Node(d));
        // A mode without a topic leaves nothing selected in the tree.
        EXPECT_TRUE(c.Node(d) || d.tvSettings->selectedItems().isEmpty());
        EXPECT_EQ(d.pcSettings->currentWidget()->objectName(), c.Page);
        // Nothing to reset on the topic pages and the empty page.
        EXPECT_FALSE(d.btnDefaults->isEnabled());
    }
    // After the loop the dialog shown is the last case's, which is on the empty page, so this grab
    // shows that page.
    Screenshot("nothingselected");
    EXPECT_EQ(FDialog->findChild<QLabel *>("lblNothingSelected")->text(), "Choose a topic from the list on the left.");
}

// --- Loading and saving ----------------------------------------------------------------

TEST_F(SettingsDialogTest, OkWithoutChangesKeepsEveryFieldTheHiddenOnesIncluded)
{
    // Each case prepares the settings differently, then checks that opening the dialog and
    // pressing OK writes back exactly the same file.
    struct Case {
        const char *Name;
        std::function<void(S &)> Prepare;
    };
    const std::vector<Case> cases = {
        {"first-run values", [](S &) {}},
        {"every switch flipped and other numbers",
         [](S &s) {
             // Walks the field table. Every switch is flipped, every number set to a value other
             // than its first-run one, and every text marked with its key, so a field the dialog
             // loses or rewrites changes the file.
             for (const TSettingsField &f : SettingsFields()) {
                 if (f.BoolField)
                     s.*f.BoolField = !(s.*f.BoolField);
                 if (f.Kind == sfkNumber)
                     s.*f.IntField = f.Maximum == INT_MAX ? 12345 : f.Maximum;
                 if (f.TextField)
                     s.*f.TextField = QStringLiteral("text of ") + f.Key;
             }
             // Fields the table loop does not cover, such as the log mode, thread priority,
             // language and user agents, are given their own values.
             s.FLOGMode = 1;
             s.FThreadPriority = 6;
             s.FGeoIpInfoAnalysationDepth = 0;
             s.FCurrentLanguageID = lIdGerman;
             s.FUpdateIntervall = uiMonthly;
             // An unsorted list with the current agent not first, so any sorting or reordering on
             // save changes the file.
             s.FUserAgentList = {"Agent Z", "Agent A"};
             s.FCurrentUserAgent = "Agent A";
         }},
        {"hidden analysis options off, the others on",
         [](S &s) {
             s.FHTMLTagAnalysis = false;
             s.FCSSTagAnalysis = false;
             s.FExtractURLContentForAnalysis = false;
             s.FUseNotifications = false; // the groups are disabled, their ticks kept
             s.FntOnAnalysisError = true;
             s.FUseProxySettings = false;
             s.FProxyServer = "kept.proxy";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The prepared state is saved before the dialog opens, so `before` holds exactly what the
        // dialog is expected to write back.
        c.Prepare(*AppSettings);
        const QByteArray before = SettingsText();
        // Remembered because SetLanguage below also changes the stored language in AppSettings.
        const TLanguageID language = AppSettings->FCurrentLanguageID;
        TfrmSettings &d = Open();
        // Switches the dialog to English captions, so the checks do not depend on the prepared
        // language.
        d.SetLanguage(lIdEnglish);
        AppSettings->FCurrentLanguageID = language; // the dialog's own language is not the stored choice
        // The three analysis options are never shown. The byte comparison below still proves they
        // are loaded and saved unchanged.
        for (const char *hidden : {"cbHTMLTagAnalysis", "cbCSSTagAnalysis", "cbExtractURLContentForAnalysis"})
            EXPECT_TRUE(Tick(hidden)->isHidden()) << hidden;
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        // OK closes the dialog and leaves it in the accepted state.
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // Converted to std::string so a mismatch prints both texts.
        EXPECT_EQ(SettingsText().toStdString(), before.toStdString());
        // Resets folder, services and texts, so the next case starts as a new test would.
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsDialogTest, LoadShowsTheSpecialValues)
{
    // Prepare changes AppSettings before the dialog opens; Check looks at the loaded controls.
    struct Case {
        const char *Name;
        std::function<void(S &)> Prepare;
        std::function<void(SettingsDialogTest &, TfrmSettings &)> Check;
    };
    const std::vector<Case> cases = {
        {"no update yet", [](S &) {},
         [](SettingsDialogTest &, TfrmSettings &d) {
             // With no update recorded, both the last update and last version labels show a dash.
             EXPECT_EQ(d.lblLastUpdateValue->text(), "-");
             EXPECT_EQ(d.lblLastVersionValue->text(), "-");
             // On first run the automatic update choice is ticked.
             EXPECT_TRUE(d.cbAutomaticUpdates->isChecked());
         }},
        {"an update done",
         [](S &s) {
             s.FLastUpdate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
             s.FLastVersion = "1.2.3.4";
             s.FUpdateIntervall = uiDaily;
         },
         [](SettingsDialogTest &, TfrmSettings &d) {
             // The locale's date and time formats, as everywhere in the program.
             EXPECT_EQ(d.lblLastUpdateValue->text(), DateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))));
             // Makes sure the time, and not only the date, reaches the label.
             EXPECT_TRUE(d.lblLastUpdateValue->text().contains("30"));
             EXPECT_EQ(d.lblLastVersionValue->text(), "1.2.3.4");
             // The stored daily interval selects the daily radio button.
             EXPECT_TRUE(d.cbDailyCheck->isChecked());
         }},
        {"empty current user agent",
         [](S &s) { s.FCurrentUserAgent.clear(); },
         [](SettingsDialogTest &, TfrmSettings &d) { EXPECT_EQ(d.edCurrentUserAgent->text(), "Varnholt SEO Software"); }},
        {"threads below one", [](S &s) { s.FNumberOfThreads = 0; },
         [](SettingsDialogTest &t, TfrmSettings &) { EXPECT_EQ(t.Spin("seNumberOfThreads")->value(), 1); }},
        {"log mode above one", [](S &s) { s.FLOGMode = 3; },
         [](SettingsDialogTest &t, TfrmSettings &) { EXPECT_TRUE(t.Group("cbLOGToFileDebugMode")->isChecked()); }},
        {"proxy off: its fields disabled, notifications on: groups enabled",
         [](S &s) {
             s.FUseProxySettings = false;
             s.FUseNotifications = true;
         },
         [](SettingsDialogTest &t, TfrmSettings &d) {
             // With the proxy off, every proxy field, the port included, is disabled.
             for (const char *name : {"edProxyServer", "edProxyUsername", "edProxyPassword"})
                 EXPECT_FALSE(t.Edit(name)->isEnabled()) << name;
             EXPECT_FALSE(t.Spin("seProxyServerPort")->isEnabled());
             EXPECT_TRUE(d.gbNotificationTypes->isEnabled());
             EXPECT_TRUE(d.gbNotificationMethod->isEnabled());
         }},
        {"passwords are not shown", [](S &) {},
         [](SettingsDialogTest &t, TfrmSettings &) {
             for (const char *name : {"edProxyPassword", "edDatabasePassword"})
                 EXPECT_EQ(t.Edit(name)->echoMode(), QLineEdit::Password) << name;
             // On first run the database password field holds the built-in default, hidden behind
             // the password echo mode.
             EXPECT_EQ(t.Edit("edDatabasePassword")->text(), QString::fromLatin1(DefaultDatabasePassword));
         }},
        {"user agents in their order", [](S &s) { s.FUserAgentList = {"z", "a", "m"}; },
         [](SettingsDialogTest &t, TfrmSettings &) { EXPECT_EQ(t.UserAgents(), QStringList({"z", "a", "m"})); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Changes must come before Open, since Open loads the fields.
        c.Prepare(*AppSettings);
        TfrmSettings &d = Open();
        c.Check(*this, d);
        TearDown();
        SetUp();
    }
}

// Blank fields are saved by rules of their own, and a blank agent reads back as the default name
// the next time the dialog opens.
TEST_F(SettingsDialogTest, EmptyFieldsAreSavedAsTheyRead)
{
    TfrmSettings &d = Open();
    // Typing an empty text leaves the numeric fields blank rather than at some value.
    Type(Spin("seMaximalAnalyseItems"), "");
    Type(Spin("seNumberOfThreads"), "");
    d.edCurrentUserAgent->clear();
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(AppSettings->FMaxURLsToAnalyse, 0) << "an empty field means no limit";
    EXPECT_EQ(AppSettings->FNumberOfThreads, 1) << "the crawl needs one worker";
    EXPECT_EQ(AppSettings->FCurrentUserAgent, "") << "saved empty";
    // A second dialog loads from what the first one saved.
    TfrmSettings &again = Open();
    EXPECT_EQ(again.edCurrentUserAgent->text(), "Varnholt SEO Software") << "and shown so the next time";
}

// A settings file of an earlier version: today's user agents are offered, and
// the agent in use stays in use and is the one marked in the list.
TEST_F(SettingsDialogTest, UserAgentOfAnEarlierVersionStaysChosen)
{
    // A user agent that an older settings file holds.
    const QString msie6 = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
    struct Case {
        const char *Name;
        QString Stored;
        bool Listed;
    };
    // Listed says whether the stored agent also appears in the list the dialog offers.
    const std::vector<Case> cases = {
        {"a browser earlier versions offered", msie6, true},
        {"the program's own name", "Varnholt SEO Software", true},
        {"one typed in, in no list", "Typed/2.0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Truncate replaces the whole settings file with this hand-written one.
        QFile file(AppSettings->SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file lists three agents, one of which is not offered today, and stores the case's
        // agent as the one in use.
        file.write("[Quillet]\nUserAgentEntryCount=3\nUserAgentEntry0=Varnholt SEO Software\n"
                   "UserAgentEntry1=Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; Trident/6.0)\n"
                   "UserAgentEntry2=" + msie6.toUtf8() + "\nSelectedTableItemsEntryCount=0\nCurrentUserAgent0=" +
                   c.Stored.toUtf8() + "\n");
        file.close();
        // A fatal check, so no dialog opens on settings that failed to load.
        ASSERT_TRUE(AppSettings->LoadSettings());
        TfrmSettings &d = Open();
        Show(d.UserAgentNode);
        EXPECT_EQ(d.edCurrentUserAgent->text(), c.Stored);
        const QStringList agents = UserAgents();
        // Every default agent is offered, whatever the file listed.
        for (const QString &offered : DefaultUserAgents())
            EXPECT_TRUE(agents.contains(offered)) << offered.toStdString();
        // An agent the file listed but the defaults lack is not offered, so the stored list is not
        // shown as it is.
        EXPECT_FALSE(agents.contains("Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; Trident/6.0)"));
        // When the stored agent is in the list it becomes the current, selected row. A typed agent
        // in no list leaves no current row.
        QListWidgetItem *marked = d.lbUserAgent->currentItem();
        if (c.Listed) {
            ASSERT_NE(marked, nullptr);
            EXPECT_EQ(marked->text(), c.Stored);
            EXPECT_TRUE(marked->isSelected());
        } else {
            EXPECT_EQ(marked, nullptr);
        }
        // Only the first case leaves a screenshot, the old browser agent shown in its list.
        if (c.Stored == msie6)
            Screenshot("useragent-earlier-version");
        // OK keeps it in use.
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        // The agent in use is saved as it was read, even when it is in no list.
        EXPECT_EQ(AppSettings->FCurrentUserAgent, c.Stored);
        TearDown();
        SetUp();
    }
}

// --- Defaults ----------------------------------------------------------------------------

TEST_F(SettingsDialogTest, DefaultsResetsThePageShown)
{
    // One row per page with Defaults: its node, the stored values, unsaved edits, what the page
    // should show after Defaults, and what OK should then store.
    struct Case {
        const char *Name;
        std::function<QTreeWidgetItem *(TfrmSettings &)> Node;
        std::function<void(S &)> Held; // what AppSettings holds before the dialog opens
        std::function<void(SettingsDialogTest &, TfrmSettings &)> Edit; // unsaved edits
        std::function<void(SettingsDialogTest &, TfrmSettings &)> Expect; // after Defaults
        std::function<void(const S &)> Saved; // after OK
    };
    const std::vector<Case> cases = {
        {"Analyse", [](TfrmSettings &d) { return d.ProjectAnalyseNode; },
         [](S &s) {
             s.FAnalyseOnlyFirstURL = true;
             s.FDetectPageRank = true;
             s.FStripOffURLParams = false;
             s.FDetectImagesAndFiles = false;
             s.FDetectImagesAndFilesInCSS = false;
             s.FDetectImagesAndFilesInXML = false;
             s.FDetectH1toH6Tags = false;
             s.FRespectRobotsTxt = true;
             s.FMaxURLsToAnalyse = 500;
             // The hidden analysis options are stored as on, so the Saved check shows Defaults
             // turns them off as well.
             s.FHTMLTagAnalysis = s.FCSSTagAnalysis = s.FExtractURLContentForAnalysis = true;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             t.Tick("cbAnalyseFirstSiteOnly")->setChecked(false);
             t.Tick("cbStripOffURLParameters")->setChecked(true);
             t.Tick("cbAnalyseExternalURLs")->setChecked(true);
             t.Spin("seMaxURLLevel")->setValue(42);
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             EXPECT_TRUE(t.Tick("cbAnalyseFirstSiteOnly")->isChecked());
             EXPECT_TRUE(t.Tick("cbDetectPageRank")->isChecked());
             EXPECT_FALSE(t.Tick("cbStripOffURLParameters")->isChecked());
             EXPECT_FALSE(t.Tick("cbDetectImagesAndFiles")->isChecked());
             EXPECT_TRUE(t.Tick("cbDetectImagesAndFilesInCSSFiles")->isChecked());
             EXPECT_TRUE(t.Tick("cbDetectImagesAndFilesInXMLFiles")->isChecked());
             EXPECT_TRUE(t.Tick("cbDetectH1ToH6Tags")->isChecked());
             EXPECT_FALSE(t.Tick("cbRespectRobotsTxt")->isChecked());
             EXPECT_EQ(t.Spin("seMaximalAnalyseItems")->value(), 0);
             EXPECT_TRUE(t.Tick("cbAnalyseExternalURLs")->isChecked()) << "not a field Defaults resets";
             EXPECT_EQ(t.Spin("seMaxURLLevel")->value(), 42) << "not a field Defaults resets";
         },
         [](const S &s) {
             EXPECT_FALSE(s.FHTMLTagAnalysis);
             EXPECT_FALSE(s.FCSSTagAnalysis);
             EXPECT_FALSE(s.FExtractURLContentForAnalysis);
             // Defaults sets the item limit to 0, which the empty-field test shows means no limit.
             EXPECT_EQ(s.FMaxURLsToAnalyse, 0);
             EXPECT_TRUE(s.FDetectImagesAndFilesInCSS);
             EXPECT_FALSE(s.FRespectRobotsTxt);
         }},
        {"Languages", [](TfrmSettings &d) { return d.LanguageNode; },
         [](S &s) { s.FCurrentLanguageID = lIdEnglish; },
         [](SettingsDialogTest &, TfrmSettings &d) { d.cbGermanLanguage->setChecked(true); },
         [](SettingsDialogTest &, TfrmSettings &d) { EXPECT_TRUE(d.cbEnglishLanguage->isChecked()); },
         [](const S &s) { EXPECT_EQ(s.FCurrentLanguageID, lIdEnglish); }},
        {"Updates", [](TfrmSettings &d) { return d.UpdateNode; }, [](S &s) { s.FUpdateIntervall = uiWeekly; },
         [](SettingsDialogTest &, TfrmSettings &d) { d.cbNoUpdates->setChecked(true); },
         [](SettingsDialogTest &, TfrmSettings &d) { EXPECT_TRUE(d.cbAutomaticUpdates->isChecked()); },
         [](const S &s) { EXPECT_EQ(s.FUpdateIntervall, uiStartUp); }},
        {"Threading", [](TfrmSettings &d) { return d.ThreadingNode; },
         [](S &s) {
             s.FNumberOfThreads = 3;
             s.FThreadPriority = 5;
             s.FThreadCreationDelay = 100;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             t.Spin("seNumberOfThreads")->setValue(50);
             t.C<QComboBox>("cbThreadPriority")->setCurrentIndex(0);
             t.Spin("seThreadCreationDelay")->setValue(2000);
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             EXPECT_EQ(t.Spin("seNumberOfThreads")->value(), 3);
             // The combo index and the stored priority are the same number: index 5 shows a stored
             // 5.
             EXPECT_EQ(t.C<QComboBox>("cbThreadPriority")->currentIndex(), 5);
             EXPECT_EQ(t.Spin("seThreadCreationDelay")->value(), 100);
         },
         [](const S &s) { EXPECT_EQ(s.FThreadPriority, 5); }},
        {"HTTP Connection", [](TfrmSettings &d) { return d.HTTPConnectionNode; },
         [](S &s) {
             s.FHTTPConnectionReadTimeOut = 1111;
             s.FHTTPConnectionTimeOut = 2222;
             s.FHTTPConnectionRedirections = 3;
             s.FHTTPConnectionRetries = 4;
             s.FHTTPConnectionRetryMaxSleepTime = 5555;
             s.FHTTPConnectionRetryMaxSleepTimeIncrementor = 6;
             s.FHTTPAuthentificationRetries = 7;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             for (const char *name : {"seHTTPConnectionReadTimeOut", "seHTTPConnectionTimeOut",
                                      "seHTTPConnectionRedirections", "seHTTPConnectionRetries",
                                      "seHTTPConnectionRetryMaxSleepTime", "seHTTPConnectionRetryMaxSleepTimeIncrementor",
                                      "seHTTPAuthentificationRetries"})
                 t.Spin(name)->setValue(9);
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             EXPECT_EQ(t.Spin("seHTTPConnectionReadTimeOut")->value(), 1111);
             EXPECT_EQ(t.Spin("seHTTPConnectionTimeOut")->value(), 2222);
             EXPECT_EQ(t.Spin("seHTTPConnectionRedirections")->value(), 3);
             EXPECT_EQ(t.Spin("seHTTPConnectionRetries")->value(), 4);
             EXPECT_EQ(t.Spin("seHTTPConnectionRetryMaxSleepTime")->value(), 5555);
             EXPECT_EQ(t.Spin("seHTTPConnectionRetryMaxSleepTimeIncrementor")->value(), 6);
             EXPECT_EQ(t.Spin("seHTTPAuthentificationRetries")->value(), 7);
         },
         [](const S &s) { EXPECT_EQ(s.FHTTPConnectionRetries, 4); }},
        {"Proxy", [](TfrmSettings &d) { return d.ProxySettingsNode; },
         [](S &s) {
             s.FUseProxySettings = true;
             s.FProxyServer = "proxy.local";
             s.FProxyUserName = "nutzer";
             s.FProxyUserPassword = "geheim";
             s.FProxyServerPort = 3128;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             t.Tick("cbUseProxy")->setChecked(false);
             t.Edit("edProxyServer")->setText("other");
             t.Edit("edProxyPassword")->setText("x");
             t.Spin("seProxyServerPort")->setValue(80);
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             EXPECT_TRUE(t.Tick("cbUseProxy")->isChecked());
             EXPECT_EQ(t.Edit("edProxyServer")->text(), "proxy.local");
             EXPECT_EQ(t.Edit("edProxyUsername")->text(), "nutzer");
             EXPECT_EQ(t.Edit("edProxyPassword")->text(), "geheim");
             EXPECT_EQ(t.Spin("seProxyServerPort")->value(), 3128);
             EXPECT_TRUE(t.Edit("edProxyServer")->isEnabled());
         },
         [](const S &s) { EXPECT_EQ(s.FProxyServer, "proxy.local"); }},
        {"User Agent", [](TfrmSettings &d) { return d.UserAgentNode; },
         [](S &s) {
             s.FUserAgentList = {"Agent A", "Agent B"};
             s.FCurrentUserAgent = "Agent A";
         },
         [](SettingsDialogTest &, TfrmSettings &d) { d.edCurrentUserAgent->setText("Mine"); },
         [](SettingsDialogTest &t, TfrmSettings &d) {
             EXPECT_EQ(t.UserAgents(), DefaultUserAgents());
             EXPECT_EQ(d.edCurrentUserAgent->text(), "Mine") << "the current user agent stays";
         },
         [](const S &s) {
             EXPECT_EQ(s.FUserAgentList, DefaultUserAgents());
             EXPECT_EQ(s.FUserAgentList.first(), "Varnholt SEO Software");
             EXPECT_EQ(s.FCurrentUserAgent, "Mine");
         }},
        {"Result view", [](TfrmSettings &d) { return d.ResultViewNode; },
         [](S &s) {
             s.FAutoScrollToAddedItems = true;
             s.FUseColorForItemStatus = false;
             s.FAutoSizeURLColumn = true;
             s.FAutoSort = true;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             // Clicking flips each tick. Defaults must then show the stored state again.
             for (const char *name : {"cbAutoScrollToAddedItems", "cbUseColorForItemStatus", "cbAutoSizeURLColumn",
                                      "cbAutoSort"})
                 t.Tick(name)->click();
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             EXPECT_TRUE(t.Tick("cbAutoScrollToAddedItems")->isChecked());
             EXPECT_FALSE(t.Tick("cbUseColorForItemStatus")->isChecked());
             EXPECT_TRUE(t.Tick("cbAutoSizeURLColumn")->isChecked());
             EXPECT_TRUE(t.Tick("cbAutoSort")->isChecked());
         },
         [](const S &s) { EXPECT_FALSE(s.FUseColorForItemStatus); }},
        {"GEO IP Information", [](TfrmSettings &d) { return d.GEOIpInfoNode; },
         [](S &s) {
             s.FGeoIpInfoApiKey = "key-1";
             s.FGeoIpInfoAnalysationDepth = 0;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             t.Edit("edIPInfoDBAPIKey")->setText("key-2");
             t.C<QRadioButton>("rbCityAnalyseDepth")->setChecked(true);
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             EXPECT_EQ(t.Edit("edIPInfoDBAPIKey")->text(), "key-1");
             EXPECT_TRUE(t.C<QRadioButton>("rbCountryAnalyseDepth")->isChecked());
         },
         [](const S &s) { EXPECT_EQ(s.FGeoIpInfoAnalysationDepth, 0); }},
        {"Notifications", [](TfrmSettings &d) { return d.NotificationNode; },
         [](S &s) {
             s.FUseNotifications = true;
             s.FntUpDateAvailable = false;
             s.FnmInfoPanel = true;
         },
         [](SettingsDialogTest &t, TfrmSettings &) {
             t.Tick("cbUseNotifications")->setChecked(false);
             t.Tick("cbntUpDateAvailable")->setChecked(true);
             t.Tick("cbnmInfoPanel")->setChecked(false);
         },
         [](SettingsDialogTest &t, TfrmSettings &d) {
             EXPECT_TRUE(t.Tick("cbUseNotifications")->isChecked());
             EXPECT_FALSE(t.Tick("cbntUpDateAvailable")->isChecked());
             EXPECT_TRUE(t.Tick("cbnmInfoPanel")->isChecked());
             EXPECT_TRUE(d.gbNotificationTypes->isEnabled());
             EXPECT_TRUE(d.gbNotificationMethod->isEnabled());
         },
         [](const S &s) { EXPECT_TRUE(s.FnmInfoPanel); }},
        {"LOG settings", [](TfrmSettings &d) { return d.LOGOptions; },
         [](S &s) {
             // Every log tick and the log mode are stored as on, so Defaults turning each one off
             // shows.
             s.FLOGMode = 1;
             for (const TSettingsField &f : SettingsFields())
                 if (f.Page == spLOGOptions && f.BoolField)
                     s.*f.BoolField = true;
         },
         [](SettingsDialogTest &, TfrmSettings &) {},
         [](SettingsDialogTest &t, TfrmSettings &d) {
             int ticks = 0;
             for (const TSettingsField &f : SettingsFields())
                 if (f.Page == spLOGOptions) {
                     // Maps the field's control name to its widget. The log page mixes checkable
                     // group boxes and plain tick boxes, so the cast picks the right check state.
                     QWidget *w = d.Control(f.Control);
                     const bool checked = qobject_cast<QGroupBox *>(w) ? static_cast<QGroupBox *>(w)->isChecked()
                                                                       : static_cast<QCheckBox *>(w)->isChecked();
                     EXPECT_FALSE(checked) << f.Control;
                     ++ticks;
                 }
             // Counts the fields on this page, so a log field added to or dropped from the table
             // shows here.
             EXPECT_EQ(ticks, 17) << "the log mode, four group ticks and twelve ticks";
             EXPECT_FALSE(t.Group("cbLOGToFileDebugMode")->isChecked());
         },
         [](const S &s) {
             EXPECT_EQ(s.FLOGMode, 0);
             EXPECT_FALSE(s.UseLOGDatabase);
             EXPECT_FALSE(s.USeLOGDatabasePrepare);
         }},
        {"Services", [](TfrmSettings &d) { return d.ServicesNode; },
         [](S &s) {
             s.FPageRankServiceURL = "http://127.0.0.1:1/tbr";
             s.FDNSServer = "127.0.0.1";
             s.FWhoisServer = "127.0.0.2";
             s.FWhoisServerDE = "127.0.0.3";
             s.FGeoIpInfoServiceURL = "http://127.0.0.1:2/";
             s.FMapTileServerURL = "http://127.0.0.1:3/{z}/{x}/{y}.png";
             s.FGeocodingServiceURL = "http://127.0.0.1:4/search";
             s.FUpdateServerURL = "http://127.0.0.1:5/";
             s.FAllowPlainHTTPUpdates = true;
             s.FAcceptInvalidTLSCertificates = true;
             s.FDatabasePassword = "other";
         },
         [](SettingsDialogTest &t, TfrmSettings &) { t.Edit("edDNSServer")->setText("127.0.0.9"); },
         [](SettingsDialogTest &t, TfrmSettings &) {
             // The values a first start gets, whatever was held.
             EXPECT_EQ(t.Edit("edPageRankServiceURL")->text(), "http://toolbarqueries.google.com/tbr");
             EXPECT_EQ(t.Edit("edDNSServer")->text(), "8.8.8.8");
             EXPECT_EQ(t.Edit("edWhoisServer")->text(), "whois.internic.net");
             EXPECT_EQ(t.Edit("edWhoisServerDE")->text(), "whois.denic.de");
             EXPECT_EQ(t.Edit("edGeoIpInfoServiceURL")->text(), "http://api.ipinfodb.com/v3/");
             EXPECT_EQ(t.Edit("edMapTileServerURL")->text(), "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
             EXPECT_EQ(t.Edit("edGeocodingServiceURL")->text(), "https://nominatim.openstreetmap.org/search");
             EXPECT_EQ(t.Edit("edUpdateServerURL")->text(), "");
             EXPECT_FALSE(t.Tick("cbAllowPlainHTTPUpdates")->isChecked());
             EXPECT_FALSE(t.Tick("cbAcceptInvalidTLSCertificates")->isChecked());
             EXPECT_EQ(t.Edit("edDatabasePassword")->text(), QString::fromLatin1(DefaultDatabasePassword));
         },
         [](const S &s) {
             EXPECT_EQ(s.FDNSServer, "8.8.8.8");
             EXPECT_FALSE(s.FAcceptInvalidTLSCertificates);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The stored state is saved before the dialog opens, so `held` is what the file must still
        // contain after Defaults.
        c.Held(*AppSettings);
        const QByteArray held = SettingsText();
        TfrmSettings &d = Open();
        Show(c.Node(d));
        c.Edit(*this, d);
        // Fatal, because every case needs the Defaults button.
        ASSERT_TRUE(d.btnDefaults->isEnabled());
        QTest::mouseClick(d.btnDefaults, Qt::LeftButton);
        // Defaults counts as a change, so Apply becomes enabled.
        EXPECT_TRUE(d.btnApply->isEnabled());
        EXPECT_EQ(SettingsText(), held) << "Defaults alone saves nothing";
        c.Expect(*this, d);
        // OK then stores what Defaults put into the fields.
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        c.Saved(*AppSettings);
        TearDown();
        SetUp();
    }
}

// --- Ranges -----------------------------------------------------------------------------

TEST_F(SettingsDialogTest, NumbersStayWithinTheirRanges)
{
    // Each row gives a numeric field, its expected range and the settings member it loads from and
    // saves to.
    struct Case {
        const char *Control;
        int Minimum;
        int Maximum;
        int S::*Field;
    };
    const std::vector<Case> cases = {
        {"seNumberOfThreads", 1, 200, &S::FNumberOfThreads},
        {"seThreadCreationDelay", 1, 2500, &S::FThreadCreationDelay},
        {"seHTTPConnectionReadTimeOut", 0, INT_MAX, &S::FHTTPConnectionReadTimeOut},
        {"seHTTPConnectionTimeOut", 0, INT_MAX, &S::FHTTPConnectionTimeOut},
        {"seHTTPConnectionTotalTimeOut", 0, INT_MAX, &S::FHTTPConnectionTotalTimeOut},
        {"seHTTPConnectionMinimumSpeed", 0, INT_MAX, &S::FHTTPConnectionMinimumSpeed},
        {"seHTTPConnectionRedirections", 0, 25, &S::FHTTPConnectionRedirections},
        {"seHTTPConnectionRetries", 0, 250, &S::FHTTPConnectionRetries},
        {"seHTTPConnectionRetryMaxSleepTime", 0, 25000, &S::FHTTPConnectionRetryMaxSleepTime},
        {"seHTTPConnectionRetryMaxSleepTimeIncrementor", 0, 5000, &S::FHTTPConnectionRetryMaxSleepTimeIncrementor},
        {"seHTTPAuthentificationRetries", 0, 25, &S::FHTTPAuthentificationRetries},
        {"seProxyServerPort", 1, 65535, &S::FProxyServerPort},
        {"seMaximalAnalyseItems", 0, 9999999, &S::FMaxURLsToAnalyse},
        {"seMaxURLLevel", 1, 100, &S::FMaxURLLevel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Control);
        // Stored values outside the range are shown at its nearest end.
        AppSettings->FUseProxySettings = true; // the port field is usable only then
        // Stores one above the maximum, so the load must clamp it down. An unbounded field stores
        // INT_MAX itself, since adding one would overflow.
        AppSettings->*c.Field = c.Maximum == INT_MAX ? INT_MAX : c.Maximum + 1;
        TfrmSettings &d = Open();
        QSpinBox *spin = Spin(c.Control);
        EXPECT_EQ(spin->minimum(), c.Minimum);
        EXPECT_EQ(spin->maximum(), c.Maximum);
        EXPECT_EQ(spin->value(), c.Maximum);
        // One below the minimum, then reloaded into the same dialog, must show the minimum.
        AppSettings->*c.Field = c.Minimum - 1;
        d.LoadSettings();
        EXPECT_EQ(spin->value(), c.Minimum);

        // Typed digits that would leave the range are refused; letters too.
        Type(spin, "99999999999");
        EXPECT_LE(spin->value(), c.Maximum);
        // The kept value is read back rather than predicted, so one check works for every range.
        const int typed = spin->value();
        // At least one digit was accepted, so the value moved up from the minimum.
        EXPECT_GT(typed, c.Minimum);
        // A letter is refused and leaves the digits as they were.
        QTest::keyClicks(spin, "x");
        EXPECT_EQ(spin->cleanText(), QString::number(typed));
        // Apply stores the typed value at once, without closing the dialog.
        QTest::mouseClick(d.btnApply, Qt::LeftButton);
        EXPECT_EQ(AppSettings->*c.Field, typed);
        TearDown();
        SetUp();
    }
}

// --- Change tracking, OK, Cancel, Apply ---------------------------------------------------

TEST_F(SettingsDialogTest, ChangesEnableApplyExceptRadioButtonsAndTheCurrentUserAgent)
{
    struct Case {
        const char *Name;
        std::function<void(SettingsDialogTest &, TfrmSettings &)> Change;
        bool EnablesApply;
        // Most cases need no preparation, so the no-op default keeps the table rows short.
        std::function<void(S &)> Prepare = [](S &) {};
    };
    const std::vector<Case> cases = {
        {"tick box", [](SettingsDialogTest &t, TfrmSettings &) { t.Tick("cbDetectPageRank")->click(); }, true},
        {"hidden-free tick on result view", [](SettingsDialogTest &t, TfrmSettings &) { t.Tick("cbAutoSort")->click(); },
         true},
        {"group tick", [](SettingsDialogTest &t, TfrmSettings &) { t.Group("cbLOGHTTP")->setChecked(true); }, true},
        {"log to file", [](SettingsDialogTest &t, TfrmSettings &) { t.Group("cbLOGToFileDebugMode")->setChecked(true); },
         true},
        {"numeric field", [](SettingsDialogTest &t, TfrmSettings &) { QTest::keyClick(t.Spin("seNumberOfThreads"), Qt::Key_Up); },
         true},
        {"proxy edit field", [](SettingsDialogTest &t, TfrmSettings &) { QTest::keyClicks(t.Edit("edProxyServer"), "p"); },
         true, [](S &s) { s.FUseProxySettings = true; }},
        {"proxy switch", [](SettingsDialogTest &t, TfrmSettings &) { t.Tick("cbUseProxy")->click(); }, true},
        {"key field", [](SettingsDialogTest &t, TfrmSettings &) { QTest::keyClicks(t.Edit("edIPInfoDBAPIKey"), "k"); },
         true},
        {"priority list", [](SettingsDialogTest &t, TfrmSettings &) { t.C<QComboBox>("cbThreadPriority")->setCurrentIndex(1); },
         true},
        {"depth group", [](SettingsDialogTest &t, TfrmSettings &) { t.C<QRadioButton>("rbCountryAnalyseDepth")->click(); },
         true},
        {"service address", [](SettingsDialogTest &t, TfrmSettings &) { QTest::keyClicks(t.Edit("edWhoisServer"), "x"); },
         true},
        {"language radio button", [](SettingsDialogTest &, TfrmSettings &d) { d.cbGermanLanguage->click(); }, false},
        {"update radio button", [](SettingsDialogTest &, TfrmSettings &d) { d.cbMonthlyCheck->click(); }, false},
        {"current user agent", [](SettingsDialogTest &, TfrmSettings &d) { QTest::keyClicks(d.edCurrentUserAgent, "x"); },
         false},
        {"double click on a user agent",
         [](SettingsDialogTest &, TfrmSettings &d) {
             // The fourth entry of the offered list, whose text is copied into the current agent
             // field.
             QListWidgetItem *item = d.lbUserAgent->item(3);
             emit d.lbUserAgent->itemDoubleClicked(item);
             EXPECT_EQ(d.edCurrentUserAgent->text(), item->text()) << "copied into the current user agent";
         },
         false},
        {"changing topics", [](SettingsDialogTest &, TfrmSettings &d) { d.tvSettings->setCurrentItem(d.ProxySettingsNode); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare(*AppSettings);
        TfrmSettings &d = Open();
        // Fatal, because a dialog that already enables Apply cannot show what the change did.
        ASSERT_FALSE(d.btnApply->isEnabled());
        c.Change(*this, d);
        EXPECT_EQ(d.btnApply->isEnabled(), c.EnablesApply);
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsDialogTest, SwitchesEnableTheirFieldsAndKeepTheirTicks)
{
    // Notifications on with one type ticked, the message dialog method off and the proxy off, so
    // each click below has a visible effect.
    AppSettings->FUseNotifications = true;
    AppSettings->FntOnAnalysisFinished = true;
    AppSettings->FnmMessageDialog = false;
    AppSettings->FUseProxySettings = false;
    TfrmSettings &d = Open();
    // Turning notifications off disables both groups but keeps the ticks inside them.
    Tick("cbUseNotifications")->click();
    EXPECT_FALSE(d.gbNotificationTypes->isEnabled());
    EXPECT_FALSE(d.gbNotificationMethod->isEnabled());
    EXPECT_TRUE(Tick("cbntOnAnalysisFinished")->isChecked());
    Tick("cbUseProxy")->click();
    for (const char *name : {"edProxyServer", "edProxyUsername", "edProxyPassword"})
        EXPECT_TRUE(Edit(name)->isEnabled()) << name;
    EXPECT_TRUE(Spin("seProxyServerPort")->isEnabled());
    // Qt disables every child of a checkable group box when its tick is cleared, which locks the
    // database log ticks.
    Group("cbLOGDatabase")->setChecked(false);
    EXPECT_FALSE(Tick("cbLOGDatabaseSelect")->isEnabled()) << "a group switched off locks its ticks";
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_FALSE(AppSettings->FUseNotifications);
    // The switched-off groups still save their ticks as they are.
    EXPECT_TRUE(AppSettings->FntOnAnalysisFinished) << "ticks of a disabled group are stored unchanged";
    EXPECT_FALSE(AppSettings->FnmMessageDialog);
    EXPECT_TRUE(AppSettings->FUseProxySettings);
}

TEST_F(SettingsDialogTest, OkSavesApplySavesAtOnceCancelKeepsWhatApplySaved)
{
    // Each row says how the dialog is closed, whether the edits made after Apply are saved, and
    // the dialog's result.
    struct Case {
        const char *Name;
        std::function<void(TfrmSettings &)> Close;
        bool SecondEditSaved;
        QDialog::DialogCode Result;
    };
    const std::vector<Case> cases = {
        {"OK", [](TfrmSettings &d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); }, true, QDialog::Accepted},
        {"Cancel", [](TfrmSettings &d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }, false, QDialog::Rejected},
        {"Escape", [](TfrmSettings &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmSettings &d = Open();
        Spin("seMaxURLLevel")->setValue(33);
        // The first-run level is 10; changing a field writes nothing to the settings.
        EXPECT_EQ(AppSettings->FMaxURLLevel, 10) << "nothing is saved before Apply";
        QTest::mouseClick(d.btnApply, Qt::LeftButton);
        EXPECT_EQ(AppSettings->FMaxURLLevel, 33);
        // After saving, Apply disables itself until the next change.
        EXPECT_FALSE(d.btnApply->isEnabled());
        Spin("seMaxURLLevel")->setValue(44);
        // A second edit on another page, so Close must keep or drop edits across pages.
        Edit("edWhoisServer")->setText("127.0.0.4");
        EXPECT_TRUE(d.btnApply->isEnabled());
        c.Close(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), c.Result);
        EXPECT_EQ(AppSettings->FMaxURLLevel, c.SecondEditSaved ? 44 : 33);
        // Cancel and Escape keep the first-run Whois server, since Apply ran before this edit.
        EXPECT_EQ(AppSettings->FWhoisServer, c.SecondEditSaved ? "127.0.0.4" : "whois.internic.net");
        TearDown();
        SetUp();
    }
}

// --- Language ---------------------------------------------------------------------------

TEST_F(SettingsDialogTest, LanguageRadioWaitsForOkWhileTheFlagSwitchesAtOnce)
{
    // The radio buttons change only the stored choice when OK is pressed. The flag buttons
    // recaption the dialog and store the language at once, so Cancel cannot undo them.
    struct Case {
        const char *Name;
        std::function<void(TfrmSettings &)> Act;
        const char *TitleBefore; // the dialog's title right after Act
        std::function<void(TfrmSettings &)> Close;
        TLanguageID After; // AppSettings after closing
    };
    const std::vector<Case> cases = {
        {"German radio, then Cancel", [](TfrmSettings &d) { d.cbGermanLanguage->click(); }, "Settings",
         [](TfrmSettings &d) { d.btnCancel->click(); }, lIdEnglish},
        {"German radio, then OK", [](TfrmSettings &d) { d.cbGermanLanguage->click(); }, "Settings",
         [](TfrmSettings &d) { d.btnOK->click(); }, lIdGerman},
        {"German flag, then Cancel", [](TfrmSettings &d) { d.btnGerman->click(); }, "Einstellungen",
         [](TfrmSettings &d) { d.btnCancel->click(); }, lIdGerman},
        {"German flag, then OK", [](TfrmSettings &d) { d.btnGerman->click(); }, "Einstellungen",
         [](TfrmSettings &d) { d.btnOK->click(); }, lIdGerman},
        {"German flag, English radio, then OK",
         [](TfrmSettings &d) {
             d.btnGerman->click();
             d.cbEnglishLanguage->click();
         },
         "Einstellungen", [](TfrmSettings &d) { d.btnOK->click(); }, lIdEnglish},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmSettings &d = Open();
        // Both the radio and the flag start on English.
        EXPECT_TRUE(d.cbEnglishLanguage->isChecked());
        EXPECT_TRUE(d.btnEnglish->isChecked());
        c.Act(d);
        EXPECT_EQ(d.windowTitle(), c.TitleBefore);
        c.Close(d);
        EXPECT_EQ(AppSettings->FCurrentLanguageID, c.After);
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsDialogTest, FlagButtonsRecaptionEverything)
{
    TfrmSettings &d = Open();
    Show(d.ThreadingNode);
    Spin("seNumberOfThreads")->setValue(7);
    // Gathers every caption in a fixed order: title, topics, button texts, group titles, labels
    // and priority items. The lists from the two languages can then be compared item by item.
    const auto texts = [&d] {
        QStringList all{d.windowTitle()};
        for (QTreeWidgetItemIterator it(d.tvSettings); *it; ++it)
            all << (*it)->text(0);
        for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
            if (!b->text().isEmpty())
                all << b->text();
        for (QGroupBox *g : d.findChildren<QGroupBox *>())
            all << g->title();
        for (QLabel *l : d.findChildren<QLabel *>())
            // The topic links repeat the topics' captions, which the tree holds.
            if (!l->text().isEmpty() && l != d.lblLastUpdateValue && l != d.lblLastVersionValue &&
                l->objectName() != "lblTopics")
                all << l->text();
        auto *priority = d.findChild<QComboBox *>("cbThreadPriority");
        for (int i = 0; i < priority->count(); ++i)
            all << priority->itemText(i);
        return all;
    };
    // Taken before the switch, to compare with the German list and with the list after switching
    // back.
    const QStringList english = texts();
    d.btnGerman->click();
    // The flag also stores the language and checks the German radio.
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_TRUE(d.btnGerman->isChecked());
    EXPECT_FALSE(d.btnEnglish->isChecked());
    EXPECT_TRUE(d.cbGermanLanguage->isChecked());
    const QStringList german = texts();
    // Equal sizes keep each index pointing at the same control in both lists.
    ASSERT_EQ(german.size(), english.size());
    // Texts that read the same in both languages.
    const QStringList same = {"OK", "Proxy", "HTTP", "URL", "HTTP get", "HTTP head", "Normal", "Version:",
                              "User Agent", "Updates", "Analyse", "Audit"};
    for (qsizetype i = 0; i < english.size(); ++i)
        if (!same.contains(english[i])) {
            EXPECT_NE(german[i], english[i]) << "unchanged: " << english[i].toStdString();
        }
    // Recaptioning keeps the typed value and stays on the current topic.
    EXPECT_EQ(Spin("seNumberOfThreads")->value(), 7) << "a switch keeps what was typed";
    EXPECT_EQ(d.CurrentPage(), spThreading);
    d.btnEnglish->click();
    // Switching back gives exactly the first captions, so nothing is left in German.
    EXPECT_EQ(texts(), english);
}

// --- Links ------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, HelpShowsTheSettingsChapterAndRegistrationOpensItsPage)
{
    // Help opens the settings chapter in the dialog's language, and the registration button opens
    // the page the dialog holds.
    TfrmSettings &d = Open();
    // A local address, so the captured link can be compared exactly.
    d.FIPInfoDBRegistrationPage = "http://127.0.0.1:9/register";
    d.btnHelp->click();
    // The help window is a child of the settings dialog.
    auto *help = d.findChild<TfrmHelp *>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->tbPage->source(), QUrl("qrc:/help/en/settings.html"));
    d.btnGerman->click();
    d.btnHelp->click();
    // A second click shows the same help window again instead of creating another.
    EXPECT_EQ(d.findChildren<TfrmHelp *>().size(), 1) << "the window's help window, shown again";
    EXPECT_EQ(help->tbPage->source(), QUrl("qrc:/help/de/settings.html"));
    EXPECT_EQ(help->tbPage->documentTitle(), "Einstellungen");
    EXPECT_TRUE(help->isVisible());
    Show(d.GEOIpInfoNode);
    d.btnCreateIPInfoDBAccount->click();
    // Exactly one link was opened, the registration page.
    EXPECT_EQ(FOpened.Opened, QList<QUrl>({QUrl("http://127.0.0.1:9/register")}));
}

// --- The main window opens it -------------------------------------------------------------

class MainWindowSettingsTest : public ::testing::Test
{
protected:
    // Answering Yes to every message box keeps a question from blocking the program while it runs
    // offscreen.
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        SetMessageDialogHook([](TMessageKind, const QString &, QMessageBox::StandardButtons) { return QMessageBox::Yes; });
    }
    // Closes the window only when a program is running, ends it, then restores the hook, the
    // default locale and the English texts.
    void TearDown() override
    {
        if (FProgram)
            FWindow->close();
        EndProgram();
        SetMessageDialogHook({});
        // FLocale captured the default locale when the fixture was built, before any case changed
        // it.
        QLocale::setDefault(FLocale);
        LoadEnglishTexts();
    }

    // The program as it starts: its services, then its window.
    void StartWindow()
    {
        // The program builds its services and its window. FWindow points into the program and is
        // valid only while it exists.
        FProgram = std::make_unique<TDesktopProgram>();
        FWindow = &FProgram->Window();
        // Runs the window's start sequence before it is shown.
        FWindow->StartUp(nullptr);
        FWindow->show();
    }
    // The program ends: the window, then the services, which write the settings.
    void EndProgram()
    {
        // Destroying the program writes the settings file, as the file checks after EndProgram
        // show.
        FProgram.reset();
        // Cleared because the window died with the program.
        FWindow = nullptr;
    }

    // Runs work on the settings dialog once the action has opened it, then returns.
    TfrmSettings *RunDialog(QAction *action, const std::function<void(TfrmSettings &)> &work)
    {
        return RunModal<TfrmSettings>(action, work);
    }

    // The settings and connection files the program writes under the documents folder.
    QString SettingsFile() const { return TestHome::DocumentsPath() + "/Varnholt/Quillet/config.adf"; }
    QString ConnectionsFile() const { return TestHome::DocumentsPath() + "/Varnholt/Quillet/connections.adf"; }

    std::unique_ptr<TDesktopProgram> FProgram;
    // Non-owning; the program owns the window.
    TfrmQuillet *FWindow = nullptr;
    // Default-constructed, so it holds the default locale from before the test.
    QLocale FLocale;
};

TEST_F(MainWindowSettingsTest, SettingsActionOpensTheDialogAndTheLanguageFollowsAfterwards)
{
    StartWindow();
    // English first, so the captions checked later start from a known language.
    FWindow->SetLanguage(lIdEnglish);
    ASSERT_TRUE(FWindow->acSpiderSettings->isEnabled());
    ASSERT_TRUE(FWindow->acReportSettings->isEnabled());
    bool wasFirstTopic = false;
    // The work closes the dialog with OK itself; RunDialog returns once the dialog has ended.
    const TfrmSettings *dialog = RunDialog(FWindow->acSpiderSettings, [&](TfrmSettings &d) {
        wasFirstTopic = d.tvSettings->currentItem() == d.ProjectNode;
        // The German radio takes effect on OK, after which the main window is recaptioned too.
        d.cbGermanLanguage->click();
        d.findChild<QSpinBox *>("seNumberOfThreads")->setValue(17);
        d.btnOK->click();
    });
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(wasFirstTopic);
    EXPECT_EQ(AppSettings->FNumberOfThreads, 17);
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_EQ(FWindow->acGetSiteStructure->text(), "Analyse starten") << "the main window follows the language";
    // Once closed, no settings dialog remains among the window's children.
    EXPECT_EQ(FWindow->findChildren<TfrmSettings *>().size(), 0) << "the dialog is freed";

    QString page;
    // The report settings action opens the dialog in the report mode.
    RunDialog(FWindow->acReportSettings, [&](TfrmSettings &d) {
        page = d.pcSettings->currentWidget()->objectName();
        // The flag switches at once and survives Cancel, as the main window's English caption
        // shows.
        d.btnEnglish->click();
        d.btnCancel->click();
    });
    EXPECT_EQ(page, "pNothingSelected") << "this program has no report topic";
    EXPECT_EQ(FWindow->acGetSiteStructure->text(), "Start analysis") << "the dialog's flag switched the language";

    FWindow->close();
    EndProgram();
    // The file holds the thread count only once the program has ended.
    EXPECT_TRUE(ReadBytes(SettingsFile()).contains("NumberOfThreads=17")) << "written when the program ends";
}

TEST_F(MainWindowSettingsTest, ClosingTheMainWindowEndsAnOpenDialogWithoutSaving)
{
    StartWindow();
    // Closing the main window while the dialog is open ends the dialog without saving its edits.
    RunDialog(FWindow->acSpiderSettings, [&](TfrmSettings &d) {
        d.findChild<QSpinBox *>("seNumberOfThreads")->setValue(23);
        FWindow->close();
    });
    EXPECT_FALSE(FWindow->isVisible());
    EndProgram();
    // Ending the program clears the global settings object.
    EXPECT_EQ(AppSettings, nullptr);
    // The unsaved count never reaches the file written at the end.
    EXPECT_FALSE(ReadBytes(SettingsFile()).contains("NumberOfThreads=23"));
}

TEST_F(MainWindowSettingsTest, FirstStartShowsTheDesktopsLanguage)
{
    // Each case gives a desktop locale, whether an English choice is already stored, and the
    // expected caption of the main action.
    struct Case {
        QLocale Desktop;
        bool WithStoredEnglish;
        const char *Caption;
    };
    const std::vector<Case> cases = {
        {QLocale(QLocale::German, QLocale::Germany), false, "Analyse starten"},
        {QLocale(QLocale::English, QLocale::UnitedStates), false, "Start analysis"},
        {QLocale(QLocale::Italian, QLocale::Italy), false, "Start analysis"},
        {QLocale(QLocale::German, QLocale::Switzerland), true, "Start analysis"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Desktop.name().toStdString());
        // Each case starts from an empty folder; calling SetUp again on the first case is
        // harmless.
        SetUp();
        if (c.WithStoredEnglish) {
            QDir().mkpath(QFileInfo(SettingsFile()).path());
            QFile file(SettingsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // A stored language entry, so the program finds an earlier choice.
            file.write("[Application]\nLanguageID=1\n");
        }
        // Set before the start, so the program sees this locale when it picks a first-run
        // language.
        QLocale::setDefault(c.Desktop);
        StartWindow();
        // German desktops get German, other desktops English, and a stored English choice wins
        // over a German desktop.
        EXPECT_EQ(FWindow->acGetSiteStructure->text(), c.Caption);
        // Tear-down ends the program and restores the locale before the next case.
        TearDown();
    }
}

TEST_F(MainWindowSettingsTest, FTPConnectionsAreLoadedAtStartAndWrittenAtTheEnd)
{
    // Starting the program loads the connections, creating the global FTPConnections.
    StartWindow();
    ASSERT_NE(FTPConnections, nullptr);
    // On first start the file holds only its identifier section, with no data yet.
    EXPECT_EQ(ReadBytes(ConnectionsFile()),
              "[Identifier]\nApplication=Tarvick Brannock 2010\nVendor=Tarvick Software Solutions\n");
    // A group entry is added directly to the loaded list, so only writing at the end can put it in
    // the file.
    auto group = std::make_unique<TSaveItem>();
    group->Name = "Kunden";
    group->ItemType = 0;
    FTPConnections->SettingsList.push_back(std::move(group));
    FWindow->close();
    EndProgram();
    // Ending the program clears the global after writing.
    EXPECT_EQ(FTPConnections, nullptr);
    const QByteArray written = ReadBytes(ConnectionsFile());
    EXPECT_TRUE(written.contains("[DataSection]\nItemCount=1\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("[Item0]\nName=Kunden\n")) << written.toStdString();

    // A second start reads the written group back into the list.
    StartWindow();
    ASSERT_EQ(FTPConnections->SettingsList.size(), 1u);
    EXPECT_EQ(FTPConnections->SettingsList[0]->Name, "Kunden");
}

} // namespace

#include "tst_frmSettings.moc"
