#pragma once
// The link data window: everything the result database holds about one URL,
// spread over tab pages (its data, META information, the snippet through
// which it was found, image attributes, the pages that link to it and that it
// links to, META tags, redirections, the connection log and two pie charts).
// It reads the file through its own reader, only inside ShowLinkData, and
// never writes to it.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
#include "detailwindows/uDetailWidgets.h"
#include "detaildata/uLinkData.h"

#include <QDialog>

#include <optional>

class QChart;
class QChartView;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QsciScintilla;

class TfrmExtendedLinkData : public QDialog, public TDetailBar
{
    Q_OBJECT
public:
    explicit TfrmExtendedLinkData(QWidget *parent = nullptr);
    ~TfrmExtendedLinkData() override;

    // Fills the window from the result database DBFile: the URL's row by ID,
    // or by its text when ID is -1. False when the URL has no row (the window
    // is then not to be shown). A file that cannot be opened or read throws
    // EDatabaseError.
    bool ShowLinkData(qint64 ID, const QString &URL, const QString &RootURL, const QString &MIMETYPE,
                      const QString &DBFile);
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    // "Create report": the report window on this window's data, shown modally.
    void acGenerateReportExecute();

    // The value label of a row, by its name ("lblHTTPStatus" ...); for the tests.
    TValueLabel *Value(const QString &name) const;
    // Whether a page's tab is shown.
    bool PageShown(QWidget *page) const;

    // --- Controls -------------------------------------------------------------
    QTabWidget *pcLinkData = nullptr;
    QWidget *pLinkInfo = nullptr, *pLinkInfoExt = nullptr, *pLinkSource = nullptr, *pImageInfo = nullptr,
            *pLinkDistribution = nullptr, *pKeywords = nullptr, *pParentSites = nullptr, *pLinkedSites = nullptr,
            *phTagDistribution = nullptr, *pMETATags = nullptr, *pRedirects = nullptr, *pConnectionProtocol = nullptr;
    TValueGroup gbGlobalInformation, gbLinkageInformation, gbAnalysisInformation, gbMETAInformation,
        gbContentInformation, gbImageInformation;
    QsciScintilla *memLinkSource = nullptr;
    QPlainTextEdit *memKeywords = nullptr;
    QTreeWidget *lvParentSites = nullptr, *lvLinkedSites = nullptr, *lvMETATags = nullptr, *lvRedirects = nullptr,
                *lvConnectionProtocol = nullptr;
    QChartView *cvLinkDistribution = nullptr, *cvHTagDistribution = nullptr;
    // The bottom bar's controls and actions: TDetailBar.

    // The page source stored for the URL, read from the file when first asked
    // for (for the source view); empty when none was stored.
    QString CurrentURLSource();
    QString DBFileName;

    // The values shown; empty before ShowLinkData found the URL.
    const std::optional<TLinkData> &Data() const { return FData; }
    // Reads and shows the next part of the referring list (done when the list
    // is scrolled to its end); false when it was complete.
    bool ShowMoreReferringRows();

    // The captions of the charts' slices, in slice order.
    QStringList LinkSliceCaptions() const;
    QStringList HTagSliceCaptions() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    QWidget *AddPage(QWidget *&page, const char *name, QLabel **description);
    void ApplyTexts();
    void ShowValues();
    void ShowPages();
    void BuildCharts();
    void ApplyChartTexts();

    std::optional<TLinkData> FData;
    std::optional<QString> FCurrentURLSource;
    QList<QLabel *> FDescriptions; // one per page, in page order
    // The meaning of each slice: 0 internal, 1 external links; 1 to 6 the H level.
    std::vector<int> FLinkSlices, FHTagSlices;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
