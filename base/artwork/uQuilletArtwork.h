#pragma once
// The program's pictures, drawn in code so that they need no image plugin:
// the logo (the same design as app/quillet/quillet.svg), the splash picture,
// the picture of the empty start page and the two language flags.

#include <QIcon>
#include <QPixmap>
#include <QString>

QIcon QuilletIcon();
QPixmap QuilletLogo(int size);
QPixmap SplashPicture(const QString &versionText);
QPixmap StartPagePicture();
QIcon GermanFlagIcon();
QIcon EnglishFlagIcon();
