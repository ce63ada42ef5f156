#pragma once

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
// Shows a number or an amount whole: the field is at least as wide as its text, shows it
// from its first character and holds it whole in its tip. Cut from the left, "6/SKLEP" or
// "999999990,00" would read as another number.
void showWhole(QLineEdit *field, const QString &text);
