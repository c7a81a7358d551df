#pragma once
// The source window: the source text of one crawled page in a syntax
// highlighting editor, as stored in the result database (ShowSource) or as
// fetched live from the web (LoadSource). A viewer with search that can save
// what it shows: "Save as" is on while there is a text; opening, cutting,
// copying and the FTP transfer are switched off; printing, pasting, finding
// and replacing are on.
//
// Callers create the window, call one of the two operations, show it modally,
// destroy it and re-apply their own language. A live fetch runs off the
// user-interface thread while the window is shown, with a busy indicator and a
// Cancel button; closing the window cancels it.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
#include "tools/uSourceLanguage.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class QsciLexer;
class QsciPrinter;
class QsciScintilla;
class TSourceFetchThread;
class TSourceFindDialog;
struct TSourceFetchResult;

class TfrmSourceCodeEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSourceCodeEditor(QWidget *parent = nullptr);
    ~TfrmSourceCodeEditor() override;

    // Shows a stored source. The name in the title is the last path segment of
    // SourceURLName; it also chooses the highlighting, and where it says
    // nothing the page's MIME type does.
    void ShowSource(const QString &Source, const QString &SourceURLName, const QString &MimeType = QString());
    // With IsWebSource, fetches the URL Source live and shows its body
    // (whatever arrived, also for an error status); otherwise Source is a local
    // file shown when it exists. Returns at once; SourceLoaded() follows.
    void LoadSource(const QString &Source, bool IsWebSource);
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }

    // What a window's two source actions do: the window with a stored source,
    // or with the page fetched now, shown modally and freed. The caller
    // re-applies its language afterwards.
    static void ShowStoredSource(QWidget *parent, const QString &source, const QString &url,
                                 const QString &mimeType = QString());
    static void ShowLiveSource(QWidget *parent, const QString &url);

    // Cancels a live fetch in progress.
    void CancelFetch();
    bool IsFetching() const;
    TSourceLanguage Language() const { return FLanguage; }
    // Prints the whole text on printer (what acPrint does once the print dialog is accepted).
    void PrintTo(QsciPrinter &printer);
    QString Text() const;
    // Asks where "Save as" writes the text (a file dialog unless set); an
    // empty answer saves nothing.
    std::function<QString(const QString &proposedFile)> FChooseSaveFile;

    // --- Window state ---------------------------------------------------------
    QString SourceString;
    int EditorMode = 0; // 0 source, 1 log file; always 0 here
    QString LOGFileName;

    // --- Controls -------------------------------------------------------------
    QTabWidget *tbpRibbon = nullptr;
    QWidget *pFile = nullptr;
    QWidget *pEdit = nullptr;
    QWidget *tbFTPTransfer = nullptr;
    QsciScintilla *memSourceCode = nullptr;
    QToolButton *btnHelp = nullptr;
    QToolButton *btnGerman = nullptr;
    QToolButton *btnEnglish = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *pbFetching = nullptr;
    QPushButton *btnCancelFetch = nullptr;
    TSourceFindDialog *FFindDialog = nullptr;

    // --- Actions --------------------------------------------------------------
    QAction *acSaveAs = nullptr;
    QAction *acLoadFromFile = nullptr;
    QAction *acPrint = nullptr;
    QAction *acPrintOptions = nullptr;
    QAction *acTransferToFTP = nullptr;
    QAction *acFTPConnectionManager = nullptr;
    QAction *acCopy = nullptr;
    QAction *acCut = nullptr;
    QAction *acPaste = nullptr;
    QAction *acFindReplace = nullptr;
    QAction *acFind = nullptr;
    QAction *acRedo = nullptr;
    QAction *acUndo = nullptr;
    QList<QAction *> FActions;

signals:
    // A live fetch or a file load has ended and its text is in the editor.
    void SourceLoaded();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void CreateActions();
    void CreateControls();
    void ApplyTexts();
    void UpdateTitle();
    void SetSourceLanguage(TSourceLanguage language);
    void FetchFinished();
    void ShowFetchResult(const TSourceFetchResult &result);
    void SetFetching(bool fetching);
    void Print();
    void PrintOptions();
    // "Save as": the text as UTF-8 into a file the user names; says why when that fails.
    void SaveAs();

    TSourceLanguage FLanguage = slHTML;
    std::unique_ptr<QsciLexer> FLexer;
    std::unique_ptr<QsciPrinter> FPrinter;
    std::unique_ptr<TSourceFetchThread> FFetch;
    // The last fetch's outcome in the loaded language (rebuilt on a language switch).
    std::function<QString()> FStatusTextOf;
    QList<QLabel *> FGroupCaptions;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
