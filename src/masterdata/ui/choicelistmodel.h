#pragma once

#include <masterdata/lazyidentlist.h>

#include <QAbstractListModel>
#include <QComboBox>

// The entries of a combo over a list of texts held elsewhere (the issuing
// tab's purchasers and goods): the list is shared, not copied into items, so
// putting a list of 100,000 names into a combo costs no more than one of ten,
// and handing over the same list again changes nothing. A list not yet read
// stays unread until the combo shows or searches its entries.
class ChoiceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ChoiceListModel(QObject *parent = nullptr);

    // Replaces the entries; the same entries again leave the model as it is.
    void setChoices(const LazyIdentList &choices);
    const LazyIdentList &choices() const { return m_choices; }
    // Whether a view has asked for rows since the entries were last replaced
    // (until then nothing outside knows the rows, and nothing was read for them).
    bool isObserved() const { return m_observed; }
    // Until the user reaches the combo, only the entries known without reading
    // (an "all" entry) are its rows: for a combo without an edit line, which
    // shows its current entry, not a text.
    void setLeadUntilReached(bool leadOnly);
    // The user reached the combo: every entry is read and shown.
    void reach();
    // The row of the entry equal to text (case counts), or -1; an entry past
    // those known without reading shows every entry.
    int rowOf(const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // While a size is measured, entries not read yet count as none (a combo
    // sized by its minimum contents length does not look at them).
    class Measuring
    {
    public:
        explicit Measuring(const QAbstractItemModel *model);
        ~Measuring();
        Measuring(const Measuring &) = delete;
        Measuring &operator=(const Measuring &) = delete;

    private:
        const ChoiceListModel *m_model;
    };

private:
    bool showsLeadOnly() const;

    LazyIdentList m_choices;
    mutable bool m_observed = false;
    bool m_leadOnly = false;
    bool m_reached = false;
    mutable int m_measuring = 0;
};

// A combo whose size hints leave entries not read yet unread.
class ChoiceCombo : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Puts a ChoiceListModel under the combo (its popup list laid out as rows of
// one height) and answers it; the combo is made editable or not first. The
// combo's entries are read when the user first reaches the combo (focus, a
// click, the wheel or a key), and the entry equal to its text is selected then.
ChoiceListModel *installChoiceModel(QComboBox *combo);

// Shows the entries and selects the one equal to text; an editable combo
// shows text also when no entry equals it. Signals of the combo are blocked.
// Entries not read yet stay so: the editable combo shows the text alone
// until the user reaches it.
void showChoiceItems(QComboBox *combo, ChoiceListModel *model, const LazyIdentList &items,
                     const QString &text);
