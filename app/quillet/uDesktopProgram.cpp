#include "quillet/uDesktopProgram.h"

#include "common/uMessageDialogs.h"
#include "localisation/uGlobalResStrings.h"
#include "mainwindow/uSplashScreen.h"
#include "mainwindow/ufrmQuillet.h"
#include "routines/uGlobalRoutines.h"
#include "settings/uAppSettingsObject.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

TApplicationServicesOptions DesktopOptions()
{
    TApplicationServicesOptions options;
    options.SaveOnExit = true;
    options.FTPConnections = true;
    options.InterruptSignals = true;
    return options;
}

} // namespace

TDesktopProgram::TDesktopProgram()
    : FServices(std::make_unique<TApplicationServices>(DesktopOptions())),
      FWindow(std::make_unique<TfrmQuillet>(FServices->Session()))
{
    QObject::connect(FServices.get(), &TApplicationServices::InterruptRequested, FWindow.get(),
                     [this] { QuitOnInterrupt(); });
}

void TDesktopProgram::QuitOnInterrupt()
{
    // Nobody is there to answer: open boxes and dialogs end as cancelled.
    for (int i = 0; i < 16; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    // A crawl ends as a cancelled one (its file gets its statistics row); the
    // window then quits the program, whose end writes the settings.
    FWindow->CloseWithoutAsking();
}

TDesktopProgram::~TDesktopProgram()
{
    FSplash.reset();
    FWindow.reset();
    FServices.reset();
}

void TDesktopProgram::Start(const QString &fileToOpen)
{
    QString version = GetFileVersionText(QCoreApplication::applicationFilePath());
    if (version.isEmpty())
        version = GlobalResString("no version information");
    FSplash = std::make_unique<TSplashScreen>(QStringLiteral("Version ") + version);
    FSplash->ShowSplash();

    TfrmQuillet &window = *FWindow;
    window.StartUp(FSplash.get());
    window.CheckForUpdates(FSplash.get());
    window.show();
    window.repaint();

    // Reference databases that are missing or unreadable are named once, over
    // the window; the program goes on without their lists.
    // The splash screen stays on top: a box shown at start-up would hide behind it.
    const auto closeSplash = [this] {
        if (FSplash)
            FSplash->close();
    };
    const QStringList problems = FServices->ReferenceDataProblems();
    if (!problems.isEmpty())
        QTimer::singleShot(0, &window, [&window, problems, closeSplash] {
            closeSplash();
            ShowMessageDialog(&window, mkError, problems.join(QStringLiteral("\n\n")));
        });
    // Once the window is up: the question whether to update now.
    QTimer::singleShot(0, &window, [&window, closeSplash] {
        if (AppSettings && AppSettings->UpdateAvailable)
            closeSplash();
        window.FormShow();
    });
    if (!fileToOpen.isEmpty())
        QTimer::singleShot(0, &window, [&window, fileToOpen] { window.OpenResultFileArgument(fileToOpen); });
}
