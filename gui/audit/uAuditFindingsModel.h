#pragma once
// The findings of one issue type as a table: for a link issue the linking
// page, the target, the anchor and the detail; for any other the URL and the
// detail. It keeps the audit it shows alive (the findings are not copied).

#include "audit/uSiteAudit.h"

#include <QAbstractTableModel>

#include <memory>

class TAuditFindingsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the findings of issue (a part of audit); nullptr shows none.
    void SetIssue(std::shared_ptr<const TAuditResult> audit, const TAuditIssue *issue);
    const TAuditIssue *Issue() const { return FIssue; }
    bool IsLinkList() const { return FIssue && FIssue->Type->Kind == TAuditKind::Link; }
    const TAuditFinding *Finding(int row) const;
    // The URL a cell names: the linking page in its column, the finding's URL elsewhere.
    QString URLAt(const QModelIndex &index) const;
    // Column positions of the two layouts.
    enum { colLinkingPage = 0, colLinkTarget = 1, colAnchor = 2, colLinkDetail = 3 };
    enum { colURL = 0, colDetail = 1 };

    // Say that the header texts changed (the language was switched).
    void HeaderTextsChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TAuditResult> FAudit;
    const TAuditIssue *FIssue = nullptr;
};
