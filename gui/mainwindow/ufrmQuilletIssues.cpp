// The main window's Issues view: a dock below the result list that shows the
// site audit of the crawl shown. Choosing an issue type filters the list to
// its URLs; a double-click on a URL of the view opens its link data window.

#include "mainwindow/ufrmQuillet.h"

#include "audit/uIssuesView.h"
#include "engine/uDomainCrawler32.h"
#include "mainwindow/uResultFilterBar.h"
#include "mainwindow/uResultViewModel.h"

#include <QDockWidget>

#include <tuple>

void TfrmQuillet::CreateIssuesView()
{
    dwIssues = new QDockWidget(this);
    dwIssues->setObjectName(QStringLiteral("dwIssues"));
    dwIssues->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
    dwIssues->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    FIssuesView = new TIssuesView(dwIssues);
    dwIssues->setWidget(FIssuesView);
    addDockWidget(Qt::BottomDockWidgetArea, dwIssues);
    // Hidden until asked for: the list keeps the whole window.
    dwIssues->hide();
    connect(acShowIssues, &QAction::toggled, dwIssues, &QWidget::setVisible);
    // Its shortcut works wherever the window's focus is, whichever page is shown.
    addAction(acShowIssues);
    connect(dwIssues, &QDockWidget::visibilityChanged, this, [this](bool) {
        // A tabbed-away dock is not visible either; the action follows whether it is open.
        acShowIssues->setChecked(!dwIssues->isHidden());
    });

    connect(FIssuesView, &TIssuesView::IssueURLsSelected, this,
            [this](const QString &caption, const QSet<QString> &urls) { FFilterBar->SetURLSet(caption, urls); });
    connect(FIssuesView, &TIssuesView::IssueSelectionCleared, this, [this] { FFilterBar->ClearURLSet(); });
    connect(FFilterBar, &TResultFilterBar::URLSetCleared, FIssuesView, &TIssuesView::ClearSelection);
    connect(FIssuesView, &TIssuesView::OpenLinkData, this, &TfrmQuillet::ShowLinkDataOfURL);
}

void TfrmQuillet::StartAudit()
{
    // Audited once the crawl is complete and its file written.
    if (Crawler().FStatus != csIdle || FShownFile.isEmpty() || FResultModel->RecordCount() == 0)
        return;
    FIssuesView->StartAudit(FShownFile, Crawler().FDatabasePassword, TAuditThresholds::FromSettings(*AppSettings));
}

bool TfrmQuillet::AuditLimitsDiffer(const TAuditThresholds &a, const TAuditThresholds &b)
{
    const auto fields = [](const TAuditThresholds &t) {
        return std::tie(t.TitleMinLength, t.TitleMaxLength, t.DescriptionMinLength, t.DescriptionMaxLength,
                        t.MaxClickDepth, t.SlowPageMilliseconds, t.LargePageBytes, t.LargeImageBytes);
    };
    return fields(a) != fields(b);
}

void TfrmQuillet::ApplyIssuesViewTexts()
{
    if (!FIssuesView)
        return;
    dwIssues->setWindowTitle(tr("Issues"));
    FIssuesView->ApplyTexts();
}

void TfrmQuillet::ShowLinkDataOfURL(const QString &url)
{
    if (Busy() || Crawler().FStatus != csIdle || url.isEmpty())
        return;
    // A URL without a record of the list is looked up by its text.
    qint64 id = -1;
    QString mimeType;
    if (Crawler().ResultURLDictionary) {
        std::lock_guard lock(Crawler().ResultURLDictionary->Lock);
        if (const TURLNodeTreeData *record = Crawler().ResultURLDictionary->Find(url)) {
            id = record->DataSetID;
            mimeType = record->URLMimeType;
        }
    }
    ShowLinkData(id, url, mimeType);
}
