// libFuzzer harness: the address lookup's answer, as any server (or anything
// in between) may send it, read by ParseGeocodingAnswer. A place it returns
// must be a real coordinate.

#include "detaildata/uMapTiles.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto place = ParseGeocodingAnswer(answer)) {
        if (!std::isfinite(place->Latitude) || !std::isfinite(place->Longitude) || std::fabs(place->Latitude) > 90 ||
            std::fabs(place->Longitude) > 180)
            std::abort();
        // The place leads to tiles of the view around it.
        for (int zoom : {0, 11, MapMaxZoom})
            for (const TMapTile &tile : TilesForView(*place, zoom, QSize(640, 400)))
                if (tile.X < 0 || tile.Y < 0 || tile.X >= (1 << zoom) || tile.Y >= (1 << zoom))
                    std::abort();
    }
    return 0;
}
