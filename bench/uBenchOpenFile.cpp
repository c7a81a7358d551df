// Opens a result database in the main window of the program as it starts
// (offscreen) and prints how long the list took to fill, then how long the
// columns read from the database (referring links, size, ...) took, and the
// peak memory of the process.
//
//   quillet-bench-openfile DATABASE

#include "quillet/uDesktopProgram.h"

#include "mainwindow/ufrmQuillet.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"
#include "resultview/uResultColumns.h"
#include "settings/uAppSettingsObject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTextStream>

#include <sys/resource.h>

#include <functional>

namespace {

bool WaitFor(const std::function<bool()> &done, qint64 milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

long PeakKB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.arguments().size() < 2) {
        QTextStream(stderr) << "usage: quillet-bench-openfile DATABASE\n";
        return 2;
    }
    const QString file = app.arguments().at(1);
    TDesktopProgram program;
    program.Start();
    TfrmQuillet &window = program.Window();
    // Nothing leaves the machine: every outside service on a closed port.
    for (QString *url : {&AppSettings->FMapTileServerURL, &AppSettings->FGeocodingServiceURL,
                         &AppSettings->FUpdateServerURL, &AppSettings->FGeoIpInfoServiceURL,
                         &AppSettings->FPageRankServiceURL})
        *url = QStringLiteral("http://127.0.0.1:9/");
    QElapsedTimer timer;
    timer.start();
    window.OpenResultFileArgument(file);
    const bool opened = WaitFor([] { return AppSettings->FAppMode == amIdle; }, 600000);
    const double listSeconds = timer.nsecsElapsed() / 1e9;
    const int rows = window.FResultModel->rowCount();
    out << QStringLiteral("main window  %1 s  list of %2 rows%3\n")
               .arg(listSeconds, 0, 'f', 2)
               .arg(rows)
               .arg(opened ? QString() : QStringLiteral("  NOT OPENED"));
    out.flush();
    // Every shown column that is read from the file.
    const bool columns = WaitFor(
        [&window] {
            for (int c = 0; c < ResultColumnCount; ++c)
                if (ResultColumnInfo(c).DBColumn && !window.vstQuilletResults->header()->isSectionHidden(c) &&
                    !window.FResultModel->ExtraValues().IsLoaded(c))
                    return false;
            return true;
        },
        600000);
    out << QStringLiteral("             %1 s  with the columns read from the file%2\n")
               .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 2)
               .arg(columns ? QString() : QStringLiteral("  NOT READ"));
    out << QStringLiteral("             peak memory %1 MB\n").arg(PeakKB() / 1024);
    return opened && columns ? 0 : 1;
}
