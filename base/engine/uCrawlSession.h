#pragma once
// One crawl as its host sees it: the start sequence, the stream of records
// and progress, the end-of-crawl rule and the stop. The desktop window, the
// command line and the tests host a crawl through this object and learn what
// happens through its signals; none of them reads the crawl messages itself.
//
// The session is the controller's window handle: the crawl threads post their
// numbered messages to it. Main thread only.

#include "engine/uCrawlStart.h"
#include "engine/uDomainCrawler32.h"

#include <QObject>

#include <vector>

class TURLNodeTreeData;

class TCrawlSession : public QObject
{
    Q_OBJECT
public:
    explicit TCrawlSession(TDomainCrawler &crawler, QObject *parent = nullptr);
    // A crawl still running ends as a cancelled one, so that its file is complete.
    ~TCrawlSession() override;

    TDomainCrawler &Crawler() const { return FCrawler; }
    TCrawlStatus Status() const { return FCrawler.FStatus; }
    // True from a successful Start until CrawlFinished.
    bool IsCrawling() const { return FCrawling; }

    // The start sequence (see TCrawlStart): checks the typed address, resets
    // the controller, copies the settings and starts the crawl.
    TCrawlStart Start(const QString &typedURL, const TCrawlStartHooks &hooks = {});
    // The same from the reset on: the crawl starts at url as it stands.
    TCrawlStart StartAt(const QString &url, const TCrawlStartHooks &hooks = {});
    // The user's stop: the crawl ends as a cancelled one. Returns when every
    // crawl thread has ended; CrawlFinished follows.
    void Cancel();
    // Rebuilds the records of a stored crawl (see TDomainCrawler::ReloadDatabase);
    // throws EDatabaseError when the file cannot be opened as a database.
    void Reload(const QString &databaseFile, const TReloadProgressHooks &progress = {});

signals:
    // Records that became known, in the dictionary's order (they live until
    // the controller's next reset).
    void RecordsAdded(const std::vector<TURLNodeTreeData *> &records);
    // The counters changed.
    void ProgressChanged();
    void CrawlStarted();
    // The crawl has stopped: by itself, by the URL limit, or cancelled.
    void CrawlFinished(bool cancelled);
    void DatabaseLoaded();
    void DatabaseNotLoaded();
    void DatabaseLoadCancelled();

protected:
    bool event(QEvent *e) override;

private:
    // Handles now what an earlier crawl still has in the queue, its end
    // among it (Stop posts it and returns): none of it may act on the crawl
    // or the reload that begins next.
    void TakeEarlierMessages();
    // Announces every record added since the last call.
    void AnnounceNewRecords();

    TDomainCrawler &FCrawler;
    bool FCrawling = false;
    // How far the records of the dictionary seen last have been announced.
    const void *FAnnouncedDictionary = nullptr;
    qsizetype FAnnouncedRecords = 0;
    qsizetype FAnnouncedDuplicates = 0;
};
