#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// Small helpers that fill combo boxes and decorate controls.

// Fills comboBox with the installed printers' names (in the system's order)
// and selects entry index, or the first entry when there is no such entry.
void loadPrinters(QComboBox *comboBox, int index);
// The same with a given list of printer names.
void loadPrinters(QComboBox *comboBox, int index, const QStringList &printers);

// Appends the non-empty values of one column of a table of the main database
// to comboBox, ordered by their lower-case form, then selects the first entry
// equal to selectText (case ignored), or the first entry when the combo box
// would show no text. The combo box is not cleared first. Nothing happens
// while the database may not be used, or for a table or column the program
// does not declare.
void fillListFromTable(QComboBox *comboBox, const QString &table, const QString &column,
                       const QString &selectText);

// Shows title (bold, with an information icon; no title line when empty) and
// text in a pale cream tip whenever the mouse rests on control; both are shown
// as plain text ("&" included). Answers 0 when there is no control, else 1. A second call for
// the same control replaces its tip.
int showBalloonTip(QWidget *control, const QString &title, const QString &text);
