#pragma once
// The main window: the start-URL field, the crawl actions, the status bar with
// the crawl's progress and the result view. It hosts the crawl session of the
// process (which the application services own, with the settings).

#include "settings/uAppSettingsObject.h"
#include "settings/uMakerAddresses.h"
#include "common/uWindowLanguage.h"
#include "resultdb/uResultListExport.h"
#include "engine/uStatusPanelTexts.h"

#include <QDateTime>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TAlertWindow;
struct TAuditThresholds;
class TCrawlSession;
class TDomainCrawler;
class TIssuesView;
class TResultFilterBar;
class TResultViewColumns;
class TResultTreeView;
class TResultViewModel;
class TSplashScreen;
class TURLNodeTreeData;
class TfrmReportGenerator;

class TfrmQuillet : public QMainWindow
{
    Q_OBJECT
public:
    // The program is asked to end (a signal): closes as the user's close
    // does, but without the question about a running crawl, which is
    // cancelled; then quits the program, whatever other windows are open.
    void CloseWithoutAsking();
    explicit TfrmQuillet(TCrawlSession &session, QWidget *parent = nullptr);
    ~TfrmQuillet() override;

    // The start-up steps after the splash screen is shown: the settings the
    // services read, the language, the URL history and the splash lines
    // (splash may be nullptr).
    void StartUp(TSplashScreen *splash);
    // The start-up steps that follow: the installed versions and the update
    // check (against the settings' update server; none without one), whose
    // failure the status bar names.
    void CheckForUpdates(TSplashScreen *splash);
    // Once the window is visible: asks whether to update when a newer program
    // is on offer, and opens the update manager on Yes.
    void FormShow();
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }
    void UpdateButtons();

    // Action handlers.
    void acGetSiteStructureExecute();
    void acStopProcessingExecute();
    void acLoadAnalyseDBExecute();
    void acShowLinkItemDataExecute();
    void acShowDomainDataExecute();
    // "Export list ...": the crawl's URL or link rows as CSV or JSON Lines
    // (ufrmQuilletExport.cpp).
    void acExportListExecute();
    // The three reports of the crawl shown (ufrmQuilletReports.cpp).
    void acGenerateAnalysisReportExecute();
    void acGenerateURLReportExecute();
    void acGenerateDomainReportExecute();
    // The image download window for the crawl shown.
    void acSaveImagesToFolderExecute();
    // The update manager, then its follow-up: the program closes when a
    // program package went to the desktop; otherwise the reference data are
    // read again, the language applied and the update check runs again.
    void acLaunchUpdateManagerExecute();
    // Steps 2 to 5 of acLoadAnalyseDBExecute for a chosen file. A file that is
    // no result database is refused with a message before anything changes.
    void LoadAnalyseDB(const QString &fileName);
    // Opens the result database named on the command line ("quillet FILE"):
    // a path, relative to the working folder, or a file URL.
    void OpenResultFileArgument(const QString &argument);
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    // The settings dialog, on its first topic or, for the report options, on
    // the report topic (which this program does not have: no topic then).
    void ShowSettingsDialog(bool reportOptions);

    // --- Controls -----------------------------------------------------------
    QTabWidget *tbpMainPager = nullptr;
    QWidget *pStart = nullptr;
    QWidget *pReports = nullptr;
    QWidget *pHelpExtras = nullptr;
    QStackedWidget *tbpSpiderPager = nullptr;
    QWidget *pStartSpider = nullptr;
    QWidget *pWebSiteStructure = nullptr;
    QLabel *lblURL = nullptr;
    QComboBox *cbURL = nullptr;
    QToolButton *btnStart = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnGerman = nullptr;
    QToolButton *btnEnglish = nullptr;
    QToolBar *tbDetails = nullptr;
    TResultTreeView *vstQuilletResults = nullptr;
    TResultViewModel *FResultModel = nullptr;
    TResultFilterBar *FFilterBar = nullptr;
    TResultViewColumns *FColumns = nullptr;
    QMenu *ResultViewHeaderPopup = nullptr;
    QMenu *ResultViewPopUp = nullptr;
    QStatusBar *sbQuillet = nullptr;
    QLabel *FStatusPanels[5] = {};
    // What the last automatic update check could not do; hidden when nothing failed.
    QLabel *lblUpdateStatus = nullptr;
    QProgressBar *pbPercentage = nullptr;
    TAlertWindow *FAlertWindow = nullptr;
    // The Issues view: the site audit of the crawl shown, docked below the list.
    QDockWidget *dwIssues = nullptr;
    TIssuesView *FIssuesView = nullptr;

    // --- Actions (alMainActions) ----------------------------------------------
    QAction *acGetSiteStructure = nullptr;
    QAction *acStopProcessing = nullptr;
    QAction *acSpiderSettings = nullptr;
    QAction *acReportSettings = nullptr;
    QAction *acLoadAnalyseDB = nullptr;
    QAction *acOpenResultDBFolder = nullptr;
    QAction *acShowLinkItemData = nullptr;
    QAction *acShowDomainData = nullptr;
    QAction *acSaveImagesToFolder = nullptr;
    QAction *acGenerateAnalysisReport = nullptr;
    QAction *acGenerateURLReport = nullptr;
    QAction *acGenerateDomainReport = nullptr;
    QAction *acExportList = nullptr;
    QAction *acShowIssues = nullptr; // shows or hides the Issues view
    QAction *acURLColumn = nullptr;
    QAction *acHTTPStatusColumn = nullptr;
    QAction *acMIMETypeColumn = nullptr;
    QAction *acLaunchUpdateManager = nullptr;
    QAction *acLaunchHelp = nullptr;
    QAction *acShowHelpWebsite = nullptr;
    QAction *acShowWebSite = nullptr;
    QAction *acShowProductWebsite = nullptr;
    QAction *acContactForm = nullptr;
    QAction *acErrorReportForm = nullptr;
    QAction *acFeatureRequestForm = nullptr;
    QAction *acEMAILContact = nullptr;
    QAction *acFBSite = nullptr;
    QAction *acTwitterSite = nullptr;
    QList<QAction *> alMainActions;

    // The maker's pages and address, as the settings give them when the help
    // page was last shown (UpdateMakerLinks); an empty one is not offered.
    TMakerAddresses FMakerAddresses;
    QList<QToolButton *> FMakerLinkButtons;
    QGridLayout *FMakerLinks = nullptr;
    // Answers the desktop's default mail program; empty when there is none.
    std::function<QString()> FDefaultMailClient;
    // Answers the result database to open; empty when the user cancels.
    std::function<QString()> FChooseResultDatabase;
    // Answers the file to export the list to and what it holds; an empty file
    // when the user cancels. Asks with a save dialog unless a test sets it.
    struct TExportChoice
    {
        QString File;
        TExportContent Content = ecURLRows;
    };
    std::function<TExportChoice(const QString &proposedFile)> FChooseExportFile;

    // Rows that arrived and wait for the next batch, and the batch interval.
    static constexpr int RowBatchIntervalMs = 40;
    static constexpr int StatusRefreshIntervalMs = 250;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Opens the report window on the crawl shown, lets generate fill it, shows
    // it modally and applies the language afterwards.
    void ShowReportWindow(const std::function<void(TfrmReportGenerator &)> &generate);
    // What the crawl session reports.
    void ConnectSession();
    void AddItemMessageReceiver(const std::vector<TURLNodeTreeData *> &records);
    void ProgressMessageReceiver();
    void AnalysisStopMessageReceiver();
    void DataBaseLoadedMessageReceiver();
    void DataBaseNotLoadedMessageReceiver();
    void DataBaseLoadCancelledMessageReceiver();

    void CreateActions();
    void CreateControls();
    void ApplyTexts();
    void EMailContact();
    // Takes the maker's addresses from the settings and shows the links they name.
    void UpdateMakerLinks();
    void OpenSelectedURLInBrowser(const QModelIndex &index);
    // The link data window of a result row, shown modally; the message of a
    // row without data (or of a file that cannot be read) otherwise.
    void ShowLinkDataOf(const TURLNodeTreeData *record);
    // The same for a URL the Issues view names: its row's, or found by its text.
    void ShowLinkDataOfURL(const QString &url);
    void ShowLinkData(qint64 id, const QString &url, const QString &mimeType);
    // The Issues view (ufrmQuilletIssues.cpp): created with the window, its
    // audit started once a crawl ends or a file is opened, dropped with the list.
    void CreateIssuesView();
    void StartAudit();
    void ApplyIssuesViewTexts();
    static bool AuditLimitsDiffer(const TAuditThresholds &a, const TAuditThresholds &b);
    void ShowResultViewPopUp(const QPoint &pos);
    void CreateResultViewExtras(QVBoxLayout *structure);
    void ResultFilterChanged();
    // The filter's counts, and what an empty list says (no rows, or none that match).
    void UpdateFilterCounts();
    // Takes the settings' automatic sorting; the header shows a sort order
    // only where the rows have one (a list in the order found shows none).
    void ApplyAutoSort();
    // Reads the database columns' values of the crawl shown, once it is complete.
    void LoadColumnValues();
    // The window title: the program and version, and the site and file shown.
    void UpdateCaption();
    void ClearResultView();
    void FlushPendingRows();
    // Panels 0 to 3; panel 4 running clock (true) or duration (false); panel 5.
    // Reads the controller's counters, then shows them.
    void RefreshStatusPanels(bool runningClock, bool withPercentage = true);
    // Shows the values last read in the loaded language; a language switch
    // changes the texts, never the numbers.
    void RenderStatusPanels();
    void ScheduleStatusRefresh();
    void SetPercentage(int value);
    // What messages 1031, 1032 and a cancelled or failed reload share.
    void ReturnToIdleAfterReload(const QString &notification, bool disableLinkData);
    // The notification modes of the settings; true when a message box was shown.
    bool Notify(const QString &text);
    // The update check; a failure is named in the status bar (never in a box:
    // it runs at start-up, behind the splash screen, and at every due check).
    void RunUpdateCheck();
    // The status bar's text for the last check's result, in the loaded language.
    void ShowUpdateCheckResult();
    TUpdateCheckResult FUpdateCheckResult = ucrNotDue;
    // Enables an action only when its window exists in this program.
    void EnableAction(QAction *action, bool enabled);
    bool ActionAvailable(QAction *action) const;
    bool Busy() const { return FBusyDepth > 0; }
    // Lets go of the records shown (the window closes).
    void ReleaseResultView();
    TDomainCrawler &Crawler() const;

    struct TBusyScope;

    TCrawlSession &FSession;
    // What the status bar shows, as last read from the controller.
    TStatusPanelValues FStatusValues;
    // The site and file of the crawl shown (empty before the first one).
    QString FShownSite, FShownFile;

    std::vector<TURLNodeTreeData *> FPendingRows;
    QTimer FRowBatchTimer;
    QTimer FStatusRefreshTimer;
    int FBusyDepth = 0;
    bool FCloseRequested = false;
    bool FCloseWhenCrawlEnds = false; // asked while the crawl was being finished
    bool FCloseWithoutAsking = false; // see CloseWithoutAsking
    bool FClosing = false;
    bool FReloadCancelRequested = false;
    bool FReloadCancelled = false;
    QString FReloadFileName; // the file of the last reload, named when it fails
    QList<QAction *> FUnavailableActions;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
