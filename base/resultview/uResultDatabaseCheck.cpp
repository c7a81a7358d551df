#include "resultview/uResultDatabaseCheck.h"

#include "resultdb/uResultDBReader.h"

#include <QCoreApplication>

#include <exception>

QString ResultDatabaseRefusal(const QString &fileName, const QString &password)
{
    try {
        TResultDBReader reader(fileName, password);
        if (reader.HasTable(QStringLiteral("AnalyseResultURLTable")) &&
            reader.HasTable(QStringLiteral("AnalyseResultDomainTable"))) {
            const auto domain = reader.DomainRow({QStringLiteral("DOMAINURL")});
            if (domain && !domain->value(QStringLiteral("DOMAINURL")).toString().isEmpty())
                return QString();
        }
        return QCoreApplication::translate("uResultDatabaseCheck", "The file holds no analysis of a website.");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
}
