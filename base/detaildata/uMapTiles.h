#pragma once
// The map of the domain data window without its widget: the tile arithmetic
// of the "slippy map" convention (Web Mercator, 256-pixel tiles addressed as
// {z}/{x}/{y}), the addresses of tiles and of an address lookup by the
// Nominatim JSON search convention, and the reading of that lookup's answer.

#include <QByteArray>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

inline constexpr int MapTileSize = 256;
inline constexpr int MapMaxZoom = 19;

struct TGeoPoint
{
    double Latitude = 0;
    double Longitude = 0;
};

struct TMapTile
{
    int Zoom = 0, X = 0, Y = 0;
    bool operator==(const TMapTile &) const = default;
};

// The point's position in tile units at a zoom level (x to the east, y to the
// south; latitudes beyond the projection's limit of about 85.05 are clamped).
QPointF TilePosition(const TGeoPoint &point, int zoom);
// The tiles that cover a view of `view` pixels centred on `centre`, nearest to
// the centre first; tiles north or south of the world are left out, and x
// wraps around the date line.
std::vector<TMapTile> TilesForView(const TGeoPoint &centre, int zoom, const QSize &view);
// Where a tile's top left corner lies in a view of `view` pixels centred on `centre`.
QPoint TileOrigin(const TMapTile &tile, const TGeoPoint &centre, const QSize &view);

// The tile's address: {z}, {x} and {y} of the template replaced.
QString TileURL(const QString &urlTemplate, const TMapTile &tile);

// The address lookup's request for `address` ("q", JSON answer, one result,
// answers in `language`, e.g. "de" or "en").
QString GeocodingURL(const QString &serviceURL, const QString &address, const QString &language);
// The first place of a lookup's answer (a JSON array of objects with "lat" and
// "lon", as texts or numbers); empty for any other answer or coordinates out of range.
std::optional<TGeoPoint> ParseGeocodingAnswer(const QByteArray &answer);

// The user agent of map requests: the tile and lookup services ask every
// application to name itself.
QString MapServicesUserAgent();
