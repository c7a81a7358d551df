#pragma once
// Host names looked up during one crawl, shared by all its HTTP clients.
//
// Addresses that were found go into one DNS cache of libcurl's that every
// client of the crawl uses (a share handle), so a host is asked for once, not
// once per worker. A lookup that failed is remembered for FailureLifetime: a
// further request to that host fails at once with the same message instead of
// waiting for the resolver again (without outside DNS a failed lookup can take
// seconds, and a site may link to a thousand pages of a host that no longer
// exists). Thread-safe.

#include "routines/uErrors.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

class THostLookupCache
{
public:
    using TClock = std::chrono::steady_clock;

    explicit THostLookupCache(std::chrono::milliseconds failureLifetime = std::chrono::minutes(5));
    ~THostLookupCache();
    THostLookupCache(const THostLookupCache &) = delete;
    THostLookupCache &operator=(const THostLookupCache &) = delete;

    // libcurl's share handle (CURLSH*) holding the DNS cache.
    void *ShareHandle() const { return FShare; }

    // Failed, with that failure's message, when the lookup of host (letter
    // case ignored) failed less than FailureLifetime ago; otherwise ok.
    TStatus LookupStatus(const QString &host) const;
    void RememberFailedLookup(const QString &host, const QString &message);

    const std::chrono::milliseconds FailureLifetime;

private:
    struct TFailedLookup
    {
        QString Message;
        TClock::time_point Time;
    };
    struct TShareLocks;

    void *FShare = nullptr; // CURLSH*
    std::unique_ptr<TShareLocks> FShareLocks;
    mutable std::mutex FLock;
    std::map<QString, TFailedLookup> FFailures;
};
