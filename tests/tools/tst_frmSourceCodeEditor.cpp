// The source window, real and offscreen: its actions as a viewer with search,
// the stored and the live source (from a server of the test on 127.0.0.1,
// with a stalled page cancelled), find and replace, printing, help, the
// language switch, and a screenshot per highlighting.

#include "support/TestOpenedURLs.h"
#include "fixtures/uTestServices.h"
#include "settings/uAppSettingsObject.h"
#include "help/ufrmHelp.h"
#include "common/uMessageDialogs.h"
#include "sourceeditor/uSourceFindDialog.h"
#include "fixtures/uTestHTTPServer.h"
#include "sourceeditor/ufrmSourceCodeEditor.h"
#include "support/TestHome.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Upper limit for each wait on a gate in this file, so a stuck fetch fails an assertion rather
// than hanging the run.
constexpr std::chrono::seconds CBound(20);

using TOpenedURLs = TTestOpenedURLs;

class SourceEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &s = FServer.Server();
        s.Get("/page.html", [](const httplib::Request &, httplib::Response &res) {
            // UTF-8 without a charset anywhere: "Grüße".
            res.set_content("<html><body><p>Gr\xc3\xbc\xc3\x9f" "e</p></body></html>", "text/html");
        });
        // The path has no extension, so the highlighting can only follow the text/css type.
        s.Get("/style", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("body { color: red; }", "text/css");
        });
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("<html><body>Not here</body></html>", "text/html");
        });
        // Opens FStallReached as the body is about to be sent, then holds on the server's stall
        // gate for up to CBound, leaving the window's fetch waiting.
        s.Get("/stall.html", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(10, "text/html", [this](size_t, size_t, httplib::DataSink &sink) {
                FStallReached.Open();
                FServer.Stalls().Wait(CBound);
                sink.write("0123456789", 10);
                return true;
            });
        });
        ASSERT_TRUE(FServer.Start());
        FServices = std::make_unique<TTestServices>();
        AppSettings->FHTTPConnectionTimeOut = 3000;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FCurrentLanguageID = lIdEnglish;
        // Records each message text instead of showing a dialog, so tests can assert that none was
        // raised.
        SetMessageDialogHook([this](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
            FMessages << text;
            return QMessageBox::Ok;
        });
        // Created after the timeouts and the language are set, so the window starts with them.
        FWindow = std::make_unique<TfrmSourceCodeEditor>();
        FWindow->show();
    }

    void TearDown() override
    {
        // The window, which may still hold a fetch, is destroyed before the server stops and the
        // message hook is removed.
        FWindow.reset();
        FServer.Stop();
        SetMessageDialogHook({});
        FServices.reset();
    }

    void Screenshot(const QString &name)
    {
        Screenshot(FWindow.get(), name);
    }
    static void Screenshot(QWidget *window, const QString &name)
    {
        QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
        // Layouts are redone on posted requests, one level of widgets at a time.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    // The spy exists before LoadSource; QSignalSpy::wait counts only emissions after it begins, so
    // this is true only for a load that reports later, within 10 s.
    bool LoadLive(const QString &url)
    {
        QSignalSpy loaded(FWindow.get(), &TfrmSourceCodeEditor::SourceLoaded);
        FWindow->LoadSource(url, true);
        return loaded.wait(10000);
    }

    QString Status() { return FWindow->lblStatus->text(); }

    QStringList FMessages;
    TTestGate FStallReached;
    TTestHTTPServer FServer;
    std::unique_ptr<TTestServices> FServices;
    std::unique_ptr<TfrmSourceCodeEditor> FWindow;
};

TEST_F(SourceEditorTest, ActionsOfAViewerWithSearch)
{
    struct Case {
        QAction *action;
        bool enabled;
        QString english;
        QString german;
    };
    TfrmSourceCodeEditor &w = *FWindow;
    const std::vector<Case> cases = {
        {w.acSaveAs, false, "Save as", "Speichern unter"},
        {w.acLoadFromFile, false, "Open", "Öffnen"},
        {w.acPrint, true, "Print", "Drucken"},
        {w.acPrintOptions, true, "Printer setup", "Druckereinrichtung"},
        {w.acTransferToFTP, false, "Transfer to FTP:", "Übertragen auf FTP:"},
        {w.acFTPConnectionManager, false, "FTP Connection Manager", "FTP-Verbindungsverwaltung"},
        {w.acCopy, false, "Copy", "Kopieren"},
        {w.acCut, false, "Cut", "Ausschneiden"},
        {w.acPaste, true, "Paste", "Einfügen"},
        {w.acFindReplace, true, "Replace", "Ersetzen"},
        {w.acFind, true, "Find", "Suchen"},
        {w.acRedo, false, "Redo", "Wiederholen"},
        {w.acUndo, false, "Undo", "Rückgängig"},
    };
    // The table must cover every entry of FActions; a new action fails here until it is listed.
    ASSERT_EQ(cases.size(), size_t(w.FActions.size()));
    EXPECT_TRUE(w.tbFTPTransfer->isHidden());
    // Each language is switched in by its button, German last, so the width checks below see the
    // longest captions.
    for (TLanguageID language : {lIdEnglish, lIdGerman}) {
        language == lIdGerman ? w.btnGerman->click() : w.btnEnglish->click();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.action->objectName().toStdString());
            EXPECT_EQ(c.action->isEnabled(), c.enabled);
            EXPECT_EQ(c.action->text(), language == lIdGerman ? c.german : c.english);
            EXPECT_EQ(c.action->toolTip(), c.action->text()) << "the hint is the caption";
        }
    }
    // No caption is cut at the window's size (the German ones are the longest).
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Each ribbon page is made current so its buttons are shown and laid out before width is
    // compared with size hint.
    for (QWidget *page : {w.pFile, w.pEdit}) {
        w.tbpRibbon->setCurrentWidget(page);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QToolButton *button : page->findChildren<QToolButton *>()) {
            if (button->isVisible()) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
            }
        }
    }
    // Back to the File page for the screenshot taken below.
    w.tbpRibbon->setCurrentWidget(w.pFile);

    // The states stay as decided at creation, also once there is something to undo.
    w.ShowSource("<html></html>", "http://127.0.0.1/a.html");
    // The editor now has an undo step, yet acUndo stays disabled like the other states fixed at
    // creation.
    w.memSourceCode->insert("x");
    EXPECT_TRUE(w.memSourceCode->isUndoAvailable());
    EXPECT_FALSE(w.acUndo->isEnabled());
    Screenshot("source-german");
}

TEST_F(SourceEditorTest, StoredSourceIsNamedAfterItsLastPathSegment)
{
    struct Case {
        QString url;
        QString mimeType;
        QString title;
        TSourceLanguage language;
    };
    // The title takes the last path segment including any query; a trailing slash or no path
    // leaves the bare title and HTML.
    const std::vector<Case> cases = {
        {"http://www.example.com/css/style.css", "", "Source code editor - style.css", slCSS},
        {"https://127.0.0.1/js/app.js?v=2", "", "Source code editor - app.js?v=2", slJavaScript},
        {"http://127.0.0.1/dir/", "", "Source code editor", slHTML},
        {"http://127.0.0.1", "", "Source code editor", slHTML},
        // Only the name counts here, not the host.
        {"http://www.example.pl/index.html", "", "Source code editor - index.html", slHTML},
        {"http://127.0.0.1/feed", "application/rss+xml", "Source code editor - feed", slXML},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        FWindow->ShowSource("source of " + c.url, c.url, c.mimeType);
        EXPECT_EQ(FWindow->windowTitle(), c.title);
        EXPECT_EQ(FWindow->Language(), c.language);
        EXPECT_EQ(FWindow->Text(), "source of " + c.url);
        // Every stored source leaves EditorMode at 0.
        EXPECT_EQ(FWindow->EditorMode, 0);
    }
}

TEST_F(SourceEditorTest, LiveSourceIsFetchedOffTheWindowAndDecoded)
{
    const QString url = FServer.URL("/page.html");
    ASSERT_TRUE(LoadLive(url));
    // Decoded as UTF-8 although neither the header nor the page names a charset.
    EXPECT_EQ(FWindow->Text(), QStringLiteral("<html><body><p>Gr\u00fc\u00dfe</p></body></html>"));
    EXPECT_EQ(FWindow->windowTitle(), "Source code editor - " + url);
    EXPECT_EQ(FWindow->SourceString, url);
    EXPECT_EQ(FWindow->Language(), slHTML);
    // The status line names the HTTP status and the charset used for decoding.
    EXPECT_EQ(Status(), "HTTP status 200, character set UTF-8");
    EXPECT_FALSE(FWindow->pbFetching->isVisible());
    EXPECT_FALSE(FWindow->IsFetching());
    Screenshot("source-live");

    // A URL that names no language is highlighted by the type the server sent.
    ASSERT_TRUE(LoadLive(FServer.URL("/style")));
    EXPECT_EQ(FWindow->Language(), slCSS);

    // An error page is shown with what went wrong; nothing is asked.
    ASSERT_TRUE(LoadLive(FServer.URL("/missing.html")));
    // The 404 body is still shown, the status line names the failure, and an empty FMessages shows
    // no dialog was raised.
    EXPECT_EQ(FWindow->Text(), "<html><body>Not here</body></html>");
    EXPECT_TRUE(Status().startsWith("The page could not be loaded: ")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("404")) << Status().toStdString();
    EXPECT_TRUE(FMessages.isEmpty());

    // Nothing answers on ClosedPort: no body arrives, so the text is empty while the status uses
    // the same prefix.
    ASSERT_TRUE(LoadLive(QStringLiteral("http://127.0.0.1:%1/x.html").arg(TTestHTTPServer::ClosedPort())));
    EXPECT_TRUE(FWindow->Text().isEmpty());
    EXPECT_TRUE(Status().startsWith("The page could not be loaded: ")) << Status().toStdString();
}

TEST_F(SourceEditorTest, StalledFetchShowsItIsBusyAndCanBeCancelled)
{
    // The spy is made first, so the SourceLoaded sent on cancelling is counted.
    QSignalSpy loaded(FWindow.get(), &TfrmSourceCodeEditor::SourceLoaded);
    FWindow->LoadSource(FServer.URL("/stall.html"), true);
    ASSERT_TRUE(FStallReached.Wait(CBound));
    // Lets the window handle what was queued while the server took the request.
    QCoreApplication::processEvents();
    EXPECT_TRUE(FWindow->IsFetching());
    EXPECT_TRUE(FWindow->pbFetching->isVisible());
    EXPECT_TRUE(FWindow->btnCancelFetch->isVisible());
    EXPECT_EQ(Status(), "Loading the page ...");
    // The window answers while the fetch waits.
    FWindow->btnGerman->click();
    EXPECT_EQ(Status(), "Seite wird geladen ...");
    FWindow->btnEnglish->click();
    Screenshot("source-loading");

    FWindow->btnCancelFetch->click();
    EXPECT_FALSE(FWindow->IsFetching());
    // Reading the count right after the click means Cancel reports through SourceLoaded once,
    // before returning.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_FALSE(FWindow->pbFetching->isVisible());
    EXPECT_FALSE(FWindow->btnCancelFetch->isVisible());
    EXPECT_EQ(Status(), "The loading of the page was cancelled.");

    // Closing the window during a fetch cancels it as well.
    FWindow->LoadSource(FServer.URL("/stall.html"), true);
    // IsFetching is true straight after LoadSource, before the server has answered.
    EXPECT_TRUE(FWindow->IsFetching());
    // Closing ends the fetch before the window hides.
    FWindow->btnClose->click();
    EXPECT_FALSE(FWindow->IsFetching());
    EXPECT_FALSE(FWindow->isVisible());
}

TEST_F(SourceEditorTest, LocalFileIsShownWhenItExists)
{
    const QString file = TestHome::Path() + "/local.sql";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds UTF-8 bytes; they are expected back decoded, and the .sql name picks SQL.
    f.write("SELECT 'Gr\xc3\xbc\xc3\x9f" "e';");
    f.close();
    FWindow->LoadSource(file, false);
    EXPECT_EQ(FWindow->Text(), QStringLiteral("SELECT 'Gr\u00fc\u00dfe';"));
    EXPECT_EQ(FWindow->Language(), slSQL);
    // A missing local file leaves the text empty and starts no fetch, since local paths are read
    // and not fetched.
    FWindow->LoadSource(file + ".absent", false);
    EXPECT_TRUE(FWindow->Text().isEmpty());
    EXPECT_FALSE(FWindow->IsFetching());
}

TEST_F(SourceEditorTest, FindSelectsMatchesWithTheChosenOptions)
{
    // The first line is 20 characters plus a newline, so line two starts at 21 and its "alpha" at
    // 26; line one's matches sit at 0, 6 and 12.
    const QString text = QStringLiteral("alpha Alpha alphabet\nbeta alpha");
    struct Case {
        const char *name;
        QString find;
        bool matchCase, wholeWords, regex, backwards;
        std::vector<int> starts; // positions selected by successive searches (-1: not found)
    };
    // Whole words skip the 12 of "alphabet"; match case finds only 6 and wraps back to it; the
    // regular expression reaches only "alphabet".
    const std::vector<Case> cases = {
        {"any case, wrapping around", "alpha", false, false, false, false, {0, 6, 12, 26, 0}},
        {"match case", "Alpha", true, false, false, false, {6, 6}},
        {"whole words", "alpha", false, true, false, false, {0, 6, 26, 0}},
        {"regular expression", "al[a-z]+bet", false, false, true, false, {12, 12}},
        {"backwards", "alpha", false, true, false, true, {26, 6, 0, 26}},
        {"not found", "gamma", false, false, false, false, {-1}},
    };
    TSourceFindDialog &find = *FWindow->FFindDialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FWindow->ShowSource(text, "http://127.0.0.1/a.txt");
        // Each case starts searching from the top of the text.
        FWindow->memSourceCode->setCursorPosition(0, 0);
        FWindow->acFind->trigger();
        EXPECT_TRUE(find.isVisible());
        // Find opens the dialog with the replace field hidden.
        EXPECT_TRUE(find.edReplace->isHidden());
        find.edFind->setText(c.find);
        find.cbMatchCase->setChecked(c.matchCase);
        find.cbWholeWords->setChecked(c.wholeWords);
        find.cbRegularExpression->setChecked(c.regex);
        find.cbBackwards->setChecked(c.backwards);
        if (c.backwards)
            FWindow->memSourceCode->setCursorPosition(1, 10);
        for (int start : c.starts) {
            // Each FindNext goes on from the previous selection; a -1 entry expects false and the
            // not-found message.
            const bool found = find.FindNext();
            EXPECT_EQ(found, start >= 0);
            if (start >= 0)
                EXPECT_EQ(FWindow->memSourceCode->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), start);
            else
                EXPECT_EQ(find.lblResult->text(), "The text was not found.");
        }
    }
    find.hide();
}

TEST_F(SourceEditorTest, ReplaceOneByOneAndAllAtOnce)
{
    struct Case {
        const char *name;
        QString text, find, replacement;
        bool matchCase, wholeWords, regex;
        int count;
        QString result;
    };
    const std::vector<Case> cases = {
        {"whole words, any case", "alpha Alpha alphabet", "alpha", "omega", false, true, false, 2,
         "omega omega alphabet"},
        {"a replacement holding the text", "a-a-a", "a", "aa", true, false, false, 3, "aa-aa-aa"},
        {"regular expression with a group", "x1 x22 y3", "x([0-9]+)", "<\\1>", true, false, true, 2,
         "<1> <22> y3"},
        {"non-ASCII text", QStringLiteral("Gr\u00fc\u00dfe und gr\u00fc\u00dfe"), QStringLiteral("gr\u00fc\u00dfe"),
         "Hallo", false, false, false, 2, "Hallo und Hallo"},
        {"nothing to replace", "abc", "x", "y", false, false, false, 0, "abc"},
    };
    TSourceFindDialog &find = *FWindow->FFindDialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FWindow->ShowSource(c.text, "http://127.0.0.1/a.txt");
        FWindow->acFindReplace->trigger();
        EXPECT_FALSE(find.edReplace->isHidden());
        find.edFind->setText(c.find);
        find.edReplace->setText(c.replacement);
        find.cbMatchCase->setChecked(c.matchCase);
        find.cbWholeWords->setChecked(c.wholeWords);
        find.cbRegularExpression->setChecked(c.regex);
        find.cbBackwards->setChecked(false);
        // ReplaceAll returns the count; "a-a-a" with "aa" gives 3, because inserted text is not
        // searched again.
        EXPECT_EQ(find.ReplaceAll(), c.count);
        EXPECT_EQ(FWindow->Text(), c.result);
        EXPECT_EQ(find.lblResult->text(), c.count ? QStringLiteral("%1 replacement(s) made.").arg(c.count)
                                                  : QStringLiteral("The text was not found."));
        // One undo takes the whole replacement back.
        if (c.count) {
            // A single undo restores the text from before ReplaceAll.
            FWindow->memSourceCode->undo();
            EXPECT_EQ(FWindow->Text(), c.text);
        }
    }

    // One by one: the first Replace only finds, each further one replaces and finds on.
    FWindow->ShowSource("a-a-a", "http://127.0.0.1/a.txt");
    // The cursor at the start lets the first ReplaceNext find the first "a".
    FWindow->memSourceCode->setCursorPosition(0, 0);
    find.edFind->setText("a");
    find.edReplace->setText("aa");
    find.cbMatchCase->setChecked(true);
    find.cbWholeWords->setChecked(false);
    find.cbRegularExpression->setChecked(false);
    // The first call only selects the first match and leaves the text unchanged.
    EXPECT_TRUE(find.ReplaceNext());
    EXPECT_EQ(FWindow->Text(), "a-a-a");
    EXPECT_TRUE(find.ReplaceNext());
    EXPECT_EQ(FWindow->Text(), "aa-a-a");
    EXPECT_TRUE(find.ReplaceNext());
    EXPECT_EQ(FWindow->Text(), "aa-aa-a");
    // After three calls two matches are replaced and the third "a" is selected, waiting for the
    // next call.
    EXPECT_EQ(FWindow->memSourceCode->selectedText(), "a");
    // The Edit page is made current for the screenshot.
    FWindow->tbpRibbon->setCurrentWidget(FWindow->pEdit);
    Screenshot("source-edit-page");
    Screenshot(&find, "source-replace-dialog");
    find.hide();
}

TEST_F(SourceEditorTest, PrintingWritesTheTextAndTheDialogsOpen)
{
    FWindow->ShowSource("<html><body>Printed line of the source</body></html>", "http://127.0.0.1/p.html");
    const QString pdf = TestHome::Path() + "/source.pdf";
    QsciPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // PrintTo writes the text into the PDF; the pdftotext program then extracts it, so this check
    // needs that program installed.
    FWindow->PrintTo(printer);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Printed line of the source"));

    // The two actions show the print and the printer setup dialogs.
    struct Case {
        QAction *action;
        const char *dialogClass;
    };
    for (const Case &c : std::vector<Case>{{FWindow->acPrint, "QPrintDialog"}, {FWindow->acPrintOptions, "QPageSetupDialog"}}) {
        QString shown;
        // The zero timer fires inside the modal dialog's own event loop, records its class and
        // rejects it so trigger returns; with no modal widget shown stays empty and the check
        // fails.
        QTimer::singleShot(0, [&shown] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shown = QString::fromLatin1(modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
        });
        c.action->trigger();
        EXPECT_EQ(shown, QString::fromLatin1(c.dialogClass));
    }
}

TEST_F(SourceEditorTest, HelpShowsTheSourceWindowsChapterOffline)
{
    // No program on this desktop opens web pages: the help needs none.
    FWindow->btnEnglish->click();
    FWindow->btnHelp->click();
    // The help window is a child of the source window; the pointer is taken once and used after
    // the second click, so that click must reuse the same window.
    auto *help = FWindow->findChild<TfrmHelp *>();
    ASSERT_NE(help, nullptr);
    // The English chapter is loaded from the resources at its source anchor, with no browser
    // involved.
    EXPECT_EQ(help->tbPage->source(), QUrl("qrc:/help/en/details.html#source"));
    FWindow->btnGerman->click();
    FWindow->btnHelp->click();
    EXPECT_EQ(help->tbPage->source(), QUrl("qrc:/help/de/details.html#source"));
    // The German chapter's own title shows the page was really loaded.
    EXPECT_EQ(help->tbPage->documentTitle(), "Detailfenster");
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(SourceEditorTest, EveryHighlightingHasItsScreenshot)
{
    struct Case {
        const char *name;
        QString url;
        QString source;
        TSourceLanguage language;
    };
    const std::vector<Case> cases = {
        {"html", "http://127.0.0.1/index.html",
         "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n  <title>Quillet</title>\n  <!-- a comment -->\n"
         "  <link rel=\"stylesheet\" href=\"/style.css\">\n</head>\n<body>\n  <a href=\"/a.html\">A page</a>\n"
         "  <script>var x = 1;</script>\n</body>\n</html>\n",
         slHTML},
        {"javascript", "http://127.0.0.1/app.js",
         "// Counts the links\nfunction count(list) {\n  let n = 0;\n  for (const a of list) n += 1;\n"
         "  return \"links: \" + n;\n}\n",
         slJavaScript},
        {"css", "http://127.0.0.1/style.css",
         "/* layout */\nbody { color: #333; margin: 0 auto; }\na:hover { text-decoration: underline; }\n", slCSS},
        {"sql", "http://127.0.0.1/dump.sql",
         "-- the pages\nSELECT ID, URL FROM AnalyseResultURLTable WHERE HTTPSTATUS = 404 ORDER BY ID;\n", slSQL},
        {"xml", "http://127.0.0.1/sitemap.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
         "  <url><loc>http://127.0.0.1/</loc></url>\n</urlset>\n",
         slXML},
        {"php", "http://127.0.0.1/index.php",
         "<html>\n<body>\n<?php\n  $title = \"Quillet\";\n  echo \"<h1>\" . $title . \"</h1>\";\n?>\n</body>\n</html>\n",
         slPHP},
        {"perl", "http://127.0.0.1/cgi-bin/run.cgi",
         "#!/usr/bin/perl\nuse strict;\nmy $count = 3;\nprint \"Links: $count\\n\"; # say it\n", slPerl},
    };
    // Each case's URL name picks the highlighting, and every language gets its own screenshot.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FWindow->ShowSource(c.source, c.url);
        EXPECT_EQ(FWindow->Language(), c.language);
        Screenshot(QStringLiteral("source-") + QString::fromLatin1(c.name));
    }
}

} // namespace

#include "tst_frmSourceCodeEditor.moc"
