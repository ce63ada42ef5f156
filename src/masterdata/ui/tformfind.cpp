/*
 * Lays out a search dialog and drives it, while a subclass supplies search, loadChosen and
 * editCurrent. Buttons, keys and the double click lead to the WhenAnswered methods, which call the
 * subclass only if mainServerAnswersForRoad returns true. The grid uses m_list directly as its
 * model, so a search changes the rows by working on that list, and showColumns then sets up the
 * grid. The subclass sets m_edited, which closeFound turns into the dialog's result.
 */
#include "tformfind.h"

#include "fieldevents.h"

#include <database/listquery.h>
#include <database/serverroad.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

QString foundRecordsStatus(int count, const QString &phrase, const QString &one,
                           const QString &many)
{
    // One arg call fills both places in a single pass, so a typed phrase such as "%1" is shown as
    // it is and not replaced in turn.
    if (count == 0)
        return QStringLiteral("Brak %1 z poszukiwaną frazą: \"%2\"").arg(many, phrase);
    if (count == 1)
        return QStringLiteral("Znaleziono 1 %1.").arg(one);
    return QStringLiteral("Znaleziono %1 %2.").arg(count).arg(many);
}

// Only builds the window: search is pure virtual and cannot be called from a constructor, so the
// first search waits for showEvent.
TFormFind::TFormFind(QWidget *owner, const QString &title, IColors *colors, ListQuery *list,
                     bool multiSelection, int buttonWidth)
    : QDialog(owner), m_colors(colors), m_list(list)
{
    setWindowTitle(title);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    m_grid = new QTableView(this);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of walking through its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("color: rgb(58, 87, 183);"));
    m_grid->setModel(m_list);
    m_find = new QLineEdit(this);
    m_clear = new QToolButton(this);
    m_clear->setText(QStringLiteral("×"));
    m_clear->setToolTip(QStringLiteral("Wyczyść pole \"Szukaj\""));
    m_clear->setFixedSize(23, 23);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_edit = new QPushButton(QStringLiteral("Edytuj"), this);
    m_load = new QPushButton(QStringLiteral("Wczytaj"), this);
    m_close = new QPushButton(QStringLiteral("Anuluj"), this);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(m_find, 1);
    findRow->addWidget(m_clear);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_edit, m_load, m_close}) {
        // Clicking a button leaves the focus where it was, and none of them claims Enter, which
        // keyPressEvent handles for the whole dialog.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(buttonWidth, 30);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("Szukaj: "), this));
    layout->addLayout(findRow);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    auto *events = new FieldEvents(this);
    events->highlight(m_find, m_colors);
    // The dialog's own filter handles the keys of both widgets; the FieldEvents object above only
    // colors the search box.
    for (QWidget *watched : QList<QWidget *>{m_find, m_grid})
        watched->installEventFilter(this);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // Clearing by code causes no key release, so the search has to be started here.
        m_find->clear();
        searchWhenAnswered();
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { loadWhenAnswered(); });
    connect(m_load, &QPushButton::clicked, this, [this] { loadWhenAnswered(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { editWhenAnswered(); });
    connect(m_close, &QPushButton::clicked, this, &TFormFind::closeFound);
}

QString TFormFind::statusText() const
{
    return m_status->currentMessage();
}

void TFormFind::showStatus(const QString &text)
{
    m_status->showMessage(text);
    // Draws the text at once instead of waiting for the event loop, so it shows even if longer
    // work follows.
    m_status->repaint();
}

void TFormFind::showColumns(const QList<Column> &columns)
{
    if (!m_list)
        return;
    // Starting with every column hidden keeps out the list fields that columns does not name. A
    // name the list lacks gives an index below 0 and is skipped.
    for (int i = 0; i < m_list->columnCount(); ++i)
        m_grid->setColumnHidden(i, true);
    for (const Column &column : columns) {
        const int index = m_list->columnOf(QLatin1String(column.field));
        if (index < 0)
            continue;
        m_grid->setColumnHidden(index, false);
        m_list->setHeaderData(index, Qt::Horizontal, QString::fromUtf8(column.title));
        if (column.right)
            m_list->setHeaderData(index, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                                  Qt::TextAlignmentRole);
        m_grid->setColumnWidth(index, column.width);
    }
    // selectRow also makes the row current, and that is what currentIdent reads: Enter right after
    // a search acts on the first hit.
    if (m_list->rowCount() > 0)
        m_grid->selectRow(0);
}

QString TFormFind::identAt(int row) const
{
    // Covers the empty list too: currentIdent falls back to row 0, which is outside a list of 0
    // rows.
    if (!m_list || row < 0 || row >= m_list->rowCount())
        return QString();
    return m_list->value(row, QStringLiteral("IDENT")).toString();
}

QString TFormFind::currentIdent() const
{
    const QModelIndex current = m_grid->currentIndex();
    return identAt(current.isValid() ? current.row() : 0);
}

void TFormFind::searchWhenAnswered()
{
    // A server that does not answer leaves the rows found before.
    if (mainServerAnswersForRoad())
        search();
}

void TFormFind::loadWhenAnswered()
{
    if (mainServerAnswersForRoad())
        loadChosen();
}

void TFormFind::editWhenAnswered()
{
    if (mainServerAnswersForRoad())
        editCurrent();
}

void TFormFind::closeFound()
{
    if (m_edited)
        accept();
    else
        reject();
}

void TFormFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With the box emptied first, the dialog opens on the result for an empty phrase. The old
    // status is removed separately, because no new one is written when the server does not answer.
    m_find->clear();
    m_status->clearMessage();
    searchWhenAnswered();
    m_find->setFocus(Qt::OtherFocusReason);
}

void TFormFind::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        loadWhenAnswered();
        return;
    case Qt::Key_Escape:
        // QDialog would simply reject on Escape and lose m_edited; closeFound carries it into the
        // result.
        closeFound();
        return;
    case Qt::Key_F4:
        editWhenAnswered();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFormFind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // These keys act before the focused box or grid sees them. Returning true ends the event,
        // so it cannot travel up to the dialog and run keyPressEvent a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
                || key == Qt::Key_F4) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    // By the release the typed letter is in the text, which at the press it is not yet. Any key
    // counts, so an arrow key repeats the search as well.
    if (watched == m_find && event->type() == QEvent::KeyRelease)
        searchWhenAnswered();
    return QDialog::eventFilter(watched, event);
}
