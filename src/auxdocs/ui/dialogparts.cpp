/*
 * Builds date pickers and buttons with an object name and common settings; the caller chooses the
 * parent, and with nullptr has to place the widget itself.
 */
#include "dialogparts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

QPushButton *dialogButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}
