/*
 * A paint device whose engine turns QPainter calls into report operations. The engine keeps the
 * pen, brush and transform from state updates. Each draw call maps its geometry through that
 * transform and appends one operation to the device's list, which TakeOps moves out with an
 * offset. At 96 dots per inch, sizes measured on the device come out in layout units.
 */
#include "reports/uReportRecorder.h"

#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>

#include <cmath>

// Records into its device's operation list. Every shape ends up as a path in
// device coordinates (the painter's transform applied), so that the replay
// needs no state beyond each operation.
class TReportRecorderEngine : public QPaintEngine
{
public:
    explicit TReportRecorderEngine(TReportRecorder *device) : QPaintEngine(QPaintEngine::AllFeatures), FDevice(device) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the changed parts of the state are copied, and these cached values are what every later
    // draw call uses.
    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            FPen = state.pen();
        if (flags & DirtyBrush)
            FBrush = state.brush();
        if (flags & DirtyTransform)
            FTransform = state.transform();
        if (flags & DirtyFont)
            FFont = state.font();
        if (flags & DirtyBrushOrigin)
            FBrushOrigin = state.brushOrigin();
    }

    void drawPath(const QPainterPath &path) override { AddPath(path, true); }

    // Polylines stay open and are only outlined, while polygons are closed and may be filled.
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override
    {
        if (pointCount <= 0)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < pointCount; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        AddPath(path, mode != PolylineMode);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        if (image.isNull())
            return;
        TReportOp op;
        op.Kind = rokImage;
        // mapRect gives the bounding box of the mapped rectangle in device coordinates.
        op.Rect = FTransform.mapRect(r);
        op.Image = image.copy(sr.toAlignedRect()).convertToFormat(QImage::Format_ARGB32);
        FDevice->FOps.push_back(std::move(op));
    }

    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        const QString text = textItem.text();
        // Items made only of whitespace draw nothing and are dropped.
        if (text.trimmed().isEmpty())
            return;
        const QFont font = textItem.font();
        // Pixel size on this device (96 per inch), then the painter's scale.
        double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * ReportUnitsPerInch / 72.0;
        // The square root of the absolute determinant is the mean scale. For example, 12 pt is 16
        // units, and under a 2× scale (determinant 4) it becomes 32.
        size *= std::sqrt(std::abs(FTransform.determinant()));
        TReportOp op;
        op.Kind = rokText;
        op.Position = FTransform.map(p);
        op.Text = text;
        op.FontFamily = font.family();
        op.FontSize = size;
        op.Bold = font.bold();
        op.Italic = font.italic();
        op.Color = FPen.color();
        FDevice->FOps.push_back(std::move(op));
    }

    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &) override
    {
        drawPixmap(r, pixmap, QRectF(pixmap.rect()));
    }

private:
    void AddPath(const QPainterPath &path, bool fill)
    {
        // A transparent brush or pen counts as none, and if neither is left the shape is not
        // recorded.
        const bool hasBrush = fill && FBrush.style() != Qt::NoBrush && FBrush.color().alpha() > 0;
        const bool hasPen = FPen.style() != Qt::NoPen && FPen.color().alpha() > 0;
        if (!hasBrush && !hasPen)
            return;
        TReportOp op;
        op.Kind = rokPath;
        op.Path = FTransform.map(path);
        // A transparent Color is what PaintReportPage reads as no fill.
        if (hasBrush)
            op.Color = FBrush.color();
        else
            op.Color = QColor(0, 0, 0, 0);
        if (hasPen) {
            // A cosmetic pen (width 0) is one device pixel wide.
            const double scale = FPen.isCosmetic() ? 1.0 : std::sqrt(std::abs(FTransform.determinant()));
            op.LineWidth = std::max(FPen.widthF(), FPen.isCosmetic() ? 1.0 : 0.0) * scale;
            // A width of 0 would replay as no outline, so it becomes 1.
            if (op.LineWidth <= 0)
                op.LineWidth = 1.0;
            op.PenColor = FPen.color();
        }
        FDevice->FOps.push_back(std::move(op));
    }

    TReportRecorder *FDevice;
    QPen FPen;
    QBrush FBrush;
    QFont FFont;
    QTransform FTransform;
    QPointF FBrushOrigin;
};

// The engine keeps a pointer back to this device and is owned by it, so it lives exactly as long
// as the device.
TReportRecorder::TReportRecorder(const QSizeF &size)
    : FSize(size), FEngine(std::make_unique<TReportRecorderEngine>(this))
{
}

TReportRecorder::~TReportRecorder() = default;

QPaintEngine *TReportRecorder::paintEngine() const
{
    return FEngine.get();
}

std::vector<TReportOp> TReportRecorder::TakeOps(const QPointF &offset)
{
    // Moving out leaves FOps valid but unspecified, so it is cleared for the next drawing.
    std::vector<TReportOp> ops = std::move(FOps);
    FOps.clear();
    // Every position field is moved whatever the kind, since fields a kind does not use are
    // ignored at replay.
    for (TReportOp &op : ops) {
        op.Position += offset;
        op.EndPosition += offset;
        op.Rect.translate(offset);
        if (!op.Path.isEmpty())
            op.Path.translate(offset);
    }
    return ops;
}

int TReportRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        // Sizes round up. For example, 641.5 units report 642 pixels, and 641 units are 641 / 3.78
        // ≈ 169.6 mm, reported as 170.
        return int(std::ceil(FSize.width()));
    case PdmHeight:
        return int(std::ceil(FSize.height()));
    case PdmWidthMM:
        return int(std::ceil(FSize.width() / ReportUnitsPerMM));
    case PdmHeightMM:
        return int(std::ceil(FSize.height() / ReportUnitsPerMM));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(ReportUnitsPerInch);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}
