/*
 * Builds the shared parts of the detail windows. TValueLabel keeps its full value in FValue and
 * redraws a one-line, elided copy whenever the value or the width changes. TValueGroup pairs
 * caption and value labels in a form layout, and the list helpers create, fill and size flat tree
 * widgets. TDetailBar assembles the bottom bar from TWindowLanguage's buttons and actions, which
 * the window connects itself.
 */
#include "detailwindows/uDetailWidgets.h"

#include "common/uGlobalUIRoutines.h"
#include "common/uWindowLanguage.h"

#include <QAction>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QAction *DetailAction(const char *name, const char *iconName, QWidget *window)
{
    // The text is left empty for the window's texts to fill. A missing theme icon gives an empty
    // icon, and the window becomes the action's parent.
    auto *action = new QAction(iconName ? QIcon::fromTheme(QString::fromLatin1(iconName)) : QIcon(), QString(), window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QToolButton *ActionButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The button takes its icon, text and tooltip from the action and triggers the action when
    // clicked.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TValueLabel::TValueLabel(QWidget *parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // The Ignored horizontal policy lets the form layout give the label any width, so a long value
    // is elided instead of widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(this, &QLabel::linkActivated, this, [](const QString &url) { OpenURL(url, false); });
    ShowValue();
}

void TValueLabel::SetValue(const QString &text, bool asLink)
{
    FValue = text.isEmpty() ? QStringLiteral("-") : text;
    // An empty text shows "-" but never as a link, so the dash cannot be clicked.
    FLink = asLink && !text.isEmpty();
    ShowValue();
}

QSize TValueLabel::minimumSizeHint() const
{
    // A minimum width of 40 lets the layout shrink the label far below the width of its text.
    return {40, QLabel::minimumSizeHint().height()};
}

QSize TValueLabel::sizeHint() const
{
    return {200, QLabel::sizeHint().height()};
}

void TValueLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The elided text depends on the width, so it is rebuilt on every resize.
    ShowValue();
}

void TValueLabel::ShowValue()
{
    // One line: line breaks of a stored value would make the row grow.
    QString oneLine = FValue;
    // CRLF is replaced first so that each pair becomes one space, not two: "a\r\nb" shows as "a
    // b".
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The room for the text is the label's width less 4 pixels, but at least 40; longer text is
    // cut off with an ellipsis at the right.
    const QString shown = fontMetrics().elidedText(oneLine, Qt::ElideRight, std::max(40, width() - 4));
    if (FLink) {
        setTextFormat(Qt::RichText);
        // The link target is the whole stored value; only the visible text is elided. Both are
        // HTML-escaped, so angle brackets and quotes in the value show as text.
        setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(FValue.toHtmlEscaped(), shown.toHtmlEscaped()));
    } else {
        setTextFormat(Qt::PlainText);
        setText(shown);
    }
    setToolTip(FValue);
}

TValueLabel *TValueGroup::AddRow(const QString &name)
{
    auto *caption = new QLabel(Box);
    // The caption starts empty, and the window's texts fill it by this name. Captions[i] and
    // Values[i] always belong to the same row.
    caption->setObjectName(name + QStringLiteral("Caption"));
    auto *value = new TValueLabel(Box);
    value->setObjectName(name);
    Layout->addRow(caption, value);
    Captions.push_back(caption);
    Values.push_back(value);
    return value;
}

TValueGroup CreateValueGroup(QWidget *parent, const QString &name)
{
    TValueGroup group;
    group.Box = new QGroupBox(parent);
    group.Box->setObjectName(name);
    group.Layout = new QFormLayout(group.Box);
    group.Layout->setLabelAlignment(Qt::AlignLeft);
    group.Layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    group.Layout->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return group;
}

QLabel *CreateDescriptionLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblDescription"));
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    return label;
}

QTreeWidget *CreateListView(QWidget *parent, const QString &name, int columns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The last column does not stretch, so columns keep their fitted widths, and a horizontal
    // scroll bar appears when they are wider than the view.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(true);
    return list;
}

void AppendListRows(QTreeWidget *list, const std::vector<QStringList> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const QStringList &row : rows) {
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < row.size(); ++c)
            if (row[c].size() > 60) // shown cut in its column
                item->setToolTip(c, row[c]);
        items << item;
    }
    list->addTopLevelItems(items);
}

void FillListView(QTreeWidget *list, const std::vector<QStringList> &rows)
{
    // Repainting is paused while the list is cleared, filled and sized.
    list->setUpdatesEnabled(false);
    list->clear();
    AppendListRows(list, rows);
    if (!rows.empty()) {
        // A long cell (a page source snippet) must not make its column endless.
        constexpr int MaxColumnWidth = 600;
        for (int c = 0; c < list->columnCount(); ++c) {
            list->resizeColumnToContents(c);
            // For example, a column whose contents need 900 pixels is set to 600. With no rows,
            // the column widths are left as they were.
            if (list->columnWidth(c) > MaxColumnWidth)
                list->setColumnWidth(c, MaxColumnWidth);
        }
    }
    list->setUpdatesEnabled(true);
}

void SetListHeaders(QTreeWidget *list, const QStringList &headers)
{
    list->setHeaderLabels(headers);
}

QHBoxLayout *TDetailBar::CreateDetailBar(QDialog *window, TWindowLanguage &language)
{
    acOpenURLinDefaultBrowser = DetailAction("acOpenURLinDefaultBrowser", "internet-web-browser", window);
    acShowURLSource = DetailAction("acShowURLSource", "text-html", window);
    acSourceFromDB = DetailAction("acSourceFromDB", nullptr, window);
    acSourceFromWEB = DetailAction("acSourceFromWEB", nullptr, window);
    acGenerateReport = DetailAction("acGenerateReport", "x-office-document", window);

    btnHelp = language.CreateHelpButton<QToolButton>(window);
    btnHelp->setIcon(QIcon::fromTheme(QStringLiteral("help-browser"),
                                      window->style()->standardIcon(QStyle::SP_DialogHelpButton)));
    language.CreateFlagButtons(btnGerman, btnEnglish, window);
    // The row starts with help and the two flags; the stretch pushes the remaining buttons to the
    // right.
    QHBoxLayout *bar = language.CreateButtonRow(btnHelp);
    bar->addStretch();
    bar->addWidget(ActionButton(acOpenURLinDefaultBrowser, window));
    btnShowURLSource = ActionButton(acShowURLSource, window);
    btnShowURLSource->setObjectName(QStringLiteral("btnShowURLSource"));
    auto *sourceMenu = new QMenu(btnShowURLSource);
    sourceMenu->addAction(acSourceFromDB);
    sourceMenu->addAction(acSourceFromWEB);
    btnShowURLSource->setMenu(sourceMenu);
    // A click opens the menu at once instead of triggering acShowURLSource, so the source is
    // picked through one of the menu's two actions.
    btnShowURLSource->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(btnShowURLSource);
    bar->addWidget(ActionButton(acGenerateReport, window));
    btnOK = new QPushButton(window);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, it is pressed when the user hits Enter in the window, which accepts
    // the dialog.
    btnOK->setDefault(true);
    QObject::connect(btnOK, &QPushButton::clicked, window, &QDialog::accept);
    bar->addSpacing(12);
    bar->addWidget(btnOK);
    return bar;
}
