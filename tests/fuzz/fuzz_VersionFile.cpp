// libFuzzer harness for the reader of the download server's version file: any
// bytes are read as versioninfo.udf. Whatever arrives, the result keeps its
// promises (usable only with two entries or more, entries with two fields or
// more, a SHA-256 of 32 bytes or none), and comparing the versions it names
// never finds a version newer than itself or two versions each newer than the other.

#include "uFuzzInput.h"
#include "routines/uGlobalRoutines.h"
#include "settings/uVersionFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TVersionFile file = ParseVersionFile(bytes);
    FUZZ_CHECK(file.Usable == file.Problem.isEmpty());
    FUZZ_CHECK(!file.Usable || file.UpdateString.size() >= 2);
    FUZZ_CHECK(qint64(size) <= MaxVersionFileSize || (!file.Usable && file.Entries.empty()));
    QString previous;
    for (const TVersionFileEntry &entry : file.Entries) {
        FUZZ_CHECK(entry.Fields.size() >= 2 && entry.Size >= -1);
        FUZZ_CHECK(entry.SHA256.isEmpty() || (entry.SHA256.size() == 32 && !entry.SHA256Invalid));
        const QString version = entry.Version();
        FUZZ_CHECK(!(IsNewerVersion(previous, version) && IsNewerVersion(version, previous)));
        FUZZ_CHECK(!(IsNewerVersionShort(previous, version) && IsNewerVersionShort(version, previous)));
        FUZZ_CHECK(!IsNewerVersion(version, version) && !IsNewerVersionShort(version, version));
        previous = version;
    }
    return 0;
}
