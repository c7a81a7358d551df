#include "resultdb/uURLHash.h"

#include <QCryptographicHash>
#include <QtEndian>

qint64 URLHash(const QString &url)
{
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1);
    return qFromBigEndian<qint64>(digest.constData());
}
