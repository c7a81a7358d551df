/*
 * Splits keyword tags into words and counts how often each text occurs, letter case ignored.
 * TReportUsageList keeps its entries in first-met order in FEntries and finds them through FIndex,
 * which maps the case-folded text to the entry's position; Entries sorts only a copy.
 */
#include "reports/uReportUsageLists.h"

#include <algorithm>

namespace {

bool IsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool IsLeadingBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || IsLineBreak(c);
}

} // namespace

QStringList SplitReportKeywords(const QString &keywords)
{
    QStringList words;
    const qsizetype n = keywords.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && IsLeadingBlank(keywords[i]))
            ++i;
        QString word;
        // A quoted start: everything up to the closing quote belongs to the
        // word. A quote that is never closed is an ordinary character.
        if (i < n && (keywords[i] == QLatin1Char('"') || keywords[i] == QLatin1Char('\''))) {
            const qsizetype close = keywords.indexOf(keywords[i], i + 1);
            // indexOf searches from i + 1, so any hit is above 0 and -1 means unclosed; then word
            // stays empty and the loop below copies the quote as an ordinary character. Text after
            // a closing quote still joins the word: "a"b,c gives "a"b and c.
            if (close > 0) {
                word = keywords.mid(i, close + 1 - i);
                i = close + 1;
            }
        }
        while (i < n && keywords[i] != QLatin1Char(',') && !IsLineBreak(keywords[i]))
            word += keywords[i++];
        if (i < n) // the comma or line break that ends the word
            ++i;
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

void TReportUsageList::Add(const QString &text)
{
    if (text.isEmpty())
        return;
    const QString key = text.toCaseFolded();
    const auto it = FIndex.constFind(key);
    if (it != FIndex.constEnd()) {
        // A repeat in other letter case, e.g. Shop after shop, adds to the entry of the first
        // form.
        ++FEntries[size_t(*it)].Counter;
        return;
    }
    FIndex.insert(key, qsizetype(FEntries.size()));
    FEntries.push_back({text, 1});
}

std::vector<TReportUsageList::TEntry> TReportUsageList::Entries() const
{
    std::vector<TEntry> sorted = FEntries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TEntry &a, const TEntry &b) {
        return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

void TReportUsageList::Clear()
{
    // Both are emptied together, because FIndex holds positions in FEntries.
    FEntries.clear();
    FIndex.clear();
}
