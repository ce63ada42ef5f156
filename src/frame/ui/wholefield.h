#pragma once

#include <QString>

class QLineEdit;

// Numbers and amounts in fields that show them read wrong when cut: cut from the left,
// "6/SKLEP" or "999999990,00" reads as another number.

// The width a field needs to show the text whole: the text measured in fractions, as it
// is drawn, with the field's margins, frame and the style's padding.
int wholeFieldWidth(const QLineEdit *field, const QString &text);
// Shows a number or an amount whole: the field is at least as wide as its text, shows it
// from its first character and holds it whole in its tip.
void showWhole(QLineEdit *field, const QString &text);
