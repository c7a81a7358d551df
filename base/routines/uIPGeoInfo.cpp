#include "routines/uIPGeoInfo.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uHTTPClient.h"

#include <QUrl>

namespace {

// Body of the service's answer; empty when the request failed in any way.
// The URL carries the access key, so neither it nor the client's error text is
// passed on anywhere.
QString GeoInfoAnswer(const QString &requestURL)
{
    THTTPClient client;
    const THTTPResponse response = client.Get(requestURL);
    if (!response.Success)
        return QString();
    return DecodeText(response.Body, response.Charset).Text;
}

void GetGeoInfo(const QString &function, const QString &apiKey, const QString &ip, TGeoInfo &geoInfo,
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
    const QString answer = GeoInfoAnswer(requestURL);
    if (answer.isEmpty())
        return;
    ReadGeoInfoAnswer(answer, geoInfo);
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

void GetCountryGeoInfo(const QString &apiKey, const QString &ip, TGeoInfo &geoInfo, const QString &serviceURL)
{
    GetGeoInfo(QStringLiteral("ip-country"), apiKey, ip, geoInfo, serviceURL);
}

void GetCityGeoInfo(const QString &apiKey, const QString &ip, TGeoInfo &geoInfo, const QString &serviceURL)
{
    GetGeoInfo(QStringLiteral("ip-city"), apiKey, ip, geoInfo, serviceURL);
}
