#pragma once
// The rules a site's robots.txt sets for this crawler, read and matched as
// RFC 9309 says: the groups for our product token (else those for "*"), the
// longest matching rule decides, "allow" wins over an equally long
// "disallow", "*" matches any run of characters and a final "$" the end.

#include <QByteArray>
#include <QList>
#include <QString>

// The most of a robots.txt that is read; crawlers read no more than this.
constexpr qint64 MaxRobotsTxtSize = 512 * 1024;

class TRobotsRules
{
public:
    // No rules: everything is allowed.
    TRobotsRules() = default;

    // The rules of a robots.txt (UTF-8) for productToken, compared without
    // regard to letter case.
    static TRobotsRules Parse(const QByteArray &text, const QString &productToken);
    // Nothing may be fetched (a robots.txt that cannot be had for a server's
    // or the network's fault).
    static TRobotsRules DisallowAll();

    // Whether a URL whose path and query are pathAndQuery ("/a/b?x=1") may be
    // fetched. "/robots.txt" always may.
    bool Allowed(const QString &pathAndQuery) const;

private:
    struct TRule
    {
        QByteArray Pattern; // normalised, runs of "*" as one; without a final "$"
        qsizetype Literals = 0; // octets of Pattern besides "*"
        bool AnchoredAtEnd = false;
        bool Allow = false;
        qsizetype Specificity = 0; // octets of the pattern as normalised, "$" included
    };
    QList<TRule> FRules;
};

// The product token of a user agent: its leading letters, "_" and "-"
// ("QuilletBot/2.0 (+https://...)" gives "QuilletBot").
QString RobotsProductToken(const QString &userAgent);

// What robots.txt rules an answer to the request for robots.txt gives:
// statusCode -1 when no answer came. A 2xx answer's body is read; an answer
// of 3xx (a redirect not followed to its end) or 4xx means there is none:
// everything is allowed; a 5xx answer or none at all disallows everything.
TRobotsRules RobotsRulesOfAnswer(int statusCode, const QByteArray &body, const QString &productToken);

// The path and query of url ("/" when it has no path) as its robots.txt rules
// are matched against them.
QString RobotsPathOf(const QString &url);
