#pragma once
// The progress window of the reload of a stored crawl: a bar, a line of text
// and a Cancel button. Shown without being modal while the reload runs on the
// user-interface thread; the reload looks at FCancelReloading before each row.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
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
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }

protected:
    // Escape and the window's close button cancel the reload instead of hiding
    // the window while the reload goes on without a way to stop it.
    void reject() override;

private:
    void ApplyTexts();
    bool FProgressShown = false;
    qint64 FPosition = 0;
    qint64 FMaximum = 0;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};

// The reload's hooks for a progress window: Show creates the window (child of
// parent), shows it in the language of the settings with the bar's maximum,
// Step advances it, Cancelled reads its flag, Close hides and frees it.
TReloadProgressHooks ReloadProgressWindowHooks(QWidget *parent = nullptr);
