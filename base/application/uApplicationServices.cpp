/*
 * Sets up the process and owns its services. PrepareProcess blocks the interrupt signals, and
 * WatchInterruptSignals reads them back through a signalfd watched by a QSocketNotifier, so each
 * one arrives on the event loop as InterruptRequested. Code without an event loop polls them with
 * InterruptPending instead. The constructor builds the settings, the FTP store, the crawler and
 * the session in that order and points the globals at them. The destructor takes them down in
 * reverse, saving first when SaveOnExit is set.
 */
#include "application/uApplicationServices.h"

#include "engine/uCrawlSession.h"
#include "engine/uDomainCrawler32.h"
#include "routines/uDateTimeTexts.h"
#include "tools/uFTPConnections.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Blocking, unblocking and the signalfd all use this one set, so they always cover the same three
// signals.
sigset_t InterruptSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// A started program (a browser the desktop opens for a link, a helper) must
// not inherit the blocked interrupts: it could then not be stopped.
void UnblockInterruptsInChild()
{
    const sigset_t set = InterruptSignalSet();
    // Runs in the child right after fork. A blocked mask survives exec, so without this a started
    // program would keep the three signals blocked.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace

void TApplicationServices::PrepareProcess(bool blockInterrupts)
{
    CacheLocalTimeZone();
    if (blockInterrupts) {
        const sigset_t set = InterruptSignalSet();
        // Changes only the calling thread's mask. Threads created later inherit it, which is why
        // this has to run before any thread exists.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        // Only a child handler is registered, so every later fork in this process runs
        // UnblockInterruptsInChild.
        pthread_atfork(nullptr, nullptr, UnblockInterruptsInChild);
    }
}

void TApplicationServices::SetIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
}

TApplicationServices::TApplicationServices(const TApplicationServicesOptions &options) : FOptions(options)
{
    FSettings = std::make_unique<TApplicationSettingsObject>(asmQuillet);
    // The global names the settings from here on, whether or not they are loaded from the file.
    AppSettings = FSettings.get();
    if (FOptions.LoadSettings)
        FSettings->LoadSettings();

    if (FOptions.FTPConnections) {
        // Needs FSettings for its file name. The global names the store only once its connections
        // are loaded.
        FFTPConnections = std::make_unique<TFTPConnectionsObject>(FSettings->FTPConnectionssFileName);
        FFTPConnections->Initialize();
        FFTPConnections->LoadConnections();
        FTPConnections = FFTPConnections.get();
    }

    FCrawler = std::make_unique<TDomainCrawler>();
    DomainCrawler = FCrawler.get();
    // The session holds the crawler by reference, so the destructor frees the session before the
    // crawler.
    FSession = std::make_unique<TCrawlSession>(*FCrawler);

    if (FOptions.InterruptSignals)
        WatchInterruptSignals();
}

TApplicationServices::~TApplicationServices()
{
    // The notifier goes before its descriptor is closed, so it never watches a closed descriptor.
    FSignalNotifier.reset();
    if (FSignalFd >= 0)
        close(FSignalFd);
    // A crawl still running ends in order, so that its file is complete.
    FSession.reset();
    // The globals let go of what this object made (a newer one may name its own).
    if (DomainCrawler == FCrawler.get())
        DomainCrawler = nullptr;
    FCrawler.reset();
    if (FFTPConnections) {
        // The connections are saved before the settings, and the settings are written last of all.
        if (FOptions.SaveOnExit)
            FFTPConnections->SaveConnections();
        if (FTPConnections == FFTPConnections.get())
            FTPConnections = nullptr;
        FFTPConnections.reset();
    }
    if (FOptions.SaveOnExit)
        FSettings->SaveSettings();
    if (AppSettings == FSettings.get())
        AppSettings = nullptr;
    FSettings.reset();
}

QStringList TApplicationServices::ReferenceDataProblems() const
{
    QStringList problems;
    // One text per problem, in the settings' order. The list is empty when every reference
    // database could be read.
    for (const EReferenceDataError &problem : FSettings->ReferenceDataProblems())
        problems << problem.Text();
    return problems;
}

bool TApplicationServices::InterruptPending()
{
    sigset_t pending;
    // If sigpending fails, no interrupt is reported. A signal stays pending only while it is
    // blocked and until the notifier's read takes it.
    if (sigpending(&pending) != 0)
        return false;
    return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1 ||
           sigismember(&pending, SIGHUP) == 1;
}

void TApplicationServices::WatchInterruptSignals()
{
    const sigset_t set = InterruptSignalSet();
    // This works only because the signals are blocked. If signalfd fails there is no notifier,
    // InterruptRequested is never emitted, and the signals stay pending for InterruptPending.
    FSignalFd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (FSignalFd < 0)
        return;
    FSignalNotifier = std::make_unique<QSocketNotifier>(FSignalFd, QSocketNotifier::Read);
    connect(FSignalNotifier.get(), &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        // Drains every queued record; the descriptor is non-blocking, so the loop ends once the
        // queue is empty. Several signals at once still give a single InterruptRequested.
        while (read(FSignalFd, &info, sizeof info) == sizeof info)
            ;
        emit InterruptRequested();
    });
}
