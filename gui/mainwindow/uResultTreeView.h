#pragma once
// The list of the result view: a flat tree view with grid lines that shows a
// text of its own while it has no rows.

#include <QTreeView>

class TResultTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TResultTreeView(QWidget *parent = nullptr);
    void SetEmptyText(const QString &text);
    QString EmptyText() const { return FEmptyText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FEmptyText;
};
