// Hostile pages benchmark: pages made of one opener repeated until the page
// has the given size (1 MiB by default), each analysed as a URL worker does it
// (page analysis, then every candidate text extracted, prepared, encoded and
// admitted into an in-memory dictionary with its link source), and the
// robots.txt sitemap lines the domain worker reads. Each pattern runs in a
// process of its own; the program prints per pattern the wall time and the
// peak memory above what the process held before the analysis, and the CPU
// time, which other work on a shared machine cannot inflate.
//
//   quillet-bench-hostilepages [SIZE_BYTES] [PATTERN...]
//
// Target: every pattern at 1 MiB under 1 s and under 100 MB of extra memory.

#include "engine/uCrawlRecords.h"
#include "engine/uDomainWorker.h"
#include "routines/uGlobalRoutines.h"
#include "engine/uPageAnalysis.h"
#include "engine/uURLPreparation.h"
#include "engine/uURLWorkerState.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TPattern
{
    const char *Name;
    const char *MimeType; // empty: the text is a robots.txt
    std::function<QByteArray(qsizetype size)> Body;
};

// head + unit(i) for i = 0, 1, ... while the page stays within size, then tail.
QByteArray Repeat(qsizetype size, const std::function<QByteArray(int)> &unit, const QByteArray &tail)
{
    QByteArray body;
    body.reserve(size + 64);
    for (int i = 0;; ++i) {
        const QByteArray next = unit(i);
        if (body.size() + next.size() + tail.size() > size)
            break;
        body += next;
    }
    return body + tail;
}

QByteArray Numbered(const char *before, int i, const char *after)
{
    return QByteArray(before) + QByteArray::number(i) + after;
}

const std::vector<TPattern> &Patterns()
{
    static const std::vector<TPattern> patterns = {
        {"css-url", "text/css", [](qsizetype n) { return Repeat(n, [](int) { return QByteArray("url("); }, ")"); }},
        {"css-url-numbered", "text/css",
         [](qsizetype n) { return Repeat(n, [](int i) { return Numbered("url(/u", i, " "); }, ")"); }},
        {"sitemap-loc", "application/xml",
         [](qsizetype n) { return Repeat(n, [](int) { return QByteArray("<loc>"); }, "</loc>"); }},
        {"sitemap-loc-numbered", "application/xml",
         [](qsizetype n) { return Repeat(n, [](int i) { return Numbered("<loc>/s", i, " "); }, "</loc>"); }},
        {"anchors", "text/html",
         [](qsizetype n) { return Repeat(n, [](int i) { return Numbered("<a href=\"/p", i, "\">"); }, "</a>"); }},
        {"img-tags", "text/html",
         [](qsizetype n) { return Repeat(n, [](int i) { return Numbered("<img src=\"/i", i, "\" "); }, ">"); }},
        {"link-tags", "text/html",
         [](qsizetype n) { return Repeat(n, [](int i) { return Numbered("<link href=\"/l", i, "\" "); }, ">"); }},
        {"meta-tags", "text/html",
         [](qsizetype n) {
             return Repeat(n, [](int i) { return Numbered("<meta name=\"n", i, "\" content=\"c\" "); }, ">");
         }},
        {"keywords", "text/html",
         [](qsizetype n) {
             return Repeat(n, [](int) { return QByteArray("<meta name=\"keywords\" content=\"k\">"); }, "");
         }},
        {"headings", "text/html",
         [](qsizetype n) { return Repeat(n, [](int) { return QByteArray("<h1>x"); }, "</h1>"); }},
        {"robots-sitemap", "",
         [](qsizetype n) { return Repeat(n, [](int) { return QByteArray("Sitemap: "); }, ""); }},
    };
    return patterns;
}

// Memory figures of this process in kB, from /proc/self/status.
long StatusKB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

double CPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sets the peak to what the process holds now (Linux 4.0 and later).
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct TResult
{
    double Seconds = 0;
    double CPUSeconds = 0; // on a machine shared with other work, the figure that work cannot inflate
    double ExtraMB = 0;
    long long Candidates = 0;
    long long Admitted = 0;
    long long LinkRows = 0;
    long long SourceChars = 0;
};

// What a URL worker does with each candidate text short of the database: the
// blocked-text test, extraction, preparation and encoding, the fragment cut,
// the dictionary look-up and, for a new URL, the stored link source.
class TAdmission
{
public:
    explicit TAdmission(TResult &result) : FResult(result)
    {
        FContext.FRootURL = QStringLiteral("http://127.0.0.1/");
        FContext.FCurrentURL = QStringLiteral("http://127.0.0.1/dir/page.html");
        FContext.FParsedURLProtocol = QStringLiteral("http");
    }

    void operator()(const QString &text, quint16 kind)
    {
        ++FResult.Candidates;
        if (IsBlockedCandidateText(text))
            return;
        for (const QString &candidate : ExtractURLCandidates(FContext, text, kind, nullptr)) {
            const QString url = StripURLAnchorAndParams(candidate, false);
            ++FResult.LinkRows;
            if (FDictionary.contains(url))
                continue;
            const QString source = LinkSourceOf(text);
            FResult.SourceChars += source.size();
            FDictionary.insert(url, source);
            ++FResult.Admitted;
        }
    }

private:
    TResult &FResult;
    TURLPreparationContext FContext;
    QHash<QString, QString> FDictionary;
};

TResult Run(const TPattern &pattern, qsizetype size)
{
    TResult result;
    const QByteArray body = pattern.Body(size);
    ResetPeak();
    const long before = StatusKB("VmHWM");
    const double cpuBefore = CPUSeconds();
    QElapsedTimer timer;
    timer.start();
    if (!*pattern.MimeType) {
        const QStringList urls = SitemapURLsOfRobotsTxt(QString::fromUtf8(body));
        result.Candidates = urls.size();
    } else {
        TURLWorkerState state;
        state.FCurrentURL = QStringLiteral("http://127.0.0.1/dir/page.html");
        state.FUpperCaseCurrentURL = state.FCurrentURL.toUpper();
        state.FCurrentURLLevel = 2;
        state.FCurrentHTTPStatus = 200;
        state.FCurrentMimeType = QString::fromLatin1(pattern.MimeType);
        state.FURLSource = body;
        TGlobalAnalysisData global;
        TAdmission admission(result);
        AnalysePage(state, TPageAnalysisSettings(), global,
                    [&admission](const QString &text, quint16 kind) { admission(text, kind); });
    }
    result.Seconds = double(timer.nsecsElapsed()) / 1e9;
    result.CPUSeconds = CPUSeconds() - cpuBefore;
    result.ExtraMB = double(StatusKB("VmHWM") - before) / 1024.0;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qsizetype size = 1024 * 1024;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        char *end = nullptr;
        const long long n = std::strtoll(argv[i], &end, 10);
        if (end && *end == '\0' && n > 0)
            size = qsizetype(n);
        else
            wanted.emplace_back(argv[i]);
    }

    std::printf("%-22s %10s %9s %9s %10s %11s %10s %10s %12s\n", "pattern", "bytes", "seconds", "cpu s",
                "extra MB", "candidates", "admitted", "link rows", "source chars");
    bool allMet = true;
    for (const TPattern &pattern : Patterns()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), pattern.Name) == wanted.end())
            continue;
        int channel[2];
        if (pipe(channel) != 0)
            return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const TResult r = Run(pattern, size);
            const ssize_t written = write(channel[1], &r, sizeof r);
            _exit(written == sizeof r ? 0 : 1);
        }
        close(channel[1]);
        TResult r;
        const bool got = read(channel[0], &r, sizeof r) == sizeof r;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%-22s failed\n", pattern.Name);
            allMet = false;
            continue;
        }
        const bool met = r.Seconds < 1.0 && r.ExtraMB < 100.0;
        allMet = allMet && met;
        std::printf("%-22s %10lld %9.3f %9.3f %10.1f %11lld %10lld %10lld %12lld%s\n", pattern.Name,
                    static_cast<long long>(size), r.Seconds, r.CPUSeconds, r.ExtraMB, r.Candidates, r.Admitted,
                    r.LinkRows, r.SourceChars, met ? "" : "  over target");
        std::fflush(stdout);
    }
    return allMet ? 0 : 3;
}
