#include "engine/uDNSResolver.h"

#include "engine/uServerAddress.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

#include <ldns/ldns.h>

#include <cstdlib>
#include <memory>

namespace {

struct TLdnsDeleter
{
    void operator()(ldns_resolver *r) const { ldns_resolver_deep_free(r); }
    void operator()(ldns_rdf *r) const { ldns_rdf_deep_free(r); }
    void operator()(ldns_pkt *p) const { ldns_pkt_free(p); }
};
template <typename T>
using TLdnsPtr = std::unique_ptr<T, TLdnsDeleter>;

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
    const size_t count = list ? ldns_rr_list_rr_count(list) : 0;
    for (size_t i = 0; i < count; ++i)
        records << RecordOf(ldns_rr_list_rr(list, i));
}

// The server's address as ldns wants it; a host name is looked up first.
TResult<TLdnsPtr<ldns_rdf>> NameServerAddress(const QString &host)
{
    QHostAddress address;
    if (!address.setAddress(host)) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty())
            return TFailure{QStringLiteral("DNS server \"%1\" not found: %2").arg(host, info.errorString())};
        address = info.addresses().constFirst();
    }
    const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    TLdnsPtr<ldns_rdf> rdf(ldns_rdf_new_frm_str(v4 ? LDNS_RDF_TYPE_A : LDNS_RDF_TYPE_AAAA,
                                                 address.toString().toLatin1().constData()));
    if (!rdf)
        return TFailure{QStringLiteral("Invalid DNS server address \"%1\"").arg(host)};
    return rdf;
}

} // namespace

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
    if (!ParseServerAddress(Server, 53, &server)) {
        lookup.Status = TFailure{QStringLiteral("Invalid DNS server \"%1\"").arg(Server)};
        return lookup;
    }
    const TResult<TLdnsPtr<ldns_rdf>> nameServer = NameServerAddress(server.Host);
    if (!nameServer.Ok()) {
        lookup.Status = TFailure{nameServer.Error()};
        return lookup;
    }
    const QByteArray ace = QUrl::toAce(host);
    TLdnsPtr<ldns_rdf> name(ldns_dname_new_frm_str((ace.isEmpty() ? host.toUtf8() : ace).constData()));
    if (!name) {
        lookup.Status = TFailure{QStringLiteral("Invalid host name \"%1\"").arg(host)};
        return lookup;
    }

    TLdnsPtr<ldns_resolver> resolver(ldns_resolver_new());
    if (!resolver || ldns_resolver_push_nameserver(resolver.get(), nameServer.Value().get()) != LDNS_STATUS_OK) {
        lookup.Status = TFailure{QStringLiteral("The DNS resolver cannot be set up")};
        return lookup;
    }
    ldns_resolver_set_port(resolver.get(), server.Port);
    ldns_resolver_set_recursive(resolver.get(), true);
    const int wait = qMax(1, WaitingTime);
    timeval timeout{};
    timeout.tv_sec = wait / 1000;
    timeout.tv_usec = (wait % 1000) * 1000;
    ldns_resolver_set_timeout(resolver.get(), timeout);
    // One try per query and no pause between tries: the wait above is the whole wait.
    ldns_resolver_set_retry(resolver.get(), 1);
    ldns_resolver_set_retrans(resolver.get(), 0);

    for (const quint16 type : std::as_const(QueryTypes)) {
        if (FAborted.load()) {
            lookup.Status = TFailure{QStringLiteral("DNS lookup aborted")};
            break;
        }
        ldns_pkt *raw = nullptr;
        const ldns_status status = ldns_resolver_query_status(&raw, resolver.get(), name.get(), ldns_rr_type(type),
                                                              LDNS_RR_CLASS_IN, LDNS_RD);
        TLdnsPtr<ldns_pkt> answer(raw);
        if (status != LDNS_STATUS_OK || !answer) {
            const ldns_status reason = status == LDNS_STATUS_OK ? LDNS_STATUS_ERR : status;
            lookup.Status =
                TFailure{QStringLiteral("DNS query failed: %1").arg(QString::fromUtf8(ldns_get_errorstr_by_id(reason)))};
            break;
        }
        AppendAnswerRecords(answer.get(), lookup.Records);
    }
    return lookup;
}
