#include "engine/uCrawlStart.h"

#include "settings/uAppSettingsObject.h"
#include "engine/uDomainCrawler32.h"
#include "routines/uExceptionText.h"
#include "routines/uGlobalRoutines.h"

#include <QCoreApplication>

#include <exception>

QString NotReachableText(const QString &url)
{
    return QCoreApplication::translate("uGlobalResStrings",
                                       "The entered website is not correct or the connection to the internet is not available.") +
           QStringLiteral("\n\r\n\r") + url;
}

void CopyCrawlSettings(TDomainCrawler &c, const TApplicationSettingsObject &s)
{
    c.FMaxAnalysisItems = qint64(s.FMaxURLsToAnalyse);
    c.FMaxThreadPoolCount = s.FNumberOfThreads;
    c.FCreationDelay = s.FThreadCreationDelay;
    c.FReadTimeOut = s.FHTTPConnectionReadTimeOut;
    c.FConnectionTimeOut = s.FHTTPConnectionTimeOut;
    c.FMaxHTTPRedirect = s.FHTTPConnectionRedirections;
    if (s.FThreadPriority >= 0 && s.FThreadPriority <= 6)
        c.FThreadPrio = s.FThreadPriority;
    c.FAnalyseOnlySingleURL = s.FAnalyseOnlyFirstURL;
    c.FDetectGooglePR = s.FDetectPageRank;
    c.FStripOffParams = s.FStripOffURLParams;
    c.FDetectImages = s.FDetectImagesAndFiles;
    c.FDetectCSSFiles = s.FDetectImagesAndFilesInCSS;
    c.FDetectXMLFiles = s.FDetectImagesAndFilesInXML;
    c.FDetectHTags = s.FDetectH1toH6Tags;
    c.FHTMLTagAnalysis = s.FHTMLTagAnalysis;
    c.FCSSTagAnalysis = s.FCSSTagAnalysis;
    c.FMaxRetryCount = s.FHTTPConnectionRetries;
    c.FMaxSleepTime = s.FHTTPConnectionRetryMaxSleepTime;
    c.FSleepTimeIncrementor = s.FHTTPConnectionRetryMaxSleepTimeIncrementor;
    c.FMaxAuthRetries = s.FHTTPAuthentificationRetries;
    c.FUserAgent = s.FCurrentUserAgent;
    c.FExtractURLContentForAnalysis = s.FExtractURLContentForAnalysis;
    c.FAnalyseExternalURLs = s.FAnalyseExternalURLs;
    c.FScreenShotWidth = s.FScreenShotWidth;
    c.FScreenShotHeight = s.FScreenShotHeight;
    c.FGeoIpInfoApiKey = s.FGeoIpInfoApiKey;
    c.FGeoIpInfoAnalysationDepth = s.FGeoIpInfoAnalysationDepth;
    c.FMaxURLLevel = s.FMaxURLLevel;
    c.FLOGMode = s.FLOGMode;
    c.FMinTitleLength = s.TitleTagMinLength;
    c.FMaxTitleLength = s.TitleTagMaxLength;
    c.FMinDescriptionLength = s.DescriptionTagMinLength;
    c.FMaxDescriptionLength = s.DescriptionTagMaxLength;
    c.FMinKeywordsLength = s.KeywordTagMinLength;
    c.FMaxKeywordsLength = s.KeywordTagMaxLength;
}

TCrawlStart StartCrawl(TDomainCrawler &crawler, QObject *formHandle, const QString &typedURL,
                       const TCrawlStartHooks &hooks)
{
    TCrawlStart start;
    QString url = typedURL.trimmed();
    start.URL = url;
    if (url.isEmpty())
        return start;

    const QString upper = url.toUpper();
    if (!upper.contains(QLatin1String("HTTP://")) && !upper.contains(QLatin1String("HTTPS://"))) {
        url.prepend(QStringLiteral("http://"));
        start.URL = url;
        if (hooks.URLChanged)
            hooks.URLChanged(url);
    }
    if (hooks.Checking)
        hooks.Checking(true);
    QString finalURL;
    const bool reachable = IsURLReachable(url, &finalURL);
    if (hooks.Checking)
        hooks.Checking(false);
    if (!reachable) {
        start.Result = TCrawlStart::csNotReachable;
        start.Message = NotReachableText(url);
        return start;
    }
    // Where the site sends the typed address to another scheme or to its www
    // form, the crawl starts there, so that its links count as internal.
    if (const QString followed = FollowSiteRedirect(url, finalURL); followed != url) {
        url = followed;
        start.URL = url;
        if (hooks.URLChanged)
            hooks.URLChanged(url);
    }
    if (AppSettings)
        AppSettings->FAppMode = amAnalysing;
    if (hooks.BeforeReset)
        hooks.BeforeReset(url);

    crawler.Reset();
    crawler.FFormHandle = formHandle;
    crawler.FAnalyseURL = url;
    crawler.FAnalyserMode = amQuillet;
    if (AppSettings)
        CopyCrawlSettings(crawler, *AppSettings);
    crawler.FOnlyDomainAnalysis = false;
    if (hooks.BeforeStart)
        hooks.BeforeStart();

    try {
        crawler.Start();
    } catch (...) {
        // The crawl could not begin; it ends as a cancelled one.
        start.Result = TCrawlStart::csNotStarted;
        start.Message = CurrentExceptionText();
        crawler.FCancelled = true;
        crawler.Stop();
        return start;
    }
    start.Result = TCrawlStart::csStarted;
    return start;
}
