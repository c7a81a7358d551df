/*
 * A progress dialog for reloading a stored crawl, which is not modal. ShowProgress stores the
 * position and maximum, sets the bar and rewrites the label. Cancel, Escape and the close button
 * only set FCancelReloading, which the reload polls. ReloadProgressWindowHooks builds four
 * closures that share one holder. Show creates the window, Step forwards progress to it, Cancelled
 * reads its flag and Close frees it. The holder frees a window still open when the last copy of
 * the hooks goes.
 */
#include "mainwindow/ufrmLoadDatabaseProgress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// QProgressBar counts in int.
int BarValue(qint64 value)
{
    // QProgressBar counts in int, so values are clamped to the int range. For example,
    // 3,000,000,000 becomes 2,147,483,647 and −5 becomes 0.
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

TfrmLoadDatabaseProgress::TfrmLoadDatabaseProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoadDatabaseProgress"));
    setModal(false);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));

    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, this);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    QHBoxLayout *buttons = FWindowLanguage.CreateButtonRow(nullptr);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addWidget(pbProgress);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(btnCancel, &QPushButton::clicked, this, &TfrmLoadDatabaseProgress::btnCancelClick);

    // FormCreate: empty label, flag cleared.
    FCancelReloading = false;
    ApplyTexts();
}

void TfrmLoadDatabaseProgress::ShowProgress(qint64 position, qint64 maximum)
{
    FPosition = position;
    FMaximum = maximum;
    FProgressShown = true;
    pbProgress->setMaximum(BarValue(maximum));
    pbProgress->setValue(BarValue(position));
    ApplyTexts();
}

void TfrmLoadDatabaseProgress::btnCancelClick()
{
    FCancelReloading = true;
    btnCancel->setEnabled(false);
    // Lets the disabled button repaint while the reload keeps the thread busy.
    QCoreApplication::processEvents();
}

void TfrmLoadDatabaseProgress::reject()
{
    // The window is never hidden here, and a second Escape after cancelling does nothing.
    if (!FCancelReloading)
        btnCancelClick();
}

void TfrmLoadDatabaseProgress::ApplyTexts()
{
    btnCancel->setText(QCoreApplication::translate("uGlobalResStrings", "Cancel"));
    lblProgress->setText(FProgressShown ? QCoreApplication::translate("uGlobalResStrings", "loading dataset %1 of %2 ...")
                                              .arg(FPosition)
                                              .arg(FMaximum)
                                        : QString());
}

TReloadProgressHooks ReloadProgressWindowHooks(QWidget *parent)
{
    // Shared by the four hooks; frees a window that was never closed.
    struct TWindowHolder
    {
        QPointer<QWidget> Parent;
        QPointer<TfrmLoadDatabaseProgress> Window;
        // Window is a QPointer, so it is null if the parent already deleted the window, and
        // deleting null does nothing.
        ~TWindowHolder() { delete Window.data(); }
    };
    auto holder = std::make_shared<TWindowHolder>();
    holder->Parent = parent;

    TReloadProgressHooks hooks;
    hooks.Show = [holder](qint64 maximum) {
        // A repeated Show frees the earlier window before creating a new one.
        delete holder->Window.data();
        holder->Window = new TfrmLoadDatabaseProgress(holder->Parent);
        if (AppSettings)
            holder->Window->SetLanguage(AppSettings->FCurrentLanguageID);
        holder->Window->pbProgress->setMaximum(BarValue(maximum));
        holder->Window->pbProgress->setValue(0);
        holder->Window->show();
    };
    hooks.Step = [holder](qint64 position, qint64 maximum) {
        if (holder->Window)
            holder->Window->ShowProgress(position, maximum);
    };
    // Gives false before Show and after Close, when there is no window.
    hooks.Cancelled = [holder] { return holder->Window && holder->Window->FCancelReloading; };
    hooks.Close = [holder] {
        delete holder->Window.data();
        holder->Window = nullptr;
    };
    return hooks;
}
