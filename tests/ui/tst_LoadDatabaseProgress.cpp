// The progress window of the reload of a stored crawl, and the hooks through
// which the reload drives it.

#include "fixtures/uTestServices.h"
#include "localisation/uGlobalResStrings.h"
#include "mainwindow/ufrmLoadDatabaseProgress.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets its own TTestServices, made before the body runs and released after it, so no
// state carries from one test to the next; LoadEnglishTexts runs only once the services are gone.
class LoadDatabaseProgress : public ::testing::Test
{
protected:
    void SetUp() override { FServices = std::make_unique<TTestServices>(); }
    void TearDown() override
    {
        FServices.reset();
        LoadEnglishTexts();
    }
    std::unique_ptr<TTestServices> FServices;
};

// Before any progress, the window shows modeless with an empty label and an enabled Cancel button.
// A real mouse click then sets FCancelReloading and disables the button, while the window stays
// open.
TEST_F(LoadDatabaseProgress, CancelSetsTheFlagAndDisablesItself)
{
    TfrmLoadDatabaseProgress window;
    window.show();
    EXPECT_FALSE(window.isModal());
    EXPECT_FALSE(window.FCancelReloading);
    EXPECT_TRUE(window.btnCancel->isEnabled());
    EXPECT_EQ(window.btnCancel->text(), "Cancel");
    EXPECT_EQ(window.lblProgress->text(), "");

    QTest::mouseClick(window.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(window.FCancelReloading);
    EXPECT_FALSE(window.btnCancel->isEnabled());
    EXPECT_TRUE(window.isVisible()) << "the reload closes the window when it ends";
}

// Pressing Escape and calling close() must take the same path as Cancel: the flag is set and the
// button disabled, yet the window stays visible.
TEST_F(LoadDatabaseProgress, EscapeAndTheCloseButtonCancelInsteadOfHiding)
{
    const struct {
        const char *what;
        // std::function gives both lambdas one field type, so the cases fit one table.
        std::function<void(TfrmLoadDatabaseProgress &)> act;
    } cases[] = {
        {"escape", [](TfrmLoadDatabaseProgress &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close button", [](TfrmLoadDatabaseProgress &w) { w.close(); }},
    };
    for (const auto &c : cases) {
        // A fresh window per case, so the flag set by the first case cannot make the second one
        // pass.
        TfrmLoadDatabaseProgress window;
        window.show();
        c.act(window);
        EXPECT_TRUE(window.FCancelReloading) << c.what;
        EXPECT_FALSE(window.btnCancel->isEnabled()) << c.what;
        EXPECT_TRUE(window.isVisible()) << c.what;
    }
}

// ShowProgress(position, maximum) writes both numbers into the label and into the progress bar;
// the 20000 case shows that the label carries the numbers without digit grouping.
TEST_F(LoadDatabaseProgress, LabelShowsPositionThenTotal)
{
    const struct {
        qint64 position, maximum;
        const char *label;
    } cases[] = {
        {1, 1, "loading dataset 1 of 1 ..."},
        {3, 12, "loading dataset 3 of 12 ..."},
        {20000, 20000, "loading dataset 20000 of 20000 ..."},
    };
    // One window serves every case, so each call has to overwrite the label and range left by the
    // one before, e.g. 1 of 1 followed by 3 of 12.
    TfrmLoadDatabaseProgress window;
    for (const auto &c : cases) {
        window.ShowProgress(c.position, c.maximum);
        EXPECT_EQ(window.lblProgress->text(), c.label);
        EXPECT_EQ(window.pbProgress->value(), c.position);
        EXPECT_EQ(window.pbProgress->maximum(), c.maximum);
    }
}

TEST_F(LoadDatabaseProgress, LanguageButtonsSwitchTheTextsAndKeepTheValues)
{
    const struct {
        const char *what;
        QPushButton *TfrmLoadDatabaseProgress::*button;
        TLanguageID language;
        const char *label, *cancel;
    } cases[] = {
        {"English", &TfrmLoadDatabaseProgress::btnEnglish, lIdEnglish, "loading dataset 3 of 12 ...", "Cancel"},
        {"German", &TfrmLoadDatabaseProgress::btnGerman, lIdGerman, "lade Datensatz 3 von 12 ...", "Abbrechen"},
        {"English again", &TfrmLoadDatabaseProgress::btnEnglish, lIdEnglish, "loading dataset 3 of 12 ...", "Cancel"},
    };
    // The label holds 3 of 12 before any switch; every case checks that it is rebuilt in the new
    // language with the same numbers.
    TfrmLoadDatabaseProgress window;
    window.ShowProgress(3, 12);
    for (const auto &c : cases) {
        // The setting starts on the other language, so the click itself must change it: for the
        // German case it holds lIdEnglish until btnGerman is clicked.
        AppSettings->FCurrentLanguageID = c.language == lIdGerman ? lIdEnglish : lIdGerman;
        // The pointer to member picks which of this window's buttons the case clicks.
        QTest::mouseClick(window.*c.button, Qt::LeftButton);
        EXPECT_EQ(AppSettings->FCurrentLanguageID, c.language) << c.what;
        EXPECT_EQ(window.btnGerman->isChecked(), c.language == lIdGerman) << c.what;
        EXPECT_EQ(window.btnEnglish->isChecked(), c.language == lIdEnglish) << c.what;
        EXPECT_EQ(window.lblProgress->text(), QString::fromUtf8(c.label)) << c.what;
        EXPECT_EQ(window.btnCancel->text(), QString::fromUtf8(c.cancel)) << c.what;
        // Switching the language must not count as cancelling.
        EXPECT_FALSE(window.FCancelReloading) << c.what;
    }
}

TEST_F(LoadDatabaseProgress, HooksShowStepCancelAndFreeTheWindow)
{
    QWidget mainWindow;
    AppSettings->FCurrentLanguageID = lIdEnglish;
    // Made with mainWindow as parent; findChild below finds the progress window under it once Show
    // has run.
    TReloadProgressHooks hooks = ReloadProgressWindowHooks(&mainWindow);
    EXPECT_FALSE(hooks.Cancelled()) << "no window yet";

    // Show(5) makes the window with range 0 to 5, value 0, an empty label and the language button
    // that matches AppSettings.
    hooks.Show(5);
    // QPointer turns null once the window is deleted, which is how the freeing by Close is
    // checked.
    QPointer<TfrmLoadDatabaseProgress> window = mainWindow.findChild<TfrmLoadDatabaseProgress *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->pbProgress->maximum(), 5);
    EXPECT_EQ(window->pbProgress->value(), 0);
    EXPECT_EQ(window->lblProgress->text(), "");
    EXPECT_TRUE(window->btnEnglish->isChecked()) << "the language of the settings";

    hooks.Step(2, 5);
    EXPECT_EQ(window->pbProgress->value(), 2);
    EXPECT_EQ(window->lblProgress->text(), "loading dataset 2 of 5 ...");
    EXPECT_FALSE(hooks.Cancelled());
    QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    // Cancelled reports the flag of the window, set by the window's own Cancel button.
    EXPECT_TRUE(hooks.Cancelled());

    // Close deletes the window, and Cancelled then answers false again because there is no window
    // left to ask.
    hooks.Close();
    EXPECT_EQ(window, nullptr) << "freed";
    EXPECT_FALSE(hooks.Cancelled());
}

// Without a parent the window is a top-level widget, and destroying the hooks at the end of the
// inner block must delete it even though Close is never called.
TEST_F(LoadDatabaseProgress, HooksFreeAWindowThatWasNeverClosed)
{
    QPointer<TfrmLoadDatabaseProgress> window;
    {
        TReloadProgressHooks hooks = ReloadProgressWindowHooks();
        hooks.Show(1);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TfrmLoadDatabaseProgress *>(w))
                window = p;
        ASSERT_NE(window, nullptr);
    }
    // The inner block has ended, so the hooks are destroyed by now.
    EXPECT_EQ(window, nullptr);
}

} // namespace
