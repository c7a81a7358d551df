#pragma once
// The crawl's one copy of its site's robots.txt rules, for the crawl that
// respects them: fetched once, by the first URL worker that needs them, and
// known before any URL of the site is fetched.

#include "engine/uRobotsTxt.h"
#include "routines/uHTTPClient.h"

#include <QString>

#include <functional>
#include <mutex>

// What a URL worker is told of a URL.
enum class TRobotsVerdict { Allowed, Blocked, Unknown };

class TSiteRobotsTxt
{
public:
    // The failure reason stored for a URL that is not fetched.
    static const QString BlockedReason;

    // GET of robots.txt; the caller's client, abortable as its other requests.
    using TFetch = std::function<THTTPResponse(const QString &url)>;

    // Forgets the rules: the crawl's start URL (its origin is the site's) and
    // the crawl's user agent. Before the crawl's threads start.
    void Reset(const QString &startURL, const QString &userAgent);

    // Whether url may be fetched. URLs of another origin than the site's are
    // allowed (their own robots.txt is not read). The first call fetches
    // robots.txt with fetch while later callers wait; an aborted fetch leaves
    // the rules unknown (Unknown), and the next call fetches again.
    TRobotsVerdict Verdict(const QString &url, const TFetch &fetch);

    QString RobotsTxtURL() const { return FOrigin + QStringLiteral("robots.txt"); }

private:
    std::mutex FLock;
    QString FOrigin;
    QString FProductToken;
    bool FKnown = false;
    TRobotsRules FRules;
};
