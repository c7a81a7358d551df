#pragma once
// Which syntax highlighting the source window uses for a page: decided by the
// page's name (the last path segment of a stored page, the whole URL of a live
// fetch), and only where the name says nothing, by the page's MIME type.

#include <QString>

enum TSourceLanguage { slHTML, slJavaScript, slCSS, slSQL, slXML, slPHP, slPerl };

// The upper-cased name is searched for ".JS", ".CSS", ".SQL", ".XML", ".PHP",
// then ".PL", ".PM", ".CGI", in this order, anywhere in the name (so a host
// ending in ".pl" counts too); the first one found decides. With none found, a
// known MIME type decides (style sheets, scripts, XML, SQL, PHP, Perl); the
// rest is HTML.
TSourceLanguage SourceLanguageFor(const QString &name, const QString &mimeType = QString());

// A short lower-case name of the language ("html", "javascript", ...).
QString SourceLanguageName(TSourceLanguage language);
