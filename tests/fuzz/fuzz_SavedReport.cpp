// libFuzzer harness for the saved-report loader: any bytes are read as a
// .qlr file; what loads is also painted, so that values that pass the
// loader's checks are safe to draw.

#include "reports/uReportFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TResult<TPreparedReport> read = ReadReportData(bytes, QStringLiteral("fuzz.qlr"));
    if (!read.Ok()) {
        if (read.Error().isEmpty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    const TPreparedReport &report = read.Value();
    QImage image(120, 170, QImage::Format_RGB32);
    for (const TReportPage &page : report.Pages) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, page, report.PageSize, QRectF(0, 0, 120, 170));
    }
    // What loads is written and read back unchanged.
    const TResult<TPreparedReport> again = ReadReportData(WriteReportData(report), QStringLiteral("again.qlr"));
    if (!again.Ok() || !(again.Value() == report))
        __builtin_trap();
    return 0;
}
