#pragma once
// The stored form of a URL's redirects (the REDIRECTLIST column): one entry
// per hop, "destination#|TCS|#method#|TCS|#number#|TCS|#status#|TS|#" and a
// line break. Files of older versions have no status part.

#include <QString>

#include <vector>

struct TRedirectEntry {
    QString Destination; // the hop's Location, absolute
    QString Method;      // "HEAD" or "GET"
    QString Number;      // the hop's number within its request, from 1
    int StatusCode = -1; // the answer that redirected; -1 when not stored

    bool operator==(const TRedirectEntry &) const = default;
};

// One entry as the crawl stores it, without the line break that follows it;
// "|" and line breaks of the destination are written as %7C, %0D and %0A.
QString RedirectListEntry(const TRedirectEntry &entry);

// The entries of a stored list, in order; an entry's missing parts stay empty
// (and its status -1). Parts beyond the fourth are part of the status text,
// which then is no number.
std::vector<TRedirectEntry> ParseRedirectList(const QString &stored);
