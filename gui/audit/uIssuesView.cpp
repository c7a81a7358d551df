/*
 * Builds the Issues panel: a toolbar with export and compare actions, a status label and a
 * progress bar, and a splitter with the issue tree on the left and the selected type's explanation
 * and findings on the right. One runner audits the crawl shown, and a second one audits an earlier
 * crawl for comparison. Their signals update FPercent, FComparePercent, FAudit and FFailure, and
 * each change is followed by ShowStatus and, where actions may change, UpdateActions. A change of
 * tree selection refills the findings model and emits the URL set the main window filters by. A
 * percent of -1 means no run.
 */
#include "audit/uIssuesView.h"

#include "audit/uAuditExport.h"
#include "audit/uAuditFindingsModel.h"
#include "audit/uAuditIssueTree.h"
#include "audit/uAuditRunner.h"
#include "audit/ufrmAuditComparison.h"
#include "common/uMessageDialogs.h"
#include "settings/uAppSettingsObject.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TIssuesView::TIssuesView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IssuesView"));
    // A separate runner for the comparison keeps its Progress and Failed signals apart from those
    // of the main audit; both runners are children of the view.
    FRunner = new TAuditRunner(this);
    FCompareRunner = new TAuditRunner(this);

    // The action texts and tooltips are set in ApplyTexts.
    acExportIssues = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    acExportIssues->setObjectName(QStringLiteral("acExportIssues"));
    acCompareAudit = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    acCompareAudit->setObjectName(QStringLiteral("acCompareAudit"));
    connect(acExportIssues, &QAction::triggered, this, &TIssuesView::acExportIssuesExecute);
    connect(acCompareAudit, &QAction::triggered, this, &TIssuesView::acCompareAuditExecute);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    auto *bar = new QHBoxLayout;
    // Each pair holds the address of a button field and its action, so a single loop creates and
    // stores both tool buttons.
    for (auto [button, action] : {std::pair{&btnExportIssues, acExportIssues}, std::pair{&btnCompareAudit, acCompareAudit}}) {
        *button = new QToolButton(this);
        (*button)->setDefaultAction(action);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        (*button)->setAutoRaise(true);
        bar->addWidget(*button);
    }
    btnExportIssues->setObjectName(QStringLiteral("btnExportIssues"));
    btnCompareAudit->setObjectName(QStringLiteral("btnCompareAudit"));
    bar->addSpacing(12);
    lblAuditStatus = new QLabel(this);
    lblAuditStatus->setObjectName(QStringLiteral("lblAuditStatus"));
    // An Ignored horizontal policy lets a long status be cut off instead of widening the bar;
    // ShowStatus puts the full text in the tooltip.
    lblAuditStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(lblAuditStatus, 1);
    pbAudit = new QProgressBar(this);
    pbAudit->setObjectName(QStringLiteral("pbAudit"));
    // Hidden until ShowStatus sees a percent of 0 or more.
    pbAudit->setRange(0, 100);
    pbAudit->setMaximumWidth(200);
    pbAudit->hide();
    bar->addWidget(pbAudit);
    layout->addLayout(bar);

    // The types on the left, the selected type's explanation and findings on the right.
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splIssues"));
    tvIssues = new TAuditIssueTree(splitter);
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    lblExplanation = new QLabel(right);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    lblExplanation->setWordWrap(true);
    lblExplanation->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblExplanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ignored width lets a long explanation wrap to the splitter's width instead of forcing the
    // right pane wider.
    lblExplanation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rightLayout->addWidget(lblExplanation);
    lblFindings = new QLabel(right);
    lblFindings->setObjectName(QStringLiteral("lblFindings"));
    rightLayout->addWidget(lblFindings);
    lvFindings = new QTreeView(right);
    lvFindings->setObjectName(QStringLiteral("lvFindings"));
    lvFindings->setRootIsDecorated(false);
    lvFindings->setUniformRowHeights(true);
    lvFindings->setAlternatingRowColors(true);
    FFindings = new TAuditFindingsModel(this);
    lvFindings->setModel(FFindings);
    rightLayout->addWidget(lvFindings, 1);
    splitter->addWidget(tvIssues);
    splitter->addWidget(right);
    // The spare width goes 2:3 to the tree and the findings side; 420 and 640 pixels are only the
    // starting sizes.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({420, 640});
    layout->addWidget(splitter, 1);

    connect(tvIssues, &QTreeWidget::itemSelectionChanged, this, &TIssuesView::SelectionChanged);
    // A findings row without a URL gives an empty string and opens nothing.
    connect(lvFindings, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString url = FFindings->URLAt(index);
        if (!url.isEmpty())
            emit OpenLinkData(url);
    });

    connect(FRunner, &TAuditRunner::Progress, this, [this](int percent) {
        FPercent = percent;
        ShowStatus();
    });
    // FPercent goes to -1 before ShowStatus so that the status reports the result instead of
    // progress; AuditDone is emitted on success and on failure alike.
    connect(FRunner, &TAuditRunner::Finished, this, [this](std::shared_ptr<const TAuditResult> result) {
        FPercent = -1;
        FAudit = std::move(result);
        tvIssues->SetAudit(FAudit);
        ShowStatus();
        UpdateActions();
        emit AuditDone();
    });
    // FAudit stays empty here, because StartAudit cleared it; FFailure only takes effect in
    // ShowStatus while FFileName is set.
    connect(FRunner, &TAuditRunner::Failed, this, [this](const QString &message) {
        FPercent = -1;
        FFailure = message;
        ShowStatus();
        UpdateActions();
        emit AuditDone();
    });
    connect(FCompareRunner, &TAuditRunner::Progress, this, [this](int percent) {
        FComparePercent = percent;
        ShowStatus();
    });
    // Only the comparison percent is reset; the audit shown and its selection stay as they were.
    connect(FCompareRunner, &TAuditRunner::Compared, this,
            [this](std::shared_ptr<const TAuditResult> older, std::shared_ptr<const TAuditComparison> comparison) {
                FComparePercent = -1;
                ShowStatus();
                UpdateActions();
                ShowComparison(std::move(older), *comparison);
            });
    // A failed comparison is reported in a dialog, not in the status line, and leaves the audit
    // shown untouched.
    connect(FCompareRunner, &TAuditRunner::Failed, this, [this](const QString &message) {
        FComparePercent = -1;
        ShowStatus();
        UpdateActions();
        ShowMessageDialog(this, mkError, tr("The earlier crawl could not be audited.") + QStringLiteral("\n\n") + message);
    });

    // The proposed path is where the dialog starts, and the filter offers only .csv files.
    FChooseExportFile = [this](const QString &proposed) {
        return QFileDialog::getSaveFileName(this, tr("Export issues"), proposed,
                                            tr("CSV file") + QStringLiteral(" (*.csv)"));
    };
    // Starts in the result database folder when the settings are there, otherwise in the dialog's
    // default folder.
    FChooseEarlierCrawl = [this] {
        return QFileDialog::getOpenFileName(this, tr("Compare with an earlier crawl"),
                                            AppSettings ? AppSettings->ResultDBFolder : QString(),
                                            tr("Result database file") + QStringLiteral(" (*.db)"));
    };
    ApplyTexts();
}

TIssuesView::~TIssuesView()
{
    // The window around it is being taken apart: nothing is said any more.
    blockSignals(true);
    // Clear runs with signals already blocked, so the emptying emits nothing. WaitForWorkers then
    // blocks until both runners' workers have ended, before the view's members are destroyed.
    Clear();
    WaitForWorkers();
}

void TIssuesView::StartAudit(const QString &fileName, const QString &password, const TAuditThresholds &thresholds)
{
    // Clear cancels both runners and empties FFileName, so the new file name is stored only
    // afterwards.
    Clear();
    FFileName = fileName;
    FPassword = password;
    // The password and thresholds are kept so that a later comparison audits the earlier crawl
    // with the same settings.
    FThresholds = thresholds;
    // A percent of 0 shows the progress bar at once, before the runner reports any progress.
    FPercent = 0;
    FRunner->Start(fileName, thresholds, password);
    ShowStatus();
    UpdateActions();
    emit AuditStarted();
}

void TIssuesView::Clear()
{
    FRunner->Cancel();
    FCompareRunner->Cancel();
    FPercent = FComparePercent = -1;
    FAudit.reset();
    FFailure.clear();
    FFileName.clear();
    // Fill blocks signals while it clears the tree, so no itemSelectionChanged comes; calling
    // SelectionChanged directly resets the explanation and the findings and emits
    // IssueSelectionCleared.
    FFindings->SetIssue(nullptr, nullptr);
    tvIssues->SetAudit(nullptr);
    SelectionChanged();
    ShowStatus();
    UpdateActions();
}

void TIssuesView::WaitForWorkers()
{
    FRunner->WaitForWorkers();
    FCompareRunner->WaitForWorkers();
}

bool TIssuesView::IsAuditing() const
{
    // Only the main audit counts; a running comparison does not.
    return FRunner->IsRunning();
}

void TIssuesView::ClearSelection()
{
    tvIssues->clearSelection();
}

void TIssuesView::SelectionChanged()
{
    const TAuditIssue *issue = tvIssues->SelectedIssue();
    TAuditSeverity severity{};
    if (issue) {
        lblExplanation->setText(AuditExplanation(*issue->Type));
        FFindings->SetIssue(FAudit, issue);
        // A QSet names each URL once even when several findings, such as several links on one
        // page, share it.
        QSet<QString> urls;
        for (const TAuditFinding &f : issue->Findings)
            urls.insert(f.URL);
        emit IssueURLsSelected(AuditTitle(*issue->Type), urls);
    } else if (tvIssues->SelectedSeverity(severity) && FAudit) {
        // A severity row filters by the URLs of all its types.
        lblExplanation->setText(tr("Select an issue type to see what it means and where it was found."));
        FFindings->SetIssue(nullptr, nullptr);
        QSet<QString> urls;
        // Unavailable types are left out, so a severity row filters only by the URLs of types the
        // file could judge.
        for (const TAuditIssue &i : FAudit->Issues)
            if (i.Type->Severity == severity && i.Available)
                for (const TAuditFinding &f : i.Findings)
                    urls.insert(f.URL);
        emit IssueURLsSelected(TAuditIssueTree::SeverityGroupText(severity), urls);
    } else {
        lblExplanation->setText(FAudit ? tr("Select an issue type to see what it means and where it was found.")
                                       : QString());
        FFindings->SetIssue(nullptr, nullptr);
        emit IssueSelectionCleared();
    }
    ShowStatus();
    // Every column except the last fits its contents up to 320 pixels, and the last one stretches;
    // a URL column needing 500 pixels becomes 320.
    lvFindings->header()->setStretchLastSection(true);
    for (int c = 0; c + 1 < FFindings->columnCount(); ++c) {
        lvFindings->resizeColumnToContents(c);
        lvFindings->setColumnWidth(c, std::min(lvFindings->columnWidth(c), 320));
    }
}

void TIssuesView::ShowStatus()
{
    QString status;
    int percent = -1;
    if (FPercent >= 0) {
        status = tr("Auditing the crawl ...");
        percent = FPercent;
    } else if (FComparePercent >= 0) {
        status = tr("Auditing the earlier crawl ...");
        percent = FComparePercent;
    } else if (!FFailure.isNull() && !FFileName.isEmpty()) {
        status = tr("The audit could not be run: %1").arg(FFailure);
    } else if (FAudit) {
        // Counts available types with at least one finding, not findings; the URL total comes from
        // the audit.
        qint64 found = 0;
        for (const TAuditIssue &i : FAudit->Issues)
            if (i.Available && !i.Findings.empty())
                ++found;
        status = tr("%1 issue type(s) found in %2 URLs").arg(found).arg(FAudit->URLTotal);
    } else {
        status = tr("The audit follows when a crawl ends or a result file is opened.");
    }
    lblAuditStatus->setText(status);
    lblAuditStatus->setToolTip(status);
    pbAudit->setVisible(percent >= 0);
    // While the bar is hidden, its value is kept at 0 instead of -1.
    pbAudit->setValue(std::max(percent, 0));
    // Link issues count links and other issues count URLs; both counts are the number of findings.
    if (const TAuditIssue *issue = FFindings->Issue())
        lblFindings->setText(issue->Type->Kind == TAuditKind::Link
                                 ? tr("%1 link(s); double-click a page to see its link data:").arg(issue->Findings.size())
                                 : tr("%1 URL(s); double-click one to see its link data:").arg(issue->Findings.size()));
    else
        lblFindings->clear();
}

void TIssuesView::UpdateActions()
{
    acExportIssues->setEnabled(FAudit != nullptr);
    // Disabled while a comparison runs, so only one comparison is prepared at a time.
    acCompareAudit->setEnabled(FAudit != nullptr && FComparePercent < 0);
}

void TIssuesView::ApplyTexts()
{
    acExportIssues->setText(tr("Export issues ..."));
    acExportIssues->setToolTip(tr("Saves every issue found with its URLs as a CSV file."));
    acCompareAudit->setText(tr("Compare with an earlier crawl ..."));
    acCompareAudit->setToolTip(tr("Shows which issues are new, fixed or unchanged since an earlier crawl of the site."));
    tvIssues->ApplyTexts();
    FFindings->HeaderTextsChanged();
    SelectionChanged();
    if (FComparisonWindow)
        FComparisonWindow->ApplyTexts();
}

QString TIssuesView::ProposedExportFile() const
{
    // The reports folder if one is set, otherwise the crawl file's own folder; /data/shop.v2.db
    // gives /data/shop.v2_issues.csv.
    const QString folder = AppSettings && !AppSettings->ReportsFolder.isEmpty() ? AppSettings->ReportsFolder
                                                                             : QFileInfo(FFileName).absolutePath();
    return folder + QLatin1Char('/') + QFileInfo(FFileName).completeBaseName() + QStringLiteral("_issues.csv");
}

void TIssuesView::acExportIssuesExecute()
{
    // A local copy of the shared pointer keeps this audit alive for the whole export, even if
    // FAudit is replaced while the file dialog is open.
    const std::shared_ptr<const TAuditResult> audit = FAudit;
    if (!audit)
        return;
    const QString file = FChooseExportFile ? FChooseExportFile(ProposedExportFile()) : QString();
    if (file.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was; a short write counts as a failure.
    QSaveFile out(file);
    const QByteArray csv = AuditAsCSV(*audit);
    if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size() || !out.commit()) {
        ShowMessageDialog(this, mkError,
                          tr("The file \"%1\" cannot be written: %2").arg(file, out.errorString()));
        return;
    }
    // The total counts every finding of every issue type.
    qint64 findings = 0;
    for (const TAuditIssue &i : audit->Issues)
        findings += qint64(i.Findings.size());
    ShowMessageDialog(this, mkInformation, tr("%1 finding(s) written to \"%2\".").arg(findings).arg(file));
}

void TIssuesView::acCompareAuditExecute()
{
    if (!FAudit || FComparePercent >= 0)
        return;
    const QString file = FChooseEarlierCrawl ? FChooseEarlierCrawl() : QString();
    // FAudit is checked again because the modal dialog runs the event loop, in which a Clear or a
    // new audit can drop it.
    if (file.isEmpty() || !FAudit)
        return;
    // QFileInfo equality compares the two paths, so the crawl shown is refused as its own earlier
    // crawl.
    if (QFileInfo(file) == QFileInfo(FAudit->FileName)) {
        ShowMessageDialog(this, mkInformation, tr("Choose the result file of another crawl to compare with."));
        return;
    }
    FComparePercent = 0;
    // The current audit is handed over together with the stored thresholds and password, so both
    // crawls are judged alike.
    FCompareRunner->StartComparison(file, FThresholds, FPassword, FAudit);
    ShowStatus();
    UpdateActions();
}

void TIssuesView::ShowComparison(std::shared_ptr<const TAuditResult> older, const TAuditComparison &comparison)
{
    if (!FAudit || !older)
        return;
    // One window is reused. With WA_DeleteOnClose, closing it deletes it and the QPointer turns
    // null, so the next comparison builds a new window parented to the top-level window.
    if (!FComparisonWindow) {
        FComparisonWindow = new TfrmAuditComparison(window());
        FComparisonWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(FComparisonWindow, &TfrmAuditComparison::OpenLinkData, this, &TIssuesView::OpenLinkData);
    }
    // The newer side is the audit shown, so only its URLs can open link data in the window.
    FComparisonWindow->SetComparison(comparison, std::move(older), FAudit);
    FComparisonWindow->show();
    FComparisonWindow->raise();
    FComparisonWindow->activateWindow();
}
