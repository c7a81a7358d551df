/*
 * Runs the crawl command. ApplySettingOverrides changes settings keys from the --set texts. Run
 * applies them, starts the crawl session and then runs a local event loop until the session
 * reports CrawlFinished. Meanwhile a timer calls ShowProgress, and an interrupt handler first
 * cancels the crawl and, on a second interrupt, ends the process. After the loop Run prints the
 * final progress line and the summary from uCliSummary, and optionally runs the audit. It prints
 * the database path last on standard output.
 */
#include "quillet-cli/uCliCrawl.h"

#include "application/uApplicationServices.h"
#include "engine/uCrawlEndTexts.h"
#include "engine/uCrawlSession.h"
#include "engine/uStatusPanelTexts.h"
#include "quillet-cli/uCliAudit.h"
#include "quillet-cli/uCliSummary.h"
#include "settings/uAppSettingsObject.h"

#include <QEventLoop>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Splits at the first '=', so a value may itself contain '='; for example, "A=b=c" sets key A to
// "b=c". It stops at the first bad text, and the texts before it stay applied.
bool ApplySettingOverrides(TApplicationSettingsObject &settings, const QStringList &overrides)
{
    QTextStream err(stderr);
    for (const QString &assignment : overrides) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        if (eq < 0) {
            err << "--set " << assignment << ": a setting is given as KEY=VALUE, e.g. --set " << assignment
                << "=1" << Qt::endl;
            return false;
        }
        const QString key = assignment.left(eq);
        if (!settings.SetProgramKey(key, assignment.mid(eq + 1))) {
            err << "Unknown setting: " << key << Qt::endl;
            return false;
        }
    }
    return true;
}

int TCliCrawl::Run(const QString &typedURL, const QStringList &settingsOverrides)
{
    QTextStream err(stderr);
    QTextStream out(stdout);

    // Applied before Start, so the session already sees the overridden settings.
    if (!ApplySettingOverrides(FServices.Settings(), settingsOverrides))
        return ExitBadInput;
    // A URL of only spaces is rejected here, before any session exists.
    if (typedURL.trimmed().isEmpty()) {
        err << NotReachableText(QString()) << Qt::endl;
        return ExitBadInput;
    }

    TCrawlSession &session = FServices.Session();
    TDomainCrawler &crawler = session.Crawler();
    // On a terminal the progress line is rewritten in place; otherwise, for example in a pipe or a
    // log, one line is written per tick.
    FInteractive = isatty(fileno(stderr));
    QEventLoop loop;
    // Ctrl-C and SIGTERM cancel the crawl; it ends in order. A second one
    // while the crawl is being finished (the index of a large file, the
    // statistics row) leaves at once: the file keeps every row written, only
    // without those (readers do not need them).
    const auto interrupt = connect(&FServices, &TApplicationServices::InterruptRequested, &session, [&session, &err] {
        // _Exit runs no destructors and does not flush stdio, so both streams are flushed by hand
        // just before it.
        if (session.Status() == csStopping) {
            err << Qt::endl << "Interrupted again: the program ends before the result file is finished." << Qt::endl;
            err.flush();
            std::fflush(stdout);
            std::_Exit(ExitCancelled);
        }
        session.Cancel();
    });
    const auto finished = connect(&session, &TCrawlSession::CrawlFinished, &loop, &QEventLoop::quit);

    const TCrawlStart start = session.Start(typedURL);
    // The crawl never started: the two connections are removed and the program mode is set back to
    // idle. csNotStarted is a failure (1); any other result that did not start is bad input (2).
    if (start.Result != TCrawlStart::csStarted) {
        disconnect(interrupt);
        disconnect(finished);
        FServices.Settings().FAppMode = amIdle;
        err << start.Message << Qt::endl;
        return start.Result == TCrawlStart::csNotStarted ? ExitFailure : ExitBadInput;
    }
    connect(&FProgressTimer, &QTimer::timeout, this, [this] { ShowProgress(false); });
    // 250 ms on a terminal; 5 s otherwise, so that logs are not flooded.
    FProgressTimer.start(FInteractive ? 250 : 5000);
    // A quit() sent before exec() is lost, so a crawl that ended during Start would leave exec()
    // waiting forever; the loop is only entered while the crawl is still running.
    if (session.IsCrawling())
        loop.exec();
    disconnect(interrupt);
    disconnect(finished);
    FProgressTimer.stop();
    // Written after the timer has stopped, so the final line is the last progress output.
    ShowProgress(true);
    const bool writeFailed = crawler.HasWriteFailure();
    if (writeFailed)
        err << CrawlWriteFailureText(crawler.FResultDataBaseFileName, crawler.WriteFailure()) << Qt::endl;
    else
        err << (crawler.FCancelled ? "The analysis of the website has been cancelled."
                                   : "The analysis of the website has been successfully finished.")
            << Qt::endl;
    err << SummaryText(SummariseCrawl(crawler), crawler.FStartTime.secsTo(crawler.FStopTime),
                       crawler.FResultDataBaseFileName);
    err.flush();
    // A write failure outranks cancellation, and cancellation outranks success.
    int status = writeFailed ? ExitFailure : crawler.FCancelled ? ExitCancelled : ExitOK;
    // Only a complete crawl is audited: a cancelled or broken one would show
    // every URL it did not reach as a problem of the site.
    if (FAudit && status == ExitOK)
        status = AuditCrawlResult(crawler.FResultDataBaseFileName, FFailOn);
    // Printed after the summary and the audit, so the path is always the last line on standard
    // output.
    out << crawler.FResultDataBaseFileName << Qt::endl;
    return status;
}

// With final set, the stop time replaces now, so the elapsed time shown ends where the crawl
// ended.
void TCliCrawl::ShowProgress(bool final)
{
    const TDomainCrawler &crawler = FServices.Crawler();
    TStatusPanelValues values = StatusPanelValuesOf(crawler, true);
    if (final && crawler.FStopTime.isValid())
        values.Now = crawler.FStopTime;
    const std::array<QString, 5> panels = StatusPanelTexts(values);
    const QString line = QStringList(panels.begin(), panels.end()).join(QStringLiteral(" | ")) +
                         QStringLiteral(" | %1%").arg(values.Percentage);
    QTextStream err(stderr);
    if (FInteractive) {
        // Pads with spaces over the rest of a longer earlier line; for example, after an
        // 80-character line a 75-character line gets 5 spaces.
        err << '\r' << line << QString(qMax(0, FLastLineLength - int(line.size())), QLatin1Char(' '));
        FLastLineLength = int(line.size());
        if (final)
            err << '\n';
    } else {
        err << line << '\n';
    }
    err.flush();
}
