/*
 * Helpers used by the windows: a combo-box history that keeps the latest entry on top, and opening
 * a URL on the desktop, either after a connection prompt or, when that fails, with a message that
 * shows the address. OpenURLOrShowAddress builds on OpenURL and ShowMessageDialog.
 */
#include "common/uGlobalUIRoutines.h"

#include "common/uMessageDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QUrl>
#include <QVariant>

void AddComboHistoryItem(QComboBox *combo, int maxItems)
{
    if (!combo)
        return;
    const QString text = combo->currentText();
    // The match is exact and case-sensitive, so "Foo" and "foo" stay two entries. Index 0 means
    // the text is already on top, so nothing moves.
    const int existing = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing > 0) {
        const QIcon icon = combo->itemIcon(existing);
        const QVariant data = combo->itemData(existing);
        // Icon and data are read before the item is removed, so the moved entry keeps them. For
        // example, items A,B,C with the text B become B,A,C.
        combo->removeItem(existing);
        combo->insertItem(0, icon, text, data);
    } else if (existing < 0) {
        combo->insertItem(0, text);
        // The limit is applied only when a new item is inserted. With maxItems 3, inserting D into
        // A,B,C gives D,A,B,C and then D,A,B.
        if (maxItems >= 0) {
            while (combo->count() > maxItems)
                combo->removeItem(combo->count() - 1);
        }
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    // Removing or moving the current item may have replaced what the user typed.
    if (combo->isEditable())
        combo->setEditText(text);
}

bool OpenURL(const QString &url, bool ask)
{
    if (ask) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            QApplication::activeWindow(),
            QCoreApplication::translate("uGlobalResStrings", "Establish Internet Connection"),
            QCoreApplication::translate("uGlobalResStrings",
                                        "Please make sure that the connection to your internet provider is "
                                        "established, if the connection cannot be established automaticly."),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        // Any answer but OK returns false without trying to open the URL.
        if (answer != QMessageBox::Ok)
            return false;
    }
    // Accepts what a user would type as well: a bare host gets "http://",
    // a local path becomes a file URL.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool OpenURLOrShowAddress(QWidget *parent, const QString &url, const QString &shownAddress)
{
    if (OpenURL(url, false))
        return true;
    ShowMessageDialog(parent, mkInformation,
                      QCoreApplication::translate("uGlobalUIRoutines",
                                                  "The address could not be opened on this desktop. You can open it "
                                                  "yourself:") +
                          QStringLiteral("\n\n") + (shownAddress.isEmpty() ? url : shownAddress));
    return false;
}

