#pragma once

class IConfigurableList;
class QComboBox;
class QListWidget;
class QWidget;

// The controls a configurable list fills, and its editing window.

// Remembers the combo box's text, puts the switched-on entries in, then
// selects the remembered text when it is still offered, else the first entry.
// No change signal fires.
void fillComboBox(const IConfigurableList &list, QComboBox *comboBox);
// Every entry in order, ticked when switched on.
void fillCheckListBox(const IConfigurableList &list, QListWidget *checkListBox);
// Takes the ticks of the check-list box into the list and writes its file.
bool saveFromCheckListBox(IConfigurableList &list, const QListWidget *checkListBox);
// Shows the editing window for the list modally; true when it closed with "OK"
// (the file then holds the ticks).
bool showCheckListBox(QWidget *owner, IConfigurableList &list);
