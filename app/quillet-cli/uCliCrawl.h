#pragma once
// The command-line crawl: what the desktop program's "Start analysis" does,
// without a window, with a progress line on standard error.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Blocks SIGINT and SIGTERM for the calling thread and every thread it starts
// later; call first thing in main. The crawl then reads them itself.
void BlockInterruptSignals();

class TCliCrawl : public QObject
{
public:
    // Exit codes of the program; a crawl cancelled by Ctrl-C (or SIGTERM)
    // exits as the shell's convention for an interrupt has it.
    enum { ExitOK = 0, ExitFailure = 1, ExitBadInput = 2, ExitCancelled = 130 };

    // settingsOverrides holds "KEY=VALUE" texts for keys of the program's section.
    int Run(const QString &url, const QStringList &settingsOverrides);

protected:
    bool event(QEvent *e) override;

private:
    void ShowProgress(bool final);
    void CheckForInterrupt();

    QTimer FProgressTimer;
    bool FInteractive = false;
    bool FStopped = false;
    int FLastLineLength = 0;
};
