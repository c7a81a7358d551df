/*
 * Runs the audit command and the audit after "crawl --audit". RunAuditCommand parses its words,
 * then checks the format, the --fail-on severity, the --set overrides and whether the files exist,
 * in that order, and only then audits. The helper Audit checks that the database can be read and
 * runs RunSiteAudit, whose progress callback stops once an interrupt is pending. It reports
 * failure through its status out-parameter. The chosen exporter turns the result, plus an optional
 * comparison with an older database, into bytes that WriteAll writes out. IssuesStatus then maps
 * the findings and --fail-on to the exit status. AuditCrawlResult reuses Audit and IssuesStatus
 * but writes text to standard error.
 */
#include "quillet-cli/uCliAudit.h"

#include "application/uApplicationServices.h"
#include "audit/uAuditExport.h"
#include "audit/uSiteAudit.h"
#include "quillet-cli/uCliArguments.h"
#include "quillet-cli/uCliCrawl.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uResultDatabaseCheck.h"
#include "settings/uAppSettingsObject.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Printed after an unknown argument or format, and when DATABASE is missing.
const char *AuditUsage = "Usage: quillet-cli audit DATABASE [--format text|csv|json] [--fail-on error|warning|notice]\n"
                         "                         [--compare OLD-DATABASE] [--set KEY=VALUE]...";

// The audit of `database` with the settings' thresholds; nullopt, with why on
// standard error and the exit status in `status`, when it cannot be made.
std::optional<TAuditResult> Audit(const QString &database, int &status)
{
    QTextStream err(stderr);
    // The same password from the settings is used both for the readability check and for the audit
    // itself.
    const QString &password = AppSettings->FDatabasePassword;
    // A file killed before its domain row was written is still a crawl to audit.
    if (const TStatus check = CheckResultDatabase(database, password, false); !check.Ok()) {
        err << ResultDatabaseUnreadableText(database, check.Error()) << Qt::endl;
        // An unreadable file is a failure (1), not bad input: the file does exist, because the
        // callers check that first.
        status = TCliCrawl::ExitFailure;
        return std::nullopt;
    }
    try {
        // The callback ignores its argument and returns false once Ctrl-C or SIGTERM is pending;
        // the code below treats an empty result as cancellation (130).
        std::optional<TAuditResult> audit =
            RunSiteAudit(database, TAuditThresholds::FromSettings(*AppSettings),
                         [](int) { return !TApplicationServices::InterruptPending(); }, password);
        if (!audit) {
            err << "The audit was cancelled." << Qt::endl;
            status = TCliCrawl::ExitCancelled;
        }
        return audit;
    } catch (const EDatabaseError &e) {
        // A database error during the audit is explained the same way as a failed readability
        // check.
        err << ResultDatabaseUnreadableText(database, ResultDatabaseProblem(database, e)) << Qt::endl;
        status = TCliCrawl::ExitFailure;
        return std::nullopt;
    }
}

// Writes the whole of `bytes`; false when the stream refuses them (a closed pipe, a full disk).
bool WriteAll(std::FILE *stream, const QByteArray &bytes)
{
    const size_t size = size_t(bytes.size());
    // Both the full write and the flush must succeed, so that an error on a closed pipe or a full
    // disk shows up here rather than when the program exits.
    return std::fwrite(bytes.constData(), 1, size, stream) == size && std::fflush(stream) == 0;
}

// ExitIssuesFound, said on standard error, when the audit holds an issue at
// or above failOn; ExitOK otherwise.
int IssuesStatus(const TAuditResult &audit, std::optional<TAuditSeverity> failOn)
{
    // Without --fail-on the findings never change the status.
    if (!failOn || !audit.HasIssueAtLeast(*failOn))
        return TCliCrawl::ExitOK;
    const QString key = AuditSeverityKey(*failOn);
    // Error is taken as the most severe, so the "or more severe" wording is left out for it.
    QTextStream(stderr) << "The audit found issues of severity \"" << key << "\""
                        << (*failOn == TAuditSeverity::Error ? "" : " or more severe") << " (--fail-on " << key
                        << ")." << Qt::endl;
    return TCliCrawl::ExitIssuesFound;
}

} // namespace

// Resolves the --fail-on value through AuditSeverityFromKey; any value that function does not
// accept gives nullopt.
std::optional<TAuditSeverity> FailOnSeverity(const QString &value)
{
    TAuditSeverity severity;
    if (AuditSeverityFromKey(value, severity))
        return severity;
    QTextStream(stderr) << "Unknown severity \"" << value << "\" for --fail-on: error, warning or notice." << Qt::endl;
    return std::nullopt;
}

int RunAuditCommand(const QStringList &args)
{
    QTextStream err(stderr);
    // The format defaults to text. The variable assignment is reused for each --set, and each
    // value is copied into overrides.
    QString database, format = QStringLiteral("text"), failOnName, older, assignment;
    QStringList overrides;
    bool failOnGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Repeated options overwrite the earlier value, so the last --format or --compare wins.
        if (OptionValue(args, i, "--format", format) || OptionValue(args, i, "--compare", older))
            continue;
        // A separate flag is needed because "--fail-on=" would leave failOnName empty, just as if
        // the option had never been given.
        if (OptionValue(args, i, "--fail-on", failOnName)) {
            failOnGiven = true;
            continue;
        }
        if (OptionValue(args, i, "--set", assignment)) {
            overrides << assignment;
            continue;
        }
        // The first plain word is DATABASE. A second plain word, or any "--" word not matched
        // above, is an error.
        if (!a.startsWith(QLatin1String("--")) && database.isEmpty()) {
            database = a;
        } else {
            err << "Unknown argument: " << a << Qt::endl << AuditUsage << Qt::endl;
            return TCliCrawl::ExitBadInput;
        }
    }
    if (database.isEmpty()) {
        err << AuditUsage << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    using TExport = QByteArray (*)(const TAuditResult &, const TAuditComparison *);
    // One of the three exporters. A null pointer afterwards means the format name was not
    // recognised.
    TExport exporter = nullptr;
    if (format == QLatin1String("text"))
        exporter = AuditAsText;
    else if (format == QLatin1String("csv"))
        exporter = AuditAsCSV;
    else if (format == QLatin1String("json"))
        exporter = AuditAsJSON;
    if (!exporter) {
        err << "Unknown format \"" << format << "\": text, csv or json." << Qt::endl << AuditUsage << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    std::optional<TAuditSeverity> failOn;
    if (failOnGiven && !(failOn = FailOnSeverity(failOnName)))
        return TCliCrawl::ExitBadInput;
    // The audit's limits are settings: a CI job may set them for its run.
    if (!ApplySettingOverrides(*AppSettings, overrides))
        return TCliCrawl::ExitBadInput;
    // Both files are checked, but an empty OLD-DATABASE (no --compare) is skipped.
    for (const QString &file : {database, older}) {
        if (!file.isEmpty() && !QFileInfo(file).isFile()) {
            err << "The result database \"" << file << "\" does not exist." << Qt::endl;
            return TCliCrawl::ExitBadInput;
        }
    }

    // Audit changes status only when it returns nullopt.
    int status = TCliCrawl::ExitOK;
    const std::optional<TAuditResult> audit = Audit(database, status);
    if (!audit)
        return status;
    std::optional<TAuditComparison> comparison;
    if (!older.isEmpty()) {
        // The older database is audited second, with the same thresholds. Its failure or
        // cancellation ends the command with its own status.
        const std::optional<TAuditResult> before = Audit(older, status);
        if (!before)
            return status;
        // The older audit comes first and the newer one second, so that new and fixed findings are
        // counted against the older crawl.
        comparison = CompareAudits(*before, *audit);
    }
    // Ctrl-C or SIGTERM during the audit: nothing is printed.
    if (TApplicationServices::InterruptPending()) {
        // An interrupt that comes after the audits have finished still prevents any output.
        err << "The audit was cancelled." << Qt::endl;
        return TCliCrawl::ExitCancelled;
    }
    // The comparison is passed as a pointer, which is null when --compare was not given.
    if (!WriteAll(stdout, exporter(*audit, comparison ? &*comparison : nullptr))) {
        err << "The audit cannot be written to standard output." << Qt::endl;
        return TCliCrawl::ExitFailure;
    }
    // Reached only after the output was fully written.
    return IssuesStatus(*audit, failOn);
}

// Called by TCliCrawl::Run only after a complete crawl. The argument checks were done by main, so
// ExitBadInput cannot come from here.
int AuditCrawlResult(const QString &database, std::optional<TAuditSeverity> failOn)
{
    int status = TCliCrawl::ExitOK;
    const std::optional<TAuditResult> audit = Audit(database, status);
    if (!audit)
        return status;
    WriteAll(stderr, AuditAsText(*audit));
    return IssuesStatus(*audit, failOn);
}
