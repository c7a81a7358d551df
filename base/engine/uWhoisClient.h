#pragma once
// A whois client: one TCP connection to a whois server (port 43), the query
// and a line end sent, the answer read until the server closes. Every wait is
// bounded, and so is the answer's size.

#include <QByteArray>
#include <QString>

#include <atomic>

// A whois answer's bytes as text: UTF-8 when they are valid UTF-8, otherwise
// the single-byte code page (registries answer in either).
QString WhoisAnswerText(const QByteArray &answer);

class TWhoisClient
{
public:
    // "host", "host:port" or "[v6]:port"; the port is 43 when none is given.
    QString Server;
    int ConnectTimeOut = 25000;           // ms
    int ReadTimeOut = 10000;              // ms without a received byte
    int MaxDuration = 60000;              // ms for the whole exchange after connecting
    qint64 MaxAnswerSize = 1024 * 1024;   // bytes kept; the rest is not read

    // Sends query + CR LF and returns the answer (WhoisAnswerText). An answer
    // that reaches MaxAnswerSize is cut there; a server that stops sending
    // without closing gives what it sent before ReadTimeOut or MaxDuration ran
    // out. Throws EQuilletError when no connection can be made, nothing
    // arrives in time, or Abort() is called.
    QString WhoIs(const QString &query);

    // Thread-safe; sticky until ResetAbort().
    void Abort() { FAborted.store(true); }
    void ResetAbort() { FAborted.store(false); }

    // Whether the last answer was cut at MaxAnswerSize.
    bool AnswerTruncated() const { return FTruncated; }

private:
    QByteArray Exchange(const QString &host, quint16 port, const QByteArray &request);
    std::atomic<bool> FAborted{false};
    bool FTruncated = false;
};
