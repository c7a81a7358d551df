#pragma once
// The Issues view beside the result list: the site audit of the crawl shown,
// run on a worker thread (with its progress, cancelled when the crawl shown
// changes or the window closes), as a tree of issue types by severity; the
// selected type's explanation and its findings (for link issues the linking
// page, the target, the anchor and the detail). It exports the audit as CSV
// and compares it with the audit of an earlier crawl.
//
// The main window filters its result list by the URLs it names
// (IssueURLsSelected) and opens the link data window of a URL (OpenLinkData).

#include "audit/uAuditComparison.h"
#include "audit/uSiteAudit.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QToolButton;
class QTreeView;
class TAuditFindingsModel;
class TAuditIssueTree;
class TAuditRunner;
class TfrmAuditComparison;

class TIssuesView : public QWidget
{
    Q_OBJECT
public:
    explicit TIssuesView(QWidget *parent = nullptr);
    ~TIssuesView() override;

    // Audits the file (a complete crawl) on a worker thread; a run before is dropped.
    void StartAudit(const QString &fileName, const QString &password, const TAuditThresholds &thresholds);
    // Drops the audit shown or running (and a comparison being prepared).
    void Clear();
    // Waits until no worker runs any more (after Clear, as the window closes).
    void WaitForWorkers();
    bool IsAuditing() const;
    std::shared_ptr<const TAuditResult> Audit() const { return FAudit; }
    void ApplyTexts();
    // Unselects the issue type (the filter bar's URL set was lifted).
    void ClearSelection();

    // "Export issues ...": the CSV of the audit shown, to a file the user chooses.
    void acExportIssuesExecute();
    // "Compare with an earlier crawl ...": audits a result file the user
    // chooses on a worker thread, then shows the comparison.
    void acCompareAuditExecute();

    // Answer the file to write (empty: cancelled) and the earlier result file
    // (empty: cancelled); dialogs unless a test sets them.
    std::function<QString(const QString &proposedFile)> FChooseExportFile;
    std::function<QString()> FChooseEarlierCrawl;

    QAction *acExportIssues = nullptr;
    QAction *acCompareAudit = nullptr;
    QToolButton *btnExportIssues = nullptr;
    QToolButton *btnCompareAudit = nullptr;
    QLabel *lblAuditStatus = nullptr;
    QProgressBar *pbAudit = nullptr;
    TAuditIssueTree *tvIssues = nullptr;
    QLabel *lblExplanation = nullptr;
    QLabel *lblFindings = nullptr;
    QTreeView *lvFindings = nullptr;
    TAuditFindingsModel *FFindings = nullptr;
    // The comparison window last opened (nullptr before).
    QPointer<TfrmAuditComparison> FComparisonWindow;

signals:
    // An issue type (or a severity) was selected: the URLs it affects, named by caption.
    void IssueURLsSelected(const QString &caption, const QSet<QString> &urls);
    void IssueSelectionCleared();
    void OpenLinkData(const QString &url);
    // An audit was started (its progress is on show).
    void AuditStarted();
    // The audit shown is complete (also when it failed: Audit() is then empty).
    void AuditDone();

private:
    void SelectionChanged();
    void ShowStatus();
    void UpdateActions();
    void ShowComparison(std::shared_ptr<const TAuditResult> older, const TAuditComparison &comparison);
    QString ProposedExportFile() const;

    TAuditRunner *FRunner = nullptr;
    TAuditRunner *FCompareRunner = nullptr;
    std::shared_ptr<const TAuditResult> FAudit;
    QString FFileName, FPassword;
    TAuditThresholds FThresholds;
    QString FFailure;         // why the audit shown could not be run
    int FPercent = -1;        // of the audit running; -1 when none runs
    int FComparePercent = -1; // of the earlier crawl's audit; -1 when none runs
};
