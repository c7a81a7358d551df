/*
 * Draws the start-up picture, built from the version text, and writes the progress lines into a
 * fixed rectangle on it. ShowShow arms a single-shot close timer. AddLine repaints and runs
 * pending events at once, so each line shows while start-up work holds the thread.
 */
#include "mainwindow/uSplashScreen.h"

#include "artwork/uQuilletArtwork.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

namespace {
// Where the progress lines go on the picture.
const QRect LinesArea(33, 210, 230, 150);
} // namespace

TSplashScreen::TSplashScreen(const QString &versionText)
    : QSplashScreen(SplashPicture(versionText), Qt::WindowStaysOnTopHint)
{
}

void TSplashScreen::ShowSplash()
{
    show();
    QTimer::singleShot(CloseAfterMilliseconds, this, &QWidget::close);
    QApplication::processEvents();
}

void TSplashScreen::AddLine(const QString &text)
{
    FLines << text;
    repaint();
    QApplication::processEvents();
}

void TSplashScreen::drawContents(QPainter *painter)
{
    QFont font = painter->font();
    font.setPointSize(10);
    painter->setFont(font);
    painter->setPen(QColor(0x22, 0x33, 0x44));
    const int lineHeight = QFontMetrics(font).height() + 4;
    int y = LinesArea.top();
    for (const QString &line : FLines) {
        // A line that would reach past the rectangle's bottom is dropped, along with every later
        // one. If lines are 18 pixels high, they start at 210, 228, … up to 336; the next would
        // end at 372, which is past 359.
        if (y + lineHeight > LinesArea.bottom())
            break;
        painter->drawText(QRect(LinesArea.left(), y, LinesArea.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          line);
        y += lineHeight;
    }
}
