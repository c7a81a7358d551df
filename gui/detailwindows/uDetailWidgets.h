#pragma once
// Pieces the two detail windows share: value labels that show "-" until they
// get a value and shorten a long value with "…" (the whole value in their
// tooltip), link labels, list views filled in one go, captioned groups of
// values, and the window's bottom bar. User-interface thread only.

#include <QLabel>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QDialog;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TWindowLanguage;

class TValueLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TValueLabel(QWidget *parent = nullptr);

    // The value; "-" for an empty text. With asLink the value is a link that
    // opens in the desktop's browser.
    void SetValue(const QString &text, bool asLink = false);
    const QString &Value() const { return FValue; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowValue();

    QString FValue = QStringLiteral("-");
    bool FLink = false;
};

// A group of caption/value rows. Captions are set by the window's texts.
struct TValueGroup
{
    QGroupBox *Box = nullptr;
    QFormLayout *Layout = nullptr;
    std::vector<QLabel *> Captions;
    std::vector<TValueLabel *> Values;

    // Adds a row whose value label is named `name` (for the tests and the texts).
    TValueLabel *AddRow(const QString &name);
};
TValueGroup CreateValueGroup(QWidget *parent, const QString &name);

// A page's description line above its content.
QLabel *CreateDescriptionLabel(QWidget *parent);

// A flat list with the given number of columns.
QTreeWidget *CreateListView(QWidget *parent, const QString &name, int columns);
// Empties the list and fills it with the rows (one text per column), in one
// update; the columns are fitted to their contents when there are rows.
void FillListView(QTreeWidget *list, const std::vector<QStringList> &rows);
// Adds the rows at the end of the list (a list read a part at a time).
void AppendListRows(QTreeWidget *list, const std::vector<QStringList> &rows);
void SetListHeaders(QTreeWidget *list, const QStringList &headers);

// The bottom bar of a detail window with its actions: help and the language
// flags, then the URL in the browser, its source (stored or live, from a
// menu), the report, and Close. The window wires the actions to its data.
struct TDetailBar
{
    QToolButton *btnHelp = nullptr, *btnGerman = nullptr, *btnEnglish = nullptr, *btnShowURLSource = nullptr;
    QPushButton *btnOK = nullptr;
    QAction *acOpenURLinDefaultBrowser = nullptr, *acShowURLSource = nullptr, *acSourceFromDB = nullptr,
            *acSourceFromWEB = nullptr, *acGenerateReport = nullptr;

    // Creates the actions and the bar's controls in window (help and flags
    // through language; Close accepts the window) and returns the bar.
    QHBoxLayout *CreateDetailBar(QDialog *window, TWindowLanguage &language);
};
