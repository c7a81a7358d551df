/*
 * Holds the language and help behaviour the windows share: flag and help buttons built for either
 * button kind, and a language switch that updates settings, flags, text table and then the
 * window's texts. It also opens help or a maker's page in the language shown. WireFlagButtons
 * stores the flags that CreateButtonRow needs and that SetLanguage updates when present.
 */
#include "common/uWindowLanguage.h"

#include "help/ufrmHelp.h"

#include "artwork/uQuilletArtwork.h"
#include "common/uGlobalUIRoutines.h"
#include "localisation/uGlobalResStrings.h"

#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace {

// Tool buttons are raised only under the mouse, as in a tool strip; push
// buttons never become the dialog's default button.
void SetButtonKindStyle(QToolButton *button)
{
    button->setAutoRaise(true);
}

void SetButtonKindStyle(QPushButton *button)
{
    button->setAutoDefault(false);
}

// The SetButtonKindStyle overload is chosen at compile time from TButton, so tool buttons and push
// buttons each get their own style.
template <class TButton> TButton *FlagButton(const char *name, const QIcon &icon, const char *toolTip, QWidget *parent)
{
    auto *button = new TButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(24, 15));
    button->setCheckable(true);
    // The language's own name: the same in both languages.
    button->setToolTip(QString::fromUtf8(toolTip));
    SetButtonKindStyle(button);
    return button;
}

} // namespace

TWindowLanguage::TWindowLanguage(QWidget *window, std::function<void()> applyTexts)
    : FWindow(window), FApplyTexts(std::move(applyTexts))
{
}

template <class TButton> void TWindowLanguage::CreateFlagButtons(TButton *&german, TButton *&english, QWidget *parent)
{
    german = FlagButton<TButton>("btnGerman", GermanFlagIcon(), "Deutsch", parent);
    english = FlagButton<TButton>("btnEnglish", EnglishFlagIcon(), "English", parent);
    WireFlagButtons(german, english);
}

template <class TButton> TButton *TWindowLanguage::CreateHelpButton(QWidget *parent)
{
    auto *button = new TButton(parent);
    button->setObjectName(QStringLiteral("btnHelp"));
    SetButtonKindStyle(button);
    // With the window as the context object, Qt drops this connection when the window is
    // destroyed.
    QObject::connect(button, &QAbstractButton::clicked, FWindow, [this] { OpenHelp(); });
    return button;
}

// Adds FGerman and FEnglish as they stand, so CreateFlagButtons must run first.
QHBoxLayout *TWindowLanguage::CreateButtonRow(QAbstractButton *help) const
{
    auto *row = new QHBoxLayout;
    if (help)
        row->addWidget(help);
    row->addWidget(FGerman);
    row->addWidget(FEnglish);
    return row;
}

// The templates are defined in this file, so only these two button kinds are instantiated; any
// other TButton would not link.
template void TWindowLanguage::CreateFlagButtons<QToolButton>(QToolButton *&, QToolButton *&, QWidget *);
template void TWindowLanguage::CreateFlagButtons<QPushButton>(QPushButton *&, QPushButton *&, QWidget *);
template QToolButton *TWindowLanguage::CreateHelpButton<QToolButton>(QWidget *);
template QPushButton *TWindowLanguage::CreateHelpButton<QPushButton>(QWidget *);

void TWindowLanguage::WireFlagButtons(QAbstractButton *german, QAbstractButton *english)
{
    FGerman = german;
    FEnglish = english;
    QObject::connect(german, &QAbstractButton::clicked, FWindow, [this] { FlagClick(lIdGerman); });
    QObject::connect(english, &QAbstractButton::clicked, FWindow, [this] { FlagClick(lIdEnglish); });
}

void TWindowLanguage::SetLanguage(TLanguageID language)
{
    // The language is stored first, so CurrentLanguage already returns it while the table loads
    // and the texts are applied. Without settings the language is not stored, and CurrentLanguage
    // keeps returning English.
    if (AppSettings)
        AppSettings->FCurrentLanguageID = language;
    if (language == lIdGerman || language == lIdEnglish) {
        // A click has already toggled the flag it hit; both are set anew.
        if (FGerman)
            FGerman->setChecked(language == lIdGerman);
        if (FEnglish)
            FEnglish->setChecked(language == lIdEnglish);
        if (language == lIdGerman)
            LoadGermanTexts();
        else
            LoadEnglishTexts();
    }
    // The texts are applied after the table is loaded, so the window picks up the new language's
    // strings.
    if (FApplyTexts)
        FApplyTexts();
}

void TWindowLanguage::FlagClick(TLanguageID language)
{
    // This runs while the settings still hold the previous language, because SetLanguage is called
    // afterwards.
    if (FOnFlagClick)
        FOnFlagClick(language);
    SetLanguage(language);
}

TLanguageID TWindowLanguage::CurrentLanguage()
{
    return AppSettings ? AppSettings->FCurrentLanguageID : lIdEnglish;
}

void TWindowLanguage::OpenPage(const QString (&page)[2]) const
{
    // Index 0 is the German page; every other language gets index 1, the English one. The window
    // is the parent of the message shown when the page cannot be opened.
    OpenURLOrShowAddress(FWindow, page[CurrentLanguage() == lIdGerman ? 0 : 1]);
}

void TWindowLanguage::OpenHelp() const
{
    ShowHelp(FWindow, CurrentLanguage(), HelpPage(FWindow));
}

QString TWindowLanguage::HelpPage(const QWidget *window)
{
    // The chapter of the manual that describes the window.
    static const QHash<QString, QString> pages = {
        {QStringLiteral("TfrmQuillet"), QStringLiteral("index")},
        {QStringLiteral("TfrmSettings"), QStringLiteral("settings")},
        {QStringLiteral("TfrmExtendedLinkData"), QStringLiteral("details")},
        {QStringLiteral("TfrmExtendedDomainData"), QStringLiteral("details")},
        {QStringLiteral("TfrmSourceCodeEditor"), QStringLiteral("details#source")},
        {QStringLiteral("TfrmReportGenerator"), QStringLiteral("reports")},
        {QStringLiteral("TfrmDownloadImages"), QStringLiteral("export#images")},
        {QStringLiteral("TfrmUpdateManager"), QStringLiteral("mainwindow#updates")},
        {QStringLiteral("TfrmAuditComparison"), QStringLiteral("audit#compare")},
    };
    // The class name of the most derived class with Q_OBJECT picks the chapter; for example, a
    // TfrmAuditComparison window gets "audit#compare". A class not in the table, or a null window,
    // gives an empty string.
    return window ? pages.value(QString::fromLatin1(window->metaObject()->className())) : QString();
}
