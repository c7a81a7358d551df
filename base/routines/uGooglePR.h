#pragma once
// The toolbar PageRank query: the rank (0 ... 10) that the PageRank service
// reports for one URL.

#include <QString>

// Address of the toolbar PageRank service (the "PageRankServiceURL" setting's default).
inline constexpr char DefaultPageRankServiceURL[] = "http://toolbarqueries.google.com/tbr";
// Initial value of the hash word c that the service expects in every checksum.
inline constexpr quint32 PageRankChecksumSeed = 0xE6359A60u;

// The rank the service reports for url; -1 when there is no answer or the
// answer cannot be read as a rank. serviceURL is the address of the service.
int GetPageRank(const QString &url, const QString &serviceURL = QString::fromLatin1(DefaultPageRankServiceURL));
// The "ch" value the service expects with a query for text.
QString PageRankChecksum(const QString &text);
// The body of the service's answer to a GET of queryURL; empty on any failure.
QString GetPageRankAnswer(const QString &queryURL);
// The rank an answer of the service holds: the last of its items (split at ":"
// and line breaks, quoted text kept whole) read as a decimal number; -1 when
// the answer holds none.
int PageRankOfAnswer(const QString &answer);
// The query URL for url at the service's address.
QString PageRankQueryURL(const QString &url, const QString &serviceURL);
