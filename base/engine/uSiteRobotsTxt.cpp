/*
 * Holds a crawl's single robots.txt rule set behind one mutex. Reset forgets the rules, and the
 * first Verdict for a same-origin URL fetches and parses them.
 */
#include "engine/uSiteRobotsTxt.h"

#include "routines/uGlobalRoutines.h"

const QString TSiteRobotsTxt::BlockedReason = QStringLiteral("blocked by robots.txt");

void TSiteRobotsTxt::Reset(const QString &startURL, const QString &userAgent)
{
    std::lock_guard<std::mutex> lock(FLock);
    FOrigin = URLOrigin(startURL);
    FProductToken = RobotsProductToken(userAgent);
    FKnown = false;
    FRules = TRobotsRules();
}

TRobotsVerdict TSiteRobotsTxt::Verdict(const QString &url, const TFetch &fetch)
{
    // The lock is held during the fetch: no URL of the site goes out before
    // the rules are known.
    std::lock_guard<std::mutex> lock(FLock);
    if (URLOrigin(url).compare(FOrigin, Qt::CaseInsensitive) != 0)
        return TRobotsVerdict::Allowed;
    if (!FKnown) {
        const THTTPResponse response = fetch(RobotsTxtURL());
        // FKnown stays false, so the next call fetches again.
        if (response.Aborted)
            return TRobotsVerdict::Unknown;
        FRules = RobotsRulesOfAnswer(response.StatusCode, response.Body, FProductToken);
        FKnown = true;
    }
    return FRules.Allowed(RobotsPathOf(url)) ? TRobotsVerdict::Allowed : TRobotsVerdict::Blocked;
}
