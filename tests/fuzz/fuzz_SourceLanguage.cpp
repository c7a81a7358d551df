// libFuzzer harness for what the source window takes from outside: a page's
// URL (its name is the last path segment) and the MIME type its server sent,
// which choose the highlighting. The input's first line is the URL, the rest
// the MIME type. Every answer must be one of the languages, and the name must
// be the end of the URL.

#include "routines/uGlobalRoutines.h"
#include "tools/uSourceLanguage.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(QLatin1Char('\n'));
    const QString url = lineEnd < 0 ? input : input.left(lineEnd);
    const QString mimeType = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);

    const QString name = GetURLFileName(url);
    if (!url.endsWith(name))
        std::abort();
    for (const TSourceLanguage language :
         {SourceLanguageFor(url, mimeType), SourceLanguageFor(name, mimeType), SourceLanguageFor(name)}) {
        if (language < slHTML || language > slPerl || SourceLanguageName(language).isEmpty())
            std::abort();
    }
    return 0;
}
