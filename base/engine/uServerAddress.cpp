/*
 * Splits "host", "host:port", "[v6]" or "[v6]:port" into a TServerAddress, using defaultPort when
 * none is given and leaving address untouched when it returns false.
 */
#include "engine/uServerAddress.h"

bool ParseServerAddress(const QString &text, quint16 defaultPort, TServerAddress *address)
{
    const QString t = text.trimmed();
    QString host = t;
    QString port;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        // Brackets are stripped: "[::1]:8080" gives host "::1" and port "8080".
        host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            port = rest.mid(1);
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        // More than one ":" is an IPv6 address without a port.
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        host = t.left(colon);
        port = t.mid(colon + 1);
    }
    if (host.isEmpty())
        return false;
    quint16 number = defaultPort;
    if (!port.isNull()) {
        bool ok = false;
        const uint value = port.toUInt(&ok);
        // Port 0, values above 65535 and text toUInt cannot read are all refused.
        if (!ok || value == 0 || value > 65535)
            return false;
        number = quint16(value);
    }
    address->Host = host;
    address->Port = number;
    return true;
}
