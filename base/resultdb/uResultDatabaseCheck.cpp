/*
 * Opens a file through TResultDBReader to decide whether it holds a crawl's results, and turns
 * failures into translated user texts. CheckResultDatabase requires the URL table and, unless told
 * otherwise, a domain row with a non-empty DOMAINURL. Any exception from reading goes through
 * ResultDatabaseProblem, which logs the engine's text and returns a message chosen from the file's
 * state on disk.
 */
#include "resultdb/uResultDatabaseCheck.h"

#include "resultdb/uResultDBReader.h"

#include <QCoreApplication>
#include <QFileInfo>

// Off unless asked for (QT_LOGGING_RULES="quillet.resultdb.warning=true").
Q_LOGGING_CATEGORY(lcResultDB, "quillet.resultdb", QtCriticalMsg)

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("uResultDatabaseCheck", text);
}

} // namespace

QString ResultDatabaseDamagedText()
{
    return Tr("The file is damaged or is not a result database.");
}

QString ResultDatabaseUnreadableText(const QString &fileName, const QString &reason)
{
    return Tr("The result database \"%1\" cannot be read: %2").arg(fileName, reason);
}

QString ResultDatabaseProblem(const QString &fileName, const std::exception &error)
{
    qCWarning(lcResultDB).noquote() << fileName << ":" << QString::fromUtf8(error.what());
    // The checks run in order: missing, not a regular file, not readable. Only a file that passes
    // all three is called damaged.
    const QFileInfo file(fileName);
    if (!file.exists())
        return Tr("The file does not exist.");
    if (!file.isFile())
        return Tr("The name is not that of a file.");
    if (!file.isReadable())
        return Tr("The file may not be read (no permission).");
    return ResultDatabaseDamagedText();
}

TStatus CheckResultDatabase(const QString &fileName, const QString &password, bool needsDomainRow)
{
    try {
        TResultDBReader reader(fileName, password);
        if (reader.HasTable(QStringLiteral("AnalyseResultURLTable"))) {
            if (!needsDomainRow)
                return TStatus();
            if (reader.HasTable(QStringLiteral("AnalyseResultDomainTable"))) {
                const auto domain = reader.DomainRow({QStringLiteral("DOMAINURL")});
                // A domain row whose DOMAINURL is empty counts as no domain row.
                if (domain && !domain->value(QStringLiteral("DOMAINURL")).toString().isEmpty())
                    return TStatus();
            }
        }
        return TFailure{Tr("The file holds no analysis of a website.")};
    } catch (const std::exception &e) {
        return TFailure{ResultDatabaseProblem(fileName, e)};
    }
}
