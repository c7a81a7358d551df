#pragma once
// The program's toolbox of small stateless routines: URL and path splitting and
// joining, text extraction and repair, counters, duration and version texts,
// file and folder helpers and a few network checks. Every routine can be called
// from any thread, except WaitWithMessages (user-interface thread only).

#include <QIODevice>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

struct THTTPClientSettings;

// A 24-bit colour ordered blue-green-red from the high byte down (0x00BBGGRR),
// the form in which colours are stored in the settings file and the databases.
using TColor = quint32;

// --- URL and path routines -------------------------------------------------
QString GetURLHost(const QString &url);
QString GetURLProtocol(const QString &url);
// A site's scheme and host, and the two forms of its address under which
// its pages count as internal: "scheme://host" and "scheme://www.host".
struct TSiteAddress
{
    QString Protocol, Host, URLName, WWWURLName;
};
TSiteAddress SiteAddressOf(const QString &url);
// Whether a host has a "www." form at all: an IPv4 or IPv6 address (also in
// brackets) or localhost has none.
bool HostHasWWWForm(const QString &host);
QString GetURLFileName(const QString &url);
QString StripURLQuery(const QString &url);
QString StripURLAnchorAndParams(const QString &url, bool stripParams);
QString IncludeTrailingURLSlash(const QString &url);
QString JoinURL(const QString &base, const QString &rel);
// The root of the URL's site, "scheme://host[:port]/" as the URL writes it
// (user information kept): where robots.txt and the other files of a host
// live, whatever page the URL names. Without a scheme the host comes first.
QString URLOrigin(const QString &url);
// Path variants: on this platform the folder delimiter is "/".
QString AddTrailingPathDelimiter(const QString &path);
QString JoinPath(const QString &folder, const QString &name);

// --- Text routines -----------------------------------------------------------
QString ExtractTextBetween(const QString &text, const QString &startMarker, const QString &endMarker);
// The same, with UpperCaseSameLength(text) at hand (a page's is as large as the page).
QString ExtractTextBetween(const QString &text, const QString &upperText, const QString &startMarker,
                           const QString &endMarker);
// Upper-cases each character on its own, so that a position found in the copy
// is the same position in the text (QString::toUpper turns "ß" into "SS").
QString UpperCaseSameLength(const QString &text);
// Whether UpperCaseSameLength(text) contains upperMarker (upper-case ASCII),
// found without making the upper-case copy: for the short checks of every
// link and tag, which would otherwise copy each text once per marker.
bool ContainsUpperCased(QStringView text, QLatin1StringView upperMarker);
void SplitTextToList(QStringList &list, const QString &text, const QString &separator);
int CountChar(const QString &text, QChar c);
int CountOccurrences(const QString &sub, const QString &text);
int CountKeywords(const QString &text);
QString StripHTMLTags(const QString &text);
// Which rows of the repair table RepairText applies: all of them to text read
// with a single-byte code page (they mend UTF-8 read that way), only the
// percent escapes and character references to text decoded as Unicode, which
// the other rows would damage ("\u20AC" would become "\u2020").
enum class TRepairTextScope { AllRows, ReferencesOnly };
QString RepairText(const QString &text, TRepairTextScope scope = TRepairTextScope::AllRows);

// --- Duration and version texts ---------------------------------------------
QString SecondsToDurationText(qint64 seconds);
QString MillisecondsToDurationText(qint64 milliseconds);
QString GetFileVersionText(const QString &fileName);
bool IsNewerVersion(const QString &a, const QString &b);
bool IsNewerVersionShort(const QString &a, const QString &b);

// --- Values ------------------------------------------------------------------
int BoolToInt(bool b);
bool IntToBool(qint64 i);
TColor GetChartColor(int index, TColor defaultColor);

// --- Files, folders and system ----------------------------------------------
QString GetSpecialFolderPath(QStandardPaths::StandardLocation folderId);
qint64 GetFileSize64(const QString &fileName);
// Replaces fileName with data as a whole: the new content takes the old file's
// place only once it is complete, so a failed write leaves the previous file
// intact. The file is readable and writable by its owner only (it may hold
// passwords) before any byte goes in. False when it could not be written.
bool WriteOwnerOnlyFile(const QString &fileName, const QByteArray &data);
void DeleteFilesInFolder(const QString &folder, const QString &mask, bool recursive);
bool DeleteFolder(const QString &path);
// Waits while pending events keep running. User-interface thread only.
void WaitWithMessages(int milliseconds);
// Waits until done() answers true (asked every few milliseconds) while pending
// events keep running, so that a window stays responsive during the wait.
// Without an event dispatcher (a thread of its own) it only waits.
void WaitWithMessagesUntil(const std::function<bool()> &done);
// Runs work on a thread of its own and waits for it with WaitWithMessagesUntil:
// for blocking work (database files, connections) that the user-interface
// thread must wait for without freezing. An exception of work is thrown again
// here. work must not touch widgets.
void RunWithMessages(const std::function<void()> &work);

// --- Network -------------------------------------------------------------------
bool IsInternetConnected();
// Whether any network connection is up: the desktop's answer (Qt's
// QNetworkInformation) where it has one, otherwise whether a network
// interface besides the loopback one exists.
bool IsOnline();
// The desktop's answer alone: connected (a local connection counts) or not;
// nothing when no backend answers or the state is unknown. Main thread only
// (elsewhere: nothing).
std::optional<bool> DesktopReachability();
// Whether the URL (http:// when it names no scheme) answers 200 or 302 after
// at most 10 redirects; the body is not read.
bool IsURLReachable(const QString &url);
// As above; *finalURL receives the URL after redirects when the URL is
// reachable and is cleared otherwise (finalURL may be null).
bool IsURLReachable(const QString &url, QString *finalURL);
// As above with the requests made as settings say (user agent, proxy, TLS
// check, time-outs): a crawl checks its start URL as it will fetch it.
bool IsURLReachable(const QString &url, const THTTPClientSettings &settings, QString *finalURL);
// The start address to crawl: where the typed address led (finalURL, as
// IsURLReachable reports it) when the site sent it to another scheme or host
// (the www form, https), so that the crawl's internal-link test matches the
// site's own links; otherwise the typed address unchanged.
QString FollowSiteRedirect(const QString &typed, const QString &finalURL);
bool DownloadURLToStream(const QString &url, QIODevice *stream);
