/*
 * Runs a map load on a worker std::thread. The worker looks up the address, falls back to the
 * request's coordinates, emits Located, then emits each tile, taking it from a program-wide cache
 * or the network, and ends with Finished. Start aborts and joins any earlier worker first. A
 * single-shot timer calls Abort at the deadline, and Finished stops the timer. FStop is checked
 * between steps, while FClient.Abort interrupts a request in flight. All loaders share the tile
 * cache under one mutex.
 */
#include "detaildata/uMapLoader.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Tiles already fetched in this run of the program: the tile services ask
// their users not to fetch the same tile again and again.
QMutex TileCacheLock;
QCache<QString, QImage> &TileCache()
{
    // The cache holds up to 256 tiles, drops the least recently used, and owns the images inserted
    // into it.
    static QCache<QString, QImage> cache(256);
    return cache;
}

constexpr qint64 MaxAnswerBytes = 2 * 1024 * 1024;

} // namespace

TMapLoader::TMapLoader(QObject *parent) : QObject(parent)
{
    FDeadline.setSingleShot(true);
    connect(&FDeadline, &QTimer::timeout, this, &TMapLoader::Abort);
    connect(this, &TMapLoader::Finished, &FDeadline, &QTimer::stop);
}

TMapLoader::~TMapLoader()
{
    // Aborting first keeps the join from waiting for a pending request to end on its own.
    Abort();
    Join();
}

void TMapLoader::Abort()
{
    FStop = true;
    FClient.Abort();
}

void TMapLoader::Join()
{
    if (FThread.joinable())
        FThread.join();
}

void TMapLoader::Start(const TMapRequest &request)
{
    Abort();
    Join();
    // The flags are cleared only after the old worker has been joined, so that worker cannot see
    // them reset.
    FStop = false;
    FClient.ResetAbort();
    FClient.Settings() = request.HTTP;
    FClient.Settings().MaxBodySize = MaxAnswerBytes;
    FRunning = true;
    FDeadline.start(std::max(1, request.DeadlineMs));
    // The request is copied into the thread, so the caller's object may go away.
    FThread = std::thread([this, request] { Run(request); });
}

void TMapLoader::Run(TMapRequest request)
{
    std::optional<TGeoPoint> centre;
    if (!request.Address.isEmpty() && !request.GeocodingServiceURL.isEmpty()) {
        const THTTPResponse answer = FClient.Get(GeocodingURL(request.GeocodingServiceURL, request.Address,
                                                              request.Language));
        if (answer.Success && !answer.BodyTruncated)
            centre = ParseGeocodingAnswer(answer.Body);
    }
    if (!centre)
        centre = request.Coordinates;
    if (!centre || FStop) {
        // When a place was found but the load was aborted, Finish still reports true.
        Finish(bool(centre));
        return;
    }
    emit Located(centre->Latitude, centre->Longitude);
    if (!request.TileServerURL.isEmpty()) {
        int fetched = 0;
        for (const TMapTile &tile : TilesForView(*centre, request.Zoom, request.ViewSize)) {
            if (FStop || fetched >= request.MaxTiles)
                break;
            const QString url = TileURL(request.TileServerURL, tile);
            QImage image;
            {
                QMutexLocker lock(&TileCacheLock);
                if (const QImage *cached = TileCache().object(url))
                    image = *cached;
            }
            if (image.isNull()) {
                // Only network fetches count toward MaxTiles, so tiles from the cache cost
                // nothing.
                ++fetched;
                const THTTPResponse response = FClient.Get(url);
                if (response.StatusCode == -1)
                    break; // no server answers: the other tiles would fail the same way
                if (!response.Success || response.BodyTruncated || !image.loadFromData(response.Body))
                    continue;
                QMutexLocker lock(&TileCacheLock);
                // The cache keeps its own copy of the image.
                TileCache().insert(url, new QImage(image));
            }
            emit TileLoaded(tile.Zoom, tile.X, tile.Y, image);
        }
    }
    Finish(true);
}

void TMapLoader::Finish(bool located)
{
    FRunning = false;
    emit Finished(located);
}
