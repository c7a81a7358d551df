/*
 * Every modal message passes through ShowMessageDialog. When a hook is installed with
 * SetMessageDialogHook, the message goes to the hook; otherwise a QMessageBox is shown whose icon
 * and title depend on the message kind.
 */
#include "common/uMessageDialogs.h"

#include <QCoreApplication>

namespace {

TMessageDialogHook &Hook()
{
    // A function-local static is built on first use, so setting the hook does not depend on the
    // order in which globals start. The hook starts empty.
    static TMessageDialogHook hook;
    return hook;
}

} // namespace

void SetMessageDialogHook(TMessageDialogHook hook)
{
    Hook() = std::move(hook);
}

QMessageBox::StandardButton ShowMessageDialog(QWidget *parent, TMessageKind kind, const QString &text,
                                              QMessageBox::StandardButtons buttons)
{
    // When a hook is set, parent is ignored and no box appears.
    if (Hook())
        return Hook()(kind, text, buttons);
    QMessageBox box(parent);
    switch (kind) {
    case mkInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QCoreApplication::translate("uGlobalResStrings", "Information"));
        break;
    case mkError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QCoreApplication::translate("uGlobalResStrings", "Error"));
        break;
    case mkConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QCoreApplication::translate("uGlobalResStrings", "Confirmation"));
        break;
    }
    box.setText(text);
    // Addresses and file names in a message can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setStandardButtons(buttons);
    return QMessageBox::StandardButton(box.exec());
}
