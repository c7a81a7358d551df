/*
 * The report window: it builds a report through a builder function, shows the pages in a print
 * preview with a column of page thumbnails, and prints, exports, saves or loads them. RunReport
 * stores the builder and mode and calls the builder under a wait cursor. ShowReport then takes the
 * prepared pages, refills the thumbnails and re-renders the preview, whose paintRequested signal
 * paints the pages through PrintReport. Generate's builder copies the window's DataBaseFile, URL
 * and ID into the data module before it calls GenerateReport. The file and print dialogs give way
 * to hooks when these are set. Loading a saved report sets mode 0 and drops the builder, so
 * regenerating does nothing after that.
 */
#include "reportwindow/ufrmReportGenerator.h"

#include "common/uMessageDialogs.h"
#include "reports/uReportFile.h"
#include "reports/uReportFileNames.h"
#include "reports/uReportDecoration.h"
#include "reports/uReportGenerator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The hook lives in a function-local static. It is created on first use and shared by every report
// window; while it is empty, ChooseFile shows the real dialog.
TReportFileDialogHook &FileDialogHook()
{
    static TReportFileDialogHook hook;
    return hook;
}

// The same for printing: while this hook is empty, acPrintReportExecute shows the print dialog.
TReportPrintDialogHook &PrintDialogHook()
{
    static TReportPrintDialogHook hook;
    return hook;
}

// Width of the page thumbnails in pixels.
constexpr int ThumbnailWidth = 110;

// The filter used by both the save and the load dialog, since both pass refSavedReport to
// ChooseFile.
QString SavedReportFilter()
{
    return QStringLiteral("QuilletReport (*.qlr)");
}

// The save dialog's filter of an export (the file type names are the formats' own).
QString ExportFilter(TReportExportFormat format)
{
    switch (format) {
    case refPDF:
        return QStringLiteral("Adobe Acrobat PDF (*.pdf)");
    case refJPEG:
        return QStringLiteral("JPG (*.jpg)");
    case refBMP:
        return QStringLiteral("BMP (*.bmp)");
    case refTIFF:
        return QStringLiteral("TIFF (*.tif)");
    case refGIF:
        return QStringLiteral("GIF (*.gif)");
    case refSavedReport:
        return SavedReportFilter();
    }
    // A value outside the listed formats gives an empty filter.
    return {};
}

} // namespace

// Replaces the hook for all later dialogs of every report window; an empty hook brings back the
// real dialog.
void SetReportFileDialogHook(TReportFileDialogHook hook)
{
    FileDialogHook() = std::move(hook);
}

void SetReportPrintDialogHook(TReportPrintDialogHook hook)
{
    PrintDialogHook() = std::move(hook);
}

// Paints one report page per printer page. The printer's page numbers count from 1 and the page
// vector from 0. For example, with a 5-page report and a chosen range of 2 to 9: first = 1 and
// last = min(4, 8) = 4, so pages 2 to 5 are printed. Without a range, or when fromPage is 0, all
// pages are printed. With no pages, last is -1 and the loop paints nothing.
void PrintReport(const TPreparedReport &report, QPrinter &printer)
{
    const int count = int(report.Pages.size());
    int first = 0;
    int last = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    // Set before the painter starts, so the painted rectangle (0, 0, width, height) covers the
    // whole sheet rather than the printable area.
    printer.setFullPage(true);
    QPainter painter(&printer);
    for (int i = first; i <= last; ++i) {
        // newPage only between pages; calling it before the first page would leave a blank leading
        // sheet.
        if (i > first)
            printer.newPage();
        PaintReportPage(painter, report.Pages[size_t(i)], report.PageSize, QRectF(0, 0, printer.width(), printer.height()));
    }
}

TfrmReportGenerator::TfrmReportGenerator(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportGenerator"));
    setFixedSize(1127, 725);

    const auto make = [this](const char *name) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    acGenerateReport = make("acGenerateReport");
    acPrintReport = make("acPrintReport");
    acExportReport = make("acExportReport");
    acPDFExport = make("acPDFExport");
    acJPEGExport = make("acJPEGExport");
    acBMPExport = make("acBMPExport");
    acExportTIFF = make("acExportTIFF");
    acExportGIF = make("acExportGIF");
    acReportOptions = make("acReportOptions");
    // Hidden and never placed on the ribbon; ApplyTexts still gives it a caption.
    acReportOptions->setVisible(false);
    acOpenReportsFolder = make("acOpenReportsFolder");
    acLoadReport = make("acLoadReport");
    acSaveReport = make("acSaveReport");
    const QStyle *s = style();
    acGenerateReport->setIcon(QIcon::fromTheme("view-refresh", s->standardIcon(QStyle::SP_BrowserReload)));
    acPrintReport->setIcon(QIcon::fromTheme("document-print", s->standardIcon(QStyle::SP_DialogSaveButton)));
    acExportReport->setIcon(QIcon::fromTheme("document-export", s->standardIcon(QStyle::SP_ArrowRight)));
    acOpenReportsFolder->setIcon(QIcon::fromTheme("folder-open", s->standardIcon(QStyle::SP_DirOpenIcon)));
    acLoadReport->setIcon(QIcon::fromTheme("document-open", s->standardIcon(QStyle::SP_DialogOpenButton)));
    acSaveReport->setIcon(QIcon::fromTheme("document-save", s->standardIcon(QStyle::SP_DialogSaveButton)));

    auto *exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("pmExportMenu"));
    exportMenu->addActions({acPDFExport, acJPEGExport, acBMPExport, acExportTIFF, acExportGIF});
    acExportReport->setMenu(exportMenu);

    const auto button = [this](QAction *action) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        return b;
    };
    const auto group = [this](std::initializer_list<QWidget *> widgets) {
        auto *box = new QGroupBox(this);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(4, 2, 4, 2);
        for (QWidget *w : widgets)
            layout->addWidget(w);
        return box;
    };
    FExportButton = button(acExportReport);
    FExportButton->setPopupMode(QToolButton::InstantPopup);
    lblZoomMode = new QLabel(this);
    lblZoomMode->setObjectName(QStringLiteral("lblZoomMode"));
    cbZoomMode = new QComboBox(this);
    cbZoomMode->setObjectName(QStringLiteral("cbZoomMode"));
    // The four entries get their texts in ApplyTexts. Their order is the index that
    // cbZoomModeChange switches on; index 2 (page width) is the starting mode.
    for (int i = 0; i < 4; ++i)
        cbZoomMode->addItem(QString());
    cbZoomMode->setCurrentIndex(2);
    cbZoomMode->setMinimumWidth(150);
    auto *zoom = new QWidget(this);
    auto *zoomLayout = new QVBoxLayout(zoom);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->addWidget(lblZoomMode);
    zoomLayout->addWidget(cbZoomMode);

    auto *ribbon = new QHBoxLayout;
    ribbon->addWidget(group({button(acGenerateReport), button(acPrintReport), FExportButton}));
    ribbon->addWidget(group({button(acOpenReportsFolder)}));
    ribbon->addWidget(group({button(acLoadReport), button(acSaveReport)}));
    ribbon->addWidget(group({zoom}));
    ribbon->addStretch();

    lvThumbnails = new QListWidget(this);
    lvThumbnails->setObjectName(QStringLiteral("lvThumbnails"));
    lvThumbnails->setViewMode(QListView::IconMode);
    lvThumbnails->setFlow(QListView::TopToBottom);
    lvThumbnails->setWrapping(false);
    lvThumbnails->setMovement(QListView::Static);
    // Thumbnails keep A4 portrait proportions: 110 × 297 / 210 ≈ 155.57, rounded to 156 pixels
    // high.
    lvThumbnails->setIconSize(QSize(ThumbnailWidth, qRound(ThumbnailWidth * 297.0 / 210.0)));
    lvThumbnails->setSpacing(6);
    lvThumbnails->setFixedWidth(ThumbnailWidth + 50);

    // The preview draws through this screen-resolution A4 printer. The preview widget keeps a
    // pointer to it, which is why the destructor deletes the preview first.
    FPreviewPrinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    FPreviewPrinter->setPageSize(QPageSize(QPageSize::A4));
    FPreviewPrinter->setPageOrientation(QPageLayout::Portrait);
    FPreviewPrinter->setFullPage(true);
    pvReport = new QPrintPreviewWidget(FPreviewPrinter.get(), this);
    pvReport->setObjectName(QStringLiteral("pvReport"));
    // The preview asks for its pages on every updatePreview. While no report is loaded, nothing is
    // painted.
    connect(pvReport, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (!FReport.Pages.empty())
            PrintReport(FReport, *printer);
    });
    // These two connections keep the thumbnail row and the preview page in step. Rows count from 0
    // and pages from 1. The page check and the signal blocker in ShowCurrentThumbnail stop the two
    // updates from calling each other back and forth.
    connect(pvReport, &QPrintPreviewWidget::previewChanged, this, &TfrmReportGenerator::ShowCurrentThumbnail);
    connect(lvThumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != pvReport->currentPage())
            pvReport->setCurrentPage(row + 1);
    });

    auto *preview = new QHBoxLayout;
    preview->addWidget(lvThumbnails);
    preview->addWidget(pvReport, 1);

    btnHelp = FWindowLanguage.CreateHelpButton<QPushButton>(this);
    FWindowLanguage.CreateFlagButtons(btnGerman, btnEnglish, this);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnHelp);
    bottom->addStretch();
    bottom->addWidget(btnGerman);
    bottom->addWidget(btnEnglish);
    bottom->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ribbon);
    layout->addLayout(preview, 1);
    layout->addLayout(bottom);

    connect(acGenerateReport, &QAction::triggered, this, &TfrmReportGenerator::acGenerateReportExecute);
    connect(acPrintReport, &QAction::triggered, this, &TfrmReportGenerator::acPrintReportExecute);
    connect(acOpenReportsFolder, &QAction::triggered, this, &TfrmReportGenerator::acOpenReportsFolderExecute);
    connect(acLoadReport, &QAction::triggered, this, &TfrmReportGenerator::acLoadReportExecute);
    connect(acSaveReport, &QAction::triggered, this, &TfrmReportGenerator::acSaveReportExecute);
    connect(acPDFExport, &QAction::triggered, this, [this] { ExportReportAs(refPDF); });
    connect(acJPEGExport, &QAction::triggered, this, [this] { ExportReportAs(refJPEG); });
    connect(acBMPExport, &QAction::triggered, this, [this] { ExportReportAs(refBMP); });
    connect(acExportTIFF, &QAction::triggered, this, [this] { ExportReportAs(refTIFF); });
    connect(acExportGIF, &QAction::triggered, this, [this] { ExportReportAs(refGIF); });
    // activated fires only on the user's choice, not on setCurrentIndex. A change made from code
    // therefore does not re-enter cbZoomModeChange, and ShowReport applies its zoom by an explicit
    // call.
    connect(cbZoomMode, &QComboBox::activated, this, &TfrmReportGenerator::cbZoomModeChange);
    connect(btnClose, &QPushButton::clicked, this, &TfrmReportGenerator::btnCloseClick);

    // FormCreate: the data module, no URL, no row, the language of the settings.
    ReportDataModule = std::make_unique<TReportDataModule>(AppSettings ? AppSettings->TempFolder : QDir::tempPath());
    // No URL and row -1 until a caller sets them before generating; the URL report needs both.
    URL.clear();
    ID = -1;
    SetLanguage(TWindowLanguage::CurrentLanguage());
    // Centres the fixed-size window on the primary screen's available area; without a screen it
    // stays where Qt places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmReportGenerator::~TfrmReportGenerator()
{
    // The preview refers to the printer; it goes first.
    delete pvReport;
    // FPreviewPrinter is a member and is destroyed only after this body runs. Deleting the preview
    // here means it is gone before its printer, instead of being deleted later as a child widget.
    pvReport = nullptr;
}

int TfrmReportGenerator::CurrentPage() const
{
    // The preview counts pages from 1; callers get an index counted from 0.
    return pvReport->currentPage() - 1;
}

bool TfrmReportGenerator::RunReport(qint32 mode, TReportBuilder builder)
{
    // The builder and mode are stored before the builder is called, so that
    // acGenerateReportExecute can run the same build again. ApplyTexts runs even when there is no
    // builder, so the title shows the current URL.
    FBuilder = std::move(builder);
    ReportGeneratorMode = mode;
    ApplyTexts();
    if (!FBuilder)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<TPreparedReport> report = FBuilder(*this);
    QApplication::restoreOverrideCursor();
    // A build that yields no report leaves the pages shown before untouched.
    if (!report)
        return false;
    ShowReport(std::move(*report));
    return true;
}

void TfrmReportGenerator::Generate(TReportKind kind)
{
    // After done() has reset the data module, nothing more is built on this window.
    if (!ReportDataModule)
        return;
    // The builder reads DataBaseFile, URL and ID at each run, so a rebuild picks up whatever the
    // window holds at that moment.
    RunReport(ReportGeneratorModeOf(kind), [kind](TfrmReportGenerator &window) -> std::optional<TPreparedReport> {
        if (!window.ReportDataModule)
            return std::nullopt;
        TReportDataModule &data = *window.ReportDataModule;
        data.DataBaseFile = window.DataBaseFile;
        data.URL = window.URL;
        data.ID = window.ID;
        TReportGeneration generation =
            GenerateReport(data, kind, ReportDecoration(TWindowLanguage::CurrentLanguage()));
        // The warnings are kept even when the build fails.
        window.GenerationWarnings = generation.Warnings;
        // The wait cursor is lifted while the error box is open and then set again. Override
        // cursors stack, and RunReport restores one after the builder returns, so the two calls
        // stay balanced.
        if (!generation.Report) {
            QApplication::restoreOverrideCursor();
            ShowMessageDialog(&window, mkError, generation.Error);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        return std::move(generation.Report);
    });
}

void TfrmReportGenerator::GenerateAnalysisReportSpider()
{
    Generate(rkAnalyseReportSpider);
}

void TfrmReportGenerator::GenerateDomainReportSpider()
{
    Generate(rkDomainReportSpider);
}

void TfrmReportGenerator::GenerateDomainReport()
{
    Generate(rkDomainReport);
}

void TfrmReportGenerator::GenerateURLReportSpider()
{
    Generate(rkURLReportSpider);
}

void TfrmReportGenerator::done(int result)
{
    // Closing ends the report data and its connections.
    ReportDataModule.reset();
    // Resetting first makes any later Generate on this window return at once.
    QDialog::done(result);
}

void TfrmReportGenerator::ShowReport(TPreparedReport report)
{
    FReport = std::move(report);
    // A fresh report: first page, zoom mode page width.
    cbZoomMode->setCurrentIndex(2);
    FillThumbnails();
    pvReport->updatePreview();
    // The zoom is applied by calling the method directly, because setting the combo's index above
    // does not emit activated.
    cbZoomModeChange(2);
    // Page 1, then the thumbnail selection follows it.
    pvReport->setCurrentPage(1);
    ShowCurrentThumbnail();
}

void TfrmReportGenerator::FillThumbnails()
{
    lvThumbnails->clear();
    for (int i = 0; i < int(FReport.Pages.size()); ++i) {
        // Each page is rendered at thumbnail width and labelled with its page number counted from
        // 1.
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(RenderReportPage(FReport, i, ThumbnailWidth))),
                                         QString::number(i + 1), lvThumbnails);
        item->setTextAlignment(Qt::AlignHCenter);
    }
}

void TfrmReportGenerator::ShowCurrentThumbnail()
{
    const int row = pvReport->currentPage() - 1;
    // The row is changed only when it differs. Signals are blocked so that currentRowChanged does
    // not send the preview back to a page.
    if (row >= 0 && row < lvThumbnails->count() && lvThumbnails->currentRow() != row) {
        const QSignalBlocker block(lvThumbnails);
        lvThumbnails->setCurrentRow(row);
    }
}

void TfrmReportGenerator::acGenerateReportExecute()
{
    // A loaded report (mode 0) has nothing to build from.
    if (ReportGeneratorMode == 0 || !FBuilder)
        return;
    // Runs the stored builder again with its mode. Print and export call this method too.
    RunReport(ReportGeneratorMode, FBuilder);
}

void TfrmReportGenerator::acPrintReportExecute()
{
    if (FReport.Pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(FReport.Title);
    // Proposes the whole report as the page range; PrintReport clamps the end to the page count in
    // any case.
    printer.setFromTo(1, int(FReport.Pages.size()));
    bool print = false;
    // A hook decides instead of the dialog: it gets the printer to configure and returns true to
    // print.
    if (PrintDialogHook()) {
        print = PrintDialogHook()(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, int(FReport.Pages.size()));
        print = dialog.exec() == QDialog::Accepted;
    }
    if (print) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PrintReport(FReport, printer);
        QApplication::restoreOverrideCursor();
    }
    // The report is built again after printing, whether or not the print was confirmed.
    acGenerateReportExecute();
}

void TfrmReportGenerator::acOpenReportsFolderExecute()
{
    if (AppSettings)
        QDesktopServices::openUrl(QUrl::fromLocalFile(AppSettings->ReportsFolder));
}

QString TfrmReportGenerator::ChooseFile(TReportFileDialogKind kind, TReportExportFormat format)
{
    const QString title = tr("Export report");
    const QString folder = AppSettings ? AppSettings->ReportsFolder : QDir::homePath();
    // A load proposes the pattern *.qlr. A save or an export proposes a name made from the mode
    // and the URL, plus the format's extension; either one is placed in the reports folder.
    const QString proposed = kind == rfdLoad ? QStringLiteral("*.qlr")
                                             : GenerateReportFilename(ReportGeneratorMode, URL) + QLatin1Char('.')
                                                   + ReportExportExtension(format);
    const QString proposedFile = QDir(folder).filePath(proposed);
    const QString filter = ExportFilter(format);
    // The hook gets the full proposed path and the filter. Its answer, which is empty on cancel,
    // is returned unchanged.
    if (FileDialogHook())
        return FileDialogHook()(kind, title, proposedFile, filter);
    QFileDialog dialog(this, title, folder, filter);
    dialog.setAcceptMode(kind == rfdLoad ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == rfdLoad ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ReportExportExtension(format));
    // Only the JPEG export asks before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, kind == rfdExport && format != refJPEG);
    // A load selects no file, so the dialog opens on the folder.
    if (kind != rfdLoad)
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TfrmReportGenerator::ExportReportAs(TReportExportFormat format)
{
    // Without pages no dialog is shown, but the report is still rebuilt below.
    const QString file = FReport.Pages.empty() ? QString() : ChooseFile(rfdExport, format);
    if (!file.isEmpty()) {
        QProgressDialog progress(tr("Export report"), tr("Cancel"), 0, int(FReport.Pages.size()), this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        TReportExportOptions options;
        // The progress maximum is the page count. The callback returns false once Cancel has been
        // pressed.
        options.Progress = [&progress](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        };
        const TResult<QStringList> result = ExportReport(FReport, file, format, options);
        // The progress window is reset before any error box opens.
        progress.reset();
        if (!result.Ok())
            ShowMessageDialog(this, mkError, result.Error());
    }
    // Confirmed or not, the report is built again.
    acGenerateReportExecute();
}

void TfrmReportGenerator::acSaveReportExecute()
{
    if (FReport.Pages.empty())
        return;
    const QString file = ChooseFile(rfdSave, refSavedReport);
    if (file.isEmpty())
        return;
    // A failed save is reported; the report shown stays as it was.
    if (const TStatus saved = SaveReportFile(FReport, file); !saved.Ok())
        ShowMessageDialog(this, mkError, saved.Error());
}

void TfrmReportGenerator::acLoadReportExecute()
{
    const QString file = ChooseFile(rfdLoad, refSavedReport);
    if (file.isEmpty())
        return;
    TResult<TPreparedReport> report = LoadReportFile(file);
    if (!report.Ok()) {
        ShowMessageDialog(this, mkError, report.Error());
        return;
    }
    // From now on every action works on the loaded pages.
    ReportGeneratorMode = 0;
    FBuilder = nullptr;
    // ShowReport starts the loaded pages on page 1 with the page-width zoom, as it does for a
    // generated report.
    ShowReport(std::move(report).Value());
}

void TfrmReportGenerator::cbZoomModeChange(int index)
{
    // When called from code, the combo follows the index; the blocker keeps its signals quiet
    // while it does.
    if (cbZoomMode->currentIndex() != index) {
        const QSignalBlocker block(cbZoomMode);
        cbZoomMode->setCurrentIndex(index);
    }
    // The cases follow the combo's item order; any other index leaves the view unchanged.
    switch (index) {
    case 0: // Default: the pages at their size
        pvReport->setSinglePageViewMode();
        pvReport->setZoomMode(QPrintPreviewWidget::CustomZoom);
        pvReport->setZoomFactor(1.0);
        break;
    case 1: // Many pages
        pvReport->setAllPagesViewMode();
        pvReport->fitInView();
        break;
    case 2: // Page width
        pvReport->setSinglePageViewMode();
        pvReport->fitToWidth();
        break;
    case 3: // Whole page
        pvReport->setSinglePageViewMode();
        pvReport->fitInView();
        break;
    default:
        break;
    }
}

void TfrmReportGenerator::btnCloseClick()
{
    close();
}

void TfrmReportGenerator::ApplyTexts()
{
    // The title names the window's URL. RunReport calls this method, so a URL set after
    // construction shows up in the title.
    setWindowTitle(tr("Reportgenerator") + QStringLiteral(" - ") + URL);
    const auto caption = [](QAction *action, const QString &text) {
        action->setText(text);
        action->setToolTip(text);
    };
    caption(acGenerateReport, tr("Create report"));
    caption(acPrintReport, tr("Print report"));
    caption(acExportReport, tr("Export report"));
    caption(acPDFExport, tr("Export as PDF"));
    caption(acJPEGExport, tr("Export as JPEG"));
    caption(acBMPExport, tr("Export as BMP"));
    caption(acExportTIFF, tr("Export as TIFF"));
    caption(acExportGIF, tr("Export as GIF"));
    caption(acReportOptions, tr("Report options"));
    caption(acOpenReportsFolder, tr("Report folder"));
    caption(acLoadReport, tr("Load report"));
    caption(acSaveReport, tr("Save report"));
    lblZoomMode->setText(tr("Zoom mode:"));
    const QString zoomModes[] = {tr("Default"), tr("Many pages"), tr("Page width"), tr("Whole page")};
    for (int i = 0; i < 4; ++i)
        cbZoomMode->setItemText(i, zoomModes[i]);
    btnHelp->setText(tr("Help"));
    btnClose->setText(tr("Close"));
}
