#pragma once
// What the link data window shows about one URL, read from a result database
// and kept as plain values, so that the window only lays them out and a
// language switch only formats them again. No widgets here: the rules are
// tested headless.
//
// Texts are formatted in the loaded language at the time of the call ("-" for
// a missing value, units and words from the text table).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class TResultDBReader;

// Which pages the window shows for a MIME type.
enum TLinkPageSet { lpsDocument, lpsImage, lpsOtherFile };
TLinkPageSet LinkPageSetOf(const QString &mimeType);

// The entries of a stored list: the separator and every line break end an
// entry, empty entries are dropped.
QStringList ListEntries(const QString &text, const QString &separator);
// The parts of an entry, exactly `count` of them: missing parts are empty,
// and anything after the last separator stays in the last part.
QStringList EntryParts(const QString &entry, const QString &separator, int count);

// The value of attribute `name` in an HTML snippet: the text between
// name="  and the next double quote, letter case of the name ignored; empty
// when there is none.
QString AttributeValue(const QString &snippet, const QString &name);

// One row of the referring or the linked list.
struct TLinkListRow
{
    QString URL;
    bool Found = false; // the URL has a row in the database
    int HTTPStatus = -1;
    QString Title, Keywords, Description, Robots, MimeType, LinkSource;

    // The eleven cells: URL, HTTP status, title, keywords, description,
    // robots, MIME type, link text, link title, link rel, link source; "-"
    // where a value is empty, -1 or the URL has no row.
    QStringList Cells() const;
};

struct TLinkData
{
    // The arguments.
    qint64 CurrentID = -1;
    QString CurrentURL, RootURL, MimeTypeArgument;
    TLinkPageSet PageSet = lpsDocument;

    // The stored page source is read only when it is asked for (ReadPageSource):
    // the source table has no index by URL row, so reading it costs a walk
    // over the table, which the window's first sight does not need.

    // The URL's row.
    QString URLString, URLMimeType, URLCharSet, URLServer, URLTitle, URLDescription, URLKeywords, URLDocType, URLBase,
        URLRobotsTag, URLRequestDateTime, URLLinkSource;
    QDateTime URLLastUpdated;
    int URLHTTPStatus = -1;
    qint64 URLLevel = -1;
    qint64 URLLocation = -1;
    qint64 URLInternalLinks = -1, URLExternalLinks = -1, URLAnalysisTime = -1, URLRetryCount = -1, URLSiteSize = -1;
    std::array<qint64, 6> URLHCounts{};

    // The lists of the row: redirects (destination, method, number), META tags
    // (name, content), connection log lines, keywords one by one.
    std::vector<QStringList> Redirects, METATags;
    QStringList ConnectionLog, KeywordList;
    // The pages that link to the URL: the IDs of all their link rows, and the
    // rows read so far (the first ReferringRowsPerRead; ReadReferringRows reads on).
    std::vector<qint64> ReferringLinkIDs;
    size_t ReferringIDsRead = 0;
    std::vector<TLinkListRow> ReferringRows, LinkedRows;

    // The image attributes of the row's link source (title, alt, style,
    // width, height); empty for a URL that is not an image.
    std::array<QString, 5> ImageAttributes;
    bool IsImage = false;
};

// Reads everything about the URL: by its ID, or by its text when id is -1.
// Empty when the URL has no row. Database errors throw EDatabaseError.
std::optional<TLinkData> ReadLinkData(TResultDBReader &db, qint64 id, const QString &url, const QString &rootURL,
                                      const QString &mimeType);

// The referring list is read this many rows at a time.
constexpr size_t ReferringRowsPerRead = 500;

// The referring rows of link rows first .. first + count - 1 of
// data.ReferringLinkIDs (fewer at the end of the list), in that order.
std::vector<TLinkListRow> ReadReferringRows(TResultDBReader &db, const TLinkData &data, size_t first, size_t count);
// Reads the next rows of the referring list into data.ReferringRows; false
// when it was complete already.
bool ReadMoreReferringRows(TResultDBReader &db, TLinkData &data);

// The page source stored for the URL of `data` (by its ID, or by its text
// when the ID is -1); empty when none was stored.
QString ReadPageSource(TResultDBReader &db, const TLinkData &data);

// --- Texts of the values ------------------------------------------------------

// "-" for an empty text, the text otherwise.
QString DashIfEmpty(const QString &text);
// The decimal number, or "-" for `none` (or anything below it when orBelow).
QString NumberOrDash(qint64 value, qint64 none = -1);
// The duration text of the whole seconds, then the milliseconds and "ms" in parentheses.
QString AnalysisTimeText(qint64 milliseconds);
QString LocationText(qint64 location);
// "Yes" when the URL names a feed (=RSS, =ATOM, =FEED), else "No".
QString FeedText(const QString &url);
// The content of the last robots META tag with a content; "-" when none.
QString FollowTagText(const std::vector<QStringList> &metaTags);
QString SiteSizeText(qint64 size);
QString LastUpdatedText(const QDateTime &lastUpdated);
