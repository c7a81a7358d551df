// Opens the detail windows offscreen on a result database and prints how long
// each took to fill, as the main window would open them.
//
//   quillet-bench-detailwindows DATABASE START_URL [URL ...]
//
// For every URL (the start URL first) the link data window is filled and
// shown; then the domain data window once. Prints one line per window:
// seconds, the URL, the referring pages (all, and the rows shown at first) and
// the linked rows. With QUILLET_SCREENSHOTS set
// to a folder, every shown page of every window is saved there as a picture.

#include "application/uApplicationServices.h"
#include "settings/uAppSettingsObject.h"
#include "resultdb/uResultDBReader.h"
#include "detailwindows/ufrmExtendedDomainData.h"
#include "detailwindows/ufrmExtendedLinkData.h"
#include "detailwindows/uDetailWidgets.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTreeWidget>

namespace {

void SavePages(QWidget *window, QTabWidget *tabs, const QString &prefix)
{
    const QString folder = qEnvironmentVariable("QUILLET_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        window->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, prefix, tabs->widget(i)->objectName()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: quillet-bench-detailwindows DATABASE START_URL [URL ...]\n";
        return 2;
    }
    TApplicationServicesOptions options;
    options.LoadSettings = false;
    TApplicationServices services(options);
    AppSettings->FCurrentLanguageID = lIdEnglish;
    // The map's services stay off the network: a closed port on loopback.
    AppSettings->FMapTileServerURL = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
    AppSettings->FGeocodingServiceURL = QStringLiteral("http://127.0.0.1:9/search");
    const QString file = args[1], start = args[2];
    QStringList urls = args.mid(2);
    int failures = 0;
    for (const QString &url : urls) {
        QString mime;
        qint64 id = -1;
        {
            TResultDBReader db(file);
            if (const auto row = db.URLRowByURL(url, {QStringLiteral("ID"), QStringLiteral("MIMETYPE")})) {
                id = row->value(QStringLiteral("ID")).toLongLong();
                mime = row->value(QStringLiteral("MIMETYPE")).toString();
            }
        }
        QElapsedTimer timer;
        timer.start();
        TfrmExtendedLinkData window;
        const bool found = window.ShowLinkData(id, url, start, mime, file);
        window.show();
        QCoreApplication::processEvents();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const TValueLabel *referring = window.Value(QStringLiteral("lblReferingLinks"));
        out << QStringLiteral("link data    %1 s  %2  (%3 referring, %4 shown, %5 linked)%6\n")
                   .arg(seconds, 0, 'f', 3)
                   .arg(url)
                   .arg(referring ? referring->Value() : QStringLiteral("?"))
                   .arg(window.lvParentSites->topLevelItemCount())
                   .arg(window.lvLinkedSites->topLevelItemCount())
                   .arg(found ? QString() : QStringLiteral("  NOT FOUND"));
        out.flush();
        failures += found ? 0 : 1;
        SavePages(&window, window.pcLinkData,
                  QStringLiteral("linkdata%1").arg(urls.indexOf(url)));
    }
    QElapsedTimer timer;
    timer.start();
    TfrmExtendedDomainData domain;
    const bool found = domain.ShowDomainData(file, start);
    domain.show();
    QCoreApplication::processEvents();
    out << QStringLiteral("domain data  %1 s  %2%3\n")
               .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 3)
               .arg(start)
               .arg(found ? QString() : QStringLiteral("  NO DOMAIN ROW"));
    SavePages(&domain, domain.pcDomainData, QStringLiteral("domaindata"));
    return failures == 0 && found ? 0 : 1;
}
