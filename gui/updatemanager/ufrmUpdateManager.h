#pragma once
// The update manager: lists what the update check found newer on the
// download server (a program package and reference databases), checks again
// on request when nothing is listed (or says that no server is configured),
// and downloads
// the items the user leaves ticked, on a thread of its own
// (uUpdateDownloader.h). Reference databases replace the installed files at
// once; a program package is handed to the desktop, which installs it, and
// CloseApp tells the main window to close (only when the desktop took it;
// otherwise the window names the saved file). The main window opens it modally
// and reads AppSettings->CloseApp afterwards.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
#include "tools/uUpdateDownloader.h"
struct TUpdateItem;

class TfrmUpdateManager : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUpdateManager(QWidget *parent = nullptr);
    ~TfrmUpdateManager() override;

    // A cancel was asked for: a running download stops after its current file.
    bool AbortUpdate = false;

    enum TColumn { colName, colOldVersion, colNewVersion };

    // The language switch and its flags (uWindowLanguage.h).
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }

    // --- Controls ----------------------------------------------------------------
    QTreeWidget *lvUpdates = nullptr;
    QLabel *lblUpdatesAvailable = nullptr;
    QLabel *lblUpdateDescription = nullptr;
    QLabel *lblDownloadStatus = nullptr;
    QLabel *lblDownloadProgress = nullptr;
    QProgressBar *pbDownload = nullptr;
    QPushButton *btnUpdateApplication = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnGerman = nullptr;
    QPushButton *btnEnglish = nullptr;

    // With rows: downloads the ticked ones; without: checks for updates.
    void btnUpdateApplicationClick();
    void btnOKClick();

    // True while downloads run.
    bool Downloading() const { return FDownloader != nullptr; }

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    void CreateControls();
    void ApplyTexts();
    // Showing: one ticked row per item on offer.
    void FormShow();
    void AddRow(const TUpdateItem &item);
    // The rows of what the last check found newer.
    void FillRows();
    // The manual check: asks the server (the interval does not count) and lists the result.
    void CheckNow();
    // The description and the button's caption for what is listed now.
    void ApplyOfferTexts();
    QString RowCaption(const TUpdateItem &item) const;
    void ItemFinished(int row, const QString &path, const QString &error);
    void DownloadsFinished();
    void ShowCloseCaption(bool close);
    // Whether the close button reads "Close" (and closes): after a cancelled or failed run, or with nothing listed.
    bool CloseCaption() const;
    void SetWaitCursor(bool wait);

    QPointer<TUpdateDownloader> FDownloader;
    bool FShown = false;
    bool FCloseCaption = false; // the close button reads "Close" (after a cancelled or failed run)
    QStringList FFailures;      // the reasons of the failed downloads of this run
    int FDownloadsStarted = 0;
    bool FProgramDownloaded = false;
    bool FWaitCursor = false;
    bool FChecked = false; // a manual check ran; FCheckResult says how it ended
    TUpdateCheckResult FCheckResult = ucrNotDue;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
