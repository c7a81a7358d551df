/*
 * Red is the low byte and blue the third: 0x00332211 gives RGB (0x11, 0x22, 0x33).
 */
#include "artwork/uColors.h"

QColor ColorFromTColor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
