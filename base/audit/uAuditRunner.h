#pragma once
// Runs the site audit of a result file on a worker thread of its own pool and
// reports on the user-interface thread: its progress, its result or why it
// failed. A new start or Cancel drops the run before (it stops at its next
// progress step and reports nothing); the destructor cancels and waits, so
// that no worker outlives the window that owns the runner.

#include "audit/uAuditComparison.h"
#include "audit/uSiteAudit.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

class TAuditRunner : public QObject
{
    Q_OBJECT
public:
    explicit TAuditRunner(QObject *parent = nullptr);
    ~TAuditRunner() override;

    void Start(const QString &fileName, const TAuditThresholds &thresholds, const QString &password);
    // Audits an earlier crawl's file and compares it with newer, both on the
    // worker; Compared reports the result.
    void StartComparison(const QString &olderFile, const TAuditThresholds &thresholds, const QString &password,
                         std::shared_ptr<const TAuditResult> newer);
    // Drops the run in progress: no signal follows for it.
    void Cancel();
    bool IsRunning() const { return FCurrent != nullptr; }
    // Blocks until every worker has returned (closing; tests).
    void WaitForWorkers();

signals:
    void Progress(int percent);
    void Finished(std::shared_ptr<const TAuditResult> result);
    void Compared(std::shared_ptr<const TAuditResult> older, std::shared_ptr<const TAuditComparison> comparison);
    void Failed(const QString &message);

private:
    struct TRun
    {
        std::atomic<bool> Cancelled{false};
        std::atomic<int> LastPercent{-1};
    };
    struct TOutcome
    {
        std::shared_ptr<const TAuditResult> Result;
        std::shared_ptr<const TAuditComparison> Comparison;
        QString Error;
    };
    void Run(const QString &fileName, const TAuditThresholds &thresholds, const QString &password,
             std::shared_ptr<const TAuditResult> compareWith);
    void Done(const std::shared_ptr<TRun> &run, const TOutcome &outcome);

    std::shared_ptr<TRun> FCurrent;
    QList<QThread *> FWorkers; // running, or finished and not yet deleted
};
