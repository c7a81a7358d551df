#pragma once
// What the domain data window shows about the analysed site, read from a
// result database and kept as plain values (no widgets here): the domain row,
// the settings and statistics rows of the crawl, and the rules that turn them
// into texts. Texts are formatted in the loaded language at the time of the call.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <map>
#include <vector>
#include <optional>

class TResultDBReader;

struct TDomainData
{
    QString RootURL;

    // Settings row: whether the crawl looked for H tags.
    bool HasSettingsRow = false;
    bool DetectHTags = false;

    // The domain row (absent when the domain analysis never wrote it).
    bool HasDomainRow = false;
    // Column name -> text, for every text column the window shows.
    std::map<QString, QString> Texts;
    QDateTime AnalysisDate;
    // The start page's status: the domain row's, or the start URL's own row's
    // when the domain row has none; -1 when neither has one.
    int HTTPStatus = -1;
    QByteArray FavIcon, MobileIcon;
    // Why an outside lookup ("DNS", "GEO", "WHOIS") gave nothing; files of
    // older versions hold no reasons.
    std::map<QString, QString> LookupFailures;

    // Statistics row: column name -> value (absent when there is no row).
    bool HasStatisticsRow = false;
    std::map<QString, qint64> Statistics;

    // A text of the domain row; empty when missing.
    QString Text(const QString &column) const;
    // A statistics value; -1 when missing.
    qint64 Statistic(const QString &column) const;
    // Why a lookup failed; empty when it did not (or the file does not say).
    QString LookupFailure(const QString &lookup) const;
};

// Reads everything about the site whose start URL is rootURL. Database errors
// throw EDatabaseError.
TDomainData ReadDomainData(TResultDBReader &db, const QString &rootURL);

// The statistics columns of the statistics page, in page order, with their
// captions (English, to be translated in the context "TfrmExtendedDomainData"
// or, for the shared H and linkage texts, "uGlobalResStrings") and groups:
// 0 title, 1 description, 2 keywords, 3 linkage, 4 META tags, 5 HTML / CSS, 6 feeds.
struct TStatisticsEntry
{
    const char *Column;
    const char *Caption;
    bool SharedText;
    int Group;
};
const std::vector<TStatisticsEntry> &StatisticsEntries();

// The value text of a statistics counter: the number, "-" when negative.
QString StatisticText(qint64 value);
// The duration text of NEEDEDSECONDS; "-" when negative.
QString NeededSecondsText(qint64 seconds);

// A stored coordinate ("52.52"): read with a decimal point whatever the
// locale, and also in the locale's own form; empty when it is no number in
// the range (90 for latitudes, 180 for longitudes).
std::optional<double> ParseCoordinate(const QString &text, double range);

// The address that is looked up for the map: postal code, blank, city, comma,
// blank, country.
QString GeocodingAddress(const QString &postalCode, const QString &city, const QString &country);

// An icon: the extension of its stored file name with the point ("favicon.ico"
// gives ".ico"), and the kind of its pixels ("RGB 32 bit (8 bit per
// channel)" ...); "-" for a kind without a text.
QString IconTypeText(const QString &fileName);
QString ColorKindText(const QImage &image);
