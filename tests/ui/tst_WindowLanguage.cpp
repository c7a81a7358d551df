// The language switch, the flag buttons and the help of every window, one
// table row per window: the German flag, then the English one, each followed
// by the help, which shows the window's chapter of the manual in the language
// shown, on a desktop with and without a browser alike.

#include "fixtures/uLoopbackServices.h"
#include "artwork/uQuilletArtwork.h"
#include "common/uMessageDialogs.h"
#include "detailwindows/ufrmExtendedDomainData.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "imagedownload/ufrmDownloadImages.h"
#include "localisation/uGlobalResStrings.h"
#include "mainwindow/ufrmLoadDatabaseProgress.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "reportwindow/ufrmReportGenerator.h"
#include "help/ufrmHelp.h"
#include "settingsdialog/ufrmSettingsForm.h"
#include "sourceeditor/ufrmSourceCodeEditor.h"
#include "support/TestHome.h"
#include "support/TestOpenedURLs.h"
#include "updatemanager/ufrmUpdateManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Readable values in failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QImage FlagImage(const QIcon &icon)
{
    return icon.pixmap(QSize(24, 15)).toImage();
}

struct TWindowCase
{
    const char *Name;
    // Creates the window (the main window of the fixture is not created again).
    std::function<QWidget *(TfrmQuillet &main)> Open;
    // One text of the window, and what it reads in English and in German.
    std::function<QString(QWidget &window)> Text;
    QString English, German;
    // Asks the window for its help; empty for a window without one.
    std::function<void(QWidget &window)> Help;
    // The chapter of the manual it opens.
    QString HelpChapter;
};

template <class T> T &As(QWidget &window)
{
    return static_cast<T &>(window);
}

void ClickHelpButton(QWidget &window)
{
    auto *help = window.findChild<QAbstractButton *>(QStringLiteral("btnHelp"));
    ASSERT_NE(help, nullptr);
    help->click();
}

const std::vector<TWindowCase> &WindowCases()
{
    static const std::vector<TWindowCase> cases = {
        {"main window", [](TfrmQuillet &main) -> QWidget * { return &main; },
         [](QWidget &w) { return As<TfrmQuillet>(w).acGetSiteStructure->text(); }, "Start analysis",
         "Analyse starten", [](QWidget &w) { As<TfrmQuillet>(w).acLaunchHelp->trigger(); }, "index"},
        {"reload progress",
         [](TfrmQuillet &) -> QWidget * {
             // As the reload shows it: in the language of the settings.
             auto *w = new TfrmLoadDatabaseProgress;
             w->SetLanguage(AppSettings->FCurrentLanguageID);
             return w;
         },
         [](QWidget &w) { return As<TfrmLoadDatabaseProgress>(w).btnCancel->text(); }, "Cancel", "Abbrechen", {},
         {}},
        {"link data", [](TfrmQuillet &) -> QWidget * { return new TfrmExtendedLinkData; },
         [](QWidget &w) { return w.windowTitle(); }, "Extended link data", "Erweiterte Linkdaten", ClickHelpButton,
         "details"},
        {"domain data", [](TfrmQuillet &) -> QWidget * { return new TfrmExtendedDomainData; },
         [](QWidget &w) { return w.windowTitle(); }, "Extended domain data", "Erweiterte Domaindaten",
         ClickHelpButton, "details"},
        {"report window", [](TfrmQuillet &) -> QWidget * { return new TfrmReportGenerator; },
         [](QWidget &w) { return As<TfrmReportGenerator>(w).btnClose->text(); }, "Close", "Schließen",
         ClickHelpButton, "reports"},
        {"settings dialog",
         [](TfrmQuillet &) -> QWidget * {
             auto *d = new TfrmSettings;
             d->BuildSettingsTree();
             d->LoadSettings();
             return d;
         },
         [](QWidget &w) { return w.windowTitle(); }, "Settings", "Einstellungen", ClickHelpButton, "settings"},
        {"source editor", [](TfrmQuillet &) -> QWidget * { return new TfrmSourceCodeEditor; },
         [](QWidget &w) { return As<TfrmSourceCodeEditor>(w).btnClose->text(); }, "Close", "Schließen",
         ClickHelpButton, "details#source"},
        {"image download", [](TfrmQuillet &) -> QWidget * { return new TfrmDownloadImages; },
         [](QWidget &w) { return w.windowTitle(); }, "Download images ...", "Bilder herunterladen ...",
         ClickHelpButton, "export#images"},
        {"update manager", [](TfrmQuillet &) -> QWidget * { return new TfrmUpdateManager; },
         [](QWidget &w) { return As<TfrmUpdateManager>(w).btnUpdateApplication->text(); }, "Check for updates",
         "Nach Updates suchen", ClickHelpButton, "mainwindow#updates"},
    };
    return cases;
}

class WindowLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        SetMessageDialogHook([this](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
            FMessages << text;
            return QMessageBox::Ok;
        });
        // The program as it starts: its services own the settings every window reads.
        FProgram = std::make_unique<TDesktopProgram>();
        FMain = &FProgram->Window();
        ASSERT_NE(AppSettings, nullptr);
        UseLoopbackServices(*AppSettings);
        FMain->SetLanguage(lIdEnglish);
    }

    void TearDown() override
    {
        if (FProgram)
            FMain->close();
        FProgram.reset();
        FMain = nullptr;
        SetMessageDialogHook({});
        LoadEnglishTexts();
    }

    // Asks for the help: the window's own help window shows its chapter in
    // the language, with no message and nothing opened in a browser.
    void ExpectHelpShowsChapter(const TWindowCase &c, QWidget &window, TLanguageID language, bool browser)
    {
        FMessages.clear();
        TTestOpenedURLs opened;
        for (const char *scheme : {"http", "https"})
            if (browser)
                QDesktopServices::setUrlHandler(scheme, &opened, "open");
        c.Help(window);
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
        const QList<TfrmHelp *> helps = window.findChildren<TfrmHelp *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(helps.size(), 1) << c.Name;
        TfrmHelp *help = helps.first();
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->tbPage->source(), TfrmHelp::PageURL(language, c.HelpChapter));
        EXPECT_EQ(help->tbPage->source().fragment(), c.HelpChapter.section('#', 1));
        // The chapter's title is its entry in the contents, in the same language.
        ASSERT_NE(help->lbContents->currentItem(), nullptr) << help->tbPage->source().toString().toStdString() << " title " << help->tbPage->documentTitle().toStdString() << " rows " << help->lbContents->count() << " cur " << help->lbContents->currentRow();
        EXPECT_EQ(help->tbPage->documentTitle(), help->lbContents->currentItem()->text());
        EXPECT_EQ(help->lblContents->text(), language == lIdGerman ? "Inhalt" : "Contents");
        EXPECT_TRUE(opened.Opened.isEmpty());
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.value(0).toStdString();
    }

    QStringList FMessages;
    std::unique_ptr<TDesktopProgram> FProgram;
    TfrmQuillet *FMain = nullptr;
};

TEST_F(WindowLanguage, FlagsSwitchEveryWindowAndItsHelpFollows)
{
    const QImage germanFlag = FlagImage(GermanFlagIcon()), englishFlag = FlagImage(EnglishFlagIcon());
    for (const TWindowCase &c : WindowCases()) {
        SCOPED_TRACE(c.Name);
        FMain->SetLanguage(lIdEnglish);
        QWidget *window = c.Open(*FMain);
        std::unique_ptr<QWidget> owned(window == FMain ? nullptr : window);
        auto *german = window->findChild<QAbstractButton *>(QStringLiteral("btnGerman"));
        auto *english = window->findChild<QAbstractButton *>(QStringLiteral("btnEnglish"));
        ASSERT_NE(german, nullptr);
        ASSERT_NE(english, nullptr);
        EXPECT_EQ(german->toolTip(), "Deutsch");
        EXPECT_EQ(english->toolTip(), "English");
        EXPECT_EQ(FlagImage(german->icon()), germanFlag);
        EXPECT_EQ(FlagImage(english->icon()), englishFlag);
        EXPECT_FALSE(german->isChecked());
        EXPECT_TRUE(english->isChecked());
        EXPECT_EQ(c.Text(*window), c.English);

        const struct
        {
            QAbstractButton *Flag;
            TLanguageID Language;
            QString Text;
        } steps[] = {{german, lIdGerman, c.German}, {english, lIdEnglish, c.English}};
        for (const auto &step : steps) {
            step.Flag->click();
            EXPECT_EQ(AppSettings->FCurrentLanguageID, step.Language);
            EXPECT_EQ(german->isChecked(), step.Language == lIdGerman);
            EXPECT_EQ(english->isChecked(), step.Language == lIdEnglish);
            EXPECT_EQ(GermanTextsLoaded(), step.Language == lIdGerman);
            EXPECT_EQ(c.Text(*window), step.Text);
            if (c.Help)
                ExpectHelpShowsChapter(c, *window, step.Language, true);
        }
        // A desktop without a browser: the help needs none.
        if (c.Help)
            ExpectHelpShowsChapter(c, *window, lIdEnglish, false);
    }
}

} // namespace
