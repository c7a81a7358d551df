#pragma once
// Turning link texts found on a page into the absolute, encoded URLs the crawl
// admits, and the test whether a URL may be fetched at all.

#include "routines/uURLEncoding.h"

#include <QString>
#include <QStringList>

#include <functional>

// Kinds of candidate text handed to admission.
enum TURLCandidateKind : quint16 {
    ckLinkTag = 1001,         // a whole <link ...> tag: href
    ckImageTag = 1002,        // a whole <img ...> tag: src, data-src, data-href
    ckAnchor = 1003,          // a whole <a ...>...</a>: href, data-src, data-href
    ckStyleSheetURL = 1004,   // the argument of a style sheet's url(...)
    ckSitemapLocation = 1005, // the text of a sitemap's <loc> element
    ckMetaRefresh = 1006,     // the content of a meta refresh tag: after "URL="
    ckRedirectLocation = 1007, // the target of a redirect answer (its Location)
};

// The worker's fields that link preparation reads (FCurrentRootURL is also written).
struct TURLPreparationContext
{
    QString FCurrentRootURL;
    QString FRootURL;
    QString FParsedURLProtocol;
    QString FCurrentURL;
    QString FTempTagBase;
};

// The folder links relative to the start URL are joined to: the start URL up
// to and including its last "/" after the host (its query and fragment left
// out); the URL itself when no "/" follows the host.
QString StartURLFolder(const QString &startURL);

// The absolute form of one candidate (the rules in their order; first match decides).
QString PrepareURL(TURLPreparationContext &context, const QString &origurl);

// Whether a URL may be fetched; callers pass the upper-cased URL.
bool ValidURL(const QString &url);


// True when a candidate text must not be admitted at all (script, mail links ...).
bool IsBlockedCandidateText(const QString &text);

// Bounds of what one link can make the crawl hold. A URL longer than
// MaxURLLength characters (as prepared and encoded) is not admitted: no common
// server accepts a request line that long. A data URI is never fetched and
// holds inline data (an image), so it may be longer, up to MaxDataURILength.
// The link source stored with a new URL (the tag or anchor it was found in)
// keeps its first MaxLinkSourceLength characters.
inline constexpr qsizetype MaxURLLength = 8192;
inline constexpr qsizetype MaxDataURILength = 1024 * 1024;
inline constexpr qsizetype MaxLinkSourceLength = 4096;

// The length limit for a prepared candidate: MaxDataURILength for a data URI,
// MaxURLLength for any other.
qsizetype MaxCandidateURLLength(const QString &url);

// The link source to store for a candidate text: its first MaxLinkSourceLength characters.
QString LinkSourceOf(const QString &text);

// The candidates of a text of the given kind in admission order (href, src,
// data-src, data-href, style-sheet text, sitemap text; a refresh target takes the
// place of href), each prepared and encoded; empty ones and ones longer than
// their limit (MaxCandidateURLLength) are left out. Attribute values are read
// in every form HTML allows (uHTMLAttributes.h). When the encoder fails,
// onEncodeError gets the failure message and the candidate, and the prepared
// candidate is kept.
QStringList ExtractURLCandidates(TURLPreparationContext &context, const QString &text, int kind,
                                 const std::function<void(const QString &msg, const QString &candidate)> &onEncodeError);
