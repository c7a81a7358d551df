#pragma once
// The comparison of the crawl shown with an earlier crawl of the site: per
// issue type how many findings are new, fixed and unchanged, and per URL what
// changed (status, title, description, canonical, indexability).

#include "audit/uAuditComparison.h"
#include "common/uWindowLanguage.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TfrmAuditComparison : public QDialog
{
    Q_OBJECT
public:
    enum { colIssue = 0, colNew = 1, colFixed = 2, colUnchanged = 3 };
    enum { colURL = 0, colField = 1, colBefore = 2, colAfter = 3 };

    explicit TfrmAuditComparison(QWidget *parent = nullptr);

    // The audits tell an empty value from a URL that one crawl did not have.
    void SetComparison(const TAuditComparison &comparison, std::shared_ptr<const TAuditResult> older,
                       std::shared_ptr<const TAuditResult> newer);
    void ApplyTexts();

    QLabel *lblFiles = nullptr;
    QLabel *lblIssues = nullptr;
    QLabel *lblChanges = nullptr;
    QTreeWidget *tvIssueChanges = nullptr;
    QTreeWidget *tvURLChanges = nullptr;
    QPushButton *btnClose = nullptr;
    QToolButton *btnHelp = nullptr;

signals:
    // A URL of the newer crawl was double-clicked: its link data are asked for.
    void OpenLinkData(const QString &url);

private:
    void Fill();
    TAuditComparison FComparison;
    std::shared_ptr<const TAuditResult> FOlder, FNewer;
    // Its help button; the language follows the main window's (ApplyTexts).
    TWindowLanguage FWindowLanguage{this, [] {}};
};
