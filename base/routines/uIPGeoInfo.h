#pragma once
// Where a server's IPv4 address is located, as the IPInfoDB geolocation
// service (version 3 interface) reports it, at country or at city level.

#include <QString>

// Address of the service's version 3 interface (the "GeoIpInfoServiceURL" setting's default).
inline constexpr char DefaultGeoIpInfoServiceURL[] = "http://api.ipinfodb.com/v3/";

// The values picked out of the service's answer; all empty until a lookup fills them.
struct TGeoInfo {
    QString IP;
    QString Status;
    QString CountryCode;
    QString CountryName;
    QString RegionCode; // the region's name
    QString City;
    QString ZipPostalCode;
    QString Latitude;
    QString Longitude;
    QString TimezoneOffset;
};

// Fills every field of geoInfo from an answer of the service (XML); a field
// whose element the answer lacks becomes empty.
void ReadGeoInfoAnswer(const QString &answer, TGeoInfo &geoInfo);

// Country-level lookup of ip with the user's access key. Leaves geoInfo as it
// is when the service gives no answer; otherwise sets every field, those the
// answer lacks to empty. Never throws. serviceURL is the address of the
// version 3 interface. Returns why there is no answer (without the address,
// which holds the key); empty when the service answered.
QString GetCountryGeoInfo(const QString &apiKey, const QString &ip, TGeoInfo &geoInfo,
                          const QString &serviceURL = QString::fromLatin1(DefaultGeoIpInfoServiceURL));
// The same at city level.
QString GetCityGeoInfo(const QString &apiKey, const QString &ip, TGeoInfo &geoInfo,
                    const QString &serviceURL = QString::fromLatin1(DefaultGeoIpInfoServiceURL));
