#pragma once
// The command-line crawl: what the desktop program's "Start analysis" does,
// without a window, with a progress line on standard error.

#include "audit/uAuditCatalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class TApplicationServices;
class TApplicationSettingsObject;

// Applies "KEY=VALUE" texts (--set) to keys of the program's section of the
// settings, for this run only; says on standard error what is wrong with the
// first one that cannot be applied and returns false.
bool ApplySettingOverrides(TApplicationSettingsObject &settings, const QStringList &overrides);

class TCliCrawl : public QObject
{
public:
    // Exit codes of the program; a crawl cancelled by Ctrl-C (or SIGTERM)
    // exits as the shell's convention for an interrupt has it. ExitIssuesFound:
    // the audit found an issue of the severity --fail-on names, or a more
    // severe one.
    enum { ExitOK = 0, ExitFailure = 1, ExitBadInput = 2, ExitIssuesFound = 3, ExitCancelled = 130 };

    explicit TCliCrawl(TApplicationServices &services) : FServices(services) {}

    // "--audit [--fail-on SEVERITY]": audit the result file after a crawl that
    // ran to its end (uCliAudit.h), before the file's path is printed.
    void AuditAfterwards(std::optional<TAuditSeverity> failOn)
    {
        FAudit = true;
        FFailOn = failOn;
    }

    // settingsOverrides holds "KEY=VALUE" texts for keys of the program's section.
    int Run(const QString &url, const QStringList &settingsOverrides);

private:
    void ShowProgress(bool final);

    TApplicationServices &FServices;
    QTimer FProgressTimer;
    bool FInteractive = false;
    bool FAudit = false;
    std::optional<TAuditSeverity> FFailOn;
    int FLastLineLength = 0;
};
