#pragma once
// Loads a map off the user-interface thread: looks the address up (when there
// is one), falls back to stored coordinates, then fetches the tiles around the
// place through the program's HTTP client. Results arrive as queued signals on
// the thread that owns the loader. The whole load is bounded by a deadline;
// a failure of any kind just ends it (the map stays as far as it got).
//
// Destroying the loader aborts the request in flight and waits for its thread.

#include "routines/uHTTPClient.h"
#include "detaildata/uMapTiles.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

struct TMapRequest
{
    QString Address; // empty: no lookup
    std::optional<TGeoPoint> Coordinates; // used when there is no address or it is not found
    QString GeocodingServiceURL;
    QString TileServerURL; // "{z}/{x}/{y}" template
    QString Language;      // answers of the lookup in this language ("de", "en")
    int Zoom = 11;
    QSize ViewSize{640, 400};
    int MaxTiles = 24;
    int DeadlineMs = 30000;       // the whole load
    THTTPClientSettings HTTP;     // proxy, TLS, time-outs of each request
};

class TMapLoader : public QObject
{
    Q_OBJECT
public:
    explicit TMapLoader(QObject *parent = nullptr);
    ~TMapLoader() override;

    // Starts a load; a load still running is aborted first.
    void Start(const TMapRequest &request);
    void Abort();
    bool Running() const { return FRunning; }

signals:
    // The place the map is centred on.
    void Located(double latitude, double longitude);
    void TileLoaded(int zoom, int x, int y, const QImage &image);
    // The load is over; located tells whether a place was found.
    void Finished(bool located);

private:
    void Run(TMapRequest request);
    void Join();
    void Finish(bool located);

    THTTPClient FClient;
    std::thread FThread;
    QTimer FDeadline;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FRunning{false};
};
