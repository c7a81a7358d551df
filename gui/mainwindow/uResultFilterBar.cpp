#include "mainwindow/uResultFilterBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TResultFilterBar::TResultFilterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlResultFilter"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblFilter = new QLabel(this);
    cbStatusClass = new QComboBox(this);
    cbStatusClass->setObjectName(QStringLiteral("cbStatusClass"));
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
    lblNote->setEnabled(false); // a quiet note
    layout->addWidget(lblFilter);
    layout->addWidget(cbStatusClass);
    layout->addWidget(edFilterText, 1);
    layout->addWidget(lblFilterCount);
    layout->addStretch(1);
    layout->addWidget(lblNote);

    FTypingTimer.setSingleShot(true);
    FTypingTimer.setInterval(TypingDelayMs);
    connect(&FTypingTimer, &QTimer::timeout, this, &TResultFilterBar::FilterChanged);
    connect(edFilterText, &QLineEdit::textChanged, this, [this] { FTypingTimer.start(); });
    connect(cbStatusClass, &QComboBox::currentIndexChanged, this, &TResultFilterBar::FilterChanged);
    ApplyTexts();
}

TResultFilter TResultFilterBar::Filter() const
{
    return TResultFilter(TStatusClass(cbStatusClass->currentData().toInt()), edFilterText->text().trimmed());
}

void TResultFilterBar::ApplyTexts()
{
    lblFilter->setText(tr("Filter:"));
    const QStringList classes = {tr("All status codes"), tr("2xx success"), tr("3xx redirect"),
                                 tr("4xx client error"), tr("5xx server error"), tr("No answer")};
    for (int i = 0; i < classes.size(); ++i)
        cbStatusClass->setItemText(i, classes[i]);
    edFilterText->setPlaceholderText(tr("URL or text in a shown column"));
    SetCounts(FShown, FTotal);
}

void TResultFilterBar::SetCounts(int shown, int total)
{
    FShown = shown;
    FTotal = total;
    lblFilterCount->setText(Filter().IsActive() ? tr("%1 of %2 URLs shown").arg(shown).arg(total) : QString());
}

void TResultFilterBar::SetNote(const QString &note)
{
    lblNote->setText(note);
}
