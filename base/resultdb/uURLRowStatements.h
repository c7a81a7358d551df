#pragma once
// The statement that creates a URL's row when the URL becomes known, shared by
// the start URL and every admitted link, and the "zero" date-time value.

#include <QDateTime>
#include <QSqlQuery>
#include <QString>

namespace URLRowStatements {

// The date-time value 0 of stored crawls: 30 December 1899, midnight.
QDateTime ZeroDateTime();

// "INSERT INTO AnalyseResultURLTable(...) VALUES (...)" naming every column but
// ID, with " returning ID;" appended when the new ID is wanted back.
QString NewURLRowStatement(bool returningID);

// Binds the values of a URL that has not been fetched yet: -1 for the counts that
// are unknown until analysis, the zero date-time, 0 and empty texts elsewhere
// (a null link source is stored as an empty text), and the URL's hash.
void BindNewURLRow(QSqlQuery &query, const QString &url, const QString &linkSource, int retryCount);

// The row of an admitted URL (retry count 0), "... returning ID;", with three
// "?" parameters: the URL, the link source and the URL's hash; every other
// value is written into the statement.
QString AdmittedURLRowStatement();

} // namespace URLRowStatements
