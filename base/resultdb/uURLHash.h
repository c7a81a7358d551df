#pragma once
// URL text lives in blobs, which Firebird cannot index. Every row that holds a
// URL to be found by its text also holds this 64-bit key of the text in the
// indexed column URLHASH; a lookup asks for the key and then compares the
// text, so a collision costs one more comparison and never a wrong row.

#include <QByteArrayView>
#include <QString>

// First eight bytes of the SHA-1 of the URL's UTF-8 text, as a signed integer.
// Stored in files: never change how it is computed.
qint64 URLHash(const QString &url);

// The same key of any bytes (a page's body: BODYHASH), so that equal bodies
// share it. URLHash(url) is BytesHash(url.toUtf8()).
qint64 BytesHash(QByteArrayView bytes);
