#include "routines/uCharsetDecoder.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace {

// How far into the body a declaration is looked for: far enough for pages with
// long heads of scripts and styles before their meta tags.
constexpr qsizetype DeclarationWindow = 8192;

// Labels that browsers decode as Windows-1252 (the encoding standard's list):
// a page labelled ISO-8859-1 uses the printable characters of 0x80 to 0x9F.
bool IsWindows1252Label(const QString &name)
{
    static const char *const labels[] = {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819",
                                         "iso-8859-1", "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1",
                                         "iso_8859-1:1987", "l1", "latin1", "us-ascii", "windows-1252", "x-cp1252"};
    for (const char *label : labels)
        if (name.compare(QLatin1String(label), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The text when `name` is a character set the platform knows; nothing otherwise.
std::optional<TDecodedText> DecodeWith(const QByteArray &body, const QString &name)
{
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (IsWindows1252Label(trimmed))
        trimmed = QStringLiteral("windows-1252");
    QStringDecoder decoder(trimmed.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    return TDecodedText{decoder.decode(body), trimmed};
}

} // namespace

QString DeclaredCharset(const QByteArray &body)
{
    // The declaration itself is ASCII in every encoding this looks for, so the
    // window is read byte for byte.
    const QString head = QString::fromLatin1(body.left(DeclarationWindow));
    static const QRegularExpression xml(QStringLiteral("^\\s*<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression meta(
        QStringLiteral("<meta\\b[^>]*?\\bcharset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = xml.match(head); match.hasMatch())
        return match.captured(1);
    if (const auto match = meta.match(head); match.hasMatch())
        return match.captured(1);
    return {};
}

bool IsUnicodeCharset(const QString &charset)
{
    return charset.trimmed().startsWith(QLatin1String("UTF"), Qt::CaseInsensitive);
}

TDecodedText DecodeText(const QByteArray &body, const QString &headerCharset)
{
    if (const auto bom = QStringConverter::encodingForData(body)) {
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Default);
        return {decoder.decode(body), QString::fromLatin1(QStringConverter::nameForEncoding(*bom))};
    }
    if (auto decoded = DecodeWith(body, headerCharset))
        return *decoded;
    QString declared = DeclaredCharset(body);
    // A page that reached us as bytes of an ASCII-compatible encoding cannot be
    // UTF-16, whatever it says of itself (browsers read such a page as UTF-8).
    if (declared.startsWith(QLatin1String("utf-16"), Qt::CaseInsensitive))
        declared = QStringLiteral("UTF-8");
    if (auto decoded = DecodeWith(body, declared))
        return *decoded;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return {text, QStringLiteral("UTF-8")};
    QStringDecoder singleByte("windows-1252");
    if (singleByte.isValid())
        return {singleByte.decode(body), QStringLiteral("windows-1252")};
    return {QString::fromLatin1(body), QStringLiteral("ISO-8859-1")};
}
