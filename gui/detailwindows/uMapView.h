#pragma once
// A small tile map: the tiles a TMapLoader delivers, drawn around the place
// the map is centred on, with a marker on that place and the map's credits.
// Empty (a plain background) until a place is known.

#include "detaildata/uMapTiles.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>

class TMapView : public QWidget
{
    Q_OBJECT
public:
    explicit TMapView(QWidget *parent = nullptr);

    void Clear();
    void SetCentre(double latitude, double longitude);
    void AddTile(int zoom, int x, int y, const QImage &image);
    void SetZoom(int zoom);
    void SetAttribution(const QString &text);

    std::optional<TGeoPoint> Centre() const { return FCentre; }
    int Zoom() const { return FZoom; }
    int TileCount() const { return int(FTiles.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<TGeoPoint> FCentre;
    int FZoom = 11;
    QHash<quint64, QImage> FTiles; // by zoom, x and y
    QString FAttribution;
};
