#pragma once
// The three kinds of modal message box every window uses. All of them go
// through one function, so that a test can answer them without a person.
// User-interface thread only.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

enum TMessageKind { mkInformation, mkError, mkConfirmation };

// Shows text in a modal box of the kind with the given buttons and returns the
// button pressed.
QMessageBox::StandardButton ShowMessageDialog(QWidget *parent, TMessageKind kind, const QString &text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// When set, ShowMessageDialog calls this instead of showing a box.
using TMessageDialogHook =
    std::function<QMessageBox::StandardButton(TMessageKind kind, const QString &text, QMessageBox::StandardButtons buttons)>;
void SetMessageDialogHook(TMessageDialogHook hook);
