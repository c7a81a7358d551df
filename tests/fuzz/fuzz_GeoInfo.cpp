// The geo lookup service's answer, in whatever character set the response names.

#include "uFuzzInput.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uIPGeoInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    // The first part of the input stands for the charset the response names; the rest is the
    // answer, decoded with it.
    const QString charset = QString::fromLatin1(in.Part('\n'));
    const QString answer = DecodeText(in.Rest(), charset).Text;
    TGeoInfo geo;
    ReadGeoInfoAnswer(answer, geo);
    // Each field read must be no longer than the answer and hold no "<", so no markup survives
    // into it.
    for (const QString *field : {&geo.IP, &geo.Status, &geo.CountryCode, &geo.CountryName, &geo.RegionCode, &geo.City,
                                 &geo.ZipPostalCode, &geo.Latitude, &geo.Longitude, &geo.TimezoneOffset})
        FUZZ_CHECK(field->size() <= answer.size() && !field->contains(QLatin1Char('<')));
    return 0;
}
