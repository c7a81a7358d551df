/*
 * Maps each column of the crawl's settings row to a pointer to the controller field behind it, and
 * converts values between that field and the row in both directions. Columns gives the fixed
 * table. Value turns a field into what the row stores, and Read turns a stored value back into the
 * field; both do this by visiting the column's member-pointer variant. The member pointer's type
 * alone picks the conversion, so a new field type needs an alternative in the header's variant and
 * a lambda in both visits.
 */
#include "engine/uSettingsRowColumns.h"

#include "engine/uDomainCrawler32.h"
#include "routines/uGlobalRoutines.h"
#include "resultdb/uProgramDatabases.h"

namespace {

// Merges the lambdas into one callable whose operator() overloads std::visit chooses from by the
// member pointer's type; a variant alternative with no matching lambda does not compile.
template <typename... T>
struct TOverloaded : T...
{
    using T::operator()...;
};
// Deduction guide that lets TOverloaded{...} take its base types from the lambdas passed in.
template <typename... T>
TOverloaded(T...) -> TOverloaded<T...>;

using C = TDomainCrawler;

} // namespace

const std::vector<TSettingsRowColumn> &SettingsRow::Columns()
{
    // Built once, on the first call. The optional third value of an entry is Secret and the fourth
    // is Reloaded, so URLANALYSISDEPTH is the only entry the reload skips.
    static const std::vector<TSettingsRowColumn> columns = {
        {"ANALYSEURL", &C::FAnalyseURL},
        {"ANALYSERMODE", &C::FAnalyserMode},
        {"DETECTPAGERANK", &C::FDetectGooglePR},
        {"STRIPOFFURLPARAMS", &C::FStripOffParams},
        {"DETECTIMAGESANDFILES", &C::FDetectImages},
        {"DETECTIMAGESINFILESCSS", &C::FDetectCSSFiles},
        {"DETECTIMAGESANDFILESXML", &C::FDetectXMLFiles},
        {"DETECTH1TOH6TAGS", &C::FDetectHTags},
        {"MAXURLSTOANALYSE", &C::FMaxAnalysisItems},
        {"USEPROXYSERVER", &C::FUseProxyServer},
        {"PROXYSERVER", &C::FProxyServer},
        {"PROXYUSERNAME", &C::FProxyUsername},
        {"PROXYPASSWORD", &C::FProxyPassword, true},
        {"PROXYSERVERPORT", &C::FProxyServerPort},
        {"MAXTHREADCOUNT", &C::FMaxThreadPoolCount},
        {"HTMLTAGANALYSIS", &C::FHTMLTagAnalysis},
        {"CSSTAGANALYSIS", &C::FCSSTagAnalysis},
        {"THREADPRIORITY", &C::FThreadPrio},
        {"CREATIONDELAY", &C::FCreationDelay},
        {"HTTPCONREADTIMEOUT", &C::FReadTimeOut},
        {"HTTPCONTIMEOUT", &C::FConnectionTimeOut},
        {"HTTPCONREDIRECTIONS", &C::FMaxHTTPRedirect},
        {"HTTPCONRETRIES", &C::FMaxRetryCount},
        {"HTTPCONRETRYMAXSLEEPTIME", &C::FMaxSleepTime},
        {"HTTPCONRETRYMAXSLEEPTIMEINC", &C::FSleepTimeIncrementor},
        {"HTTPCONAUTHENTIFICATIONRETRIES", &C::FMaxAuthRetries},
        {"USERAGENT", &C::FUserAgent},
        {"ANALYSESINGLEURL", &C::FAnalyseOnlySingleURL},
        {"EXTRACTCONTENT", &C::FExtractURLContentForAnalysis},
        {"SCREENSHOTWIDTH", &C::FScreenShotWidth},
        {"SCREENSHOTHEIGHT", &C::FScreenShotHeight},
        {"URLANALYSISDEPTH", &C::FMaxURLLevel, false, false},
        {"GEOIPINFOANALYSISDEPTH", &C::FGeoIpInfoAnalysationDepth},
        {"GEOIPINFOAPIKEY", &C::FGeoIpInfoApiKey, true},
        {"ANALYSEEXTERNALURLS", &C::FAnalyseExternalURLs},
    };
    return columns;
}

QVariant SettingsRow::Value(const TDomainCrawler &crawler, const TSettingsRowColumn &column)
{
    return std::visit(TOverloaded{
                          [&](QString C::*f) -> QVariant {
                              // A secret column passes an empty text to StoredText, so the field's
                              // value never reaches the row.
                              return ProgramDatabases::StoredText(column.Secret ? QString() : crawler.*f);
                          },
                          [&](int C::*f) -> QVariant { return crawler.*f; },
                          [&](bool C::*f) -> QVariant { return BoolToInt(crawler.*f); },
                          [&](qint64 C::*f) -> QVariant { return qint32(crawler.*f); },
                          [&](TAnalyserMode C::*f) -> QVariant { return int(crawler.*f); },
                      },
                      column.Field);
}

// A Boolean is read as a 64-bit integer before IntToBool, and the enum is read as a plain int and
// cast back.
void SettingsRow::Read(TDomainCrawler &crawler, const TSettingsRowColumn &column, const QVariant &stored)
{
    std::visit(TOverloaded{
                   [&](QString C::*f) { crawler.*f = stored.toString(); },
                   [&](int C::*f) { crawler.*f = stored.toInt(); },
                   [&](bool C::*f) { crawler.*f = IntToBool(stored.toLongLong()); },
                   [&](qint64 C::*f) { crawler.*f = stored.toLongLong(); },
                   [&](TAnalyserMode C::*f) { crawler.*f = TAnalyserMode(stored.toInt()); },
               },
               column.Field);
}
