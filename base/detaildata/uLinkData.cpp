/*
 * Reads what the link data window shows about one URL from a result database into a TLinkData, and
 * formats its values as texts. ReadLinkData fetches the URL's row by ID or by URL text and copies
 * its columns through the Text and Number helpers. It splits the stored lists with ListEntries and
 * EntryParts, reads the rows of all linked URLs in one query, and reads the first batch of
 * referring rows. Later batches come from further calls to ReadMoreReferringRows on the same
 * TLinkData, which keeps count in ReferringIDsRead. The page source is read only through
 * ReadPageSource.
 */
#include "detaildata/uLinkData.h"

#include "resultdb/uRedirectList.h"

#include "routines/uDateTimeTexts.h"
#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLRowStatements.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <unordered_map>

namespace {

// These are compared with the whole lower-cased MIME type, so only an exact match selects
// lpsDocument.
const QStringList DocumentTypes = {QStringLiteral("text/html"),  QStringLiteral("application/xml"),
                                   QStringLiteral("application/x-httpd-php"), QStringLiteral("text/css"),
                                   QStringLiteral("text/xml"),   QStringLiteral("application/xhtml+xml")};

// The columns of the URL's own row that the window shows.
const QStringList URLColumns = {
    "URL",           "MIMETYPE",   "HTTPSTATUS",     "LASTUPDATED", "URLLEVEL",   "LOCATION",       "CHARSET",
    "EXTERNALLINKS", "INTERNALLINKS", "ANALYSISTIME", "REQUESTDATETIME", "RETRYCOUNT", "SERVER",     "TITLE",
    "METATAGLIST",   "DESCRIPTION", "KEYWORDS",      "DOCTYPE",     "BASE",       "ROBOTS",         "SITESIZE",
    "URLLINKSOURCE", "REDIRECTLIST", "CONNECTIONLIST", "LINKLIST",  "URLH1COUNT", "URLH2COUNT",     "URLH3COUNT",
    "URLH4COUNT",    "URLH5COUNT", "URLH6COUNT"};

// The columns of the rows named in the two lists.
const QStringList ListColumns = {"URL",         "HTTPSTATUS", "TITLE",    "KEYWORDS",
                                 "DESCRIPTION", "ROBOTS",     "MIMETYPE", "URLLINKSOURCE"};

// A missing or NULL column gives an empty text.
QString Text(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// A number column; `none` when it is NULL or not a number.
qint64 Number(const QVariantMap &row, const char *column, qint64 none = -1)
{
    // A missing column gives a null QVariant, as NULL does. In both cases ok stays false and
    // `none` is returned. A text such as "abc" also fails toLongLong and gives `none`, while 42
    // gives 42.
    const QVariant v = row.value(QLatin1String(column));
    bool ok = false;
    const qint64 n = v.isNull() ? 0 : v.toLongLong(&ok);
    return ok ? n : none;
}

// The list row of the URL with its row's values; without a row (nullptr) only the URL.
TLinkListRow ListRow(const QString &url, const QVariantMap *urlRow)
{
    // Without a row, Found stays false, so Cells fills only the URL and leaves dashes elsewhere.
    TLinkListRow r;
    r.URL = url;
    if (!urlRow)
        return r;
    const QVariantMap &row = *urlRow;
    r.Found = true;
    r.HTTPStatus = int(Number(row, "HTTPSTATUS"));
    r.Title = Text(row, "TITLE");
    r.Keywords = Text(row, "KEYWORDS");
    r.Description = Text(row, "DESCRIPTION");
    r.Robots = Text(row, "ROBOTS");
    r.MimeType = Text(row, "MIMETYPE");
    r.LinkSource = Text(row, "URLLINKSOURCE");
    return r;
}

// A URL that the batch query found no row for still gets a list row, with Found false.
TLinkListRow ListRow(const QString &url, const std::unordered_map<QString, QVariantMap> &rows)
{
    const auto it = rows.find(url);
    return ListRow(url, it == rows.end() ? nullptr : &it->second);
}

} // namespace

// Images are matched on "IMAGE/" anywhere in the upper-cased type, so "image/png" gives lpsImage.
// Any other type, including an empty one, gives lpsOtherFile.
TLinkPageSet LinkPageSetOf(const QString &mimeType)
{
    if (DocumentTypes.contains(mimeType.toLower()))
        return lpsDocument;
    if (mimeType.toUpper().contains(QLatin1String("IMAGE/")))
        return lpsImage;
    return lpsOtherFile;
}

// The separator is first turned into a line break so that one split handles both. An empty
// separator is skipped, because replacing it would insert breaks between all characters. For
// example, "a#|LS|#b\r\n\nc" with "#|LS|#" gives a, b, c.
QStringList ListEntries(const QString &text, const QString &separator)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString lines = text;
    if (!separator.isEmpty())
        lines.replace(separator, QStringLiteral("\n"));
    return lines.split(lineBreak, Qt::SkipEmptyParts);
}

// `from` becomes -1 once the separators run out, and every later part is then empty. For example,
// "a#b" with "#" and count 3 gives "a", "b", "". "name" alone with count 2 gives "name", "". A
// count of zero or below gives an empty list.
QStringList EntryParts(const QString &entry, const QString &separator, int count)
{
    QStringList parts;
    qsizetype from = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype at = from < 0 ? -1 : entry.indexOf(separator, from);
        if (at < 0) {
            parts << (from < 0 ? QString() : entry.mid(from));
            from = -1;
            continue;
        }
        parts << entry.mid(from, at - from);
        from = at + separator.size();
    }
    if (count > 0)
        parts << (from < 0 ? QString() : entry.mid(from));
    return parts;
}

QString AttributeValue(const QString &snippet, const QString &name)
{
    // Relies on ExtractTextBetween. For example, `<a title="Home">` with name "title" gives
    // "Home".
    return ExtractTextBetween(snippet, name + QStringLiteral("=\""), QStringLiteral("\""));
}

QStringList TLinkListRow::Cells() const
{
    // All eleven cells start as "-". A URL without a row therefore shows only its address.
    QStringList cells(11, QStringLiteral("-"));
    cells[0] = URL;
    if (!Found)
        return cells;
    cells[1] = NumberOrDash(HTTPStatus);
    cells[2] = DashIfEmpty(Title);
    cells[3] = DashIfEmpty(Keywords);
    cells[4] = DashIfEmpty(Description);
    cells[5] = DashIfEmpty(Robots);
    cells[6] = DashIfEmpty(MimeType);
    // The link text is the text between the first ">" and the next "<" of the stored tag, so `<a
    // href="/">Home</a>` gives "Home".
    cells[7] = DashIfEmpty(ExtractTextBetween(LinkSource, QStringLiteral(">"), QStringLiteral("<")));
    cells[8] = DashIfEmpty(AttributeValue(LinkSource, QStringLiteral("title")));
    cells[9] = DashIfEmpty(AttributeValue(LinkSource, QStringLiteral("rel")));
    cells[10] = DashIfEmpty(LinkSource);
    return cells;
}

std::optional<TLinkData> ReadLinkData(TResultDBReader &db, qint64 id, const QString &url, const QString &rootURL,
                                      const QString &mimeType)
{
    TLinkData d;
    d.CurrentID = id;
    d.CurrentURL = url;
    d.RootURL = rootURL;
    d.MimeTypeArgument = mimeType;
    d.PageSet = LinkPageSetOf(mimeType);

    // An ID of -1 means the URL is looked up by its text instead of by its key.
    const bool byKey = id != -1;
    const auto row = byKey ? db.URLRow(id, URLColumns) : db.URLRowByURL(url, URLColumns);
    if (!row)
        return std::nullopt;

    const QVariantMap &r = *row;
    d.URLString = Text(r, "URL");
    d.URLMimeType = Text(r, "MIMETYPE");
    d.URLHTTPStatus = int(Number(r, "HTTPSTATUS"));
    // A NULL date leaves URLLastUpdated invalid, which LastUpdatedText shows as "-".
    const QVariant lastUpdated = r.value(QStringLiteral("LASTUPDATED"));
    if (!lastUpdated.isNull())
        d.URLLastUpdated = lastUpdated.toDateTime();
    d.URLLevel = Number(r, "URLLEVEL");
    d.URLLocation = Number(r, "LOCATION");
    d.URLCharSet = Text(r, "CHARSET");
    d.URLExternalLinks = Number(r, "EXTERNALLINKS");
    d.URLInternalLinks = Number(r, "INTERNALLINKS");
    d.URLAnalysisTime = Number(r, "ANALYSISTIME");
    d.URLRequestDateTime = Text(r, "REQUESTDATETIME");
    d.URLRetryCount = Number(r, "RETRYCOUNT");
    d.URLServer = Text(r, "SERVER");
    d.URLTitle = Text(r, "TITLE");
    d.URLDescription = Text(r, "DESCRIPTION");
    d.URLKeywords = Text(r, "KEYWORDS");
    d.URLDocType = Text(r, "DOCTYPE");
    d.URLBase = Text(r, "BASE");
    d.URLRobotsTag = Text(r, "ROBOTS");
    d.URLSiteSize = Number(r, "SITESIZE");
    d.URLLinkSource = Text(r, "URLLINKSOURCE");
    // This builds the names URLH1COUNT to URLH6COUNT. Here a missing count gives 0, not -1.
    for (int level = 0; level < 6; ++level)
        d.URLHCounts[size_t(level)] =
            Number(r, QStringLiteral("URLH%1COUNT").arg(level + 1).toLatin1().constData(), 0);

    // Only leading blanks are removed, and empty pieces are dropped. For example, "seo, web,,
    // tools" gives "seo", "web", "tools".
    for (const QString &piece : d.URLKeywords.split(QLatin1Char(','))) {
        QString keyword = piece;
        qsizetype blanks = 0;
        while (blanks < keyword.size() && keyword[blanks] == QLatin1Char(' '))
            ++blanks;
        keyword.remove(0, blanks);
        if (!keyword.isEmpty())
            d.KeywordList << keyword;
    }
    const QString entrySeparator = QStringLiteral("#|TS|#"), partSeparator = QStringLiteral("#|TCS|#");
    for (const TRedirectEntry &e : ParseRedirectList(Text(r, "REDIRECTLIST")))
        d.Redirects.push_back({e.Destination, e.Method, e.Number});
    for (const QString &entry : ListEntries(Text(r, "METATAGLIST"), entrySeparator)) {
        // With count 2, a content that itself holds the separator stays whole in the second part.
        // Entries without a name are dropped.
        const QStringList parts = EntryParts(entry, partSeparator, 2);
        if (!parts[0].isEmpty())
            d.METATags.push_back(parts);
    }
    d.ConnectionLog = ListEntries(Text(r, "CONNECTIONLIST"), QStringLiteral("#|CES|#"));

    // The linked list, with the rows of its URLs read in one go; the
    // referring list a part at a time (it may have every page of the site).
    d.ReferringLinkIDs = db.LinkRowIDsTo(d.URLString);
    // This call must come after ReferringLinkIDs is filled, because it reads the first
    // ReferringRowsPerRead of those IDs.
    ReadMoreReferringRows(db, d);
    const QStringList linked = ListEntries(Text(r, "LINKLIST"), QStringLiteral("#|LS|#"));
    // The rows come back keyed by URL. The linked list keeps its stored order, and a URL listed
    // twice gets two rows.
    const auto rows = db.URLRowsByURL(linked, ListColumns);
    d.LinkedRows.reserve(size_t(linked.size()));
    for (const QString &u : linked)
        d.LinkedRows.push_back(ListRow(u, rows));

    // This test uses the row's own MIME type and looks for "IMAGE" without the slash, unlike
    // LinkPageSetOf, which is given the argument.
    d.IsImage = d.URLMimeType.toUpper().contains(QLatin1String("IMAGE"));
    if (d.IsImage) {
        // The order of these names matches the positions of ImageAttributes.
        const char *const names[] = {"title", "alt", "style", "width", "height"};
        for (size_t i = 0; i < d.ImageAttributes.size(); ++i)
            d.ImageAttributes[i] = AttributeValue(d.URLLinkSource, QLatin1String(names[i]));
    }
    return d;
}

std::vector<TLinkListRow> ReadReferringRows(TResultDBReader &db, const TLinkData &data, size_t first, size_t count)
{
    std::vector<TLinkListRow> result;
    // For example, with 1200 IDs, a first of 1000 and a count of 500, the count is clipped to 200.
    // A first past the end gives an empty list.
    if (first >= data.ReferringLinkIDs.size())
        return result;
    count = std::min(count, data.ReferringLinkIDs.size() - first);
    // A referring row shows the tag of its own link; files written before link
    // rows kept it show the tag through which the crawl first found the page.
    const bool ownLinkSources =
        db.HasColumn(QStringLiteral("AnalyseResultParentURLTable"), QStringLiteral("LINKSOURCE"));
    const std::vector<qint64> ids(data.ReferringLinkIDs.begin() + qsizetype(first),
                                  data.ReferringLinkIDs.begin() + qsizetype(first + count));
    // The LINKSOURCE column of the link rows is asked for only when the table has it.
    const auto pages = db.ReferringPages(ids, ownLinkSources ? QStringList{"LINKSOURCE"} : QStringList{}, ListColumns);
    result.reserve(pages.size());
    for (const TResultDBReader::TReferringPage &page : pages) {
        const QString parent = Text(page.Link, "PARENTURL");
        // Link rows without a linking page are skipped, so the result can be shorter than count.
        if (parent.isEmpty())
            continue;
        result.push_back(ListRow(parent, page.Page ? &*page.Page : nullptr));
        if (ownLinkSources)
            result.back().LinkSource = Text(page.Link, "LINKSOURCE");
    }
    return result;
}

bool ReadMoreReferringRows(TResultDBReader &db, TLinkData &data)
{
    // Rows skipped for having no linking page leave the list shorter than the
    // IDs; the IDs read so far are counted apart.
    if (data.ReferringIDsRead >= data.ReferringLinkIDs.size())
        return false;
    std::vector<TLinkListRow> more = ReadReferringRows(db, data, data.ReferringIDsRead, ReferringRowsPerRead);
    // The count moves on by a whole batch whether or not rows were skipped, capped at the number
    // of IDs. With 1200 IDs, calls read 0 to 499, 500 to 999 and 1000 to 1199, and the fourth call
    // returns false.
    data.ReferringIDsRead = std::min(data.ReferringLinkIDs.size(), data.ReferringIDsRead + ReferringRowsPerRead);
    for (TLinkListRow &row : more)
        data.ReferringRows.push_back(std::move(row));
    return true;
}

QString ReadPageSource(TResultDBReader &db, const TLinkData &data)
{
    // This makes the same choice between ID and URL text as ReadLinkData.
    return data.CurrentID != -1 ? db.PageSource(data.CurrentID) : db.PageSourceByURL(data.CurrentURL);
}

QString DashIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString NumberOrDash(qint64 value, qint64 none)
{
    // Only a value exactly equal to `none` gives "-".
    return value == none ? QStringLiteral("-") : QString::number(value);
}

QString AnalysisTimeText(qint64 milliseconds)
{
    // Only -1 gives "-". Seconds are truncated, so 2500 gives the duration of 2 seconds followed
    // by "(2500 ms)".
    if (milliseconds == -1)
        return QStringLiteral("-");
    return SecondsToDurationText(milliseconds / 1000) + QStringLiteral(" (") + QString::number(milliseconds) +
           QLatin1Char(' ') + GlobalResString("ms") + QLatin1Char(')');
}

QString LocationText(qint64 location)
{
    // 0 and 1 are the stored codes for internal and external links. Any other value, such as -1
    // for a missing one, gives "-".
    switch (location) {
    case 0:
        return QCoreApplication::translate("TfrmExtendedLinkData", "Internal link");
    case 1:
        return QCoreApplication::translate("TfrmExtendedLinkData", "External link");
    default:
        return QStringLiteral("-");
    }
}

QString FeedText(const QString &url)
{
    const QString upper = url.toUpper();
    // The markers are matched in the upper-cased URL, so "feed.php?type=rss" gives "Yes". Each
    // marker needs the "=" in front of it.
    for (const char *marker : {"=RSS", "=ATOM", "=FEED"})
        if (upper.contains(QLatin1String(marker)))
            return QCoreApplication::translate("TfrmExtendedLinkData", "Yes");
    return QCoreApplication::translate("TfrmExtendedLinkData", "No");
}

QString FollowTagText(const std::vector<QStringList> &metaTags)
{
    // Scanning from the end makes the last matching tag win. The name only has to contain "ROBOTS"
    // in any letter case. value() gives empty texts for short entries.
    for (auto it = metaTags.rbegin(); it != metaTags.rend(); ++it)
        if (it->value(0).toUpper().contains(QLatin1String("ROBOTS")) && !it->value(1).isEmpty())
            return it->value(1);
    return QStringLiteral("-");
}

QString SiteSizeText(qint64 size)
{
    // Only -1 gives "-".
    if (size == -1)
        return QStringLiteral("-");
    return QString::number(size) + QLatin1Char(' ') + GlobalResString("Byte(s)");
}

QString LastUpdatedText(const QDateTime &lastUpdated)
{
    // The zero date-time stands for "the response did not say".
    if (!lastUpdated.isValid() || lastUpdated == URLRowStatements::ZeroDateTime())
        return QStringLiteral("-");
    return DateTimeText(lastUpdated);
}
