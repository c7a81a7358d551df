#pragma once
// Small helpers shared by every window. User-interface thread only.

#include <QColor>
#include <QString>

#include "artwork/uColors.h"

class QComboBox;
class QWidget;

// Puts the combo box's current text at the top of its item list: an equal
// item moves to the top and is selected, otherwise the text is inserted there
// and items are dropped from the end until at most maxItems remain
// (no limit when maxItems is negative).
void AddComboHistoryItem(QComboBox *combo, int maxItems);

// Opens url in the desktop's default program for it. With ask, the user is
// first asked to make sure the internet connection is up, and the URL is
// opened only when the answer is OK. False when it was not opened (declined,
// or the desktop has no program for it).
bool OpenURL(const QString &url, bool ask);

// Opens url like OpenURL without asking; when the desktop cannot open it (no
// browser, no mail program), says so in a message that shows the address
// (shownAddress, or url when empty) for the user to copy. False in that case.
bool OpenURLOrShowAddress(QWidget *parent, const QString &url, const QString &shownAddress = QString());

