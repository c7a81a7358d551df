/*
 * Streams an HTTP body from client.Get into an already open device piece by piece, ending the
 * transfer when a piece cannot be written in full or the bytes received pass MaxSize, hashing each
 * written piece when asked, and reporting progress at most once per 40 ms plus once at the end.
 * The results are checked after the transfer in a fixed order: size limit, then write error, then
 * the response, so a transfer the callback ended is reported by the callback's own reason.
 */
#include "tools/uDownloadToFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QIODevice>

TStatus DownloadToFile(THTTPClient &client, const QString &url, QIODevice &target, TFileDownload &download)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QString writeError;
    bool tooLarge = false;
    download.Size = 0;
    qint64 expected = -1;
    QElapsedTimer sinceReport; // invalid until the first report, which comes with the first piece
    const THTTPResponse response = client.Get(url, [&](QByteArrayView piece, qint64 received, qint64 total) {
        expected = total;
        // The piece is refused before it is written, so with MaxSize 1000 a piece taking received
        // from 900 to 1100 leaves 900 bytes in the file.
        if (download.MaxSize >= 0 && received > download.MaxSize) {
            tooLarge = true;
            return false;
        }
        if (target.write(piece.data(), piece.size()) != piece.size()) {
            writeError = target.errorString();
            return false;
        }
        if (download.ComputeSHA256)
            hash.addData(piece);
        download.Size = received;
        // The timer is invalid until the first report, so the first piece is always reported.
        if (download.Progress && (!sinceReport.isValid() || sinceReport.elapsed() >= 40)) {
            sinceReport.start();
            download.Progress(received, total);
        }
        return true;
    });
    // The final report follows even when the last piece fell inside the 40 ms gap; it gives the
    // bytes written, not the bytes received.
    if (download.Progress)
        download.Progress(download.Size, expected);
    if (download.ComputeSHA256)
        download.SHA256 = hash.result();
    if (tooLarge)
        return TFailure{
            QCoreApplication::translate("uDownloadToFile", "The file is larger than %1 bytes.").arg(download.MaxSize)};
    if (!writeError.isEmpty())
        return TFailure{
            QCoreApplication::translate("uDownloadToFile", "The file could not be written: %1").arg(writeError)};
    if (!response.Success)
        return TFailure{response.ErrorMessage.isEmpty()
                            ? QCoreApplication::translate("uDownloadToFile", "The download failed.")
                            : response.ErrorMessage};
    return TStatus();
}

QString SHA256Text(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex());
}
