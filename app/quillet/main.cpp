// quillet: the desktop program.

#include "routines/uDateTimeTexts.h"
#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "common/uMessageDialogs.h"
#include "artwork/uQuilletArtwork.h"
#include "mainwindow/uSplashScreen.h"
#include "mainwindow/ufrmQuillet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char **argv)
{
    CacheLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillet"));
    QApplication::setWindowIcon(QuilletIcon());

    // "quillet FILE" opens a stored crawl, as "Open analysis database" would.
    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Quillet, a website crawler"));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(QStringLiteral("file"), QStringLiteral("a result database (.db) to open"),
                                    QStringLiteral("[file]"));
    arguments.process(app);
    const QString fileToOpen = arguments.positionalArguments().value(0);

    // Creating the window creates the controller and the settings and shows
    // the default language; the stored one follows once the settings are read.
    TfrmQuillet frmQuillet;

    QString version = GetFileVersionText(QCoreApplication::applicationFilePath());
    if (version.isEmpty())
        version = GlobalResString("no version information");
    TSplashScreen splash(QStringLiteral("Version ") + version);
    splash.ShowSplash();

    frmQuillet.StartUp(&splash);
    frmQuillet.CheckForUpdates(&splash);
    frmQuillet.show();
    frmQuillet.repaint();

    // Reference databases that are missing or unreadable are named once, over
    // the window; the program goes on without their lists.
    QStringList problems;
    for (const EReferenceDataError &problem : AppSettings->ReferenceDataProblems())
        problems << problem.Text();
    if (!problems.isEmpty())
        QTimer::singleShot(0, &frmQuillet, [&frmQuillet, problems] {
            ShowMessageDialog(&frmQuillet, mkError, problems.join(QStringLiteral("\n\n")));
        });
    // Once the window is up: the question whether to update now.
    QTimer::singleShot(0, &frmQuillet, &TfrmQuillet::FormShow);
    if (!fileToOpen.isEmpty())
        QTimer::singleShot(0, &frmQuillet, [&frmQuillet, fileToOpen] { frmQuillet.OpenResultFileArgument(fileToOpen); });
    return app.exec();
}
