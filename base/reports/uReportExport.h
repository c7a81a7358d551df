#pragma once
// Export of prepared reports: PDF (vector pages, searchable text), JPEG, BMP
// and GIF (one image per page), TIFF (one multi-page file) and the saved
// report format (uReportFile.h). Every export writes each file in one piece:
// when writing fails (unwritable folder, full disk) or is cancelled, no file
// of the export is left behind and the result says why.
// Needs a QGuiApplication (fonts). User-interface thread only.

#include "reports/uReportPages.h"
#include "routines/uErrors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum TReportExportFormat { refPDF, refJPEG, refBMP, refTIFF, refGIF, refSavedReport };

// The format for a file name's extension (pdf, jpg/jpeg, bmp, tif/tiff, gif,
// qlr; letter case ignored); none for any other.
std::optional<TReportExportFormat> ReportExportFormatForFile(const QString &fileName);

// The default extension of a format, without the point ("pdf", "jpg", ...).
QString ReportExportExtension(TReportExportFormat format);

struct TReportExportOptions
{
    // Resolution of the page images (JPEG, BMP, GIF, TIFF).
    int ImageDotsPerInch = 150;
    // JPEG quality, 0 to 100.
    int JPEGQuality = 100;
    // PDF document information.
    QString Author = QStringLiteral("Varnholt Quillet");
    QString Subject = QStringLiteral("Quillet PDF export");
    QString Creator = QStringLiteral("Varnholt Quillet");
    // Called after each page with the pages done and the page count; return
    // false to cancel the export.
    std::function<bool(int done, int total)> Progress;
};

// The files one image per page goes to: fileName itself for a one-page
// report, otherwise fileName's base name followed by "_" and the page number
// (as many digits as the page count has), e.g. "Report_01.jpg" ... "Report_12.jpg".
QStringList ReportImageFileNames(const QString &fileName, int pageCount);

// The files written, or why nothing was written (for the user).
TResult<QStringList> ExportReport(const TPreparedReport &report, const QString &fileName, TReportExportFormat format,
                                  const TReportExportOptions &options = {});
