/*
 * Combines a status-class choice, a search text and an optional set of issue URLs into a
 * TResultFilter. Filter() reads all three on each call. FilterChanged is emitted when the combo
 * changes, once typing has paused, and when a URL set is set or cleared. SetCounts keeps the last
 * counts so that ApplyTexts can redraw the count text in another language.
 */
#include "mainwindow/uResultFilterBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TResultFilterBar::TResultFilterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlResultFilter"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblFilter = new QLabel(this);
    cbStatusClass = new QComboBox(this);
    cbStatusClass->setObjectName(QStringLiteral("cbStatusClass"));
    // Each item stores its enum value as data, and ApplyTexts sets the item texts by index, so
    // this order must match the list of captions there.
    for (TStatusClass c : {scAll, sc2xx, sc3xx, sc4xx, sc5xx, scNoAnswer})
        cbStatusClass->addItem(QString(), int(c));
    cbStatusClass->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edFilterText = new QLineEdit(this);
    edFilterText->setObjectName(QStringLiteral("edFilterText"));
    edFilterText->setClearButtonEnabled(true);
    edFilterText->setMinimumWidth(220);
    lblFilter->setBuddy(edFilterText);
    lblFilterCount = new QLabel(this);
    lblFilterCount->setObjectName(QStringLiteral("lblFilterCount"));
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    // The disabled state makes the note appear greyed.
    lblNote->setEnabled(false); // a quiet note
    layout->addWidget(lblFilter);
    layout->addWidget(cbStatusClass);
    layout->addWidget(edFilterText, 1);
    lblURLSet = new QLabel(this);
    lblURLSet->setObjectName(QStringLiteral("lblURLSet"));
    btnClearURLSet = new QToolButton(this);
    btnClearURLSet->setObjectName(QStringLiteral("btnClearURLSet"));
    btnClearURLSet->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    btnClearURLSet->setAutoRaise(true);
    // The issue label and its clear button stay hidden until SetURLSet gives a set.
    lblURLSet->hide();
    btnClearURLSet->hide();
    // A click emits FilterChanged through ClearURLSet and then URLSetCleared.
    connect(btnClearURLSet, &QToolButton::clicked, this, [this] {
        ClearURLSet();
        emit URLSetCleared();
    });
    layout->addWidget(lblURLSet);
    layout->addWidget(btnClearURLSet);
    layout->addWidget(lblFilterCount);
    layout->addStretch(1);
    layout->addWidget(lblNote);

    FTypingTimer.setSingleShot(true);
    FTypingTimer.setInterval(TypingDelayMs);
    connect(&FTypingTimer, &QTimer::timeout, this, &TResultFilterBar::FilterChanged);
    // Each keystroke restarts the single-shot timer, so FilterChanged fires once, TypingDelayMs
    // after the last keystroke, rather than on every key. Combo changes take effect at once.
    connect(edFilterText, &QLineEdit::textChanged, this, [this] { FTypingTimer.start(); });
    connect(cbStatusClass, &QComboBox::currentIndexChanged, this, &TResultFilterBar::FilterChanged);
    ApplyTexts();
}

TResultFilter TResultFilterBar::Filter() const
{
    const auto statusClass = TStatusClass(cbStatusClass->currentData().toInt());
    // The URL set takes part in the filter only while one is active.
    if (FHasURLSet)
        return TResultFilter(statusClass, edFilterText->text().trimmed(), FURLs);
    return TResultFilter(statusClass, edFilterText->text().trimmed());
}

void TResultFilterBar::ApplyTexts()
{
    lblFilter->setText(tr("Filter:"));
    const QStringList classes = {tr("All status codes"), tr("2xx success"), tr("3xx redirect"),
                                 tr("4xx client error"), tr("5xx server error"), tr("No answer")};
    for (int i = 0; i < classes.size(); ++i)
        cbStatusClass->setItemText(i, classes[i]);
    edFilterText->setPlaceholderText(tr("URL or text in a shown column"));
    lblURLSet->setText(tr("Issue: %1").arg(FURLSetCaption));
    btnClearURLSet->setToolTip(tr("Show the URLs of every issue again"));
    // Redraws the count text in the new language from the stored counts.
    SetCounts(FShown, FTotal);
}

void TResultFilterBar::SetCounts(int shown, int total)
{
    FShown = shown;
    FTotal = total;
    // The count shows only while the filter is active; otherwise the label is emptied.
    lblFilterCount->setText(Filter().IsActive() ? tr("%1 of %2 URLs shown").arg(shown).arg(total) : QString());
}

void TResultFilterBar::SetNote(const QString &note)
{
    lblNote->setText(note);
}

void TResultFilterBar::SetURLSet(const QString &caption, const QSet<QString> &urls)
{
    FURLs = urls;
    FURLSetCaption = caption;
    FHasURLSet = true;
    lblURLSet->setText(tr("Issue: %1").arg(caption));
    lblURLSet->show();
    btnClearURLSet->show();
    // This emits even when the same set is given again.
    emit FilterChanged();
}

void TResultFilterBar::ClearURLSet()
{
    // Without a set this returns early, so no needless FilterChanged is sent.
    if (!FHasURLSet)
        return;
    FURLs.clear();
    FURLSetCaption.clear();
    FHasURLSet = false;
    lblURLSet->hide();
    btnClearURLSet->hide();
    emit FilterChanged();
}
