#pragma once
// The image and file download window: a wizard of five steps (welcome, MIME
// types, destination, progress, finish) that fetches again every crawled URL
// of the chosen image types and saves it below a folder. The main window
// opens it modally for the current crawl. The downloads run on a thread of
// their own (uImageDownload.h), so the window stays responsive; Cancel stops
// them at once.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
#include "settings/uReferenceLookups.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class TImageDownloader;

class TfrmDownloadImages : public QDialog
{
    Q_OBJECT
public:
    // FormCreate: first page, the download folder of the settings, the
    // language of the settings.
    explicit TfrmDownloadImages(QWidget *parent = nullptr);
    ~TfrmDownloadImages() override;

    // --- Inputs, set before the window is shown ----------------------------------
    QString DBFileName; // the crawl's result database; the window closes at once without it
    QStringList MimeTypeList; // the MIME types the crawl met
    QString HostName; // the crawl's host: the folder the files go to

    bool Cancelled = false;

    enum TPage { wpWelcome, wpMIMETypes, wpDownload, wpProgress, wpFinished };
    int CurrentPage() const;

    // The language switch and its flags (uWindowLanguage.h).
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }

    // --- Controls ----------------------------------------------------------------
    QStackedWidget *pcWizard = nullptr;
    QLabel *lblSteps[5] = {};
    QLabel *lblTitle = nullptr;
    QLabel *lblSubTitle = nullptr;
    QLabel *lblWelcomeText = nullptr;
    QLabel *lblMIMETypes = nullptr;
    QTreeWidget *lvMIMETypes = nullptr;
    QLabel *lblDestinationFolder = nullptr;
    QLineEdit *edDestinationFolder = nullptr;
    QPushButton *btnBrowse = nullptr;
    QLabel *lblDownloadOptions = nullptr;
    QCheckBox *cbSeparateFolders = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblFileProgress = nullptr;
    QLabel *lblMIMETypeProgress = nullptr;
    QLabel *lblOverallProgress = nullptr;
    QProgressBar *pbFile = nullptr;
    QProgressBar *pbMIMEType = nullptr;
    QProgressBar *pbOverall = nullptr;
    QLabel *lblFinishedText = nullptr;
    QPlainTextEdit *memLOG = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnGerman = nullptr;
    QPushButton *btnEnglish = nullptr;

    void btnNextClick();
    void btnBackClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    void CreateControls();
    void ApplyTexts();
    // FormShow: the image types of the crawl, with their details.
    void FormShow();
    void GetMIMETypeDescriptionFromDB();
    void ShowPage(int page);
    void UpdateStepDisplay();
    void DownloadFiles();
    void DownloadFinished();
    void AddToLog(const QString &line);
    // Waits, letting events run, until the download thread has ended.
    void StopDownload();

    bool FShown = false;
    std::optional<TMIMETypeTable> FMIMETypes;
    QPointer<TImageDownloader> FDownloader;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
