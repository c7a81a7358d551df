#pragma once
// Colours as the settings and the chart palette store them (0x00BBGGRR).

#include "routines/uGlobalRoutines.h"

#include <QColor>

// A settings or palette colour as a QColor.
QColor ColorFromTColor(TColor color);
