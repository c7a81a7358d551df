#include "engine/uCrawlSession.h"

#include "engine/uCrawlMessages.h"
#include "engine/uCrawlRecords.h"
#include "routines/uExceptionText.h"
#include "routines/uGlobalRoutines.h"
#include "settings/uAppSettingsObject.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMutexLocker>

TCrawlSession::TCrawlSession(TDomainCrawler &crawler, QObject *parent) : QObject(parent), FCrawler(crawler)
{
    FCrawler.FFormHandle = this;
}

TCrawlSession::~TCrawlSession()
{
    if (FCrawling && FCrawler.FStatus != csIdle) {
        FCrawler.FCancelled = true;
        FCrawler.Stop();
    }
    if (FCrawler.FFormHandle == this)
        FCrawler.FFormHandle = nullptr;
}

TCrawlStart TCrawlSession::Start(const QString &typedURL, const TCrawlStartHooks &hooks)
{
    TCrawlStart start;
    QString url = typedURL.trimmed();
    start.URL = url;
    if (url.isEmpty() || FCrawler.FStatus != csIdle)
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
    // Checked as the crawl will ask: its user agent, proxy and TLS check. The
    // host lookups of an earlier crawl are not taken over.
    FCrawler.CopySettings();
    THTTPClientSettings requestSettings = FCrawler.RequestSettings();
    requestSettings.HostLookups.reset();
    QString finalURL;
    const bool reachable = IsURLReachable(url, requestSettings, &finalURL);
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
    return StartAt(url, hooks);
}

TCrawlStart TCrawlSession::StartAt(const QString &url, const TCrawlStartHooks &hooks)
{
    TCrawlStart start;
    start.URL = url;
    if (url.isEmpty() || FCrawler.FStatus != csIdle)
        return start;
    TakeEarlierMessages();
    if (AppSettings)
        AppSettings->FAppMode = amAnalysing;
    if (hooks.BeforeReset)
        hooks.BeforeReset(url);

    FCrawler.FFormHandle = this;
    FCrawler.Reset();
    FCrawler.FAnalyseURL = url;
    FCrawler.FAnalyserMode = amQuillet;
    // The crawl threads post records and progress only where someone takes
    // them: a host without a receiver (the command line) pays for neither.
    FCrawler.FAnnounceRecords = isSignalConnected(QMetaMethod::fromSignal(&TCrawlSession::RecordsAdded));
    FCrawler.FAnnounceProgress = isSignalConnected(QMetaMethod::fromSignal(&TCrawlSession::ProgressChanged));
    if (hooks.BeforeStart)
        hooks.BeforeStart();

    FCrawling = true;
    try {
        FCrawler.Start();
    } catch (...) {
        // The crawl could not begin; it ends as a cancelled one.
        start.Result = TCrawlStart::csNotStarted;
        start.Message = CurrentExceptionText();
        FCrawler.FCancelled = true;
        FCrawler.Stop();
        return start;
    }
    start.Result = TCrawlStart::csStarted;
    return start;
}

void TCrawlSession::Cancel()
{
    if (FCrawler.FStatus == csIdle)
        return;
    FCrawler.FCancelled = true;
    FCrawler.FPaused = false;
    FCrawler.Stop();
}

void TCrawlSession::Reload(const QString &databaseFile, const TReloadProgressHooks &progress)
{
    if (FCrawler.FStatus != csIdle)
        return;
    TakeEarlierMessages();
    FCrawler.FFormHandle = this;
    FCrawler.Reset();
    FCrawler.FFormHandle = this;
    FCrawler.ReloadDatabase(databaseFile, progress);
}

void TCrawlSession::TakeEarlierMessages()
{
    QCoreApplication::sendPostedEvents(this);
}

void TCrawlSession::AnnounceNewRecords()
{
    std::vector<TURLNodeTreeData *> records;
    {
        TResultURLDictionary &dictionary = *FCrawler.ResultURLDictionary;
        QMutexLocker locker(&dictionary.Lock);
        // A new dictionary (the controller was reset) starts from its beginning.
        if (FAnnouncedDictionary != &dictionary) {
            FAnnouncedDictionary = &dictionary;
            FAnnouncedRecords = 0;
            FAnnouncedDuplicates = 0;
        }
        for (; FAnnouncedRecords < dictionary.Count(); ++FAnnouncedRecords)
            records.push_back(dictionary.At(FAnnouncedRecords));
        for (; FAnnouncedDuplicates < dictionary.AnnouncedDuplicateCount(); ++FAnnouncedDuplicates)
            records.push_back(dictionary.AnnouncedDuplicate(FAnnouncedDuplicates));
    }
    // Read from the dictionary as it is now, never from a message: an
    // announcement that outlives a reset cannot name a freed record.
    if (!records.empty())
        emit RecordsAdded(records);
}

bool TCrawlSession::event(QEvent *e)
{
    switch (int(e->type())) {
    case WM_ADDITEM:
        static_cast<TCrawlMessageEvent *>(e)->ReleasePending();
        AnnounceNewRecords();
        return true;
    case WM_PROGRESS:
        emit ProgressChanged();
        return true;
    case WM_ANALYSISSTART:
        emit CrawlStarted();
        return true;
    case WM_ANALYSISSTOP:
        if (!FCrawling)
            return true;
        FCrawling = false;
        // The last records of the crawl come before its end.
        AnnounceNewRecords();
        if (AppSettings)
            AppSettings->FAppMode = amIdle;
        emit CrawlFinished(FCrawler.FCancelled);
        return true;
    case WM_CHECKIFTHREADINGISDONE:
        // Only the crawl this session started ends here: a question left over
        // from an earlier crawl must not stop a reload, which also marks the
        // controller running.
        if (FCrawling)
            CheckIfThreadingIsDone(FCrawler);
        return true;
    case WM_DATABASELOADED:
        emit DatabaseLoaded();
        return true;
    case WM_DATABASENOTLOADED:
        emit DatabaseNotLoaded();
        return true;
    case WM_DATABASELOADCANCELLED:
        emit DatabaseLoadCancelled();
        return true;
    default:
        return QObject::event(e);
    }
}
