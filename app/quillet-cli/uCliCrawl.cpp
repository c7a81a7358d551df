#include "quillet-cli/uCliCrawl.h"

#include "settings/uAppSettingsObject.h"
#include "quillet-cli/uCliSummary.h"
#include "engine/uCrawlMessages.h"
#include "engine/uCrawlStart.h"
#include "engine/uDomainCrawler32.h"
#include "routines/uGlobalRoutines.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

int TCliCrawl::Run(const QString &typedURL, const QStringList &settingsOverrides)
{
    QTextStream err(stderr);
    QTextStream out(stdout);

    for (const QString &assignment : settingsOverrides) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        if (eq < 0) {
            err << "--set " << assignment << ": a setting is given as KEY=VALUE, e.g. --set " << assignment
                << "=1" << Qt::endl;
            return ExitBadInput;
        }
        const QString key = assignment.left(eq);
        if (!AppSettings->SetProgramKey(key, assignment.mid(eq + 1))) {
            err << "Unknown setting: " << key << Qt::endl;
            return ExitBadInput;
        }
    }
    if (typedURL.trimmed().isEmpty()) {
        err << NotReachableText(QString()) << Qt::endl;
        return ExitBadInput;
    }

    TDomainCrawler &crawler = *DomainCrawler;
    FInteractive = isatty(fileno(stderr));
    // Ctrl-C and SIGTERM arrive here as readable data (they are blocked in every
    // thread by BlockInterruptSignals), so the database engine, which would
    // shut itself down on them, never sees them.
    sigset_t interruptSignals;
    sigemptyset(&interruptSignals);
    sigaddset(&interruptSignals, SIGINT);
    sigaddset(&interruptSignals, SIGTERM);
    const int signalFd = signalfd(-1, &interruptSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    std::unique_ptr<QSocketNotifier> interrupts;
    if (signalFd >= 0) {
        interrupts = std::make_unique<QSocketNotifier>(signalFd, QSocketNotifier::Read);
        connect(interrupts.get(), &QSocketNotifier::activated, this, [this, signalFd] {
            signalfd_siginfo info;
            while (read(signalFd, &info, sizeof info) == sizeof info)
                ;
            CheckForInterrupt();
        });
    }
    const auto closeSignals = [&] {
        interrupts.reset();
        if (signalFd >= 0)
            close(signalFd);
    };

    const TCrawlStart start = StartCrawl(crawler, this, typedURL);
    if (start.Result != TCrawlStart::csStarted) {
        closeSignals();
        AppSettings->FAppMode = amIdle;
        err << start.Message << Qt::endl;
        return start.Result == TCrawlStart::csNotStarted ? ExitFailure : ExitBadInput;
    }
    connect(&FProgressTimer, &QTimer::timeout, this, [this] { ShowProgress(false); });
    FProgressTimer.start(FInteractive ? 250 : 5000);

    QEventLoop loop;
    while (!FStopped)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    FProgressTimer.stop();
    closeSignals();
    ShowProgress(true);
    AppSettings->FAppMode = amIdle;
    err << (crawler.FCancelled ? "The analysis of the website has been cancelled."
                               : "The analysis of the website has been successfully finished.")
        << Qt::endl;
    err << SummaryText(SummariseCrawl(crawler), crawler.FStartTime.secsTo(crawler.FStopTime),
                       crawler.FResultDataBaseFileName);
    err.flush();
    out << crawler.FResultDataBaseFileName << Qt::endl;
    return crawler.FCancelled ? ExitCancelled : ExitOK;
}

bool TCliCrawl::event(QEvent *e)
{
    switch (int(e->type())) {
    case WM_CHECKIFTHREADINGISDONE:
        CheckIfThreadingIsDone(*DomainCrawler);
        return true;
    case WM_ANALYSISSTOP:
        FStopped = true;
        return true;
    case WM_ADDITEM:
    case WM_PROGRESS:
    case WM_ANALYSISSTART:
        return true;
    default:
        return QObject::event(e);
    }
}

void BlockInterruptSignals()
{
    sigset_t interruptSignals;
    sigemptyset(&interruptSignals);
    sigaddset(&interruptSignals, SIGINT);
    sigaddset(&interruptSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interruptSignals, nullptr);
}

void TCliCrawl::CheckForInterrupt()
{
    TDomainCrawler &crawler = *DomainCrawler;
    if (crawler.FStatus != 1)
        return;
    crawler.FCancelled = true;
    crawler.FPaused = false;
    crawler.Stop();
}

void TCliCrawl::ShowProgress(bool final)
{
    const TDomainCrawler &crawler = *DomainCrawler;
    const TProgressData &p = *crawler.FProgressData;
    const qint64 added = p.FAdded, analysed = p.FAnalysed;
    const qint64 seconds = crawler.FStartTime.isValid()
                               ? crawler.FStartTime.secsTo(crawler.FStopTime.isValid() && final
                                                               ? crawler.FStopTime
                                                               : QDateTime::currentDateTime())
                               : 0;
    const int percent = added > 0 ? int(analysed * 100 / added) : 0;
    const QString line = QStringLiteral("Threads: %1 | URL's in Database: %2 | Analysed URL's: %3 | "
                                        "Processed URL's: %4 | elapsed time: %5 | %6%")
                             .arg(p.FActiveThreads.load())
                             .arg(added)
                             .arg(analysed)
                             .arg(p.FProcessed.load())
                             .arg(SecondsToDurationText(seconds))
                             .arg(percent);
    QTextStream err(stderr);
    if (FInteractive) {
        err << '\r' << line << QString(qMax(0, FLastLineLength - int(line.size())), QLatin1Char(' '));
        FLastLineLength = int(line.size());
        if (final)
            err << '\n';
    } else {
        err << line << '\n';
    }
    err.flush();
}
