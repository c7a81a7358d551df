#include "resultdb/uRedirectList.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString CEntrySeparator = QStringLiteral("#|TS|#");
const QString CPartSeparator = QStringLiteral("#|TCS|#");

} // namespace

QString RedirectListEntry(const TRedirectEntry &entry)
{
    // The destination is the server's text: with its "|" and line breaks
    // escaped as in any URL it can hold no separator.
    QString destination = entry.Destination;
    destination.replace(QLatin1Char('|'), QLatin1String("%7C"))
        .replace(QLatin1Char('\r'), QLatin1String("%0D"))
        .replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return destination + CPartSeparator + entry.Method + CPartSeparator + entry.Number + CPartSeparator +
           QString::number(entry.StatusCode) + CEntrySeparator;
}

std::vector<TRedirectEntry> ParseRedirectList(const QString &stored)
{
    // Entries end at their separator or a line break (lists written by hand
    // or cut short have only the one or the other).
    static const QRegularExpression entryEnd(QStringLiteral("#\\|TS\\|#|\r\n|\r|\n"));
    std::vector<TRedirectEntry> entries;
    for (const QString &text : stored.split(entryEnd, Qt::SkipEmptyParts)) {
        const QStringList parts = text.split(CPartSeparator);
        TRedirectEntry e;
        e.Destination = parts.value(0);
        e.Method = parts.value(1);
        e.Number = parts.value(2);
        if (parts.size() > 3) {
            bool ok = false;
            const int status = parts.mid(3).join(CPartSeparator).toInt(&ok);
            e.StatusCode = ok ? status : -1;
        }
        entries.push_back(e);
    }
    return entries;
}
