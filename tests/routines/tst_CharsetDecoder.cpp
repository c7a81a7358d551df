// The one decoder of outside text: which character set wins, and that no bytes
// ever make it fail.

#include "routines/uCharsetDecoder.h"

#include <gtest/gtest.h>

namespace {

// The cases trace the order of choice. A byte order mark beats the header, and the header's
// charset beats the page's own declaration (meta charset, http-equiv or XML declaration). Without
// either, the bytes are taken as UTF-8 when valid and as windows-1252 otherwise. ISO-8859-1 and
// US-ASCII come back as windows-1252, a page claiming UTF-16 is read as UTF-8, and unknown names
// are passed over.
TEST(CharsetDecoder, ChoosesTheCharsetAsABrowserWould)
{
    const QByteArray umlautUTF8 = "Gr\xC3\xBC\xC3\x9F" "e"; // "Grüße" in UTF-8
    const QByteArray umlaut1252 = "Gr\xFC\xDF" "e";         // "Grüße" in Windows-1252
    const QString text = QStringLiteral("Grüße");
    // ExpectedTextPart is checked with contains, so markup decoded along with the text does not
    // matter. ExpectedCharset is the name that DecodeText reports.
    const struct {
        const char *Name;
        QByteArray Body;
        QString Header;
        QString ExpectedCharset;
        QString ExpectedTextPart;
    } cases[] = {
        {"the header's charset", umlaut1252, "ISO-8859-15", "ISO-8859-15", text},
        {"ISO-8859-1 is read as Windows-1252, as browsers read it", "\x93" + umlaut1252 + "\x94", "ISO-8859-1",
         "windows-1252", QString::fromUtf8("“Grüße”")},
        {"so is US-ASCII", "\x80 " + umlaut1252, "us-ascii", "windows-1252", QString::fromUtf8("€ Grüße")},
        {"the header's charset wins over the page's", "<meta charset=\"utf-8\">" + umlaut1252, "windows-1252",
         "windows-1252", text},
        {"meta charset without a header charset", "<html><head><meta charset=\"utf-8\"><title>" + umlautUTF8,
         "", "utf-8", text},
        {"meta charset in single quotes, upper case", "<META CHARSET='ISO-8859-1'>" + umlaut1252, "",
         "windows-1252", text},
        {"http-equiv content type", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">" +
                                        umlaut1252,
         "", "windows-1252", text},
        {"an XML declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>" + umlaut1252, "", "ISO-8859-2",
         text},
        {"a page claiming UTF-16 is read as UTF-8", "<meta charset=\"utf-16\">" + umlautUTF8, "", "UTF-8", text},
        {"no declaration, valid UTF-8", umlautUTF8, "", "UTF-8", text},
        {"no declaration, not UTF-8", umlaut1252, "", "windows-1252", text},
        {"an unknown header charset is passed over", umlautUTF8, "x-no-such-charset", "UTF-8", text},
        {"an unknown declared charset is passed over", "<meta charset=\"bogus\">" + umlaut1252, "", "windows-1252",
         text},
        {"a byte order mark wins over the header", "\xEF\xBB\xBF" + umlautUTF8, "windows-1252", "UTF-8", text},
        {"empty body", "", "", "UTF-8", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecodedText decoded = DecodeText(c.Body, c.Header);
        // Compared lower-cased because the cases spell the same name both as "UTF-8" and as
        // "utf-8".
        EXPECT_EQ(decoded.Charset.toLower(), c.ExpectedCharset.toLower());
        EXPECT_TRUE(decoded.Text.contains(c.ExpectedTextPart)) << decoded.Text.toStdString();
        EXPECT_FALSE(decoded.Text.startsWith(QChar(0xFEFF))) << "no byte order mark in the text";
    }
}

TEST(CharsetDecoder, ADeclarationFarIntoThePageIsNotLookedFor)
{
    // The 20000 spaces put the meta tag beyond the stretch that DeclaredCharset searches, so
    // nothing is found. Since the rest is valid UTF-8, DecodeText settles on UTF-8 instead of the
    // declared ISO-8859-1.
    const QByteArray body = QByteArray(20000, ' ') + "<meta charset=\"ISO-8859-1\">Gr\xC3\xBC\xC3\x9F" "e";
    EXPECT_EQ(DeclaredCharset(body), QString());
    EXPECT_EQ(DecodeText(body, QString()).Charset, QStringLiteral("UTF-8"));
}

TEST(CharsetDecoder, AnyBytesDecode)
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // All 256 byte values, four times over, are not valid UTF-8, so windows-1252 is chosen.
    // Getting 1024 characters from 1024 bytes shows that no byte was dropped or made the decode
    // fail.
    const TDecodedText decoded = DecodeText(bytes.repeated(4), QString());
    EXPECT_EQ(decoded.Charset, QStringLiteral("windows-1252"));
    EXPECT_EQ(decoded.Text.size(), 1024);
}

TEST(CharsetDecoder, UnicodeCharsets)
{
    // A leading space and the spelling without a hyphen still count as Unicode. A prefixed name
    // such as "x-utf-8" does not, and neither does an empty name.
    for (const char *name : {"UTF-8", "utf-8", "UTF-16LE", "UTF-32BE", " utf8"})
        EXPECT_TRUE(IsUnicodeCharset(QString::fromLatin1(name))) << name;
    for (const char *name : {"windows-1252", "ISO-8859-1", "Shift_JIS", "", "x-utf-8"})
        EXPECT_FALSE(IsUnicodeCharset(QString::fromLatin1(name))) << name;
}

} // namespace
