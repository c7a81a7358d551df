/*
 * Opens the file with a TResultDBReader and accepts it only when both analysis tables exist and
 * the domain row has a non-empty DOMAINURL. Any exception thrown while opening or reading becomes
 * a failure carrying its message.
 */
#include "resultview/uResultDatabaseCheck.h"

#include "resultdb/uResultDBReader.h"

#include <QCoreApplication>

#include <exception>

TStatus CheckResultDatabase(const QString &fileName, const QString &password)
{
    try {
        TResultDBReader reader(fileName, password);
        if (reader.HasTable(QStringLiteral("AnalyseResultURLTable")) &&
            reader.HasTable(QStringLiteral("AnalyseResultDomainTable"))) {
            const auto domain = reader.DomainRow({QStringLiteral("DOMAINURL")});
            if (domain && !domain->value(QStringLiteral("DOMAINURL")).toString().isEmpty())
                return TStatus();
        }
        return TFailure{QCoreApplication::translate("uResultDatabaseCheck", "The file holds no analysis of a website.")};
    } catch (const std::exception &e) {
        return TFailure{QString::fromLocal8Bit(e.what())};
    }
}
