#pragma once
// The crawl's shared state: one record per URL, the progress counters, the
// site-wide counters and the dictionary that maps every known URL to its record.
//
// Each shared object has its own re-entrant lock. They are standard-library
// locks (taken with QMutexLocker like any other) so that the thread sanitizer
// sees every hand-over between threads.

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

enum TURLStatus : quint8 { usNotAnalysed = 0, usPending = 1, usAnalysed = 2, usFailed = 3 };

// ufsBlockedByRobotsTxt: listed but never asked for (RespectRobotsTxt).
// ufsTransferFailed: the server's status came, the rest of its answer did not
// (it broke off, was too slow or took too long); the status is kept, the
// failure reason says what happened, and the URL counts as one without answer.
enum TURLFailureStatus : quint8 {
    ufsNotAnalysed = 0,
    ufsNoFailure = 1,
    ufsEmbeddedData = 2,
    ufsFaultyLink = 3,
    ufsBlockedByRobotsTxt = 4,
    ufsTransferFailed = 5
};

enum TAnalyserMode : quint8 { amNone = 0, amQuillet = 1, amCorvane = 2, amFennick = 3, amAblor = 4 };

// The record of one URL. Status fields change only under the dictionary's lock.
class TURLNodeTreeData
{
public:
    // A record keeps at most this many characters of a MIME type.
    static constexpr int MaxMimeTypeLength = 100;

    QString URL;
    TURLStatus URLStatus = usNotAnalysed;
    TURLFailureStatus URLFailureStatus = ufsNotAnalysed;
    qint32 URLHttpStatus = -1;
    qint32 URLRetryCount = 0;
    QString URLMimeType;
    QString URLSource;
    qint32 DataSetID = -1;

    void SetMimeType(const QString &mimeType) { URLMimeType = mimeType.left(MaxMimeTypeLength); }
};

using TCounter = std::atomic<int64_t>;

// Progress of the running crawl. Increments hold Lock; the main thread reads
// the counters without it, so each is one indivisible 64-bit value.
class TProgressData
{
public:
    TProgressData() { Reset(); }
    void Reset();
    void Increment(TCounter TProgressData::*counter, int64_t by = 1);

    std::recursive_mutex Lock;
    TCounter FAdded{0};
    TCounter FAnalysed{0};
    TCounter FActiveThreads{0};
    TCounter FProcessed{0};
};

// Site-wide analysis counters of the running crawl; changed only under Lock.
class TGlobalAnalysisData
{
public:
    TGlobalAnalysisData() { Reset(); }
    void Reset();

    std::recursive_mutex Lock;
    TCounter FGlobalHCount{0};
    TCounter FGlobalH1Count{0};
    TCounter FGlobalH2Count{0};
    TCounter FGlobalH3Count{0};
    TCounter FGlobalH4Count{0};
    TCounter FGlobalH5Count{0};
    TCounter FGlobalH6Count{0};
    TCounter FGlobalFeedCount{0};
    TCounter FGlobalInternalLinks{0};
    TCounter FGlobalExternalLinks{0};
    TCounter FGlobalImageLinks{0};
    TCounter FGlobalInlineCSSCount{0};
    TCounter FGLOBALTITLE{0};
    TCounter FGLOBALDESCRIPTION{0};
    TCounter FGLOBALKEYWORD{0};
    TCounter FGLOBALURLWITHOUTTITLETAG{0};
    TCounter FGLOBALURLTITLETAGTOLONG{0};
    TCounter FGLOBALURLTITLETAGTOSHORT{0};
    TCounter FGLOBALURLWITHOUTKEYORDTAG{0};
    TCounter FGLOBALURLKEYWORDTAGTOSHORT{0};
    TCounter FGLOBALURLKEYWORDTAGTOLONG{0};
    TCounter FGLOBALURLWITHOUTDESCRIPTION{0};
    TCounter FGLOBALURLDESCRIPTIONTOSHORT{0};
    TCounter FGLOBALURLDESCRIPTIONTOLONG{0};
    TCounter FGLOBALURLWITHPAGERANK0{0};
    TCounter FGLOBALURLWITHPAGERANK1{0};
    TCounter FGLOBALURLWITHPAGERANK2{0};
    TCounter FGLOBALURLWITHPAGERANK3{0};
    TCounter FGLOBALURLWITHPAGERANK4{0};
    TCounter FGLOBALURLWITHPAGERANK5{0};
    TCounter FGLOBALURLWITHPAGERANK6{0};
    TCounter FGLOBALURLWITHPAGERANK7{0};
    TCounter FGLOBALURLWITHPAGERANK8{0};
    TCounter FGLOBALURLWITHPAGERANK9{0};
    TCounter FGLOBALURLWITHPAGERANK10{0};
    TCounter FGLOBALURLWITHUNKNOWNPAGERANK{0};
    TCounter FGLOBALURLWITHHTTPSTATUS1XX{0};
    TCounter FGLOBALURLWITHHTTPSTATUS2XX{0};
    TCounter FGLOBALURLWITHHTTPSTATUS3XX{0};
    TCounter FGLOBALURLWITHHTTPSTATUS4XX{0};
    TCounter FGLOBALURLWITHHTTPSTATUS5XX{0};
    TCounter FGLOBALURLWITHHTTPSTATUS9XX{0};
    TCounter FGLOBALURLWITHCANONICALTAG{0};
    TCounter FGLOBALURLWITHALTERNATETAG{0};
    TCounter FGLOBALURLWITHREFRESHTAG{0};
    TCounter FGLOBALURLWITHNOINDEXTAG{0};
    TCounter FGLOBALURLWITHNOFOLLOWTAG{0};
    TCounter FGLOBALURLWITHDIFFERENTHTMLTAGS{0};
    TCounter FGLOBALURLWITHDIFFERENTCSSTAGS{0};
    TCounter FGLOBALURLWITHREDIRECTTAG{0};

    // Every counter with the statistics column that stores it, in column order.
    struct TCounterColumn
    {
        const char *Column;
        TCounter TGlobalAnalysisData::*Counter;
    };
    static const std::vector<TCounterColumn> &CounterColumns();
};

// Every URL known to the crawl, keyed by its exact text (case-sensitive). It
// owns its records; they live until the dictionary is freed. All access holds Lock.
class TResultURLDictionary
{
public:
    mutable std::recursive_mutex Lock;

    // Takes the record under its URL; false (and the record freed) when the URL is known.
    bool TryAdd(std::unique_ptr<TURLNodeTreeData> record, TURLNodeTreeData **added = nullptr);
    // The same in two steps, for a record whose row is written in between
    // without holding Lock: a reserved record is found by Find (so its URL is
    // not admitted twice) but neither counted nor walked until it is published.
    bool Reserve(std::unique_ptr<TURLNodeTreeData> record, TURLNodeTreeData **reserved);
    void Publish(TURLNodeTreeData *reserved);
    TURLNodeTreeData *Find(const QString &url) const;
    qsizetype Count() const { return qsizetype(FItems.size()); }
    // Records in the dictionary's enumeration order (the order they became known).
    TURLNodeTreeData *At(qsizetype index) const { return FItems[size_t(index)].get(); }

    // Where a walk for waiting records may start: no record before it waits.
    // Admission appends at the end; a record sent back restarts the walk at 0.
    qsizetype ScanFrom() const { return FScanFrom; }
    void AdvanceScan(qsizetype passed)
    {
        if (FScanFrom == passed)
            FScanFrom = passed + 1;
    }
    void MarkWaitingAgain(TURLNodeTreeData *) { FScanFrom = 0; }

    // A record whose URL is known already but which was announced to the main
    // window all the same (a stored crawl with a duplicate row): the result view
    // refers to it, so it must live as long as the records. It is neither found
    // by Find nor counted nor walked.
    TURLNodeTreeData *KeepAnnouncedDuplicate(std::unique_ptr<TURLNodeTreeData> record);
    qsizetype AnnouncedDuplicateCount() const;
    TURLNodeTreeData *AnnouncedDuplicate(qsizetype index) const;

private:
    qsizetype FScanFrom = 0;
    QHash<QString, TURLNodeTreeData *> FIndex;
    std::vector<std::unique_ptr<TURLNodeTreeData>> FItems;
    std::vector<std::unique_ptr<TURLNodeTreeData>> FAnnouncedDuplicates;
    std::vector<std::unique_ptr<TURLNodeTreeData>> FReserved; // one per worker at most
};
