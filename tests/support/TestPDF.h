#pragma once
// Test helper: what poppler's tools read in a PDF file.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Runs a poppler tool and gives its standard output.
inline QString Poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages pdfinfo finds; -1 when it reads none.
inline int PDFPages(const QString &file)
{
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(Poppler("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
