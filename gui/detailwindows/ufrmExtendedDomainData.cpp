/*
 * Builds a tabbed dialog with twelve pages of value groups, text views, an H tag pie chart, a map
 * and two icon views, together with the bottom bar's actions. ShowDomainData reads the domain data
 * into FData, decides which tabs are visible, and fills the texts, icons and chart. It then calls
 * ShowValues, ApplyTexts and StartMap in that order. ApplyTexts also runs as FWindowLanguage's
 * callback: it re-sets every caption by index and then re-fills the icon and value texts from
 * FData, because they contain translated words. StartMap hands a request to TMapLoader, whose
 * signals feed the map view and the latitude and longitude fields.
 */
#include "detailwindows/ufrmExtendedDomainData.h"

#include "sourceeditor/ufrmSourceCodeEditor.h"

#include "routines/uDateTimeTexts.h"
#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "common/uGlobalUIRoutines.h"
#include "detaildata/uMapLoader.h"
#include "detailwindows/uMapView.h"
#include "common/uPieChart.h"
#include "artwork/uQuilletArtwork.h"
#include "resultdb/uResultDBReader.h"
#include "reportwindow/ufrmReportGenerator.h"

#include <algorithm>
#include <QAction>
#include <QCoreApplication>
#include <QChartView>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The size the constructor gives the window.
constexpr int ClientHeight = 790;
constexpr int ClientWidth = 1200;

// Adds a read-only, unwrapped, fixed-width text view with stretch 1, so it fills the rest of the
// page under the description.
QPlainTextEdit *TextPage(QWidget *page, const char *name)
{
    auto *text = new QPlainTextEdit(page);
    text->setObjectName(QString::fromLatin1(name));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The cast relies on the page having the QVBoxLayout that AddPage gives it.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(text, 1);
    return text;
}

// Empties the text view, fills it when there is a text, and shows its top.
void ShowText(QPlainTextEdit *view, const QString &text)
{
    // Clearing first means an empty text leaves the view empty instead of showing the previous
    // domain's text.
    view->clear();
    if (!text.isEmpty())
        view->setPlainText(text);
    // Both bars are reset, so a new text never opens at the old scroll position.
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
}

// The statistics groups in page order (TStatisticsEntry::Group).
constexpr int StatisticsGroups = 7;

} // namespace

TfrmExtendedDomainData::TfrmExtendedDomainData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExtendedDomainData"));
    setWindowIcon(QuilletIcon());
    // The controls are created before SetLanguage, because the language object was built with
    // ApplyTexts as its callback and ApplyTexts uses every control.
    CreateControls();
    SetLanguage(TWindowLanguage::CurrentLanguage());
    pcDomainData->setCurrentIndex(0);
    resize(ClientWidth, ClientHeight);
}

TfrmExtendedDomainData::~TfrmExtendedDomainData() = default;

// Writes the new page through the reference, gives it a vertical layout with a description label
// on top, and adds a tab with no caption. ApplyTexts matches tab i with FDescriptions[i] and with
// the i-th caption, so pages must be added in the order of those lists.
QWidget *TfrmExtendedDomainData::AddPage(QWidget *&page, const char *name)
{
    page = new QWidget(pcDomainData);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    QLabel *label = CreateDescriptionLabel(page);
    layout->addWidget(label);
    FDescriptions << label;
    pcDomainData->addTab(page, QString());
    return page;
}

void TfrmExtendedDomainData::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    pcDomainData = new QTabWidget(this);
    pcDomainData->setObjectName(QStringLiteral("pcDomainData"));
    pcDomainData->setUsesScrollButtons(true);
    pcDomainData->setElideMode(Qt::ElideNone);
    layout->addWidget(pcDomainData, 1);
    // Recovers the QVBoxLayout that AddPage installed on a page.
    auto pageLayout = [](QWidget *page) { return static_cast<QVBoxLayout *>(page->layout()); };

    AddPage(pDomainInfo, "pDomainInfo");
    gbGlobalInformations = CreateValueGroup(pDomainInfo, QStringLiteral("gbGlobalInformations"));
    // Seventeen rows, in the order of the seventeen captions in ApplyTexts. The names are the ones
    // ShowValues later looks up through Value.
    for (const char *name :
         {"lblDomainURL", "lblAnalysisTimestamp", "lblProtocol", "lblHostname", "lblURLName", "lblWWWURLName",
          "lblIPV4", "lblIPV6", "lblNameserver", "lblCPU", "lblOS", "lblHTTPStatus", "lblResponsibleEmail",
          "lblErrorEmail", "lblEMailServer", "lblPageRank", "lblAnalyseTime"})
        gbGlobalInformations.AddRow(QString::fromLatin1(name));
    pageLayout(pDomainInfo)->addWidget(gbGlobalInformations.Box);
    pageLayout(pDomainInfo)->addStretch();

    AddPage(pDomainStatistics1, "pDomainStatistics1");
    auto *grid = new QGridLayout;
    const char *const groupNames[StatisticsGroups] = {"gbTitleTag", "gbDescriptionTag", "gbKeywordsTag", "gbLinkage",
                                                      "gbMETATags", "gbHTMLCSS",        "gbFeeds"};
    for (const char *name : groupNames)
        gbStatistics.push_back(CreateValueGroup(pDomainStatistics1, QString::fromLatin1(name)));
    // Each entry adds a row to its own group, in the order of StatisticsEntries. ApplyTexts walks
    // the same list in the same order to caption these rows.
    for (const TStatisticsEntry &entry : StatisticsEntries())
        gbStatistics[size_t(entry.Group)].AddRow(QStringLiteral("lbl") + QLatin1String(entry.Column));
    // Two columns: title, description, keywords, linkage | META tags, HTML / CSS, feeds.
    grid->addWidget(gbStatistics[0].Box, 0, 0);
    grid->addWidget(gbStatistics[1].Box, 1, 0);
    grid->addWidget(gbStatistics[2].Box, 2, 0);
    grid->addWidget(gbStatistics[3].Box, 3, 0);
    grid->addWidget(gbStatistics[4].Box, 0, 1);
    // HTML / CSS spans rows 1 and 2 of the right column, so three boxes on the right stand against
    // four on the left.
    grid->addWidget(gbStatistics[5].Box, 1, 1, 2, 1);
    grid->addWidget(gbStatistics[6].Box, 3, 1);
    pageLayout(pDomainStatistics1)->addLayout(grid);
    pageLayout(pDomainStatistics1)->addStretch();

    AddPage(pPageRank, "pPageRank");
    pageLayout(pPageRank)->addStretch();
    AddPage(pHTTPStatusCode, "pHTTPStatusCode");
    pageLayout(pHTTPStatusCode)->addStretch();

    AddPage(pHTags, "pHTags");
    gbHTagCounts = CreateValueGroup(pHTags, QStringLiteral("gbHTagCounts"));
    // Creates rows lblHTag1 to lblHTag6, in level order, which is how ApplyTexts captions them.
    for (int level = 1; level <= 6; ++level)
        gbHTagCounts.AddRow(QStringLiteral("lblHTag%1").arg(level));
    pageLayout(pHTags)->addWidget(gbHTagCounts.Box);
    // Made with its chart: a chart set later replaces one the view made
    // itself, which it then no longer owns.
    cvHTagDistribution = new QChartView(CreatePieChart(QString(), {}), pHTags);
    cvHTagDistribution->setObjectName(QStringLiteral("cvHTagDistribution"));
    cvHTagDistribution->setRenderHint(QPainter::Antialiasing);
    pageLayout(pHTags)->addWidget(cvHTagDistribution, 1);

    AddPage(pRobotsTXT, "pRobotsTXT");
    memRobotsTXT = TextPage(pRobotsTXT, "memRobotsTXT");
    AddPage(pHumansTXT, "pHumansTXT");
    memHumansTXT = TextPage(pHumansTXT, "memHumansTXT");
    AddPage(pSitemaps, "pSitemaps");
    pageLayout(pSitemaps)->addStretch();

    AddPage(pGeoInformation, "pGeoInformation");
    auto *geo = new QHBoxLayout;
    gbGeoInformation = CreateValueGroup(pGeoInformation, QStringLiteral("gbGeoInformation"));
    // Ten rows, matching the ten geoCaptions in ApplyTexts.
    for (const char *name : {"lblGeoIP", "lblGeoStatus", "lblGeoCountryCode", "lblGeoCountryName", "lblGeoRegionCode",
                             "lblGeoCity", "lblGeoPostalCode", "lblGeoLatitude", "lblGeoLongitude",
                             "lblGeoTimezoneOffset"})
        gbGeoInformation.AddRow(QString::fromLatin1(name));
    gbGeoInformation.Box->setMinimumWidth(300);
    auto *left = new QVBoxLayout;
    left->addWidget(gbGeoInformation.Box);
    left->addStretch();
    // With stretch 1 here and 2 for the map, the map gets two thirds of any extra width.
    geo->addLayout(left, 1);
    gbGeoMap = new QGroupBox(pGeoInformation);
    gbGeoMap->setObjectName(QStringLiteral("gbGeoMap"));
    auto *mapLayout = new QVBoxLayout(gbGeoMap);
    mvGeoMap = new TMapView(gbGeoMap);
    mvGeoMap->setObjectName(QStringLiteral("mvGeoMap"));
    mapLayout->addWidget(mvGeoMap);
    geo->addWidget(gbGeoMap, 2);
    pageLayout(pGeoInformation)->addLayout(geo, 1);
    // The loader has the dialog as its parent, so it is deleted with the window.
    FMapLoader = new TMapLoader(this);
    // Both Located connections fire for one signal: the first moves the map's centre, and the
    // second records the place in the window's fields.
    connect(FMapLoader, &TMapLoader::Located, mvGeoMap, &TMapView::SetCentre);
    connect(FMapLoader, &TMapLoader::TileLoaded, mvGeoMap, &TMapView::AddTile);
    // The located place overwrites the coordinates that StartMap took from the database.
    connect(FMapLoader, &TMapLoader::Located, this, [this](double lat, double lon) {
        latitude = lat;
        longitude = lon;
    });

    AddPage(pReverseDNSLookUp, "pReverseDNSLookUp");
    memReverseDNSLookUp = TextPage(pReverseDNSLookUp, "memReverseDNSLookUp");

    // Builds both icon pages the same way. name + 1 drops the leading 'p', so "pFavIcon" yields
    // "imgFavIcon", "gbFavIcon" and rows such as "lblFavIconType".
    for (auto [page, picture, group, name] :
         {std::tuple{&pFavIcon, &imgFavIcon, &gbFavIcon, "pFavIcon"},
          std::tuple{&pMobileTouchIcon, &imgMobileTouchIcon, &gbMobileTouchIcon, "pMobileTouchIcon"}}) {
        AddPage(*page, name);
        auto *row = new QHBoxLayout;
        *picture = new QLabel(*page);
        (*picture)->setObjectName(QStringLiteral("img") + QLatin1String(name + 1));
        (*picture)->setAlignment(Qt::AlignCenter);
        (*picture)->setMinimumSize(160, 160);
        (*picture)->setFrameShape(QFrame::StyledPanel);
        *group = CreateValueGroup(*page, QStringLiteral("gb") + QLatin1String(name + 1));
        const QString prefix = QStringLiteral("lbl") + QLatin1String(name + 1);
        // ShowIcon fills these four rows by index in this order: type, width, height, colours.
        for (const char *suffix : {"Type", "Width", "Height", "Colors"})
            group->AddRow(prefix + QLatin1String(suffix));
        row->addWidget(*picture);
        row->addWidget(group->Box, 1);
        pageLayout(*page)->addLayout(row);
        pageLayout(*page)->addStretch();
    }

    // Actions and the bottom bar.
    QHBoxLayout *bar = CreateDetailBar(this, FWindowLanguage);
    connect(acGenerateReport, &QAction::triggered, this, &TfrmExtendedDomainData::acGenerateReportExecute);
    // The source window: the start page as stored, or as it is now.
    connect(acSourceFromDB, &QAction::triggered, this, [this] {
        TfrmSourceCodeEditor::ShowStoredSource(this, CurrentURLSource, URLString);
        // Once the editor call returns, the current language is applied to this window again.
        SetLanguage(TWindowLanguage::CurrentLanguage());
    });
    connect(acSourceFromWEB, &QAction::triggered, this, [this] {
        // Without a URL there is nothing to fetch, so no editor opens.
        if (URLString.isEmpty())
            return;
        TfrmSourceCodeEditor::ShowLiveSource(this, URLString);
        SetLanguage(TWindowLanguage::CurrentLanguage());
    });
    connect(acOpenURLinDefaultBrowser, &QAction::triggered, this, [this] {
        if (!URLString.isEmpty())
            OpenURL(URLString, false);
    });

    layout->addLayout(bar);
}

// Before anything is read, the old data, any map load still running and the map's tiles are
// dropped. This keeps the previous domain's tiles from reaching the new map.
bool TfrmExtendedDomainData::ShowDomainData(const QString &ResultDataBaseFileName, const QString &RootURL)
{
    DBFileName = ResultDataBaseFileName;
    FData.reset();
    FMapLoader->Abort();
    mvGeoMap->Clear();
    {
        // The password comes from the settings when they exist and from the default otherwise. The
        // reader is destroyed at the end of this block, before the window is filled.
        TResultDBReader db(DBFileName, AppSettings ? AppSettings->FDatabasePassword
                                                   : QString::fromLatin1(DefaultDatabasePassword));
        FData = ReadDomainData(db, RootURL);
    }
    const TDomainData &d = *FData;
    const auto show = [this](QWidget *page, bool visible) {
        pcDomainData->setTabVisible(pcDomainData->indexOf(page), visible);
    };
    // When a settings row exists, the H tag page follows its DetectHTags flag and the PageRank
    // page is hidden.
    if (d.HasSettingsRow) {
        show(pHTags, d.DetectHTags);
        show(pPageRank, false);
    }
    // Without a domain row the method returns false here, before any value, text, icon, chart or
    // map is filled.
    if (!d.HasDomainRow)
        return false;

    URLString = d.Text(QStringLiteral("DOMAINURL"));
    CurrentURLSource = d.Text(QStringLiteral("URLSOURCE"));
    // The raw geo texts are kept for StartMap, which builds the map request from them.
    tempplz = d.Text(QStringLiteral("GEOINFOZIPPOSTALCODE"));
    tempcity = d.Text(QStringLiteral("GEOINFOCITY"));
    tempcountry = d.Text(QStringLiteral("GEOINFOCOUNTRYNAME"));
    templatitude = d.Text(QStringLiteral("GEOINFOLATITUDE"));
    templongitude = d.Text(QStringLiteral("GEOINFOLONGITUDE"));
    ShowText(memRobotsTXT, d.Text(QStringLiteral("ROBOTSTXT")));
    ShowText(memHumansTXT, d.Text(QStringLiteral("HUMANSTXT")));
    ShowText(memReverseDNSLookUp, d.Text(QStringLiteral("REVERSEDNSLOOKUP")));
    // The favicon is shown at twice its size and the mobile icon at its own size.
    ShowIcon(d.FavIcon, d.Text(QStringLiteral("FAVICONFILE")), imgFavIcon, gbFavIcon, 2);
    ShowIcon(d.MobileIcon, d.Text(QStringLiteral("MOBILEICONFILE")), imgMobileTouchIcon, gbMobileTouchIcon, 1);

    // The H tag chart: one slice per level with a count.
    FHTagSlices.clear();
    // Only levels with a count get a slice, and FHTagSlices records each slice's level. For
    // example, H1 = 3, H2 = 0 and H3 = 5 give two slices and FHTagSlices {1, 3}. The slices have
    // no caption here, and ApplyTexts names them from these levels.
    std::vector<TPieSlice> slices;
    for (int level = 1; level <= 6; ++level) {
        const qint64 count = d.Statistic(QStringLiteral("GLOBALH%1COUNT").arg(level));
        if (count > 0) {
            FHTagSlices.push_back(level);
            slices.push_back({QString(), double(count)});
        }
    }
    // The old chart is fetched before setChart, so it can be deleted once the view uses the new
    // one.
    QChart *old = cvHTagDistribution->chart();
    cvHTagDistribution->setChart(CreatePieChart(QString(), slices));
    delete old;

    // After a domain row is read, these three pages are always hidden.
    show(pSitemaps, false);
    show(pPageRank, false);
    show(pHTTPStatusCode, false);
    ShowValues();
    // ApplyTexts needs FHTagSlices to caption the chart, and it ends with ShowValues and the icons
    // again. StartMap comes last, once every field it reads is set.
    ApplyTexts();
    StartMap();
    return true;
}

void TfrmExtendedDomainData::StartMap()
{
    TMapRequest request;
    // An address is sent only when both city and country are known, and the postal code is passed
    // as it is, empty or not.
    if (!tempcity.isEmpty() && !tempcountry.isEmpty())
        request.Address = GeocodingAddress(tempplz, tempcity, tempcountry);
    const auto lat = ParseCoordinate(templatitude, 90), lon = ParseCoordinate(templongitude, 180);
    // Coordinates are sent only when both parse. If either fails, only the address, if any, goes
    // to the loader.
    if (lat && lon) {
        request.Coordinates = TGeoPoint{*lat, *lon};
        latitude = *lat;
        longitude = *lon;
    }
    // The map was cleared in ShowDomainData, so it stays at its plain background.
    if (request.Address.isEmpty() && !request.Coordinates)
        return; // nothing to show: the map stays empty
    if (AppSettings) {
        request.GeocodingServiceURL = AppSettings->FGeocodingServiceURL;
        request.TileServerURL = AppSettings->FMapTileServerURL;
        // German is requested when the application language is German, and English for any other
        // language.
        request.Language = AppSettings->FCurrentLanguageID == lIdGerman ? QStringLiteral("de") : QStringLiteral("en");
        THTTPClientSettings &http = request.HTTP;
        http.VerifyTLS = !AppSettings->FAcceptInvalidTLSCertificates;
        http.UseProxy = AppSettings->FUseProxySettings;
        http.ProxyHost = AppSettings->FProxyServer;
        http.ProxyPort = AppSettings->FProxyServerPort;
        http.ProxyUser = AppSettings->FProxyUserName;
        http.ProxyPassword = AppSettings->FProxyUserPassword;
    }
    request.HTTP.UserAgent = MapServicesUserAgent();
    request.HTTP.ConnectTimeOut = 8000;
    request.HTTP.ReadTimeOut = 8000;
    request.HTTP.MaxRedirects = 3;
    // expandedTo takes the larger value of each dimension. A 500×600 map view asks for 640×600.
    request.ViewSize = mvGeoMap->size().expandedTo(QSize(640, 480));
    // The loader gets the view's own zoom, which is 11 unless SetZoom changed it.
    request.Zoom = mvGeoMap->Zoom();
    FMapLoader->Start(request);
}

void TfrmExtendedDomainData::ShowIcon(const QByteArray &bytes, const QString &fileName, QLabel *picture,
                                      TValueGroup &group, int zoom)
{
    // Picture and values are cleared first, so a missing icon never leaves the previous domain's
    // one behind.
    picture->clear();
    for (TValueLabel *value : group.Values)
        value->SetValue(QString());
    QImage image;
    // An empty or undecodable byte array leaves the image null.
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        image = QImage();
    if (!image.isNull())
        picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * zoom, Qt::KeepAspectRatio,
                                                           zoom > 1 ? Qt::FastTransformation : Qt::SmoothTransformation)));
    if (fileName.isEmpty())
        return;
    // The type row is filled whenever a file name is known, even when the bytes did not decode.
    // Width, height and colours need a decoded image.
    group.Values[0]->SetValue(IconTypeText(fileName));
    if (image.isNull())
        return;
    group.Values[1]->SetValue(QString::number(image.width()));
    group.Values[2]->SetValue(QString::number(image.height()));
    group.Values[3]->SetValue(ColorKindText(image));
}

void TfrmExtendedDomainData::ShowValues()
{
    // Without a domain row nothing is written, and the labels keep their texts.
    if (!FData || !FData->HasDomainRow)
        return;
    const TDomainData &d = *FData;
    // Names that have no value label are skipped quietly.
    const auto set = [this](const char *name, const QString &text, bool link = false) {
        if (TValueLabel *label = Value(QString::fromLatin1(name)))
            label->SetValue(text, link);
    };
    const std::pair<const char *, const char *> texts[] = {
        {"lblProtocol", "PROTOCOL"},     {"lblHostname", "HOST"},          {"lblURLName", "URLNAME"},
        {"lblWWWURLName", "WWWURLNAME"}, {"lblIPV4", "DOMAINIPV4"},        {"lblIPV6", "DOMAINIPV6"},
        {"lblNameserver", "NAMESERVER"}, {"lblCPU", "CPU"},                {"lblOS", "OS"},
        {"lblResponsibleEmail", "RESPONSIBLEMAIL"}, {"lblErrorEmail", "ERRORMAIL"},
        {"lblEMailServer", "EXCHANGESERVER"}, {"lblGeoIP", "GEOINFOIP"}, {"lblGeoStatus", "GEOINFOSTATUS"},
        {"lblGeoCountryCode", "GEOINFOCOUNTRYCODE"}, {"lblGeoCountryName", "GEOINFOCOUNTRYNAME"},
        {"lblGeoRegionCode", "GEOINFOREGIONCODE"}, {"lblGeoCity", "GEOINFOCITY"},
        {"lblGeoPostalCode", "GEOINFOZIPPOSTALCODE"}, {"lblGeoLatitude", "GEOINFOLATITUDE"},
        {"lblGeoLongitude", "GEOINFOLONGITUDE"}, {"lblGeoTimezoneOffset", "GEOINFOTIMEZONEOFFSET"}};
    for (const auto &[label, column] : texts)
        set(label, d.Text(QLatin1String(column)));
    // A value that a failed lookup left empty says why.
    const auto notAvailable = [](const QString &why) { return tr("not available: %1").arg(why); };
    const std::pair<const char *, const char *> looked[] = {
        {"lblIPV4", "DNS"}, {"lblIPV6", "DNS"}, {"lblNameserver", "DNS"}, {"lblCPU", "DNS"}, {"lblOS", "DNS"},
        {"lblResponsibleEmail", "DNS"}, {"lblErrorEmail", "DNS"}, {"lblEMailServer", "DNS"}, {"lblGeoIP", "GEO"},
        {"lblGeoStatus", "GEO"}, {"lblGeoCountryCode", "GEO"}, {"lblGeoCountryName", "GEO"},
        {"lblGeoRegionCode", "GEO"}, {"lblGeoCity", "GEO"}, {"lblGeoPostalCode", "GEO"}, {"lblGeoLatitude", "GEO"},
        {"lblGeoLongitude", "GEO"}, {"lblGeoTimezoneOffset", "GEO"}};
    // Each label tied to the DNS or GEO lookup shows the failure reason only if that lookup failed
    // and its own column is empty. For example, a failed DNS lookup with reason R turns an empty
    // IPV4 into "not available: R", while a stored IPV6 stays as it is.
    for (const auto &[label, lookup] : looked) {
        const QString why = d.LookupFailure(QLatin1String(lookup));
        // The label's column is found through the texts table, so a label listed here needs a row
        // there too.
        const auto column = std::find_if(std::begin(texts), std::end(texts),
                                         [&](const auto &t) { return qstrcmp(t.first, label) == 0; });
        if (!why.isEmpty() && column != std::end(texts) && d.Text(QLatin1String(column->second)).isEmpty())
            set(label, notAvailable(why));
    }
    // When the whois lookup failed and no answer is stored, the reason goes into the reverse DNS
    // view instead.
    if (const QString why = d.LookupFailure(QStringLiteral("WHOIS"));
        !why.isEmpty() && d.Text(QStringLiteral("REVERSEDNSLOOKUP")).isEmpty())
        ShowText(memReverseDNSLookUp, notAvailable(why));
    set("lblDomainURL", URLString, true);
    set("lblAnalysisTimestamp", d.AnalysisDate.isValid() ? DateTimeText(d.AnalysisDate) : QString());
    set("lblHTTPStatus", d.HTTPStatus == -1 ? QString() : QString::number(d.HTTPStatus));
    set("lblPageRank",
        tr("Google does not support the external PageRank and will only use the PageRank for internal purposes."));
    set("lblAnalyseTime", NeededSecondsText(d.Statistic(QStringLiteral("NEEDEDSECONDS"))));
    // Without a statistics row, the counter labels keep whatever they showed before.
    if (d.HasStatisticsRow) {
        for (const TStatisticsEntry &entry : StatisticsEntries())
            set((QStringLiteral("lbl") + QLatin1String(entry.Column)).toLatin1().constData(),
                StatisticText(d.Statistic(QLatin1String(entry.Column))));
        for (int level = 1; level <= 6; ++level)
            set(QStringLiteral("lblHTag%1").arg(level).toLatin1().constData(),
                StatisticText(d.Statistic(QStringLiteral("GLOBALH%1COUNT").arg(level))));
    }
}

TValueLabel *TfrmExtendedDomainData::Value(const QString &name) const
{
    // findChild searches all descendants by object name and returns null when no value label has
    // that name.
    return findChild<TValueLabel *>(name);
}

bool TfrmExtendedDomainData::PageShown(QWidget *page) const
{
    return pcDomainData->isTabVisible(pcDomainData->indexOf(page));
}

QStringList TfrmExtendedDomainData::HTagSliceCaptions() const
{
    QStringList captions;
    // One caption per slice, read back from the chart by slice index.
    for (size_t i = 0; i < FHTagSlices.size(); ++i)
        captions << PieSliceCaption(cvHTagDistribution->chart(), int(i));
    return captions;
}

QList<QColor> TfrmExtendedDomainData::HTagSliceColors() const
{
    QList<QColor> colours;
    // A chart without a pie series gives an empty list.
    if (QPieSeries *pie = PieSeriesOf(cvHTagDistribution->chart()))
        for (QPieSlice *slice : pie->slices())
            colours << slice->color();
    return colours;
}

void TfrmExtendedDomainData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus moves to the OK button each time the window is shown.
    btnOK->setFocus();
}

void TfrmExtendedDomainData::ApplyTexts()
{
    setWindowTitle(tr("Extended domain data"));
    const QStringList pageCaptions = {tr("Domain information"), tr("Domain statistics"),
                                      tr("Google PageRank distribution"), tr("HTTP status code distribution"),
                                      tr("H tag distribution"), tr("Robots.txt"), tr("Humans.txt"), tr("Sitemap(s)"),
                                      tr("Server GEO IP Information"), tr("Reverse DNS LookUp"), tr("Favicon"),
                                      tr("Mobile touch icon")};
    const QStringList descriptions = {
        tr("The global information about the domain: its host, addresses, name server and mail servers."),
        tr("The site-wide counters of the analysis: title, description and keywords tags, linkage, META tags, "
           "HTML / CSS and feeds."),
        tr("The distribution of the PageRank values of the URLs of the domain."),
        tr("The distribution of the HTTP status codes of the URLs of the domain."),
        tr("The distribution of the H1 to H6 tags in the domain."),
        tr("The robots.txt file is located in the root of the domain and tells search engines and other robots "
           "which parts of the domain they may visit."),
        tr("The humans.txt file is located in the root of the domain and contains data about the owners, "
           "developers, the team and other stuff like credits and thanks."),
        tr("The sitemaps of the domain."),
        tr("Where the server of the domain is located, by its IP address."),
        tr("The whois answer for the host of the domain."),
        tr("The favicon of the domain, shown in the address bar and the bookmarks of a browser."),
        tr("The icon of the domain that mobile devices show on their home screen.")};
    // Tabs and descriptions are paired by index, in the order AddPage created them, and a caption
    // missing from a list becomes an empty text.
    for (int i = 0; i < pcDomainData->count(); ++i) {
        pcDomainData->setTabText(i, pageCaptions.value(i));
        FDescriptions.value(i)->setText(descriptions.value(i));
    }

    gbGlobalInformations.Box->setTitle(tr("global informations"));
    const QStringList globalCaptions = {tr("URL"),        tr("Analysis timestamp:"), tr("Protocol:"),
                                        tr("Hostname:"),  tr("URL name:"),           tr("URL with www:"),
                                        tr("IPV4:"),      tr("IPV6:"),               tr("Nameserver:"),
                                        tr("CPU:"),       tr("OS:"),                 tr("HTTP status code"),
                                        tr("Responsible email:"), tr("Error email:"), tr("EMail server:"),
                                        tr("PageRank"),   tr("Analysis time:")};
    for (size_t i = 0; i < gbGlobalInformations.Captions.size(); ++i)
        gbGlobalInformations.Captions[i]->setText(globalCaptions.value(qsizetype(i)));

    const QStringList groupTitles = {tr("Title Tag"), tr("Description Tag"), tr("Keywords Tag"),
                                     tr("internal / external linkage"), tr("META Tags"), tr("HTML / CSS"),
                                     tr("Feeds")};
    for (size_t g = 0; g < gbStatistics.size(); ++g)
        gbStatistics[g].Box->setTitle(groupTitles.value(qsizetype(g)));
    // One counter per group. Entries come in the order CreateControls added their rows, so the
    // n-th entry of a group captions that group's row n.
    std::vector<size_t> rowInGroup(gbStatistics.size(), 0);
    for (const TStatisticsEntry &entry : StatisticsEntries()) {
        TValueGroup &group = gbStatistics[size_t(entry.Group)];
        group.Captions[rowInGroup[size_t(entry.Group)]++]->setText(
            entry.SharedText ? GlobalResString(entry.Caption)
                             : QCoreApplication::translate("TfrmExtendedDomainData", entry.Caption));
    }
    gbHTagCounts.Box->setTitle(tr("H tag distribution"));
    for (int level = 1; level <= 6; ++level)
        gbHTagCounts.Captions[size_t(level - 1)]->setText(
            GlobalResString(QStringLiteral("H%1 title usage in the domain:").arg(level).toLatin1().constData()));

    gbGeoInformation.Box->setTitle(tr("Server GEO IP Information"));
    const QStringList geoCaptions = {tr("IP:"),          tr("Status:"),      tr("Country code:"), tr("Country name:"),
                                     tr("Region code:"), tr("City:"),        tr("Postal code:"),  tr("Latitude:"),
                                     tr("Longitude:"),   tr("Timezone offset:")};
    for (size_t i = 0; i < gbGeoInformation.Captions.size(); ++i)
        gbGeoInformation.Captions[i]->setText(geoCaptions.value(qsizetype(i)));
    gbGeoMap->setTitle(tr("Server GEO IP map"));
    mvGeoMap->SetAttribution(tr("Map data © OpenStreetMap contributors"));

    gbFavIcon.Box->setTitle(tr("Favicon"));
    gbMobileTouchIcon.Box->setTitle(tr("Mobile touch icon"));
    for (TValueGroup *group : {&gbFavIcon, &gbMobileTouchIcon}) {
        const QStringList captions = {tr("Type:"), tr("Width:"), tr("Height:"), tr("Colors")};
        for (size_t i = 0; i < group->Captions.size(); ++i)
            group->Captions[i]->setText(captions.value(qsizetype(i)));
    }
    // The icons' colour kinds are texts of the table too.
    if (FData && FData->HasDomainRow) {
        // ShowIcon runs again here so the icon rows' texts follow the new language.
        ShowIcon(FData->FavIcon, FData->Text(QStringLiteral("FAVICONFILE")), imgFavIcon, gbFavIcon, 2);
        ShowIcon(FData->MobileIcon, FData->Text(QStringLiteral("MOBILEICONFILE")), imgMobileTouchIcon,
                 gbMobileTouchIcon, 1);
    }

    // Each action gets the same text as its caption and its tooltip.
    const auto action = [](QAction *a, const QString &text) {
        a->setText(text);
        a->setToolTip(text);
    };
    action(acOpenURLinDefaultBrowser, tr("Browse URL in default browser"));
    action(acShowURLSource, tr("Show/Edit source code"));
    action(acSourceFromDB, tr("Source from database"));
    action(acSourceFromWEB, tr("actual Source from URL"));
    action(acGenerateReport, tr("Create report"));
    btnOK->setText(tr("Close"));
    btnHelp->setToolTip(tr("Help"));

    cvHTagDistribution->chart()->setTitle(tr("H tag distribution"));
    QStringList captions;
    // Slice captions follow the recorded levels: FHTagSlices {1, 3} gives "H1 Tags" and "H3 Tags".
    for (int level : FHTagSlices)
        captions << tr("H%1 Tags").arg(level);
    SetPieSliceCaptions(cvHTagDistribution->chart(), captions);
    // ShowValues runs last, so the translated texts it writes, such as the PageRank note and "not
    // available", switch language too.
    ShowValues();
}

void TfrmExtendedDomainData::acGenerateReportExecute()
{
    // Without a database file there is no report to build.
    if (DBFileName.isEmpty())
        return;
    {
        // The domain report with its PageRank content; printing, exporting,
        // saving and "Create report" keep to this report.
        TfrmReportGenerator report(this);
        // The report is generated before exec shows it modally. It lives only inside this block,
        // so it is destroyed before the language is applied again.
        report.URL = URLString;
        report.DataBaseFile = DBFileName;
        report.GenerateDomainReport();
        report.exec();
    }
    SetLanguage(TWindowLanguage::CurrentLanguage());
}
