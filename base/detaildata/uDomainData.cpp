/*
 * Reads one crawl's domain-level data from a result file into a TDomainData and formats its values
 * for display. ReadDomainData takes the settings row first, then the domain row with a column list
 * that depends on the file's schema. It falls back to the start URL's row for the HTTP status and
 * finally reads the statistics row, where two counts are replaced by counts from the pages. The
 * accessors give a fixed empty value for anything not read, and the free functions turn stored
 * values into display text.
 */
#include "detaildata/uDomainData.h"

#include "routines/uGlobalRoutines.h"
#include "resultdb/uResultDBReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace {

// The text columns of the domain row that the window shows; the page source,
// the sitemap bodies and the screenshot are left in the file.
const QStringList DomainTextColumns = {
    "DOMAINURL",       "PROTOCOL",         "HOST",               "URLNAME",             "WWWURLNAME",
    "DOMAINIPV4",      "DOMAINIPV6",       "NAMESERVER",         "CPU",                 "OS",
    "RESPONSIBLEMAIL", "ERRORMAIL",        "EXCHANGESERVER",     "ROBOTSTXT",           "HUMANSTXT",
    "REVERSEDNSLOOKUP", "GEOINFOIP",       "GEOINFOSTATUS",      "GEOINFOCOUNTRYCODE",  "GEOINFOCOUNTRYNAME",
    "GEOINFOREGIONCODE", "GEOINFOCITY",    "GEOINFOZIPPOSTALCODE", "GEOINFOLATITUDE",   "GEOINFOLONGITUDE",
    "GEOINFOTIMEZONEOFFSET", "FAVICONFILE", "MOBILEICONFILE",    "URLSOURCE"};

// A null value gives -1 rather than the 0 a conversion could yield, so a missing status looks the
// same as a non-numeric one.
int StatusOf(const QVariant &value)
{
    bool ok = false;
    const int status = value.toInt(&ok);
    return ok && !value.isNull() ? status : -1;
}

} // namespace

// An empty string both for a column never read and for one stored empty.
QString TDomainData::Text(const QString &column) const
{
    const auto it = Texts.find(column);
    return it == Texts.end() ? QString() : it->second;
}

// -1 marks a statistic that is absent or was not a number; StatisticText shows it as "-".
qint64 TDomainData::Statistic(const QString &column) const
{
    const auto it = Statistics.find(column);
    return it == Statistics.end() ? -1 : it->second;
}

// An empty result means no failure was recorded under that name.
QString TDomainData::LookupFailure(const QString &lookup) const
{
    const auto it = LookupFailures.find(lookup);
    return it == LookupFailures.end() ? QString() : it->second;
}

TDomainData ReadDomainData(TResultDBReader &db, const QString &rootURL)
{
    TDomainData d;
    d.RootURL = rootURL;
    if (const auto settings = db.SettingsRow(rootURL)) {
        d.HasSettingsRow = true;
        // Only a positive value turns tag detection on; null or text reads as 0 and leaves it off.
        d.DetectHTags = settings->value(QStringLiteral("DETECTH1TOH6TAGS")).toLongLong() > 0;
    }
    // The four extra columns are read but handled apart from Texts below.
    QStringList columns = DomainTextColumns;
    columns << QStringLiteral("ANALYSISDATE") << QStringLiteral("HTTPSTATUS") << QStringLiteral("FAVICON")
            << QStringLiteral("MOBILEICON");
    const QString failures = QStringLiteral("LOOKUPFAILURES");
    // The column is requested only when the domain table has it; otherwise LookupFailures stays
    // empty.
    const bool withFailures = db.HasColumn(QStringLiteral("AnalyseResultDomainTable"), failures);
    if (withFailures)
        columns << failures;
    const auto domain = db.DomainRow(columns);
    // Without a domain row, only RootURL and the settings fields are filled, and HTTPStatus keeps
    // its default.
    if (!domain)
        return d;
    d.HasDomainRow = true;
    for (const QString &column : DomainTextColumns)
        d.Texts[column] = domain->value(column).toString();
    const QVariant date = domain->value(QStringLiteral("ANALYSISDATE"));
    // A null date leaves AnalysisDate at its default instead of converting to an invalid value.
    if (!date.isNull())
        d.AnalysisDate = date.toDateTime();
    d.HTTPStatus = StatusOf(domain->value(QStringLiteral("HTTPSTATUS")));
    d.FavIcon = domain->value(QStringLiteral("FAVICON")).toByteArray();
    d.MobileIcon = domain->value(QStringLiteral("MOBILEICON")).toByteArray();
    // One line per failed lookup: its name, a tab and why.
    if (withFailures)
        for (const QString &line : domain->value(failures).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // With tab > 0, lines without a tab or with an empty name are skipped. For example,
            // "MX\tno answer" stores "no answer" under "MX", and a later line with the same name
            // overwrites it.
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0)
                d.LookupFailures[line.left(tab)] = line.mid(tab + 1);
        }
    // A missing or non-numeric domain status is taken from the start URL's own row, and stays -1
    // if that row is missing too.
    if (d.HTTPStatus == -1)
        if (const auto start = db.URLRowByURL(rootURL, {QStringLiteral("HTTPSTATUS")}))
            d.HTTPStatus = StatusOf(start->value(QStringLiteral("HTTPSTATUS")));

    if (const auto statistics = db.StatisticsRow(rootURL)) {
        d.HasStatisticsRow = true;
        // Only non-null numeric values are kept, so any other column is left out and Statistic
        // returns -1 for it.
        for (auto it = statistics->begin(); it != statistics->end(); ++it) {
            bool ok = false;
            const qint64 value = it.value().toLongLong(&ok);
            if (ok && !it.value().isNull())
                d.Statistics[it.key()] = value;
        }
        // Files written before a missing tag was counted hold 0 here: the pages tell.
        const TResultDBReader::TPagesWithoutTags without = db.PagesWithoutTagCounts();
        // These two overrides happen only when a statistics row exists, and they replace whatever
        // the row held.
        d.Statistics[QStringLiteral("GLOBALURLWITHOUTDESCRIPTION")] = without.Description;
        d.Statistics[QStringLiteral("GLOBALURLWITHOUTKEYORDTAG")] = without.Keywords;
    }
    return d;
}

// Each entry pairs a statistics column with its label, a flag and a group number from 0 to 6 that
// keeps a tag's entries together. The flag is true exactly for the entries whose label is not
// marked for translation. The table is built on the first call and shared after that.
const std::vector<TStatisticsEntry> &StatisticsEntries()
{
    static const std::vector<TStatisticsEntry> entries = {
        {"GLOBALTITLE", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with Title Tag:"), false, 0},
        {"GLOBALURLWITHOUTTITLETAG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs without Title Tag:"), false, 0},
        {"GLOBALURLTITLETAGTOLONG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with too long Title Tag:"), false, 0},
        {"GLOBALURLTITLETAGTOSHORT", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with too short Title Tag:"),
         false, 0},
        {"GLOBALDESCRIPTION", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with Description Tag:"), false, 1},
        {"GLOBALURLWITHOUTDESCRIPTION", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs without Description Tag:"),
         false, 1},
        {"GLOBALURLDESCRIPTIONTOLONG",
         QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with too long Description Tag:"), false, 1},
        {"GLOBALURLDESCRIPTIONTOSHORT",
         QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with too short Description Tag:"), false, 1},
        {"GLOBALKEYWORD", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with Keywords Tag:"), false, 2},
        {"GLOBALURLWITHOUTKEYORDTAG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs without Keywords Tag:"),
         false, 2},
        {"GLOBALURLKEYWORDTAGTOLONG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with too long Keywords Tag:"),
         false, 2},
        {"GLOBALURLKEYWORDTAGTOSHORT",
         QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with too short Keywords Tag:"), false, 2},
        {"GLOBALINTERNALLINKS", "Internal linkage in the domain:", true, 3},
        {"GLOBALEXTERNALLINKS", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "External linkage in the domain:"), false, 3},
        {"GLOBALURLWITHCANONICALTAG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with a Canonical URL Tag:"),
         false, 4},
        {"GLOBALURLWITHALTERNATETAG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with an Alternate Tag:"),
         false, 4},
        {"GLOBALURLWITHREFRESHTAG", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with a Refresh Tag:"), false, 4},
        {"GLOBALURLWITHNOINDEXTAG",
         QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with a Robots Tag containing 'NoIndex':"), false, 4},
        {"GLOBALURLWITHNOFOLLOWTAG",
         QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs with a Robots Tag containing 'NoFollow':"), false, 4},
        {"GLOBALINLINECSS", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "Inline CSS usage in the domain:"), false, 5},
        {"GLOBALH1COUNT", "H1 title usage in the domain:", true, 5},
        {"GLOBALH2COUNT", "H2 title usage in the domain:", true, 5},
        {"GLOBALH3COUNT", "H3 title usage in the domain:", true, 5},
        {"GLOBALH4COUNT", "H4 title usage in the domain:", true, 5},
        {"GLOBALH5COUNT", "H5 title usage in the domain:", true, 5},
        {"GLOBALH6COUNT", "H6 title usage in the domain:", true, 5},
        {"GLOBALFEEDCOUNT", QT_TRANSLATE_NOOP("TfrmExtendedDomainData", "URLs containing a Feed"), false, 6},
    };
    return entries;
}

QString StatisticText(qint64 value)
{
    // Zero prints as "0"; only negative values, such as -1 from Statistic, become "-".
    return value < 0 ? QStringLiteral("-") : QString::number(value);
}

QString NeededSecondsText(qint64 seconds)
{
    // As in StatisticText, a negative duration means unknown and shows "-".
    return seconds < 0 ? QStringLiteral("-") : SecondsToDurationText(seconds);
}

std::optional<double> ParseCoordinate(const QString &text, double range)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The stored form has a point; the locale may want a comma.
    QLocale locale;
    // Without this, a locale whose group separator is ',' could read "1,234" as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QString localForm = trimmed;
    // In a locale with a decimal comma, "48.5" becomes "48,5" and parses to 48.5. If the locale
    // rejects it, the untouched text is retried in the C locale.
    localForm.replace(QLatin1Char('.'), locale.decimalPoint());
    bool ok = false;
    double value = locale.toDouble(localForm, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Values outside ±range are rejected, as are infinities and NaN. With a range of 90, "-91.2"
    // gives nullopt.
    if (!ok || !std::isfinite(value) || std::fabs(value) > range)
        return std::nullopt;
    return value;
}

QString GeocodingAddress(const QString &postalCode, const QString &city, const QString &country)
{
    // "10115", "Berlin", "Germany" gives "10115 Berlin, Germany". Empty parts keep their
    // separators, so three empty parts give " , ".
    return postalCode + QLatin1Char(' ') + city + QStringLiteral(", ") + country;
}

QString IconTypeText(const QString &fileName)
{
    // The suffix follows the last dot and keeps its case: "icon.PNG" gives ".PNG", while "favicon"
    // gives "-".
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QStringLiteral("-") : QLatin1Char('.') + suffix;
}

QString ColorKindText(const QImage &image)
{
    // Formats without alpha, such as RGB32, count as 24 bit. Any format not listed, including
    // Format_Invalid for an image that failed to load, gives "-".
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return QCoreApplication::translate("TfrmExtendedDomainData", "gray scale (black/white)");
    case QImage::Format_Indexed8:
        return QCoreApplication::translate("TfrmExtendedDomainData", "color (palette)");
    case QImage::Format_Grayscale8:
        return QCoreApplication::translate("TfrmExtendedDomainData", "gray scale (256 levels)");
    case QImage::Format_Grayscale16:
        return QCoreApplication::translate("TfrmExtendedDomainData", "gray scale (65536 levels)");
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return QCoreApplication::translate("TfrmExtendedDomainData", "RGB 24 bit (8 bit per channel)");
    case QImage::Format_RGBX64:
        return QCoreApplication::translate("TfrmExtendedDomainData", "RGB 48 bit (16 bit per channel)");
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return QCoreApplication::translate("TfrmExtendedDomainData", "RGB 32 bit (8 bit per channel)");
    default:
        return QStringLiteral("-");
    }
}
