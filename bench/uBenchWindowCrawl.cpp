// Benchmark: a whole crawl in the real main window (offscreen), with a probe
// on the user-interface thread that measures how long the thread is kept from
// running its timers. The window must never stall for more than 100 ms.
//
//   QT_QPA_PLATFORM=offscreen quillet-bench-window URL [THREADS]
//
// Outside services point at a closed port on 127.0.0.1.

#include "application/uApplicationServices.h"
#include "common/uMessageDialogs.h"
#include "mainwindow/ufrmQuillet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL [THREADS]\n", argv[0]);
        return 2;
    }
    SetMessageDialogHook([](TMessageKind, const QString &text, QMessageBox::StandardButtons buttons) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    TApplicationServices services(TApplicationServicesOptions{});
    TfrmQuillet window(services.Session());
    window.StartUp(nullptr);
    const QString closed = QStringLiteral("127.0.0.1:9");
    AppSettings->FNumberOfThreads = argc > 2 ? QByteArray(argv[2]).toInt() : 10;
    AppSettings->FThreadCreationDelay = 0;
    AppSettings->FLOGMode = 0;
    AppSettings->FPageRankServiceURL = QStringLiteral("http://127.0.0.1:9/tbr");
    AppSettings->FGeoIpInfoServiceURL = QStringLiteral("http://127.0.0.1:9/");
    AppSettings->FDNSServer = closed;
    AppSettings->FWhoisServer = closed;
    AppSettings->FWhoisServerDE = closed;
    window.show();

    // The probe: a timer that should fire every 5 ms; each gap between two
    // firings beyond that is time the thread could not run.
    std::vector<qint64> gaps;
    struct TStall {
        qint64 When, Length; // ms after the crawl started
        qint64 Monotonic;    // ms of the system's monotonic clock, to find it in a profile
    };
    std::vector<TStall> stalls; // gaps over 100 ms
    QElapsedTimer clock;
    qint64 last = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000000;
        if (last >= 0) {
            gaps.push_back(now - last);
            if (now - last > 100)
                stalls.push_back({last, now - last, clock.msecsSinceReference() + last});
        }
        last = now;
    });

    bool started = false;
    QElapsedTimer crawl;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!started && AppSettings->FAppMode == amAnalysing) {
            started = true;
            crawl.start();
            clock.start();
            probe.start(5);
        } else if (started && AppSettings->FAppMode == amIdle) {
            // The crawl is over; what quitting costs (the window frees its
            // records and saves its settings) is not part of it.
            probe.stop();
            app.quit();
        }
    });
    watch.start(20);
    QTimer::singleShot(0, [&] {
        window.cbURL->setEditText(QString::fromLocal8Bit(argv[1]));
        window.acGetSiteStructure->trigger();
    });
    app.exec();
    probe.stop();

    for (const TStall &stall : stalls)
        std::printf("stall of %lld ms at %.2f s (monotonic clock %.3f s)\n", qlonglong(stall.Length),
                    stall.When / 1000.0, stall.Monotonic / 1000.0);
    std::sort(gaps.begin(), gaps.end());
    const qint64 worst = gaps.empty() ? 0 : gaps.back();
    const auto over = std::count_if(gaps.begin(), gaps.end(), [](qint64 g) { return g > 100; });
    const qint64 p99 = gaps.empty() ? 0 : gaps[size_t(double(gaps.size() - 1) * 0.99)];
    std::printf("window crawl: %.1f s, %zu probe ticks, longest stall %lld ms, 99th percentile %lld ms, "
                "%lld stalls over 100 ms (target: none)\n",
                crawl.elapsed() / 1000.0, gaps.size(), qlonglong(worst), qlonglong(p99), qlonglong(over));
    return over == 0 ? 0 : 1;
}
