#include "routines/uGlobalRoutines.h"

#include "routines/uRepairTextTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QAbstractEventDispatcher>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

#include <array>
#include <atomic>
#include <bitset>

namespace {

QString ResString(const char *text)
{
    return QCoreApplication::translate("uGlobalResStrings", text);
}

// The duration text shared by both duration routines.
QString DurationText(qint64 hours, qint64 minutes, qint64 seconds)
{
    QStringList parts;
    if (hours > 0)
        parts << QString::number(hours) + QLatin1Char(' ') + ResString("Hour(s)");
    if (hours > 0 || minutes > 0)
        parts << QString::number(minutes) + QLatin1Char(' ') + ResString("Minute(s)");
    parts << QString::number(seconds) + QLatin1Char(' ') + ResString("Second(s)");
    return parts.join(QLatin1Char(' '));
}

// Splits a version text into its first `count` numbers; missing numbers count
// as 0. False when a present part is not a decimal number.
bool ParseVersion(const QString &version, int count, std::array<qulonglong, 4> &numbers)
{
    numbers.fill(0);
    const QStringList parts = version.split(QLatin1Char('.'));
    for (int i = 0; i < count && i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toULongLong(&ok);
        if (!ok)
            return false;
    }
    return true;
}

bool IsNewerVersionOver(const QString &a, const QString &b, int count)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::array<qulonglong, 4> va{}, vb{};
    // A text that is no version is never taken as newer.
    if (!ParseVersion(a, count, va) || !ParseVersion(b, count, vb))
        return false;
    for (int i = 0; i < count; ++i) {
        if (vb[i] != va[i])
            return vb[i] > va[i];
    }
    return false;
}

bool RemoveFileForced(const QString &path)
{
    if (QFile::remove(path))
        return true;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return QFile::remove(path);
}

} // namespace

QString UpperCaseSameLength(const QString &text)
{
    QString result = text;
    const qsizetype n = result.size();
    QChar *data = result.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c.isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, data[i + 1]));
            if (QChar::requiresSurrogates(upper)) {
                data[i] = QChar(QChar::highSurrogate(upper));
                data[i + 1] = QChar(QChar::lowSurrogate(upper));
            }
            ++i;
            continue;
        }
        const char32_t upper = QChar::toUpper(char32_t(c.unicode()));
        if (!QChar::requiresSurrogates(upper))
            data[i] = QChar(char16_t(upper));
    }
    return result;
}


// --- URL and path routines -------------------------------------------------

QString GetURLHost(const QString &url)
{
    QString host = url;
    const qsizetype p = host.indexOf(QLatin1String("://"));
    if (p >= 0)
        host = host.mid(p + 3);
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype s = host.indexOf(stop);
        if (s >= 0)
            host.truncate(s);
    }
    return host;
}

QString GetURLProtocol(const QString &url)
{
    const qsizetype p = url.indexOf(QLatin1String("://"));
    if (p < 0)
        return QStringLiteral("http");
    return url.left(p);
}

TSiteAddress SiteAddressOf(const QString &url)
{
    TSiteAddress a;
    a.Host = GetURLHost(url);
    a.Protocol = GetURLProtocol(url);
    a.URLName = a.Protocol + QStringLiteral("://") + a.Host;
    a.WWWURLName = a.Protocol + QStringLiteral("://www.") + a.Host;
    return a;
}

bool HostHasWWWForm(const QString &host)
{
    QString bare = host.trimmed();
    // An IPv6 address is written in brackets in a URL (GetURLHost keeps only "[").
    if (bare.startsWith(QLatin1Char('[')) || bare.contains(QLatin1Char(':')))
        return false;
    if (bare.endsWith(QLatin1Char('.')))
        bare.chop(1);
    if (bare.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        bare.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return false;
    return !bare.isEmpty() && QHostAddress(bare).isNull();
}

QString GetURLFileName(const QString &url)
{
    QString rest = url;
    const QString host = GetURLHost(url);
    const qsizetype h = rest.indexOf(host, 0, Qt::CaseInsensitive);
    if (h >= 0)
        rest.remove(0, h + host.size());
    for (const char *prefix : {"http://", "https://", "http://www.", "https://www."}) {
        const QLatin1String p(prefix);
        if (rest.startsWith(p, Qt::CaseInsensitive))
            rest.remove(0, p.size());
    }
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? rest : rest.mid(slash + 1);
}

QString StripURLQuery(const QString &url)
{
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    return q < 0 ? url : url.left(q);
}

QString StripURLAnchorAndParams(const QString &url, bool stripParams)
{
    if (url.isEmpty())
        return QString();
    QString result = url;
    const qsizetype anchor = result.indexOf(QLatin1Char('#'));
    if (anchor >= 0)
        result.truncate(anchor);
    return stripParams ? StripURLQuery(result) : result;
}

QString IncludeTrailingURLSlash(const QString &url)
{
    if (url.isEmpty() || url.endsWith(QLatin1Char('/')))
        return url;
    return url + QLatin1Char('/');
}

QString JoinURL(const QString &base, const QString &rel)
{
    return IncludeTrailingURLSlash(base) + (rel.startsWith(QLatin1Char('/')) ? rel.mid(1) : rel);
}

QString URLOrigin(const QString &url)
{
    const qsizetype separator = url.indexOf(QLatin1String("://"));
    const qsizetype hostStart = separator < 0 ? 0 : separator + 3;
    qsizetype end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(stop, hostStart);
        if (at >= 0 && at < end)
            end = at;
    }
    return url.left(end) + QLatin1Char('/');
}

QString AddTrailingPathDelimiter(const QString &path)
{
    // Same rule as for URLs: "/" is also the folder delimiter here.
    return IncludeTrailingURLSlash(path);
}

QString JoinPath(const QString &folder, const QString &name)
{
    return JoinURL(folder, name);
}

// --- Text routines -----------------------------------------------------------

namespace {

// The code unit that UpperCaseSameLength puts in the place of c, as far as an
// ASCII marker can match it: a surrogate (of a pair or alone) never matches.
char16_t UpperCasedUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    if (QChar::isSurrogate(c))
        return c;
    const char32_t upper = QChar::toUpper(char32_t(c));
    return QChar::requiresSurrogates(upper) ? c : char16_t(upper);
}

} // namespace

bool ContainsUpperCased(QStringView text, QLatin1StringView upperMarker)
{
    const qsizetype m = upperMarker.size();
    Q_ASSERT(m > 0);
    const qsizetype last = text.size() - m;
    const char16_t first = char16_t(uchar(upperMarker.front().toLatin1()));
    // The ASCII letters that stand for the first character; others only by UpperCasedUnit.
    const char16_t firstLower = first >= u'A' && first <= u'Z' ? char16_t(first + 0x20) : first;
    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t c = text[i].unicode();
        if (c != first && c != firstLower && (c < 0x80 || UpperCasedUnit(c) != first))
            continue;
        qsizetype k = 0;
        while (k < m && UpperCasedUnit(text[i + k].unicode()) == char16_t(uchar(upperMarker[k].toLatin1())))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

QString ExtractTextBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    if (text.isEmpty() || startMarker.isEmpty() || endMarker.isEmpty())
        return QString();
    return ExtractTextBetween(text, UpperCaseSameLength(text), startMarker, endMarker);
}

QString ExtractTextBetween(const QString &text, const QString &upperText, const QString &startMarker,
                           const QString &endMarker)
{
    if (text.isEmpty() || startMarker.isEmpty() || endMarker.isEmpty())
        return QString();
    const qsizetype a = upperText.indexOf(UpperCaseSameLength(startMarker));
    if (a < 0)
        return QString();
    const qsizetype from = a + startMarker.size();
    const qsizetype e = upperText.indexOf(UpperCaseSameLength(endMarker), from);
    if (e < 0)
        return QString();
    return text.mid(from, e - from);
}

void SplitTextToList(QStringList &list, const QString &text, const QString &separator)
{
    QString lines = text;
    if (!separator.isEmpty())
        lines.replace(separator, QStringLiteral("\n"));
    // Lines of a text: a line break ends a line, so a break at the very end
    // (the lists of this program end every entry with their separator) adds
    // no empty last line. Empty lines in between are kept.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    list = lines.split(lineBreak);
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
}

int CountChar(const QString &text, QChar c)
{
    return int(text.count(c));
}

int CountOccurrences(const QString &sub, const QString &text)
{
    if (sub.isEmpty() || text.isEmpty() || sub.size() > text.size())
        return 0;
    // Compared on the Unicode text: narrowing both to a single-byte code page
    // first would turn every unmappable character into "?" and count false matches.
    int count = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(sub, from, Qt::CaseSensitive)) >= 0) {
        ++count;
        from += sub.size();
    }
    return count;
}

int CountKeywords(const QString &text)
{
    if (text.isEmpty())
        return -1;
    int items = 0;
    for (const QString &item : text.split(QLatin1Char(','))) {
        qsizetype i = 0;
        while (i < item.size() && item.at(i) == QLatin1Char(' '))
            ++i;
        if (i < item.size())
            ++items;
    }
    return items + 1;
}

QString StripHTMLTags(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype opened = 0;
    qsizetype closed = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            ++opened;
        else if (c == QLatin1Char('>'))
            ++closed;
        else if (opened == closed)
            result.append(c);
    }
    return result;
}

// RepairText runs on whole pages: a row is tried only when every code unit of
// its sequence occurs in the text (letters of rows that ignore case are not
// checked), which skips nearly all of the 148 passes over a page.
QString RepairText(const QString &text, TRepairTextScope scope)
{
    std::bitset<65536> present;
    for (const QChar c : text)
        present.set(c.unicode());
    QString result = text;
    const size_t rows = scope == TRepairTextScope::AllRows ? RepairTextTable.size() : RepairTextReferenceRows;
    for (size_t i = 0; i < rows; ++i) {
        const TRepairTextRow &row = RepairTextTable[i];
        bool possible = true;
        for (const char16_t *u = row.Source; *u && possible; ++u)
            possible = present.test(*u) || (row.IgnoreCase && QChar(*u).isLetter());
        if (!possible)
            continue;
        result.replace(QString::fromUtf16(row.Source), QString::fromUtf16(row.Target),
                       row.IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        present.set(row.Target[0]);
    }
    return result;
}

// --- Duration and version texts ---------------------------------------------

QString SecondsToDurationText(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 - 60 * h;
    const qint64 r = seconds % 60;
    return DurationText(h, m, r);
}

QString MillisecondsToDurationText(qint64 milliseconds)
{
    if (milliseconds < 1000)
        return QStringLiteral("0 ") + ResString("Second(s)");
    const qint64 h = milliseconds / 3600000;
    const qint64 m = milliseconds / 60000 - 60 * h;
    const qint64 r = milliseconds / 1000 - 60 * (milliseconds / 60000);
    return DurationText(h, m, r);
}

QString GetFileVersionText(const QString &fileName)
{
    // The only file that carries a version here is the program itself, which
    // knows its own version from the build.
    const QString file = QFileInfo(fileName).canonicalFilePath();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (!file.isEmpty() && file == program)
        return QStringLiteral(QUILLET_VERSION);
    return ResString("no version information");
}

bool IsNewerVersion(const QString &a, const QString &b)
{
    return IsNewerVersionOver(a, b, 4);
}

bool IsNewerVersionShort(const QString &a, const QString &b)
{
    return IsNewerVersionOver(a, b, 2);
}

// --- Values ------------------------------------------------------------------

int BoolToInt(bool b)
{
    return b ? 1 : 0;
}

bool IntToBool(qint64 i)
{
    return i > 0;
}

TColor GetChartColor(int index, TColor defaultColor)
{
    // The chart palette as RGB, entry 1 first.
    static constexpr std::array<quint32, 18> palette{
        0x4169E1, 0x008000, 0x7A0000, 0x00FFBF, 0xDC3C14, 0x191970,
        0xFF6600, 0xA52A2A, 0x52CCA3, 0x996633, 0x339933, 0x61C478,
        0x4DA338, 0x76CE38, 0xB8C435, 0xFBE739, 0xF3AF2F, 0xEE7B28,
    };
    if (index < 1 || index > int(palette.size()))
        return defaultColor;
    const quint32 rgb = palette[index - 1];
    const quint32 r = (rgb >> 16) & 0xFF;
    const quint32 g = (rgb >> 8) & 0xFF;
    const quint32 b = rgb & 0xFF;
    return (b << 16) | (g << 8) | r;
}

// --- Files, folders and system ----------------------------------------------

QString GetSpecialFolderPath(QStandardPaths::StandardLocation folderId)
{
    return QStandardPaths::writableLocation(folderId);
}

bool WriteOwnerOnlyFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

qint64 GetFileSize64(const QString &fileName)
{
    if (fileName.isEmpty())
        return -1;
    const QFileInfo info(fileName);
    if (info.isFile())
        return info.size();
    // The name may be a wildcard pattern: take the first file it matches.
    const QString pattern = info.fileName();
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
        return -1;
    const QFileInfoList matches = info.dir().entryInfoList(
        QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &match : matches) {
        if (match.isFile())
            return match.size();
    }
    return -1;
}

void DeleteFilesInFolder(const QString &folder, const QString &mask, bool recursive)
{
    // An empty folder name would mean the current working folder.
    if (folder.isEmpty() || mask.isEmpty())
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link is removed as a link and never followed: a link to a folder
        // elsewhere must not let this empty a folder outside `folder`.
        if (entry.isDir() && !entry.isSymLink()) {
            if (recursive) {
                DeleteFilesInFolder(entry.filePath(), mask, true);
                dir.rmdir(entry.fileName());
            }
        } else if (QDir::match(mask, entry.fileName())) {
            RemoveFileForced(entry.filePath());
        }
    }
}

bool DeleteFolder(const QString &path)
{
    // An empty path would mean the current working folder.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return false;
    return QDir(path).removeRecursively();
}

void WaitWithMessages(int milliseconds)
{
    const QDeadlineTimer deadline(qMax(milliseconds, 0), Qt::PreciseTimer);
    if (!QAbstractEventDispatcher::instance()) {
        // No event dispatcher in this thread: there is nothing to keep running.
        QThread::msleep(ulong(deadline.remainingTime()));
        return;
    }
    // A short repeating timer wakes the blocking wait below regularly, so
    // pending events run as they arrive and the loop does not spin.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(qBound(1, milliseconds, 10));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WaitWithMessagesUntil(const std::function<bool()> &done)
{
    if (!QAbstractEventDispatcher::instance()) {
        while (!done())
            QThread::msleep(2);
        return;
    }
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(2);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void RunWithMessages(const std::function<void()> &work)
{
    std::exception_ptr failure;
    // The flag hands the work's results over to this thread (release, then
    // acquire); QThread's own bookkeeping would do as well, but only our own
    // synchronisation is visible to the thread sanitizer.
    std::atomic<bool> finished{false};
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure, &finished] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true, std::memory_order_release);
    }));
    thread->start();
    WaitWithMessagesUntil([&finished] { return finished.load(std::memory_order_acquire); });
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}
