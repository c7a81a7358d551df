#pragma once
// The command-line crawl: what the desktop program's "Start analysis" does,
// without a window, with a progress line on standard error.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class TApplicationServices;

class TCliCrawl : public QObject
{
public:
    // Exit codes of the program; a crawl cancelled by Ctrl-C (or SIGTERM)
    // exits as the shell's convention for an interrupt has it.
    enum { ExitOK = 0, ExitFailure = 1, ExitBadInput = 2, ExitCancelled = 130 };

    explicit TCliCrawl(TApplicationServices &services) : FServices(services) {}

    // settingsOverrides holds "KEY=VALUE" texts for keys of the program's section.
    int Run(const QString &url, const QStringList &settingsOverrides);

private:
    void ShowProgress(bool final);

    TApplicationServices &FServices;
    QTimer FProgressTimer;
    bool FInteractive = false;
    int FLastLineLength = 0;
};
