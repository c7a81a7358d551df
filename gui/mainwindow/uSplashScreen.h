#pragma once
// The start-up picture with its list of progress lines; it closes by itself a
// few seconds after it was shown.

#include <QSplashScreen>
#include <QStringList>

class TSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    static constexpr int CloseAfterMilliseconds = 5000;

    explicit TSplashScreen(const QString &versionText);
    // Shows the picture and starts the timer that closes it.
    void ShowSplash();
    // Adds a progress line (in the language loaded when the line is added).
    void AddLine(const QString &text);
    const QStringList &Lines() const { return FLines; }

protected:
    void drawContents(QPainter *painter) override;

private:
    QStringList FLines;
};
