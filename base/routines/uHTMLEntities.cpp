/*
 * Replaces HTML character references in text with the characters they stand for.
 * DecodeHTMLCharacterReferences finds each "&" and passes it to NumericReference when "#" follows,
 * else to NamedReference. Each returns how many characters it used, or 0 to leave the text as
 * written, and appends its character through AppendCodePoint. The plain text between references is
 * copied over in runs.
 */
#include "routines/uHTMLEntities.h"

#include "routines/uCharsetDecoder.h"

#include <libxml/HTMLparser.h>

namespace {

// Longest entity name of the table, with room to spare.
constexpr qsizetype MaxNameLength = 32;

bool IsASCIIAlphaNumeric(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Returns -1 for a character that is not a digit of base; for example, 'a' in base 10 gives 10,
// which fails the final check.
int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v < base ? v : -1;
}

void AppendCodePoint(QString &out, char32_t code)
{
    // Code points that cannot become a character turn into U+FFFD, so a reference never drops out
    // of the text silently.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        out += QChar(QChar::ReplacementCharacter);
    } else if (code >= 0x80 && code <= 0x9F) {
        // What pages mean by these is the Windows-1252 character of that byte.
        out += DecodeText(QByteArray(1, char(code)), QStringLiteral("windows-1252")).Text;
    } else {
        out += QString::fromUcs4(&code, 1);
    }
}

// A numeric reference at text[at] ("&#"): its length, the character appended; 0 when there is none.
qsizetype NumericReference(const QString &text, qsizetype at, QString &out)
{
    qsizetype p = at + 2;
    int base = 10;
    if (p < text.size() && (text[p] == QLatin1Char('x') || text[p] == QLatin1Char('X'))) {
        base = 16;
        ++p;
    }
    const qsizetype digits = p;
    char32_t code = 0;
    for (int d; p < text.size() && (d = DigitValue(text[p], base)) >= 0; ++p)
        code = code > 0x10FFFF ? code : code * char32_t(base) + char32_t(d); // stays beyond the range once there
    // "&#;" or "&#x" with no digits is not a reference and stays as written.
    if (p == digits)
        return 0;
    if (p < text.size() && text[p] == QLatin1Char(';'))
        ++p;
    AppendCodePoint(out, code);
    return p - at;
}

// A named reference at text[at] ("&name;"): its length, the character appended; 0 when there is none.
qsizetype NamedReference(const QString &text, qsizetype at, QString &out)
{
    qsizetype p = at + 1;
    // The scan stops one character past MaxNameLength, so a longer name fails the ";" test instead
    // of being looked up.
    while (p < text.size() && p - at <= MaxNameLength && IsASCIIAlphaNumeric(text[p]))
        ++p;
    if (p == at + 1 || p >= text.size() || text[p] != QLatin1Char(';'))
        return 0;
    const QByteArray name = text.mid(at + 1, p - at - 1).toLatin1();
    const htmlEntityDesc *entity = htmlEntityLookup(reinterpret_cast<const xmlChar *>(name.constData()));
    if (!entity)
        return 0;
    AppendCodePoint(out, char32_t(entity->value));
    return p + 1 - at;
}

} // namespace

QString DecodeHTMLCharacterReferences(const QString &text)
{
    qsizetype amp = text.indexOf(QLatin1Char('&'));
    // With no "&", the input is returned as it is, without building a new string.
    if (amp < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    for (; amp >= 0; amp = text.indexOf(QLatin1Char('&'), amp + 1)) {
        if (amp < done)
            continue;
        QString character;
        const bool numeric = amp + 1 < text.size() && text[amp + 1] == QLatin1Char('#');
        const qsizetype length = numeric ? NumericReference(text, amp, character) : NamedReference(text, amp, character);
        if (length == 0)
            continue;
        // Copies the plain text from the end of the last reference up to this "&".
        out += QStringView(text).mid(done, amp - done);
        out += character;
        done = amp + length;
    }
    out += QStringView(text).mid(done);
    return out;
}
