#pragma once

#include <frame/ui/wholefield.h>

#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

// Parts the auxiliary document windows share.

// A date picker showing "yyyy-MM-dd" with a calendar.
QDateEdit *datePicker(const char *name, QWidget *parent);
// A button that Enter in a field never presses.
QPushButton *dialogButton(const char *name, const QString &text, QWidget *parent);
