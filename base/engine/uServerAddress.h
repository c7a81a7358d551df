#pragma once
// The address of an outside service as the settings hold it: "host",
// "host:port", "[v6-address]:port" or a bare IPv6 address.

#include <QString>

struct TServerAddress
{
    QString Host;
    quint16 Port = 0;
};

// Splits text into host and port; a missing port gives defaultPort. False (and
// *address untouched) when there is no host or the port is not 1 ... 65535.
bool ParseServerAddress(const QString &text, quint16 defaultPort, TServerAddress *address);
