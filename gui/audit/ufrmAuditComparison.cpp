/*
 * Dialog showing how two audits differ: an upper list with, per issue type, the number of new,
 * fixed and unchanged findings, and a lower sortable list of per-URL field changes with their
 * before and after values. SetComparison copies the comparison, keeps both audit results and goes
 * through ApplyTexts, which sets every caption and then calls Fill, so a language change and new
 * data take the same path. The older and newer results tell an empty value apart from a URL the
 * crawl did not contain, and the newer one decides which URLs can open link data.
 */
#include "audit/ufrmAuditComparison.h"

#include "audit/uAuditIssueTree.h"
#include "artwork/uQuilletArtwork.h"

#include <QHBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The compared fields as the comparison names them, and their captions.
struct TFieldText
{
    // Matched against a change's Field in Fill; a field not listed here is shown under its own
    // name.
    const char *Field;
    const char *Text;
};
const TFieldText FieldTexts[] = {
    {"status", QT_TRANSLATE_NOOP("TfrmAuditComparison", "Status")},
    {"title", QT_TRANSLATE_NOOP("TfrmAuditComparison", "Title")},
    {"description", QT_TRANSLATE_NOOP("TfrmAuditComparison", "Description")},
    {"canonical", QT_TRANSLATE_NOOP("TfrmAuditComparison", "Canonical")},
    {"indexability", QT_TRANSLATE_NOOP("TfrmAuditComparison", "Indexability")},
};

} // namespace

TfrmAuditComparison::TfrmAuditComparison(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAuditComparison"));
    setWindowIcon(QuilletIcon());
    auto *layout = new QVBoxLayout(this);
    lblFiles = new QLabel(this);
    lblFiles->setObjectName(QStringLiteral("lblFiles"));
    lblFiles->setWordWrap(true);
    lblFiles->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblFiles);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *issues = new QWidget(splitter);
    auto *issuesLayout = new QVBoxLayout(issues);
    issuesLayout->setContentsMargins(0, 0, 0, 0);
    lblIssues = new QLabel(issues);
    issuesLayout->addWidget(lblIssues);
    tvIssueChanges = new QTreeWidget(issues);
    tvIssueChanges->setObjectName(QStringLiteral("tvIssueChanges"));
    tvIssueChanges->setRootIsDecorated(false);
    tvIssueChanges->setColumnCount(4);
    tvIssueChanges->header()->setStretchLastSection(false);
    tvIssueChanges->header()->setSectionResizeMode(colIssue, QHeaderView::Stretch);
    for (int c : {colNew, colFixed, colUnchanged})
        tvIssueChanges->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    issuesLayout->addWidget(tvIssueChanges);

    auto *changes = new QWidget(splitter);
    auto *changesLayout = new QVBoxLayout(changes);
    changesLayout->setContentsMargins(0, 0, 0, 0);
    lblChanges = new QLabel(changes);
    changesLayout->addWidget(lblChanges);
    tvURLChanges = new QTreeWidget(changes);
    tvURLChanges->setObjectName(QStringLiteral("tvURLChanges"));
    tvURLChanges->setRootIsDecorated(false);
    tvURLChanges->setColumnCount(4);
    tvURLChanges->setSortingEnabled(true);
    tvURLChanges->header()->setSectionResizeMode(QHeaderView::Interactive);
    changesLayout->addWidget(tvURLChanges);
    connect(tvURLChanges, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only the crawl shown has the URL's link data.
        const QString url = item->text(colURL);
        if (FNewer && FNewer->Pages.count(url))
            emit OpenLinkData(url);
    });
    splitter->addWidget(issues);
    splitter->addWidget(changes);
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    // The help button comes from the window language helper; only its icon is set here.
    btnHelp = FWindowLanguage.CreateHelpButton<QToolButton>(this);
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Close rejects the dialog.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(900, 620);
    ApplyTexts();
}

void TfrmAuditComparison::SetComparison(const TAuditComparison &comparison, std::shared_ptr<const TAuditResult> older,
                                        std::shared_ptr<const TAuditResult> newer)
{
    // The comparison is copied, so the window keeps its data even after the caller's object is
    // gone.
    FComparison = comparison;
    FOlder = std::move(older);
    FNewer = std::move(newer);
    ApplyTexts();
}

void TfrmAuditComparison::Fill()
{
    tvIssueChanges->clear();
    for (const TAuditIssueComparison &c : FComparison.Issues) {
        auto *item = new QTreeWidgetItem(tvIssueChanges);
        item->setIcon(colIssue, TAuditIssueTree::SeverityIcon(c.Type->Severity));
        item->setText(colIssue, AuditTitle(*c.Type));
        item->setText(colNew, QString::number(c.New.size()));
        item->setText(colFixed, QString::number(c.Fixed.size()));
        item->setText(colUnchanged, QString::number(c.Unchanged));
        for (int col : {colNew, colFixed, colUnchanged})
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // A type with nothing new, nothing fixed and nothing unchanged is greyed in every column.
        if (c.New.empty() && c.Fixed.empty() && c.Unchanged == 0)
            for (int col = 0; col < 4; ++col)
                item->setForeground(col, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    // Sorting is turned off while rows are added so that setText does not move rows half filled;
    // afterwards the list is sorted by URL again.
    tvURLChanges->setSortingEnabled(false);
    tvURLChanges->clear();
    const QString absent = tr("(not crawled)"), empty = tr("(empty)");
    // An empty value reads "(empty)" when that crawl has the page and "(not crawled)" otherwise,
    // so a URL found only in the newer crawl shows "(not crawled)" under Before.
    const auto shown = [&](const std::shared_ptr<const TAuditResult> &audit, const QString &url, const QString &value) {
        if (!value.isEmpty())
            return value;
        return audit && audit->Pages.count(url) ? empty : absent;
    };
    for (const TAuditURLChange &c : FComparison.Changes) {
        auto *item = new QTreeWidgetItem(tvURLChanges);
        QString field = c.Field;
        for (const TFieldText &f : FieldTexts)
            if (c.Field == QLatin1String(f.Field))
                field = tr(f.Text);
        item->setText(colURL, c.URL);
        item->setText(colField, field);
        // Indexability is a word of the comparison's own: shown in the language of the window.
        const auto value = [&](const QString &v) {
            if (c.Field != QLatin1String("indexability"))
                return v;
            // Values other than these two words pass through unchanged.
            return v == QLatin1String("indexable") ? tr("indexable") : v == QLatin1String("noindex") ? tr("noindex") : v;
        };
        item->setText(colBefore, shown(FOlder, c.URL, value(c.Before)));
        item->setText(colAfter, shown(FNewer, c.URL, value(c.After)));
        // Each cell also gets its text as a tooltip, because the column widths below cut long
        // values off.
        for (int col = 0; col < 4; ++col)
            item->setToolTip(col, item->text(col));
    }
    tvURLChanges->setSortingEnabled(true);
    tvURLChanges->sortByColumn(colURL, Qt::AscendingOrder);
    for (int col = 0; col < 4; ++col)
        tvURLChanges->resizeColumnToContents(col);
    // Columns first fit their contents, then the URL column is capped at 360 pixels and the before
    // and after columns at 220.
    tvURLChanges->setColumnWidth(colURL, std::min(tvURLChanges->columnWidth(colURL), 360));
    for (int col : {colBefore, colAfter})
        tvURLChanges->setColumnWidth(col, std::min(tvURLChanges->columnWidth(col), 220));
}

void TfrmAuditComparison::ApplyTexts()
{
    setWindowTitle(tr("Comparison with an earlier crawl"));
    // Only the file names go in the label; the full paths are in its tooltip.
    const QString olderFile = FOlder ? FOlder->FileName : QString(), newerFile = FNewer ? FNewer->FileName : QString();
    lblFiles->setText(tr("Earlier crawl: %1\nThis crawl: %2")
                          .arg(QFileInfo(olderFile).fileName(), QFileInfo(newerFile).fileName()));
    lblFiles->setToolTip(olderFile + QLatin1Char('\n') + newerFile);
    btnClose->setText(tr("Close"));
    btnHelp->setToolTip(tr("Help"));
    lblIssues->setText(tr("Issues since the earlier crawl:"));
    lblChanges->setText(tr("What changed per URL:"));
    tvIssueChanges->setHeaderLabels({tr("Issue"), tr("New"), tr("Fixed"), tr("Unchanged")});
    tvURLChanges->setHeaderLabels({tr("URL"), tr("Changed"), tr("Before"), tr("After")});
    // Fill runs last so that the rows use the texts of the current language.
    Fill();
}
