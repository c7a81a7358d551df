/*
 * Serialises a prepared report to a versioned binary form and reads it back. WriteReportData
 * emits, in big-endian order, an eight-byte magic, the format version, the title, the page size
 * and the page count. Each page then has an op count and its ops, each written as a kind byte plus
 * kind-specific fields, and a four-byte end mark closes the data. ReadReportData walks the same
 * layout through a TReader that bounds every read by the bytes left and stays failed after the
 * first bad read; it also rejects counts, coordinates, font sizes and pictures beyond fixed
 * limits. SaveReportFile stores the bytes through QSaveFile, and LoadReportFile reads a whole file
 * of at most 1 GiB before parsing it.
 */
#include "reports/uReportFile.h"

#include "reports/uReportMessages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

const char Magic[] = "QLREPORT";
const char EndMark[] = "END.";
// 1 << 30 bytes is 1 GiB. A larger file is reported as damaged without being read.
constexpr qint64 MaxFileSize = qint64(1) << 30;
constexpr quint32 MaxPages = 100000;
// Coordinates and sizes beyond this are no page of ours.
constexpr double MaxCoordinate = 1.0e6;
// Font sizes must lie above zero and at most at this value.
constexpr double MaxFontSize = 2000;
// This limits each side of a picture, in pixels.
constexpr int MaxImageSide = 20000;
// Pictures are held decoded (4 bytes a pixel); the whole file's pictures share one
// budget, so a small file of many huge pictures cannot ask for gigabytes.
constexpr qint64 MaxPictureBytes = qint64(256) << 20;

// ---------------------------------------------------------------- writing

class TWriter
{
public:
    // Appends fields to one growing byte array. Numbers are big-endian, and strings and blobs
    // carry a 32-bit length prefix, which are the forms TReader expects.
    void Bytes(const char *data, qsizetype size) { FData.append(data, size); }
    void U8(quint8 v) { FData.append(char(v)); }
    void U32(quint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        Bytes(b, 4);
    }
    void F64(double v)
    {
        // The double's IEEE bits are copied with memcpy rather than a pointer cast, then stored
        // big-endian like any 64-bit integer.
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToBigEndian(bits, b);
        Bytes(b, 8);
    }
    void Str(const QString &s) { Blob(s.toUtf8()); }
    void Blob(const QByteArray &b)
    {
        U32(quint32(b.size()));
        FData.append(b);
    }
    void Point(const QPointF &p)
    {
        F64(p.x());
        F64(p.y());
    }
    void Rect(const QRectF &r)
    {
        F64(r.x());
        F64(r.y());
        F64(r.width());
        F64(r.height());
    }
    // The reader rebuilds the colour from this 32-bit value with QColor::fromRgba.
    void Color(const QColor &c) { U32(ReportColorValue(c)); }
    // Moves the buffer out and leaves the writer empty, so it is meant to be called once, at the
    // end.
    QByteArray Take() { return std::move(FData); }

private:
    QByteArray FData;
};

void WriteOp(TWriter &w, const TReportOp &op)
{
    // The kind byte comes first so that ReadOp can choose which layout follows.
    w.U8(op.Kind);
    switch (op.Kind) {
    case rokText:
        w.Point(op.Position);
        w.Str(op.Text);
        w.Str(op.FontFamily);
        w.F64(op.FontSize);
        // Bit 0 stands for bold and bit 1 for italic, so bold italic is stored as 3.
        w.U8(quint8((op.Bold ? 1 : 0) | (op.Italic ? 2 : 0)));
        w.Color(op.Color);
        break;
    case rokFillRect:
        w.Rect(op.Rect);
        w.Color(op.Color);
        break;
    case rokLine:
        w.Point(op.Position);
        w.Point(op.EndPosition);
        w.F64(op.LineWidth);
        w.Color(op.Color);
        break;
    case rokPath:
        // The fill rule is 1 for winding and 0 for odd-even. Each element then takes 17 bytes, a
        // type byte plus two doubles, which is the size ReadPath passes to Count.
        w.U8(op.Path.fillRule() == Qt::WindingFill ? 1 : 0);
        w.U32(quint32(op.Path.elementCount()));
        for (int i = 0; i < op.Path.elementCount(); ++i) {
            const QPainterPath::Element e = op.Path.elementAt(i);
            w.U8(quint8(e.type));
            w.F64(e.x);
            w.F64(e.y);
        }
        w.Color(op.Color);
        w.Color(op.PenColor);
        w.F64(op.LineWidth);
        break;
    case rokImage: {
        w.Rect(op.Rect);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture is stored as lossless PNG. If saving fails the blob is empty, and the reader
        // rejects that as damaged because no valid size can be read from it.
        op.Image.save(&buffer, "PNG");
        w.Blob(png);
        break;
    }
    }
}

// ---------------------------------------------------------------- reading

// Reads from the file's bytes; every read checks what is left, and a failed
// read leaves the reader failed for good.
class TReader
{
public:
    // FData is a reference, so the byte array must outlive the reader.
    explicit TReader(const QByteArray &data) : FData(data) {}

    bool Ok() const { return FOk; }
    qsizetype Left() const { return FData.size() - FPos; }
    void Fail() { FOk = false; }

    const char *Take(qsizetype n)
    {
        // Returns a pointer into the data and advances it, or returns null and fails if the reader
        // has already failed, or n is negative or larger than what remains. For example, with 3
        // bytes left Take(4) fails and every later read returns zero.
        if (!FOk || n < 0 || n > Left()) {
            FOk = false;
            return nullptr;
        }
        const char *p = FData.constData() + FPos;
        FPos += n;
        return p;
    }
    quint8 U8()
    {
        const char *p = Take(1);
        return p ? quint8(*p) : 0;
    }
    quint32 U32()
    {
        const char *p = Take(4);
        return p ? qFromBigEndian<quint32>(p) : 0;
    }
    double F64()
    {
        const char *p = Take(8);
        if (!p)
            return 0;
        const quint64 bits = qFromBigEndian<quint64>(p);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Every double in the file, not only coordinates, must be finite and within
        // ±MaxCoordinate, so a NaN or 1e300 fails the read.
        if (!std::isfinite(v) || std::abs(v) > MaxCoordinate) {
            FOk = false;
            return 0;
        }
        return v;
    }
    QByteArray Blob()
    {
        const quint32 n = U32();
        // The length is checked only by Take, so a length larger than the rest of the file fails
        // instead of allocating.
        const char *p = Take(qsizetype(n));
        return p ? QByteArray(p, qsizetype(n)) : QByteArray();
    }
    QString Str()
    {
        const QByteArray bytes = Blob();
        return FOk ? QString::fromUtf8(bytes) : QString();
    }
    QPointF Point()
    {
        const double x = F64();
        const double y = F64();
        return {x, y};
    }
    QRectF Rect()
    {
        const double x = F64();
        const double y = F64();
        const double w = F64();
        const double h = F64();
        return {x, y, w, h};
    }
    QColor Color() { return QColor::fromRgba(U32()); }
    // A count of items that each take at least minSize bytes: more than the
    // file can hold means the file is damaged.
    quint32 Count(qsizetype minSize)
    {
        const quint32 n = U32();
        // The product is computed in 64 bits. A count of 1,000,000 with minSize 37 asks for
        // 37,000,000 bytes, and a file with fewer bytes left fails before any loop or reserve uses
        // n.
        if (FOk && qint64(n) * minSize > Left())
            FOk = false;
        return FOk ? n : 0;
    }

private:
    const QByteArray &FData;
    qsizetype FPos = 0;
    bool FOk = true;
};

bool ReadPath(TReader &r, QPainterPath &path)
{
    // Byte 1 selects winding; any other value selects odd-even.
    path.setFillRule(r.U8() == 1 ? Qt::WindingFill : Qt::OddEvenFill);
    const quint32 count = r.Count(17);
    for (quint32 i = 0; i < count && r.Ok(); ++i) {
        const quint8 type = r.U8();
        const QPointF p = r.Point();
        if (type == QPainterPath::MoveToElement) {
            path.moveTo(p);
        } else if (type == QPainterPath::LineToElement) {
            path.lineTo(p);
        } else if (type == QPainterPath::CurveToElement && i + 2 < count) {
            QPointF c[2];
            for (QPointF &cp : c) {
                if (r.U8() != QPainterPath::CurveToDataElement)
                    return false;
                cp = r.Point();
            }
            i += 2;
            path.cubicTo(p, c[0], c[1]);
        } else {
            return false;
        }
    }
    return r.Ok();
}

enum class TImageRead { Ok, Damaged, OverBudget };

TImageRead ReadImage(const QByteArray &png, QImage &image, qint64 &pictureBytesLeft)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // Only the PNG header is read here, so the size and the budget are checked before any pixels
    // are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxImageSide || size.height() > MaxImageSide)
        return TImageRead::Damaged;
    // For example, a 1000 × 1000 picture costs 4,000,000 bytes. That amount is deducted from the
    // budget shared by every picture in the file, even before decoding succeeds.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (bytes > pictureBytesLeft)
        return TImageRead::OverBudget;
    pictureBytesLeft -= bytes;
    // ARGB32 holds four bytes per pixel, which matches the budget estimate above.
    image = reader.read().convertToFormat(QImage::Format_ARGB32);
    return image.isNull() ? TImageRead::Damaged : TImageRead::Ok;
}

bool ReadOp(TReader &r, TReportOp &op, qint64 &pictureBytesLeft, bool &overBudget)
{
    const quint8 kind = r.U8();
    switch (kind) {
    case rokText: {
        op.Kind = rokText;
        op.Position = r.Point();
        op.Text = r.Str();
        op.FontFamily = r.Str();
        op.FontSize = r.F64();
        const quint8 flags = r.U8();
        op.Bold = flags & 1;
        op.Italic = flags & 2;
        op.Color = r.Color();
        // The font size must lie in the range (0, MaxFontSize].
        return r.Ok() && op.FontSize > 0 && op.FontSize <= MaxFontSize;
    }
    case rokFillRect:
        op.Kind = rokFillRect;
        op.Rect = r.Rect();
        op.Color = r.Color();
        return r.Ok();
    case rokLine:
        op.Kind = rokLine;
        op.Position = r.Point();
        op.EndPosition = r.Point();
        op.LineWidth = r.F64();
        op.Color = r.Color();
        return r.Ok() && op.LineWidth >= 0;
    case rokPath:
        op.Kind = rokPath;
        if (!ReadPath(r, op.Path))
            return false;
        op.Color = r.Color();
        op.PenColor = r.Color();
        op.LineWidth = r.F64();
        return r.Ok() && op.LineWidth >= 0;
    case rokImage: {
        op.Kind = rokImage;
        op.Rect = r.Rect();
        const QByteArray png = r.Blob();
        if (!r.Ok())
            return false;
        const TImageRead read = ReadImage(png, op.Image, pictureBytesLeft);
        // Running over the budget is reported separately so that the caller can give its own
        // message instead of calling the file damaged.
        overBudget = read == TImageRead::OverBudget;
        return read == TImageRead::Ok;
    }
    default:
        // An unknown kind byte makes the file damaged.
        return false;
    }
}

} // namespace

QByteArray WriteReportData(const TPreparedReport &report)
{
    TWriter w;
    // The magic is written without its terminating zero, as exactly 8 bytes.
    w.Bytes(Magic, 8);
    w.U32(ReportFileFormatVersion);
    w.Str(report.Title);
    w.F64(report.PageSize.width());
    w.F64(report.PageSize.height());
    w.U32(quint32(report.Pages.size()));
    for (const TReportPage &page : report.Pages) {
        w.U32(quint32(page.Ops.size()));
        for (const TReportOp &op : page.Ops)
            WriteOp(w, op);
    }
    w.Bytes(EndMark, 4);
    return w.Take();
}

TResult<TPreparedReport> ReadReportData(const QByteArray &data, const QString &fileName)
{
    // 12 bytes cover the magic plus the version. A file that is too short or has the wrong magic
    // is treated as not a report at all, rather than a damaged one.
    if (data.size() < 12 || std::memcmp(data.constData(), Magic, 8) != 0)
        return TFailure{ReportNotAReportText(fileName)};
    TReader r(data);
    r.Take(8);
    const quint32 version = r.U32();
    // A newer version gets its own message. Version 0 passes this check but makes ok false below,
    // so such a file is reported as damaged.
    if (version > ReportFileFormatVersion)
        return TFailure{ReportNewerFormatText(fileName, version)};
    TPreparedReport result;
    bool ok = version >= 1;
    result.Title = r.Str();
    const double width = r.F64();
    const double height = r.F64();
    result.PageSize = QSizeF(width, height);
    // Both page dimensions must be positive.
    ok = ok && r.Ok() && width > 0 && height > 0;
    // Each page takes at least its op count.
    const quint32 pages = ok ? r.Count(4) : 0;
    ok = ok && r.Ok() && pages <= MaxPages;
    qint64 pictureBytesLeft = MaxPictureBytes;
    bool overBudget = false;
    for (quint32 p = 0; ok && p < pages; ++p) {
        TReportPage page;
        // The smallest op (a filled rectangle) takes 37 bytes.
        const quint32 ops = r.Count(37);
        ok = r.Ok();
        // Reserving is bounded because Count has already checked that ops items can fit in the
        // bytes left.
        page.Ops.reserve(ops);
        for (quint32 i = 0; ok && i < ops; ++i) {
            TReportOp op;
            ok = ReadOp(r, op, pictureBytesLeft, overBudget);
            if (ok)
                page.Ops.push_back(std::move(op));
        }
        // A partly read page is still appended, but result is returned only when every read
        // succeeded.
        result.Pages.push_back(std::move(page));
    }
    // This is checked before the damage test so that an over-budget picture gets its own message.
    // MaxPictureBytes >> 20 gives the limit in MiB, namely 256.
    if (overBudget)
        return TFailure{ReportTooManyPicturesText(fileName, MaxPictureBytes >> 20)};
    const char *end = ok ? r.Take(4) : nullptr;
    // The end mark must follow the last page exactly, and no bytes may trail it.
    if (!ok || !end || std::memcmp(end, EndMark, 4) != 0 || r.Left() != 0)
        return TFailure{ReportDamagedText(fileName)};
    return result;
}

TStatus SaveReportFile(const TPreparedReport &report, const QString &fileName)
{
    // QSaveFile replaces the target only on a successful commit; cancelWriting discards the
    // temporary file after the error text has been taken.
    QSaveFile file(fileName);
    const QByteArray data = WriteReportData(report);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        const QString error = ReportWriteErrorText(fileName, file.errorString());
        file.cancelWriting();
        return TFailure{error};
    }
    return TStatus();
}

TResult<TPreparedReport> LoadReportFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TFailure{ReportReadErrorText(fileName, file.errorString())};
    // The size is checked before readAll so that an oversized file is never loaded into memory.
    if (file.size() > MaxFileSize)
        return TFailure{ReportDamagedText(fileName)};
    const QByteArray data = file.readAll();
    // A read error during readAll is reported as a read failure, not as a damaged file.
    if (file.error() != QFileDevice::NoError)
        return TFailure{ReportReadErrorText(fileName, file.errorString())};
    return ReadReportData(data, fileName);
}
