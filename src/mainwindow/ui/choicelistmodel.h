#pragma once

#include <QAbstractListModel>
#include <QStringList>

class QComboBox;

// The entries of a combo over a list of texts held elsewhere (the issuing
// tab's purchasers and goods): the list is shared, not copied into items, so
// putting a list of 100,000 names into a combo costs no more than one of ten,
// and handing over the same list again changes nothing.
class ChoiceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ChoiceListModel(QObject *parent = nullptr);

    // Replaces the entries; the same entries again leave the model as it is.
    void setChoices(const QStringList &choices);
    const QStringList &choices() const { return m_choices; }
    // The row of the entry equal to text (case counts), or -1.
    int rowOf(const QString &text) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_choices;
};

// Puts a ChoiceListModel under the combo (its popup list laid out as rows of
// one height) and answers it.
ChoiceListModel *installChoiceModel(QComboBox *combo);

// Shows the entries and selects the one equal to text; an editable combo
// shows text also when no entry equals it. Signals of the combo are blocked.
void showChoiceItems(QComboBox *combo, ChoiceListModel *model, const QStringList &items,
                     const QString &text);
