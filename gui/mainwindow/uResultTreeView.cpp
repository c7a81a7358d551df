/*
 * Gives the result list its look. A delegate paints each cell normally and then adds a light line
 * under it and one on its right. The constructor sets up a flat list that selects one whole row at
 * a time and has movable header sections. paintEvent writes the stored empty text over the
 * viewport while the model is missing or has no rows, and SetEmptyText stores a new text and
 * repaints so the change shows at once.
 */
#include "mainwindow/uResultTreeView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws the horizontal and vertical grid lines around each cell.
class TGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell is painted first so that the grid lines land on top of its background and
        // selection highlight.
        QStyledItemDelegate::paint(painter, option, index);
        // save and restore keep the grid pen from carrying over to the next cell painted with this
        // painter.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TResultTreeView::TResultTreeView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new TGridDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // rows are counted in thousands
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header()->setSectionsMovable(true);
    header()->setHighlightSections(true);
    header()->setStretchLastSection(false);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TResultTreeView::SetEmptyText(const QString &text)
{
    FEmptyText = text;
    viewport()->update();
}

void TResultTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // The empty text is drawn on top of the painted list only when there is no model or the model
    // reports zero rows.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(8, 16, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     FEmptyText);
}
