#pragma once
// Character references of HTML text: "&amp;", "&mdash;", "&#8212;", "&#x2014;".
// Titles, descriptions and keywords are stored and measured as the reader sees
// them; the page source keeps its references.

#include <QString>

// The text with its character references replaced by their characters, as a
// browser reads them in text: a named reference needs its ";" and a name the
// HTML entity table knows, else it stays as written; a numeric one may lack
// its ";". Code points 0x80 to 0x9F are read as Windows-1252 characters, and
// 0, surrogates and values beyond U+10FFFF become U+FFFD. Safe from any thread.
QString DecodeHTMLCharacterReferences(const QString &text);
