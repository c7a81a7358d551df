#pragma once
// What every window does alike for its language and its help, kept in one
// place so that the windows cannot drift apart: the two flag buttons, the
// language switch (settings, flags, text table, then the window's own texts)
// the maker's pages in the language shown, with the address shown when no
// browser opens them, and the program's help window. A window holds one as a member and keeps only its texts.
// User-interface thread only.

#include "settings/uAppSettingsObject.h"

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QWidget;

class TWindowLanguage
{
public:
    // window: the parent of the messages and of the help window; applyTexts
    // copies the loaded texts into the window's controls.
    TWindowLanguage(QWidget *window, std::function<void()> applyTexts);

    // Creates the flag buttons btnGerman and btnEnglish as children of parent
    // (checkable, flag icons, tool tips "Deutsch" and "English") and wires them
    // to FlagClick. TButton is the kind the window's other buttons have:
    // QToolButton (raised only under the mouse, as in a tool strip) or
    // QPushButton (never the dialog's default button).
    template <class TButton> void CreateFlagButtons(TButton *&german, TButton *&english, QWidget *parent);
    // Creates the help button btnHelp, a child of parent of the kind TButton
    // as above, wired to OpenHelp. Its picture or caption is the window's.
    template <class TButton> TButton *CreateHelpButton(QWidget *parent);
    // A new row of buttons that starts with help (nullptr: none) and the two
    // flags, as most windows show them; the window adds the rest.
    QHBoxLayout *CreateButtonRow(QAbstractButton *help) const;

    // The language switch: stores the language in the settings, presses its
    // flag and releases the other, loads its text table, then applies the
    // window's texts. A value that is no language changes neither the flags nor
    // the table; the texts are applied again either way.
    void SetLanguage(TLanguageID language);
    // A flag button: FOnFlagClick (when set), then SetLanguage.
    void FlagClick(TLanguageID language);
    // Runs before a flag switches the language (the settings dialog's language
    // page follows the flags).
    std::function<void(TLanguageID)> FOnFlagClick;

    // The language shown: that of the settings, English without settings.
    static TLanguageID CurrentLanguage();

    // Opens the version of a maker's page (German, English) in the language
    // shown; when no browser opens it, a message shows the address to copy.
    void OpenPage(const QString (&page)[2]) const;
    // Opens the program's help window at the chapter of this window, in the
    // language shown.
    void OpenHelp() const;
    // That chapter ("index" for windows without one of their own).
    static QString HelpPage(const QWidget *window);

private:
    void WireFlagButtons(QAbstractButton *german, QAbstractButton *english);

    QWidget *FWindow;
    std::function<void()> FApplyTexts;
    QAbstractButton *FGerman = nullptr;
    QAbstractButton *FEnglish = nullptr;
};
