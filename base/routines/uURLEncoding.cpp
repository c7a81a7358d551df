#include "routines/uURLEncoding.h"

#include <QByteArray>

#include <array>

namespace {

// --- the encoder -------------------------------------------------------------

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

// Printable ASCII characters that stay as they are: every one from "!" to "~"
// except those a URL may not hold unencoded. "%" is handled by the caller.
QByteArray KeptCharacters(bool query)
{
    const QByteArray encoded = query ? QByteArrayLiteral("*<>#%\"{}|\\^[]`") : QByteArrayLiteral("*<>#%\"{}|\\^[]`+");
    QByteArray kept;
    for (char c = '!'; c <= '~'; ++c) {
        if (!encoded.contains(c))
            kept += c;
    }
    return kept;
}

// KeptCharacters as a table by ASCII code.
std::array<bool, 128> KeptTable(bool query)
{
    std::array<bool, 128> table{};
    for (const char c : KeptCharacters(query))
        table[size_t(uchar(c))] = true;
    return table;
}

// Whether EncodePart would change part: a character that is not kept, or a
// "%" that begins no escape. Most links found are encoded already.
bool NeedsEncoding(const QString &part, const std::array<bool, 128> &kept)
{
    const qsizetype n = part.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = part.at(i).unicode();
        if (u == u'%') {
            if (!(i + 2 < n && IsHexDigit(part.at(i + 1)) && IsHexDigit(part.at(i + 2))))
                return true;
            i += 2;
        } else if (u >= 128 || !kept[u]) {
            return true;
        }
    }
    return false;
}

// Percent-encodes one part (path or query) of a URL. A "%" followed by two hex
// digits is an escape already there and stays, so an encoded URL encodes to itself.
QString EncodePart(const QString &part, bool query)
{
    static const QByteArray keptInPath = KeptCharacters(false);
    static const QByteArray keptInQuery = KeptCharacters(true);
    static const std::array<bool, 128> keptTableInPath = KeptTable(false);
    static const std::array<bool, 128> keptTableInQuery = KeptTable(true);
    if (!NeedsEncoding(part, query ? keptTableInQuery : keptTableInPath))
        return part;
    const QByteArray &kept = query ? keptInQuery : keptInPath;

    QString result;
    QString pending;
    const auto flush = [&]() {
        if (!pending.isEmpty())
            result += QString::fromLatin1(pending.toUtf8().toPercentEncoding(kept));
        pending.clear();
    };
    const qsizetype n = part.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (part.at(i) == QLatin1Char('%') && i + 2 < n && IsHexDigit(part.at(i + 1)) && IsHexDigit(part.at(i + 2))) {
            flush();
            result += part.mid(i, 3);
            i += 2;
            continue;
        }
        pending += part.at(i);
    }
    flush();
    return result;
}

bool IsSchemeText(const QString &scheme)
{
    if (scheme.isEmpty() || !(scheme.at(0).isLetter() && scheme.at(0).unicode() < 128))
        return false;
    for (const QChar c : scheme) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '+'
            || u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool URLEncode(const QString &url, QString *encoded)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd < 0 || !IsSchemeText(url.left(schemeEnd)))
        return false;

    QString rest = url.mid(schemeEnd + 3);
    QString fragment;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = rest.mid(hash);
        rest.truncate(hash);
    }
    QString query;
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        query = rest.mid(question);
        rest.truncate(question);
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QString() : rest.mid(slash);
    // No host, no URL to encode ("http://", "http:///x", "http://user@:80/").
    const QString hostAndPort = authority.section(QLatin1Char('@'), -1);
    if (hostAndPort.isEmpty() || hostAndPort.startsWith(QLatin1Char(':')))
        return false;

    QString result = url.left(schemeEnd + 3) + authority + EncodePart(path, false);
    if (!query.isEmpty())
        result += QLatin1Char('?') + EncodePart(query.mid(1), true);
    result += fragment;
    *encoded = result;
    return true;
}
