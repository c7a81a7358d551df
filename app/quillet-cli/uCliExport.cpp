/*
 * Exports a result database's URL rows, or its link rows with --links, to a CSV or JSON Lines
 * file. It first parses the words, then checks that DATABASE and FILE are given, that FILE's
 * extension is known and that DATABASE exists, in that order. Then it calls
 * ResultListExport::Export with a callback that stops the export once an interrupt is pending. The
 * result is mapped to exit status 130, 1 or 0; the row count goes to standard error and the output
 * file's absolute path to standard output.
 */
#include "quillet-cli/uCliExport.h"

#include "application/uApplicationServices.h"
#include "settings/uAppSettingsObject.h"
#include "quillet-cli/uCliCrawl.h"
#include "resultdb/uResultListExport.h"

#include <QFileInfo>
#include <QTextStream>

int RunExport(const QStringList &args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);
    QString database, outFile;
    bool links = false;
    // --out is parsed here directly. A final "--out" with no value falls through to "Unknown
    // argument".
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--links")) {
            links = true;
        } else if (a == QLatin1String("--out") && i + 1 < args.size()) {
            outFile = args[++i];
        } else if (a.startsWith(QLatin1String("--out="))) {
            // Skips the six characters of "--out=".
            outFile = a.mid(6);
        } else if (!a.startsWith(QLatin1String("--")) && database.isEmpty()) {
            database = a;
        } else {
            err << "Unknown argument: " << a << Qt::endl;
            return TCliCrawl::ExitBadInput;
        }
    }
    if (database.isEmpty() || outFile.isEmpty()) {
        err << "Usage: quillet-cli export DATABASE --out FILE [--links]" << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    // The extension is checked before the database exists, so a bad FILE name is reported first.
    if (!ResultListExport::FormatForFile(outFile)) {
        err << "The file type of \"" << outFile << "\" is not known: the name must end in .csv or .jsonl." << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    if (!QFileInfo(database).isFile()) {
        err << "The result database \"" << database << "\" does not exist." << Qt::endl;
        return TCliCrawl::ExitBadInput;
    }
    // Ctrl-C or SIGTERM cancel the export; the output file is then not made.
    const auto goOn = [](qint64, qint64) { return !TApplicationServices::InterruptPending(); };
    const TExportResult result = ResultListExport::Export(database, outFile, links ? ecLinkRows : ecURLRows, goOn,
                                                          AppSettings->FDatabasePassword);
    // Cancellation is checked before OK, so a cancelled export exits 130 and not 1.
    if (result.Cancelled) {
        err << result.Error << Qt::endl;
        return TCliCrawl::ExitCancelled;
    }
    if (!result.OK) {
        err << result.Error << Qt::endl;
        return TCliCrawl::ExitFailure;
    }
    err << (links ? "Link rows exported: " : "URL rows exported: ") << result.Rows << Qt::endl;
    // The absolute path, so the line can be used from any working directory.
    out << QFileInfo(outFile).absoluteFilePath() << Qt::endl;
    return TCliCrawl::ExitOK;
}
