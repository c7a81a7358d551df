/*
 * Fills a three-column tree from a shared audit result, with one bold top-level row per severity
 * that has issues and each issue as a child row. Each row stores its index into the audit's Issues
 * (or -1) and its severity as item data. SetAudit and ApplyTexts both rebuild through Fill. Fill
 * remembers the selected issue by its type key, or the selected severity row, and selects the
 * matching row again after the rebuild. SelectedIssue, SelectedSeverity and ItemOf read the stored
 * index back and check it against the current audit before using it.
 */
#include "audit/uAuditIssueTree.h"

#include "common/uWindowLanguage.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

namespace {

constexpr int IssueRole = Qt::UserRole;        // index into the audit's issues; -1 on a severity row
constexpr int SeverityRole = Qt::UserRole + 1; // the row's severity

// Looked up by int(severity) in SeverityGroupText, so the order here must follow the severity
// values 0 to 2. QT_TRANSLATE_NOOP only marks the strings for translation; tr translates them when
// they are shown.
const char *const SeverityGroupTexts[] = {QT_TRANSLATE_NOOP("TAuditIssueTree", "Errors"),
                                          QT_TRANSLATE_NOOP("TAuditIssueTree", "Warnings"),
                                          QT_TRANSLATE_NOOP("TAuditIssueTree", "Notices")};

// German for a German window and English for every other language; Fill uses it for the digit
// grouping and decimal mark of the counts and shares.
QLocale ShownLocale()
{
    return TWindowLanguage::CurrentLanguage() == lIdGerman ? QLocale(QLocale::German) : QLocale(QLocale::English);
}

} // namespace

TAuditIssueTree::TAuditIssueTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvIssues"));
    setColumnCount(3);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With the last section not stretching, the issue column takes all spare width while the URL
    // and share columns stay as wide as their contents.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(colIssue, QHeaderView::Stretch);
    header()->setSectionResizeMode(colURLs, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(colShare, QHeaderView::ResizeToContents);
    ApplyTexts();
}

QIcon TAuditIssueTree::SeverityIcon(TAuditSeverity severity)
{
    // Indexed by the severity's int value in the same order as SeverityGroupTexts, so the severity
    // must be 0, 1 or 2.
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_MessageBoxInformation};
    return QApplication::style()->standardIcon(pixmaps[int(severity)]);
}

QString TAuditIssueTree::SeverityGroupText(TAuditSeverity severity)
{
    return tr(SeverityGroupTexts[int(severity)]);
}

void TAuditIssueTree::SetAudit(std::shared_ptr<const TAuditResult> audit)
{
    // Fill runs for nullptr too, which leaves the tree empty.
    FAudit = std::move(audit);
    Fill();
}

void TAuditIssueTree::Fill()
{
    // The selection is read before clear(), because clear() deletes the items that SelectedIssue
    // and SelectedSeverity look at.
    const TAuditIssue *selected = SelectedIssue();
    const QString selectedKey = selected ? QString::fromLatin1(selected->Type->Key) : QString();
    TAuditSeverity selectedSeverity{};
    const bool severitySelected = SelectedSeverity(selectedSeverity);
    // blockSignals returns the earlier state, which is restored right after, so only clear()
    // itself raises no itemSelectionChanged; the later setCurrentItem does notify.
    const bool blocked = blockSignals(true);
    clear();
    blockSignals(blocked);
    if (!FAudit)
        return;
    const QLocale locale = ShownLocale();
    // Both arrays are indexed by severity. Group rows are made lazily, so a severity without
    // issues gets no row, and groups appear in the order in which their first issue comes.
    QTreeWidgetItem *groups[3] = {};
    int typesFound[3] = {};
    QTreeWidgetItem *reselect = nullptr;
    for (size_t i = 0; i < FAudit->Issues.size(); ++i) {
        const TAuditIssue &issue = FAudit->Issues[i];
        const int severity = int(issue.Type->Severity);
        if (!groups[severity]) {
            groups[severity] = new QTreeWidgetItem(this);
            // -1 marks a severity row: SelectedIssue rejects it and SelectedSeverity requires it.
            groups[severity]->setData(0, IssueRole, -1);
            groups[severity]->setData(0, SeverityRole, severity);
            groups[severity]->setIcon(colIssue, SeverityIcon(issue.Type->Severity));
            QFont bold = groups[severity]->font(colIssue);
            bold.setBold(true);
            groups[severity]->setFont(colIssue, bold);
            if (severitySelected && int(selectedSeverity) == severity)
                reselect = groups[severity];
        }
        auto *item = new QTreeWidgetItem(groups[severity]);
        item->setData(0, IssueRole, int(i));
        item->setData(0, SeverityRole, severity);
        item->setIcon(colIssue, SeverityIcon(issue.Type->Severity));
        item->setText(colIssue, AuditTitle(*issue.Type));
        item->setToolTip(colIssue, AuditTitle(*issue.Type));
        item->setTextAlignment(colURLs, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(colShare, Qt::AlignRight | Qt::AlignVCenter);
        // An issue the result file cannot judge shows "n/a" in both number columns and is greyed,
        // and it adds nothing to its group's count.
        if (!issue.Available) {
            item->setText(colURLs, tr("n/a"));
            item->setText(colShare, tr("n/a"));
            item->setToolTip(colURLs, tr("The result file does not hold what this check needs."));
            item->setForeground(colIssue, palette().brush(QPalette::Disabled, QPalette::Text));
        } else {
            const qint64 urls = issue.URLCount();
            item->setText(colURLs, locale.toString(urls));
            // Percent of all crawled URLs: 30 of 400 gives 7.5, shown as "7.5 %" (German "7,5 %").
            // A URLTotal of 0 gives 0.0 instead of a division by zero.
            const double share = FAudit->URLTotal > 0 ? 100.0 * double(urls) / double(FAudit->URLTotal) : 0.0;
            item->setText(colShare, locale.toString(share, 'f', 1) + QStringLiteral(" %"));
            // typesFound counts issue types with at least one URL, not URLs; a type with none is
            // greyed in all three columns.
            if (urls > 0)
                ++typesFound[severity];
            else
                for (int c = 0; c < 3; ++c)
                    item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
        }
        // Matching by key rather than by index keeps the same type selected even when the new
        // audit lists its issues in another order.
        if (!selectedKey.isEmpty() && selectedKey == QLatin1String(issue.Type->Key))
            reselect = item;
    }
    // For example, "Warnings (2)" when two warning types affect at least one URL.
    for (int s = 0; s < 3; ++s)
        if (groups[s])
            groups[s]->setText(colIssue, tr("%1 (%2)").arg(SeverityGroupText(TAuditSeverity(s))).arg(typesFound[s]));
    expandAll();
    if (reselect)
        setCurrentItem(reselect);
}

const TAuditIssue *TAuditIssueTree::SelectedIssue() const
{
    const QTreeWidgetItem *item = currentItem();
    // A current item that is not selected, as after clearSelection, counts as no selection.
    if (!FAudit || !item || !item->isSelected())
        return nullptr;
    const int index = item->data(0, IssueRole).toInt();
    // The stored index is checked against the current Issues so that a stale row never indexes out
    // of range.
    return index >= 0 && size_t(index) < FAudit->Issues.size() ? &FAudit->Issues[size_t(index)] : nullptr;
}

bool TAuditIssueTree::SelectedSeverity(TAuditSeverity &severity) const
{
    const QTreeWidgetItem *item = currentItem();
    // A non-negative index means an issue row, which is not a severity row.
    if (!FAudit || !item || !item->isSelected() || item->data(0, IssueRole).toInt() >= 0)
        return false;
    severity = TAuditSeverity(item->data(0, SeverityRole).toInt());
    return true;
}

QTreeWidgetItem *TAuditIssueTree::ItemOf(const QString &key) const
{
    if (!FAudit)
        return nullptr;
    // QTreeWidgetItemIterator needs a non-const tree, hence the const_cast. It visits every row in
    // pre-order; severity rows are skipped by their -1 index.
    for (QTreeWidgetItemIterator it(const_cast<TAuditIssueTree *>(this)); *it; ++it) {
        const int index = (*it)->data(0, IssueRole).toInt();
        if (index >= 0 && size_t(index) < FAudit->Issues.size() &&
            key == QLatin1String(FAudit->Issues[size_t(index)].Type->Key))
            return *it;
    }
    return nullptr;
}

void TAuditIssueTree::ApplyTexts()
{
    // The tree is rebuilt because the group captions, "n/a" and its tooltip come from tr.
    setHeaderLabels({tr("Issue"), tr("URLs"), tr("Share")});
    headerItem()->setToolTip(colShare, tr("Share of the crawl's URLs"));
    Fill();
}
