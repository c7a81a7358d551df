#pragma once
// One download into a file, for the image download and the update manager:
// the body goes straight to the file (any size, bounded), optionally through
// a SHA-256, with progress. Qt Core only; runs on the calling thread.

#include "routines/uErrors.h"
#include "routines/uHTTPClient.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

struct TFileDownload
{
    qint64 MaxSize = -1;    // bytes; a larger body fails the download; negative: no bound
    bool ComputeSHA256 = false;
    // Called with bytes received and expected (-1 when unknown), at most every
    // few dozen milliseconds and once at the end.
    std::function<void(qint64 received, qint64 expected)> Progress;

    // Results.
    QByteArray SHA256; // of the body, when ComputeSHA256
    qint64 Size = 0;   // bytes written
};

// Fetches url with client into target (open for writing). When that fails,
// the error says why: the transfer error or the HTTP status line (as the
// client words them), a write error of the file, or a body above MaxSize (in
// the loaded language).
TStatus DownloadToFile(THTTPClient &client, const QString &url, QIODevice &target, TFileDownload &download);

// The text of a SHA-256 as the version file writes it (64 lower-case hexadecimal digits).
QString SHA256Text(const QByteArray &sha256);
