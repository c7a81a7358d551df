#pragma once
// Test helper: runs quillet-cli (QUILLET_CLI) as a user does, with the test's
// private home folder, and collects its exit status and output.

#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

struct TRun
{
    int exitCode = -1;
    QString out, err;
};

inline QProcessEnvironment Environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", TestHome::Path());
    env.insert("XDG_CONFIG_HOME", TestHome::Path() + "/.config");
    return env;
}

// Settings that keep every outside service on a closed loopback port.
inline QStringList LocalServices()
{
    const QString closed = QString("127.0.0.1:%1").arg(TTestHTTPServer::ClosedPort());
    return {"--set", "DNSServer=" + closed, "--set", "WhoisServer=" + closed, "--set", "WhoisServerDE=" + closed,
            "--set", "GeoIpInfoServiceURL=http://" + closed + "/", "--set", "PageRankServiceURL=http://" + closed + "/tbr",
            "--set", "UpdateServerURL=http://" + closed + "/updates/", "--set", "ThreadCreationDelay=0"};
}

// childSetup, when given, runs in the child process before the program starts
// (for limits such as the largest file it may write).
inline TRun RunCli(const QStringList &args, int boundMs = 120000, const std::function<void()> &childSetup = {})
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    if (childSetup)
        p.setChildProcessModifier(childSetup);
    p.start(QUILLET_CLI, args);
    TRun r;
    if (!p.waitForFinished(boundMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
