#pragma once
// The settings dialog: a tree of topics on the left, one page per topic on
// the right, and the buttons Defaults, Apply, OK and Cancel. It edits the
// settings object AppSettings in memory (OK and Apply); the settings file is
// written when the main window closes. Which field each control edits is the
// table of uSettingsFormFields.h.
//
// Callers: create; BuildSettingsTree; LoadSettings; optionally
// SetSettingsMode; exec(); delete; then apply AppSettings->FCurrentLanguageID,
// which the dialog's flag buttons and its language page may have changed.

#include "settings/uAppSettingsObject.h"
#include "common/uWindowLanguage.h"
#include "settingsfields/uSettingsFormFields.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The topic a caller asks to show first.
enum TSettingsMode { smApplication, smReport, smProfile, smProject, smPingServer };

class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);

    void BuildSettingsTree();
    void LoadSettings();
    void SaveSettings();
    // Selects the topic of the mode as a click would; a topic this program
    // does not have leaves nothing selected and shows the empty page.
    void SetSettingsMode(TSettingsMode Mode);
    void SetLanguage(TLanguageID LanguageID) { FWindowLanguage.SetLanguage(LanguageID); }

    // The flags also set the language page, so that OK does not switch back.
    void btnGermanClick() { FWindowLanguage.FlagClick(lIdGerman); }
    void btnEnglishClick() { FWindowLanguage.FlagClick(lIdEnglish); }
    void btnDefaultsClick();
    void btnApplyClick();

    // The page on show.
    TSettingsPage CurrentPage() const;
    // The page a topic shows.
    QWidget *Page(TSettingsPage page) const { return FPages.value(page); }
    // The control of a table entry (uSettingsFormFields.h) by its name.
    QWidget *Control(const QString &name) const { return FControls.value(name); }

    // --- Topic nodes (nullptr where this program has no such topic) ----------
    QTreeWidgetItem *ProjectNode = nullptr;
    QTreeWidgetItem *ProjectAnalyseNode = nullptr;
    QTreeWidgetItem *AuditNode = nullptr;
    QTreeWidgetItem *ApplicationNode = nullptr;
    QTreeWidgetItem *LanguageNode = nullptr;
    QTreeWidgetItem *UpdateNode = nullptr;
    QTreeWidgetItem *ResultViewNode = nullptr;
    QTreeWidgetItem *NotificationNode = nullptr;
    QTreeWidgetItem *LOGOptions = nullptr;
    QTreeWidgetItem *AnalyserNode = nullptr;
    QTreeWidgetItem *ThreadingNode = nullptr;
    QTreeWidgetItem *HTTPConnectionNode = nullptr;
    QTreeWidgetItem *ProxySettingsNode = nullptr;
    QTreeWidgetItem *UserAgentNode = nullptr;
    QTreeWidgetItem *GEOIpInfoNode = nullptr;
    QTreeWidgetItem *ServicesNode = nullptr;
    QTreeWidgetItem *ProfileNode = nullptr;
    QTreeWidgetItem *ReportNode = nullptr;
    QTreeWidgetItem *RPCPingServerNode = nullptr;
    QTreeWidgetItem *HTTPPingServerNode = nullptr;

    // --- Controls that are more than a plain field ---------------------------
    QTreeWidget *tvSettings = nullptr;
    QStackedWidget *pcSettings = nullptr;
    QRadioButton *cbGermanLanguage = nullptr;
    QRadioButton *cbEnglishLanguage = nullptr;
    QRadioButton *cbNoUpdates = nullptr;
    QRadioButton *cbAutomaticUpdates = nullptr;
    QRadioButton *cbDailyCheck = nullptr;
    QRadioButton *cbWeeklyCheck = nullptr;
    QRadioButton *cbMonthlyCheck = nullptr;
    QLabel *lblLastUpdateValue = nullptr;
    QLabel *lblLastVersionValue = nullptr;
    QGroupBox *gbNotificationTypes = nullptr;
    QGroupBox *gbNotificationMethod = nullptr;
    QLineEdit *edCurrentUserAgent = nullptr;
    QListWidget *lbUserAgent = nullptr;
    QPushButton *btnCreateIPInfoDBAccount = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnDefaults = nullptr;
    QToolButton *btnHelp = nullptr;
    QToolButton *btnGerman = nullptr;
    QToolButton *btnEnglish = nullptr;

    // The geo service's registration page.
    QString FIPInfoDBRegistrationPage = QStringLiteral("https://www.ipinfodb.com/register");

protected:
    void showEvent(QShowEvent *e) override;

private:
    void CreateControls();
    QWidget *CreatePage(TSettingsPage page);
    void FillAnalysePage(QWidget *page);
    void FillLanguagePage(QWidget *page);
    void FillUpdatesPage(QWidget *page);
    void FillResultViewPage(QWidget *page);
    void FillNotificationsPage(QWidget *page);
    void FillLOGPage(QWidget *page);
    void FillThreadingPage(QWidget *page);
    void FillHTTPConnectionPage(QWidget *page);
    void FillProxyPage(QWidget *page);
    void FillUserAgentPage(QWidget *page);
    void MarkCurrentUserAgent();
    void FillGEOIpPage(QWidget *page);
    void FillServicesPage(QWidget *page);
    void FillAuditPage(QWidget *page);
    void FillTopicPage(QWidget *page, TSettingsPage topic);
    // A control of the table, registered under its name and tracked for changes.
    template <class T> T *Register(T *control, const char *name);
    QLabel *Caption(QWidget *parent, const char *name);
    void ApplyTexts();
    void ShowPageOf(QTreeWidgetItem *node);
    QTreeWidgetItem *NodeOfPage(TSettingsPage page) const;
    QVariant ControlValue(const TSettingsField &field) const;
    void SetControlValue(const TSettingsField &field, const QVariant &value);
    void UpdateDependentControls();
    void SettingsChanged();

    QHash<int, QWidget *> FPages;
    QHash<int, QLabel *> FPageTitles;
    QHash<int, QLabel *> FTopicLinks;
    QHash<QString, QWidget *> FControls;
    QHash<QString, QLabel *> FCaptions;
    QHash<QString, QButtonGroup *> FChoiceGroups;
    QLabel *FNothingSelectedText = nullptr;
    bool FLoading = true; // controls are being filled: no change to track
    TWindowLanguage FWindowLanguage{this, [this] { ApplyTexts(); }};
};
