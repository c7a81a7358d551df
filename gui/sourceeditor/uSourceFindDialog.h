#pragma once
// The source window's find and find-and-replace dialog: one non-modal dialog
// over a QScintilla editor, with the replace row shown or hidden. Searching
// wraps around the text; results are said in the dialog itself, so that typing
// on is never interrupted by a message box.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

class TSourceFindDialog : public QDialog
{
    Q_OBJECT
public:
    TSourceFindDialog(QsciScintilla *editor, QWidget *parent = nullptr);

    // Shows the dialog for finding only, or for finding and replacing; the
    // editor's selection (one line of it) becomes the text to find.
    void ShowFind(bool withReplace);
    void ApplyTexts();

    // Selects the next match after the selection (before it when searching
    // backwards), wrapping around; false when the text does not occur.
    bool FindNext();
    // Replaces the selected match, then finds the next one.
    bool ReplaceNext();
    // Replaces every match in the text as one undoable step; the count.
    int ReplaceAll();

    QLineEdit *edFind = nullptr;
    QLineEdit *edReplace = nullptr;
    QLabel *lblFind = nullptr;
    QLabel *lblReplace = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QCheckBox *cbWholeWords = nullptr;
    QCheckBox *cbRegularExpression = nullptr;
    QCheckBox *cbBackwards = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblResult = nullptr;

private:
    int SearchFlags() const;
    bool SelectionIsLastMatch() const;
    void SetResult(const QString &text);

    QsciScintilla *FEditor;
    bool FReplaceMode = false;
    // The match selected by the last search, as editor positions.
    long FMatchStart = -1;
    long FMatchEnd = -1;
};
