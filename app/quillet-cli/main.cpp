// quillet-cli: the crawl engine without a window, the export of a crawl's
// result list, the reports of a crawl and its site audit.

#include "application/uApplicationServices.h"
#include "quillet-cli/uCliArguments.h"
#include "quillet-cli/uCliAudit.h"
#include "quillet-cli/uCliCrawl.h"
#include "quillet-cli/uCliExport.h"
#include "quillet-cli/uCliReport.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <memory>

namespace {

// Help text: printed to standard output for --help, and to standard error when the command is
// unknown, when there is no word after it, or when a crawl argument is unknown.
const char *UsageText =
    "Usage: quillet-cli crawl URL [--set KEY=VALUE]... [--verbose]\n"
    "                   [--audit [--fail-on error|warning|notice]]\n"
    "       quillet-cli export DATABASE --out FILE [--links]\n"
    "       quillet-cli report {analysis|domain|url} DATABASE --out FILE [--url URL]\n"
    "                   [--lang de|en]\n"
    "       quillet-cli audit DATABASE [--format text|csv|json]\n"
    "                   [--fail-on error|warning|notice] [--compare OLD-DATABASE]\n"
    "                   [--set KEY=VALUE]...\n"
    "       quillet-cli --version\n"
    "       quillet-cli --help\n"
    "\n"
    "crawl   crawls the site at URL into a new result database and prints the\n"
    "        database's path as the last line. Settings come from config.adf;\n"
    "        --set overrides one key of its \"Quillet\" section for this run, e.g.\n"
    "        --set NumberOfThreads=4 --set MaxURLsToAnalyse=100 --set LOGMode=1\n"
    "        Ctrl-C cancels the crawl; what was found so far stays stored.\n"
    "        At the end a summary goes to standard error: URLs per status\n"
    "        class, the first ten broken links with a page linking to each,\n"
    "        the time taken and the database file. --verbose also writes every\n"
    "        failure of the crawl engine (the lines of its log file) to\n"
    "        standard error as it happens. --audit then audits the new\n"
    "        database as the audit command does and writes the audit as text\n"
    "        to standard error after the summary, so that standard output\n"
    "        keeps only the path; --fail-on (which implies --audit) sets exit\n"
    "        status 3 as the audit command does. A cancelled or failed crawl\n"
    "        is not audited.\n"
    "export  writes every URL row of the result database DATABASE (or, with\n"
    "        --links, every link row) to FILE and prints FILE's path as the last\n"
    "        line. FILE ending in .csv gives CSV (UTF-8, header row), .jsonl\n"
    "        JSON Lines. The database is only read.\n"
    "report  makes the analysis, domain or URL report of the result database\n"
    "        DATABASE and exports it to FILE, whose extension chooses the format:\n"
    "        .pdf, .jpg, .bmp, .gif (one image per page, numbered when there are\n"
    "        several), .tif (one file of every page) or .qlr (a saved report for\n"
    "        the report window). --url names the URL of a URL report (default:\n"
    "        the start page); --lang chooses German or English (default: the\n"
    "        language of the settings). The files' paths are printed, the last\n"
    "        line the last file. The database is only read.\n"
    "audit   finds the problems of the crawl in DATABASE (broken links,\n"
    "        pages without a title, duplicate or too long titles, deep or slow\n"
    "        pages ...), each with its severity (error, warning or notice), and\n"
    "        prints them to standard output as text (default), CSV (a header\n"
    "        row, one row per finding) or JSON. The limits come from the\n"
    "        settings (config.adf); --set overrides one for this run, e.g.\n"
    "        --set TitleTagMinLength=20 --set AuditMaxClickDepth=5. --compare\n"
    "        also says what changed since the crawl in OLD-DATABASE: the\n"
    "        findings that are new, fixed or unchanged. --fail-on makes the\n"
    "        exit status 3 when the crawl in DATABASE has an issue of that\n"
    "        severity or a more severe one, for a CI job to fail on. The\n"
    "        databases are only read.\n"
    "\n"
    "Exit status: 0 when the command ran to its end, 3 when --fail-on found an\n"
    "issue of its severity or a more severe one, 130 when it was cancelled (by\n"
    "Ctrl-C or SIGTERM), 2 for an empty or unreachable URL, an unknown setting,\n"
    "a missing database, a URL without a row in it or a wrong argument, 1 for\n"
    "any other failure.\n";

} // namespace

// Picks the application type from the raw argv, builds the services, sends export, report and
// audit to their own functions, and handles crawl itself: it parses the crawl's options from the
// third word on and hands the URL to TCliCrawl::Run.
int main(int argc, char **argv)
{
    // Ctrl-C and SIGTERM reach the program only through the services.
    TApplicationServices::PrepareProcess(true);
    // Reports paint (fonts, pictures); they need a QGuiApplication, which the
    // offscreen platform gives without a display.
    const bool report = argc > 1 && qstrcmp(argv[1], "report") == 0;
    // The platform is picked when the QGuiApplication is built, so the variable must be set before
    // the next statement. A platform the user has already set is kept.
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held through the base type so that both kinds share one variable; the application lives
    // until main returns.
    const std::unique_ptr<QCoreApplication> app =
        report ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    TApplicationServices::SetIdentity();
    // The words after the program name. value(0) gives an empty string when there are none, so a
    // bare "quillet-cli" falls through to the usage text without indexing past the end.
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --version and --help are answered before TApplicationServices is built below.
    if (args.value(0) == QLatin1String("--version")) {
        out << "quillet-cli " << QUILLET_VERSION << Qt::endl;
        return 0;
    }
    if (args.value(0) == QLatin1String("--help")) {
        out << UsageText;
        return 0;
    }
    const QString command = args.value(0);
    // A known command needs at least one more word (the URL or DATABASE). For example,
    // "quillet-cli audit" alone prints the usage and exits with 2.
    if ((command != QLatin1String("crawl") && command != QLatin1String("export") && command != QLatin1String("report") &&
         command != QLatin1String("audit")) ||
        args.size() < 2) {
        err << UsageText;
        return TCliCrawl::ExitBadInput;
    }

    // InterruptSignals is set here, and the services object stays alive for every command below.
    // Each command then checks TApplicationServices::InterruptPending to stop.
    TApplicationServicesOptions options;
    options.InterruptSignals = true;
    TApplicationServices services(options);
    // Reference data problems are only warnings; the command still runs.
    for (const QString &problem : services.ReferenceDataProblems())
        err << "Warning: " << problem << Qt::endl;
    // The handlers get only the words after the command name.
    if (command == QLatin1String("export"))
        return RunExport(args.mid(1));
    if (command == QLatin1String("report"))
        return RunReportCommand(args.mid(1));
    if (command == QLatin1String("audit"))
        return RunAuditCommand(args.mid(1));

    // The crawl path: args[1] is the URL, so option parsing starts at index 2.
    TCliCrawl crawl(services);
    bool audit = false;
    std::optional<TAuditSeverity> failOn;
    QStringList overrides;
    // OptionValue may move i past the option's value, so "--set X=1" takes up two words.
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (QString assignment; OptionValue(args, i, "--set", assignment)) {
            overrides << assignment;
        } else if (args[i] == QLatin1String("--verbose")) {
            // Turns on the engine's warning category, which sends its failures to standard error
            // as they happen.
            QLoggingCategory::setFilterRules(QStringLiteral("quillet.engine.warning=true"));
        } else if (args[i] == QLatin1String("--audit")) {
            audit = true;
        } else if (QString severity; OptionValue(args, i, "--fail-on", severity)) {
            // FailOnSeverity has already said on standard error what is wrong with the value.
            if (!(failOn = FailOnSeverity(severity)))
                return TCliCrawl::ExitBadInput;
        } else {
            err << "Unknown argument: " << args[i] << Qt::endl << UsageText;
            return TCliCrawl::ExitBadInput;
        }
    }
    // --fail-on alone also enables the audit. With only --audit, failOn stays empty and the
    // findings do not change the exit status.
    if (audit || failOn)
        crawl.AuditAfterwards(failOn);
    // Run applies the --set overrides before the crawl starts and returns the exit status.
    return crawl.Run(args[1], overrides);
}
