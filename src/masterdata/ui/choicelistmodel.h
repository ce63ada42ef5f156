#pragma once

#include <masterdata/lazyidentlist.h>

#include <QAbstractListModel>
#include <QComboBox>

// The entries of a combo over a list of texts held elsewhere (the issuing
// tab's purchasers and goods): the list is shared, not copied into items, so
// putting a list of 100,000 names into a combo costs no more than one of ten,
// and handing over the same list again changes nothing. A list not yet read
// stays unread until the combo shows or searches its entries. A list with a
// source is never read whole: the rows are its lead and a window of entries
// read a piece at a time, which grows as the popup scrolls past either end
// and moves to an entry looked up by its key. A piece is read only while the
// source's server answers; the rows read so far stay while it does not.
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
    // The same with case ignored (the entry spelt alike first).
    int rowOfCaseBlind(const QString &text);
    // The first entries starting with the prefix, case ignored, in list order.
    QStringList startingWith(const QString &prefix, int count);

    // Whether the rows are a window of a list read in pieces.
    bool isPaged() const { return m_source != nullptr; }
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Entries before the window's first; the rows inserted (after the lead).
    bool canFetchEarlier() const;
    int fetchEarlier();
    // The window at the list's first (last) entries.
    void showFirst();
    void showLast();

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

    // Entries read into the window at a time.
    static constexpr int PieceSize = 100;

private:
    bool showsLeadOnly() const;
    // Whether the source answers before more of its entries are read: a
    // database server that does not is told once for its silence (later asks
    // while it stays silent tell nothing), and nothing is read.
    bool sourceAnswers();
    int leadSize() const { return int(m_choices.lead().size()); }
    // Replaces the window (a reset of the rows).
    void setWindow(const QStringList &entries, bool atStart, bool atEnd);
    void startWindow();

    LazyIdentList m_choices;
    std::shared_ptr<const IdentSource> m_source;
    QStringList m_window;
    bool m_windowStarted = false;
    bool m_atStart = true;
    bool m_atEnd = true;
    mutable bool m_observed = false;
    bool m_leadOnly = false;
    bool m_reached = false;
    mutable int m_measuring = 0;
    bool m_silenceTold = false;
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
// An editable combo completes typed text with the first entry starting with
// it (case ignored), asked of the list's source when it has one; the arrow
// keys, the wheel and the popup read further pieces of such a list as they
// reach the ends of its window. The popup is as wide as the widest entry it
// holds (up to the screen's width), however narrow the combo.
ChoiceListModel *installChoiceModel(QComboBox *combo);

// Shows the entries and selects the one equal to text; an editable combo
// shows text also when no entry equals it. Signals of the combo are blocked.
// Entries not read yet stay so: the editable combo shows the text alone
// until the user reaches it.
void showChoiceItems(QComboBox *combo, ChoiceListModel *model, const LazyIdentList &items,
                     const QString &text);
