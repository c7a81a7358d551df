// The report window, offscreen: showing a built report with thumbnails, the
// zoom modes, export through each menu action (and the rebuild after it),
// saving and loading, printing, the language switch without a rebuild, and
// the folder and help buttons.

#include "fixtures/uTestServices.h"
#include "help/ufrmHelp.h"
#include "reportwindow/ufrmReportGenerator.h"

#include "settings/uAppSettingsObject.h"
#include "localisation/uGlobalResStrings.h"
#include "common/uMessageDialogs.h"
#include "reports/uReportEngine.h"
#include "reports/uReportFile.h"
#include "reports/uReportFileNames.h"
#include "support/TestResults.h"
#include "uSampleReport.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Receives the URLs the window asks the desktop to open.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Qt's desktop services call this slot by name, so it must stay a public slot spelled exactly
    // as the "open" passed to setUrlHandler.
    void open(const QUrl &url) { Opened << url; }
};

// Records one call to the report file dialog hook, so a test can check the kind, title, proposed
// file and filter that an action asked for.
struct TDialogCall
{
    TReportFileDialogKind Kind;
    QString Title;
    QString ProposedFile;
    QString Filter;
};

// Each test gets a new window that has already built the sample report once in mode 3. Message
// boxes and file dialogs are replaced by hooks that record each call and answer it at once.
class ReportWindowTest : public ::testing::Test
{
protected:
    // The services are created once for the whole suite and shared by every test, so they must
    // outlive every window the tests make.
    static void SetUpTestSuite() { Services = new TTestServices; }
    static void TearDownTestSuite()
    {
        delete Services;
        Services = nullptr;
    }

    // The language and reports folder are set before the window is created, so its texts are
    // English and its proposed file names point into Dir.
    void SetUp() override
    {
        AppSettings->FCurrentLanguageID = lIdEnglish;
        AppSettings->ReportsFolder = Dir.path();
        LoadEnglishTexts();
        // Each message is stored as "<kind number>: <text>", so a test can check an error with
        // startsWith(QString::number(mkError) + ":").
        SetMessageDialogHook([this](TMessageKind kind, const QString &text, QMessageBox::StandardButtons) {
            Messages << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
            return QMessageBox::Ok;
        });
        // The hook returns NextFile as it is at the moment of the call, so a test sets NextFile
        // before triggering an action. The tests use an empty NextFile as a cancelled dialog.
        SetReportFileDialogHook([this](TReportFileDialogKind kind, const QString &title, const QString &proposed, const QString &filter) {
            Dialogs.push_back({kind, title, proposed, filter});
            return NextFile;
        });
        Window = std::make_unique<TfrmReportGenerator>();
        Window->URL = QStringLiteral("http://127.0.0.1:8080/");
        Window->show();
        // The builder counts its runs in Builds, so Builds is 1 when a test starts and each
        // rebuild adds one. ASSERT_TRUE ends the test here if the first build fails.
        ASSERT_TRUE(Window->RunReport(3, [this](TfrmReportGenerator &) -> std::optional<TPreparedReport> {
            ++Builds;
            return PrepareReport(SampleReport::Layout());
        }));
        // Tests compare preview pages, thumbnails and exported file counts against this count.
        Pages = int(Window->Report().Pages.size());
    }

    // The window is destroyed before the hooks are cleared. The hooks capture this fixture and
    // must not outlive it. English texts are loaded again so a German switch does not leak into
    // the next test.
    void TearDown() override
    {
        Window.reset();
        SetMessageDialogHook({});
        SetReportFileDialogHook({});
        SetReportPrintDialogHook({});
        LoadEnglishTexts();
    }

    // qWait(50) lets pending paint events run before grab(). QUILLET_SCREENSHOT_DIR is a
    // string-literal macro joined to "/" at compile time.
    void Screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        QTest::qWait(50);
        Window->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    static inline TTestServices *Services = nullptr;
    QTemporaryDir Dir;
    std::unique_ptr<TfrmReportGenerator> Window;
    QStringList Messages;
    std::vector<TDialogCall> Dialogs;
    // The answer the file dialog hook gives next; empty means the dialog was cancelled.
    QString NextFile;
    int Builds = 0;
    int Pages = 0;
};

TEST_F(ReportWindowTest, ShowsTheBuiltReportWithThumbnailsAtPageWidth)
{
    EXPECT_EQ(Builds, 1);
    EXPECT_GE(Pages, 7);
    EXPECT_EQ(Window->ReportGeneratorMode, 3);
    EXPECT_EQ(Window->pvReport->pageCount(), Pages);
    EXPECT_EQ(Window->lvThumbnails->count(), Pages);
    // Combo index 2 is page width, as the case table of the zoom test maps it.
    EXPECT_EQ(Window->cbZoomMode->currentIndex(), 2);
    EXPECT_EQ(Window->pvReport->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_EQ(Window->windowTitle(), "Reportgenerator - http://127.0.0.1:8080/");
    EXPECT_EQ(Window->size(), QSize(1127, 725));
    EXPECT_FALSE(Window->acReportOptions->isVisible());
    EXPECT_EQ(Window->acPrintReport->toolTip(), Window->acPrintReport->text());
    // Export menu in its order.
    const QList<QAction *> menu = Window->acExportReport->menu()->actions();
    ASSERT_EQ(menu.size(), 5);
    EXPECT_EQ(menu[0], Window->acPDFExport);
    EXPECT_EQ(menu[3], Window->acExportTIFF);
    EXPECT_EQ(menu[4], Window->acExportGIF);
    // A thumbnail takes the preview to its page, and back.
    Window->lvThumbnails->setCurrentRow(4);
    // CurrentPage() counts from zero, like the thumbnail rows: row 4 gives 4.
    EXPECT_EQ(Window->CurrentPage(), 4);
    // QPrintPreviewWidget counts pages from 1, so setCurrentPage(2) must show up as CurrentPage()
    // 1.
    Window->pvReport->setCurrentPage(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->CurrentPage(), 1);
    Window->lvThumbnails->setCurrentRow(0);
    Screenshot("report-window-en");

    // A builder that fails shows nothing new.
    const TPreparedReport before = Window->Report();
    // A builder that returns nullopt makes RunReport return false, and the report shown must
    // compare equal to the one before.
    EXPECT_FALSE(Window->RunReport(2, [](TfrmReportGenerator &) -> std::optional<TPreparedReport> { return std::nullopt; }));
    EXPECT_TRUE(Window->Report() == before);
}

TEST_F(ReportWindowTest, ZoomModesShowTheSameReportOtherwise)
{
    struct Case {
        int index;
        QPrintPreviewWidget::ViewMode view;
        QPrintPreviewWidget::ZoomMode zoom;
    };
    const std::vector<Case> cases = {
        {0, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::CustomZoom},
        {1, QPrintPreviewWidget::AllPagesView, QPrintPreviewWidget::FitInView},
        {2, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FitToWidth},
        {3, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FitInView},
    };
    for (const Case &c : cases) {
        // The handler is called directly, so the combo index checked below must follow it.
        Window->cbZoomModeChange(c.index);
        EXPECT_EQ(Window->cbZoomMode->currentIndex(), c.index);
        EXPECT_EQ(Window->pvReport->viewMode(), c.view) << c.index;
        EXPECT_EQ(Window->pvReport->zoomMode(), c.zoom) << c.index;
        EXPECT_EQ(Window->pvReport->pageCount(), Pages) << c.index;
        if (c.index == 0) {
            // Only the normal mode fixes the factor: custom zoom at exactly 1.0.
            EXPECT_DOUBLE_EQ(Window->pvReport->zoomFactor(), 1.0);
        }
        if (c.index == 1)
            Screenshot("report-window-many-pages");
    }
    EXPECT_EQ(Builds, 1) << "zooming does not build the report again";
}

TEST_F(ReportWindowTest, EachExportWritesItsFormatAndThenBuildsTheReportAgain)
{
    struct Case {
        // A pointer to member lets one table drive every export action; it is applied to the
        // window when triggered.
        QAction *TfrmReportGenerator::*action;
        QString extension;
        QString filter;
        // PDF and TIFF put all pages in one file. JPG, BMP and GIF write one file per page, so
        // with Pages pages they expect Pages files.
        int files;
    };
    const std::vector<Case> cases = {
        {&TfrmReportGenerator::acPDFExport, "pdf", "Adobe Acrobat PDF (*.pdf)", 1},
        {&TfrmReportGenerator::acJPEGExport, "jpg", "JPG (*.jpg)", Pages},
        {&TfrmReportGenerator::acBMPExport, "bmp", "BMP (*.bmp)", Pages},
        {&TfrmReportGenerator::acExportTIFF, "tif", "TIFF (*.tif)", 1},
        {&TfrmReportGenerator::acExportGIF, "gif", "GIF (*.gif)", Pages},
    };
    // The proposed file is expected as Dir/<this name>.<extension>, for example the name plus
    // ".pdf" in the reports folder.
    const QString proposed = GenerateReportFilename(3, "http://127.0.0.1:8080/");
    for (const Case &c : cases) {
        // Every format runs twice, confirmed and cancelled. A cancel must write nothing and still
        // rebuild.
        for (const bool cancel : {false, true}) {
            QTemporaryDir out;
            NextFile = cancel ? QString() : out.filePath("export." + c.extension);
            Dialogs.clear();
            const int builds = Builds;
            // Moving to page 3 first means the CurrentPage() 0 check below can only pass if the
            // rebuild reset the preview.
            Window->pvReport->setCurrentPage(3);
            (Window.get()->*c.action)->trigger();
            ASSERT_EQ(Dialogs.size(), 1u);
            EXPECT_EQ(Dialogs[0].Kind, rfdExport);
            EXPECT_EQ(Dialogs[0].Title, "Export report");
            EXPECT_EQ(Dialogs[0].ProposedFile, QDir(Dir.path()).filePath(proposed + "." + c.extension));
            EXPECT_EQ(Dialogs[0].Filter, c.filter);
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), cancel ? 0 : c.files) << c.extension.toStdString();
            // Confirmed or cancelled, the report is built again and shows its first page.
            EXPECT_EQ(Builds, builds + 1) << c.extension.toStdString();
            EXPECT_EQ(Window->CurrentPage(), 0);
        }
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    // This check runs only where pdfinfo is installed. The pattern needs the "Pages:" line to
    // equal the page count built in SetUp.
    if (QFile::exists("/usr/bin/pdfinfo")) {
        QTemporaryDir out;
        NextFile = out.filePath("again.pdf");
        Window->acPDFExport->trigger();
        QProcess info;
        info.start("pdfinfo", {NextFile});
        ASSERT_TRUE(info.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Pages))));
    }
}

TEST_F(ReportWindowTest, ExportIntoAFolderThatCannotBeWrittenSaysSo)
{
    // A plain file named "file" stands where the export path needs a folder, so "file/report.pdf"
    // cannot be created. Exactly one error message and no output file are expected.
    QFile blocker(Dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    NextFile = Dir.filePath("file/report.pdf");
    Window->acPDFExport->trigger();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QString::number(mkError) + ":")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains("could not be written")) << Messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(NextFile));
}

TEST_F(ReportWindowTest, SavedReportLoadsBackAndIsThenExportedAndSavedButNotRebuilt)
{
    const TPreparedReport built = Window->Report();
    NextFile = Dir.filePath("saved.qlr");
    Window->acSaveReport->trigger();
    ASSERT_EQ(Dialogs.back().Kind, rfdSave);
    EXPECT_EQ(Dialogs.back().Filter, "QuilletReport (*.qlr)");
    EXPECT_TRUE(Dialogs.back().ProposedFile.endsWith(".qlr"));
    EXPECT_EQ(Builds, 1) << "saving does not build again";
    ASSERT_TRUE(QFile::exists(NextFile));

    // A broken file: a message, and the report shown stays.
    const QString broken = Dir.filePath("broken.qlr");
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // Only the first 100 bytes of the serialised report are written, which loading must reject as
    // damaged or incomplete while keeping mode 3.
    b.write(WriteReportData(built).left(100));
    b.close();
    NextFile = broken;
    Window->acLoadReport->trigger();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("damaged or incomplete")) << Messages[0].toStdString();
    EXPECT_EQ(Window->ReportGeneratorMode, 3);

    NextFile = Dir.filePath("saved.qlr");
    Window->acLoadReport->trigger();
    EXPECT_EQ(Dialogs.back().Kind, rfdLoad);
    // A loaded report switches the window to mode 0. In that mode "Create report", export and save
    // do not call the builder, so Builds stays 1 below.
    EXPECT_EQ(Window->ReportGeneratorMode, 0);
    EXPECT_TRUE(Window->Report() == built);
    EXPECT_EQ(Window->lvThumbnails->count(), Pages);

    // "Create report" does nothing now; export and save act on the loaded pages.
    Window->acGenerateReport->trigger();
    EXPECT_EQ(Builds, 1);
    NextFile = Dir.filePath("loaded.tif");
    Window->acExportTIFF->trigger();
    EXPECT_TRUE(QFile::exists(NextFile));
    NextFile = Dir.filePath("again.qlr");
    Window->acSaveReport->trigger();
    // Saving the loaded pages must round-trip to a report equal to the one first built.
    const TResult<TPreparedReport> again = LoadReportFile(NextFile);
    ASSERT_TRUE(Succeeded(again));
    EXPECT_TRUE(again.Value() == built);
    EXPECT_EQ(Builds, 1);
    // Still one message: only the broken load reported anything.
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(ReportWindowTest, PrintGoesThroughThePrintDialogAndThenBuildsAgain)
{
    const QString pdf = Dir.filePath("printed.pdf");
    // The hook plays an accepted print dialog and redirects the printer to a PDF file, so the
    // printed pages can be counted with pdfinfo.
    SetReportPrintDialogHook([&pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    Window->acPrintReport->trigger();
    EXPECT_EQ(Builds, 2);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Pages))));

    // Cancelled print dialog: nothing printed, the report is still built again.
    SetReportPrintDialogHook([](QPrinter &) { return false; });
    Window->acPrintReport->trigger();
    EXPECT_EQ(Builds, 3);
}

TEST_F(ReportWindowTest, LanguageSwitchRelabelsWithoutBuildingAgain)
{
    const TPreparedReport before = Window->Report();
    // Switching language relabels the combo and actions but keeps the zoom index, the report and
    // the build count.
    Window->btnGerman->click();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdGerman);
    EXPECT_TRUE(Window->btnGerman->isChecked());
    EXPECT_FALSE(Window->btnEnglish->isChecked());
    const QStringList zoom = {"Normal", "mehrere Seiten", "Seitenbreite", "ganze Seite"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Window->cbZoomMode->itemText(i), zoom[i]);
    EXPECT_EQ(Window->acGenerateReport->text(), "Bericht erstellen");
    EXPECT_EQ(Window->acPDFExport->text(), "Als PDF exportieren");
    EXPECT_EQ(Window->btnClose->text(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(Window->acLoadReport->toolTip(), Window->acLoadReport->text());
    EXPECT_EQ(Builds, 1);
    EXPECT_TRUE(Window->Report() == before);
    EXPECT_EQ(Window->cbZoomMode->currentIndex(), 2);
    // The proposed name speaks German too.
    NextFile.clear();
    Window->acPDFExport->trigger();
    EXPECT_TRUE(QFileInfo(Dialogs.back().ProposedFile).fileName().startsWith("Analyse_Bericht_127-0-0-1-8080_"));
    Screenshot("report-window-de");

    Window->btnEnglish->click();
    EXPECT_EQ(AppSettings->FCurrentLanguageID, lIdEnglish);
    EXPECT_EQ(Window->cbZoomMode->itemText(0), "Default");
    EXPECT_EQ(Window->acGenerateReport->text(), "Create report");
}

TEST_F(ReportWindowTest, ReportFolderOpensThroughTheDesktopAndHelpInTheHelpWindow)
{
    TUrlCatcher catcher;
    // https is caught as well, so any help page opened through the desktop would be counted and
    // fail the single-URL check.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    Window->acOpenReportsFolder->trigger();
    // The help ships with the program: its chapter on reports, in the language shown.
    Window->btnHelp->click();
    // The help window is a child of the report window. The second click must reuse it, since the
    // same pointer is checked after the German switch.
    auto *help = Window->findChild<TfrmHelp *>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->tbPage->source(), TfrmHelp::PageURL(lIdEnglish, "reports"));
    Window->btnGerman->click();
    Window->btnHelp->click();
    EXPECT_EQ(help->tbPage->source(), TfrmHelp::PageURL(lIdGerman, "reports"));
    // Both handlers are removed before any ASSERT can return early, so none outlives the catcher
    // on the stack.
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.Opened.size(), 1) << "only the folder goes to the desktop";
    // The reports folder opened is the temporary Dir that SetUp set in the settings.
    EXPECT_EQ(catcher.Opened[0], QUrl::fromLocalFile(Dir.path()));
}

} // namespace

#include "tst_frmReportGenerator.moc"
