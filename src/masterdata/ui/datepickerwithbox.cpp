/*
 * Joins a check box and a date edit into one optional date that can be read and written as text.
 * The box's toggled signal switches the picker on and off, so a click and a call to setTicked take
 * the same path.
 */
#include "datepickerwithbox.h"

#include <frame/dateconversions.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

DatePickerWithBox::DatePickerWithBox(QWidget *parent) : QWidget(parent)
{
    box = new QCheckBox(this);
    picker = new QDateEdit(this);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    // Matches the unticked box: toggled fires only on a change, so the first state is set by hand.
    picker->setEnabled(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(box);
    layout->addWidget(picker, 1);
    connect(box, &QCheckBox::toggled, picker, &QWidget::setEnabled);
    setFocusProxy(box);
}

bool DatePickerWithBox::isTicked() const
{
    return box->isChecked();
}

void DatePickerWithBox::setTicked(bool ticked)
{
    box->setChecked(ticked);
}

QDate DatePickerWithBox::date() const
{
    return picker->date();
}

void DatePickerWithBox::setDate(const QDate &date)
{
    picker->setDate(date);
}

QString DatePickerWithBox::dateText() const
{
    return isTicked() ? formatDateIso(picker->date()) : QString();
}

void DatePickerWithBox::setDateText(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        setTicked(false);
        return;
    }
    // The date goes in before the tick, so whatever reacts to toggled already reads the new one.
    picker->setDate(date);
    setTicked(true);
}
