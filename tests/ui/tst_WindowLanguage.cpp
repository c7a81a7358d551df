// The language switch, the flag buttons and the help of every window, one
// table row per window: the German flag, then the English one, each followed
// by the help, first on a desktop where no browser opens web pages (the
// address must be shown), then with one that opens them.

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
#include "settings/uMakerAddresses.h"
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
#include <QTabWidget>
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

// The help pages of a window that keeps its own maker addresses, on a port of
// 127.0.0.1 where nothing answers.
void PointHelpAtLoopback(TMakerAddresses &addresses)
{
    addresses.HelpPage[0] = QStringLiteral("http://127.0.0.1:9/hilfe");
    addresses.HelpPage[1] = QStringLiteral("http://127.0.0.1:9/help");
}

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
    // The help pages it opens, German first.
    std::function<QStringList(QWidget &window)> HelpPages;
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

QStringList DefaultHelpPages(QWidget &)
{
    const TMakerAddresses addresses = DefaultMakerAddresses();
    return {addresses.HelpPage[0], addresses.HelpPage[1]};
}

const std::vector<TWindowCase> &WindowCases()
{
    static const std::vector<TWindowCase> cases = {
        {"main window", [](TfrmQuillet &main) -> QWidget * { return &main; },
         [](QWidget &w) { return As<TfrmQuillet>(w).acGetSiteStructure->text(); }, "Start analysis",
         "Analyse starten", [](QWidget &w) { As<TfrmQuillet>(w).acLaunchHelp->trigger(); },
         [](QWidget &w) {
             const TMakerAddresses &a = As<TfrmQuillet>(w).FMakerAddresses;
             return QStringList{a.HelpPage[0], a.HelpPage[1]};
         }},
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
         DefaultHelpPages},
        {"domain data", [](TfrmQuillet &) -> QWidget * { return new TfrmExtendedDomainData; },
         [](QWidget &w) { return w.windowTitle(); }, "Extended domain data", "Erweiterte Domaindaten",
         ClickHelpButton, DefaultHelpPages},
        {"report window", [](TfrmQuillet &) -> QWidget * { return new TfrmReportGenerator; },
         [](QWidget &w) { return As<TfrmReportGenerator>(w).btnClose->text(); }, "Close", "Schließen",
         ClickHelpButton, DefaultHelpPages},
        {"settings dialog",
         [](TfrmQuillet &) -> QWidget * {
             auto *d = new TfrmSettings;
             d->BuildSettingsTree();
             d->LoadSettings();
             PointHelpAtLoopback(d->FMakerAddresses);
             return d;
         },
         [](QWidget &w) { return w.windowTitle(); }, "Settings", "Einstellungen", ClickHelpButton,
         [](QWidget &w) {
             const TMakerAddresses &a = As<TfrmSettings>(w).FMakerAddresses;
             return QStringList{a.HelpPage[0], a.HelpPage[1]};
         }},
        {"source editor", [](TfrmQuillet &) -> QWidget * { return new TfrmSourceCodeEditor; },
         [](QWidget &w) { return As<TfrmSourceCodeEditor>(w).btnClose->text(); }, "Close", "Schließen",
         ClickHelpButton, DefaultHelpPages},
        {"image download", [](TfrmQuillet &) -> QWidget * { return new TfrmDownloadImages; },
         [](QWidget &w) { return w.windowTitle(); }, "Download images ...", "Bilder herunterladen ...",
         ClickHelpButton, DefaultHelpPages},
        {"update manager", [](TfrmQuillet &) -> QWidget * { return new TfrmUpdateManager; },
         [](QWidget &w) { return As<TfrmUpdateManager>(w).btnUpdateApplication->text(); }, "Update now",
         "Jetzt aktualisieren", ClickHelpButton, DefaultHelpPages},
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
        PointHelpAtLoopback(FMain->FMakerAddresses);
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

    // Asks for the help on a desktop without a browser: exactly one message,
    // which ends with the address.
    void ExpectHelpShowsAddress(const TWindowCase &c, QWidget &window, const QString &address)
    {
        FMessages.clear();
        c.Help(window);
        ASSERT_EQ(FMessages.size(), 1) << c.Name << ": " << address.toStdString();
        EXPECT_TRUE(FMessages[0].endsWith(QStringLiteral("\n\n") + address))
            << c.Name << ": " << FMessages[0].toStdString();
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
                ExpectHelpShowsAddress(c, *window, c.HelpPages(*window).value(int(step.Language)));
        }

        if (!c.Help)
            continue;
        // A desktop with a browser: the page opens and nothing is shown.
        TTestOpenedURLs opened;
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
        FMessages.clear();
        c.Help(*window);
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
        EXPECT_EQ(opened.Opened, QList<QUrl>{QUrl(c.HelpPages(*window).value(1))});
        EXPECT_TRUE(FMessages.isEmpty());
    }
}

} // namespace
