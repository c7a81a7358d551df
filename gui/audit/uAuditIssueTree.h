#pragma once
// The issue types of an audit as a tree grouped by severity: each type with
// its severity's icon, the number of URLs it affects and their share of the
// crawl's URLs; a type the file cannot tell ("not available") shows "n/a".

#include "audit/uSiteAudit.h"

#include <QTreeWidget>

#include <memory>

class TAuditIssueTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum { colIssue = 0, colURLs = 1, colShare = 2 };

    explicit TAuditIssueTree(QWidget *parent = nullptr);

    // Shows the audit (nullptr: empty); the selection is kept by issue key.
    void SetAudit(std::shared_ptr<const TAuditResult> audit);
    // The issue of the selected row; nullptr for a severity row or none.
    const TAuditIssue *SelectedIssue() const;
    // The severity of the selected severity row; false when none is selected.
    bool SelectedSeverity(TAuditSeverity &severity) const;
    // The row of an issue type by its key (tests, selection).
    QTreeWidgetItem *ItemOf(const QString &key) const;
    void ApplyTexts();

    static QIcon SeverityIcon(TAuditSeverity severity);
    // "Errors", "Warnings", "Notices": the caption of a severity's row.
    static QString SeverityGroupText(TAuditSeverity severity);

private:
    void Fill();
    std::shared_ptr<const TAuditResult> FAudit;
};
