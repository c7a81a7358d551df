/*
 * Implements the crawl's shared counters and URL dictionary. Each method takes its object's
 * recursive lock, so nested calls such as TryAdd into Reserve and Publish can lock again. The
 * dictionary indexes a URL in FIndex at reservation and holds its record in FReserved until
 * Publish moves it to FItems, whose order Count and At expose. Announced duplicates are kept
 * apart, outside the index.
 */
#include "engine/uCrawlRecords.h"

#include <algorithm>

#include <QMutexLocker>

void TProgressData::Reset()
{
    // Reset and Increment take the same lock, so an increment never lands between two of these
    // zeroings.
    QMutexLocker locker(&Lock);
    FAdded = 0;
    FAnalysed = 0;
    FActiveThreads = 0;
    FProcessed = 0;
}

// Takes a pointer to member; for example, Increment(&TProgressData::FAdded) adds one to FAdded
// under the lock.
void TProgressData::Increment(TCounter TProgressData::*counter, int64_t by)
{
    QMutexLocker locker(&Lock);
    (this->*counter) += by;
}

const std::vector<TGlobalAnalysisData::TCounterColumn> &TGlobalAnalysisData::CounterColumns()
{
    using G = TGlobalAnalysisData;
    // Built once, on the first call, as a function-local static; its order is the statistics
    // columns' order, and Reset zeroes exactly the counters listed here.
    static const std::vector<TCounterColumn> columns = {
        {"GLOBALHCOUNT", &G::FGlobalHCount},
        {"GLOBALH1COUNT", &G::FGlobalH1Count},
        {"GLOBALH2COUNT", &G::FGlobalH2Count},
        {"GLOBALH3COUNT", &G::FGlobalH3Count},
        {"GLOBALH4COUNT", &G::FGlobalH4Count},
        {"GLOBALH5COUNT", &G::FGlobalH5Count},
        {"GLOBALH6COUNT", &G::FGlobalH6Count},
        {"GLOBALFEEDCOUNT", &G::FGlobalFeedCount},
        {"GLOBALINTERNALLINKS", &G::FGlobalInternalLinks},
        {"GLOBALEXTERNALLINKS", &G::FGlobalExternalLinks},
        {"GLOBALIMAGELINKS", &G::FGlobalImageLinks},
        {"GLOBALINLINECSS", &G::FGlobalInlineCSSCount},
        {"GLOBALTITLE", &G::FGLOBALTITLE},
        {"GLOBALDESCRIPTION", &G::FGLOBALDESCRIPTION},
        {"GLOBALKEYWORD", &G::FGLOBALKEYWORD},
        {"GLOBALURLWITHOUTTITLETAG", &G::FGLOBALURLWITHOUTTITLETAG},
        {"GLOBALURLTITLETAGTOLONG", &G::FGLOBALURLTITLETAGTOLONG},
        {"GLOBALURLTITLETAGTOSHORT", &G::FGLOBALURLTITLETAGTOSHORT},
        {"GLOBALURLWITHOUTKEYORDTAG", &G::FGLOBALURLWITHOUTKEYORDTAG},
        {"GLOBALURLKEYWORDTAGTOSHORT", &G::FGLOBALURLKEYWORDTAGTOSHORT},
        {"GLOBALURLKEYWORDTAGTOLONG", &G::FGLOBALURLKEYWORDTAGTOLONG},
        {"GLOBALURLWITHOUTDESCRIPTION", &G::FGLOBALURLWITHOUTDESCRIPTION},
        {"GLOBALURLDESCRIPTIONTOSHORT", &G::FGLOBALURLDESCRIPTIONTOSHORT},
        {"GLOBALURLDESCRIPTIONTOLONG", &G::FGLOBALURLDESCRIPTIONTOLONG},
        {"GLOBALURLWITHPAGERANK0", &G::FGLOBALURLWITHPAGERANK0},
        {"GLOBALURLWITHPAGERANK1", &G::FGLOBALURLWITHPAGERANK1},
        {"GLOBALURLWITHPAGERANK2", &G::FGLOBALURLWITHPAGERANK2},
        {"GLOBALURLWITHPAGERANK3", &G::FGLOBALURLWITHPAGERANK3},
        {"GLOBALURLWITHPAGERANK4", &G::FGLOBALURLWITHPAGERANK4},
        {"GLOBALURLWITHPAGERANK5", &G::FGLOBALURLWITHPAGERANK5},
        {"GLOBALURLWITHPAGERANK6", &G::FGLOBALURLWITHPAGERANK6},
        {"GLOBALURLWITHPAGERANK7", &G::FGLOBALURLWITHPAGERANK7},
        {"GLOBALURLWITHPAGERANK8", &G::FGLOBALURLWITHPAGERANK8},
        {"GLOBALURLWITHPAGERANK9", &G::FGLOBALURLWITHPAGERANK9},
        {"GLOBALURLWITHPAGERANK10", &G::FGLOBALURLWITHPAGERANK10},
        {"GLOBALURLWITHUNKNOWNPAGERANK", &G::FGLOBALURLWITHUNKNOWNPAGERANK},
        {"GLOBALURLWITHHTTPSTATUS1XX", &G::FGLOBALURLWITHHTTPSTATUS1XX},
        {"GLOBALURLWITHHTTPSTATUS2XX", &G::FGLOBALURLWITHHTTPSTATUS2XX},
        {"GLOBALURLWITHHTTPSTATUS3XX", &G::FGLOBALURLWITHHTTPSTATUS3XX},
        {"GLOBALURLWITHHTTPSTATUS4XX", &G::FGLOBALURLWITHHTTPSTATUS4XX},
        {"GLOBALURLWITHHTTPSTATUS5XX", &G::FGLOBALURLWITHHTTPSTATUS5XX},
        {"GLOBALURLWITHHTTPSTATUS9XX", &G::FGLOBALURLWITHHTTPSTATUS9XX},
        {"GLOBALURLWITHCANONICALTAG", &G::FGLOBALURLWITHCANONICALTAG},
        {"GLOBALURLWITHALTERNATETAG", &G::FGLOBALURLWITHALTERNATETAG},
        {"GLOBALURLWITHREFRESHTAG", &G::FGLOBALURLWITHREFRESHTAG},
        {"GLOBALURLWITHNOINDEXTAG", &G::FGLOBALURLWITHNOINDEXTAG},
        {"GLOBALURLWITHNOFOLLOWTAG", &G::FGLOBALURLWITHNOFOLLOWTAG},
        {"GLOBALURLWITHDIFFERENTHTMLTAGS", &G::FGLOBALURLWITHDIFFERENTHTMLTAGS},
        {"GLOBALURLWITHDIFFERENTCSSTAGS", &G::FGLOBALURLWITHDIFFERENTCSSTAGS},
        {"GLOBALURLWITHREDIRECTTAG", &G::FGLOBALURLWITHREDIRECTTAG},
    };
    return columns;
}

void TGlobalAnalysisData::Reset()
{
    QMutexLocker locker(&Lock);
    for (const TCounterColumn &c : CounterColumns())
        (this->*c.Counter) = 0;
}

// Reserves and publishes under one hold of the lock, so no other thread sees the record as found
// but not yet counted.
bool TResultURLDictionary::TryAdd(std::unique_ptr<TURLNodeTreeData> record, TURLNodeTreeData **added)
{
    QMutexLocker locker(&Lock);
    TURLNodeTreeData *raw = nullptr;
    // On a known URL the record passed in is destroyed inside Reserve, so the caller's record is
    // freed.
    if (!Reserve(std::move(record), &raw))
        return false;
    Publish(raw);
    if (added)
        *added = raw;
    return true;
}

bool TResultURLDictionary::Reserve(std::unique_ptr<TURLNodeTreeData> record, TURLNodeTreeData **reserved)
{
    QMutexLocker locker(&Lock);
    // record must not be null. A reserved URL is already indexed, so a second Reserve of the same
    // text fails even before publication; keys compare case-sensitively.
    if (FIndex.contains(record->URL))
        return false;
    *reserved = record.get();
    FIndex.insert(record->URL, record.get());
    // Index and owner are updated together under the lock, so FIndex never points at a record that
    // nothing owns.
    FReserved.push_back(std::move(record));
    return true;
}

void TResultURLDictionary::Publish(TURLNodeTreeData *reserved)
{
    QMutexLocker locker(&Lock);
    // A linear search, over the few records FReserved holds; a pointer that is not reserved, or is
    // already published, is ignored.
    const auto it = std::find_if(FReserved.begin(), FReserved.end(),
                                 [reserved](const auto &record) { return record.get() == reserved; });
    if (it == FReserved.end())
        return;
    // Records become visible to Count and At in publish order, which may differ from reserve order
    // when workers finish their rows at different times.
    FItems.push_back(std::move(*it));
    FReserved.erase(it);
}

TURLNodeTreeData *TResultURLDictionary::Find(const QString &url) const
{
    QMutexLocker locker(&Lock);
    // Returns nullptr for an unknown URL; reserved records are found too.
    return FIndex.value(url, nullptr);
}

TURLNodeTreeData *TResultURLDictionary::KeepAnnouncedDuplicate(std::unique_ptr<TURLNodeTreeData> record)
{
    QMutexLocker locker(&Lock);
    // The duplicate goes into neither FIndex nor FItems; it is only owned here, for the records'
    // lifetime.
    FAnnouncedDuplicates.push_back(std::move(record));
    return FAnnouncedDuplicates.back().get();
}

qsizetype TResultURLDictionary::AnnouncedDuplicateCount() const
{
    QMutexLocker locker(&Lock);
    return qsizetype(FAnnouncedDuplicates.size());
}

TURLNodeTreeData *TResultURLDictionary::AnnouncedDuplicate(qsizetype index) const
{
    QMutexLocker locker(&Lock);
    // index must be below AnnouncedDuplicateCount().
    return FAnnouncedDuplicates[size_t(index)].get();
}
