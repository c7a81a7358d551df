#pragma once
// The result list as data: every URL row of a result database, or every link
// row, written to a CSV file (RFC 4180: UTF-8, a header row, fields separated
// by commas, records ended by CR LF, fields with a comma, quote or line break
// in double quotes) or to a JSON Lines file (one JSON object per line, UTF-8).
// The format follows the file's extension. Shared by quillet-cli export and the
// main window's "Export list ...".
//
// Rows are streamed from the database to the file, so a crawl of a million
// URLs needs no more memory than a small one. The result database is only
// read. The file appears under its name only when it is complete: a failed or
// cancelled export leaves no partial file behind, and an existing file of that
// name stays as it was.
//
// URL rows have the fields ID, the fifteen columns of the result view in the
// order of ColumnKeys() (URL, MIMETYPE, HTTPSTATUS, TITLE, KEYWORDS,
// DESCRIPTION, ROBOTS, PAGERANK, INTERNALLINKS, EXTERNALLINKS, REFERRINGLINKS,
// SITESIZE, ANALYSISTIME, SERVER, RETRYCOUNT), then STATUS, LOCATION, URLLEVEL
// CANONICAL and FAILURE (why the URL got no answer: libcurl's error or the rule
// that kept it from being fetched; empty when it was answered). Link rows have
// ID, PAGEID, PAGE (the page holding the link), TARGET (the linked URL) and
// LINKSOURCE (the page's own tag of that link; in files written before link
// rows kept it, the tag in which the crawl first found the target). Field names are the same in both formats and do not
// depend on the language.
//
// In CSV, a text that a spreadsheet would take for a formula (it starts with
// "=", "+", "-", "@", a TAB or a CR) is written with a leading apostrophe, so
// that opening the file runs nothing a crawled page put there; JSON Lines
// keeps every text exactly.

#include "resultdb/uProgramDatabases.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

enum TExportFormat { efCSV, efJSONLines };
enum TExportContent { ecURLRows, ecLinkRows };

// Called every few hundred rows and at the end with the rows written and the
// rows there are; returns false to cancel the export.
using TExportProgress = std::function<bool(qint64 written, qint64 total)>;

struct TExportResult
{
    bool OK = false;
    bool Cancelled = false;
    qint64 Rows = 0;
    // A clear sentence in the loaded language when !OK (see uGlobalResStrings.h).
    QString Error;
};

namespace ResultListExport {

// By the file's extension, letter case ignored: ".csv" CSV; ".jsonl" or
// ".ndjson" JSON Lines; nothing for any other name.
std::optional<TExportFormat> FormatForFile(const QString &fileName);

// The field names of a content, in the order they are written.
QStringList FieldNames(TExportContent content);

// Writes the rows of `databaseFile` to `outFile`. Never throws. With urlRowIDs,
// URL rows are only the rows of these IDs, in this order (a list as it is
// shown: filtered and sorted); IDs without a row are left out. Rows() counts
// the rows written.
TExportResult Export(const QString &databaseFile, const QString &outFile, TExportContent content,
                     const TExportProgress &progress = {},
                     const QString &password = QString::fromLatin1(DefaultDatabasePassword),
                     const std::vector<qint32> *urlRowIDs = nullptr);

// A text as one CSV field: quoted where needed, a formula's start defused.
QByteArray CSVTextField(const QString &text);

} // namespace ResultListExport
