/*
 * Draws every picture with QPainter, so no image file or plugin is read. PaintLogo draws on a
 * 64-unit grid scaled into any target rectangle; the icon, the splash picture and the start page
 * picture all use it. Flag hands a painting callback a 32 x 20 pixmap and then frames the result.
 * The logo pixmaps, the start page picture and the flags start transparent. The splash picture is
 * covered edge to edge by its gradient instead.
 */
#include "artwork/uQuilletArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// The logo on a 64 x 64 grid: a blue tile, a small site tree and a golden quill.
void PaintLogo(QPainter &p, const QRectF &target)
{
    // The save and restore keep the scale, the pen and the brush from reaching the caller, which
    // still draws text afterwards in the splash and start page pictures.
    p.save();
    p.translate(target.topLeft());
    // One grid unit becomes target/64 pixels: a 120-pixel target gives 1.875 per unit. A target
    // that is not square stretches the logo.
    p.scale(target.width() / 64.0, target.height() / 64.0);
    p.setRenderHint(QPainter::Antialiasing);

    // The gradient runs over grid units, top to bottom, so it scales with the tile.
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x2b, 0x6c, 0xc4));
    tile.setColorAt(1, QColor(0x0d, 0x34, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    // The 2-unit inset leaves a transparent margin around the rounded tile.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The site tree: a root and three pages.
    p.setPen(QPen(QColor(255, 255, 255, 220), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The trunk runs from the root at y 16 down to the last branch at 46. Each branch at 26, 36
    // and 46 ends at x 26, where its page box begins.
    p.drawLine(QPointF(16, 18), QPointF(16, 46));
    for (qreal y : {26.0, 36.0, 46.0})
        p.drawLine(QPointF(16, y), QPointF(26, y));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    for (qreal y : {26.0, 36.0, 46.0})
        p.drawRoundedRect(QRectF(26, y - 3, 10, 6), 2, 2);

    // The quill.
    QPainterPath feather;
    feather.moveTo(22, 56);
    // Two curves run out to the tip at (56, 8) and back down. closeSubpath joins the end to the
    // start at (22, 56).
    feather.cubicTo(30, 40, 42, 22, 56, 8);
    feather.cubicTo(54, 24, 44, 40, 26, 52);
    feather.closeSubpath();
    p.setBrush(QColor(0xf2, 0xb7, 0x05));
    p.drawPath(feather);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Drawn after the fill so that it lies on top, reaching a little past the feather's lower end.
    p.drawLine(QPointF(20, 59), QPointF(50, 16));
    p.restore();
}

QPixmap Flag(const std::function<void(QPainter &, const QRectF &)> &paint)
{
    // The callback paints the whole 32 x 20 rectangle. The frame sits at half-pixel offsets so its
    // 1-pixel line falls on pixel centres inside the pixmap.
    QPixmap pixmap(32, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, 32, 20));
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 31, 19));
    return pixmap;
}

} // namespace

QPixmap QuilletLogo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    PaintLogo(p, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon QuilletIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QuilletLogo(size));
    return icon;
}

QPixmap SplashPicture(const QString &versionText)
{
    QPixmap pixmap(480, 380);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, 380);
    background.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    background.setColorAt(1, QColor(0xd9, 0xe4, 0xf2));
    p.fillRect(pixmap.rect(), background);
    // A 6-pixel stripe across the top edge.
    p.fillRect(QRect(0, 0, 480, 6), QColor(0x2b, 0x6c, 0xc4));
    PaintLogo(p, QRectF(30, 40, 120, 120));
    QFont title = p.font();
    title.setPointSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x0d, 0x34, 0x66));
    p.drawText(QRect(170, 60, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillet"));
    // The font is copied from the bold title font now set on the painter, so bold has to be
    // switched off again.
    QFont small = p.font();
    small.setPointSize(10);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(0x33, 0x44, 0x55));
    p.drawText(QRect(172, 110, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, versionText);
    p.drawText(QRect(172, 132, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Varnholt"));
    p.setPen(QColor(0x9a, 0xaa, 0xbb));
    p.drawLine(30, 195, 450, 195);
    return pixmap;
}

QPixmap StartPagePicture()
{
    QPixmap pixmap(360, 220);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The logo fills a 140-pixel square at the left, and the texts start to its right at x 165.
    PaintLogo(p, QRectF(10, 40, 140, 140));
    QFont title = p.font();
    title.setPointSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x0d, 0x34, 0x66));
    p.drawText(QRect(165, 70, 195, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillet"));
    QFont small = p.font();
    small.setPointSize(11);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(0x55, 0x66, 0x77));
    p.drawText(QRect(167, 118, 195, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Varnholt"));
    return pixmap;
}

QIcon GermanFlagIcon()
{
    return QIcon(Flag([](QPainter &p, const QRectF &r) {
        // Three equal bands: for the 20-pixel height each is about 6.67 pixels tall.
        const qreal h = r.height() / 3;
        p.fillRect(QRectF(r.left(), r.top(), r.width(), h), Qt::black);
        p.fillRect(QRectF(r.left(), r.top() + h, r.width(), h), QColor(0xdd, 0x00, 0x00));
        p.fillRect(QRectF(r.left(), r.top() + 2 * h, r.width(), h), QColor(0xff, 0xce, 0x00));
    }));
}

QIcon EnglishFlagIcon()
{
    return QIcon(Flag([](QPainter &p, const QRectF &r) {
        const QColor blue(0x01, 0x21, 0x69), red(0xc8, 0x10, 0x2e);
        p.fillRect(r, blue);
        // The red lines lie on top of the wider white diagonals. The cross follows: for 32 x 20
        // the white bands are 7 pixels wide about (16, 10), and the red bands inside them 4.
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(QPen(red, 1.5));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.fillRect(QRectF(r.center().x() - 3.5, r.top(), 7, r.height()), Qt::white);
        p.fillRect(QRectF(r.left(), r.center().y() - 3.5, r.width(), 7), Qt::white);
        p.fillRect(QRectF(r.center().x() - 2, r.top(), 4, r.height()), red);
        p.fillRect(QRectF(r.left(), r.center().y() - 2, r.width(), 4), red);
    }));
}
