#pragma once
// The program's one way to turn the bytes of outside text (a page, robots.txt,
// a sitemap, a live source) into text. The character set is chosen as a
// browser chooses it:
//   1. a byte order mark at the start of the body;
//   2. the charset the response header names;
//   3. the charset the page declares itself (<meta charset="...">,
//      <meta http-equiv="Content-Type" content="...; charset=...">, or the
//      encoding of an XML declaration), looked for near the start of the body;
//   4. UTF-8, when the bytes are valid UTF-8;
//   5. otherwise Windows-1252, the single-byte code page, which decodes any
//      bytes.
// A charset name the platform does not know is passed over. The names that
// browsers read as Windows-1252 (ISO-8859-1, Latin-1, US-ASCII and their
// aliases) are read as Windows-1252 here too. Safe from any thread.

#include <QByteArray>
#include <QString>

struct TDecodedText
{
    QString Text;
    QString Charset; // the character set used, e.g. "UTF-8", "windows-1252"
};

TDecodedText DecodeText(const QByteArray &body, const QString &headerCharset);

// The charset a page or XML document declares near its start; empty when it declares none.
QString DeclaredCharset(const QByteArray &body);

// Whether a charset name names a Unicode encoding (UTF-8, UTF-16, UTF-32).
bool IsUnicodeCharset(const QString &charset);
