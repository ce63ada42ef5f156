#include "choicelistmodel.h"

#include <database/serverroad.h>

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QWheelEvent>

ChoiceListModel::ChoiceListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ChoiceListModel::setChoices(const LazyIdentList &choices)
{
    if (choices.sharesWith(m_choices))
        return;
    const auto replace = [&] {
        m_choices = choices;
        m_source = choices.source();
        m_window.clear();
        m_windowStarted = false;
        m_atStart = true;
        m_atEnd = m_source == nullptr;
    };
    if (!m_observed) {
        // No view holds a row of the old entries: they are swapped unseen,
        // and the new ones stay unread. Only a list read in pieces shows its
        // lead unread; another lead is a new set of rows.
        if (m_source && choices.lead() != m_choices.lead()) {
            beginResetModel();
            replace();
            m_reached = false;
            endResetModel();
            return;
        }
        replace();
        m_reached = false;
        return;
    }
    // Equal lists already read compare at once.
    if (!m_source && choices.isLoaded() && m_choices.isLoaded()
        && choices.items() == m_choices.items()) {
        m_choices = choices;
        return;
    }
    beginResetModel();
    replace();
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
    if (m_source)
        return m_leadOnly && !m_reached;
    return m_leadOnly && !m_reached && !m_choices.isLoaded();
}

void ChoiceListModel::setWindow(const QStringList &entries, bool atStart, bool atEnd)
{
    beginResetModel();
    m_window = entries;
    m_windowStarted = true;
    m_atStart = atStart;
    m_atEnd = atEnd;
    m_reached = true;
    endResetModel();
    m_observed = true;
}

void ChoiceListModel::startWindow()
{
    if (!m_source || m_windowStarted)
        return;
    const QStringList first = m_source->first(PieceSize);
    setWindow(first, true, first.size() < PieceSize);
}

void ChoiceListModel::reach()
{
    if (m_source) {
        if (!m_windowStarted)
            startWindow();
        else if (showsLeadOnly()) {
            beginResetModel();
            m_reached = true;
            endResetModel();
        }
        m_observed = true;
        return;
    }
    if (m_observed && !showsLeadOnly())
        return;
    beginResetModel();
    m_reached = true;
    endResetModel();
    m_observed = true;
}

int ChoiceListModel::rowOf(const QString &text)
{
    if (m_source) {
        const int lead = int(m_choices.lead().indexOf(text));
        if (lead >= 0)
            return lead;
        if (text.isEmpty())
            return -1;
        reach();
        const int inWindow = int(m_window.indexOf(text));
        if (inWindow >= 0)
            return leadSize() + inWindow;
        if (!m_source->contains(text))
            return -1;
        // The entry with some before it, so the popup shows where it stands.
        const int half = PieceSize / 2;
        const QStringList before = m_source->before(text, half);
        const QStringList after = m_source->after(text, PieceSize);
        setWindow(before + QStringList{text} + after, before.size() < half,
                  after.size() < PieceSize);
        return leadSize() + int(before.size());
    }
    if (!m_choices.isLoaded()) {
        const int lead = int(m_choices.lead().indexOf(text));
        if (lead >= 0)
            return lead;
        reach();
    }
    return int(m_choices.indexOf(text));
}

int ChoiceListModel::rowOfCaseBlind(const QString &text)
{
    const int exact = m_source ? int(m_choices.lead().indexOf(text)) : -1;
    if (exact >= 0)
        return exact;
    if (m_source) {
        for (int row = 0; row < leadSize(); ++row) {
            if (m_choices.lead().at(row).compare(text, Qt::CaseInsensitive) == 0)
                return row;
        }
        const QString spelt = m_source->spelledAs(text);
        return spelt.isEmpty() ? -1 : rowOf(spelt);
    }
    const int row = rowOf(text);
    if (row >= 0)
        return row;
    const QStringList &entries = m_choices.items();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList ChoiceListModel::startingWith(const QString &prefix, int count)
{
    QStringList found;
    const QStringList &lead = m_source ? m_choices.lead() : m_choices.items();
    for (const QString &entry : lead) {
        if (found.size() < count && entry.startsWith(prefix, Qt::CaseInsensitive))
            found << entry;
    }
    // The look-up reads the source: a silent server is told once (while it stays
    // silent, later texts ask again without a box) and only the lead is offered.
    if (m_source && found.size() < count && sourceAnswers())
        found += m_source->startingWith(prefix, count - int(found.size()));
    return found;
}

bool ChoiceListModel::canFetchMore(const QModelIndex &parent) const
{
    return m_source && !parent.isValid() && !showsLeadOnly() && !m_atEnd;
}

bool ChoiceListModel::sourceAnswers()
{
    return serverAnswersTellingOnce(m_source->context().database(), &m_silenceTold);
}

void ChoiceListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent) || !sourceAnswers())
        return;
    if (!m_windowStarted) {
        startWindow();
        return;
    }
    const QStringList more = m_window.isEmpty() ? m_source->first(PieceSize)
                                                : m_source->after(m_window.last(), PieceSize);
    m_atEnd = more.size() < PieceSize;
    if (more.isEmpty())
        return;
    const int first = leadSize() + int(m_window.size());
    beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
    m_window += more;
    endInsertRows();
}

bool ChoiceListModel::canFetchEarlier() const
{
    return m_source && m_windowStarted && !showsLeadOnly() && !m_atStart;
}

int ChoiceListModel::fetchEarlier()
{
    if (!canFetchEarlier() || !sourceAnswers())
        return 0;
    const QStringList earlier = m_window.isEmpty() ? QStringList()
                                                   : m_source->before(m_window.first(), PieceSize);
    m_atStart = earlier.size() < PieceSize;
    if (earlier.isEmpty())
        return 0;
    beginInsertRows(QModelIndex(), leadSize(), leadSize() + int(earlier.size()) - 1);
    m_window = earlier + m_window;
    endInsertRows();
    return int(earlier.size());
}

void ChoiceListModel::showFirst()
{
    if (!m_source || (m_windowStarted && m_atStart && !showsLeadOnly()) || !sourceAnswers())
        return;
    const QStringList first = m_source->first(PieceSize);
    setWindow(first, true, first.size() < PieceSize);
}

void ChoiceListModel::showLast()
{
    if (!m_source || (m_windowStarted && m_atEnd && !showsLeadOnly()) || !sourceAnswers())
        return;
    const QStringList last = m_source->last(PieceSize);
    setWindow(last, last.size() < PieceSize, true);
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_source) {
        // Seen once the window is read: until then the lead alone, which
        // holds no entry the text could stand on.
        if (m_measuring > 0 || showsLeadOnly())
            return leadSize();
        return leadSize() + int(m_window.size());
    }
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
    if (m_source) {
        const int row = index.row();
        return row < leadSize() ? m_choices.lead().value(row)
                                : m_window.value(row - leadSize());
    }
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

// Rows from the window's end at which a step down reads the next piece first.
constexpr int StepMargin = 10;

// Before the combo handles the user's first touch, its entries are read and
// the one equal to its text becomes the current entry, as if they had been
// there all along. Over a list read in pieces, a step past the window's ends
// (arrow keys, page keys, the wheel, Home and End of a combo without an edit
// line) reads the piece it needs first, and Enter brings the typed entry into
// the window so the combo finds it.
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
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            engage();
            break;
        case QEvent::Wheel:
            engage();
            if (m_model->isPaged()) {
                const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
                if (delta < 0)
                    stepDown();
                else if (delta > 0)
                    stepUp();
            }
            break;
        case QEvent::KeyPress:
            engage();
            if (m_model->isPaged())
                beforeKey(static_cast<QKeyEvent *>(event));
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
        const int current = m_combo->currentIndex();
        if (current < 0 || m_combo->currentText() != text || m_combo->itemText(current) != text) {
            m_combo->setCurrentIndex(m_model->rowOf(text));
            if (m_combo->isEditable() && m_combo->currentText() != text)
                m_combo->setEditText(text);
        }
    }

    void beforeKey(QKeyEvent *key)
    {
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            stepDown();
            break;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            stepUp();
            break;
        case Qt::Key_Home:
            if (!m_combo->isEditable())
                keepingText([this] { m_model->showFirst(); });
            break;
        case Qt::Key_End:
            if (!m_combo->isEditable())
                keepingText([this] { m_model->showLast(); });
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_combo->isEditable())
                bringTypedEntry();
            break;
        default:
            break;
        }
    }

    void stepDown()
    {
        const int current = m_combo->currentIndex();
        if (current >= m_model->rowCount() - StepMargin && m_model->canFetchMore(QModelIndex()))
            m_model->fetchMore(QModelIndex());
    }

    void stepUp()
    {
        const int current = m_combo->currentIndex();
        const int firstEntry = int(m_model->choices().lead().size());
        if (current >= 0 && current <= firstEntry + StepMargin && m_model->canFetchEarlier())
            m_model->fetchEarlier();
    }

    // The typed entry (case ignored) among the rows, the text left as typed.
    void bringTypedEntry()
    {
        const QString text = m_combo->lineEdit()->text();
        const QSignalBlocker block(m_combo);
        const int row = m_model->rowOfCaseBlind(text);
        if (row >= 0 && m_combo->itemText(m_combo->currentIndex()) != m_combo->itemText(row))
            m_combo->setCurrentIndex(row);
        if (m_combo->lineEdit()->text() != text)
            m_combo->lineEdit()->setText(text);
    }

    // A window moved under the combo keeps the entry it stood on when that
    // stays among the rows.
    template <typename Move>
    void keepingText(Move move)
    {
        const QString text = m_combo->currentText();
        const QSignalBlocker block(m_combo);
        move();
        // Else none: the key's own step then lands on its row and chooses it.
        m_combo->setCurrentIndex(
            m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }

    QComboBox *m_combo;
    ChoiceListModel *m_model;
    LazyIdentList m_engaged;  // the entries the combo was last synchronised with
};

// The popup reads the piece before the window when scrolled to its top, and
// keeps the rows it showed in place.
void readEarlierAtTop(QComboBox *combo, ChoiceListModel *model)
{
    QAbstractItemView *view = combo->view();
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, model,
                     [view, model](int value) {
                         if (value != view->verticalScrollBar()->minimum()
                             || !model->canFetchEarlier() || !view->isVisible())
                             return;
                         const int top = std::max(0, view->indexAt(QPoint(1, 1)).row());
                         const int inserted = model->fetchEarlier();
                         if (inserted > 0)
                             view->scrollTo(model->index(top + inserted),
                                            QAbstractItemView::PositionAtTop);
                     });
}

// The popup is at least as wide as its widest row, up to the screen's width,
// so that long names show whole. Only the rows the model holds are measured
// (a list read in pieces as far as it is read): all of them when the popup
// shows after they changed, and the rows read while it is open as they come,
// widening it on the spot.
class PopupWidth : public QObject
{
public:
    PopupWidth(QComboBox *combo, QAbstractItemModel *model)
        : QObject(combo)
        , m_combo(combo)
        , m_model(model)
    {
        const auto forget = [this] {
            m_widest = -1;
            if (m_popup && m_popup->isVisible())
                fit();
        };
        connect(model, &QAbstractItemModel::modelReset, this, forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, forget);
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (parent.isValid())
                        return;
                    if (m_widest >= 0)
                        m_widest = std::max(m_widest, widestOf(first, last));
                    if (m_popup && m_popup->isVisible())
                        fit();
                });
        m_popup = m_combo->view()->parentWidget();
        m_popup->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The combo has placed the popup by now; it is not on the screen yet. The popup's
        // last events come while the combo is half destroyed: the test asks nothing of it.
        if (watched == m_popup && event->type() == QEvent::Show)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    int widestOf(int first, int last) const
    {
        const QAbstractItemView *view = m_combo->view();
        int widest = 0;
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row, m_combo->modelColumn());
            widest = std::max(widest, view->sizeHintForIndex(index).width());
        }
        return widest;
    }

    void fit()
    {
        QAbstractItemView *view = m_combo->view();
        QWidget *container = m_popup;
        const int rows = m_model->rowCount();
        if (m_widest < 0)
            m_widest = widestOf(0, rows - 1);
        // Beside the rows: the view's frame, its scroll bar and the popup's margins.
        int width = m_widest + 2 * view->frameWidth()
                    + std::max(0, container->width() - view->width());
        if (rows > m_combo->maxVisibleItems())
            width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                view->verticalScrollBar());
        const QRect screen = m_combo->screen()->availableGeometry();
        width = std::min(width, screen.width());
        if (container->width() >= width)
            return;
        QRect geometry = container->geometry();
        geometry.setWidth(width);
        if (geometry.right() > screen.right())
            geometry.moveRight(screen.right());
        if (geometry.left() < screen.left())
            geometry.moveLeft(screen.left());
        container->setGeometry(geometry);
    }

    QComboBox *m_combo;
    QAbstractItemModel *m_model;
    int m_widest = -1;  // the widest held row's width; -1 when not measured
    QPointer<QWidget> m_popup; // the combo's popup container
};

// Typing completes from the entries starting with the text: a query over a
// list read in pieces, the list itself otherwise.
void completeFromList(QComboBox *combo, ChoiceListModel *model)
{
    auto *completions = new QStringListModel(combo);
    auto *completer = new QCompleter(completions, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    combo->setCompleter(completer);
    // Edited text is completed after this runs, against the entries it leaves.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, completions,
                     [model, completions](const QString &text) {
                         completions->setStringList(
                             text.isEmpty() ? QStringList() : model->startingWith(text, 20));
                     });
}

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
    if (combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(engagement);
        completeFromList(combo, model);
    }
    readEarlierAtTop(combo, model);
    new PopupWidth(combo, model);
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
