#include "routines/uIPGeoInfo.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uHTTPClient.h"

#include <QUrl>

namespace {

// Body of the service's answer; empty when the request failed in any way,
// with *error saying why. The URL carries the access key, so neither it nor
// the client's error text is passed on anywhere: the reason is only the status
// or that the service could not be reached.
QString GeoInfoAnswer(const QString &requestURL, QString *error)
{
    THTTPClient client;
    const THTTPResponse response = client.Get(requestURL);
    if (!response.Success) {
        *error = response.StatusCode > 0
                     ? QStringLiteral("the geo service answered with status %1").arg(response.StatusCode)
                     : QStringLiteral("the geo service could not be reached");
        return QString();
    }
    const QString text = DecodeText(response.Body, response.Charset).Text;
    if (text.isEmpty())
        *error = QStringLiteral("the geo service sent an empty answer");
    return text;
}

QString GetGeoInfo(const QString &function, const QString &apiKey, const QString &ip, TGeoInfo &geoInfo,
                   const QString &serviceURL)
{
    QString base = serviceURL;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Key and address are encoded as query values: a "&" or "#" in a mistyped
    // key would otherwise cut the address off the query, and the service would
    // answer with the location of this computer instead.
    const QString requestURL = base + function + QStringLiteral("/?key=")
        + QString::fromLatin1(QUrl::toPercentEncoding(apiKey)) + QStringLiteral("&timezone=true&format=xml&ip=")
        + QString::fromLatin1(QUrl::toPercentEncoding(ip));
    QString error;
    const QString answer = GeoInfoAnswer(requestURL, &error);
    if (answer.isEmpty())
        return error;
    ReadGeoInfoAnswer(answer, geoInfo);
    return {};
}

} // namespace

void ReadGeoInfoAnswer(const QString &answer, TGeoInfo &geoInfo)
{
    // Each value is the text from its start tag (any letter case) to the next "<".
    const auto value = [&answer](const char *element) {
        return ExtractTextBetween(answer, QLatin1Char('<') + QLatin1String(element) + QLatin1Char('>'),
                                  QStringLiteral("<"));
    };
    geoInfo.Status = value("statusMessage");
    geoInfo.IP = value("ipAddress");
    geoInfo.CountryCode = value("countryCode");
    geoInfo.CountryName = value("countryName");
    geoInfo.RegionCode = value("regionName");
    geoInfo.City = value("cityName");
    geoInfo.ZipPostalCode = value("zipCode");
    geoInfo.Latitude = value("latitude");
    geoInfo.Longitude = value("longitude");
    geoInfo.TimezoneOffset = value("timeZone");
}

QString GetCountryGeoInfo(const QString &apiKey, const QString &ip, TGeoInfo &geoInfo, const QString &serviceURL)
{
    return GetGeoInfo(QStringLiteral("ip-country"), apiKey, ip, geoInfo, serviceURL);
}

QString GetCityGeoInfo(const QString &apiKey, const QString &ip, TGeoInfo &geoInfo, const QString &serviceURL)
{
    return GetGeoInfo(QStringLiteral("ip-city"), apiKey, ip, geoInfo, serviceURL);
}
