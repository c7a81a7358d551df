#include "routines/uGooglePR.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uHTTPClient.h"
#include "routines/uURLEncoding.h"

#include <QByteArray>
#include <QStringList>


namespace {

// The service answers only clients that look like the toolbar, whatever user
// agent the crawl itself sends.
constexpr char PageRankUserAgent[] = "Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)";
constexpr int PageRankTimeOut = 10000; // ms, for connecting and for reading

// "host/page" -> "http://host/page", "host" -> "http://host/". Only the first
// "http://" is taken away (wherever it stands) before one is put in front.
QString NormalisedPageRankURL(const QString &url)
{
    static const QString http = QStringLiteral("http://");
    QString rest = url;
    const qsizetype at = rest.indexOf(http);
    if (at >= 0)
        rest.remove(at, http.size());
    if (!rest.contains(QLatin1Char('/')))
        rest += QLatin1Char('/');
    return http + rest;
}

// The service must receive the URL in the form the crawl stores it in: the
// crawl's own encoder; a URL it cannot encode goes as it is.
QString EncodedURL(const QString &url)
{
    QString encoded;
    return URLEncode(url, &encoded) ? encoded : url;
}

// --- the checksum: Bob Jenkins' lookup2 -----------------------------------------

void Mix(quint32 &a, quint32 &b, quint32 &c)
{
    a -= b; a -= c; a ^= (c >> 13);
    b -= c; b -= a; b ^= (a << 8);
    c -= a; c -= b; c ^= (b >> 13);
    a -= b; a -= c; a ^= (c >> 12);
    b -= c; b -= a; b ^= (a << 16);
    c -= a; c -= b; c ^= (b >> 5);
    a -= b; a -= c; a ^= (c >> 3);
    b -= c; b -= a; b ^= (a << 10);
    c -= a; c -= b; c ^= (b >> 15);
}

// Little-endian word of the up to four bytes of key from index 'from' on that
// lie before 'end'.
quint32 Word(const QString &key, qsizetype from, qsizetype end)
{
    quint32 w = 0;
    for (qsizetype i = 0; i < 4 && from + i < end; ++i)
        w += quint32(key.at(from + i).unicode() & 0xFFu) << (8 * i);
    return w;
}

// --- the answer ---------------------------------------------------------------

bool IsItemSeparator(QChar c)
{
    return c == QLatin1Char(':') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The answer's items: split at ":" and line breaks, leading blanks skipped,
// empty items dropped; text in single or double quotes is not split.
QStringList AnswerItems(const QString &answer)
{
    QStringList items;
    const qsizetype n = answer.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && answer.at(i) == QLatin1Char(' '))
            ++i;
        const qsizetype start = i;
        QChar quote;
        while (i < n && (!quote.isNull() || !IsItemSeparator(answer.at(i)))) {
            const QChar c = answer.at(i);
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                if (quote.isNull())
                    quote = c;
                else if (quote == c)
                    quote = QChar();
            }
            ++i;
        }
        if (i > start)
            items << answer.mid(start, i - start);
        ++i; // the separator
    }
    return items;
}

// A decimal integer with an optional sign and nothing else around it.
bool ReadDecimal(const QString &text, int *value)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

} // namespace

QString PageRankChecksum(const QString &text)
{
    // One byte per character: the low 8 bits of its code.
    const qsizetype length = text.size();
    quint32 a = 0x9E3779B9u;
    quint32 b = 0x9E3779B9u;
    quint32 c = PageRankChecksumSeed;
    qsizetype k = 0;
    for (; length - k >= 12; k += 12) {
        a += Word(text, k, length);
        b += Word(text, k + 4, length);
        c += Word(text, k + 8, length);
        Mix(a, b, c);
    }
    c += quint32(length);
    a += Word(text, k, length);
    b += Word(text, k + 4, length);
    // The lowest byte of c's word holds the length, so the tail's bytes 8 to 10
    // go into its upper three bytes.
    c += Word(text, k + 8, length) << 8;
    Mix(a, b, c);
    return QLatin1Char('6') + QString::number(c);
}

QString PageRankQueryURL(const QString &url, const QString &serviceURL)
{
    const QString normalised = NormalisedPageRankURL(url);
    return serviceURL + QStringLiteral("?client=navclient-auto&features=Rank&ch=")
        + PageRankChecksum(QStringLiteral("info:") + normalised) + QStringLiteral("&q=info:")
        + EncodedURL(normalised);
}

QString GetPageRankAnswer(const QString &queryURL)
{
    THTTPClient client;
    THTTPClientSettings &settings = client.Settings();
    settings.UserAgent = QString::fromLatin1(PageRankUserAgent);
    settings.ConnectTimeOut = PageRankTimeOut;
    settings.ReadTimeOut = PageRankTimeOut;
    const THTTPResponse response = client.Get(queryURL);
    if (!response.Success)
        return QString();
    return DecodeText(response.Body, response.Charset).Text;
}

int GetPageRank(const QString &url, const QString &serviceURL)
{
    return PageRankOfAnswer(GetPageRankAnswer(PageRankQueryURL(url, serviceURL)));
}

int PageRankOfAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return -1;
    // An answer that holds no rank is no answer: the caller gets -1 like for a
    // failed request instead of an error that would end a crawl worker.
    const QStringList items = AnswerItems(answer);
    int rank = -1;
    if (items.isEmpty() || !ReadDecimal(items.last(), &rank))
        return -1;
    return rank;
}
