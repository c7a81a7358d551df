#pragma once
// The domain data window: what the crawl learned about the analysed site as a
// whole (host, addresses, name and mail servers, robots.txt, humans.txt, the
// whois answer, the server's location on a map, the two icons) and the
// site-wide counters of the statistics row with the H tag chart. It reads the
// file through its own reader, only inside ShowDomainData, and never writes
// to it. The map loads off the user-interface thread while the window is open.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
#include "detailwindows/uDetailWidgets.h"
#include "detaildata/uDomainData.h"

#include <QDialog>

#include <optional>

class QChartView;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TMapLoader;
class TMapView;

class TfrmExtendedDomainData : public QDialog, public TDetailBar
{
    Q_OBJECT
public:
    explicit TfrmExtendedDomainData(QWidget *parent = nullptr);
    ~TfrmExtendedDomainData() override;

    // Fills the window from the result database of the crawl that started at
    // RootURL. True when the domain row was found; the window is shown either
    // way. A file that cannot be opened or read throws EDatabaseError.
    bool ShowDomainData(const QString &ResultDataBaseFileName, const QString &RootURL);
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    // "Create report": the report window on this window's data, shown modally.
    void acGenerateReportExecute();

    TValueLabel *Value(const QString &name) const;
    bool PageShown(QWidget *page) const;
    QStringList HTagSliceCaptions() const;
    // The colours of the H tag chart's slices, in slice order.
    QList<QColor> HTagSliceColors() const;

    // --- Controls -------------------------------------------------------------
    QTabWidget *pcDomainData = nullptr;
    QWidget *pDomainInfo = nullptr, *pDomainStatistics1 = nullptr, *pPageRank = nullptr, *pHTTPStatusCode = nullptr,
            *pHTags = nullptr, *pRobotsTXT = nullptr, *pHumansTXT = nullptr, *pSitemaps = nullptr,
            *pGeoInformation = nullptr, *pReverseDNSLookUp = nullptr, *pFavIcon = nullptr, *pMobileTouchIcon = nullptr;
    TValueGroup gbGlobalInformations, gbHTagCounts, gbGeoInformation, gbFavIcon, gbMobileTouchIcon;
    std::vector<TValueGroup> gbStatistics; // title, description, keywords, linkage, META tags, HTML / CSS, feeds
    QPlainTextEdit *memRobotsTXT = nullptr, *memHumansTXT = nullptr, *memReverseDNSLookUp = nullptr;
    QChartView *cvHTagDistribution = nullptr;
    QGroupBox *gbGeoMap = nullptr;
    TMapView *mvGeoMap = nullptr;
    TMapLoader *FMapLoader = nullptr;
    QLabel *imgFavIcon = nullptr, *imgMobileTouchIcon = nullptr;
    // The bottom bar's controls and actions: TDetailBar.

    // Window state.
    QString URLString, DBFileName, CurrentURLSource;
    QString tempplz, tempcity, tempcountry, templatitude, templongitude;
    double latitude = 0, longitude = 0;
    const std::optional<TDomainData> &Data() const { return FData; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    QWidget *AddPage(QWidget *&page, const char *name);
    void ApplyTexts();
    void ShowValues();
    void ShowIcon(const QByteArray &bytes, const QString &fileName, QLabel *picture, TValueGroup &group, int zoom);
    void StartMap();

    std::optional<TDomainData> FData;
    QList<QLabel *> FDescriptions;
    std::vector<int> FHTagSlices; // the H level of each slice
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
