#pragma once
// What starting a crawl from a typed address gives, and the hooks in which its
// host does its own parts (the window's field, buttons and result view). The
// start sequence itself is TCrawlSession::Start.

#include <QObject>
#include <QString>

#include <functional>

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
        csStarted,      // the crawl runs; the session says when it has finished
        csEmptyURL,     // nothing was typed: nothing happens and nothing is said
        csNotReachable, // Message says so; nothing changed
        csNotStarted,   // the result database could not be made: the crawl was
                        // stopped as a cancelled one (its end follows); Message says why
    };
    TResult Result = csEmptyURL;
    QString URL;     // the address as crawled
    QString Message; // for csNotReachable and csNotStarted
};

// "The entered website is not correct or the connection to the internet is not
// available." with the address below it, in the current language.
QString NotReachableText(const QString &url);
