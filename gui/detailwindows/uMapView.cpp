/*
 * Keeps a map centre, a zoom, a credits text and a hash of tile images, and each setter stores its
 * value and schedules a repaint. paintEvent fills the background, then draws each cached tile that
 * TilesForView names for the centre, zoom and widget size, at the point TileOrigin gives for it.
 * After the tiles come a pin at the widget's middle and the credits box in the bottom-right
 * corner. Nothing past the background is drawn until a centre is set, and the pin and credits
 * appear only once the cache holds at least one tile.
 */
#include "detailwindows/uMapView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Zoom fills the top 8 bits, and x and y keep their low 28 bits each. For example, zoom 11, x
// 1000, y 600 gives (11 << 56) | (1000 << 28) | 600.
quint64 TileKey(int zoom, int x, int y)
{
    return (quint64(quint8(zoom)) << 56) | (quint64(quint32(x) & 0xFFFFFFF) << 28) | quint64(quint32(y) & 0xFFFFFFF);
}

} // namespace

TMapView::TMapView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(320, 240);
    // Qt skips erasing before a paint, which is why paintEvent fills the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMapView::Clear()
{
    // Zoom and credits text are kept, and only the place and its tiles go.
    FCentre.reset();
    FTiles.clear();
    update();
}

void TMapView::SetCentre(double latitude, double longitude)
{
    FCentre = TGeoPoint{latitude, longitude};
    update();
}

void TMapView::AddTile(int zoom, int x, int y, const QImage &image)
{
    // A tile already stored under the same zoom, x and y is replaced.
    FTiles.insert(TileKey(zoom, x, y), image);
    update();
}

void TMapView::SetZoom(int zoom)
{
    FZoom = zoom;
    update();
}

void TMapView::SetAttribution(const QString &text)
{
    FAttribution = text;
    update();
}

void TMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!FCentre)
        return;
    for (const TMapTile &tile : TilesForView(*FCentre, FZoom, size())) {
        const auto it = FTiles.constFind(TileKey(tile.Zoom, tile.X, tile.Y));
        // Tiles not loaded yet are skipped, and the background shows in their place.
        if (it != FTiles.constEnd())
            painter.drawImage(TileOrigin(tile, *FCentre, size()), *it);
    }
    if (FTiles.isEmpty())
        return;
    // The marker: a pin whose tip is on the place.
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(width() / 2.0, height() / 2.0);
    QPainterPath pin;
    pin.moveTo(tip);
    // The left flank curves up from the tip to (-12, -26), where the head's circle begins.
    pin.cubicTo(tip + QPointF(-4, -10), tip + QPointF(-12, -16), tip + QPointF(-12, -26));
    // The circle has radius 12 and its centre at (0, -26). The arc starts at 180 degrees and
    // sweeps -180, which runs over the top to (+12, -26).
    pin.arcTo(QRectF(tip.x() - 12, tip.y() - 38, 24, 24), 180, -180);
    pin.cubicTo(tip + QPointF(12, -16), tip + QPointF(4, -10), tip);
    painter.setPen(QPen(QColor(120, 0, 0), 1.5));
    painter.setBrush(QColor(220, 40, 30));
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    // The white dot has radius 4.5 and its centre at (0, -26), the centre of the head's circle.
    painter.drawEllipse(QRectF(tip.x() - 4.5, tip.y() - 30.5, 9, 9));
    if (!FAttribution.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        painter.setFont(small);
        // Padded by 4 pixels left and right and 1 pixel above and below, so the box is 8 wider and
        // 2 taller than the text.
        const QRect text = painter.fontMetrics().boundingRect(FAttribution).adjusted(-4, -1, 4, 1);
        const QRect box(width() - text.width(), height() - text.height(), text.width(), text.height());
        // An alpha of 200 out of 255 lets the map show faintly through the credits.
        painter.fillRect(box, QColor(255, 255, 255, 200));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, FAttribution);
    }
}
