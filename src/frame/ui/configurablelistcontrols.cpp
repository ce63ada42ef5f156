/*
 * Carries entries between a configurable list and Qt controls. For editing, fillCheckListBox()
 * turns entries into ticked rows, and saveFromCheckListBox() reads the rows back in the same order
 * and hands them to saveChecks().
 */
#include "configurablelistcontrols.h"

#include "tformchecklistbox.h"

#include <frame/configurablelist.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

void fillComboBox(const IConfigurableList &list, QComboBox *comboBox)
{
    if (!comboBox)
        return;
    // Must stand before clear(), since emptying and refilling the box change its index and would
    // signal that.
    const QSignalBlocker blocker(comboBox);
    // Read before clear(), which loses the current text.
    const QString remembered = comboBox->currentText();
    comboBox->clear();
    comboBox->addItems(list.enabledTexts());
    const QString selection = list.selectionFor(remembered);
    // An empty selection becomes index -1, no entry chosen, and an editable box gets its text
    // emptied too.
    comboBox->setCurrentIndex(selection.isEmpty() ? -1 : comboBox->findText(selection,
                                                                            Qt::MatchExactly));
    if (comboBox->isEditable() && selection.isEmpty())
        comboBox->setEditText(QString());
}

void fillCheckListBox(const IConfigurableList &list, QListWidget *checkListBox)
{
    if (!checkListBox)
        return;
    checkListBox->clear();
    for (const ConfigurableEntry &entry : list.entries()) {
        // Naming the box as parent appends the item and gives the box ownership.
        auto *item = new QListWidgetItem(entry.text, checkListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.enabled ? Qt::Checked : Qt::Unchecked);
    }
}

bool saveFromCheckListBox(IConfigurableList &list, const QListWidget *checkListBox)
{
    QList<ConfigurableEntry> checks;
    // Without a box the loop does not run and saveChecks() gets an empty list.
    for (int row = 0; checkListBox && row < checkListBox->count(); ++row) {
        const QListWidgetItem *item = checkListBox->item(row);
        checks.append({item->text(), item->checkState() == Qt::Checked});
    }
    return list.saveChecks(checks);
}

bool showCheckListBox(QWidget *owner, IConfigurableList &list)
{
    TFormCheckListBox form(owner, list);
    return form.exec() == QDialog::Accepted;
}
