// The main window's result list on a big crawl: fills the real list (offscreen)
// with N records (100 000 unless given), then times sorting by a record column
// and by database columns, filtering by status class and by text, applying the
// filter again as a crawl does, and reading the database columns' values from
// a result database of N rows with 3 links per row, as the window does after a
// crawl. Prints one line per step; the window stays responsive when each step
// takes well under a second.
//
//   QT_QPA_PLATFORM=offscreen build/bench/quillet-bench-resultview [rows]

#include "settings/uAppSettingsObject.h"
#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBSchema.h"
#include "resultview/uResultExtraValues.h"
#include "mainwindow/uResultTreeView.h"
#include "mainwindow/uResultViewModel.h"
#include "resultdb/uURLRowWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the step synchronously and converts the nanosecond timer to milliseconds, so steps shorter
// than a millisecond still show a fraction.
double Milliseconds(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Pads the label to 58 characters and right-aligns the time with one decimal; the flush makes each
// line appear as soon as its step ends, before the next long step starts.
void Report(const char *what, double ms)
{
    std::printf("%-58s %10.1f ms\n", what, ms);
    std::fflush(stdout);
}

// Rows are spread over 97 sections and the page number is the index itself, so every URL differs:
// i = 150 gives section-53/page-150.
QString URLOf(int i)
{
    return QStringLiteral("http://127.0.0.1:8080/section-%1/page-%2.html").arg(i % 97).arg(i);
}

// The tests run in order, so a multiple of 50 is always 404 even when it is also a multiple of 77
// (3850) or 501; 501 itself gives -1, 154 gives 301, and 0 gives 404.
int StatusOf(int i)
{
    return i % 50 == 0 ? 404 : (i % 77 == 0 ? 301 : (i % 501 == 0 ? -1 : 200));
}

// A result database of `rows` URL rows as the crawl's writer writes them, with
// a title, a size and a server each, and three link rows per URL.
bool WriteDatabase(const QString &file, int rows)
{
    // The file is registered under the connection name "bench", which both the schema block and
    // the writer below open by that name.
    ProgramDatabases::CreateDatabaseFile(file, QString::fromLatin1(DefaultDatabasePassword));
    ConnectionDefinitions::Apply(
        ProgramDatabases::Definition("bench", file, QString::fromLatin1(DefaultDatabasePassword)));
    {
        // The inner block ends this connection object's life before the writer is created.
        TDBConnection connection(QStringLiteral("bench"));
        QSqlQuery query(connection.Database());
        // The first failing schema statement prints its error and makes the whole write fail, so
        // main exits with 1.
        for (const TSchemaStatement &statement : ResultDBSchema::CreationStatements(false))
            if (!query.exec(statement.SQL)) {
                std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
                return false;
            }
    }
    TURLRowWriter writer(QStringLiteral("bench"));
    for (int i = 0; i < rows; ++i) {
        // The insert yields the new row's ID, which the update then fills with title, size, server
        // and status; the update's result is discarded.
        const TResult<qint32> inserted = writer.InsertURLRow(URLOf(i), QString());
        if (!inserted.Ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(inserted.Error()));
            return false;
        }
        const qint32 id = inserted.Value();
        TURLRowUpdate update;
        update.ID = id;
        update.Values = {{"TITLE", QStringLiteral("Page %1 of the benchmark site").arg(i)},
                         {"CONTENTLENGTH", 1000 + i % 5000},
                         {"SERVER", QStringLiteral("nginx")},
                         {"HTTPSTATUS", StatusOf(i)}};
        (void)writer.UpdateURLRow(update);
        // Each row gets three links whose targets lie inside the same set of rows: with 100 000
        // rows, row 0 links to rows 7919, 15838 and 23757.
        for (int l = 1; l <= 3; ++l)
            (void)writer.InsertLinkRow(id, URLOf((i + l * 7919) % rows), URLOf(i));
        // Commits after every 5000 rows (i = 4999, 9999, ...); the final commit takes the
        // remainder, so 1000 rows are committed only there.
        if (i % 5000 == 4999 && !writer.Commit().Ok())
            return false;
    }
    return writer.Commit().Ok();
}

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform already set in the environment and uses offscreen otherwise; this must come
    // before QApplication, which picks the platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // A given count is raised to at least 1000, so "abc" (atoi gives 0) becomes 1000, and the
    // modulo by rows in WriteDatabase never divides by zero.
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    std::printf("result list with %d rows\n", rows);

    // The records are owned here and handed to the model as raw pointers; the vector is declared
    // before the model, so it is destroyed after it.
    std::vector<std::unique_ptr<TURLNodeTreeData>> records;
    records.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        auto r = std::make_unique<TURLNodeTreeData>();
        r->URL = URLOf(i);
        r->URLStatus = usAnalysed;
        r->URLHttpStatus = StatusOf(i);
        r->SetMimeType(i % 10 == 0 ? QStringLiteral("image/png") : QStringLiteral("text/html"));
        r->DataSetID = i + 1;
        records.push_back(std::move(r));
    }
    std::recursive_mutex lock;
    TApplicationSettingsObject settings(asmQuillet);
    // The model reaches its lock and settings through these callables; both are locals declared
    // before it.
    TResultViewModel model([&lock] { return &lock; }, [&settings] { return &settings; });
    TResultTreeView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    view.resize(1180, 600);
    view.show();
    // Forces a synchronous repaint and handles pending events, so each timed step includes drawing
    // the list; the step on its own is measured right after the fill.
    const auto paint = [&view] {
        view.viewport()->repaint();
        QCoreApplication::processEvents();
    };

    Report("fill the list (batches of 1000, as the window inserts)", Milliseconds([&] {
               // Adds the records in batches of 1000: 2500 rows give batches of 1000, 1000 and
               // 500.
               for (int i = 0; i < rows; i += 1000) {
                   std::vector<TURLNodeTreeData *> batch;
                   for (int j = i; j < std::min(rows, i + 1000); ++j)
                       batch.push_back(records[size_t(j)].get());
                   model.AddRecords(batch);
               }
               paint();
           }));
    Report("(a repaint alone, included in every step below)", Milliseconds(paint));
    Report("sort by URL", Milliseconds([&] {
               view.sortByColumn(colURL, Qt::AscendingOrder);
               paint();
           }));
    Report("sort by HTTP status", Milliseconds([&] {
               view.sortByColumn(colHTTPStatus, Qt::AscendingOrder);
               paint();
           }));

    // The temporary directory, with the database in it, is removed when dir goes out of scope at
    // the end of main.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    QElapsedTimer writing;
    writing.start();
    if (!WriteDatabase(file, rows))
        return 1;
    std::printf("(database of %d rows and %d link rows written in %.1f s)\n", rows, rows * 3,
                double(writing.elapsed()) / 1000.0);
    // Collects every column that IsDatabaseColumn reports; this is the set the full read below
    // loads.
    QList<int> databaseColumns;
    for (int column = 0; column < ResultColumnCount; ++column)
        if (IsDatabaseColumn(column))
            databaseColumns << column;
    // The parts of the read on their own: the texts, the numbers, the referring links.
    const std::vector<std::pair<const char *, QList<int>>> parts = {
        {"  of which: the 5 text columns", {colTitle, colKeywords, colDescription, colRobots, colServerInfo}},
        {"  of which: the 6 number columns of the URL rows",
         {colPageRank, colInternalLinks, colExternalLinks, colDataSize, colAnalysisTime, colServerRetries}},
        {"  of which: the referring links", {colIncomingLinks}},
    };
    // Each part gets its own loader on the same file with only its columns; start and wait run it
    // on its thread and block, so the time includes thread start, and its values are thrown away.
    for (const auto &[what, columns] : parts) {
        TResultExtraLoader part(file, QString::fromLatin1(DefaultDatabasePassword), columns);
        Report(what, Milliseconds([&part] {
                   part.start();
                   part.wait();
               }));
    }
    TResultExtraLoader loader(file, QString::fromLatin1(DefaultDatabasePassword), databaseColumns);
    Report("read the 12 database columns (on a thread of its own)", Milliseconds([&] {
               loader.start();
               loader.wait();
           }));
    // A read error stops the benchmark with 1 before any values reach the model.
    if (!loader.Error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.Error()));
        return 1;
    }
    Report("hand the values to the list", Milliseconds([&] {
               // The values read are moved into the model, which makes the database columns
               // sortable in the steps that follow.
               model.MergeExtraValues(std::move(loader.Values()));
               paint();
           }));
    Report("sort by title (a database text column)", Milliseconds([&] {
               view.sortByColumn(colTitle, Qt::DescendingOrder);
               paint();
           }));
    Report("sort by data size (a database number column)", Milliseconds([&] {
               view.sortByColumn(colDataSize, Qt::AscendingOrder);
               paint();
           }));
    Report("sort by referring links", Milliseconds([&] {
               view.sortByColumn(colIncomingLinks, Qt::DescendingOrder);
               paint();
           }));

    // Every column index is passed, so the text filters look in all columns.
    QList<int> searched;
    for (int column = 0; column < ResultColumnCount; ++column)
        searched << column;
    // An empty text filters by status class alone.
    Report("filter: 4xx", Milliseconds([&] {
               model.SetFilter({sc4xx, QString()}, searched);
               paint();
           }));
    std::printf("(%d rows shown)\n", model.rowCount());
    Report("filter: no answer", Milliseconds([&] {
               model.SetFilter({scNoAnswer, QString()}, searched);
               paint();
           }));
    std::printf("(%d rows shown)\n", model.rowCount());
    Report("filter: text in URL or a shown column (\"page-99\")", Milliseconds([&] {
               model.SetFilter({scAll, QStringLiteral("page-99")}, searched);
               paint();
           }));
    std::printf("(%d rows shown)\n", model.rowCount());
    Report("filter: text that no row holds", Milliseconds([&] {
               model.SetFilter({scAll, QStringLiteral("no such text")}, searched);
               paint();
           }));
    // Applies the same filter a second time through RefreshFilter, which is the extra work each
    // new batch costs during a crawl.
    Report("filter: 2xx and text, applied again (as during a crawl)", Milliseconds([&] {
               model.SetFilter({sc2xx, QStringLiteral("section-5")}, searched);
               model.RefreshFilter();
               paint();
           }));
    std::printf("(%d rows shown)\n", model.rowCount());
    Report("sort while filtered", Milliseconds([&] {
               view.sortByColumn(colURL, Qt::DescendingOrder);
               paint();
           }));
    // The default filter shows all rows again.
    Report("filter off", Milliseconds([&] {
               model.SetFilter({}, searched);
               paint();
           }));
    // The model and the connection definition are cleared while the temporary database still
    // exists.
    model.Clear();
    ConnectionDefinitions::Remove(QStringLiteral("bench"));
    return 0;
}
