/*
 * Writes a prepared report to disk in one of six formats, chosen by ExportReport from the format
 * value; ReportExportFormatForFile and ReportExportExtension map between formats and file
 * extensions. PDF pages are painted through QPdfWriter into an in-memory buffer, which then gets a
 * document information dictionary appended and is stored with QSaveFile. JPEG, BMP and GIF render
 * one image per page and encode it with QImageWriter or giflib; each image is stored with
 * QSaveFile, and a failure or cancel removes the images this call already wrote. TIFF streams all
 * pages through libtiff into a temporary file beside the target, which is renamed over the target
 * only when complete. Every exporter calls the optional progress callback after each page and
 * stops as soon as it returns false.
 */
#include "reports/uReportExport.h"

#include "reports/uReportFile.h"
#include "reports/uReportMessages.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <gif_lib.h>
#include <tiffio.h>

#include <memory>

std::optional<TReportExportFormat> ReportExportFormatForFile(const QString &fileName)
{
    // The suffix is taken after the last dot and lower-cased, so "Sales.Q1.PDF" maps to refPDF,
    // while a name with no dot has an empty suffix and gets no format.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return refPDF;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return refJPEG;
    if (ext == QLatin1String("bmp"))
        return refBMP;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return refTIFF;
    if (ext == QLatin1String("gif"))
        return refGIF;
    if (ext == QLatin1String("qlr"))
        return refSavedReport;
    return std::nullopt;
}

QString ReportExportExtension(TReportExportFormat format)
{
    switch (format) {
    case refPDF:
        return QStringLiteral("pdf");
    case refJPEG:
        return QStringLiteral("jpg");
    case refBMP:
        return QStringLiteral("bmp");
    case refTIFF:
        return QStringLiteral("tif");
    case refGIF:
        return QStringLiteral("gif");
    case refSavedReport:
        return QStringLiteral("qlr");
    }
    // Reached only for a value outside the enumeration; the empty string then means no extension.
    return {};
}

QStringList ReportImageFileNames(const QString &fileName, int pageCount)
{
    // A single page keeps the given name unchanged. Otherwise the suffix and its dot are cut off
    // and the page number is padded to the digit count of pageCount. For example, "out" with 100
    // pages has no suffix, so the base is the whole name and the names run from "out_001" to
    // "out_100". A count of zero gives an empty list.
    if (pageCount == 1)
        return {fileName};
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString base = info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size());
    const int digits = int(QString::number(pageCount).size());
    QStringList names;
    for (int i = 1; i <= pageCount; ++i)
        names << QStringLiteral("%1_%2%3").arg(base).arg(i, digits, 10, QLatin1Char('0')).arg(suffix);
    return names;
}

namespace {

bool Step(const TReportExportOptions &options, int done, int total)
{
    // True means go on. With no callback installed the export never cancels; otherwise the
    // callback's answer, given the pages done and the total, decides.
    return !options.Progress || options.Progress(done, total);
}

// Writes data into fileName in one piece.
TStatus WriteWhole(const QString &fileName, const QByteArray &data)
{
    // QSaveFile writes to a temporary file and commit renames it over fileName, so an existing
    // file is replaced only once every byte is written.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        // The message is built before cancelWriting, which discards the temporary file so that
        // nothing partial remains.
        const QString error = ReportWriteErrorText(fileName, file.errorString());
        file.cancelWriting();
        return TFailure{error};
    }
    return TStatus();
}

// ---------------------------------------------------------------- PDF

// A PDF text string: UTF-16BE with byte order mark, in hexadecimal.
QByteArray PdfString(const QString &text)
{
    // Each UTF-16 code unit becomes exactly four upper-case hex digits. OR-ing in 0x10000 forces a
    // five-digit number whose leading 1 is then dropped, so 'A' (0x41) gives 10041 and then 0041.
    // Characters outside the basic plane arrive as two surrogate units and are written as two such
    // groups.
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return bytes + '>';
}

// Adds the document information (title, author, subject, creator) to a
// finished PDF as an incremental update: a new information dictionary, a
// cross-reference section for it and a trailer that points back to the old
// one. Qt's writer has no author or subject of its own.
bool AddDocumentInformation(QByteArray &pdf, const QString &title, const TReportExportOptions &options)
{
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression sizeEntry(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootEntry(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    // Only the text after the last "trailer" keyword is searched, so the values come from the
    // newest trailer. Without one, or without any of the three entries, the function returns false
    // and leaves the bytes unchanged.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        return false;
    const QString tail = QString::fromLatin1(pdf.mid(trailerAt));
    const QRegularExpressionMatch xref = startXref.match(tail);
    const QRegularExpressionMatch size = sizeEntry.match(tail);
    const QRegularExpressionMatch root = rootEntry.match(tail);
    if (!xref.hasMatch() || !size.hasMatch() || !root.hasMatch())
        return false;
    // The old /Size is the first unused object number, so it becomes the number of the new
    // information object.
    const qint64 objectNumber = size.captured(1).toLongLong();
    // This puts the new object on a line of its own. objectAt, recorded after this step, is the
    // byte offset that the cross-reference entry must give.
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype objectAt = pdf.size();
    // Local time as fourteen digits, from year to second, with no time zone.
    const QByteArray date = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    pdf += QByteArray::number(objectNumber) + " 0 obj\n<<\n/Title " + PdfString(title) + "\n/Author "
           + PdfString(options.Author) + "\n/Subject " + PdfString(options.Subject) + "\n/Creator "
           + PdfString(options.Creator) + "\n/Producer " + PdfString(options.Creator) + "\n/CreationDate (D:" + date
           + ")\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    // This is a one-entry subsection for the new object. The offset is padded to ten digits,
    // followed by generation 00000 and "n" for in use, and the entry ends with a space and a
    // newline so that it takes the fixed twenty bytes of a cross-reference entry.
    pdf += "xref\n" + QByteArray::number(objectNumber) + " 1\n"
           + QByteArray::number(qint64(objectAt)).rightJustified(10, '0') + " 00000 n \n";
    // The new trailer raises /Size by one and keeps the catalogue reference. It names the new
    // dictionary as /Info and gives the previous cross-reference offset as /Prev, so readers still
    // find every older object; startxref points at the section just appended.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(objectNumber + 1) + "\n/Root " + root.captured(1).toLatin1()
           + "\n/Info " + QByteArray::number(objectNumber) + " 0 R\n/Prev " + xref.captured(1).toLatin1()
           + "\n>>\nstartxref\n" + QByteArray::number(qint64(xrefAt)) + "\n%%EOF\n";
    return true;
}

TResult<QStringList> ExportPDF(const TPreparedReport &report, const QString &fileName, const TReportExportOptions &options)
{
    QByteArray pdf;
    {
        // The inner scope destroys the painter, then the writer, then the buffer, in reverse order
        // of construction. Ending the painter finishes the PDF, so pdf holds a complete document
        // only after the closing brace.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.Title);
        writer.setCreator(options.Creator);
        // The page size is converted from report units to millimetres. Zero margins let the
        // painted page cover the whole sheet.
        writer.setPageSize(QPageSize(QSizeF(report.PageSize.width() / ReportUnitsPerMM,
                                            report.PageSize.height() / ReportUnitsPerMM),
                                     QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const int total = int(report.Pages.size());
        for (int i = 0; i < total; ++i) {
            if (i > 0)
                writer.newPage();
            // The target rectangle is the writer's full device area, onto which the page's
            // report-unit coordinates are mapped.
            PaintReportPage(painter, report.Pages[size_t(i)], report.PageSize, QRectF(0, 0, writer.width(), writer.height()));
            // A cancel returns before anything reaches the disk; the in-memory PDF is simply
            // discarded.
            if (!Step(options, i + 1, total))
                return TFailure{ReportExportCancelledText()};
        }
    }
    // On false the bytes are unchanged and the file is still written, carrying only the title and
    // creator that QPdfWriter set.
    AddDocumentInformation(pdf, report.Title, options);
    if (const TStatus written = WriteWhole(fileName, pdf); !written.Ok())
        return TFailure{written.Error()};
    return QStringList{fileName};
}

// ---------------------------------------------------------------- images

QImage PageImage(const TPreparedReport &report, int page, const TReportExportOptions &options)
{
    // Pixels across equal the page width in inches times the dots per inch; for example, a page 8
    // inches wide at 150 dpi gives 1200 pixels. RenderReportPage is given only this width.
    const int width = qRound(report.PageSize.width() / ReportUnitsPerInch * options.ImageDotsPerInch);
    return RenderReportPage(report, page, width);
}

TResult<QStringList> ExportImages(const TPreparedReport &report, const QString &fileName, TReportExportFormat format,
                                  const TReportExportOptions &options);

// One GIF image (256 colours chosen for the page by giflib) into bytes.
bool EncodeGIF(const QImage &page, QByteArray &out)
{
    // RGB888 stores each pixel as three bytes in red, green, blue order, which the split into
    // separate planes below relies on.
    const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexed(pixels);
    for (int y = 0; y < h; ++y) {
        const uchar *line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            red[i] = line[3 * x];
            green[i] = line[3 * x + 1];
            blue[i] = line[3 * x + 2];
        }
    }
    int colours = 256;
    std::vector<GifColorType> palette(256);
    // giflib quantizes the planes to at most 256 colours and writes one palette index per pixel.
    // The map below is still built with 256 entries from the palette vector, whose entries start
    // zeroed.
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, red.data(), green.data(), blue.data(), indexed.data(),
                          palette.data()) == GIF_ERROR)
        return false;
    // A lambda without captures converts to the plain function pointer that EGifOpen expects. The
    // QByteArray arrives through UserData, which is set from EGifOpen's first argument.
    const auto output = [](GifFileType *gif, const GifByteType *data, int length) -> int {
        static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
        return length;
    };
    int error = 0;
    GifFileType *gif = EGifOpen(&out, output, &error);
    if (!gif)
        return false;
    ColorMapObject *map = GifMakeMapObject(256, palette.data());
    // The screen has the page size, 8 bits of colour resolution, background index 0 and the global
    // map. One image covers the whole screen, is not interlaced and has no local map.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR
              && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    // Rows are written from top to bottom out of the index buffer, stopping at the first error.
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexed.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    GifFreeMapObject(map);
    // The file is closed even after an error so that giflib frees its state; a failed close also
    // fails the encoding.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    return ok;
}

TResult<QStringList> ExportImages(const TPreparedReport &report, const QString &fileName, TReportExportFormat format,
                                  const TReportExportOptions &options)
{
    const int total = int(report.Pages.size());
    const QStringList names = ReportImageFileNames(fileName, total);
    QStringList files;
    const auto fail = [&files](const QString &error) {
        // No half set of pages: what this export wrote goes again.
        for (const QString &written : std::as_const(files))
            QFile::remove(written);
        return TFailure{error};
    };
    for (int i = 0; i < total; ++i) {
        const QImage image = PageImage(report, i, options);
        QByteArray data;
        if (format == refGIF) {
            if (!EncodeGIF(image, data))
                return fail(ReportWriteErrorText(names[i], QStringLiteral("GIF")));
        } else {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            // JPEG and BMP are encoded in memory through Qt's image writer; the quality setting
            // applies only to JPEG.
            QImageWriter writer(&buffer, format == refJPEG ? "JPEG" : "BMP");
            if (format == refJPEG)
                writer.setQuality(options.JPEGQuality);
            if (!writer.write(image))
                return fail(ReportWriteErrorText(names[i], writer.errorString()));
        }
        // A name is recorded only after its write succeeds, so fail removes only complete files
        // from this call. The file whose write failed was already discarded by QSaveFile.
        if (const TStatus written = WriteWhole(names[i], data); !written.Ok())
            return fail(written.Error());
        files << names[i];
        // Cancelling after any page also removes every image written before it.
        if (!Step(options, i + 1, total))
            return fail(ReportExportCancelledText());
    }
    return files;
}

// ---------------------------------------------------------------- TIFF

// libtiff reads and writes through these, on a temporary file beside the target.
tmsize_t TiffRead(thandle_t h, void *data, tmsize_t size)
{
    // The handle is the QIODevice passed to TIFFClientOpen, that is, the temporary file.
    return tmsize_t(static_cast<QIODevice *>(h)->read(static_cast<char *>(data), qint64(size)));
}
tmsize_t TiffWrite(thandle_t h, void *data, tmsize_t size)
{
    return tmsize_t(static_cast<QIODevice *>(h)->write(static_cast<const char *>(data), qint64(size)));
}
toff_t TiffSeek(thandle_t h, toff_t offset, int whence)
{
    // libtiff's whence is converted to an absolute position, since QIODevice::seek only takes an
    // offset from the start; -1 reports a failed seek.
    auto *device = static_cast<QIODevice *>(h);
    qint64 pos = qint64(offset);
    if (whence == SEEK_CUR)
        pos += device->pos();
    else if (whence == SEEK_END)
        pos += device->size();
    return device->seek(pos) ? toff_t(pos) : toff_t(-1);
}
int TiffClose(thandle_t)
{
    // This does nothing because ExportTIFF owns the temporary file and still needs it open to
    // check and rename it after TIFFClose.
    return 0;
}
toff_t TiffSize(thandle_t h)
{
    return toff_t(static_cast<QIODevice *>(h)->size());
}
int TiffMap(thandle_t, void **, toff_t *)
{
    // Returning 0 declines memory mapping, so libtiff uses the read and seek callbacks instead.
    return 0;
}
void TiffUnmap(thandle_t, void *, toff_t) {}

TResult<QStringList> ExportTIFF(const TPreparedReport &report, const QString &fileName, const TReportExportOptions &options)
{
    const QFileInfo target(fileName);
    // The dot-prefixed temporary name sits in the target's own folder, so the final rename stays
    // on one file system. QTemporaryFile replaces XXXXXX with a unique part and deletes the file
    // when temp goes out of scope, unless autoRemove is switched off.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return TFailure{ReportWriteErrorText(fileName, temp.errorString())};
    // The name only labels the stream for libtiff. All data goes through the callbacks to temp,
    // which is passed as the handle.
    TIFF *tiff = TIFFClientOpen(fileName.toLocal8Bit().constData(), "w", &temp, TiffRead, TiffWrite, TiffSeek, TiffClose,
                                TiffSize, TiffMap, TiffUnmap);
    if (!tiff)
        return TFailure{ReportWriteErrorText(fileName, QStringLiteral("TIFF"))};
    const int total = int(report.Pages.size());
    bool ok = true;
    bool cancelled = false;
    for (int i = 0; ok && i < total; ++i) {
        // RGB888 rows are contiguous three-byte pixels, which matches the 8 bits per sample, three
        // samples and contiguous planar configuration set below.
        const QImage image = PageImage(report, i, options).convertToFormat(QImage::Format_RGB888);
        // Every page gets a full set of tags because TIFFWriteDirectory closes one page's
        // directory and the next page starts an empty one. PAGENUMBER holds the zero-based page
        // index and the page count.
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(total));
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Passing 0 lets libtiff choose the rows per strip for this width.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(options.ImageDotsPerInch));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(options.ImageDotsPerInch));
        for (int y = 0; ok && y < image.height(); ++y)
            ok = TIFFWriteScanline(tiff, const_cast<uchar *>(image.constScanLine(y)), uint32_t(y), 0) >= 0;
        ok = ok && TIFFWriteDirectory(tiff);
        // Cancelling is checked only after a page was written successfully. break leaves the loop
        // so that libtiff is still flushed and closed below.
        if (ok && !Step(options, i + 1, total)) {
            cancelled = true;
            break;
        }
    }
    ok = ok && TIFFFlush(tiff);
    // libtiff is closed in every case before the temporary file is checked, renamed or removed.
    TIFFClose(tiff);
    if (cancelled)
        return TFailure{ReportExportCancelledText()};
    if (!ok || !temp.flush() || temp.error() != QFileDevice::NoError)
        return TFailure{ReportWriteErrorText(fileName, temp.errorString())};
    // Replace the target only now that the whole file is written.
    QFile::remove(fileName);
    if (!temp.rename(fileName))
        return TFailure{ReportWriteErrorText(fileName, temp.errorString())};
    // This stops temp's destructor from deleting the file, which now has the target's name.
    temp.setAutoRemove(false);
    return QStringList{fileName};
}

} // namespace

TResult<QStringList> ExportReport(const TPreparedReport &report, const QString &fileName, TReportExportFormat format,
                                  const TReportExportOptions &options)
{
    // An empty report is refused before any format runs, so no exporter ever sees zero pages.
    if (report.Pages.empty())
        return TFailure{ReportEmptyText()};
    switch (format) {
    case refPDF:
        return ExportPDF(report, fileName, options);
    case refJPEG:
    case refBMP:
    case refGIF:
        return ExportImages(report, fileName, format, options);
    case refTIFF:
        return ExportTIFF(report, fileName, options);
    case refSavedReport:
        // The saved-report format uses SaveReportFile's own one-piece write and has no progress
        // steps.
        if (const TStatus saved = SaveReportFile(report, fileName); !saved.Ok())
            return TFailure{saved.Error()};
        return QStringList{fileName};
    }
    // Reached only for a value outside the enumeration.
    return TFailure{ReportEmptyText()};
}
