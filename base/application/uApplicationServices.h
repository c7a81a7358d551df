#pragma once
// The process's services, owned by one object that both programs and the test
// fixtures create: the settings (with the reference databases they read), the
// FTP connection store, the crawl controller with its session, and the
// interrupt signals. They are created in this order and freed in the reverse
// order; the globals AppSettings, FTPConnections and DomainCrawler name them
// while they live. Main thread only.

#include "settings/uAppSettingsObject.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QSocketNotifier;
class TCrawlSession;
class TDomainCrawler;
class TFTPConnectionsObject;

struct TApplicationServicesOptions
{
    // Reads config.adf (a first start writes it with the defaults).
    bool LoadSettings = true;
    // Writes config.adf and the FTP connections when the services end (the
    // desktop program keeps what the user changed; the command line never
    // writes its --set overrides).
    bool SaveOnExit = false;
    // The store of FTP connections (connections.adf).
    bool FTPConnections = false;
    // SIGINT, SIGTERM and SIGHUP arrive as InterruptRequested; PrepareProcess
    // must have blocked them first.
    bool InterruptSignals = false;
};

class TApplicationServices : public QObject
{
    Q_OBJECT
public:
    // First thing in main, before the Qt application object and any thread:
    // caches the local time zone and, with blockInterrupts, blocks SIGINT,
    // SIGTERM and SIGHUP in every thread to come, so that they reach the
    // program only through InterruptRequested (the embedded database engine
    // would otherwise shut itself down on them). Programs the process starts
    // get them unblocked again.
    static void PrepareProcess(bool blockInterrupts);
    // The program's name, maker and version for Qt (after the application object).
    static void SetIdentity();
    // Whether SIGINT, SIGTERM or SIGHUP waits, blocked, for the program: for work that
    // runs without an event loop (an export, a report) and checks it now and then.
    static bool InterruptPending();

    explicit TApplicationServices(const TApplicationServicesOptions &options);
    ~TApplicationServices() override;
    TApplicationServices(const TApplicationServices &) = delete;
    TApplicationServices &operator=(const TApplicationServices &) = delete;

    TApplicationSettingsObject &Settings() const { return *FSettings; }
    TDomainCrawler &Crawler() const { return *FCrawler; }
    TCrawlSession &Session() const { return *FSession; }
    // The reference databases that are missing or cannot be read, one text each.
    QStringList ReferenceDataProblems() const;

signals:
    // SIGINT, SIGTERM or SIGHUP arrived (with InterruptSignals).
    void InterruptRequested();

private:
    void WatchInterruptSignals();

    TApplicationServicesOptions FOptions;
    std::unique_ptr<TApplicationSettingsObject> FSettings;
    std::unique_ptr<TFTPConnectionsObject> FFTPConnections;
    std::unique_ptr<TDomainCrawler> FCrawler;
    std::unique_ptr<TCrawlSession> FSession;
    int FSignalFd = -1;
    std::unique_ptr<QSocketNotifier> FSignalNotifier;
};
