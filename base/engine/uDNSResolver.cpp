/*
 * Looks up the DNS records of one host at a chosen server. The server text is parsed with port 53
 * as default, and a server given by name is found first through QHostInfo. The host name is
 * queried in its ACE form. One connected UDP socket carries one question per requested type:
 * Exchange sends it with a random id and polls until the answer with that id arrives, the deadline
 * passes or Abort is called. A truncated answer is asked again over TCP through an ldns resolver;
 * any other answer is parsed from its wire bytes. The first failure ends the loop, so Status holds
 * its reason and Records keeps what came before.
 */
#include "engine/uDNSResolver.h"

#include "engine/uServerAddress.h"
#include "engine/uSocketHandle.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

#include <ldns/ldns.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>

namespace {

// One deleter serves all three ldns types owned here: the pointer type picks the overload, and
// each overload calls its own ldns free function.
struct TLdnsDeleter
{
    void operator()(ldns_resolver *r) const { ldns_resolver_deep_free(r); }
    void operator()(ldns_rdf *r) const { ldns_rdf_deep_free(r); }
    void operator()(ldns_pkt *p) const { ldns_pkt_free(p); }
};
template <typename T>
using TLdnsPtr = std::unique_ptr<T, TLdnsDeleter>;

// Returns empty for a null field or a failed conversion; the text ldns allocates is copied into a
// QString and then released with free.
QString RdfText(const ldns_rdf *rdf)
{
    if (!rdf)
        return QString();
    char *text = ldns_rdf2str(rdf);
    if (!text)
        return QString();
    QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

// A host name without its final "." (the root itself stays ".").
QString NameText(const ldns_rdf *rdf)
{
    QString name = RdfText(rdf);
    // Only a name longer than one character loses its final dot: "example.com." becomes
    // "example.com", while "." stays as it is.
    if (name.size() > 1 && name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

// A <character-string>: one length byte, then that many bytes.
QString CharacterStringText(const ldns_rdf *rdf)
{
    if (!rdf || ldns_rdf_size(rdf) < 1)
        return QString();
    const uint8_t *data = ldns_rdf_data(rdf);
    // The length byte is capped to the bytes that are really present: a length byte of 10 in a
    // 5-byte field yields only the 4 bytes after it.
    const size_t length = qMin<size_t>(data[0], ldns_rdf_size(rdf) - 1);
    return QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(length));
}

TDNSAnswerRecord RecordOf(const ldns_rr *rr)
{
    TDNSAnswerRecord record;
    record.Type = quint16(ldns_rr_get_type(rr));
    const size_t count = ldns_rr_rd_count(rr);
    for (size_t i = 0; i < count; ++i) {
        const ldns_rdf *rdf = ldns_rr_rdf(rr, i);
        // Each rdata field adds one entry to Data, in field order. Names and character strings get
        // their own text form; every other field keeps the text ldns writes.
        switch (ldns_rdf_get_type(rdf)) {
        case LDNS_RDF_TYPE_DNAME:
            record.Data << NameText(rdf);
            break;
        case LDNS_RDF_TYPE_STR:
            record.Data << CharacterStringText(rdf);
            break;
        default:
            record.Data << RdfText(rdf);
            break;
        }
    }
    return record;
}

void AppendAnswerRecords(const ldns_pkt *answer, QList<TDNSAnswerRecord> &records)
{
    const ldns_rr_list *list = ldns_pkt_answer(answer);
    // A packet without an answer section yields no records rather than a failure.
    const size_t count = list ? ldns_rr_list_rr_count(list) : 0;
    for (size_t i = 0; i < count; ++i)
        records << RecordOf(ldns_rr_list_rr(list, i));
}

// The server's address as ldns wants it; a host name is looked up first.
TResult<TLdnsPtr<ldns_rdf>> NameServerAddress(const QString &host)
{
    QHostAddress address;
    // A literal IPv4 or IPv6 address is used as it stands; otherwise the name is resolved and its
    // first address is taken.
    if (!address.setAddress(host)) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty())
            return TFailure{QStringLiteral("DNS server \"%1\" not found: %2").arg(host, info.errorString())};
        address = info.addresses().constFirst();
    }
    // The rdf type has to match the address family: A for IPv4, AAAA for anything else.
    const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    TLdnsPtr<ldns_rdf> rdf(ldns_rdf_new_frm_str(v4 ? LDNS_RDF_TYPE_A : LDNS_RDF_TYPE_AAAA,
                                                 address.toString().toLatin1().constData()));
    if (!rdf)
        return TFailure{QStringLiteral("Invalid DNS server address \"%1\"").arg(host)};
    return rdf;
}

QString SocketErrorText(int error)
{
    return QStringLiteral("DNS query failed: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// The header's TC flag: the answer did not fit into the datagram.
bool IsTruncated(const QByteArray &wire)
{
    // Byte 2 of the header carries the TC bit as mask 0x02. A message of two bytes or fewer counts
    // as not truncated.
    return wire.size() > 2 && (uchar(wire[2]) & 0x02) != 0;
}

// One question over TCP, for an answer too long for UDP: ldns's own resolver
// with its one connection, bounded by waitMs.
TResult<QList<TDNSAnswerRecord>> AskOverTCP(const ldns_rdf *server, quint16 port, const ldns_rdf *name, quint16 type,
                                            int waitMs)
{
    TLdnsPtr<ldns_resolver> resolver(ldns_resolver_new());
    if (!resolver || ldns_resolver_push_nameserver(resolver.get(), server) != LDNS_STATUS_OK)
        return TFailure{QStringLiteral("The DNS resolver cannot be set up")};
    ldns_resolver_set_port(resolver.get(), port);
    ldns_resolver_set_recursive(resolver.get(), true);
    ldns_resolver_set_usevc(resolver.get(), true);
    timeval timeout{};
    // The wait is split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
    timeout.tv_sec = waitMs / 1000;
    timeout.tv_usec = (waitMs % 1000) * 1000;
    ldns_resolver_set_timeout(resolver.get(), timeout);
    // A single try, so the TCP question is bounded by roughly one wait.
    ldns_resolver_set_retry(resolver.get(), 1);
    ldns_resolver_set_retrans(resolver.get(), 0);
    ldns_pkt *raw = nullptr;
    const ldns_status status =
        ldns_resolver_query_status(&raw, resolver.get(), name, ldns_rr_type(type), LDNS_RR_CLASS_IN, LDNS_RD);
    TLdnsPtr<ldns_pkt> answer(raw);
    if (status != LDNS_STATUS_OK || !answer) {
        // ldns can report OK without giving a packet; a generic error then stands in, so a missing
        // answer is never taken as success.
        const ldns_status reason = status == LDNS_STATUS_OK ? LDNS_STATUS_ERR : status;
        return TFailure{QStringLiteral("DNS query failed: %1").arg(QString::fromUtf8(ldns_get_errorstr_by_id(reason)))};
    }
    QList<TDNSAnswerRecord> records;
    AppendAnswerRecords(answer.get(), records);
    return records;
}

} // namespace

// One question over the connected socket fd, its answer in wire format. Waits
// at most waitMs, in short steps so that Abort() ends the wait; an answer to
// another question (an old one that came late) is passed over.
TResult<QByteArray> TDNSResolver::Exchange(int fd, const ldns_rdf *name, quint16 type, int waitMs)
{
    // The packet gets a copy of name and frees it together with itself; the caller's name stays
    // usable for the next type and for a TCP retry.
    TLdnsPtr<ldns_pkt> query(ldns_pkt_query_new(ldns_rdf_clone(name), ldns_rr_type(type), LDNS_RR_CLASS_IN, LDNS_RD));
    if (!query)
        return TFailure{QStringLiteral("DNS query failed: the question cannot be built")};
    // The random id lets the loop below match the answer to this question.
    ldns_pkt_set_random_id(query.get());
    const quint16 id = ldns_pkt_id(query.get());
    uint8_t *wire = nullptr;
    size_t wireSize = 0;
    if (ldns_pkt2wire(&wire, query.get(), &wireSize) != LDNS_STATUS_OK || !wire)
        return TFailure{QStringLiteral("DNS query failed: the question cannot be built")};
    const ssize_t sent = ::send(fd, wire, wireSize, MSG_NOSIGNAL);
    // errno is saved before free, which may overwrite it.
    const int sendError = errno;
    std::free(wire);
    if (sent < 0)
        return TFailure{SocketErrorText(sendError)};

    using TClock = std::chrono::steady_clock;
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(waitMs);
    // Sized for the largest DNS message, so no datagram is cut short; only the bytes received are
    // returned.
    QByteArray buffer(65535, Qt::Uninitialized);
    for (;;) {
        if (FAborted.load())
            return TFailure{QStringLiteral("DNS lookup aborted")};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0)
            return TFailure{QStringLiteral("DNS query failed: %1")
                                .arg(QString::fromUtf8(ldns_get_errorstr_by_id(LDNS_STATUS_NETWORK_ERR)))};
        pollfd p{fd, POLLIN, 0};
        // Each poll waits at most 50 ms, so the abort flag is checked at least that often. With
        // 120 ms left the waits are 50, 50 and then 20 ms.
        const int ready = ::poll(&p, 1, int(qMin<qint64>(left, 50)));
        if (ready < 0 && errno != EINTR)
            return TFailure{SocketErrorText(errno)};
        // A timeout or an interrupted poll loops back to check the abort flag and the deadline
        // again.
        if (ready <= 0)
            continue;
        // A refusal shows as a pending error of the socket.
        const ssize_t received = ::recv(fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
        if (received < 0) {
            // Nothing was readable after all, so the loop goes back to waiting.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return TFailure{SocketErrorText(errno)};
        }
        // An answer starts with the question's id; anything else is not ours.
        if (received >= 2 && quint16((uchar(buffer[0]) << 8) | uchar(buffer[1])) == id)
            return buffer.left(received);
    }
}

TResult<QList<TDNSAnswerRecord>> ParseDNSAnswer(const QByteArray &wire)
{
    ldns_pkt *raw = nullptr;
    const ldns_status status =
        ldns_wire2pkt(&raw, reinterpret_cast<const uint8_t *>(wire.constData()), size_t(wire.size()));
    TLdnsPtr<ldns_pkt> answer(raw);
    if (status != LDNS_STATUS_OK || !answer) {
        const ldns_status reason = status == LDNS_STATUS_OK ? LDNS_STATUS_ERR : status;
        return TFailure{
            QStringLiteral("Unreadable DNS answer: %1").arg(QString::fromUtf8(ldns_get_errorstr_by_id(reason)))};
    }
    QList<TDNSAnswerRecord> records;
    AppendAnswerRecords(answer.get(), records);
    return records;
}

TDNSLookup TDNSResolver::Resolve(const QString &host)
{
    TDNSLookup lookup;
    TServerAddress server;
    // Port 53 is used when Server names no port.
    if (!ParseServerAddress(Server, 53, &server)) {
        lookup.Status = TFailure{QStringLiteral("Invalid DNS server \"%1\"").arg(Server)};
        return lookup;
    }
    const TResult<TLdnsPtr<ldns_rdf>> nameServer = NameServerAddress(server.Host);
    if (!nameServer.Ok()) {
        lookup.Status = TFailure{nameServer.Error()};
        return lookup;
    }
    // toAce gives the ASCII form of an international name. When it comes back empty, the host's
    // UTF-8 bytes are used instead.
    const QByteArray ace = QUrl::toAce(host);
    TLdnsPtr<ldns_rdf> name(ldns_dname_new_frm_str((ace.isEmpty() ? host.toUtf8() : ace).constData()));
    if (!name) {
        lookup.Status = TFailure{QStringLiteral("Invalid host name \"%1\"").arg(host)};
        return lookup;
    }

    const TLdnsPtr<ldns_rdf> &serverAddress = nameServer.Value();
    size_t addressSize = 0;
    // ldns allocates the socket address, so it is released with free.
    std::unique_ptr<sockaddr_storage, decltype(&std::free)> address(
        ldns_rdf2native_sockaddr_storage(serverAddress.get(), server.Port, &addressSize), &std::free);
    if (!address) {
        lookup.Status = TFailure{QStringLiteral("Invalid DNS server address \"%1\"").arg(Server)};
        return lookup;
    }

    // A connected socket: a server port that refuses (ICMP port unreachable)
    // ends the wait at once, where an unconnected one would wait its full time.
    TSocket socket(::socket(address->ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.Fd() < 0
        || ::connect(socket.Fd(), reinterpret_cast<const sockaddr *>(address.get()), socklen_t(addressSize)) != 0) {
        lookup.Status = TFailure{SocketErrorText(errno)};
        return lookup;
    }
    // Each question waits at least 1 ms, even when WaitingTime is zero or negative.
    const int wait = qMax(1, WaitingTime);

    // Types are asked in QueryTypes order, each over the same socket; the abort flag is checked
    // before every question.
    for (const quint16 type : std::as_const(QueryTypes)) {
        if (FAborted.load()) {
            lookup.Status = TFailure{QStringLiteral("DNS lookup aborted")};
            break;
        }
        const TResult<QByteArray> answer = Exchange(socket.Fd(), name.get(), type, wait);
        if (!answer.Ok()) {
            lookup.Status = TFailure{answer.Error()};
            break;
        }
        // A truncated answer is asked again over TCP with the same server, port, name, type and
        // wait; its UDP part is discarded.
        const TResult<QList<TDNSAnswerRecord>> records = IsTruncated(answer.Value())
            ? AskOverTCP(nameServer.Value().get(), server.Port, name.get(), type, wait)
            : ParseDNSAnswer(answer.Value());
        if (!records.Ok()) {
            lookup.Status = TFailure{records.Error()};
            break;
        }
        // Records accumulate across types, so records from earlier types survive a later failure.
        lookup.Records += records.Value();
    }
    return lookup;
}
