/*
 * Feeds a combo box from a shared list of texts. installChoiceModel puts the model under the combo
 * once; showChoiceItems then swaps the list and restores selection and edit text with the combo's
 * signals blocked.
 */
#include "choicelistmodel.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

ChoiceListModel::ChoiceListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ChoiceListModel::setChoices(const QStringList &choices)
{
    // Equal lists shared with the last one compare at once.
    if (choices == m_choices)
        return;
    // A reset makes the combo give up its current row, so showChoiceItems() has to look up and
    // select the entry again afterwards.
    beginResetModel();
    m_choices = choices;
    endResetModel();
}

int ChoiceListModel::rowOf(const QString &text) const
{
    return int(m_choices.indexOf(text));
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: an entry has no children.
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_choices.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_choices.at(index.row());
    return QVariant();
}

ChoiceListModel *installChoiceModel(QComboBox *combo)
{
    // The combo is the parent and deletes the model with itself.
    auto *model = new ChoiceListModel(combo);
    combo->setModel(model);
    // A list of one-line texts: the popup need not measure every row.
    if (auto *view = qobject_cast<QListView *>(combo->view()))
        view->setUniformItemSizes(true);
    return model;
}

void showChoiceItems(QComboBox *combo, ChoiceListModel *model, const QStringList &items,
                     const QString &text)
{
    const QSignalBlocker block(combo);
    model->setChoices(items);
    // An editable combo can show the right text while its index points to another entry, hence the
    // third test. If no entry equals text, rowOf() gives -1 and the selection is cleared.
    if (combo->currentIndex() < 0 || combo->currentText() != text
        || model->choices().value(combo->currentIndex()) != text)
        combo->setCurrentIndex(model->rowOf(text));
    if (combo->isEditable() && combo->currentText() != text)
        combo->setEditText(text);
}
