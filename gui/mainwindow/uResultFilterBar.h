#pragma once
// The bar above the result view: a status class and a text to filter the rows
// by, the URLs of an issue chosen in the Issues view (named, with a button
// that lifts it), how many rows are shown, and whether column values are being read.

#include "resultview/uResultFilter.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TResultFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit TResultFilterBar(QWidget *parent = nullptr);

    TResultFilter Filter() const;
    void ApplyTexts();
    // "shown of total" while a filter is set; nothing otherwise.
    void SetCounts(int shown, int total);
    // A note while column values are read, or why they could not be (empty: none).
    void SetNote(const QString &note);
    // Shows only the rows of urls, named by caption (the title).
    void SetURLSet(const QString &caption, const QSet<QString> &urls);
    // Lifts the URL set; says nothing when none was set.
    void ClearURLSet();
    bool HasURLSet() const { return FHasURLSet; }

    QLabel *lblFilter = nullptr;
    QComboBox *cbStatusClass = nullptr;
    QLineEdit *edFilterText = nullptr;
    QLabel *lblFilterCount = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *lblURLSet = nullptr;
    QToolButton *btnClearURLSet = nullptr;

    // Typing settles this long before the filter follows.
    static constexpr int TypingDelayMs = 200;

signals:
    void FilterChanged();
    // The user lifted the URL set with its button.
    void URLSetCleared();

private:
    QTimer FTypingTimer;
    int FShown = 0;
    int FTotal = 0;
    QSet<QString> FURLs;
    QString FURLSetCaption;
    bool FHasURLSet = false;
};
