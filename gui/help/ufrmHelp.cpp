/*
 * Shows the help manual: a contents list beside a text browser, which loads pages from
 * qrc:/help/<de|en>/<name>.html. ShowHelp reuses the help window that is a direct child of the
 * opener, or makes a new one. ShowPage then sets the language, retranslates and loads the page.
 * The browser's sourceChanged signal keeps the contents selection and the title in step. Row i of
 * the contents list and entry i of PageNames stand for the same page.
 */
#include "help/ufrmHelp.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString LanguageFolder(TLanguageID language)
{
    // German gives "de"; any other language gives "en".
    return language == lIdGerman ? QStringLiteral("de") : QStringLiteral("en");
}

// The title of each page in the contents, as in PageNames().
QStringList PageTitles()
{
    return {TfrmHelp::tr("Overview"),      TfrmHelp::tr("The main window"), TfrmHelp::tr("Settings"),
            TfrmHelp::tr("Detail windows"), TfrmHelp::tr("Reports"),        TfrmHelp::tr("Issues"),
            TfrmHelp::tr("Export and downloads"), TfrmHelp::tr("Command line")};
}

} // namespace

const QStringList &TfrmHelp::PageNames()
{
    // Built once; the first entry is the home page and the fallback of PageURL.
    static const QStringList names = {QStringLiteral("index"),   QStringLiteral("mainwindow"),
                                      QStringLiteral("settings"), QStringLiteral("details"),
                                      QStringLiteral("reports"), QStringLiteral("audit"),
                                      QStringLiteral("export"),  QStringLiteral("commandline")};
    return names;
}

QUrl TfrmHelp::PageURL(TLanguageID language, const QString &page)
{
    // A page may carry an anchor after the first '#'. For example, "settings#proxy" in English
    // gives qrc:/help/en/settings.html#proxy, while "foo#bar" gives index.html without a fragment.
    const QString name = page.section(QLatin1Char('#'), 0, 0);
    const QString fragment = page.section(QLatin1Char('#'), 1);
    QUrl url(QStringLiteral("qrc:/help/%1/%2.html")
                 .arg(LanguageFolder(language), PageNames().contains(name) ? name : PageNames().first()));
    if (!fragment.isEmpty() && PageNames().contains(name))
        url.setFragment(fragment);
    return url;
}

// Qt::Window makes it a separate top-level window even with a parent.
TfrmHelp::TfrmHelp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    resize(900, 640);

    btnBack = new QToolButton(this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    btnForward = new QToolButton(this);
    btnForward->setObjectName(QStringLiteral("btnForward"));
    btnForward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    btnHome = new QToolButton(this);
    btnHome->setObjectName(QStringLiteral("btnHome"));
    btnHome->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    for (QToolButton *b : {btnBack, btnForward, btnHome})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addWidget(btnForward);
    buttons->addWidget(btnHome);
    buttons->addStretch();

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    lblContents = new QLabel(left);
    lblContents->setObjectName(QStringLiteral("lblContents"));
    lbContents = new QListWidget(left);
    lbContents->setObjectName(QStringLiteral("lbContents"));
    leftLayout->addWidget(lblContents);
    leftLayout->addWidget(lbContents);

    tbPage = new QTextBrowser(this);
    tbPage->setObjectName(QStringLiteral("tbPage"));
    // Pages of the manual open here, addresses of other sites in the browser.
    tbPage->setOpenExternalLinks(true);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(tbPage);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 700});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split);

    connect(btnBack, &QToolButton::clicked, tbPage, &QTextBrowser::backward);
    connect(btnForward, &QToolButton::clicked, tbPage, &QTextBrowser::forward);
    connect(btnHome, &QToolButton::clicked, this, [this] { ShowPage(FLanguage, PageNames().first()); });
    // Back and Forward follow the browser's history; both start disabled because there is none
    // yet.
    connect(tbPage, &QTextBrowser::backwardAvailable, btnBack, &QToolButton::setEnabled);
    connect(tbPage, &QTextBrowser::forwardAvailable, btnForward, &QToolButton::setEnabled);
    // The signal comes before source() answers the new page.
    connect(tbPage, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        // Uses the passed URL, since source() does not answer the new page yet.
        MarkContents(url);
        setWindowTitle(tr("Quillet Help") + QStringLiteral(" - ") + tbPage->documentTitle());
    });
    connect(lbContents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ShowPage(FLanguage, PageNames().value(lbContents->row(item))); });
    btnBack->setEnabled(false);
    btnForward->setEnabled(false);
    ApplyTexts();
}

void TfrmHelp::ShowPage(TLanguageID language, const QString &page)
{
    // Compared before FLanguage is overwritten.
    const bool switched = language != FLanguage;
    FLanguage = language;
    ApplyTexts();
    tbPage->setSource(PageURL(language, page));
    // Back never leads into the other language.
    if (switched)
        tbPage->clearHistory();
}

void TfrmHelp::ApplyTexts()
{
    btnBack->setText(tr("Back"));
    btnForward->setText(tr("Forward"));
    btnHome->setText(tr("Overview"));
    lblContents->setText(tr("Contents"));
    const QStringList titles = PageTitles();
    // The first call fills the empty list; later calls rename the items in place.
    if (lbContents->count() != titles.size()) {
        lbContents->clear();
        lbContents->addItems(titles);
    } else {
        for (int i = 0; i < titles.size(); ++i)
            lbContents->item(i)->setText(titles[i]);
    }
    // Before the first page the source is empty, so no row is marked.
    MarkContents(tbPage->source());
}

void TfrmHelp::MarkContents(const QUrl &page)
{
    const QString file = page.fileName();
    // For example, "settings.html" gives "settings", which is row 2; an unknown file gives -1,
    // which clears the selection.
    const int row = PageNames().indexOf(file.section(QLatin1Char('.'), 0, 0));
    // Blocks the list's signals while the row is set.
    const QSignalBlocker quiet(lbContents);
    lbContents->setCurrentRow(row);
}

TfrmHelp *ShowHelp(QWidget *opener, TLanguageID language, const QString &page)
{
    // With an opener, its help window is reused and only hidden on close. Without one, each call
    // makes a window that deletes itself when closed.
    TfrmHelp *help = opener ? opener->findChild<TfrmHelp *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new TfrmHelp(opener);
        if (!opener)
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->ShowPage(language, page);
    // Showing, raising and activating also brings a reused window to the front.
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}
