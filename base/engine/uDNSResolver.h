#pragma once
// The DNS records of one host as a chosen DNS server reports them, asked with
// ldns: one query per record type, the answers' records kept in order.

#include "routines/uErrors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

struct ldns_struct_rdf;

// Record type numbers of the records the domain analysis reads.
enum TDNSRecordType : quint16 {
    drtA = 1,
    drtNS = 2,
    drtHINFO = 13,
    drtMINFO = 14,
    drtMX = 15,
    drtAAAA = 28,
    drtANY = 255,
};

// One answer record: its type and its fields as text. Host names lose their
// final ".", character strings their quotes: A and AAAA {address}, NS {host},
// HINFO {cpu, os}, MINFO {responsible mailbox, error mailbox}, MX {preference,
// exchange}; other types each field as ldns writes it.
struct TDNSAnswerRecord
{
    quint16 Type = 0;
    QStringList Data;
};

// The answer records of one DNS message in wire format, in order, as Resolve
// reads them from each answer. Fails when the bytes are no DNS message.
TResult<QList<TDNSAnswerRecord>> ParseDNSAnswer(const QByteArray &wire);

// What a lookup found: the answer records of all answers read, in order, and
// whether every query was answered.
struct TDNSLookup
{
    QList<TDNSAnswerRecord> Records;
    TStatus Status;
};

class TDNSResolver
{
public:
    // "host", "host:port" or "[v6]:port"; the port is 53 when none is given.
    QString Server;
    // Longest wait for each answer, in ms.
    int WaitingTime = 5000;
    // Asked in this order.
    QList<quint16> QueryTypes;

    // Asks Server for each of QueryTypes in class IN with recursion desired and
    // returns the answer records of all answers in order. The first query that
    // fails (no answer in time, a refusal, an unreadable answer, a bad server
    // address) ends the lookup: Status gets its reason and Records holds the
    // records read so far. A refusal of the server's port ends it at once, and
    // Abort() ends a wait within a few milliseconds.
    TDNSLookup Resolve(const QString &host);

    // Thread-safe; sticky until ResetAbort().
    void Abort() { FAborted.store(true); }
    void ResetAbort() { FAborted.store(false); }

private:
    TResult<QByteArray> Exchange(int fd, const ldns_struct_rdf *name, quint16 type, int waitMs);

    std::atomic<bool> FAborted{false};
};
