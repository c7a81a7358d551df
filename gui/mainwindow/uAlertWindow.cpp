/*
 * Shows a frameless, always-on-top notice at the bottom right of the primary screen that neither
 * takes focus nor stays for long. ShowMessage sets the text, places the window, shows it and
 * starts a single-shot timer that hides it after HideAfterMilliseconds; a mouse click hides it at
 * once and stops the timer.
 */
#include "mainwindow/uAlertWindow.h"

#include "artwork/uQuilletArtwork.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TAlertWindow::TAlertWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("AlertWindow"));
    // Showing the panel must not pull focus away from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("#AlertWindow { background: #f4f7fb; border: 1px solid #2b6cc4; }"));
    // A plain QWidget paints the style sheet's background and border only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *icon = new QLabel(this);
    icon->setPixmap(QuilletLogo(40));
    FTitle = new QLabel(QStringLiteral("Quillet"), this);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FMessage = new QLabel(this);
    FMessage->setWordWrap(true);
    auto *text = new QVBoxLayout;
    text->addWidget(FTitle);
    text->addWidget(FMessage, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    setFixedSize(340, 96);
    FHideTimer.setSingleShot(true);
    FHideTimer.setInterval(HideAfterMilliseconds);
    connect(&FHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void TAlertWindow::ShowMessage(const QString &text)
{
    FMessage->setText(text);
    PlaceAtBottomRight();
    show();
    raise();
    // start() restarts a running timer, so each new message stays visible for the full 7.5
    // seconds.
    FHideTimer.start();
}

QString TAlertWindow::Text() const
{
    return FMessage->text();
}

void TAlertWindow::mousePressEvent(QMouseEvent *)
{
    FHideTimer.stop();
    hide();
}

void TAlertWindow::PlaceAtBottomRight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps its current position.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // This leaves a 16-pixel margin. For example, an area whose right edge is 1919 and a width of
    // 340 give x = 1563.
    move(area.right() - width() - 16, area.bottom() - height() - 16);
}
