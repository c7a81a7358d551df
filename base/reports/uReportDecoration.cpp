#include "reports/uReportDecoration.h"

#include "settings/uAppSettingsObject.h"
#include "artwork/uQuilletArtwork.h"

#include <QPainter>

namespace {

// Pixels of the logos: sharp at the resolution of printers and image exports.
constexpr int LogoPixels = 512;

// The sibling product's logo: the program's logo in its colours (red and
// blue swapped).
QImage CorvaneLogo(const QImage &quillet)
{
    QImage logo = quillet.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < logo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(logo.scanLine(y));
        for (int x = 0; x < logo.width(); ++x)
            line[x] = qRgba(qBlue(line[x]), qGreen(line[x]), qRed(line[x]), qAlpha(line[x]));
    }
    return logo;
}

QImage InfoIcon()
{
    QImage icon(200, 200, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x6c, 0xc4));
    p.drawEllipse(QRectF(6, 6, 188, 188));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(86, 38, 28, 28));
    p.drawRoundedRect(QRectF(86, 80, 28, 84), 6, 6);
    return icon;
}

} // namespace

TReportDecoration ReportDecoration(TLanguageID)
{
    TReportDecoration d;
    d.AppLogoQuillet = QuilletLogo(LogoPixels).toImage();
    d.AppLogoCorvane = CorvaneLogo(d.AppLogoQuillet);
    d.InfoIcon = InfoIcon();
    // The footer text of the settings; none when it is empty.
    d.MakerAddress = AppSettings ? AppSettings->FReportFooterText.trimmed() : QString();
    return d;
}
