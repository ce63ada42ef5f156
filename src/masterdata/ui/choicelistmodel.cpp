#include "choicelistmodel.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

ChoiceListModel::ChoiceListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ChoiceListModel::setChoices(const LazyIdentList &choices)
{
    if (choices.sharesWith(m_choices))
        return;
    if (!m_observed) {
        // No view holds a row of the old entries: they are swapped unseen,
        // and the new ones stay unread.
        m_choices = choices;
        m_reached = false;
        return;
    }
    // Equal lists already read compare at once.
    if (choices.isLoaded() && m_choices.isLoaded() && choices.items() == m_choices.items()) {
        m_choices = choices;
        return;
    }
    beginResetModel();
    m_choices = choices;
    m_reached = false;
    m_observed = false;
    endResetModel();
}

void ChoiceListModel::setLeadUntilReached(bool leadOnly)
{
    m_leadOnly = leadOnly;
}

bool ChoiceListModel::showsLeadOnly() const
{
    return m_leadOnly && !m_reached && !m_choices.isLoaded();
}

void ChoiceListModel::reach()
{
    if (m_observed && !showsLeadOnly())
        return;
    beginResetModel();
    m_reached = true;
    endResetModel();
    m_observed = true;
}

int ChoiceListModel::rowOf(const QString &text)
{
    if (!m_choices.isLoaded()) {
        const int lead = int(m_choices.lead().indexOf(text));
        if (lead >= 0)
            return lead;
        reach();
    }
    return int(m_choices.indexOf(text));
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_measuring > 0 && !m_choices.isLoaded())
        return int(m_choices.lead().size());
    // The empty list a combo starts with counts as unseen.
    if (!m_choices.sharesWith(LazyIdentList()))
        m_observed = true;
    if (showsLeadOnly())
        return int(m_choices.lead().size());
    return int(m_choices.size());
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const bool lead = showsLeadOnly() || (m_measuring > 0 && !m_choices.isLoaded());
    const QStringList &entries = lead ? m_choices.lead() : m_choices.items();
    return entries.value(index.row());
}

ChoiceListModel::Measuring::Measuring(const QAbstractItemModel *model)
    : m_model(qobject_cast<const ChoiceListModel *>(model))
{
    if (m_model)
        ++m_model->m_measuring;
}

ChoiceListModel::Measuring::~Measuring()
{
    if (m_model)
        --m_model->m_measuring;
}

QSize ChoiceCombo::sizeHint() const
{
    const ChoiceListModel::Measuring measuring(model());
    return QComboBox::sizeHint();
}

QSize ChoiceCombo::minimumSizeHint() const
{
    const ChoiceListModel::Measuring measuring(model());
    return QComboBox::minimumSizeHint();
}

namespace {

// Before the combo handles the user's first touch, its entries are read and
// the one equal to its text becomes the current entry, as if they had been
// there all along.
class ChoiceEngagement : public QObject
{
public:
    ChoiceEngagement(QComboBox *combo, ChoiceListModel *model)
        : QObject(combo)
        , m_combo(combo)
        , m_model(model)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            engage();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void engage()
    {
        if (m_model->choices().sharesWith(m_engaged))
            return;
        m_engaged = m_model->choices();
        const QString text = m_combo->currentText();
        const QSignalBlocker block(m_combo);
        m_model->reach();
        if (m_combo->currentIndex() < 0 || m_combo->currentText() != text) {
            m_combo->setCurrentIndex(m_model->rowOf(text));
            if (m_combo->isEditable() && m_combo->currentText() != text)
                m_combo->setEditText(text);
        }
    }

    QComboBox *m_combo;
    ChoiceListModel *m_model;
    LazyIdentList m_engaged;  // the entries the combo was last synchronised with
};

} // namespace

ChoiceListModel *installChoiceModel(QComboBox *combo)
{
    auto *model = new ChoiceListModel(combo);
    model->setLeadUntilReached(!combo->isEditable());
    combo->setModel(model);
    // A list of one-line texts: the popup need not measure every row.
    if (auto *view = qobject_cast<QListView *>(combo->view()))
        view->setUniformItemSizes(true);
    auto *engagement = new ChoiceEngagement(combo, model);
    combo->installEventFilter(engagement);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(engagement);
    return model;
}

void showChoiceItems(QComboBox *combo, ChoiceListModel *model, const LazyIdentList &items,
                     const QString &text)
{
    const QSignalBlocker block(combo);
    model->setChoices(items);
    if (!model->isObserved() && combo->isEditable()) {
        // Nothing read and no entry current: the text alone, as typed.
        if (combo->currentText() != text)
            combo->setEditText(text);
        return;
    }
    if (combo->currentIndex() < 0 || combo->currentText() != text
        || combo->itemText(combo->currentIndex()) != text)
        combo->setCurrentIndex(model->rowOf(text));
    if (combo->isEditable() && combo->currentText() != text)
        combo->setEditText(text);
}
