/*
 * Sends one whois query over a plain TCP connection and reads the answer, using non-blocking
 * sockets polled in slices of at most PollSliceMs. WhoIs clears the truncation flag, reads the
 * server text and passes the query plus CR LF to Exchange. Exchange resolves the host, connects,
 * sends and reads, with separate connect, idle and total deadlines, and checks FAborted between
 * slices. Every failure leaves through Fail as an EQuilletError. The resolved address list is
 * freed on every exit by its owning pointer.
 */
#include "engine/uWhoisClient.h"

#include "routines/uCharsetDecoder.h"
#include "engine/uServerAddress.h"
#include "engine/uSocketHandle.h"
#include "routines/uErrors.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Longest single wait, so that Abort() and the deadlines are seen soon.
constexpr int PollSliceMs = 50;

// Marked noreturn so a caller can end a failing branch with it.
[[noreturn]] void Fail(const QString &text)
{
    throw EQuilletError(text);
}

// Turns an errno value into the system's message text, decoded from the local 8-bit encoding.
QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString TWhoisClient::WhoIs(const QString &query)
{
    // Cleared first, so a query that fails before reading does not report the previous answer's
    // cut.
    FTruncated = false;
    TServerAddress server;
    // 43 is the port used when the server text names none.
    if (!ParseServerAddress(Server, 43, &server))
        Fail(QStringLiteral("Invalid whois server \"%1\"").arg(Server));
    return WhoisAnswerText(Exchange(server.Host, server.Port, query.toUtf8() + "\r\n"));
}

QString WhoisAnswerText(const QByteArray &answer)
{
    return DecodeText(answer, QString()).Text;
}

QByteArray TWhoisClient::Exchange(const QString &host, quint16 port, const QByteArray &request)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int lookup =
        ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (lookup != 0 || !found)
        Fail(QStringLiteral("Whois server \"%1\" not found: %2").arg(host, QString::fromLocal8Bit(gai_strerror(lookup))));
    // Owns the list from here on, so each Fail below still frees it.
    std::unique_ptr<addrinfo, void (*)(addrinfo *)> addresses(found, ::freeaddrinfo);

    // Connect to the first address that accepts, each within the connect time-out.
    int connectError = ECONNREFUSED;
    std::unique_ptr<TSocket> socket;
    // Addresses are tried in resolver order. connectError keeps the failure of the last one tried,
    // and that is the error the final message names.
    for (addrinfo *a = found; a && !socket; a = a->ai_next) {
        auto candidate = std::make_unique<TSocket>(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                                            a->ai_protocol));
        if (candidate->Fd() < 0) {
            connectError = errno;
            continue;
        }
        if (::connect(candidate->Fd(), a->ai_addr, a->ai_addrlen) == 0) {
            socket = std::move(candidate);
            break;
        }
        if (errno != EINPROGRESS) {
            connectError = errno;
            continue;
        }
        // qMax(1, ...) keeps a zero or negative setting from becoming an endless wait, since
        // QDeadlineTimer treats a negative time as forever.
        const QDeadlineTimer deadline(qMax(1, ConnectTimeOut));
        bool writable = false;
        while (!writable && !deadline.hasExpired()) {
            if (FAborted.load())
                Fail(QStringLiteral("Whois query aborted"));
            pollfd p{candidate->Fd(), POLLOUT, 0};
            // Waits at most one slice, or less when the deadline is closer, so an abort is seen
            // within about PollSliceMs.
            const int n = ::poll(&p, 1, int(qMin<qint64>(PollSliceMs, deadline.remainingTime())));
            writable = n > 0;
        }
        if (!writable) {
            connectError = ETIMEDOUT;
            continue;
        }
        // Writability only says the connect has finished; SO_ERROR tells whether it succeeded.
        int soError = 0;
        socklen_t length = sizeof(soError);
        ::getsockopt(candidate->Fd(), SOL_SOCKET, SO_ERROR, &soError, &length);
        if (soError != 0) {
            connectError = soError;
            continue;
        }
        socket = std::move(candidate);
    }
    if (!socket)
        Fail(QStringLiteral("Cannot connect to whois server %1:%2: %3")
                 .arg(host)
                 .arg(port)
                 .arg(ErrnoText(connectError)));

    const QDeadlineTimer total(qMax(1, MaxDuration));
    // The idle deadline is not renewed while sending. The whole request must therefore go out
    // within ReadTimeOut of connecting, as well as within MaxDuration.
    QDeadlineTimer idle(qMax(1, ReadTimeOut));
    qsizetype sent = 0;
    while (sent < request.size()) {
        if (FAborted.load())
            Fail(QStringLiteral("Whois query aborted"));
        if (idle.hasExpired() || total.hasExpired())
            Fail(QStringLiteral("Whois query timed out while sending"));
        // MSG_NOSIGNAL makes a peer that has closed produce an EPIPE error instead of a SIGPIPE
        // signal.
        const ssize_t n = ::send(socket->Fd(), request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        // A would-block or interrupted send waits below for room and then tries again; any other
        // error ends the query.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            Fail(QStringLiteral("Whois query could not be sent: %1").arg(ErrnoText(errno)));
        pollfd p{socket->Fd(), POLLOUT, 0};
        ::poll(&p, 1, PollSliceMs);
    }

    QByteArray answer;
    const qint64 cap = qMax<qint64>(0, MaxAnswerSize);
    char buffer[16384];
    // Renewed here and after every chunk received, so ReadTimeOut counts from the last byte.
    idle.setRemainingTime(qMax(1, ReadTimeOut));
    for (;;) {
        if (FAborted.load())
            Fail(QStringLiteral("Whois query aborted"));
        if (idle.hasExpired() || total.hasExpired()) {
            // A server that keeps the line open after its answer: the answer is what came.
            if (answer.isEmpty())
                Fail(QStringLiteral("Whois server %1:%2 sent no answer in time").arg(host).arg(port));
            break;
        }
        pollfd p{socket->Fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, PollSliceMs);
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(socket->Fd(), buffer, sizeof(buffer), 0);
        if (n == 0)
            break; // the server closed: the answer is complete
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            // A read error after some bytes keeps those bytes as the answer.
            if (answer.isEmpty())
                Fail(QStringLiteral("Whois answer could not be read: %1").arg(ErrnoText(errno)));
            break;
        }
        // Worked case: cap 100 with 90 bytes kept. A 10-byte read fits exactly (room 10, not cut)
        // and the loop reads again. Another byte then gives room 0, FTruncated true, and the end.
        // A close at that point instead gives the full answer, untruncated.
        const qint64 room = cap - answer.size();
        if (n >= room) {
            answer.append(buffer, qsizetype(room));
            FTruncated = n > room;
            if (FTruncated || room == 0)
                break;
            // Exactly full: one more read tells whether anything follows.
            continue;
        }
        answer.append(buffer, qsizetype(n));
        idle.setRemainingTime(qMax(1, ReadTimeOut));
    }
    return answer;
}
