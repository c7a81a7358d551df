/*
 * Computes the Web Mercator tile grid of a map view and builds the requests behind it.
 * TilePosition gives a point in fractional tile units. TileOrigin and TilesForView turn that into
 * the visible tiles and their pixel corners, nearest first. The URL builders and
 * ParseGeocodingAnswer handle tile fetches and an address search.
 */
#include "detaildata/uMapTiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Latitude at which the projection's y reaches the world's top or bottom edge; clamping to it
// keeps tan finite near the poles.
constexpr double MaxLatitude = 85.0511287798;

std::optional<double> JsonNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

} // namespace

QPointF TilePosition(const TGeoPoint &point, int zoom)
{
    // n is the number of tiles per side; at zoom 1 the point (0, 0) gives x = 180/360 × 2 = 1 and
    // y = (1 − 0)/2 × 2 = 1, the corner shared by all four tiles.
    const double n = std::ldexp(1.0, std::clamp(zoom, 0, MapMaxZoom));
    const double latitude = std::clamp(point.Latitude, -MaxLatitude, MaxLatitude) * std::numbers::pi / 180.0;
    const double x = (point.Longitude + 180.0) / 360.0 * n;
    const double y = (1.0 - std::asinh(std::tan(latitude)) / std::numbers::pi) / 2.0 * n;
    return {x, y};
}

QPoint TileOrigin(const TMapTile &tile, const TGeoPoint &centre, const QSize &view)
{
    const QPointF c = TilePosition(centre, tile.Zoom);
    // A wrapped tile is drawn on the side of the centre where it belongs.
    const double n = std::ldexp(1.0, tile.Zoom);
    double x = tile.X;
    // At zoom 2 (n = 4) with the centre at x 0.2, tile 3 lies more than two tiles east, so it
    // becomes −1 and is drawn west of the centre.
    while (x - c.x() > n / 2)
        x -= n;
    while (c.x() - x > n / 2 + 1)
        x += n;
    return {int(std::floor(view.width() / 2.0 + (x - c.x()) * MapTileSize)),
            int(std::floor(view.height() / 2.0 + (tile.Y - c.y()) * MapTileSize))};
}

std::vector<TMapTile> TilesForView(const TGeoPoint &centre, int zoom, const QSize &view)
{
    zoom = std::clamp(zoom, 0, MapMaxZoom);
    const int n = 1 << zoom;
    const QPointF c = TilePosition(centre, zoom);
    const double halfW = std::max(0, view.width()) / 2.0 / MapTileSize;
    const double halfH = std::max(0, view.height()) / 2.0 / MapTileSize;
    const int x0 = int(std::floor(c.x() - halfW)), x1 = int(std::floor(c.x() + halfW));
    const int y0 = std::max(0, int(std::floor(c.y() - halfH))), y1 = std::min(n - 1, int(std::floor(c.y() + halfH)));
    std::vector<TMapTile> tiles;
    // At most n columns are listed, so a view wider than the world lists each column once; ((x %
    // n) + n) % n turns −1 into 3 at n = 4, since C++ % keeps the sign.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1 && x - x0 < n; ++x)
            tiles.push_back({zoom, ((x % n) + n) % n, y});
    // The tile whose middle is nearest the view's middle comes first; the stable sort keeps row
    // order among equal distances.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const TMapTile &a, const TMapTile &b) {
        const auto distance = [&](const TMapTile &t) {
            const QPoint o = TileOrigin(t, centre, view);
            const double dx = o.x() + MapTileSize / 2.0 - view.width() / 2.0;
            const double dy = o.y() + MapTileSize / 2.0 - view.height() / 2.0;
            return dx * dx + dy * dy;
        };
        return distance(a) < distance(b);
    });
    return tiles;
}

QString TileURL(const QString &urlTemplate, const TMapTile &tile)
{
    QString url = urlTemplate;
    // Every occurrence is replaced: {z}/{x}/{y}.png for zoom 3, x 4, y 2 gives 3/4/2.png.
    url.replace(QLatin1String("{z}"), QString::number(tile.Zoom));
    url.replace(QLatin1String("{x}"), QString::number(tile.X));
    url.replace(QLatin1String("{y}"), QString::number(tile.Y));
    return url;
}

QString GeocodingURL(const QString &serviceURL, const QString &address, const QString &language)
{
    QUrl url(serviceURL);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("q"), address);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
    if (!language.isEmpty())
        query.addQueryItem(QStringLiteral("accept-language"), language);
    // Every character that has a meaning in a query is encoded inside a value.
    QString encoded;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        // toPercentEncoding leaves only unreserved characters, so "A & B" becomes A%20%26%20B and
        // cannot split into extra items.
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                   QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    return QString::fromLatin1(url.toEncoded());
}

std::optional<TGeoPoint> ParseGeocodingAnswer(const QByteArray &answer)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
        return std::nullopt;
    const QJsonValue first = document.array().first();
    if (!first.isObject())
        return std::nullopt;
    const auto latitude = JsonNumber(first.toObject().value(QLatin1String("lat")));
    const auto longitude = JsonNumber(first.toObject().value(QLatin1String("lon")));
    // Missing or unreadable coordinates, NaN, infinity and values beyond ±90 or ±180 give no
    // point; the limits themselves pass.
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
        std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180)
        return std::nullopt;
    return TGeoPoint{*latitude, *longitude};
}

QString MapServicesUserAgent()
{
    return QStringLiteral("Quillet/%1 (desktop site crawler; server location map)").arg(QStringLiteral(QUILLET_VERSION));
}
