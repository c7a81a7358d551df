// The one decoder of outside text: any header charset, any body; then the
// text repair in both of its scopes.

#include "uFuzzInput.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uGlobalRoutines.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    const QString header = QString::fromLatin1(in.Part('\n'));
    const QByteArray body = in.Rest();
    const TDecodedText decoded = DecodeText(body, header);
    FUZZ_CHECK(!decoded.Charset.isEmpty());
    // Without a header charset, valid UTF-8 (no byte order mark) is read as UTF-8 unless the page names another.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUTF8 = utf8.decode(body);
    if (header.trimmed().isEmpty() && !utf8.hasError() && !body.startsWith("\xEF\xBB\xBF") &&
        DeclaredCharset(body).isEmpty())
        FUZZ_CHECK(decoded.Text == asUTF8);
    const QString references = RepairText(decoded.Text, TRepairTextScope::ReferencesOnly);
    // Only escapes and references are replaced: a text without "%" and "&" stays as it is.
    if (!decoded.Text.contains(QLatin1Char('%')) && !decoded.Text.contains(QLatin1Char('&')))
        FUZZ_CHECK(references == decoded.Text);
    RepairText(decoded.Text, TRepairTextScope::AllRows);
    return 0;
}
