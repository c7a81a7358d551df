#pragma once
// Starting a crawl from a typed address: the one start sequence of the desktop
// program's "Start analysis" and of the command line's "crawl". The caller's
// own parts (the window's field, buttons and result view) run in the hooks.

#include <QObject>
#include <QString>

#include <functional>

class TApplicationSettingsObject;
class TDomainCrawler;

struct TCrawlStartHooks
{
    // The address in the form it is checked and crawled: "http://" put in
    // front, then where the site sent it (the window writes it into its field).
    std::function<void(const QString &url)> URLChanged;
    // Around the reachability check, which blocks for one request (true
    // before, false after; the window shows the wait cursor).
    std::function<void(bool checking)> Checking;
    // The site answered; the controller is reset next. Whatever refers to the
    // previous crawl's records lets go of them here (the window's result view).
    std::function<void(const QString &url)> BeforeReset;
    // The controller is set up; Start comes next.
    std::function<void()> BeforeStart;
};

struct TCrawlStart
{
    enum TResult {
        csStarted,      // the crawl runs; it ends with message 1028
        csEmptyURL,     // nothing was typed: nothing happens and nothing is said
        csNotReachable, // Message says so; nothing changed
        csNotStarted,   // the result database could not be made: the crawl was
                        // stopped as a cancelled one (message 1028 follows); Message says why
    };
    TResult Result = csEmptyURL;
    QString URL;     // the address as crawled
    QString Message; // for csNotReachable and csNotStarted
};

// The start sequence: an empty address does nothing; an address without
// "http://" or "https://" (anywhere, any letter case) gets "http://" in front;
// the site must answer with 200 or 302 (redirects followed), and where it sends
// the address to another scheme or host the crawl starts there; then the
// application mode becomes "analysing", the controller is reset, given the
// window, the address and the analyser mode, the crawl settings are copied
// into it and the crawl is started.
TCrawlStart StartCrawl(TDomainCrawler &crawler, QObject *formHandle, const QString &typedURL,
                       const TCrawlStartHooks &hooks = {});

// The settings a start copies into the controller after its Reset. A thread
// priority outside 0 to 6 leaves the controller's priority as it is.
void CopyCrawlSettings(TDomainCrawler &crawler, const TApplicationSettingsObject &settings);

// "The entered website is not correct or the connection to the internet is not
// available." with the address below it, in the current language.
QString NotReachableText(const QString &url);
