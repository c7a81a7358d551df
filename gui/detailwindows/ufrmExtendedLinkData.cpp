/*
 * Shows everything the result database holds about one URL in a dialog of tab pages. The tab pages
 * are built once in the constructor, and ShowLinkData refills them for each URL. ShowLinkData
 * reads a TLinkData into FData and then fills the editors, the lists, the two pie charts and the
 * named value labels. ShowPages hides the tabs that do not fit the URL's page set. The referring
 * list and the stored page source are read from the file later, on demand, through DBFileName. The
 * actions return early while FData is empty, and texts are rewritten by ApplyTexts, the callback
 * of FWindowLanguage.
 */
#include "detailwindows/ufrmExtendedLinkData.h"

#include "sourceeditor/ufrmSourceCodeEditor.h"

#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"
#include "common/uGlobalUIRoutines.h"
#include "common/uMessageDialogs.h"
#include "common/uPieChart.h"
#include "artwork/uQuilletArtwork.h"
#include "resultdb/uResultDBReader.h"
#include "reportwindow/ufrmReportGenerator.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QChartView>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int ClientHeight = 790;
constexpr int ClientWidth = 1200;

QChartView *CreateChartView(QWidget *parent, const char *name)
{
    // The view's own first chart is freed by SetChart when the real one comes.
    auto *view = new QChartView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(320);
    return view;
}

// Replaces the chart of a view and frees the old one.
void SetChart(QChartView *view, QChart *chart)
{
    // The old chart must be taken before setChart, because afterwards chart() answers the new one;
    // setChart only releases ownership of the old chart, so it is deleted here.
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
}

} // namespace

TfrmExtendedLinkData::TfrmExtendedLinkData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExtendedLinkData"));
    setWindowIcon(QuilletIcon());
    // The controls must exist first, since ApplyTexts, the window language's callback, writes into
    // every tab, group, list, chart and action made there.
    CreateControls();
    // FormCreate: the current language, the first page, the client height.
    SetLanguage(TWindowLanguage::CurrentLanguage());
    pcLinkData->setCurrentIndex(0);
    resize(ClientWidth, ClientHeight);
}

TfrmExtendedLinkData::~TfrmExtendedLinkData() = default;

// Makes a tab page whose vertical layout starts with a description label and stores the page in
// the caller's member through the reference. Each label goes into FDescriptions in creation order,
// so FDescriptions[i] belongs to tab i; ApplyTexts relies on that.
QWidget *TfrmExtendedLinkData::AddPage(QWidget *&page, const char *name, QLabel **description)
{
    page = new QWidget(pcLinkData);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    QLabel *label = CreateDescriptionLabel(page);
    layout->addWidget(label);
    FDescriptions << label;
    if (description)
        *description = label;
    pcLinkData->addTab(page, QString());
    return page;
}

void TfrmExtendedLinkData::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    pcLinkData = new QTabWidget(this);
    pcLinkData->setObjectName(QStringLiteral("pcLinkData"));
    pcLinkData->setUsesScrollButtons(true);
    pcLinkData->setElideMode(Qt::ElideNone);
    layout->addWidget(pcLinkData, 1);

    // Each page gets its QVBoxLayout from AddPage, so this cast only holds for pages made by
    // AddPage.
    auto pageLayout = [](QWidget *page) { return static_cast<QVBoxLayout *>(page->layout()); };

    // Link data: global, linkage and analysis information.
    AddPage(pLinkInfo, "pLinkInfo", nullptr);
    // The row names matter twice. ShowValues finds the value labels by these names through
    // Value(), where a misspelt name is silently skipped. ApplyTexts gives the captions out by row
    // order, so the order here must match its caption lists.
    gbGlobalInformation = CreateValueGroup(pLinkInfo, QStringLiteral("gbGlobalInformation"));
    for (const char *name : {"lblURL", "lblMIMEType", "lblHTTPStatus", "lblLastUpdated", "lblPageRank", "lblRootURL",
                             "lblLevel", "lblLocation", "lblFeed", "lblEncoding"})
        gbGlobalInformation.AddRow(QString::fromLatin1(name));
    gbLinkageInformation = CreateValueGroup(pLinkInfo, QStringLiteral("gbLinkageInformation"));
    for (const char *name : {"lblExternalLinks", "lblInternalLinks", "lblReferingLinks"})
        gbLinkageInformation.AddRow(QString::fromLatin1(name));
    gbAnalysisInformation = CreateValueGroup(pLinkInfo, QStringLiteral("gbAnalysisInformation"));
    for (const char *name : {"lblAnalysisTime", "lblRequestTimestamp", "lblRetries", "lblServer"})
        gbAnalysisInformation.AddRow(QString::fromLatin1(name));
    pageLayout(pLinkInfo)->addWidget(gbGlobalInformation.Box);
    pageLayout(pLinkInfo)->addWidget(gbLinkageInformation.Box);
    pageLayout(pLinkInfo)->addWidget(gbAnalysisInformation.Box);
    // The stretch keeps the groups packed at the top of the page.
    pageLayout(pLinkInfo)->addStretch();

    // Extended link data: META and content information.
    AddPage(pLinkInfoExt, "pLinkInfoExt", nullptr);
    gbMETAInformation = CreateValueGroup(pLinkInfoExt, QStringLiteral("gbMETAInformation"));
    for (const char *name : {"lblTitleTag", "lblFollowTag", "lblMETADescription", "lblMETAKeywords", "lblDOCType",
                             "lblBaseTag", "lblRobotsTag"})
        gbMETAInformation.AddRow(QString::fromLatin1(name));
    gbContentInformation = CreateValueGroup(pLinkInfoExt, QStringLiteral("gbContentInformation"));
    gbContentInformation.AddRow(QStringLiteral("lblSiteSize"));
    pageLayout(pLinkInfoExt)->addWidget(gbMETAInformation.Box);
    pageLayout(pLinkInfoExt)->addWidget(gbContentInformation.Box);
    pageLayout(pLinkInfoExt)->addStretch();

    // Link source.
    AddPage(pLinkSource, "pLinkSource", nullptr);
    memLinkSource = new QsciScintilla(pLinkSource);
    memLinkSource->setObjectName(QStringLiteral("memLinkSource"));
    // The lexer is parented to the editor, so it is freed with it.
    memLinkSource->setLexer(new QsciLexerHTML(memLinkSource));
    memLinkSource->setReadOnly(true);
    memLinkSource->setWrapMode(QsciScintilla::WrapWord);
    memLinkSource->setUtf8(true);
    pageLayout(pLinkSource)->addWidget(memLinkSource, 1);

    // Image info.
    AddPage(pImageInfo, "pImageInfo", nullptr);
    gbImageInformation = CreateValueGroup(pImageInfo, QStringLiteral("gbImageInformation"));
    for (const char *name : {"lblImageURL", "lblImageTitle", "lblImageAlt", "lblImageStyle", "lblImageWidth",
                             "lblImageHeight"})
        gbImageInformation.AddRow(QString::fromLatin1(name));
    pageLayout(pImageInfo)->addWidget(gbImageInformation.Box);
    pageLayout(pImageInfo)->addStretch();

    AddPage(pLinkDistribution, "pLinkDistribution", nullptr);
    cvLinkDistribution = CreateChartView(pLinkDistribution, "cvLinkDistribution");
    pageLayout(pLinkDistribution)->addWidget(cvLinkDistribution, 1);

    AddPage(pKeywords, "pKeywords", nullptr);
    memKeywords = new QPlainTextEdit(pKeywords);
    memKeywords->setObjectName(QStringLiteral("memKeywords"));
    memKeywords->setReadOnly(true);
    pageLayout(pKeywords)->addWidget(memKeywords, 1);

    AddPage(pParentSites, "pParentSites", nullptr);
    // Both link lists have 11 columns, one for each header in ApplyTexts' listHeaders. The META
    // tags, redirection and connection lists below use 2, 3 and 1 columns to match their headers.
    lvParentSites = CreateListView(pParentSites, QStringLiteral("lvParentSites"), 11);
    // A page every other page links to has as many referring rows as the
    // site has pages: they are read as the list is scrolled to its end.
    connect(lvParentSites->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Reaching the scroll bar's maximum loads the next part. Appending rows raises the
        // maximum, so each later scroll to the end asks for one more part, until
        // ShowMoreReferringRows returns false at once.
        if (value >= lvParentSites->verticalScrollBar()->maximum())
            ShowMoreReferringRows();
    });
    pageLayout(pParentSites)->addWidget(lvParentSites, 1);

    AddPage(pLinkedSites, "pLinkedSites", nullptr);
    lvLinkedSites = CreateListView(pLinkedSites, QStringLiteral("lvLinkedSites"), 11);
    pageLayout(pLinkedSites)->addWidget(lvLinkedSites, 1);

    AddPage(phTagDistribution, "phTagDistribution", nullptr);
    cvHTagDistribution = CreateChartView(phTagDistribution, "cvHTagDistribution");
    pageLayout(phTagDistribution)->addWidget(cvHTagDistribution, 1);

    AddPage(pMETATags, "pMETATags", nullptr);
    lvMETATags = CreateListView(pMETATags, QStringLiteral("lvMETATags"), 2);
    pageLayout(pMETATags)->addWidget(lvMETATags, 1);

    AddPage(pRedirects, "pRedirects", nullptr);
    lvRedirects = CreateListView(pRedirects, QStringLiteral("lvRedirects"), 3);
    pageLayout(pRedirects)->addWidget(lvRedirects, 1);

    AddPage(pConnectionProtocol, "pConnectionProtocol", nullptr);
    lvConnectionProtocol = CreateListView(pConnectionProtocol, QStringLiteral("lvConnectionProtocol"), 1);
    pageLayout(pConnectionProtocol)->addWidget(lvConnectionProtocol, 1);

    // Empty charts give both views a chart before the constructor's SetLanguage, whose
    // ApplyChartTexts sets their titles; they also replace each view's first chart.
    SetChart(cvLinkDistribution, CreatePieChart(QString(), {}));
    SetChart(cvHTagDistribution, CreatePieChart(QString(), {}));

    // Actions and the bottom bar.
    QHBoxLayout *bar = CreateDetailBar(this, FWindowLanguage);
    connect(acGenerateReport, &QAction::triggered, this, &TfrmExtendedLinkData::acGenerateReportExecute);
    // The source window: the source as stored, or the page as it is now.
    connect(acSourceFromDB, &QAction::triggered, this, [this] {
        if (!FData)
            return;
        QString source;
        try {
            source = CurrentURLSource();
        } catch (const std::exception &e) {
            ShowMessageDialog(this, mkError, QString::fromLocal8Bit(e.what()));
            return;
        }
        TfrmSourceCodeEditor::ShowStoredSource(this, source, FData->URLString, FData->URLMimeType);
        SetLanguage(TWindowLanguage::CurrentLanguage());
    });
    // Unlike the stored source, the live source is passed only the URL.
    connect(acSourceFromWEB, &QAction::triggered, this, [this] {
        if (!FData)
            return;
        TfrmSourceCodeEditor::ShowLiveSource(this, FData->URLString);
        SetLanguage(TWindowLanguage::CurrentLanguage());
    });
    connect(acOpenURLinDefaultBrowser, &QAction::triggered, this, [this] {
        if (FData)
            OpenURL(FData->URLString, false);
    });

    // Added last, so the bar sits below the tabs.
    layout->addLayout(bar);
}

bool TfrmExtendedLinkData::ShowLinkData(qint64 ID, const QString &URL, const QString &RootURL,
                                        const QString &MIMETYPE, const QString &DBFile)
{
    // Both are cleared first, so after a false return or a throw, no data or cached source of the
    // previous URL remains and the actions do nothing.
    FData.reset();
    FCurrentURLSource.reset();
    // Kept for the later reads: more referring rows, the page source and the report.
    DBFileName = DBFile;
    {
        // The reader exists only in this block; the later reads open their own. It uses the
        // password from the settings, or the default one when there are no settings.
        TResultDBReader db(DBFile, AppSettings ? AppSettings->FDatabasePassword
                                               : QString::fromLatin1(DefaultDatabasePassword));
        // An empty result means the URL has no row; the window then keeps its controls as they
        // were.
        auto data = ReadLinkData(db, ID, URL, RootURL, MIMETYPE);
        if (!data)
            return false;
        FData = std::move(data);
    }
    const TLinkData &d = *FData;
    // Sets the tab visibility for this URL before the controls are filled, and returns to the
    // first tab.
    ShowPages();

    memLinkSource->setText(d.URLLinkSource);
    memKeywords->setPlainText(d.KeywordList.join(QLatin1Char('\n')));
    FillListView(lvRedirects, d.Redirects);
    FillListView(lvMETATags, d.METATags);
    // Each log line becomes a row of one cell for the one-column protocol list.
    std::vector<QStringList> log;
    log.reserve(size_t(d.ConnectionLog.size()));
    for (const QString &line : d.ConnectionLog)
        log.push_back({line});
    FillListView(lvConnectionProtocol, log);
    // ReferringRows holds only the part read so far; ShowMoreReferringRows appends the rest later.
    for (auto [list, rows] : {std::pair{lvParentSites, &d.ReferringRows}, std::pair{lvLinkedSites, &d.LinkedRows}}) {
        std::vector<QStringList> cells;
        cells.reserve(rows->size());
        for (const TLinkListRow &row : *rows)
            cells.push_back(row.Cells());
        FillListView(list, cells);
    }
    // The charts come before ShowValues; both read only FData.
    BuildCharts();
    ShowValues();
    return true;
}

void TfrmExtendedLinkData::ShowPages()
{
    // With no data, the document set is assumed. For an lpsImage URL, only Link data, Image info,
    // referring URLs, Redirections and Connection protocol stay shown, plus Link source when a
    // snippet was stored.
    const TLinkPageSet set = FData ? FData->PageSet : lpsDocument;
    const bool document = set == lpsDocument;
    const auto show = [this](QWidget *page, bool visible) { pcLinkData->setTabVisible(pcLinkData->indexOf(page), visible); };
    const bool hasLinkSource = FData && !FData->URLLinkSource.isEmpty();
    show(pLinkInfo, true);
    show(pLinkInfoExt, document);
    show(pLinkSource, hasLinkSource);
    show(pImageInfo, set == lpsImage);
    show(pLinkDistribution, document);
    // This tab depends on the META keywords text, while the page itself shows KeywordList.
    show(pKeywords, document && FData && !FData->URLKeywords.isEmpty());
    show(pParentSites, true);
    show(pLinkedSites, document);
    show(phTagDistribution, document);
    show(pMETATags, document);
    show(pRedirects, true);
    show(pConnectionProtocol, true);
    gbLinkageInformation.Box->setVisible(document);
    btnShowURLSource->setVisible(document);
    // Tab 0 is pLinkInfo, which is always shown.
    pcLinkData->setCurrentIndex(0);
}

bool TfrmExtendedLinkData::ShowMoreReferringRows()
{
    // Once every referring ID has been read, this returns false without opening the file.
    if (!FData || FData->ReferringIDsRead >= FData->ReferringLinkIDs.size())
        return false;
    // Counted before the read, so only the rows added by it are appended to the list.
    const size_t shown = FData->ReferringRows.size();
    try {
        TResultDBReader db(DBFileName, AppSettings ? AppSettings->FDatabasePassword
                                                   : QString::fromLatin1(DefaultDatabasePassword));
        ReadMoreReferringRows(db, *FData);
    } catch (const std::exception &e) {
        // The rest of the list stays unread; the window keeps what it shows.
        FData->ReferringIDsRead = FData->ReferringLinkIDs.size();
        // Because the read count was set to the end first, later scrolls return false at once
        // instead of opening the file and showing this message again.
        ShowMessageDialog(this, mkError, QString::fromStdString(e.what()));
        return false;
    }
    std::vector<QStringList> cells;
    for (size_t i = shown; i < FData->ReferringRows.size(); ++i)
        cells.push_back(FData->ReferringRows[i].Cells());
    AppendListRows(lvParentSites, cells);
    return true;
}

// Reads the source once per shown URL and caches it until the next ShowLinkData. A read that
// throws leaves the cache empty, so the next call tries again; the caller at the source action
// catches the exception.
QString TfrmExtendedLinkData::CurrentURLSource()
{
    if (!FData)
        return QString();
    if (!FCurrentURLSource) {
        TResultDBReader db(DBFileName, AppSettings ? AppSettings->FDatabasePassword
                                                   : QString::fromLatin1(DefaultDatabasePassword));
        FCurrentURLSource = ReadPageSource(db, *FData);
    }
    return *FCurrentURLSource;
}

bool TfrmExtendedLinkData::PageShown(QWidget *page) const
{
    return pcLinkData->isTabVisible(pcLinkData->indexOf(page));
}

TValueLabel *TfrmExtendedLinkData::Value(const QString &name) const
{
    // The search goes through all descendants by object name and gives null for an unknown name.
    return findChild<TValueLabel *>(name);
}

// Called by ShowLinkData and again by ApplyTexts, so the translated texts among the values follow
// the language.
void TfrmExtendedLinkData::ShowValues()
{
    if (!FData)
        return;
    const TLinkData &d = *FData;
    // The link flag marks the URL, root URL and image URL values as links. A name without a label
    // is skipped.
    const auto set = [this](const char *name, const QString &text, bool link = false) {
        if (TValueLabel *label = Value(QString::fromLatin1(name)))
            label->SetValue(text, link);
    };
    set("lblURL", d.URLString, true);
    set("lblMIMEType", DashIfEmpty(d.URLMimeType));
    set("lblHTTPStatus", NumberOrDash(d.URLHTTPStatus));
    set("lblLastUpdated", LastUpdatedText(d.URLLastUpdated));
    set("lblPageRank",
        tr("Google does not support the external PageRank and will only use the PageRank for internal purposes."));
    set("lblRootURL", d.RootURL, true);
    set("lblLevel", NumberOrDash(d.URLLevel));
    set("lblLocation", LocationText(d.URLLocation));
    set("lblFeed", FeedText(d.CurrentURL));
    set("lblEncoding", DashIfEmpty(d.URLCharSet));
    set("lblExternalLinks", NumberOrDash(d.URLExternalLinks));
    set("lblInternalLinks", NumberOrDash(d.URLInternalLinks));
    set("lblReferingLinks", QString::number(d.ReferringLinkIDs.size()));
    set("lblAnalysisTime", AnalysisTimeText(d.URLAnalysisTime));
    set("lblRequestTimestamp", DashIfEmpty(d.URLRequestDateTime));
    set("lblRetries", d.URLRetryCount > 0 ? QString::number(d.URLRetryCount) : QStringLiteral("-"));
    set("lblServer", DashIfEmpty(d.URLServer));
    set("lblTitleTag", DashIfEmpty(d.URLTitle));
    set("lblFollowTag", FollowTagText(d.METATags));
    set("lblMETADescription", DashIfEmpty(d.URLDescription));
    set("lblMETAKeywords", DashIfEmpty(d.URLKeywords));
    set("lblDOCType", DashIfEmpty(d.URLDocType));
    set("lblBaseTag", DashIfEmpty(d.URLBase));
    set("lblRobotsTag", DashIfEmpty(d.URLRobotsTag));
    set("lblSiteSize", SiteSizeText(d.URLSiteSize));
    set("lblImageURL", d.IsImage ? d.URLString : QString(), true);
    // ImageAttributes[i] goes to imageNames[i], in the order title, alt, style, width, height.
    const char *const imageNames[] = {"lblImageTitle", "lblImageAlt", "lblImageStyle", "lblImageWidth", "lblImageHeight"};
    for (size_t i = 0; i < d.ImageAttributes.size(); ++i)
        set(imageNames[i], DashIfEmpty(d.ImageAttributes[i]));
}

// Only positive counts become slices, and the kind of each slice is recorded in parallel for the
// captions. For example, 0 internal and 5 external links give one slice with FLinkSlices {1}. H
// counts {3,0,1,0,0,0} give FHTagSlices {1,3}, captioned "H1 Tags" and "H3 Tags".
void TfrmExtendedLinkData::BuildCharts()
{
    FLinkSlices.clear();
    FHTagSlices.clear();
    std::vector<TPieSlice> links, hTags;
    if (FData) {
        if (FData->URLInternalLinks > 0) {
            FLinkSlices.push_back(0);
            links.push_back({QString(), double(FData->URLInternalLinks)});
        }
        if (FData->URLExternalLinks > 0) {
            FLinkSlices.push_back(1);
            links.push_back({QString(), double(FData->URLExternalLinks)});
        }
        for (int level = 1; level <= 6; ++level)
            if (FData->URLHCounts[size_t(level - 1)] > 0) {
                FHTagSlices.push_back(level);
                hTags.push_back({QString(), double(FData->URLHCounts[size_t(level - 1)])});
            }
    }
    // New charts replace the old ones, which SetChart frees. Their slices have empty labels until
    // ApplyChartTexts runs.
    SetChart(cvLinkDistribution, CreatePieChart(QString(), links));
    SetChart(cvHTagDistribution, CreatePieChart(QString(), hTags));
    ApplyChartTexts();
}

// Rebuilds the titles and captions from the recorded slice kinds, so they can be retranslated
// without rebuilding the charts.
void TfrmExtendedLinkData::ApplyChartTexts()
{
    cvLinkDistribution->chart()->setTitle(tr("Link distribution"));
    cvHTagDistribution->chart()->setTitle(tr("URL H tag distribution"));
    QStringList linkCaptions, hCaptions;
    for (int kind : FLinkSlices)
        linkCaptions << (kind == 0 ? tr("Internal links") : tr("External links"));
    for (int level : FHTagSlices)
        hCaptions << tr("H%1 Tags").arg(level);
    SetPieSliceCaptions(cvLinkDistribution->chart(), linkCaptions);
    SetPieSliceCaptions(cvHTagDistribution->chart(), hCaptions);
}

QStringList TfrmExtendedLinkData::LinkSliceCaptions() const
{
    QStringList captions;
    // Reads one caption per recorded slice back from the chart.
    for (size_t i = 0; i < FLinkSlices.size(); ++i)
        captions << PieSliceCaption(cvLinkDistribution->chart(), int(i));
    return captions;
}

QStringList TfrmExtendedLinkData::HTagSliceCaptions() const
{
    QStringList captions;
    for (size_t i = 0; i < FHTagSlices.size(); ++i)
        captions << PieSliceCaption(cvHTagDistribution->chart(), int(i));
    return captions;
}

void TfrmExtendedLinkData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handling on every show, so the Close button has focus.
    btnOK->setFocus();
}

// Tab texts go by index. ShowPages only hides tabs, so index i is still the i-th page made by
// AddPage; both lists below follow that order.
void TfrmExtendedLinkData::ApplyTexts()
{
    setWindowTitle(tr("Extended link data"));
    const QString colon = QStringLiteral(":");
    const QStringList pageCaptions = {tr("Link data"),     tr("Extended link data"), tr("Link source"),
                                      tr("Image info"),    tr("Link distribution"),  tr("META keywords"),
                                      tr("referring URLs"), tr("linked URLs"),        tr("URL H tag distribution"),
                                      tr("META tags"),     tr("Redirections"),       tr("Connection protocol")};
    const QStringList descriptions = {
        tr("The global data of the URL, its linkage and the analysis of its fetch."),
        tr("The META information and the content information of the URL."),
        tr("The snippet of source code through which the URL was found."),
        tr("The attributes of the image link through which the image was found."),
        tr("The distribution of the internal and external links of the URL."),
        tr("The keywords of the META keywords tag of the URL, one per line."),
        tr("This is the list of all URLs that link to this URL."),
        tr("This is the list of all URLs this URL links to."),
        tr("The distribution of the H1 to H6 tags of the URL."),
        tr("This is the complete list of all META tags of the URL."),
        tr("This is the list of all redirections that were followed to fetch the URL."),
        tr("This is the protocol of the connection through which the URL was fetched.")};
    // FDescriptions has one label per tab, so each index in this loop finds its label.
    for (int i = 0; i < pcLinkData->count(); ++i) {
        pcLinkData->setTabText(i, pageCaptions.value(i));
        FDescriptions.value(i)->setText(descriptions.value(i));
    }

    gbGlobalInformation.Box->setTitle(tr("Global information"));
    gbLinkageInformation.Box->setTitle(tr("Linkage information"));
    gbAnalysisInformation.Box->setTitle(tr("Analysis information"));
    gbMETAInformation.Box->setTitle(tr("META information"));
    gbContentInformation.Box->setTitle(tr("Content information"));
    gbImageInformation.Box->setTitle(tr("Image info"));
    // Caption i goes to the i-th row added in CreateControls; a missing text gives an empty
    // caption.
    const auto captions = [](TValueGroup &group, const QStringList &texts) {
        for (size_t i = 0; i < group.Captions.size(); ++i)
            group.Captions[i]->setText(texts.value(qsizetype(i)));
    };
    captions(gbGlobalInformation, {tr("URL") + colon, tr("MIME type") + colon, tr("HTTP status code") + colon,
                                   tr("Last updated"), tr("PageRank") + colon, tr("Root URL"), tr("Level"),
                                   tr("Location"), tr("Feed"), tr("Encoding")});
    captions(gbLinkageInformation, {tr("External links") + colon, tr("Internal links") + colon, tr("Referring links")});
    captions(gbAnalysisInformation, {tr("Analysis time"), tr("Request timestamp"), tr("Retries"), tr("Server")});
    captions(gbMETAInformation, {tr("Title tag") + colon, tr("Follow tag") + colon, tr("META Description"),
                                 tr("META keywords"), tr("DOC type"), tr("Base Tag"), tr("Robots Tag")});
    captions(gbContentInformation, {tr("Site size")});
    captions(gbImageInformation, {tr("Image URL:"), tr("Image URL title tag:"), tr("Image URL alt tag:"),
                                  tr("Image URL style tag:"), tr("Image URL width tag:"), tr("Image URL height tag:")});

    // There are 11 headers, one for each of the 11 columns of both link lists.
    const QStringList listHeaders = {GlobalResString("URL"),         GlobalResString("HTTP Status"),
                                     GlobalResString("Title tag"),   GlobalResString("Keywords tag"),
                                     GlobalResString("Description tag"), GlobalResString("Robots tag"),
                                     GlobalResString("MIME Type"),   tr("Link text"),
                                     tr("Link title tag"),           tr("Link rel tag"),
                                     tr("Link source")};
    SetListHeaders(lvParentSites, listHeaders);
    SetListHeaders(lvLinkedSites, listHeaders);
    SetListHeaders(lvMETATags, {tr("META tag name"), tr("META tag content")});
    SetListHeaders(lvRedirects, {tr("Destination"), tr("Method"), tr("Number")});
    SetListHeaders(lvConnectionProtocol, {tr("Connection protocol entry")});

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

    // Some values and all slice captions are translated texts, so they are written again in the
    // new language.
    ShowValues();
    ApplyChartTexts();
}

void TfrmExtendedLinkData::acGenerateReportExecute()
{
    if (!FData)
        return;
    {
        // The report window lives only in this block, so it is destroyed after its modal exec
        // returns and before the language is applied again.
        TfrmReportGenerator report(this);
        report.URL = FData->URLString;
        report.ID = qint32(FData->CurrentID);
        report.DataBaseFile = DBFileName;
        report.GenerateURLReportSpider();
        report.exec();
    }
    SetLanguage(TWindowLanguage::CurrentLanguage());
}
