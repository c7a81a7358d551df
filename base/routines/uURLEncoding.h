#pragma once
// The URL encoder whose output is the crawl's dictionary key and stored URL:
// scheme, host and fragment stay; in the path and the query, control
// characters, blanks, non-ASCII characters (as UTF-8) and the characters a URL
// may not hold unencoded become %XX escapes. Escapes already there stay, so an
// encoded URL encodes to itself.

#include <QString>

// Returns false (and leaves *encoded untouched) when the URL has no scheme or no host.
bool URLEncode(const QString &url, QString *encoded);
