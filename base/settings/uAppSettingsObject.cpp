#include "settings/uAppSettingsObject.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringDecoder>

// Only the char interface is used, and values are checked for UTF-8 here, so
// SimpleIni needs none of its wide-character converters. CSimpleIniA compares
// section and key names without regard to (ASCII) case, as the file demands.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <optional>
#include <string>

TApplicationSettingsObject *AppSettings = nullptr;

static_assert(sizeof(DefaultDatabasePassword) - 1 == 111, "the database password has 111 characters");

// --- Sorted lists ---------------------------------------------------------------

namespace {
bool LessNoCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
} // namespace

bool AddToSortedList(QStringList &list, const QString &item)
{
    const auto at = std::lower_bound(list.begin(), list.end(), item, LessNoCase);
    if (at != list.end() && QString::compare(*at, item, Qt::CaseInsensitive) == 0)
        return false;
    list.insert(at, item);
    return true;
}

bool SortedListContains(const QStringList &list, const QString &item)
{
    const auto at = std::lower_bound(list.begin(), list.end(), item, LessNoCase);
    return at != list.end() && QString::compare(*at, item, Qt::CaseInsensitive) == 0;
}

namespace {

using S = TApplicationSettingsObject;

const char MakerFolderName[] = "Varnholt";
const char IdentifierSection[] = "Identifier";
const char ApplicationSection[] = "Application";

} // namespace

const QStringList &DefaultUserAgents()
{
    // The program's own name, today's desktop and mobile browsers, and the
    // crawlers of the large search engines, so a site can be seen as they see it.
    static const QStringList agents = {
        QStringLiteral("Varnholt SEO Software"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/136.0.0.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/136.0.0.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:138.0) Gecko/20100101 Firefox/138.0"),
        QStringLiteral("Mozilla/5.0 (X11; Linux x86_64; rv:138.0) Gecko/20100101 Firefox/138.0"),
        QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                       "Version/18.4 Safari/605.1.15"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/136.0.0.0 Safari/537.36 Edg/136.0.0.0"),
        QStringLiteral("Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/136.0.0.0 Mobile Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 18_4 like Mac OS X) AppleWebKit/605.1.15 "
                       "(KHTML, like Gecko) Version/18.4 Mobile/15E148 Safari/604.1"),
        QStringLiteral("Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; Googlebot/2.1; "
                       "+http://www.google.com/bot.html) Chrome/136.0.7103.92 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Linux; Android 6.0.1; Nexus 5X Build/MMB29P) AppleWebKit/537.36 "
                       "(KHTML, like Gecko) Chrome/136.0.7103.92 Mobile Safari/537.36 "
                       "(compatible; Googlebot/2.1; +http://www.google.com/bot.html)"),
        QStringLiteral("Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; bingbot/2.0; "
                       "+http://www.bing.com/bingbot.htm) Chrome/136.0.0.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)"),
        QStringLiteral("DuckDuckBot/1.1; (+http://duckduckgo.com/duckduckbot.html)"),
        QStringLiteral("Mozilla/5.0 (compatible; Baiduspider/2.0; +http://www.baidu.com/search/spider.html)"),
    };
    return agents;
}

namespace {

// What earlier versions offered and wrote into every settings file.
const QStringList &RetiredUserAgents()
{
    static const QStringList agents = {
        QStringLiteral("Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; Trident/6.0)"),
        QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"),
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"),
        QStringLiteral("Mozilla/5.0 (X11; U; Linux i586; en-US; rv:1.7.3) Gecko/20040924 Epiphany/1.4.4 (Ubuntu)"),
    };
    return agents;
}

} // namespace

QStringList RenewedUserAgentList(const QStringList &stored, const QString &current)
{
    const auto retired = [&](const QString &agent) { return RetiredUserAgents().contains(agent) && agent != current; };
    if (std::none_of(stored.begin(), stored.end(), retired))
        return stored;
    QStringList renewed;
    bool offered = false;
    for (const QString &agent : stored) {
        if (!retired(agent)) {
            if (!renewed.contains(agent))
                renewed.append(agent);
            continue;
        }
        if (offered)
            continue;
        // Today's offer takes the place of the first retired entry.
        offered = true;
        for (const QString &fresh : DefaultUserAgents())
            if (!stored.contains(fresh))
                renewed.append(fresh);
    }
    return renewed;
}

TLanguageID LanguageOfLocale(const QLocale &locale)
{
    return locale.language() == QLocale::German ? lIdGerman : lIdEnglish;
}

namespace {

// Keys of the result-view columns shown when the user has chosen none.
const QStringList &DefaultColumnKeys()
{
    static const QStringList keys = {
        QStringLiteral("sColumnURL"),
        QStringLiteral("sColumnURLMimeType"),
        QStringLiteral("sColumnHTTPStatus"),
        QStringLiteral("sColumnURLTitleTag"),
        QStringLiteral("sColumnURLKeywords"),
        QStringLiteral("sColumnURLDescription"),
        QStringLiteral("sColumnSiteRobotsTag"),
        QStringLiteral("sColumnPageRank"),
        QStringLiteral("sColumnURLInternalLinks"),
        QStringLiteral("sColumnURLExternalLinks"),
        QStringLiteral("sColumnURLIncomingLinks"),
        QStringLiteral("sColumnURLDataSize"),
        QStringLiteral("sColumnAnalysisTime"),
        QStringLiteral("sColumnURLServerInfo"),
        QStringLiteral("sColumnServerRetries"),
    };
    return keys;
}

// Application folder name and settings section of a mode. Only "Quillet" is
// this program's; the others stand in for the maker's other products.
QString AppFolderName(TApplicationSettingsMode mode)
{
    if (mode == asmQuillet)
        return QStringLiteral("Quillet");
    if (mode == asmAll)
        return QStringLiteral("All");
    return QStringLiteral("Product%1").arg(int(mode));
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// --- The keys of the program's section ------------------------------------------
//
// One table drives LoadSettings, SaveSettings and SetProgramKey, in the order the
// keys stand in the file. The defaults are those taken when a key is missing or
// its value is unusable; they are not always the values a new object starts with
// (see "AnalyseExternalURLs" and the notification switches).

enum class TKeyType {
    Integer,
    Boolean,
    Text,
    Colour,
    DateTime, // local time, ISO 8601 ("2024-03-05T14:30:15"); empty for none
    // Lists and the numbered current-user-agent key: handled one by one below.
    URLHistory,
    AvailableColumns,
    SelectedColumns,
    CurrentUserAgent,
    UserAgents,
    UpdateManagerDownloads,
};

struct TProgramKey {
    const char *Name; // as read; for the lists, the prefix of the numbered keys
    TKeyType Type;
    int S::*IntField = nullptr;
    bool S::*BoolField = nullptr;
    QString S::*TextField = nullptr;
    TColor S::*ColourField = nullptr;
    QDateTime S::*DateTimeField = nullptr;
    qint64 Default = 0; // Integer, Boolean (0/1), Colour
    const char *TextDefault = "";
    // An integer outside this range is as unusable as one that is no number.
    qint64 Minimum = INT_MIN;
    qint64 Maximum = INT_MAX;
    const char *WrittenName = nullptr; // when the writer spells the key differently
    bool WrittenAfterNext = false; // minimum/maximum pairs are written maximum first
};

TProgramKey Int(const char *name, int S::*field, int def, qint64 minimum = INT_MIN, qint64 maximum = INT_MAX)
{
    TProgramKey k{name, TKeyType::Integer};
    k.IntField = field;
    k.Default = def;
    k.Minimum = minimum;
    k.Maximum = maximum;
    return k;
}

TProgramKey Bool(const char *name, bool S::*field, bool def)
{
    TProgramKey k{name, TKeyType::Boolean};
    k.BoolField = field;
    k.Default = def ? 1 : 0;
    return k;
}

TProgramKey Text(const char *name, QString S::*field, const char *def = "")
{
    TProgramKey k{name, TKeyType::Text};
    k.TextField = field;
    k.TextDefault = def;
    return k;
}

// Colours are 24-bit values 0x00BBGGRR.
TProgramKey Colour(const char *name, TColor S::*field, TColor def)
{
    TProgramKey k{name, TKeyType::Colour};
    k.ColourField = field;
    k.Default = def;
    k.Minimum = 0;
    k.Maximum = 0xFFFFFF;
    return k;
}

TProgramKey DateTime(const char *name, QDateTime S::*field)
{
    TProgramKey k{name, TKeyType::DateTime};
    k.DateTimeField = field;
    return k;
}

TProgramKey Special(const char *name, TKeyType type)
{
    return TProgramKey{name, type};
}

TProgramKey MaxFirst(TProgramKey k)
{
    k.WrittenAfterNext = true;
    return k;
}

TProgramKey WrittenAs(TProgramKey k, const char *writtenName)
{
    k.WrittenName = writtenName;
    return k;
}

const TProgramKey ProgramKeys[] = {
    Special("URLHistoryEntry", TKeyType::URLHistory),
    // The crawl needs at least one worker; priorities are 0 (idle) to 6 (time-critical).
    Int("NumberOfThreads", &S::FNumberOfThreads, 10, 1, MaxNumberOfThreads),
    Int("ThreadPriority", &S::FThreadPriority, 3, 0, 6),
    Int("ThreadCreationDelay", &S::FThreadCreationDelay, 250),
    Bool("UseProxyServer", &S::FUseProxySettings, false),
    Text("ProxyServer", &S::FProxyServer),
    Text("ProxyUserName", &S::FProxyUserName),
    Text("ProxyUserPassword", &S::FProxyUserPassword),
    Int("ProxyServerPort", &S::FProxyServerPort, 8080),
    Int("HTTPConnectionReadTimeOut", &S::FHTTPConnectionReadTimeOut, 10000),
    Int("HTTPConnectionTimeOut", &S::FHTTPConnectionTimeOut, 25000),
    Int("HTTPConnectionTotalTimeOut", &S::FHTTPConnectionTotalTimeOut, 120000, 0),
    Int("HTTPConnectionMinimumSpeed", &S::FHTTPConnectionMinimumSpeed, 100, 0),
    Int("HTTPConnectionRedirections", &S::FHTTPConnectionRedirections, 5),
    Int("HTTPConnectionRetries", &S::FHTTPConnectionRetries, 5),
    Int("HTTPConnectionRetryMaxSleepTime", &S::FHTTPConnectionRetryMaxSleepTime, 5000),
    Int("HTTPConnectionRetryMaxSleepTimeIncrementor", &S::FHTTPConnectionRetryMaxSleepTimeIncrementor, 5),
    Int("HTTPAuthentificationRetries", &S::FHTTPAuthentificationRetries, 5),
    Bool("AnalyseOnlyFirstURL", &S::FAnalyseOnlyFirstURL, false),
    Bool("DetectPageRank", &S::FDetectPageRank, false),
    Bool("StripOffURLParams", &S::FStripOffURLParams, false),
    Bool("DetectImagesAndFiles", &S::FDetectImagesAndFiles, true),
    Bool("DetectImagesAndFilesInCSS", &S::FDetectImagesAndFilesInCSS, true),
    Bool("DetectImagesAndFilesInXML", &S::FDetectImagesAndFilesInXML, true),
    Bool("DetectH1toH6Tags", &S::FDetectH1toH6Tags, true),
    Bool("HTMLTagAnalysis", &S::FHTMLTagAnalysis, true),
    Bool("CSSTagAnalysis", &S::FCSSTagAnalysis, true),
    Int("MaxURLsToAnalyse", &S::FMaxURLsToAnalyse, 0),
    Bool("ExtractURLContentForAnalysis", &S::FExtractURLContentForAnalysis, true),
    Bool("AnalyseExternalURLs", &S::FAnalyseExternalURLs, true), // a new object starts with false
    Int("MaxURLLevel", &S::FMaxURLLevel, 10),
    Bool("RespectRobotsTxt", &S::FRespectRobotsTxt, false),
    Bool("AutoScrollToAddedItems", &S::FAutoScrollToAddedItems, false),
    Bool("UseColorForItemStatus", &S::FUseColorForItemStatus, true),
    Bool("AutoSizeURLColumn", &S::FAutoSizeURLColumn, false),
    Int("ScreenShotWidth", &S::FScreenShotWidth, 1024),
    Int("ScreenShotHeight", &S::FScreenShotHeight, 768),
    Text("GeoIpInfoApiKey", &S::FGeoIpInfoApiKey),
    Int("GeoIpInfoAnalysationDepth", &S::FGeoIpInfoAnalysationDepth, 1),
    Int("LOGMode", &S::FLOGMode, 0),
    Bool("AutoSort", &S::FAutoSort, false),
    // Notifications are on when their keys are missing, although a new object starts with them off.
    Bool("UseNotifications", &S::FUseNotifications, true),
    Bool("ntUpDateAvailable", &S::FntUpDateAvailable, true),
    Bool("ntOnAnalysisFinished", &S::FntOnAnalysisFinished, true),
    Bool("ntOnAnalysisCancelled", &S::FntOnAnalysisCancelled, true),
    Bool("ntOnAnalysisError", &S::FntOnAnalysisError, true),
    Bool("nmMessageDialog", &S::FnmMessageDialog, true),
    Bool("nmInfoPanel", &S::FnmInfoPanel, true),
    Bool("nmNotificationSound", &S::FnmNotificationSound, true),
    MaxFirst(Int("TitleTagMinLength", &S::TitleTagMinLength, 30)),
    Int("TitleTagMaxLength", &S::TitleTagMaxLength, 60),
    MaxFirst(Int("DescriptionTagMinLength", &S::DescriptionTagMinLength, 70)),
    Int("DescriptionTagMaxLength", &S::DescriptionTagMaxLength, 160),
    MaxFirst(Int("KeywordTagMinLength", &S::KeywordTagMinLength, 150)),
    Int("KeywordTagMaxLength", &S::KeywordTagMaxLength, 175),
    MaxFirst(Int("HeaderTagMinLength", &S::HeaderTagMinLength, 5)),
    Int("HeaderTagMaxLength", &S::HeaderTagMaxLength, 60),
    Int("KeywordsMinCount", &S::KeywordsMinCount, 5),
    Int("KeywordsMaxCount", &S::KeywordsMaxCount, 10),
    Int("H1TagMinLength", &S::H1TagMinLength, 5),
    Int("H1TagMaxLength", &S::H1TagMaxLength, 60),
    Int("H2TagMinLength", &S::H2TagMinLength, 5),
    Int("H2TagMaxLength", &S::H2TagMaxLength, 60),
    Int("H3TagMinLength", &S::H3TagMinLength, 5),
    Int("H3TagMaxLength", &S::H3TagMaxLength, 60),
    Int("H4TagMinLength", &S::H4TagMinLength, 5),
    Int("H4TagMaxLength", &S::H4TagMaxLength, 60),
    Int("H5TagMinLength", &S::H5TagMinLength, 5),
    Int("H5TagMaxLength", &S::H5TagMaxLength, 60),
    Int("H6TagMinLength", &S::H6TagMinLength, 5),
    Int("H6TagMaxLength", &S::H6TagMaxLength, 60),
    Int("ImageTitleTagMinLength", &S::ImageTitleTagMinLength, 5),
    Int("ImageTitleTagMaxLength", &S::ImageTitleTagMaxLength, 60),
    Int("ImageAltTagMinLength", &S::ImageAltTagMinLength, 5),
    Int("ImageAltTagMaxLength", &S::ImageAltTagMaxLength, 60),
    Int("AuditMaxClickDepth", &S::AuditMaxClickDepth, 3),
    Int("AuditSlowPageMilliseconds", &S::AuditSlowPageMilliseconds, 1000),
    Int("AuditLargePageKilobytes", &S::AuditLargePageKilobytes, 1024),
    Int("AuditLargeImageKilobytes", &S::AuditLargeImageKilobytes, 200),
    Special("AvailableTableItemsEntry", TKeyType::AvailableColumns),
    Special("SelectedTableItemsEntry", TKeyType::SelectedColumns),
    Special("CurrentUserAgent", TKeyType::CurrentUserAgent),
    Special("UserAgentEntry", TKeyType::UserAgents),
    Bool("UseHTTPStatus9XXURLColor", &S::UseHTTPStatus9XXURLColor, true),
    // Stored under this key without its final "r" ever since; existing files depend on it.
    Bool("UseHTTPStatus5XXURLColo", &S::UseHTTPStatus5XXURLColor, true),
    Bool("UseHTTPStatus4XXURLColor", &S::UseHTTPStatus4XXURLColor, true),
    Bool("UseHTTPStatus3XXURLColor", &S::UseHTTPStatus3XXURLColor, true),
    Bool("UseHTTPStatus2XXURLColor", &S::UseHTTPStatus2XXURLColor, true),
    Bool("UseHTTPStatus1XXURLColor", &S::UseHTTPStatus1XXURLColor, true),
    Bool("UseFaultyURLColor", &S::UseFaultyURLColor, true),
    Bool("UseEmbeddedDataURLColor", &S::UseEmbeddedDataURLColor, true),
    Bool("UseFailedURLColor", &S::UseFailedURLColor, true),
    Bool("UsePendingURLColor", &S::UsePendingURLColor, true),
    Colour("HTTPStatus1XXURLColor", &S::HTTPStatus1XXURLColor, 16711680),
    Colour("HTTPStatus2XXURLColor", &S::HTTPStatus2XXURLColor, 32768),
    Colour("HTTPStatus3XXURLColor", &S::HTTPStatus3XXURLColor, 32768),
    Colour("HTTPStatus4XXURLColor", &S::HTTPStatus4XXURLColor, 255),
    Colour("HTTPStatus5XXURLColor", &S::HTTPStatus5XXURLColor, 255),
    Colour("HTTPStatus9XXURLColor", &S::HTTPStatus9XXURLColor, 255),
    Colour("FaultyURLColor", &S::FaultyURLColor, 255),
    Colour("EmbeddedDataURLColor", &S::EmbeddedDataURLColor, 32768),
    Colour("PendingURLColor", &S::PendingURLColor, 16711680),
    Colour("FailedURLColor", &S::FailedURLColor, 255),
    Bool("UseLOGDatabase", &S::UseLOGDatabase, false),
    Bool("UseLOGHTTP", &S::UseLOGHTTP, false),
    Bool("UseLOGURLEncoding", &S::UseLOGURLEncoding, false),
    Bool("UseLOGConnection", &S::UseLOGConnection, false),
    Bool("UseLOGConnectionDestroy", &S::UseLOGConnectionDestroy, false),
    Bool("UseLOGConnectionPrepare", &S::UseLOGConnectionPrepare, false),
    Bool("UseLOGDatabaseSelect", &S::UseLOGDatabaseSelect, false),
    Bool("UseLOGDatabaseUpdate", &S::UseLOGDatabaseUpdate, false),
    Bool("UseLOGDatabaseInsert", &S::UseLOGDatabaseInsert, false),
    Bool("UseLOGHTTPErrors", &S::UseLOGHTTPErrors, false),
    Bool("UseLOGHTTPGet", &S::UseLOGHTTPGet, false),
    Bool("UseLOGHTTPHead", &S::UseLOGHTTPHead, false),
    Bool("UseLOGURLValidation", &S::UseLOGURLValidation, false),
    Bool("UseLOGURLPreparation", &S::UseLOGURLPreparation, false),
    Bool("UseLGOURLEncoding", &S::UseLGOURLEncoding, false),
    // Written with a capital "S"; keys compare without regard to case, so both spellings meet.
    WrittenAs(Bool("UseLOGDatabasePrepare", &S::USeLOGDatabasePrepare, false), "USeLOGDatabasePrepare"),
    // Addresses of outside services, so that they can be replaced (and tests can use local servers).
    Text("PageRankServiceURL", &S::FPageRankServiceURL, "http://toolbarqueries.google.com/tbr"),
    Bool("AcceptInvalidTLSCertificates", &S::FAcceptInvalidTLSCertificates, false),
    Text("DNSServer", &S::FDNSServer, "8.8.8.8"),
    Text("WhoisServer", &S::FWhoisServer, "whois.internic.net"),
    Text("WhoisServerDE", &S::FWhoisServerDE, "whois.denic.de"),
    Text("GeoIpInfoServiceURL", &S::FGeoIpInfoServiceURL, "http://api.ipinfodb.com/v3/"),
    Text("DatabasePassword", &S::FDatabasePassword, DefaultDatabasePassword),
    Text("MapTileServerURL", &S::FMapTileServerURL, "https://tile.openstreetmap.org/{z}/{x}/{y}.png"),
    Text("GeocodingServiceURL", &S::FGeocodingServiceURL, "https://nominatim.openstreetmap.org/search"),
    Text("UpdateServerURL", &S::FUpdateServerURL),
    Bool("AllowPlainHTTPUpdates", &S::FAllowPlainHTTPUpdates, false),
    // The last completed update: the update intervals count from it.
    DateTime("LastUpdate", &S::FLastUpdate),
    Text("LastVersion", &S::FLastVersion),
    // What the update manager left in the download folder, for the next check to remove.
    Special("UpdateManagerDownloadEntry", TKeyType::UpdateManagerDownloads),
    // The maker's pages, contact address and report footer: empty shows nothing
    // (no link, no footer text). "{lang}" in an address stands for "de" or "en".
    Text("MakerWebsiteURL", &S::FMakerWebsiteURL),
    Text("MakerProductURL", &S::FMakerProductURL),
    Text("MakerOnlineHelpURL", &S::FMakerOnlineHelpURL),
    Text("MakerContactURL", &S::FMakerContactURL),
    Text("MakerErrorReportURL", &S::FMakerErrorReportURL),
    Text("MakerFeatureRequestURL", &S::FMakerFeatureRequestURL),
    Text("MakerFacebookURL", &S::FMakerFacebookURL),
    Text("MakerTwitterURL", &S::FMakerTwitterURL),
    Text("MakerContactEMail", &S::FMakerContactEMail),
    Text("ReportFooterText", &S::FReportFooterText),
};

bool IsScalar(const TProgramKey &k)
{
    return k.Type == TKeyType::Integer || k.Type == TKeyType::Boolean || k.Type == TKeyType::Text
           || k.Type == TKeyType::Colour || k.Type == TKeyType::DateTime;
}

const char *FileKeyName(const TProgramKey &k)
{
    return k.WrittenName ? k.WrittenName : k.Name;
}

// --- Reading values ---------------------------------------------------------------

// A value's text; nothing when its bytes are no UTF-8 (a file in another encoding).
std::optional<QString> DecodeText(const char *raw)
{
    if (!raw)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(QByteArrayView(raw));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A whole decimal value within 32 bits; nothing for anything else.
std::optional<qint64> ParseInteger(const char *raw)
{
    if (!raw)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = QByteArray(raw).trimmed().toLongLong(&ok, 10);
    if (!ok || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return value;
}

qint64 ReadInteger(const CSimpleIniA &ini, const char *section, const char *key, qint64 def,
                   qint64 minimum = INT_MIN, qint64 maximum = INT_MAX)
{
    const std::optional<qint64> value = ParseInteger(ini.GetValue(section, key, nullptr));
    return value && *value >= minimum && *value <= maximum ? *value : def;
}

// Sets a scalar key's field from its text; raw is null when the key is missing.
void ApplyValue(S &s, const TProgramKey &k, const char *raw)
{
    switch (k.Type) {
    case TKeyType::Integer: {
        const std::optional<qint64> value = ParseInteger(raw);
        s.*k.IntField = int(value && *value >= k.Minimum && *value <= k.Maximum ? *value : k.Default);
        break;
    }
    case TKeyType::Colour: {
        const std::optional<qint64> value = ParseInteger(raw);
        s.*k.ColourField = TColor(value && *value >= k.Minimum && *value <= k.Maximum ? *value : k.Default);
        break;
    }
    case TKeyType::Boolean: {
        const std::optional<qint64> value = ParseInteger(raw);
        s.*k.BoolField = value ? *value > 0 : k.Default != 0;
        break;
    }
    case TKeyType::Text:
        s.*k.TextField = DecodeText(raw).value_or(QString::fromUtf8(k.TextDefault));
        break;
    case TKeyType::DateTime: {
        // Anything but a whole date and time reads as none.
        const QDateTime value = QDateTime::fromString(DecodeText(raw).value_or(QString()).trimmed(), Qt::ISODate);
        s.*k.DateTimeField = value.isValid() ? value.toLocalTime() : QDateTime();
        break;
    }
    default:
        break;
    }
}

// The values of the keys prefix + i for i from 0 to last, in the order of i.
// Walks the keys the section holds rather than every number up to last, so a
// huge count in a damaged file costs nothing. Values that are no UTF-8 read as
// empty. At most `most` values, those of the lowest numbers.
QStringList ReadNumberedKeys(const CSimpleIniA &ini, const char *section, const char *prefix, qint64 last,
                             size_t most = SIZE_MAX)
{
    QStringList values;
    const CSimpleIniA::TKeyVal *keys = ini.GetSection(section);
    if (!keys || last < 0)
        return values;
    const size_t prefixLength = qstrlen(prefix);
    std::map<qint64, QString> found;
    for (const auto &[key, value] : *keys) {
        const char *name = key.pItem;
        if (qstrnicmp(name, prefix, prefixLength) != 0)
            continue;
        // Exactly the number as the writer forms it: decimal digits, no sign, no leading zero.
        const QByteArray digits(name + prefixLength);
        if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.startsWith('0'))
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const qint64 index = digits.toLongLong();
        if (index > last || (found.size() >= most && index >= found.rbegin()->first))
            continue;
        found[index] = DecodeText(value).value_or(QString());
        if (found.size() > most)
            found.erase(std::prev(found.end()));
    }
    for (const auto &entry : found)
        values.append(entry.second);
    return values;
}

void LoadProgramSection(S &s, const CSimpleIniA &ini, const char *section)
{
    // "CurrentUserAgent" + N takes N from the selected-columns count read before it.
    qint64 selectedCount = -1;
    bool availableStored = false;
    QStringList availableEntries;
    for (const TProgramKey &k : ProgramKeys) {
        const std::string countKey = std::string(k.Name) + "Count";
        switch (k.Type) {
        case TKeyType::URLHistory: {
            s.QuilletURLHistory.clear();
            const qint64 count = ReadInteger(ini, section, countKey.c_str(), 0);
            // Entries 0 to count: the reader has always accepted one beyond the count.
            for (const QString &url : ReadNumberedKeys(ini, section, k.Name, count, MaxURLHistoryEntries))
                if (!url.isEmpty())
                    s.QuilletURLHistory.append(url);
            break;
        }
        case TKeyType::AvailableColumns:
        case TKeyType::SelectedColumns: {
            const qint64 count = ReadInteger(ini, section, countKey.c_str(), -1);
            QStringList stored;
            for (const QString &column : ReadNumberedKeys(ini, section, k.Name, count - 1))
                if (!column.isEmpty())
                    AddToSortedList(stored, column);
            if (k.Type == TKeyType::AvailableColumns) {
                availableStored = count >= 0;
                availableEntries = stored;
                break;
            }
            selectedCount = count;
            // The result view's column choice: a file that holds either list
            // gives both (the writer leaves an empty list out); a file with
            // neither keeps the lists as the object has them.
            if (count >= 0 || availableStored) {
                s.FSelectedTableItems = stored;
                s.FAvailableTableItems = availableEntries;
            }
            if (s.FSelectedTableItems.isEmpty() && s.FAvailableTableItems.isEmpty())
                for (const QString &column : DefaultColumnKeys())
                    AddToSortedList(s.FSelectedTableItems, column);
            break;
        }
        case TKeyType::CurrentUserAgent: {
            // The writer forms N from the list's size and writes no count for an
            // empty list, so a missing count stands for 0 here.
            const std::string key = k.Name + std::to_string(std::max<qint64>(selectedCount, 0));
            s.FCurrentUserAgent = DecodeText(ini.GetValue(section, key.c_str(), nullptr)).value_or(QString());
            break;
        }
        case TKeyType::UpdateManagerDownloads: {
            s.FUpdateManagerDownloads.clear();
            const qint64 count = ReadInteger(ini, section, countKey.c_str(), 0);
            for (const QString &name : ReadNumberedKeys(ini, section, k.Name, count - 1))
                if (!name.isEmpty())
                    s.FUpdateManagerDownloads.append(name);
            break;
        }
        case TKeyType::UserAgents: {
            s.FUserAgentList.clear();
            const qint64 count = ReadInteger(ini, section, countKey.c_str(), 0);
            for (const QString &agent : ReadNumberedKeys(ini, section, k.Name, count - 1))
                if (!agent.isEmpty())
                    s.FUserAgentList.append(agent);
            // The current user agent is read before the list.
            s.FUserAgentList = RenewedUserAgentList(s.FUserAgentList, s.FCurrentUserAgent);
            break;
        }
        default:
            ApplyValue(s, k, ini.GetValue(section, k.Name, nullptr));
            break;
        }
    }
}

// --- Writing values ---------------------------------------------------------------

// A line break inside a value would end its line and start another key.
std::string OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toStdString();
}

void Put(CSimpleIniA &ini, const char *section, const std::string &key, const std::string &value)
{
    ini.SetValue(section, key.c_str(), value.c_str());
}

void PutList(CSimpleIniA &ini, const char *section, const char *prefix, const QStringList &list)
{
    Put(ini, section, std::string(prefix) + "Count", std::to_string(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        Put(ini, section, prefix + std::to_string(i), OneLine(list.at(i)));
}

void SaveKey(const S &s, CSimpleIniA &ini, const char *section, const TProgramKey &k)
{
    switch (k.Type) {
    case TKeyType::Integer:
        Put(ini, section, FileKeyName(k), std::to_string(s.*k.IntField));
        break;
    case TKeyType::Colour:
        Put(ini, section, FileKeyName(k), std::to_string(s.*k.ColourField));
        break;
    case TKeyType::Boolean:
        Put(ini, section, FileKeyName(k), s.*k.BoolField ? "1" : "0");
        break;
    case TKeyType::Text:
        Put(ini, section, FileKeyName(k), OneLine(s.*k.TextField));
        break;
    case TKeyType::DateTime: {
        const QDateTime &value = s.*k.DateTimeField;
        Put(ini, section, FileKeyName(k), value.isValid() ? value.toLocalTime().toString(Qt::ISODate).toStdString() : "");
        break;
    }
    case TKeyType::UpdateManagerDownloads:
        PutList(ini, section, k.Name, s.FUpdateManagerDownloads);
        break;
    case TKeyType::URLHistory:
    case TKeyType::UserAgents:
        PutList(ini, section, k.Name, k.Type == TKeyType::URLHistory ? s.QuilletURLHistory : s.FUserAgentList);
        break;
    case TKeyType::AvailableColumns:
    case TKeyType::SelectedColumns: {
        const QStringList &list =
            k.Type == TKeyType::AvailableColumns ? s.FAvailableTableItems : s.FSelectedTableItems;
        if (!list.isEmpty())
            PutList(ini, section, k.Name, list);
        break;
    }
    case TKeyType::CurrentUserAgent:
        Put(ini, section, k.Name + std::to_string(s.FSelectedTableItems.size()), OneLine(s.FCurrentUserAgent));
        break;
    }
}

void SaveProgramSection(const S &s, CSimpleIniA &ini, const char *section)
{
    const size_t count = std::size(ProgramKeys);
    for (size_t i = 0; i < count; ++i) {
        if (ProgramKeys[i].WrittenAfterNext && i + 1 < count) {
            SaveKey(s, ini, section, ProgramKeys[i + 1]);
            SaveKey(s, ini, section, ProgramKeys[i]);
            ++i;
        } else {
            SaveKey(s, ini, section, ProgramKeys[i]);
        }
    }
}

} // namespace

// --- TApplicationSettingsObject -----------------------------------------------------

TApplicationSettingsObject::TApplicationSettingsObject(TApplicationSettingsMode AppSettingsMode)
    : FAppSettingsMode(AppSettingsMode)
{
    FAppMode = amIdle;
    QDir().mkpath(JoinPath(DocumentsFolder(), QLatin1String(MakerFolderName)));
    BuildFolderTree();
    FCurrentLanguageID = lIdGerman;
    SettingsFileName = SettingsFolder + QStringLiteral("config.adf");
    FTPConnectionssFileName = SettingsFolder + QStringLiteral("connections.adf");

    FUserAgentList = DefaultUserAgents();
    FCurrentUserAgent = QStringLiteral("Varnholt SEO Software");
    for (const QString &column : DefaultColumnKeys())
        AddToSortedList(FSelectedTableItems, column);

    // The reference databases lie in the settings folder, so they are read once
    // it is known; the delivered ones are put there first when missing.
    InstallReferenceDatabases();
    LoadHTMLTagListFromDB();
    LoadCSSTagListFromDB();
}

// Also sets tempappname, the mode's folder and section name.
void TApplicationSettingsObject::BuildFolderTree()
{
    tempappname = AppFolderName(FAppSettingsMode);
    const QString appRoot = JoinPath(JoinPath(DocumentsFolder(), QLatin1String(MakerFolderName)), tempappname);
    SettingsFolder = AddTrailingPathDelimiter(appRoot);
    ReportsFolder = JoinPath(appRoot, QStringLiteral("Reports"));
    ProjectFolder = JoinPath(appRoot, QStringLiteral("Projects"));
    ProfilesFolder = JoinPath(appRoot, QStringLiteral("Profiles"));
    LOGFolder = JoinPath(appRoot, QStringLiteral("LOGs"));
    DownloadFolder = JoinPath(appRoot, QStringLiteral("Downloads"));
    TempFolder = JoinPath(appRoot, QStringLiteral("Temp"));
    ResultDBFolder = JoinPath(appRoot, QStringLiteral("Results"));

    // A folder that cannot be created stays missing; whoever writes into it later fails on his own.
    QDir dir;
    for (const QString &folder : {SettingsFolder, ReportsFolder, LOGFolder, DownloadFolder, TempFolder, ResultDBFolder})
        dir.mkpath(folder);
    // This program has no projects and profiles.
    if (FAppSettingsMode != asmQuillet) {
        dir.mkpath(ProjectFolder);
        dir.mkpath(ProfilesFolder);
    }
    ApplicationFolder = QCoreApplication::applicationDirPath();
}

bool TApplicationSettingsObject::LoadSettings()
{
    IsAppOnline = IsInternetConnected();
    if (!QFileInfo::exists(SettingsFileName)) {
        // A first start speaks the desktop's language; the stored choice wins from then on.
        FCurrentLanguageID = LanguageOfLocale(QLocale());
        return SaveSettings();
    }

    // A file that cannot be read or parsed counts as empty: every key takes its
    // default, and the file is left alone so that nothing of it is lost.
    CSimpleIniA ini;
    ini.SetUnicode(true);
    QFile file(SettingsFileName);
    FKeepSettingsFile = false;
    if (file.open(QIODevice::ReadOnly)) {
        if (file.size() > MaxSettingsFileSize) {
            FKeepSettingsFile = true;
            qWarning().noquote() << QStringLiteral("The settings file \"%1\" is larger than %2 MB and is not read: "
                                                   "the program starts with its default settings and leaves the file "
                                                   "as it is. Remove or shorten it to keep your settings again.")
                                        .arg(SettingsFileName)
                                        .arg(MaxSettingsFileSize / (1024 * 1024));
        } else {
            const QByteArray data = file.read(MaxSettingsFileSize);
            if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
                ini.Reset();
        }
    }

    // Folders always follow the documents folder; the folder keys of the file are not read.
    BuildFolderTree();
    FCurrentLanguageID = TLanguageID(ReadInteger(ini, ApplicationSection, "LanguageID", lIdGerman, lIdGerman, lIdEnglish));
    FUpdateIntervall = TUpdateIntervall(ReadInteger(ini, ApplicationSection, "UpdateIntervall", uiStartUp, uiNone, uiMonthly));
    LoadProgramSection(*this, ini, tempappname.toUtf8().constData());
    return true;
}

bool TApplicationSettingsObject::SaveSettings()
{
    if (FKeepSettingsFile)
        return false;
    CSimpleIniA ini;
    ini.SetUnicode(true);
    ini.SetSpaces(false);

    Put(ini, IdentifierSection, "Application", OneLine(tempappname));
    Put(ini, IdentifierSection, "Vendor", MakerFolderName);

    Put(ini, ApplicationSection, "TempFolder", OneLine(TempFolder));
    Put(ini, ApplicationSection, "ProjectFolder", OneLine(ProjectFolder));
    Put(ini, ApplicationSection, "ProfileFolder", OneLine(ProfilesFolder));
    Put(ini, ApplicationSection, "DownloadFolder", OneLine(DownloadFolder));
    Put(ini, ApplicationSection, "ReportsFolder", OneLine(ReportsFolder));
    Put(ini, ApplicationSection, "ResultDBFolder", OneLine(ResultDBFolder));
    Put(ini, ApplicationSection, "LOGFolder", OneLine(LOGFolder));
    Put(ini, ApplicationSection, "SettingsMode", std::to_string(int(FAppSettingsMode)));
    Put(ini, ApplicationSection, "LanguageID", std::to_string(int(FCurrentLanguageID)));
    Put(ini, ApplicationSection, "UpdateIntervall", std::to_string(int(FUpdateIntervall)));

    SaveProgramSection(*this, ini, tempappname.toUtf8().constData());

    std::string data;
    if (ini.Save(data) < 0 || qint64(data.size()) > MaxSettingsFileSize)
        return false;
    // The file holds passwords in clear.
    return WriteOwnerOnlyFile(SettingsFileName, QByteArray::fromStdString(data));
}

bool TApplicationSettingsObject::SetProgramKey(const QString &key, const QString &value)
{
    const QByteArray name = key.toUtf8();
    for (const TProgramKey &k : ProgramKeys) {
        if (!IsScalar(k))
            continue;
        if (qstricmp(name.constData(), k.Name) == 0 || qstricmp(name.constData(), FileKeyName(k)) == 0) {
            // Trimmed as the file's values are, so that the value survives a save and a load unchanged.
            ApplyValue(*this, k, value.trimmed().toUtf8().constData());
            return true;
        }
    }
    return false;
}

QString TApplicationSettingsObject::ProgramKeyDefault(const QString &key)
{
    const QByteArray name = key.toUtf8();
    for (const TProgramKey &k : ProgramKeys) {
        if (!IsScalar(k)
            || (qstricmp(name.constData(), k.Name) != 0 && qstricmp(name.constData(), FileKeyName(k)) != 0))
            continue;
        if (k.Type == TKeyType::DateTime)
            return QString();
        return k.Type == TKeyType::Text ? QString::fromUtf8(k.TextDefault) : QString::number(k.Default);
    }
    return QString();
}

QStringList TApplicationSettingsObject::ProgramKeyNames() const
{
    QStringList names;
    for (const TProgramKey &k : ProgramKeys)
        if (IsScalar(k))
            names.append(QString::fromLatin1(FileKeyName(k)));
    return names;
}
