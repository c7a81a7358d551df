#pragma once
// The report window: shows a prepared report in a preview with page
// thumbnails and four zoom modes, and prints, exports, saves and loads it.
//
// The program's reports are made by the generate functions
// (GenerateAnalysisReportSpider ...): they fill the window's report data
// module from DataBaseFile, URL and ID and run the layout of their kind
// (uReportGenerator.h); a failure shows the error and leaves no report.
//
//   TfrmReportGenerator w;
//   w.URL = startURL; w.DataBaseFile = file;
//   w.GenerateAnalysisReportSpider();
//   w.exec();
//
// Underneath, the window does not know how a report is made: it is handed a
// builder together with the report kind:
//
//   TfrmReportGenerator w;
//   w.URL = ...; w.DataBaseFile = ...;
//   w.RunReport(3, [](TfrmReportGenerator &window) -> std::optional<TPreparedReport> {
//       ...prepare from window.DataBaseFile...; on failure show the error, return {};
//   });
//   w.exec();
//
// The builder is kept: "Create report" and the rebuild after every print and
// export run it again, so the report shown is always the one rebuilt (also a
// domain report opened from the domain data window). A loaded report has
// no builder; "Create report" then does nothing.
// User-interface thread only.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
#include "reports/uReportDataModule.h"
#include "reports/uReportExport.h"
#include "reports/uReportPages.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QToolButton;
class QWidget;
class TfrmReportGenerator;

using TReportBuilder = std::function<std::optional<TPreparedReport>(TfrmReportGenerator &window)>;

// Test hooks: when set, they stand in for the file dialogs and the print
// dialog. The file hook returns the chosen file name (empty: cancelled); the
// print hook sets up the printer and returns whether to print.
enum TReportFileDialogKind { rfdExport, rfdSave, rfdLoad };
using TReportFileDialogHook = std::function<QString(TReportFileDialogKind kind, const QString &title,
                                                    const QString &proposedFile, const QString &filter)>;
using TReportPrintDialogHook = std::function<bool(QPrinter &printer)>;
void SetReportFileDialogHook(TReportFileDialogHook hook);
void SetReportPrintDialogHook(TReportPrintDialogHook hook);

// Prints every page of report (or the printer's page range) on printer.
void PrintReport(const TPreparedReport &report, QPrinter &printer);

class TfrmReportGenerator : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmReportGenerator(QWidget *parent = nullptr);
    ~TfrmReportGenerator() override;

    // Caller state.
    QString DataBaseFile;
    QString URL;
    qint32 ID = -1;
    // 0 a loaded report, 1 domain report, 2 URL report, 3 analysis report.
    qint32 ReportGeneratorMode = 0;

    // Builds a report of the given kind with builder and shows it (thumbnails,
    // zoom mode page width). Returns whether a report was built.
    bool RunReport(qint32 mode, TReportBuilder builder);

    // The program's reports from DataBaseFile (URL, ID): the analysis report,
    // the domain report without and with the PageRank content, the URL
    // report. Each does nothing once the window is closing (no data module).
    // "Create report" and the rebuild after printing and exporting make the
    // same report again, so the report shown is the one printed.
    void GenerateAnalysisReportSpider();
    void GenerateDomainReportSpider();
    void GenerateDomainReport();
    void GenerateURLReportSpider();

    // The report data; created with the window, destroyed when it closes.
    std::unique_ptr<TReportDataModule> ReportDataModule;
    // What the last generation had to go without (a reference database that
    // cannot be read).
    QStringList GenerationWarnings;

    // The report shown (empty before the first one).
    const TPreparedReport &Report() const { return FReport; }
    // The page the preview shows, from 0.
    int CurrentPage() const;

    // Window parts.
    QAction *acGenerateReport = nullptr;
    QAction *acPrintReport = nullptr;
    QAction *acExportReport = nullptr;
    QAction *acPDFExport = nullptr;
    QAction *acJPEGExport = nullptr;
    QAction *acBMPExport = nullptr;
    QAction *acExportTIFF = nullptr;
    QAction *acExportGIF = nullptr;
    QAction *acReportOptions = nullptr;
    QAction *acOpenReportsFolder = nullptr;
    QAction *acLoadReport = nullptr;
    QAction *acSaveReport = nullptr;
    QLabel *lblZoomMode = nullptr;
    QComboBox *cbZoomMode = nullptr;
    QPrintPreviewWidget *pvReport = nullptr;
    QListWidget *lvThumbnails = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnGerman = nullptr;
    QPushButton *btnEnglish = nullptr;
    QPushButton *btnClose = nullptr;

public slots:
    void acGenerateReportExecute();
    void acPrintReportExecute();
    void acOpenReportsFolderExecute();
    void acLoadReportExecute();
    void acSaveReportExecute();
    void cbZoomModeChange(int index);
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    void btnCloseClick();
    // Only the window's texts change; the report shown stays as it was built.
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }

    // The export actions: save dialog in the reports folder with the proposed
    // name, export with a progress display, then the report is built again.
    void ExportReportAs(TReportExportFormat format);

protected:
    void done(int result) override;

private:
    void Generate(TReportKind kind);
    void ApplyTexts();
    void ShowReport(TPreparedReport report);
    void FillThumbnails();
    void ShowCurrentThumbnail();
    QString ChooseFile(TReportFileDialogKind kind, TReportExportFormat format);

    TPreparedReport FReport;
    TReportBuilder FBuilder;
    std::unique_ptr<QPrinter> FPreviewPrinter;
    QToolButton *FExportButton = nullptr;
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
