#pragma once
// The progress window of the reload of a stored crawl: a bar, a line of text
// and a Cancel button. Shown without being modal while the reload runs on the
// user-interface thread; the reload looks at FCancelReloading before each row.

#include "settings/uAppSettingsObject.h"
#include "engine/uDomainCrawler32.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TfrmLoadDatabaseProgress : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLoadDatabaseProgress(QWidget *parent = nullptr);

    // Bar at position of maximum and "loading dataset <position> of <maximum> ...".
    void ShowProgress(qint64 position, qint64 maximum);

    QProgressBar *pbProgress = nullptr;
    QLabel *lblProgress = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnGerman = nullptr;
    QPushButton *btnEnglish = nullptr;
    // Set by Cancel; the reload stops before its next row.
    bool FCancelReloading = false;

public slots:
    void btnCancelClick();
    void btnGermanClick();
    void btnEnglishClick();
    // Records the language in the settings, marks its button and applies the
    // window's texts again in the language currently loaded.
    void SetLanguage(TLanguageID LanguageID);

protected:
    // Escape and the window's close button cancel the reload instead of hiding
    // the window while the reload goes on without a way to stop it.
    void reject() override;

private:
    void ApplyTexts();
    bool FProgressShown = false;
    qint64 FPosition = 0;
    qint64 FMaximum = 0;
};

// The reload's hooks for a progress window: Show creates the window (child of
// parent), shows it in the language of the settings with the bar's maximum,
// Step advances it, Cancelled reads its flag, Close hides and frees it.
TReloadProgressHooks ReloadProgressWindowHooks(QWidget *parent = nullptr);
