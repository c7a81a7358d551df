#pragma once
// The text sources of the reference databases (the files beside this folder)
// read into rows, checked as they are read: a malformed or incomplete source
// stops the build with a message naming the file and line.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// The rows of one reference database.
struct TRefDataTable
{
    QString FileName;    // "HTMLTagDB.db"
    QString Table;       // "HTMLTagTable"
    QStringList Columns; // in the order of each row's values
    std::vector<QVariantList> Rows;
    int MajorVersion = 1;
    int MinorVersion = 0;
};

// Reads the seven tables from the sources in `sourceFolder` and the MIME
// types from shared-mime-info's `mimeXML` (freedesktop.org.xml). Throws
// std::runtime_error with a clear message when a source is missing or wrong.
std::vector<TRefDataTable> ReadRefDataSources(const QString &sourceFolder, const QString &mimeXML);
