/*
 * Derives 64-bit keys: BytesHash reads the first eight bytes of a SHA-1 digest as big-endian, and
 * URLHash applies it to a URL's UTF-8 text.
 */
#include "resultdb/uURLHash.h"

#include <QCryptographicHash>
#include <QtEndian>

qint64 BytesHash(QByteArrayView bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    return qFromBigEndian<qint64>(digest.constData());
}

qint64 URLHash(const QString &url)
{
    return BytesHash(url.toUtf8());
}
