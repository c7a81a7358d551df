// Benchmark: looking up URLs of a crawled result database by their text, as
// the detail windows, the reports and the image download do.
//
//   quillet-bench-lookup DATABASE [COUNT]
//
// Takes COUNT URLs spread over the file (1000 by default), then times finding
// each one's row, and the link rows that point to it, through the reader.

#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uResultDBReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATABASE [COUNT]\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    try {
        TResultDBReader db(file);
        const qint64 rows = db.URLRowCount();
        QStringList urls;
        const qint64 step = std::max<qint64>(1, rows / std::max(1, count));
        db.ForEachRow(QStringLiteral("SELECT ID, URL FROM AnalyseResultURLTable ORDER BY ID"), {},
                      [&](const QSqlQuery &query) {
                          if (query.value(0).toLongLong() % step == 0)
                              urls << query.value(1).toString();
                          return urls.size() < count;
                      });
        QElapsedTimer timer;
        timer.start();
        int found = 0;
        for (const QString &url : urls)
            found += db.URLRowByURL(url, {QStringLiteral("ID"), QStringLiteral("HTTPSTATUS")}).has_value();
        const double rowSeconds = timer.nsecsElapsed() / 1e9;
        timer.restart();
        qint64 links = 0;
        for (const QString &url : urls)
            links += qint64(db.LinkRowsTo(url, {QStringLiteral("PARENTURL")}).size());
        const double linkSeconds = timer.nsecsElapsed() / 1e9;
        std::printf("indexed: %s\n", db.HasURLIndex() ? "yes" : "no");
        std::printf("url rows:    %d of %lld URLs found in %.3f s (target: 1000 in under 0.5 s)\n", found,
                    qlonglong(urls.size()), rowSeconds);
        std::printf("link rows:   %lld rows pointing to them found in %.3f s\n", qlonglong(links), linkSeconds);
        return found == urls.size() ? 0 : 1;
    } catch (const EDatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
