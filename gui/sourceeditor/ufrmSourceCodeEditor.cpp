/*
 * Implements a dialog that shows a page's source in a QScintilla editor, with highlighting,
 * printing, saving and find-and-replace; its load and FTP actions stay disabled. A source arrives
 * as text through ShowSource or by name through LoadSource. A local file is read at once. A web
 * address is fetched by a TSourceFetchThread whose finished signal is queued to FetchFinished,
 * while CancelFetch stops the thread and calls FetchFinished itself. FetchFinished takes the
 * thread out of FFetch before showing its result, so the result is shown only once. Status texts
 * are kept as functions in FStatusTextOf, so that ApplyTexts can rebuild them in a new language.
 */
#include "sourceeditor/ufrmSourceCodeEditor.h"

#include "common/uMessageDialogs.h"
#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uCharsetDecoder.h"
#include "tools/uSourceFetch.h"
#include "sourceeditor/uSourceFindDialog.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Uses the desktop theme's icon where the theme has one, and otherwise the style's standard
// pixmap, so every button gets an icon.
QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

// Any language without its own case, slHTML included, gets the plain HTML lexer.
std::unique_ptr<QsciLexer> LexerFor(TSourceLanguage language)
{
    switch (language) {
    case slJavaScript:
        return std::make_unique<QsciLexerJavaScript>();
    case slCSS:
        return std::make_unique<QsciLexerCSS>();
    case slSQL:
        return std::make_unique<QsciLexerSQL>();
    case slXML:
        return std::make_unique<QsciLexerXML>();
    case slPerl:
        return std::make_unique<QsciLexerPerl>();
    case slPHP: {
        // A PHP file is HTML with PHP sections; the HTML lexer highlights both.
        auto lexer = std::make_unique<QsciLexerHTML>();
        // Tag names are highlighted whatever their case, as in DIV and div.
        lexer->setCaseSensitiveTags(false);
        return lexer;
    }
    case slHTML:
    default:
        return std::make_unique<QsciLexerHTML>();
    }
}

} // namespace

// FPrinter lives as long as the window, so page settings chosen in PrintOptions carry over to
// Print.
TfrmSourceCodeEditor::TfrmSourceCodeEditor(QWidget *parent) : QDialog(parent), FPrinter(std::make_unique<QsciPrinter>())
{
    setObjectName(QStringLiteral("frmSourceCodeEditor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 700);
    LOGFileName.clear();
    // Actions come first because CreateControls builds the ribbon buttons on them.
    // SetSourceLanguage then needs the editor that CreateControls makes.
    CreateActions();
    CreateControls();
    SetSourceLanguage(slHTML);

    // The actions' states are decided once, here: a viewer with search.
    for (QAction *a : {acSaveAs, acLoadFromFile, acTransferToFTP, acFTPConnectionManager, acCopy, acCut})
        a->setEnabled(false);
    // A text shown can be saved.
    connect(memSourceCode, &QsciScintilla::textChanged, this,
            [this] { acSaveAs->setEnabled(memSourceCode->length() > 0); });
    for (QAction *a : {acPrint, acPrintOptions, acPaste, acFindReplace, acFind})
        a->setEnabled(true);
    // Undo and Redo are enabled from the editor's state at this point, before any text is set.
    acRedo->setEnabled(memSourceCode->isRedoAvailable());
    acUndo->setEnabled(memSourceCode->isUndoAvailable());
    // Hides the FTP group together with its separator line, since both of its actions were
    // disabled above.
    tbFTPTransfer->hide();

    // Comes last because the texts go to the actions and controls made above.
    SetLanguage(TWindowLanguage::CurrentLanguage());
}

TfrmSourceCodeEditor::~TfrmSourceCodeEditor()
{
    FFetch.reset(); // cancels and waits
    // The editor refers to the lexer; it goes first.
    delete memSourceCode;
    // Deleting a child QObject removes it from its parent, so QDialog will not delete it a second
    // time.
    memSourceCode = nullptr;
}

void TfrmSourceCodeEditor::CreateActions()
{
    // Each action is owned by the dialog and collected in FActions in creation order.
    auto make = [this](const char *name, const QIcon &icon) {
        auto *a = new QAction(icon, QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        FActions << a;
        return a;
    };
    acSaveAs = make("acSaveAs", ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton));
    acLoadFromFile = make("acLoadFromFile", ThemeIcon("document-open", QStyle::SP_DialogOpenButton));
    acPrint = make("acPrint", ThemeIcon("document-print", QStyle::SP_FileIcon));
    acPrintOptions = make("acPrintOptions", ThemeIcon("document-page-setup", QStyle::SP_FileDialogDetailedView));
    acTransferToFTP = make("acTransferToFTP", ThemeIcon("network-server", QStyle::SP_DriveNetIcon));
    acFTPConnectionManager = make("acFTPConnectionManager", ThemeIcon("network-workgroup", QStyle::SP_DriveNetIcon));
    acCopy = make("acCopy", ThemeIcon("edit-copy", QStyle::SP_FileIcon));
    acCut = make("acCut", ThemeIcon("edit-cut", QStyle::SP_TrashIcon));
    acPaste = make("acPaste", ThemeIcon("edit-paste", QStyle::SP_ArrowDown));
    acFindReplace = make("acFindReplace", ThemeIcon("edit-find-replace", QStyle::SP_BrowserReload));
    acFind = make("acFind", ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView));
    acRedo = make("acRedo", ThemeIcon("edit-redo", QStyle::SP_ArrowForward));
    acUndo = make("acUndo", ThemeIcon("edit-undo", QStyle::SP_ArrowBack));

    // Platform standard keys, for example Ctrl+F for Find on most desktops.
    acPrint->setShortcut(QKeySequence::Print);
    acFind->setShortcut(QKeySequence::Find);
    acFindReplace->setShortcut(QKeySequence::Replace);

    connect(acSaveAs, &QAction::triggered, this, &TfrmSourceCodeEditor::SaveAs);
    connect(acPrint, &QAction::triggered, this, &TfrmSourceCodeEditor::Print);
    connect(acPrintOptions, &QAction::triggered, this, &TfrmSourceCodeEditor::PrintOptions);
    connect(acCopy, &QAction::triggered, this, [this] { memSourceCode->copy(); });
    connect(acCut, &QAction::triggered, this, [this] { memSourceCode->cut(); });
    connect(acPaste, &QAction::triggered, this, [this] { memSourceCode->paste(); });
    connect(acUndo, &QAction::triggered, this, [this] { memSourceCode->undo(); });
    connect(acRedo, &QAction::triggered, this, [this] { memSourceCode->redo(); });
    // FFindDialog is only created later in CreateControls; these lambdas read it when triggered,
    // not now.
    connect(acFind, &QAction::triggered, this, [this] { FFindDialog->ShowFind(false); });
    connect(acFindReplace, &QAction::triggered, this, [this] { FFindDialog->ShowFind(true); });
}

void TfrmSourceCodeEditor::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // --- The ribbon: pages of captioned button groups -------------------------
    tbpRibbon = new QTabWidget(this);
    tbpRibbon->setObjectName(QStringLiteral("tbpRibbon"));
    tbpRibbon->setDocumentMode(true);
    tbpRibbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A group: its buttons over its caption, a line at its right; hiding the
    // group hides its line too.
    auto group = [this](QWidget *page, QHBoxLayout *row, const QList<QAction *> &actions) {
        auto *box = new QWidget(page);
        auto *outer = new QHBoxLayout(box);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(4, 2, 4, 0);
        column->setSpacing(0);
        auto *buttons = new QHBoxLayout;
        for (QAction *a : actions) {
            auto *button = new QToolButton(box);
            button->setDefaultAction(a);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(32, 32));
            button->setAutoRaise(true);
            // For example, acSaveAs gives btnSaveAs: the two-letter prefix is replaced.
            button->setObjectName(QStringLiteral("btn") + a->objectName().mid(2));
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
        auto *caption = new QLabel(box);
        caption->setAlignment(Qt::AlignCenter);
        caption->setEnabled(false); // drawn in the quiet colour of a ribbon caption
        column->addWidget(caption);
        // Captions are collected in creation order, and ApplyTexts names them by position: File,
        // Print, FTP, Clipboard, Search, History for the six groups built below.
        FGroupCaptions << caption;
        outer->addLayout(column);
        auto *line = new QFrame(box);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line);
        row->addWidget(box);
        return box;
    };
    // Created without a parent; addTab hands ownership to the ribbon.
    pFile = new QWidget;
    pFile->setObjectName(QStringLiteral("pFile"));
    auto *fileRow = new QHBoxLayout(pFile);
    fileRow->setContentsMargins(2, 2, 2, 2);
    group(pFile, fileRow, {acSaveAs, acLoadFromFile});
    group(pFile, fileRow, {acPrint, acPrintOptions});
    // The returned box is kept so the FTP group can be hidden as one piece, separator line
    // included.
    tbFTPTransfer = group(pFile, fileRow, {acTransferToFTP, acFTPConnectionManager});
    tbFTPTransfer->setObjectName(QStringLiteral("tbFTPTransfer"));
    fileRow->addStretch();
    tbpRibbon->addTab(pFile, QString());

    pEdit = new QWidget;
    pEdit->setObjectName(QStringLiteral("pEdit"));
    auto *editRow = new QHBoxLayout(pEdit);
    editRow->setContentsMargins(2, 2, 2, 2);
    group(pEdit, editRow, {acCopy, acCut, acPaste});
    group(pEdit, editRow, {acFindReplace, acFind});
    group(pEdit, editRow, {acRedo, acUndo});
    editRow->addStretch();
    tbpRibbon->addTab(pEdit, QString());
    layout->addWidget(tbpRibbon);

    // --- The editor -------------------------------------------------------------
    memSourceCode = new QsciScintilla(this);
    memSourceCode->setObjectName(QStringLiteral("memSourceCode"));
    // In UTF-8 mode, editor positions are byte offsets into UTF-8 text, which the find dialog's
    // ReplaceAll relies on.
    memSourceCode->setUtf8(true);
    memSourceCode->setMarginType(0, QsciScintilla::NumberMargin);
    memSourceCode->setMarginLineNumbers(0, true);
    // Leaves room for seven digits of line number, measured in the margin font.
    memSourceCode->setMarginWidth(0, QStringLiteral("0000000"));
    memSourceCode->setFolding(QsciScintilla::BoxedTreeFoldStyle);
    memSourceCode->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    memSourceCode->setCaretLineVisible(true);
    memSourceCode->setCaretLineBackgroundColor(QColor(0xF2, 0xF6, 0xFC));
    memSourceCode->setWrapMode(QsciScintilla::WrapNone);
    layout->addWidget(memSourceCode, 1);
    // Parented to this window, so it is destroyed with it and stays above it. It searches this
    // editor only.
    FFindDialog = new TSourceFindDialog(memSourceCode, this);

    // --- The bottom strip ---------------------------------------------------------
    btnHelp = FWindowLanguage.CreateHelpButton<QToolButton>(this);
    btnHelp->setIcon(ThemeIcon("help-contents", QStyle::SP_DialogHelpButton));
    btnHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, this);

    pbFetching = new QProgressBar(this);
    pbFetching->setObjectName(QStringLiteral("pbFetching"));
    pbFetching->setRange(0, 0); // busy: the size of a page is not known before it arrives
    pbFetching->setMaximumWidth(160);
    pbFetching->setTextVisible(false);
    pbFetching->hide();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Selectable, so that an error message can be copied.
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnCancelFetch = new QPushButton(this);
    btnCancelFetch->setObjectName(QStringLiteral("btnCancelFetch"));
    btnCancelFetch->hide();
    connect(btnCancelFetch, &QPushButton::clicked, this, &TfrmSourceCodeEditor::CancelFetch);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons inside a QDialog are auto-default by default; without this, Enter in the window
    // could press Close.
    btnClose->setAutoDefault(false);
    // Close goes through reject, which this class overrides to stop a fetch first.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout *bottom = FWindowLanguage.CreateButtonRow(btnHelp);
    bottom->addSpacing(12);
    bottom->addWidget(pbFetching);
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(btnCancelFetch);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
}

// --- Texts ----------------------------------------------------------------------------

void TfrmSourceCodeEditor::ApplyTexts()
{
    tbpRibbon->setTabText(0, tr("File"));
    tbpRibbon->setTabText(1, tr("Edit"));
    const QStringList groups = {tr("File"), tr("Print"), tr("FTP"), tr("Clipboard"), tr("Search"), tr("History")};
    // Bounded by both lists, so a group without a name in the list keeps an empty caption instead
    // of reading past the end.
    for (int i = 0; i < FGroupCaptions.size() && i < groups.size(); ++i)
        FGroupCaptions[i]->setText(groups[i]);
    // Each action's hint is its caption.
    auto set = [](QAction *a, const QString &caption) {
        a->setText(caption);
        a->setToolTip(caption);
    };
    set(acSaveAs, tr("Save as"));
    set(acLoadFromFile, tr("Open"));
    set(acPrint, tr("Print"));
    set(acPrintOptions, tr("Printer setup"));
    set(acTransferToFTP, tr("Transfer to FTP:"));
    set(acFTPConnectionManager, tr("FTP Connection Manager"));
    set(acCopy, tr("Copy"));
    set(acCut, tr("Cut"));
    set(acPaste, tr("Paste"));
    set(acFindReplace, tr("Replace"));
    set(acFind, tr("Find"));
    set(acRedo, tr("Redo"));
    set(acUndo, tr("Undo"));
    btnHelp->setText(tr("Help"));
    btnClose->setText(tr("Close"));
    btnCancelFetch->setText(GlobalResString("Cancel"));
    FFindDialog->ApplyTexts();
    // Rebuilding the status from its function lets it follow a language change. ShowSource and
    // LoadSource reset the function together with the label.
    if (FStatusTextOf)
        lblStatus->setText(FStatusTextOf());
    UpdateTitle();
}

void TfrmSourceCodeEditor::UpdateTitle()
{
    const QString title = tr("Source code editor");
    // For example, "Source code editor - index.html", or just the bare title while SourceString is
    // empty.
    setWindowTitle(SourceString.isEmpty() ? title : title + QStringLiteral(" - ") + SourceString);
}

// --- Showing a source --------------------------------------------------------------------

void TfrmSourceCodeEditor::SetSourceLanguage(TSourceLanguage language)
{
    FLanguage = language;
    std::unique_ptr<QsciLexer> lexer = LexerFor(language);
    // One fixed-width font for every style, so that columns line up.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(font);
    // Style -1 applies the font to every style of the lexer.
    lexer->setFont(font, -1);
    // The editor takes the new lexer before FLexer lets go of the old one, so it never points to a
    // deleted lexer. The move then destroys the old lexer.
    memSourceCode->setLexer(lexer.get());
    memSourceCode->setMarginsFont(font);
    FLexer = std::move(lexer);
}

void TfrmSourceCodeEditor::ShowSource(const QString &Source, const QString &SourceURLName, const QString &MimeType)
{
    // A running fetch would otherwise overwrite this text when it ends. Cancelling shows its
    // partial result, which the lines below replace.
    CancelFetch();
    EditorMode = 0;
    SourceString = GetURLFileName(SourceURLName);
    // Without this reset, ApplyTexts would bring back the status of an earlier source.
    FStatusTextOf = nullptr;
    lblStatus->clear();
    SetSourceLanguage(SourceLanguageFor(SourceString, MimeType));
    memSourceCode->setText(Source);
    UpdateTitle();
}

void TfrmSourceCodeEditor::LoadSource(const QString &Source, bool IsWebSource)
{
    CancelFetch();
    EditorMode = 0;
    SourceString = Source;
    FStatusTextOf = nullptr;
    lblStatus->clear();
    SetSourceLanguage(SourceLanguageFor(Source));
    memSourceCode->clear();
    UpdateTitle();
    if (!IsWebSource) {
        // A file that cannot be opened leaves the editor empty with no message. SourceLoaded is
        // still emitted, before LoadSource returns.
        QFile file(Source);
        if (file.open(QIODevice::ReadOnly))
            memSourceCode->setText(DecodeText(file.readAll(), QString()).Text);
        emit SourceLoaded();
        return;
    }
    const THTTPClientSettings settings =
        AppSettings ? SourceFetchSettings(*AppSettings) : THTTPClientSettings();
    FFetch = std::make_unique<TSourceFetchThread>(Source, settings);
    // finished is emitted from the worker thread. The queued connection runs FetchFinished in this
    // window's thread, where it may touch widgets.
    connect(FFetch.get(), &QThread::finished, this, &TfrmSourceCodeEditor::FetchFinished, Qt::QueuedConnection);
    SetFetching(true);
    FStatusTextOf = [] { return tr("Loading the page ..."); };
    lblStatus->setText(FStatusTextOf());
    FFetch->start();
}

void TfrmSourceCodeEditor::ShowStoredSource(QWidget *parent, const QString &source, const QString &url,
                                            const QString &mimeType)
{
    // Modal and on the stack, so the window ends when exec returns; its destructor then stops any
    // fetch still running.
    TfrmSourceCodeEditor window(parent);
    window.ShowSource(source, url, mimeType);
    window.exec();
}

void TfrmSourceCodeEditor::ShowLiveSource(QWidget *parent, const QString &url)
{
    TfrmSourceCodeEditor window(parent);
    window.LoadSource(url, true);
    window.exec();
}

bool TfrmSourceCodeEditor::IsFetching() const
{
    // True from the start of a web load until FetchFinished takes the thread.
    return FFetch != nullptr;
}

void TfrmSourceCodeEditor::CancelFetch()
{
    if (!FFetch)
        return;
    // The request ends at once; what arrived so far is shown.
    FFetch->Cancel();
    // Waiting first makes sure the thread has ended, so FetchFinished shows the result now. The
    // queued call that follows later finds FFetch empty and returns.
    FFetch->wait();
    FetchFinished();
}

void TfrmSourceCodeEditor::FetchFinished()
{
    // Ignores a repeated call, and a call that comes before the thread has ended.
    if (!FFetch || !FFetch->isFinished())
        return;
    // Moving the thread out makes IsFetching false and any later call a no-op. The thread object
    // is destroyed when this function returns.
    const std::unique_ptr<TSourceFetchThread> fetch = std::move(FFetch);
    SetFetching(false);
    ShowFetchResult(fetch->Result());
    emit SourceLoaded();
}

void TfrmSourceCodeEditor::ShowFetchResult(const TSourceFetchResult &result)
{
    // Where the URL names no language, the type the server sent may.
    SetSourceLanguage(SourceLanguageFor(result.URL, result.MediaType));
    memSourceCode->setText(result.Text);
    // Copied into locals so the lambdas below capture them by value and can rebuild the text in
    // another language later.
    const QString charset = result.Charset, error = result.ErrorMessage;
    const int status = result.StatusCode;
    // Cancellation is checked first, so a page stopped midway says so even when it is also
    // truncated or unsuccessful.
    if (result.Aborted)
        FStatusTextOf = [] { return tr("The loading of the page was cancelled."); };
    else if (result.Truncated)
        FStatusTextOf = [] { return tr("Only the beginning of the page is shown: it is larger than 32 MB."); };
    else if (!result.Success)
        FStatusTextOf = [error] { return tr("The page could not be loaded: %1").arg(error); };
    else
        FStatusTextOf = [status, charset] {
            // For example, "HTTP status 200, character set -" when the result names no character
            // set.
            return tr("HTTP status %1, character set %2").arg(status).arg(charset.isEmpty() ? QStringLiteral("-") : charset);
        };
    lblStatus->setText(FStatusTextOf());
}

void TfrmSourceCodeEditor::SetFetching(bool fetching)
{
    pbFetching->setVisible(fetching);
    btnCancelFetch->setVisible(fetching);
}

QString TfrmSourceCodeEditor::Text() const
{
    return memSourceCode->text();
}

// --- Printing and help ---------------------------------------------------------------

void TfrmSourceCodeEditor::PrintTo(QsciPrinter &printer)
{
    // The printed document takes the window title as its name, so it names the source.
    printer.setDocName(windowTitle());
    // With no range given, the whole text is printed.
    printer.printRange(memSourceCode);
}

void TfrmSourceCodeEditor::Print()
{
    // Uses the same printer object that PrintOptions edits, so the chosen page setup applies here.
    QPrintDialog dialog(FPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(*FPrinter);
}

void TfrmSourceCodeEditor::SaveAs()
{
    // Nothing is saved while the editor is empty.
    if (memSourceCode->length() == 0)
        return;
    // The page's own file name where it has one.
    const QString name = SourceString.isEmpty() ? QStringLiteral("source.html") : GetURLFileName(SourceString);
    // The name is proposed in the home directory, falling back to source.html where the address
    // gives no file name.
    const QString proposed = QDir::home().filePath(name.isEmpty() ? QStringLiteral("source.html") : name);
    // FChooseSaveFile, when set, replaces the file dialog. An empty answer from either one means
    // the user cancelled.
    const QString file = FChooseSaveFile ? FChooseSaveFile(proposed)
                                         : QFileDialog::getSaveFileName(this, tr("Save as"), proposed);
    if (file.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile out(file);
    // The text is always written as UTF-8, whatever character set the page arrived in.
    const QByteArray text = memSourceCode->text().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        ShowMessageDialog(this, mkError,
                          tr("The file \"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(file), out.errorString()));
}

void TfrmSourceCodeEditor::PrintOptions()
{
    // Edits FPrinter directly, so the settings last for the window's lifetime.
    QPageSetupDialog dialog(FPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("dlgPrintOptions"));
    dialog.exec();
}

// --- Closing ---------------------------------------------------------------------------

void TfrmSourceCodeEditor::reject()
{
    // Stops a fetch before the dialog closes, and hides the find dialog, which is a separate
    // window.
    CancelFetch();
    FFindDialog->hide();
    QDialog::reject();
}

void TfrmSourceCodeEditor::closeEvent(QCloseEvent *e)
{
    // A close from the title bar also stops a fetch. CancelFetch does nothing when no fetch runs,
    // so a repeated call has no effect.
    CancelFetch();
    QDialog::closeEvent(e);
}
