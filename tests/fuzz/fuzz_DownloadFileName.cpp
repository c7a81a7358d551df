// libFuzzer harness for the names the image download saves crawled files
// under: any text is taken as a MIME type's extension cell and as a URL. The
// file name is never a path (no separator), never empty, "." or "..", holds no
// character a file system refuses and fits a file system's name length; the
// folder name made of outside text keeps the same rules.

#include "uFuzzInput.h"
#include "tools/uImageDownload.h"

#include <cstddef>
#include <cstdint>

namespace {

bool SafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.toUtf8().size() > 255)
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput input(data, size);
    const QString extensionCell = QString::fromUtf8(input.Part('\n'));
    const QString url = QString::fromUtf8(input.Rest());
    const QString extension = GetFileExtensionFromMIMEType(extensionCell);
    FUZZ_CHECK(extension.startsWith(QLatin1Char('.')));
    FUZZ_CHECK(SafeName(DownloadFileName(url, extension)));
    FUZZ_CHECK(SafeName(SafeFolderName(url)));
    return 0;
}
