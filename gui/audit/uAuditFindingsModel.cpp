/*
 * Shows one audit issue's findings to Qt views. SetIssue resets the model, and every read goes
 * through Finding, which checks the row, so no issue means no rows and empty data. The shared
 * audit keeps the issue pointer's target alive.
 */
#include "audit/uAuditFindingsModel.h"

void TAuditFindingsModel::SetIssue(std::shared_ptr<const TAuditResult> audit, const TAuditIssue *issue)
{
    beginResetModel();
    FAudit = std::move(audit);
    // An issue passed without an audit is stored as nullptr, which makes the row count 0.
    FIssue = FAudit ? issue : nullptr;
    endResetModel();
}

const TAuditFinding *TAuditFindingsModel::Finding(int row) const
{
    if (!FIssue || row < 0 || size_t(row) >= FIssue->Findings.size())
        return nullptr;
    return &FIssue->Findings[size_t(row)];
}

QString TAuditFindingsModel::URLAt(const QModelIndex &index) const
{
    const TAuditFinding *f = Finding(index.row());
    if (!f)
        return QString();
    // In the link layout only column 0 names the linking page; every other column gives the target
    // URL.
    return IsLinkList() && index.column() == colLinkingPage ? f->LinkingPage : f->URL;
}

void TAuditFindingsModel::HeaderTextsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TAuditFindingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !FIssue ? 0 : int(FIssue->Findings.size());
}

int TAuditFindingsModel::columnCount(const QModelIndex &parent) const
{
    // Four columns for a link issue and two otherwise; tables have no child rows.
    return parent.isValid() ? 0 : IsLinkList() ? 4 : 2;
}

QVariant TAuditFindingsModel::data(const QModelIndex &index, int role) const
{
    const TAuditFinding *f = Finding(index.row());
    if (!f || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    if (IsLinkList()) {
        switch (index.column()) {
        case colLinkingPage:
            return f->LinkingPage;
        case colLinkTarget:
            return f->URL;
        case colAnchor:
            return f->Anchor;
        case colLinkDetail:
            return f->Detail;
        }
        return QVariant();
    }
    // In the plain layout column 0 is the URL and every other column the detail.
    return index.column() == colURL ? f->URL : f->Detail;
}

QVariant TAuditFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (IsLinkList()) {
        const char *const texts[] = {QT_TR_NOOP("Linking page"), QT_TR_NOOP("Target"), QT_TR_NOOP("Anchor"),
                                     QT_TR_NOOP("Detail")};
        // The texts are only marked for translation; tr translates them on each call, so
        // HeaderTextsChanged's signal picks up a new language.
        return section >= 0 && section < 4 ? tr(texts[section]) : QVariant();
    }
    return section == colURL ? tr("URL") : section == colDetail ? tr("Detail") : QVariant();
}
