/*
 * Implements the update manager window: on first show it lists one ticked row per program or
 * reference database update the settings report as available, and the update button turns the
 * ticked rows into download jobs run by a TUpdateDownloader thread. Each row carries two numbers
 * in its item data: the item's index in UpdateItems() and the job number of the current run, by
 * which the downloader's per-job reports find their row. Finished files are queued in the
 * settings' FFilesToUpdate and their rows removed, while failed rows stay for another try.
 * DownloadsFinished ends each run and either accepts the dialog or switches the right button to
 * "Close".
 */
#include "updatemanager/ufrmUpdateManager.h"

#include "routines/uGlobalRoutines.h"
#include "artwork/uQuilletArtwork.h"
#include "settings/uUpdateCheck.h"
#include "tools/uUpdateDownloader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString ApplicationTitle = QStringLiteral("Quillet");
// Item data: the index of the row's item in UpdateItems().
constexpr int ItemRole = Qt::UserRole;
// Item data: the number of the row's download in the run (-1 when none).
constexpr int JobRole = Qt::UserRole + 1;

} // namespace

TfrmUpdateManager::TfrmUpdateManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdateManager"));
    setWindowIcon(QuilletIcon());
    resize(750, 480);
    CreateControls();
    lvUpdates->clear();
    lblDownloadStatus->clear();
    lblDownloadProgress->clear();
    pbDownload->setValue(0);
    SetLanguage(TWindowLanguage::CurrentLanguage());
}

TfrmUpdateManager::~TfrmUpdateManager()
{
    // FDownloader is a QPointer, so it is null both when no run was started and when
    // DownloadsFinished has already let go of it; disconnecting first keeps the downloader's last
    // reports from reaching a window being destroyed.
    if (FDownloader) {
        disconnect(FDownloader, nullptr, this, nullptr);
        delete FDownloader; // aborts and waits
    }
    // Balances a wait cursor left by an unfinished run; SetWaitCursor does nothing when none is
    // set.
    SetWaitCursor(false);
}

void TfrmUpdateManager::SetWaitCursor(bool wait)
{
    // Qt keeps override cursors on a stack, so each setOverrideCursor needs exactly one
    // restoreOverrideCursor; the flag makes repeated calls with the same value harmless, e.g. two
    // SetWaitCursor(false) calls pop at most once.
    if (wait == FWaitCursor)
        return;
    FWaitCursor = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmUpdateManager::CreateControls()
{
    lblUpdatesAvailable = new QLabel(this);
    lblUpdatesAvailable->setObjectName(QStringLiteral("lblUpdatesAvailable"));
    QFont titleFont = lblUpdatesAvailable->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblUpdatesAvailable->setFont(titleFont);
    auto *logo = new QLabel(this);
    logo->setPixmap(QuilletLogo(48));
    auto *top = new QHBoxLayout;
    top->addWidget(logo);
    top->addWidget(lblUpdatesAvailable, 1);

    lblUpdateDescription = new QLabel(this);
    lblUpdateDescription->setObjectName(QStringLiteral("lblUpdateDescription"));
    lblUpdateDescription->setWordWrap(true);

    lvUpdates = new QTreeWidget(this);
    lvUpdates->setObjectName(QStringLiteral("lvUpdates"));
    lvUpdates->setColumnCount(3);
    lvUpdates->setRootIsDecorated(false);
    lvUpdates->header()->resizeSection(colName, 380);
    lvUpdates->header()->resizeSection(colOldVersion, 150);

    lblDownloadStatus = new QLabel(this);
    lblDownloadStatus->setObjectName(QStringLiteral("lblDownloadStatus"));
    lblDownloadStatus->setWordWrap(true);
    lblDownloadStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDownloadProgress = new QLabel(this);
    lblDownloadProgress->setObjectName(QStringLiteral("lblDownloadProgress"));
    lblDownloadProgress->setWordWrap(true);
    lblDownloadProgress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pbDownload = new QProgressBar(this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setRange(0, 100);

    btnHelp = FWindowLanguage.CreateHelpButton<QPushButton>(this);
    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, this);
    btnUpdateApplication = new QPushButton(this);
    btnUpdateApplication->setObjectName(QStringLiteral("btnUpdateApplication"));
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // With auto-default off, neither button becomes the default when focused, so Enter does not
    // start or cancel a run through them.
    for (QPushButton *b : {btnUpdateApplication, btnOK})
        b->setAutoDefault(false);
    QHBoxLayout *buttons = FWindowLanguage.CreateButtonRow(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnUpdateApplication);
    buttons->addWidget(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblUpdateDescription);
    layout->addWidget(lvUpdates, 1);
    layout->addWidget(lblDownloadStatus);
    layout->addWidget(pbDownload);
    layout->addWidget(lblDownloadProgress);
    layout->addLayout(buttons);

    connect(btnUpdateApplication, &QPushButton::clicked, this, &TfrmUpdateManager::btnUpdateApplicationClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmUpdateManager::btnOKClick);
}

// --- Texts ---------------------------------------------------------------------------------

void TfrmUpdateManager::ApplyTexts()
{
    setWindowTitle(tr("UpdateManager"));
    lblUpdatesAvailable->setText(ApplicationTitle + QStringLiteral(" - ") + tr("UpdateManager"));
    btnUpdateApplication->setText(tr("Update now"));
    btnUpdateApplication->setToolTip(tr("Click here to do start the update process now."));
    lvUpdates->setHeaderLabels({tr("Name"), tr("old Version"), tr("new Version")});
    lblUpdateDescription->setText(tr("There is a new updates available.") + QLatin1Char(' ')
                                  + tr("Updates solve errors, include new datasets and new features for your software."));
    // The caption follows FCloseCaption rather than a fixed text, so a language switch after a
    // cancelled or failed run keeps "Close".
    btnOK->setText(FCloseCaption ? tr("Close") : tr("Cancel"));
    btnHelp->setText(tr("Help"));
    // The database rows say "database" in the language shown.
    for (int i = 0; i < lvUpdates->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvUpdates->topLevelItem(i);
        const int index = row->data(colName, ItemRole).toInt();
        // The index was stored by AddRow; the range check skips a row whose data names no entry of
        // UpdateItems().
        if (index >= 0 && index < int(UpdateItems().size()))
            row->setText(colName, RowCaption(UpdateItems()[size_t(index)]));
    }
}

QString TfrmUpdateManager::RowCaption(const TUpdateItem &item) const
{
    // Program rows show the item's own name; database rows show its marker and the translated
    // word, so only their caption changes with the language.
    if (item.Kind == uikProgram)
        return QString::fromLatin1(item.Name);
    return QString::fromLatin1(item.CaptionMarker) + QLatin1Char(' ') + tr("database");
}

void TfrmUpdateManager::ShowCloseCaption(bool close)
{
    // Stored so ApplyTexts can rewrite the caption in another language and btnOKClick can choose
    // between cancelling and closing.
    FCloseCaption = close;
    btnOK->setText(close ? tr("Close") : tr("Cancel"));
}

// --- The list -----------------------------------------------------------------------------------

void TfrmUpdateManager::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FShown makes FormShow run on the first show only; later show events, such as restoring a
    // minimized window, would otherwise add every row again.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmUpdateManager::AddRow(const TUpdateItem &item)
{
    const TApplicationSettingsObject &s = *AppSettings;
    // Both version columns are read through pointers to members held by the item, so each item
    // names which settings fields hold its installed and offered version.
    auto *row = new QTreeWidgetItem(lvUpdates, {RowCaption(item), s.*item.InstalledVersion, s.*item.WebVersion});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(colName, Qt::Checked);
    // The index is found by pointer difference, which holds only because item refers into
    // UpdateItems()' own contiguous storage, as FormShow passes it; the third entry gives 2.
    row->setData(colName, ItemRole, int(&item - UpdateItems().data()));
    row->setData(colName, JobRole, -1);
}

void TfrmUpdateManager::FormShow()
{
    if (!AppSettings)
        return;
    const TApplicationSettingsObject &s = *AppSettings;
    for (const TUpdateItem &item : UpdateItems()) {
        // The program needs both the general and the program-specific flag; each database needs
        // the database flag and its own Available field. Items of any other kind get no row.
        if (item.Kind == uikProgram && s.UpdateAvailable && s.QuilletUpdateAvailable)
            AddRow(item);
        else if (item.Kind == uikReferenceDatabase && s.DBUpdatesAvailable && s.*item.Available)
            AddRow(item);
    }
}

// --- Downloads -----------------------------------------------------------------------------------

void TfrmUpdateManager::btnUpdateApplicationClick()
{
    // While a downloader exists, a second click must not start a second run over the same rows.
    if (!AppSettings || FDownloader)
        return;
    TApplicationSettingsObject &s = *AppSettings;
    btnUpdateApplication->setEnabled(false);
    // The right button reads "Cancel" during the run, so btnOKClick stops downloads instead of
    // closing.
    ShowCloseCaption(false);
    AbortUpdate = false;
    FFailures.clear();
    FDownloadsStarted = 0;
    FProgramDownloaded = false;
    SetWaitCursor(true);

    // Earlier downloads of the update manager go; the rest of the folder is the user's.
    s.RemoveEarlierUpdateDownloads();
    QDir().mkpath(s.DownloadFolder);

    // The rows from the last to the first.
    std::vector<TUpdateDownloadJob> jobs;
    // Job numbers are indexes into jobs, counted from the bottom row up: with rows A, B, C and B
    // unticked, C becomes job 0 and A job 1. Resetting every row's JobRole first keeps an unticked
    // or unresolved row from matching a job of this run.
    for (int i = lvUpdates->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = lvUpdates->topLevelItem(i);
        row->setData(colName, JobRole, -1);
        if (row->checkState(colName) != Qt::Checked)
            continue;
        const TUpdateItem *item = UpdateItemOfCaption(row->text(colName));
        if (!item)
            continue;
        TUpdateDownloadJob job;
        job.Row = int(jobs.size());
        job.Kind = item->Kind;
        job.URL = UpdateServerFileURL(s, QString::fromLatin1(item->DownloadPath));
        job.FileName = item->DownloadFileName();
        job.URLCheck = CheckUpdateURL(s, job.URL);
        // Size and SHA-256 digest are looked up by the item's name; without an entry in the server
        // listing the job keeps its defaults.
        const auto offered = s.WebUpdateEntries.find(QString::fromLatin1(item->Name));
        if (offered != s.WebUpdateEntries.end()) {
            job.OfferedSize = offered->second.Size;
            job.SHA256 = offered->second.SHA256;
            job.SHA256Invalid = offered->second.SHA256Invalid;
        }
        row->setData(colName, JobRole, job.Row);
        jobs.push_back(std::move(job));
    }

    TUpdateDownloadPlaces places;
    places.DownloadFolder = s.DownloadFolder;
    places.SettingsFolder = s.SettingsFolder;
    places.DatabasePassword = s.FDatabasePassword;
    places.HTTP = UpdateHTTPSettings(s);
    auto *downloader = new TUpdateDownloader(std::move(jobs), std::move(places), this);
    FDownloader = downloader;
    // Counts started downloads for the failure summary and names the current file; the bar returns
    // to an empty 0..100 until the first progress report.
    connect(downloader, &TUpdateDownloader::ItemStarted, this, [this](int job) {
        ++FDownloadsStarted;
        for (int i = 0; i < lvUpdates->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = lvUpdates->topLevelItem(i);
            if (row->data(colName, JobRole).toInt() != job)
                continue;
            const TUpdateItem *item = UpdateItemOfCaption(row->text(colName));
            lblDownloadStatus->setText(tr("Downloading") + QLatin1Char(' ') + row->text(colName) + QStringLiteral(" (")
                                       + (item ? item->DownloadFileName() : QString()) + QLatin1Char(')'));
        }
        pbDownload->setRange(0, 100);
        pbDownload->setValue(0);
    });
    connect(downloader, &TUpdateDownloader::ItemProgress, this, [this](qint64 received, qint64 expected) {
        // With an unknown size (expected at most 0) the received count serves as total, so the bar
        // shows full once any data arrives. The 0..1000 range gives tenths of a percent: 250000 of
        // 1000000 bytes gives 250. qMin caps the bar when more arrives than announced, and the
        // label then shows the received count as total.
        const qint64 total = expected > 0 ? expected : received;
        pbDownload->setRange(0, 1000);
        pbDownload->setValue(total > 0 ? int(qMin<qint64>(1000, received * 1000 / total)) : 0);
        lblDownloadProgress->setText(
            tr("%1 bytes of %2 bytes have been downloaded.").arg(received).arg(qMax<qint64>(total, received)));
    });
    connect(downloader, &TUpdateDownloader::ItemFinished, this, &TfrmUpdateManager::ItemFinished);
    // The end of the thread itself, not an item report, triggers DownloadsFinished.
    connect(downloader, &QThread::finished, this, &TfrmUpdateManager::DownloadsFinished);
    downloader->start();
}

void TfrmUpdateManager::ItemFinished(int job, const QString &path, const QString &error)
{
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < lvUpdates->topLevelItemCount() && !row; ++i)
        if (lvUpdates->topLevelItem(i)->data(colName, JobRole).toInt() == job)
            row = lvUpdates->topLevelItem(i);
    const QString caption = row ? row->text(colName) : QString();
    if (!error.isEmpty()) {
        // The row stays, ticked, for another try.
        const QString failure = tr("The download of %1 failed: %2").arg(caption, error);
        // Collected for the summary DownloadsFinished shows at the end of the run.
        FFailures << failure;
        lblDownloadStatus->setText(failure);
        return;
    }
    lblDownloadProgress->setText(tr("The download has been finished successfully."));
    const TUpdateItem *item = UpdateItemOfCaption(caption);
    if (AppSettings) {
        // A cancelled run clears this list again in DownloadsFinished.
        AppSettings->FFilesToUpdate << path;
        if (item && item->Kind == uikProgram) {
            // Saved only: the desktop installs it (the program is never run from here).
            FProgramDownloaded = true;
            const QString name = QFileInfo(path).fileName();
            // The file name is recorded once, even when the same package arrives in several runs.
            if (!AppSettings->FUpdateManagerDownloads.contains(name))
                AppSettings->FUpdateManagerDownloads << name;
            AppSettings->CloseApp = true;
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        }
    }
    // Removing the finished row means the next click offers only what is still missing; with no
    // matching row this deletes nullptr, which does nothing.
    delete row;
}

void TfrmUpdateManager::reject()
{
    // The window's close control (or Escape) during a run ends the download in
    // progress at once; the run then ends as cancelled.
    if (FDownloader) {
        // AbortUpdate makes DownloadsFinished treat the run as cancelled. The QPointer copy turns
        // null if the downloader is deleted while waiting, which the predicate counts as finished.
        AbortUpdate = true;
        FDownloader->Abort();
        const QPointer<TUpdateDownloader> downloader = FDownloader;
        WaitWithMessagesUntil([downloader] { return !downloader || downloader->isFinished(); });
        // Its last reports, the end of the run included, are handled before the window goes.
        QCoreApplication::sendPostedEvents(this);
    }
    QDialog::reject();
}

void TfrmUpdateManager::btnOKClick()
{
    if (!FCloseCaption) {
        // Cancel: a running download stops after the current file; before any
        // download the window stays open.
        AbortUpdate = true;
        if (FDownloader)
            FDownloader->StopAfterCurrent();
        return;
    }
    // close() goes through QDialog's close handling, which calls reject(); with no downloader left
    // it simply closes.
    close();
}

void TfrmUpdateManager::DownloadsFinished()
{
    if (!FDownloader)
        return;
    // Waiting until the thread has returned keeps deleteLater from destroying a running thread;
    // clearing FDownloader ends Downloading() and allows the next run.
    FDownloader->wait();
    FDownloader->deleteLater();
    FDownloader = nullptr;
    SetWaitCursor(false);

    // A cancel outweighs failures and successes: files already downloaded in this run are dropped
    // from FFilesToUpdate, and the buttons are usable again.
    if (AbortUpdate) {
        lblDownloadStatus->setText(tr("The download has been cancelled"));
        lblDownloadProgress->setText(tr("The download has been cancelled"));
        pbDownload->setValue(0);
        if (AppSettings)
            AppSettings->FFilesToUpdate.clear();
        ShowCloseCaption(true);
        btnOK->setEnabled(true);
        btnUpdateApplication->setEnabled(true);
        return;
    }
    if (!FFailures.isEmpty()) {
        // What failed stays listed with its reason; nothing counts as updated
        // until every item has arrived.
        lblDownloadStatus->setText(tr("%1 of %2 downloads failed.").arg(FFailures.size()).arg(FDownloadsStarted));
        lblDownloadProgress->setText(FFailures.join(QLatin1Char('\n')));
        pbDownload->setValue(0);
        ShowCloseCaption(true);
        btnUpdateApplication->setEnabled(true);
        return;
    }
    lblDownloadStatus->setText(tr("The download has been finished successfully."));
    lblDownloadProgress->setText(tr("The download has been finished successfully."));
    pbDownload->setValue(pbDownload->maximum());
    btnUpdateApplication->setEnabled(false);
    // A run with no started downloads still accepts the window but records no update time; the
    // last version advances only when the program package arrived.
    if (AppSettings && FDownloadsStarted > 0) {
        AppSettings->FLastUpdate = QDateTime::currentDateTime();
        if (FProgramDownloaded)
            AppSettings->FLastVersion = AppSettings->WebQuilletVersion;
    }
    accept();
}
