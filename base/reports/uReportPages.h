#pragma once
// Prepared report pages: each page is a list of drawing operations in layout
// units (96 per inch, origin at the paper's top left corner). One set of
// pages feeds the preview, the printer, every export and the saved-report
// file, so all of them show exactly the same thing. Text stays text (a PDF
// made from a page can be searched and copied).
//
// Our own display list rather than QPicture: a saved report is read back from
// a file that may come from anywhere, and this format is small enough to be
// checked field by field when it is loaded (uReportFile.h).

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// Layout units per inch; coordinates of layouts and pages are in these units.
constexpr double ReportUnitsPerInch = 96.0;
constexpr double ReportUnitsPerMM = ReportUnitsPerInch / 25.4;

enum TReportOpKind : quint8 { rokText = 1, rokFillRect = 2, rokLine = 3, rokPath = 4, rokImage = 5 };

// One drawing operation. Which fields count depends on Kind:
//  rokText     Position (left end of the baseline), Text, FontFamily, FontSize
//              (pixel size in layout units), Bold, Italic, Color
//  rokFillRect Rect, Color
//  rokLine     Position to EndPosition, LineWidth, Color
//  rokPath     Path (filled with Color when its alpha is above 0, outlined with
//              PenColor at LineWidth when LineWidth is above 0)
//  rokImage    Rect, Image
struct TReportOp
{
    TReportOpKind Kind = rokText;
    QPointF Position;
    QPointF EndPosition;
    QRectF Rect;
    QString Text;
    QString FontFamily;
    double FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    QColor Color;
    QColor PenColor;
    double LineWidth = 0;
    QPainterPath Path;
    QImage Image;

    bool operator==(const TReportOp &other) const;
};

// A colour as stored in saved reports: ARGB, 0 for no colour.
quint32 ReportColorValue(const QColor &color);

struct TReportPage
{
    std::vector<TReportOp> Ops;
    bool operator==(const TReportPage &other) const = default;
};

// Paper A4 portrait in layout units.
QSizeF A4PageSize();

struct TPreparedReport
{
    QSizeF PageSize = A4PageSize();
    // Shown as the document title of exports.
    QString Title;
    std::vector<TReportPage> Pages;
    // Names in [brackets] that neither the engine nor the resolver knew; they
    // printed empty. Not saved with the report (a diagnostic for layouts).
    QStringList UnresolvedNames;

    bool operator==(const TPreparedReport &other) const
    {
        return PageSize == other.PageSize && Title == other.Title && Pages == other.Pages;
    }
};

// Draws one page onto painter so that the page's layout rectangle fills
// target (in the painter's coordinates). Works on any paint device: screen
// images, printers, PDF writers.
void PaintReportPage(QPainter &painter, const TReportPage &page, const QSizeF &pageSize, const QRectF &target);

// The page as an image of the given width in pixels (height from the paper's
// proportions), white background.
QImage RenderReportPage(const TPreparedReport &report, int pageIndex, int widthPixels);

// All text of a page in drawing order, one operation per line (for tests and
// for searching).
QString ReportPageText(const TReportPage &page);
