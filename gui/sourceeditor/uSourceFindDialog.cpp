/*
 * Implements a non-modal find-and-replace dialog that drives a QScintilla editor. FindNext uses
 * the editor's own findFirst, which selects the match, and then records that selection in
 * FMatchStart and FMatchEnd. ReplaceNext replaces text only while the editor's selection still
 * equals that record, then searches on. ReplaceAll clears the record and works on the raw document
 * through Scintilla target messages inside one undo action. Results are written to lblResult,
 * which is cleared when the find text changes or the dialog is shown again.
 */
#include "sourceeditor/uSourceFindDialog.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSourceFindDialog::TSourceFindDialog(QsciScintilla *editor, QWidget *parent) : QDialog(parent), FEditor(editor)
{
    setObjectName(QStringLiteral("dlgSourceFind"));
    // Non-modal, so the user can keep working in the source while the dialog stays open. Close
    // only hides it, so texts and options survive until the next ShowFind.
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    lblFind = new QLabel(this);
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setMinimumWidth(280);
    lblFind->setBuddy(edFind);
    lblReplace = new QLabel(this);
    edReplace = new QLineEdit(this);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    lblReplace->setBuddy(edReplace);
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(edFind, 0, 1);
    grid->addWidget(lblReplace, 1, 0);
    grid->addWidget(edReplace, 1, 1);
    layout->addLayout(grid);

    auto *options = new QGridLayout;
    cbMatchCase = new QCheckBox(this);
    cbWholeWords = new QCheckBox(this);
    cbRegularExpression = new QCheckBox(this);
    cbBackwards = new QCheckBox(this);
    options->addWidget(cbMatchCase, 0, 0);
    options->addWidget(cbWholeWords, 0, 1);
    options->addWidget(cbRegularExpression, 1, 0);
    options->addWidget(cbBackwards, 1, 1);
    layout->addLayout(options);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    layout->addWidget(lblResult);

    auto *buttons = new QHBoxLayout;
    btnFindNext = new QPushButton(this);
    // Enter in either line edit presses Find next.
    btnFindNext->setDefault(true);
    btnReplace = new QPushButton(this);
    btnReplaceAll = new QPushButton(this);
    btnClose = new QPushButton(this);
    buttons->addStretch();
    for (QPushButton *b : {btnFindNext, btnReplace, btnReplaceAll, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(btnFindNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { ReplaceNext(); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
    // Any edit of the search text clears the old result message, which referred to the previous
    // text.
    connect(edFind, &QLineEdit::textChanged, this, [this] { SetResult(QString()); });
    ApplyTexts();
}

void TSourceFindDialog::ApplyTexts()
{
    setWindowTitle(FReplaceMode ? tr("Replace") : tr("Find"));
    lblFind->setText(tr("Find what:"));
    lblReplace->setText(tr("Replace with:"));
    cbMatchCase->setText(tr("Match case"));
    cbWholeWords->setText(tr("Whole words only"));
    cbRegularExpression->setText(tr("Regular expression"));
    cbBackwards->setText(tr("Search backwards"));
    btnFindNext->setText(tr("Find next"));
    btnReplace->setText(tr("Replace"));
    btnReplaceAll->setText(tr("Replace all"));
    btnClose->setText(tr("Close"));
}

void TSourceFindDialog::ShowFind(bool withReplace)
{
    FReplaceMode = withReplace;
    for (QWidget *w : std::initializer_list<QWidget *>{lblReplace, edReplace, btnReplace, btnReplaceAll})
        w->setVisible(withReplace);
    // A selection spanning lines is ignored because the one-line edit cannot hold it; the previous
    // find text then stays.
    const QString selected = FEditor->selectedText();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
        edFind->setText(selected);
    SetResult(QString());
    ApplyTexts();
    // Resizes the dialog to the rows now visible, since the replace row may have been shown or
    // hidden.
    adjustSize();
    show();
    raise();
    activateWindow();
    edFind->setFocus();
    // Selecting the whole text lets typing replace it at once.
    edFind->selectAll();
}

void TSourceFindDialog::SetResult(const QString &text)
{
    lblResult->setText(text);
}

int TSourceFindDialog::SearchFlags() const
{
    // Builds the Scintilla flag set for the target search in ReplaceAll. A regular expression uses
    // the C++11 engine, as does the last argument FindNext passes to findFirst.
    int flags = 0;
    if (cbMatchCase->isChecked())
        flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (cbWholeWords->isChecked())
        flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    if (cbRegularExpression->isChecked())
        flags |= QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_CXX11REGEX;
    return flags;
}

bool TSourceFindDialog::SelectionIsLastMatch() const
{
    // The positions no longer line up once the user moves the caret or edits, and ReplaceNext then
    // only searches.
    return FMatchStart >= 0 &&
           FEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART) == FMatchStart &&
           FEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND) == FMatchEnd;
}

bool TSourceFindDialog::FindNext()
{
    // Clearing first means a failed search leaves no stale match for ReplaceNext. An empty find
    // text returns false and leaves the result message as it was.
    FMatchStart = FMatchEnd = -1;
    const QString text = edFind->text();
    if (text.isEmpty())
        return false;
    const bool forward = !cbBackwards->isChecked();
    // Forward the search starts behind the selection, backwards before it.
    const long from = FEditor->SendScintilla(forward ? QsciScintillaBase::SCI_GETSELECTIONEND
                                                     : QsciScintillaBase::SCI_GETSELECTIONSTART);
    int line = 0, index = 0;
    // findFirst takes a line and index rather than a document position.
    FEditor->lineIndexFromPosition(int(from), &line, &index);
    // Wrap is on, so the search continues from the other end of the text. Show is on, so the match
    // is selected and scrolled into view.
    const bool found = FEditor->findFirst(text, cbRegularExpression->isChecked(), cbMatchCase->isChecked(),
                                          cbWholeWords->isChecked(), true, forward, line, index, true, false,
                                          cbRegularExpression->isChecked());
    if (!found) {
        SetResult(tr("The text was not found."));
        return false;
    }
    FMatchStart = FEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    FMatchEnd = FEditor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    SetResult(QString());
    return true;
}

bool TSourceFindDialog::ReplaceNext()
{
    // Without this check, a first click on Replace would overwrite whatever the user had selected.
    // Instead, that click only finds a match.
    if (SelectionIsLastMatch()) {
        FEditor->replace(edReplace->text());
        // The replacement stays selected, so the next search starts behind it
        // (before it backwards) and a replacement that holds the searched text
        // is not found again at once.
        const long end = FEditor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        FEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, FMatchStart, end);
    }
    return FindNext();
}

int TSourceFindDialog::ReplaceAll()
{
    FMatchStart = FMatchEnd = -1;
    // Target searching in Scintilla counts bytes, and the editor runs in UTF-8 mode, so both texts
    // are passed as UTF-8 with their byte lengths.
    const QByteArray find = edFind->text().toUtf8();
    if (find.isEmpty())
        return 0;
    const QByteArray replacement = edReplace->text().toUtf8();
    const int flags = SearchFlags();
    const bool re = flags & QsciScintillaBase::SCFIND_REGEXP;
    int count = 0;
    long position = 0;
    // These flags apply to every SCI_SEARCHINTARGET call in the loop.
    FEditor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
    // One undo action, so a single Undo takes back every replacement.
    FEditor->beginUndoAction();
    for (;;) {
        // The length is read again each round because every replacement changes it. Position may
        // equal the length, so a pattern that matches empty text at the very end is still tried.
        const long length = FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (position > length)
            break;
        FEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, position);
        FEditor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, length);
        const long start =
            FEditor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, find.size(), find.constData());
        if (start < 0)
            break;
        const long end = FEditor->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        // The regular-expression variant expands group references in the replacement. The value
        // written is the length actually inserted.
        const long written =
            FEditor->SendScintilla(re ? QsciScintillaBase::SCI_REPLACETARGETRE : QsciScintillaBase::SCI_REPLACETARGET,
                                   replacement.size(), replacement.constData());
        ++count;
        // Go on behind the replacement; after an empty match one character further.
        position = start + written;
        // An empty match can only come from a regular expression, and it would be found again at
        // the same place forever. Traced for the pattern x* with replacement - on the text ab: the
        // match at 0 gives -ab and position 1, which moves on to 2. The match there gives -a-b and
        // position 3, which moves on to 4. The match at 4 gives -a-b- and position 5, which
        // reaches the length and ends the loop with count 3.
        if (end == start) {
            if (position >= FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
                break;
            position = FEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position);
        }
    }
    FEditor->endUndoAction();
    SetResult(count == 0 ? tr("The text was not found.") : tr("%1 replacement(s) made.").arg(count));
    return count;
}
