/*
 * Makes one libcurl share handle whose DNS cache the crawl's clients use together, guarded by one
 * mutex per kind of shared data, and keeps its own table of failed lookups keyed by the
 * lower-cased host name under a separate lock. LookupStatus reports a failure only while it is
 * younger than FailureLifetime; RememberFailedLookup overwrites any earlier entry for the host.
 */
#include "routines/uHostLookupCache.h"

#include "routines/uHTTPClient.h"

#include <curl/curl.h>

#include <array>

// One lock per kind of shared data, as libcurl asks for them.
struct THostLookupCache::TShareLocks
{
    std::array<std::mutex, CURL_LOCK_DATA_LAST> Locks;

    static void Lock(CURL *, curl_lock_data data, curl_lock_access, void *userptr)
    {
        // The access kind is ignored, so shared and exclusive requests take the same mutex.
        static_cast<TShareLocks *>(userptr)->Locks.at(size_t(data)).lock();
    }
    static void Unlock(CURL *, curl_lock_data data, void *userptr)
    {
        static_cast<TShareLocks *>(userptr)->Locks.at(size_t(data)).unlock();
    }
};

THostLookupCache::THostLookupCache(std::chrono::milliseconds failureLifetime)
    : FailureLifetime(failureLifetime), FShareLocks(std::make_unique<TShareLocks>())
{
    InitCurlLibrary();
    CURLSH *share = curl_share_init();
    // Without a share handle FShare stays null, and the destructor cleans up nothing.
    if (share) {
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &TShareLocks::Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &TShareLocks::Unlock);
        // The lock callbacks find their mutexes through this pointer, so FShareLocks must outlive
        // the share handle.
        curl_share_setopt(share, CURLSHOPT_USERDATA, FShareLocks.get());
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    FShare = share;
}

THostLookupCache::~THostLookupCache()
{
    // Every client that used the share holds this object until its handle is gone.
    if (FShare)
        curl_share_cleanup(static_cast<CURLSH *>(FShare));
}

TStatus THostLookupCache::LookupStatus(const QString &host) const
{
    std::lock_guard<std::mutex> lock(FLock);
    const auto it = FFailures.find(host.toLower());
    // An expired entry is not erased; it simply reads as ok until it is overwritten.
    if (it == FFailures.end() || TClock::now() - it->second.Time >= FailureLifetime)
        return TStatus();
    return TFailure{it->second.Message};
}

void THostLookupCache::RememberFailedLookup(const QString &host, const QString &message)
{
    std::lock_guard<std::mutex> lock(FLock);
    FFailures[host.toLower()] = {message, TClock::now()};
}
