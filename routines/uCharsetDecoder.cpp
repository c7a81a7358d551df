#include "uCharsetDecoder.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace {

// How far into the body a declaration is looked for: far enough for pages with
// long heads of scripts and styles before their meta tags.
constexpr qsizetype DeclarationWindow = 8192;

// The text when `name` is a character set the platform knows; nothing otherwise.
std::optional<TDecodedText> DecodeWith(const QByteArray &body, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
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
