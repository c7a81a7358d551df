#pragma once
// The statements of the report data: the tables of the report database, the
// inserts that fill them, and the named queries whose rows the report layouts
// read (each paired with the name of the dataset the layouts know it by).
// Every value goes in as a named parameter. Widgets-free.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The report kinds, by layout.
enum TReportKind {
    rkDomainReportSpider,  // domain report of the main window
    rkDomainReport,        // domain report of the domain data window (with PageRank)
    rkURLReportSpider,     // URL report
    rkAnalyseReportSpider, // analysis report
};

// The report window's ReportGeneratorMode of a kind: 1 domain, 2 URL, 3 analysis.
int ReportGeneratorModeOf(TReportKind kind);

namespace ReportStatements {

// The CREATE TABLE statements of the report database for a kind, in order.
const QStringList &CreateTables(TReportKind kind);

// "insert into <table>(<columns>) VALUES (:<column>, ...)".
QString Insert(const QString &table, const QStringList &columns);

// The columns of the report database's copy of the URL row, in table order.
const QStringList &URLRowColumns();

// Where a query reads.
enum TQueryDatabase { qdResult, qdReport };

struct TQuery
{
    QString Name;    // e.g. "NoTitleTagQuery"
    QString Dataset; // the layouts' name, e.g. "NoTitleTagQueryDataset"
    TQueryDatabase Database = qdResult;
    QString SQL;
    QVariantMap Params;
    // Columns whose stored list ("#|TS|#" or line breaks between entries) is
    // shown one entry per line.
    QStringList ListColumns;
    // When set, the statement is TextListsSQL of this column: the rows with
    // the text not empty are kept, ordered by its first 1000 characters, then
    // by ID. The engine would sort with keys of fixed length, 4000 bytes per
    // row for such a text, which for a big site spills to disk; and the lists
    // of several columns are read in one pass.
    QString OrderByText;
};

// The HTML pages' ID, URL and text columns (each split, TResultDBReader::SplitText).
QString TextListsSQL(const QStringList &columns);

// The queries a kind's layout reads, by dataset name. The URL row lists read
// only the columns their pages show; text columns are sorted by their first
// 1000 characters (the database would order text blobs by storage place).
const std::vector<TQuery> &Queries(TReportKind kind);

} // namespace ReportStatements
