#pragma once
// URL text lives in blobs, which Firebird cannot index. Every row that holds a
// URL to be found by its text also holds this 64-bit key of the text in the
// indexed column URLHASH; a lookup asks for the key and then compares the
// text, so a collision costs one more comparison and never a wrong row.

#include <QString>

// First eight bytes of the SHA-1 of the URL's UTF-8 text, as a signed integer.
// Stored in files: never change how it is computed.
qint64 URLHash(const QString &url);
