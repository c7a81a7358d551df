// The detail windows' rules without a window: stored lists with good and
// broken separators, the value texts, icons, coordinates, the map's tile
// arithmetic, the address lookup's request and answer, and the map loader
// against a tile server and an address lookup of the test on 127.0.0.1.

#include "detaildata/uDomainData.h"
#include "localisation/uGlobalResStrings.h"
#include "detaildata/uLinkData.h"
#include "detaildata/uMapLoader.h"
#include "detaildata/uMapTiles.h"
#include "fixtures/uTestHTTPServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QImage>
#include <QLocale>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace {

// Each text is cut into entries with ListEntries, then each entry into parts at the content
// separator. For example, "a#|TCS|#b#|TCS|#c" with two parts gives "a" and "b#|TCS|#c", because
// the remainder stays in the last part.
TEST(DetailData, StoredListsAreSplitIntoEntriesAndPartsWhateverTheirSeparators)
{
    struct Case {
        const char *name;
        QString text;
        QString separator;
        int parts;
        std::vector<QStringList> expected;
    };
    // The entry separator and the separator between an entry's parts, as the stored lists use
    // them.
    const QString TS = "#|TS|#", TCS = "#|TCS|#";
    // The cases show several rules. Empty entries and bare line breaks give nothing. A missing
    // part becomes "". A separator cut short stays text. Line breaks alone also separate entries.
    const std::vector<Case> cases = {
        {"as the crawl writes it", "robots#|TCS|#all#|TS|#\r\ndescription#|TCS|#Home#|TS|#\r\n", TS, 2,
         {{"robots", "all"}, {"description", "Home"}}},
        {"empty", "", TS, 2, {}},
        {"only separators and line breaks", "#|TS|##|TS|#\r\n\r\n", TS, 2, {}},
        {"an entry without its content part", "generator#|TS|#", TS, 2, {{"generator", ""}}},
        {"more parts than expected stay in the last", "a#|TCS|#b#|TCS|#c#|TS|#", TS, 2, {{"a", "b#|TCS|#c"}}},
        {"a cut separator stays text", "a#|TCS|#b#|TS", TS, 2, {{"a", "b#|TS"}}},
        {"no entry separator, line breaks only", "x#|TCS|#1\ny#|TCS|#2", TS, 2, {{"x", "1"}, {"y", "2"}}},
        {"a redirect", "http://h/b#|TCS|#GET#|TCS|#1#|TS|#\r\n", TS, 3, {{"http://h/b", "GET", "1"}}},
        {"a redirect without its number", "http://h/b#|TCS|#GET#|TS|#", TS, 3, {{"http://h/b", "GET", ""}}},
        {"links", "http://h/a#|LS|#\r\nhttp://h/b#|LS|#\r\n", "#|LS|#", 1, {{"http://h/a"}, {"http://h/b"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QStringList> got;
        // Only the entry separator varies per case; parts are always split at TCS.
        for (const QString &entry : ListEntries(c.text, c.separator))
            got.push_back(EntryParts(entry, TCS, c.parts));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(DetailData, ValueTextsFollowTheirRules)
{
    // The expected strings below are the English texts, so they are loaded first.
    LoadEnglishTexts();
    struct Case {
        QString got, expected;
    };
    // Examples: 61500 ms is 61 s, shown as 1 minute 1 second plus the milliseconds; 3725 s is 3600
    // + 120 + 5, shown as 1 hour 2 minutes 5 seconds. An empty postcode leaves the leading space
    // in the address. Of two robots entries differing in case, the second's value is shown.
    const std::vector<Case> cases = {
        {AnalysisTimeText(61500), "1 Minute(s) 1 Second(s) (61500 ms)"},
        {AnalysisTimeText(999), "0 Second(s) (999 ms)"},
        {AnalysisTimeText(-1), "-"},
        {NumberOrDash(-1), "-"},
        {NumberOrDash(0), "0"},
        {LocationText(0), "Internal link"},
        {LocationText(1), "External link"},
        {LocationText(-1), "-"},
        {FeedText("http://h/index.php?format=rss"), "Yes"},
        {FeedText("http://h/?type=Atom"), "Yes"},
        {FeedText("http://h/feed/"), "No"},
        {SiteSizeText(1234), "1234 Byte(s)"},
        {SiteSizeText(-1), "-"},
        {DashIfEmpty(""), "-"},
        {FollowTagText({{"robots", "all"}, {"ROBOTS", "noindex"}, {"x-robots", ""}, {"description", "d"}}), "noindex"},
        {FollowTagText({{"description", "d"}}), "-"},
        {StatisticText(-1), "-"},
        {StatisticText(0), "0"},
        {NeededSecondsText(-5), "-"},
        {NeededSecondsText(3725), "1 Hour(s) 2 Minute(s) 5 Second(s)"},
        {IconTypeText("favicon.ico"), ".ico"},
        {IconTypeText("apple_touch_icon.png"), ".png"},
        {IconTypeText(""), "-"},
        {GeocodingAddress("", "Berlin", "Germany"), " Berlin, Germany"},
        {GeocodingAddress("10115", "Berlin", "Germany"), "10115 Berlin, Germany"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    // The link list's cells: a URL without a row keeps "-" everywhere else.
    TLinkListRow absent;
    absent.URL = "http://127.0.0.1:1/absent.html";
    // A row that was not found shows its URL and ten dashes, eleven cells in all.
    EXPECT_EQ(absent.Cells(), QStringList({absent.URL, "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    TLinkListRow found;
    found.URL = "http://h/a";
    found.Found = true;
    found.HTTPStatus = 200;
    found.Title = "A";
    found.LinkSource = "<a href=\"/a\" title=\"The A\" rel=\"next\">Link to A</a>";
    // For a found row, the link text, the title attribute and the rel value are read from the
    // stored link source, which ends the row itself.
    EXPECT_EQ(found.Cells(), QStringList({"http://h/a", "200", "A", "-", "-", "-", "-", "Link to A", "The A", "next",
                                          found.LinkSource}));
}

TEST(DetailData, PageSetsFollowTheMimeType)
{
    struct Case {
        const char *mime;
        TLinkPageSet set;
    };
    // Matching ignores case but is exact: a parameter such as charset makes the type an other
    // file. CSS counts as a document.
    for (const Case &c : std::vector<Case>{{"text/html", lpsDocument},
                                           {"TEXT/HTML", lpsDocument},
                                           {"application/xhtml+xml", lpsDocument},
                                           {"text/css", lpsDocument},
                                           {"image/png", lpsImage},
                                           {"IMAGE/SVG+XML", lpsImage},
                                           {"application/pdf", lpsOtherFile},
                                           {"", lpsOtherFile},
                                           {"text/html; charset=UTF-8", lpsOtherFile}})
        EXPECT_EQ(LinkPageSetOf(c.mime), c.set) << c.mime;
}

TEST(DetailData, IconsTellTheKindOfTheirPixels)
{
    // Each image goes through an encoder and back, so the test sees the pixel format the decoder
    // gives, not the one it was built with.
    const auto stored = [](const QImage &image, const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        QImage loaded;
        EXPECT_TRUE(loaded.loadFromData(bytes));
        return loaded;
    };
    QImage mono(8, 8, QImage::Format_Mono);
    mono.fill(1);
    QImage palette(8, 8, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    palette.fill(1);
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(Qt::gray);
    QImage grey16(8, 8, QImage::Format_Grayscale16);
    grey16.fill(Qt::gray);
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    QImage rgba(8, 8, QImage::Format_ARGB32);
    rgba.fill(QColor(0, 0, 255, 100));
    QImage rgb48(8, 8, QImage::Format_RGBX64);
    rgb48.fill(Qt::green);
    struct Case {
        const char *name;
        QImage image;
        QString expected;
    };
    // Alpha makes the same 8-bit channels a 32 bit kind. The ICO case, saved from the same image,
    // must give the same text as its PNG.
    const std::vector<Case> cases = {
        {"1 bit PNG", stored(mono, "PNG"), "gray scale (black/white)"},
        {"palette PNG", stored(palette, "PNG"), "color (palette)"},
        {"grey PNG", stored(grey, "PNG"), "gray scale (256 levels)"},
        {"16 bit grey PNG", stored(grey16, "PNG"), "gray scale (65536 levels)"},
        {"RGB PNG", stored(rgb, "PNG"), "RGB 24 bit (8 bit per channel)"},
        {"RGBA PNG", stored(rgba, "PNG"), "RGB 32 bit (8 bit per channel)"},
        {"48 bit PNG", stored(rgb48, "PNG"), "RGB 48 bit (16 bit per channel)"},
        {"ICO", stored(rgba, "ICO"), "RGB 32 bit (8 bit per channel)"},
        {"no image", QImage(), "-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorKindText(c.image), c.expected) << c.name;
}

TEST(DetailData, CoordinatesAreReadWithAPointWhateverTheLocale)
{
    struct Case {
        const char *text;
        double range;
        std::optional<double> expected;
    };
    // Values outside plus or minus the range, nan, inf and a number with two points are all
    // rejected. Surrounding spaces are accepted.
    const std::vector<Case> cases = {
        {"52.52", 90, 52.52},   {" -33.8688 ", 90, -33.8688}, {"13.405", 180, 13.405}, {"0", 90, 0.0},
        {"", 90, std::nullopt}, {"north", 90, std::nullopt},  {"91", 90, std::nullopt}, {"-181", 180, std::nullopt},
        {"nan", 90, std::nullopt}, {"inf", 180, std::nullopt}, {"1.234.5", 90, std::nullopt},
    };
    const QLocale previous;
    // Each case runs under a locale with a decimal comma and one with a point, so a point must be
    // read either way.
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + " in " + locale.name().toStdString());
            const auto got = ParseCoordinate(QString::fromLatin1(c.text), c.range);
            ASSERT_EQ(got.has_value(), c.expected.has_value());
            if (got) {
                EXPECT_DOUBLE_EQ(*got, *c.expected);
            }
        }
    }
    // Under the German locale, the decimal comma is accepted as well.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(ParseCoordinate("52,52", 90).value_or(0), 52.52) << "the locale's own form is read too";
    // The default locale is global to the process, so it is restored for the tests that follow.
    QLocale::setDefault(previous);
}

TEST(DetailData, TilesAreAddressedByTheSlippyMapConvention)
{
    struct Case {
        TGeoPoint point;
        int zoom;
        int x, y;
    };
    // Tile numbers as the tile servers' own documentation gives them.
    for (const Case &c : std::vector<Case>{{{0, 0}, 0, 0, 0},
                                           {{52.5170365, 13.3888599}, 11, 1100, 671},
                                           {{-33.8688, 151.2093}, 10, 942, 614},
                                           {{89.9, -179.9}, 3, 0, 0},
                                           {{-89.9, 179.9}, 3, 7, 7}}) {
        const QPointF p = TilePosition(c.point, c.zoom);
        EXPECT_EQ(int(std::floor(p.x())), c.x) << c.point.Latitude << "," << c.point.Longitude;
        EXPECT_EQ(int(std::floor(p.y())), c.y) << c.point.Latitude << "," << c.point.Longitude;
    }
    // The placeholders are filled in, and the server's own query stays.
    EXPECT_EQ(TileURL("https://tiles.example.test/{z}/{x}/{y}.png?k=1", {11, 1100, 671}),
              "https://tiles.example.test/11/1100/671.png?k=1");

    // A 640 x 400 view covers at most 4 x 3 tiles, nearest to the centre first.
    const TGeoPoint berlin{52.5170365, 13.3888599};
    // A 640 × 400 view of 256 pixel tiles touches at most 4 columns (2.5 tiles wide) and 3 rows,
    // 12 tiles in all.
    const auto tiles = TilesForView(berlin, 11, QSize(640, 400));
    EXPECT_GE(tiles.size(), 6u);
    EXPECT_LE(tiles.size(), 12u);
    EXPECT_EQ(tiles.front(), (TMapTile{11, 1100, 671}));
    // The returned origin is where the first tile's top-left corner falls in the view. It must
    // cover the view centre (320, 200).
    const QPoint origin = TileOrigin(tiles.front(), berlin, QSize(640, 400));
    EXPECT_TRUE(QRect(origin, QSize(MapTileSize, MapTileSize)).contains(320, 200));
    // At the date line x wraps; north of the world there are no tiles; a view
    // wider than the world holds each tile once.
    for (const TMapTile &t : TilesForView({0, 179.99}, 2, QSize(600, 300)))
        EXPECT_TRUE(t.X >= 0 && t.X < 4) << t.X;
    // Zoom 1 has rows 0 and 1. A view 2000 pixels tall reaches past both poles, but yields no rows
    // outside the world.
    for (const TMapTile &t : TilesForView({85, 0}, 1, QSize(512, 2000)))
        EXPECT_TRUE(t.Y >= 0 && t.Y < 2) << t.Y;
    // Zoom 0 is a single tile; a view far wider than it still lists it just once.
    EXPECT_EQ(TilesForView({0, 0}, 0, QSize(4000, 4000)).size(), 1u);
}

TEST(DetailData, AddressLookupRequestsAreEncodedAndAnswersChecked)
{
    // The address has a leading space, an umlaut, an ampersand and a comma. The ampersand must be
    // encoded, or it would split the q parameter.
    const QUrl url(GeocodingURL("http://127.0.0.1:9/search?email=a%40b.test", " Köln & Bonn, Deutschland", "de"));
    const QUrlQuery query(url);
    EXPECT_EQ(url.path(), "/search");
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), QString::fromUtf8(" Köln & Bonn, Deutschland"));
    EXPECT_EQ(query.queryItemValue("format"), "json");
    EXPECT_EQ(query.queryItemValue("limit"), "1");
    EXPECT_EQ(query.queryItemValue("accept-language"), "de");
    EXPECT_EQ(query.queryItemValue("email", QUrl::FullyDecoded), "a@b.test") << "the service's own parameters stay";

    struct Case {
        const char *answer;
        std::optional<std::pair<double, double>> expected;
    };
    // Only the first hit of a JSON array counts, with lat and lon as strings or numbers. A lone
    // object, non-numeric or out-of-range values, 1e999 (infinite once parsed), a missing lon,
    // HTML or empty text each give no result.
    const std::vector<Case> cases = {
        {R"([{"lat":"52.5170365","lon":"13.3888599"}])", std::pair{52.5170365, 13.3888599}},
        {R"([{"lat":-33.5,"lon":151.25},{"lat":"1","lon":"2"}])", std::pair{-33.5, 151.25}},
        {"[]", std::nullopt},
        {R"({"lat":"1","lon":"2"})", std::nullopt},
        {R"([{"lat":"north","lon":"2"}])", std::nullopt},
        {R"([{"lat":"95","lon":"2"}])", std::nullopt},
        {R"([{"lon":"2"}])", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"<html>rate limited</html>", std::nullopt},
        {"", std::nullopt},
        {R"([{"lat":"1e999","lon":"2"}])", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = ParseGeocodingAnswer(c.answer);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.answer;
        if (got) {
            EXPECT_DOUBLE_EQ(got->Latitude, c.expected->first);
            EXPECT_DOUBLE_EQ(got->Longitude, c.expected->second);
        }
    }
}

// The map loader against services of the test: what it asks, with which user
// agent, and how it ends when a service is missing or answers nothing useful.
TEST(DetailData, MapLoaderLooksUpTheAddressAndFetchesTheTilesOffTheCallingThread)
{
    // The handlers run on the server's threads, so the shared lists are guarded.
    std::mutex mutex;
    std::vector<std::string> agents, paths;
    std::atomic<int> geocodeStatus{200};
    TTestHTTPServer server;
    // Every tile request is answered with a 256 × 256 PNG, the size the TileLoaded handler checks.
    server.Server().Get(R"(/tiles/(\d+)/(\d+)/(\d+)\.png)", [&](const httplib::Request &req, httplib::Response &res) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            agents.push_back(req.get_header_value("User-Agent"));
            paths.push_back(req.path);
        }
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        res.set_content(bytes.toStdString(), "image/png");
    });
    // Only the address "Berlin" finds a place. The status is set per case, so a failing lookup can
    // be simulated.
    server.Server().Get("/search", [&](const httplib::Request &req, httplib::Response &res) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            agents.push_back(req.get_header_value("User-Agent"));
            paths.push_back(req.path + "?" + req.get_param_value("q"));
        }
        res.status = geocodeStatus;
        res.set_content(req.get_param_value("q") == "Berlin" ? R"([{"lat":"52.5","lon":"13.4"}])" : "[]",
                        "application/json");
    });
    ASSERT_TRUE(server.Start());

    struct Case {
        const char *name;
        QString address;
        std::optional<TGeoPoint> coordinates;
        int geocodeStatus;
        bool tilesAtClosedPort;
        bool located;
        double latitude;
        int tiles; // -1: at least one
    };
    // A found address wins over stored coordinates: 1, 2 becomes 52.5. An address that is not
    // found, or a 503, falls back to the stored place. With neither, Finished reports false and
    // there are no tiles. A closed tile port still locates the place but loads no tile.
    const std::vector<Case> cases = {
        {"address found", "Berlin", TGeoPoint{1, 2}, 200, false, true, 52.5, -1},
        {"address not found: the stored place", "Atlantis", TGeoPoint{48.1, 11.6}, 200, false, true, 48.1, -1},
        {"lookup fails: the stored place", "Berlin", TGeoPoint{48.1, 11.6}, 503, false, true, 48.1, -1},
        {"nothing known", "Atlantis", std::nullopt, 200, false, false, 0, 0},
        {"tile server gone: no tiles, no wait", "Berlin", std::nullopt, 200, true, true, 52.5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        geocodeStatus = c.geocodeStatus;
        TMapLoader loader;
        std::optional<TGeoPoint> located;
        int tiles = 0;
        std::optional<bool> finished;
        QObject::connect(&loader, &TMapLoader::Located, [&](double lat, double lon) { located = TGeoPoint{lat, lon}; });
        QObject::connect(&loader, &TMapLoader::TileLoaded, [&](int, int, int, const QImage &image) {
            EXPECT_EQ(image.size(), QSize(256, 256));
            ++tiles;
        });
        QObject::connect(&loader, &TMapLoader::Finished, [&](bool ok) { finished = ok; });
        TMapRequest request;
        request.Address = c.address;
        request.Coordinates = c.coordinates;
        request.GeocodingServiceURL = server.URL("/search");
        request.TileServerURL = c.tilesAtClosedPort
            ? QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(TTestHTTPServer::ClosedPort())
            : server.URL("/tiles/{z}/{x}/{y}.png");
        request.HTTP.UserAgent = MapServicesUserAgent();
        request.ViewSize = QSize(512, 300);
        // At most 9 tiles may arrive for this 512 × 300 view, the upper bound checked below.
        request.MaxTiles = 9;
        loader.Start(request);
        // Start returns while the load is still running. Its signals are handled here only as this
        // loop processes events.
        EXPECT_TRUE(loader.Running());
        const QDeadlineTimer bound(20000);
        while (!finished && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_TRUE(finished.has_value());
        EXPECT_FALSE(loader.Running());
        EXPECT_EQ(*finished, c.located);
        EXPECT_EQ(located.has_value(), c.located);
        if (located) {
            EXPECT_DOUBLE_EQ(located->Latitude, c.latitude);
        }
        if (c.tiles < 0) {
            EXPECT_GT(tiles, 0);
            EXPECT_LE(tiles, 9);
        } else {
            EXPECT_EQ(tiles, c.tiles);
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(agents.empty());
    // Every request, geocoding or tile, must have carried the same user agent.
    for (const std::string &agent : agents)
        EXPECT_EQ(QString::fromStdString(agent), MapServicesUserAgent());
    EXPECT_TRUE(MapServicesUserAgent().startsWith("Quillet/"));
}

// Destroying a loader whose request hangs ends at once: the request is aborted.
TEST(DetailData, MapLoaderStopsAHangingRequestWhenItGoesAway)
{
    TTestHTTPServer server;
    server.Server().Get("/search", [&](const httplib::Request &, httplib::Response &res) {
        // The handler holds the request for up to 20 seconds, longer than the time bounds the test
        // checks.
        server.Stalls().Wait(std::chrono::seconds(20));
        res.set_content("[]", "application/json");
    });
    ASSERT_TRUE(server.Start());
    QElapsedTimer elapsed;
    {
        TMapLoader loader;
        TMapRequest request;
        request.Address = "Berlin";
        request.GeocodingServiceURL = server.URL("/search");
        request.HTTP.ReadTimeOut = 15000;
        loader.Start(request);
        // Gives the loader time to send its request before the scope ends.
        QThread::msleep(200);
        // Started just before the loader is destroyed, so the check below measures only the
        // destruction.
        elapsed.start();
    }
    // Well under the 15 s read time-out and the 20 s stall, so the hanging request was aborted.
    EXPECT_LT(elapsed.elapsed(), 3000);

    // The whole load has a deadline of its own.
    TMapLoader loader;
    std::optional<bool> finished;
    QObject::connect(&loader, &TMapLoader::Finished, [&](bool ok) { finished = ok; });
    TMapRequest request;
    request.Address = "Berlin";
    request.GeocodingServiceURL = server.URL("/search");
    request.HTTP.ReadTimeOut = 15000;
    // A whole-load deadline of 500 ms must end with Finished(false), long before the read time-out
    // would.
    request.DeadlineMs = 500;
    elapsed.restart();
    loader.Start(request);
    const QDeadlineTimer bound(10000);
    while (!finished && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(*finished);
    EXPECT_LT(elapsed.elapsed(), 3000);
    server.Stop();
}

} // namespace
