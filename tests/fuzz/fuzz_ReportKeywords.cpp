// The words of a page's keywords tag and their usage counts, from any bytes.

#include "uFuzzInput.h"

#include "reports/uReportUsageLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString keywords = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList words = SplitReportKeywords(keywords);
    TReportUsageList usage;
    qsizetype total = 0;
    for (const QString &word : words) {
        FUZZ_CHECK(!word.isEmpty());
        const QChar first = word.front();
        FUZZ_CHECK(first != QLatin1Char(' ') && first != QLatin1Char('\t') && first != QLatin1Char('\n') &&
                   first != QLatin1Char('\r'));
        // A comma or line break stays in a word only between its quotes.
        if (word.contains(QLatin1Char(',')) || word.contains(QLatin1Char('\n')))
            FUZZ_CHECK(first == QLatin1Char('"') || first == QLatin1Char('\''));
        total += word.size();
        usage.Add(word);
    }
    FUZZ_CHECK(total <= keywords.size());
    int counted = 0;
    const auto entries = usage.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        counted += entries[i].Counter;
        if (i > 0)
            FUZZ_CHECK(entries[i - 1].Text.compare(entries[i].Text, Qt::CaseInsensitive) <= 0);
    }
    FUZZ_CHECK(counted == words.size());
    return 0;
}
