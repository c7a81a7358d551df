// quillet: the desktop program.

#include "artwork/uQuilletArtwork.h"
#include "quillet/uDesktopProgram.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    // Logout, a service stop or Ctrl-C end the program in order (see TDesktopProgram).
    TApplicationServices::PrepareProcess(true);
    QApplication app(argc, argv);
    TApplicationServices::SetIdentity();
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

    TDesktopProgram program;
    program.Start(arguments.positionalArguments().value(0));
    return app.exec();
}
