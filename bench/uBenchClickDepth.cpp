// Benchmark: the click depths a crawl stores when it ends, worked out again
// on a crawled result database (a copy: CLICKDEPTH is written).
//
//   quillet-bench-clickdepth DATABASE START_URL [RUNS]
//
// Prints the time of reading the link graph, of the breadth-first walk and of
// writing the depths, for each run.

#include "engine/uStoredClickDepths.h"
#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uProgramDatabases.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATABASE START_URL [RUNS]\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString start = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 1;
    const QString password = QString::fromLatin1(DefaultDatabasePassword);
    ConnectionDefinitions::Apply(ProgramDatabases::Definition(QStringLiteral("bench"), file, password));
    for (int run = 0; run < runs; ++run) {
        const auto stored = StoreClickDepths(file, password, start, QStringLiteral("bench"));
        if (!stored.Ok()) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(stored.Error()));
            return 1;
        }
        const TStoredClickDepths &f = stored.Value();
        std::printf("%lld rows, %lld links: read %lld ms, walk %lld ms, write %lld ms\n", f.Rows, f.Links, f.ReadMs,
                    f.ComputeMs, f.WriteMs);
    }
    return 0;
}
