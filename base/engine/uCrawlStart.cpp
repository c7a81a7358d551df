/*
 * Builds the message shown when a typed address cannot be reached: a translated sentence, two line
 * breaks, then the address.
 */
#include "engine/uCrawlStart.h"

#include <QCoreApplication>

QString NotReachableText(const QString &url)
{
    return QCoreApplication::translate("uGlobalResStrings",
                                       "The entered website is not correct or the connection to the internet is not available.") +
           QStringLiteral("\n\r\n\r") + url;
}
