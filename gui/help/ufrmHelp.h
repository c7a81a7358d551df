#pragma once
// The help window: the user manual that ships with the program, in the
// language shown, with its table of contents beside the page and links
// between the pages. It works offline; links to other sites open in the
// browser. User-interface thread only.

#include "settings/uAppSettingsObject.h"

#include <QUrl>
#include <QWidget>

class QListWidget;
class QTextBrowser;
class QToolButton;
class QLabel;

class TfrmHelp : public QWidget
{
    Q_OBJECT

public:
    // The pages in the order of the contents ("index" first).
    static const QStringList &PageNames();
    // The address of a page ("reports", "reports#lists") in a language.
    static QUrl PageURL(TLanguageID language, const QString &page);

    explicit TfrmHelp(QWidget *parent = nullptr);

    // Shows page ("index" when empty or unknown) in language.
    void ShowPage(TLanguageID language, const QString &page);
    TLanguageID Language() const { return FLanguage; }

    QListWidget *lbContents = nullptr;
    QTextBrowser *tbPage = nullptr;
    QToolButton *btnBack = nullptr;
    QToolButton *btnForward = nullptr;
    QToolButton *btnHome = nullptr;
    QLabel *lblContents = nullptr;

private:
    void ApplyTexts();
    void MarkContents(const QUrl &page);

    TLanguageID FLanguage = lIdEnglish;
};

// Opens the help window of opener (one per window, made on first use, closed
// with it) at page in language, and brings it to the front.
TfrmHelp *ShowHelp(QWidget *opener, TLanguageID language, const QString &page = QString());
