/*
 * Describes each settings-dialog control as a table row that ties its object name, page, kind and
 * ini key to a member pointer in the settings object. Values move between the dialog and the
 * settings object through those pointers. SettingsFields builds the table once, and
 * FindSettingsField finds a row by control name. SettingsFieldValue reads a value for display,
 * clamped to the row's range; StoreSettingsField writes a dialog value back; SettingsFieldDefault
 * gives what a page's Defaults button puts in. ReadNumericFieldText turns typed text into a number
 * within a range.
 */
#include "settingsfields/uSettingsFormFields.h"

#include <algorithm>

namespace {

using S = TApplicationSettingsObject;

// Each builder fills the four leading members, then only the member pointer its kind reads. Tick,
// Number and Text default to sdHeld, which takes the value from the settings object passed as
// held.
TSettingsField Tick(const char *control, TSettingsPage page, const char *key, bool S::*field,
                    TSettingsDefault def = sdHeld)
{
    TSettingsField f{control, page, sfkTick, key};
    f.BoolField = field;
    f.Default = def;
    return f;
}

// Sets the Hidden flag on a copy of a built row, so it can wrap the result of any builder.
TSettingsField Hidden(TSettingsField f)
{
    f.Hidden = true;
    return f;
}

// The bounds are those SettingsFieldValue clamps to, and SettingsFieldDefault clamps first-run
// values to.
TSettingsField Number(const char *control, TSettingsPage page, const char *key, int S::*field, int minimum,
                      int maximum, TSettingsDefault def = sdHeld)
{
    TSettingsField f{control, page, sfkNumber, key};
    f.IntField = field;
    f.Minimum = minimum;
    f.Maximum = maximum;
    f.Default = def;
    return f;
}

// Only the upper bound is set; Minimum and Default keep whatever the struct itself gives them.
TSettingsField Choice(const char *control, TSettingsPage page, const char *key, int S::*field, int last)
{
    TSettingsField f{control, page, sfkChoice, key};
    f.IntField = field;
    f.Maximum = last;
    return f;
}

// The kind parameter lets password rows share this builder; both kinds are read and stored as
// text.
TSettingsField Text(const char *control, TSettingsPage page, const char *key, QString S::*field,
                    TSettingsFieldKind kind = sfkText, TSettingsDefault def = sdHeld)
{
    TSettingsField f{control, page, kind, key};
    f.TextField = field;
    f.Default = def;
    return f;
}

// The log page's Defaults removes every tick.
TSettingsField LogTick(const char *control, const char *key, bool S::*field)
{
    return Tick(control, spLOGOptions, key, field, sdUnticked);
}

TSettingsField ServiceText(const char *control, const char *key, QString S::*field,
                           TSettingsFieldKind kind = sfkText)
{
    // Service rows reset to the program's first-run value for their key, not to the held value.
    return Text(control, spServices, key, field, kind, sdFirstRun);
}

} // namespace

const std::vector<TSettingsField> &SettingsFields()
{
    // The rows are built by an immediately called lambda so the mode-tick row, which has no
    // builder, can be appended. The static is initialised once, thread-safely, and its rows never
    // move, so pointers into it stay valid.
    static const std::vector<TSettingsField> fields = [] {
        // Callers iterate in this order, and FindSettingsField returns the first row with a given
        // control name.
        std::vector<TSettingsField> f = {
            // Analyse. Defaults leaves the external URLs and the URL level alone.
            Tick("cbAnalyseFirstSiteOnly", spProjectAnalyse, "AnalyseOnlyFirstURL", &S::FAnalyseOnlyFirstURL),
            Tick("cbDetectPageRank", spProjectAnalyse, "DetectPageRank", &S::FDetectPageRank),
            Tick("cbStripOffURLParameters", spProjectAnalyse, "StripOffURLParams", &S::FStripOffURLParams),
            Tick("cbDetectImagesAndFiles", spProjectAnalyse, "DetectImagesAndFiles", &S::FDetectImagesAndFiles),
            Tick("cbDetectImagesAndFilesInCSSFiles", spProjectAnalyse, "DetectImagesAndFilesInCSS",
                 &S::FDetectImagesAndFilesInCSS, sdTicked),
            Tick("cbDetectImagesAndFilesInXMLFiles", spProjectAnalyse, "DetectImagesAndFilesInXML",
                 &S::FDetectImagesAndFilesInXML, sdTicked),
            Tick("cbDetectH1ToH6Tags", spProjectAnalyse, "DetectH1toH6Tags", &S::FDetectH1toH6Tags, sdTicked),
            Tick("cbAnalyseExternalURLs", spProjectAnalyse, "AnalyseExternalURLs", &S::FAnalyseExternalURLs, sdKeep),
            Tick("cbRespectRobotsTxt", spProjectAnalyse, "RespectRobotsTxt", &S::FRespectRobotsTxt, sdUnticked),
            Hidden(Tick("cbHTMLTagAnalysis", spProjectAnalyse, "HTMLTagAnalysis", &S::FHTMLTagAnalysis, sdUnticked)),
            Hidden(Tick("cbCSSTagAnalysis", spProjectAnalyse, "CSSTagAnalysis", &S::FCSSTagAnalysis, sdUnticked)),
            Hidden(Tick("cbExtractURLContentForAnalysis", spProjectAnalyse, "ExtractURLContentForAnalysis",
                        &S::FExtractURLContentForAnalysis, sdUnticked)),
            // 0 stands for no limit, so the field takes it besides 1 to 9999999.
            Number("seMaximalAnalyseItems", spProjectAnalyse, "MaxURLsToAnalyse", &S::FMaxURLsToAnalyse, 0, 9999999,
                   sdZero),
            Number("seMaxURLLevel", spProjectAnalyse, "MaxURLLevel", &S::FMaxURLLevel, 1, 100, sdKeep),

            // Site audit: how deep, slow and large a page or image may be before the audit names it.
            Number("seAuditMaxClickDepth", spAudit, "AuditMaxClickDepth", &S::AuditMaxClickDepth, 1, 100, sdFirstRun),
            Number("seAuditSlowPageMilliseconds", spAudit, "AuditSlowPageMilliseconds", &S::AuditSlowPageMilliseconds,
                   50, 600000, sdFirstRun),
            Number("seAuditLargePageKilobytes", spAudit, "AuditLargePageKilobytes", &S::AuditLargePageKilobytes, 1,
                   1024 * 1024, sdFirstRun),
            Number("seAuditLargeImageKilobytes", spAudit, "AuditLargeImageKilobytes", &S::AuditLargeImageKilobytes, 1,
                   1024 * 1024, sdFirstRun),

            // Result view.
            Tick("cbAutoScrollToAddedItems", spResultView, "AutoScrollToAddedItems", &S::FAutoScrollToAddedItems),
            Tick("cbUseColorForItemStatus", spResultView, "UseColorForItemStatus", &S::FUseColorForItemStatus),
            Tick("cbAutoSizeURLColumn", spResultView, "AutoSizeURLColumn", &S::FAutoSizeURLColumn),
            Tick("cbAutoSort", spResultView, "AutoSort", &S::FAutoSort),

            // Notifications.
            Tick("cbUseNotifications", spNotificationSettings, "UseNotifications", &S::FUseNotifications),
            Tick("cbntUpDateAvailable", spNotificationSettings, "ntUpDateAvailable", &S::FntUpDateAvailable),
            Tick("cbntOnAnalysisFinished", spNotificationSettings, "ntOnAnalysisFinished", &S::FntOnAnalysisFinished),
            Tick("cbntOnAnalysisCancelled", spNotificationSettings, "ntOnAnalysisCancelled",
                 &S::FntOnAnalysisCancelled),
            Tick("cbntOnAnalysisError", spNotificationSettings, "ntOnAnalysisError", &S::FntOnAnalysisError),
            Tick("cbnmMessageDialog", spNotificationSettings, "nmMessageDialog", &S::FnmMessageDialog),
            Tick("cbnmInfoPanel", spNotificationSettings, "nmInfoPanel", &S::FnmInfoPanel),
            Tick("cbnmNotificationSound", spNotificationSettings, "nmNotificationSound", &S::FnmNotificationSound),

            // LOG settings.
            LogTick("cbLOGDatabase", "UseLOGDatabase", &S::UseLOGDatabase),
            LogTick("cbLOGDatabaseSelect", "UseLOGDatabaseSelect", &S::UseLOGDatabaseSelect),
            LogTick("cbLOGDatabaseUpdate", "UseLOGDatabaseUpdate", &S::UseLOGDatabaseUpdate),
            LogTick("cbLOGDatabaseInsert", "UseLOGDatabaseInsert", &S::UseLOGDatabaseInsert),
            LogTick("cbLOGDatabasePrepare", "UseLOGDatabasePrepare", &S::USeLOGDatabasePrepare),
            LogTick("cbLOGHTTP", "UseLOGHTTP", &S::UseLOGHTTP),
            LogTick("cbLOGHTTPErrors", "UseLOGHTTPErrors", &S::UseLOGHTTPErrors),
            LogTick("cbLOGHTTPGet", "UseLOGHTTPGet", &S::UseLOGHTTPGet),
            LogTick("cbLOGHTTPHead", "UseLOGHTTPHead", &S::UseLOGHTTPHead),
            LogTick("cbLOGURLEncoding", "UseLOGURLEncoding", &S::UseLOGURLEncoding),
            LogTick("cbLOGURLValidation", "UseLOGURLValidation", &S::UseLOGURLValidation),
            LogTick("cbLOGURLPreparation", "UseLOGURLPreparation", &S::UseLOGURLPreparation),
            LogTick("cbLGOURLEncoding", "UseLGOURLEncoding", &S::UseLGOURLEncoding),
            LogTick("cbLOGConnection", "UseLOGConnection", &S::UseLOGConnection),
            LogTick("cbLOGConnectionDestroy", "UseLOGConnectionDestroy", &S::UseLOGConnectionDestroy),
            LogTick("cbLOGConnectionPrepare", "UseLOGConnectionPrepare", &S::UseLOGConnectionPrepare),

            // Threading. The crawl needs at least one worker.
            Number("seNumberOfThreads", spThreading, "NumberOfThreads", &S::FNumberOfThreads, 1, MaxNumberOfThreads),
            Choice("cbThreadPriority", spThreading, "ThreadPriority", &S::FThreadPriority, 6),
            Number("seThreadCreationDelay", spThreading, "ThreadCreationDelay", &S::FThreadCreationDelay, 1, 2500),

            // HTTP connection; a time-out of 0 means none.
            Number("seHTTPConnectionReadTimeOut", spHTTPConnection, "HTTPConnectionReadTimeOut",
                   &S::FHTTPConnectionReadTimeOut, 0, INT_MAX),
            Number("seHTTPConnectionTimeOut", spHTTPConnection, "HTTPConnectionTimeOut", &S::FHTTPConnectionTimeOut,
                   0, INT_MAX),
            Number("seHTTPConnectionTotalTimeOut", spHTTPConnection, "HTTPConnectionTotalTimeOut",
                   &S::FHTTPConnectionTotalTimeOut, 0, INT_MAX),
            Number("seHTTPConnectionMinimumSpeed", spHTTPConnection, "HTTPConnectionMinimumSpeed",
                   &S::FHTTPConnectionMinimumSpeed, 0, INT_MAX),
            Number("seHTTPConnectionRedirections", spHTTPConnection, "HTTPConnectionRedirections",
                   &S::FHTTPConnectionRedirections, 0, 25),
            Number("seHTTPConnectionRetries", spHTTPConnection, "HTTPConnectionRetries", &S::FHTTPConnectionRetries,
                   0, 250),
            Number("seHTTPConnectionRetryMaxSleepTime", spHTTPConnection, "HTTPConnectionRetryMaxSleepTime",
                   &S::FHTTPConnectionRetryMaxSleepTime, 0, 25000),
            Number("seHTTPConnectionRetryMaxSleepTimeIncrementor", spHTTPConnection,
                   "HTTPConnectionRetryMaxSleepTimeIncrementor", &S::FHTTPConnectionRetryMaxSleepTimeIncrementor, 0,
                   5000),
            Number("seHTTPAuthentificationRetries", spHTTPConnection, "HTTPAuthentificationRetries",
                   &S::FHTTPAuthentificationRetries, 0, 25),

            // Proxy. A TCP port ends at 65535.
            Tick("cbUseProxy", spProxySettings, "UseProxyServer", &S::FUseProxySettings),
            Text("edProxyServer", spProxySettings, "ProxyServer", &S::FProxyServer),
            Text("edProxyUsername", spProxySettings, "ProxyUserName", &S::FProxyUserName),
            Text("edProxyPassword", spProxySettings, "ProxyUserPassword", &S::FProxyUserPassword, sfkPassword),
            Number("seProxyServerPort", spProxySettings, "ProxyServerPort", &S::FProxyServerPort, 1, 65535),

            // GEO IP information: depth 0 country, 1 city.
            Text("edIPInfoDBAPIKey", spGEOIpInformationSettings, "GeoIpInfoApiKey", &S::FGeoIpInfoApiKey),
            Choice("gbIPGeoInfoAnalyseDepth", spGEOIpInformationSettings, "GeoIpInfoAnalysationDepth",
                   &S::FGeoIpInfoAnalysationDepth, 1),

            // Services: the addresses of outside services and what guards them.
            ServiceText("edPageRankServiceURL", "PageRankServiceURL", &S::FPageRankServiceURL),
            ServiceText("edDNSServer", "DNSServer", &S::FDNSServer),
            ServiceText("edWhoisServer", "WhoisServer", &S::FWhoisServer),
            ServiceText("edWhoisServerDE", "WhoisServerDE", &S::FWhoisServerDE),
            ServiceText("edGeoIpInfoServiceURL", "GeoIpInfoServiceURL", &S::FGeoIpInfoServiceURL),
            ServiceText("edMapTileServerURL", "MapTileServerURL", &S::FMapTileServerURL),
            ServiceText("edGeocodingServiceURL", "GeocodingServiceURL", &S::FGeocodingServiceURL),
            ServiceText("edUpdateServerURL", "UpdateServerURL", &S::FUpdateServerURL),
            Tick("cbAllowPlainHTTPUpdates", spServices, "AllowPlainHTTPUpdates", &S::FAllowPlainHTTPUpdates,
                 sdFirstRun),
            Tick("cbAcceptInvalidTLSCertificates", spServices, "AcceptInvalidTLSCertificates",
                 &S::FAcceptInvalidTLSCertificates, sdFirstRun),
            ServiceText("edDatabasePassword", "DatabasePassword", &S::FDatabasePassword, sfkPassword),
        };
        // "write LOG to file" holds the log mode as a tick.
        TSettingsField logMode{"cbLOGToFileDebugMode", spLOGOptions, sfkModeTick, "LOGMode"};
        // The log mode is an int shown as a tick: SettingsFieldValue reads any value above 0 as
        // ticked, and StoreSettingsField writes back 1 or 0.
        logMode.IntField = &S::FLOGMode;
        // A stored mode of 2 reads as ticked and would be stored back as 1.
        logMode.Maximum = 1;
        logMode.Default = sdUnticked;
        f.push_back(logMode);
        return f;
    }();
    return fields;
}

// Compares the object name exactly, letter case included, walking the whole table on each call.
const TSettingsField *FindSettingsField(const QString &control)
{
    for (const TSettingsField &f : SettingsFields())
        if (control == QLatin1String(f.Control))
            return &f;
    return nullptr;
}

QVariant SettingsFieldValue(const TSettingsField &field, const TApplicationSettingsObject &settings)
{
    switch (field.Kind) {
    case sfkTick:
        // The row's member pointer is applied to the settings object with .*, so one table serves
        // every field.
        return settings.*field.BoolField;
    case sfkModeTick:
        return settings.*field.IntField > 0;
    case sfkNumber:
    case sfkChoice:
        // An out-of-range stored number is shown clamped without changing the settings object: a
        // proxy port of 0 reads as 1, and 70000 reads as 65535.
        return std::clamp(settings.*field.IntField, field.Minimum, field.Maximum);
    case sfkText:
    case sfkPassword:
        return settings.*field.TextField;
    }
    // Reached only for a Kind outside the listed enumerators; it gives an invalid QVariant.
    return QVariant();
}

// Stores without clamping, so the value lands as given. A QVariant that does not convert gives
// false, 0 or empty text.
void StoreSettingsField(const TSettingsField &field, TApplicationSettingsObject &settings, const QVariant &value)
{
    switch (field.Kind) {
    case sfkTick:
        settings.*field.BoolField = value.toBool();
        break;
    case sfkModeTick:
        // Any value that converts to true becomes mode 1, so a store leaves only 1 or 0.
        settings.*field.IntField = value.toBool() ? 1 : 0;
        break;
    case sfkNumber:
    case sfkChoice:
        settings.*field.IntField = value.toInt();
        break;
    case sfkText:
    case sfkPassword:
        settings.*field.TextField = value.toString();
        break;
    }
}

QVariant SettingsFieldDefault(const TSettingsField &field, const TApplicationSettingsObject &held)
{
    // The row's Default chooses the case. sdKeep alone answers with an invalid QVariant.
    switch (field.Default) {
    case sdKeep:
        return QVariant();
    case sdHeld:
        // Reads from held, clamped exactly like a displayed value.
        return SettingsFieldValue(field, held);
    case sdTicked:
        return true;
    case sdUnticked:
        return false;
    case sdZero:
        // sdZero is returned unclamped; only the analyse-items row uses it, and that row's range
        // includes 0.
        return 0;
    case sdFirstRun: {
        // The first-run value is looked up by the row's ini key and comes back as text.
        const QString text = TApplicationSettingsObject::ProgramKeyDefault(QString::fromLatin1(field.Key));
        // Any positive number ticks the box: "1" gives true, while "0", "" and "yes" give false
        // because toInt yields 0.
        if (field.Kind == sfkTick || field.Kind == sfkModeTick)
            return text.toInt() > 0;
        // Numbers are clamped to the row's range: a first-run "0" for a range starting at 1 gives
        // 1.
        if (field.Kind == sfkNumber || field.Kind == sfkChoice)
            return std::clamp(text.toInt(), field.Minimum, field.Maximum);
        // Text and password rows get the text unchanged.
        return text;
    }
    }
    return QVariant();
}

int ReadNumericFieldText(const QString &text, int minimum, int maximum)
{
    // Blanks around the typed digits are ignored.
    const QString trimmed = text.trimmed();
    // Empty text keeps 0 and is then clamped, so it gives 0 only when the range includes 0; for a
    // range of 1 to 100 it gives 1.
    qint64 value = 0;
    if (!trimmed.isEmpty()) {
        bool ok = false;
        // Parsing as 64 bits lets "99999999999" clamp to maximum instead of wrapping as an int.
        // Digits beyond the 64-bit range fail like any non-number.
        value = trimmed.toLongLong(&ok);
        // Text that is not a number gives minimum.
        if (!ok)
            value = minimum;
    }
    // For a range of 1 to 100: "  300 " gives 100, and "-5" gives 1.
    return int(std::clamp<qint64>(value, minimum, maximum));
}

QString ShownCurrentUserAgent(const QString &stored)
{
    // An empty stored agent is shown as a fixed built-in text instead of a blank field.
    return stored.isEmpty() ? QStringLiteral("Varnholt SEO Software") : stored;
}
