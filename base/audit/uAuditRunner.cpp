/*
 * Runs each audit on a QThread of its own and posts progress and outcome back to the runner's
 * thread as queued calls. The shared TRun ties the two sides together. The worker sees Cancelled
 * through the progress callback, and each posted call checks that its run is still FCurrent before
 * emitting, so a replaced or cancelled run stays silent. FWorkers holds each thread until its
 * finished signal, which is what lets the destructor wait for all of them.
 */
#include "audit/uAuditRunner.h"

#include "routines/uExceptionText.h"

#include <QThread>

TAuditRunner::TAuditRunner(QObject *parent) : QObject(parent) {}

TAuditRunner::~TAuditRunner()
{
    // Cancelling first makes a running audit stop at its next progress step, so the wait that
    // follows is short.
    Cancel();
    WaitForWorkers();
}

void TAuditRunner::Cancel()
{
    if (FCurrent)
        FCurrent->Cancelled = true;
    // Dropping FCurrent makes IsRunning false at once; the worker keeps its own reference to the
    // run.
    FCurrent.reset();
}

void TAuditRunner::WaitForWorkers()
{
    for (QThread *worker : std::as_const(FWorkers))
        worker->wait();
}

void TAuditRunner::Start(const QString &fileName, const TAuditThresholds &thresholds, const QString &password)
{
    Run(fileName, thresholds, password, nullptr);
}

void TAuditRunner::StartComparison(const QString &olderFile, const TAuditThresholds &thresholds,
                                   const QString &password, std::shared_ptr<const TAuditResult> newer)
{
    Run(olderFile, thresholds, password, std::move(newer));
}

void TAuditRunner::Run(const QString &fileName, const TAuditThresholds &thresholds, const QString &password,
                       std::shared_ptr<const TAuditResult> compareWith)
{
    Cancel();
    auto run = std::make_shared<TRun>();
    FCurrent = run;
    // Progress and outcome are posted to this object, which outlives every
    // worker (the destructor waits); a run that was dropped reports nothing.
    const TAuditProgress progress = [this, run](int percent) {
        if (run->Cancelled)
            return false;
        // exchange returns the previous value, so a repeated percent posts nothing. For example,
        // 40 reported twice gives one Progress(40).
        if (run->LastPercent.exchange(percent) != percent)
            QMetaObject::invokeMethod(
                this, [this, run, percent] {
                    if (run == FCurrent)
                        emit Progress(percent);
                },
                Qt::QueuedConnection);
        return true;
    };
    QThread *worker = QThread::create([this, run, fileName, thresholds, password, progress, compareWith] {
        TOutcome outcome;
        try {
            // A nullopt result comes from a cancelled run. Done ignores it because Cancelled is
            // already set.
            if (std::optional<TAuditResult> result = RunSiteAudit(fileName, thresholds, progress, password)) {
                outcome.Result = std::make_shared<const TAuditResult>(std::move(*result));
                // The audits are read only: the newer one is shared with the window.
                if (compareWith && !run->Cancelled)
                    outcome.Comparison =
                        std::make_shared<const TAuditComparison>(CompareAudits(*outcome.Result, *compareWith));
            }
        } catch (...) {
            // An exception becomes the error text; with no Result, Done emits Failed with it.
            outcome.Error = CurrentExceptionText();
        }
        // The outcome is captured by value, so it reaches the runner's thread intact after the
        // worker ends.
        QMetaObject::invokeMethod(this, [this, run, outcome] { Done(run, outcome); }, Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("SiteAudit"));
    // With the runner as parent, a thread not yet deleted goes with the runner; otherwise the
    // finished handler removes it from FWorkers and deletes it later.
    worker->setParent(this);
    FWorkers.append(worker);
    connect(worker, &QThread::finished, this, [this, worker] {
        FWorkers.removeOne(worker);
        worker->deleteLater();
    });
    worker->start(QThread::LowPriority);
}

void TAuditRunner::Done(const std::shared_ptr<TRun> &run, const TOutcome &outcome)
{
    // Only the current, uncancelled run reports, and FCurrent is cleared before the signal so that
    // IsRunning is false in its handlers.
    if (run != FCurrent || run->Cancelled)
        return;
    FCurrent.reset();
    if (outcome.Comparison)
        emit Compared(outcome.Result, outcome.Comparison);
    else if (outcome.Result)
        emit Finished(outcome.Result);
    else
        emit Failed(outcome.Error);
}
