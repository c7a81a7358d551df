#pragma once
// Saved reports (".qlr"): the prepared pages of a report in a file of our own
// format, written and read back by the same engine.
//
// Layout of the file (all numbers big-endian):
//   "QLREPORT"               8 bytes
//   format version           u32 (ReportFileFormatVersion)
//   title                    string (u32 byte count + UTF-8)
//   page width, height       f64 each, layout units
//   page count               u32
//   per page: op count u32, then per op its kind (u8) and its fields
//   "END."                   4 bytes
// A file from anywhere is read with every count and size checked against
// what is left of the file, so a truncated, empty or hostile file gives an
// error message, never a crash or a huge allocation.

#include "reports/uReportPages.h"
#include "routines/uErrors.h"

#include <QByteArray>
#include <QString>

constexpr quint32 ReportFileFormatVersion = 1;

// The saved-report file's bytes.
QByteArray WriteReportData(const TPreparedReport &report);

// Reads a saved report's bytes; on failure the error is a message for the
// user (fileName names the file in it).
TResult<TPreparedReport> ReadReportData(const QByteArray &data, const QString &fileName);

// Writes the file in one piece: nothing is left behind when writing fails
// (full disk, unwritable folder); the error then says why.
TStatus SaveReportFile(const TPreparedReport &report, const QString &fileName);

// Loads a saved report; fails with a message for the user when the file
// cannot be read or is no intact saved report.
TResult<TPreparedReport> LoadReportFile(const QString &fileName);
