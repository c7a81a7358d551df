// Drives the real image download window (offscreen) through its five steps
// for a crawl's result database, as a user would: every image type the crawl
// met, ticked; the files go below DESTINATION. Prints the window's log and
// ends with 0 when the download finished without a cancel. Used to check a
// real crawl's images against their originals (see README, "Image download").
//
//   QT_QPA_PLATFORM=offscreen download-images-driver DATABASE HOST DESTINATION [SCREENSHOTS]

#include "application/uApplicationServices.h"
#include "settings/uAppSettingsObject.h"
#include "common/uMessageDialogs.h"
#include "resultdb/uResultDBReader.h"
#include "imagedownload/ufrmDownloadImages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        err << "Usage: download-images-driver DATABASE HOST DESTINATION [SCREENSHOTS]" << Qt::endl;
        return 2;
    }
    // The services as the program makes them, config.adf read.
    TApplicationServices services(TApplicationServicesOptions{});
    SetMessageDialogHook([&err](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
        err << text << Qt::endl;
        return QMessageBox::Ok;
    });

    QStringList mimeTypes;
    try {
        TResultDBReader reader(args[0], AppSettings->FDatabasePassword);
        reader.ForEachRow(QStringLiteral("SELECT DISTINCT MIMETYPE FROM AnalyseResultURLTable WHERE MIMETYPE IS NOT NULL"),
                          {}, [&mimeTypes](const QSqlQuery &q) {
                              mimeTypes << q.value(0).toString();
                              return true;
                          });
    } catch (const std::exception &e) {
        err << "The result database cannot be read: " << e.what() << Qt::endl;
        return 1;
    }

    // As the crawl keeps its list: sorted, each type once.
    mimeTypes.removeDuplicates();
    mimeTypes.sort();

    TfrmDownloadImages window;
    window.DBFileName = args[0];
    window.MimeTypeList = mimeTypes;
    window.HostName = args[1];
    window.show();
    QCoreApplication::processEvents();
    window.edDestinationFolder->setText(args[2]);
    const QString screenshots = args.value(3);
    const auto shoot = [&window, &screenshots](const char *name) {
        if (screenshots.isEmpty())
            return;
        QDir().mkpath(screenshots);
        QCoreApplication::processEvents();
        window.grab().save(QDir(screenshots).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    const char *steps[] = {"download-crawl-welcome", "download-crawl-mimetypes", "download-crawl-destination"};
    for (const char *step : steps) {
        shoot(step);
        window.btnNext->click();
    }
    QElapsedTimer timer;
    timer.start();
    bool progressShot = false;
    while (window.CurrentPage() != TfrmDownloadImages::wpFinished && window.isVisible() && timer.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!progressShot && timer.elapsed() > 100) {
            shoot("download-crawl-progress");
            progressShot = true;
        }
    }
    shoot("download-crawl-finished");
    out << window.memLOG->toPlainText() << Qt::endl;
    const bool finished = window.CurrentPage() == TfrmDownloadImages::wpFinished && !window.Cancelled;
    return finished ? 0 : 1;
}
