#pragma once
// The notification panel: a small window at the bottom right of the screen,
// above every other window, that shows the latest message and hides itself
// after a while. A new message replaces the one shown.

#include <QTimer>
#include <QWidget>

class QLabel;

class TAlertWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HideAfterMilliseconds = 7500;

    explicit TAlertWindow(QWidget *parent = nullptr);
    // Shows text as the panel's message and restarts the hide timer.
    void ShowMessage(const QString &text);
    QString Text() const;
    QTimer &HideTimer() { return FHideTimer; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void PlaceAtBottomRight();

    QLabel *FTitle;
    QLabel *FMessage;
    QTimer FHideTimer;
};
