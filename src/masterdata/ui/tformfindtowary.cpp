/*
 * Searches the goods list and adds chosen goods to a document's items. search lets towar::find
 * work on m_list, which is also the grid's model, and then sets up the columns; loading and
 * editing take identifiers from the same list through identAt. Loading leaves the dialog open, so
 * goods can be added in several rounds. A successful edit sets m_edited, which btnZamknijClick
 * turns into the dialog's result.
 */
#include "tformfindtowary.h"

#include "fieldevents.h"
#include "tformware.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <frame/configuration.h>
#include <frame/messages.h>
#include <frame/ui/colors.h>
#include <masterdata/towar.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Describes one grid column. The field name is read as Latin-1 and the title as UTF-8, so Polish
// letters belong in the title only.
struct Column
{
    const char *field;
    const char *title;
    int width;
    bool right;
};
// Entries are matched to the list by field name. Their order here does not move anything: the grid
// keeps the column order of the list.
const Column columns[] = {{"IDENT", "Identyfikator", 140, false}, {"NAZWA", "NAZWA", 200, false},
                          {"JM", "Miara", 80, false},          {"NETTO", "Netto ", 65, true},
                          {"VAT", "VAT [%]", 55, true},        {"BRUTTO", "Brutto ", 65, true},
                          {"PKWIU", "PKWiU", 80, false},       {"OPIS", "Opis", 250, false}};

} // namespace

QString goodsSearchStatus(int count, const QString &phrase)
{
    // The phrase is shown only when nothing was found; a count of 4 gives "Znaleziono 4 towarów."
    if (count == 0)
        return QStringLiteral("Brak towarów z poszukiwaną frazą: \"%1\"").arg(phrase);
    if (count == 1)
        return QStringLiteral("Znaleziono 1 towar.");
    return QStringLiteral("Znaleziono %1 towarów.").arg(count);
}

// A null configuration or colors is replaced by what getConfiguration or getColors returns.
// Without a form database m_list is null, and the dialog still opens, with an empty grid.
TFormFindTowary::TFormFindTowary(QWidget *owner, IdocumentItems *items, int priceMode,
                                 IConfiguration *configuration, IColors *colors)
    : QDialog(owner),
      m_items(items),
      m_configuration(configuration ? configuration : getConfiguration()),
      m_colors(colors ? colors : getColors()),
      m_list(formDatabase() ? formDatabase()->L_Towary() : nullptr),
      m_priceMode(priceMode)
{
    setWindowTitle(QStringLiteral("Szukaj towaru"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setMinimumSize(510, 320);
    resize(762, 382);

    ListaTowarow = new QTableView(this);
    ListaTowarow->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaTowarow->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListaTowarow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next widget, not from cell to cell.
    ListaTowarow->setTabKeyNavigation(false);
    ListaTowarow->horizontalHeader()->setStyleSheet(QStringLiteral("color: rgb(58, 87, 183);"));
    ListaTowarow->setModel(m_list);
    edtSzukanyText = new QLineEdit(this);
    btnRefreshText = new QToolButton(this);
    btnRefreshText->setText(QStringLiteral("×"));
    btnRefreshText->setToolTip(QStringLiteral("Wyczyść pole \"Szukaj\""));
    btnRefreshText->setFixedSize(23, 23);
    btnRefreshText->setFocusPolicy(Qt::NoFocus);
    btnEdytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    btnWczytaj = new QPushButton(QStringLiteral("Wczytaj"), this);
    btnZamknij = new QPushButton(QStringLiteral("Anuluj"), this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(edtSzukanyText, 1);
    findRow->addWidget(btnRefreshText);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnEdytuj, btnWczytaj, btnZamknij}) {
        button->setAutoDefault(false);
        // A click on a button leaves the caret in the search box, so typing can go on.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(115, 30);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListaTowarow, 1);
    layout->addWidget(new QLabel(QStringLiteral("Szukaj: "), this));
    layout->addLayout(findRow);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    // Serves only the focus colors; the keys go through this dialog's own filter, installed on
    // both widgets below.
    auto *events = new FieldEvents(this);
    events->highlight(edtSzukanyText, m_colors);
    for (QWidget *watched : QList<QWidget *>{edtSzukanyText, ListaTowarow})
        watched->installEventFilter(this);
    connect(btnRefreshText, &QToolButton::clicked, this, [this] {
        // No key is released here, so the search that typing would start is called directly.
        edtSzukanyText->clear();
        search();
    });
    // The index sent by the signal is dropped: the first click has already selected the row, and
    // btnWczytajClick reads the selection.
    connect(ListaTowarow, &QTableView::doubleClicked, this, &TFormFindTowary::btnWczytajClick);
    connect(btnWczytaj, &QPushButton::clicked, this, &TFormFindTowary::btnWczytajClick);
    connect(btnEdytuj, &QPushButton::clicked, this, &TFormFindTowary::btnEdytujClick);
    connect(btnZamknij, &QPushButton::clicked, this, &TFormFindTowary::btnZamknijClick);
}

void TFormFindTowary::search()
{
    const int count = m_list ? towar::find(m_list, edtSzukanyText->text()) : 0;
    if (m_list) {
        // With edition type 1 the VAT and BRUTTO columns stay hidden and NETTO is titled
        // "Wartość".
        const bool bills = m_configuration->editionType() == 1;
        // Hiding everything first keeps out the list fields that the table above does not name.
        for (int i = 0; i < m_list->columnCount(); ++i)
            ListaTowarow->setColumnHidden(i, true);
        for (const Column &column : columns) {
            const int index = m_list->columnOf(QLatin1String(column.field));
            if (index < 0)
                continue;
            const QString field = QLatin1String(column.field);
            const bool hidden = bills && (field == QLatin1String("VAT")
                                          || field == QLatin1String("BRUTTO"));
            ListaTowarow->setColumnHidden(index, hidden);
            QString title = QString::fromUtf8(column.title);
            if (bills && field == QLatin1String("NETTO"))
                title = QStringLiteral("Wartość");
            m_list->setHeaderData(index, Qt::Horizontal, title);
            if (column.right)
                m_list->setHeaderData(index, Qt::Horizontal,
                                      int(Qt::AlignRight | Qt::AlignVCenter),
                                      Qt::TextAlignmentRole);
            ListaTowarow->setColumnWidth(index, column.width);
        }
        // This makes the first row current as well as selected, so Enter or F4 right after a
        // search acts on the first hit.
        if (m_list->rowCount() > 0)
            ListaTowarow->selectRow(0);
    }
    StatusBar1->showMessage(goodsSearchStatus(count, edtSzukanyText->text()));
    // Paints the message now rather than at the next turn of the event loop.
    StatusBar1->repaint();
}

QString TFormFindTowary::statusText() const
{
    return StatusBar1->currentMessage();
}

QString TFormFindTowary::identAt(int row) const
{
    // An empty list ends here too, since the callers fall back to row 0 when no row is current.
    if (!m_list || row < 0 || row >= m_list->rowCount())
        return QString();
    return m_list->value(row, QStringLiteral("IDENT")).toString();
}

void TFormFindTowary::btnWczytajClick()
{
    if (!m_items)
        return;
    // A document whose items cannot be edited takes nothing: message 60 appears, and the phrase
    // and the selection stay.
    if (!m_items->types().itemsEditable()) {
        showMessage(60);
        return;
    }
    QList<int> rows;
    for (const QModelIndex &index : ListaTowarow->selectionModel()->selectedRows())
        rows.append(index.row());
    // Several selected rows are all added: rows 4 and 1, picked in that order, go in as 1, 4.
    // Otherwise the current row counts, or row 0 if there is none, and an empty list passes on an
    // empty identifier.
    if (rows.size() > 1) {
        // The list's order, whatever the order of selecting.
        std::sort(rows.begin(), rows.end());
        // Identifiers are looked up by row number during the loop, so the numbers hold only while
        // addFromGoods leaves the rows of m_list in place.
        for (int row : rows)
            m_items->addFromGoods(identAt(row));
    } else {
        const QModelIndex current = ListaTowarow->currentIndex();
        m_items->addFromGoods(identAt(current.isValid() ? current.row() : 0));
    }
    // The rows stay until the next search. After Enter in the box that comes at once, as the
    // release of the key starts it with the empty phrase.
    edtSzukanyText->clear();
}

void TFormFindTowary::btnEdytujClick()
{
    // Edits the current row alone, however many are selected.
    const QModelIndex current = ListaTowarow->currentIndex();
    QString ident = identAt(current.isValid() ? current.row() : 0);
    if (!showWareEditDialog(this, m_colors, m_configuration, m_priceMode, ident))
        return;
    // Searches again with the same phrase, which puts the selection back on the first row. If the
    // editor returns false, neither the rows nor m_edited change.
    search();
    m_edited = true;
}

void TFormFindTowary::btnZamknijClick()
{
    // Accepted means that goods were edited from here; loading goods has no influence on it.
    if (m_edited)
        accept();
    else
        reject();
}

void TFormFindTowary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Emptied before the search, so the dialog opens on the result for an empty phrase.
    edtSzukanyText->clear();
    StatusBar1->clearMessage();
    search();
    // Taking the focus also lets FieldEvents highlight the box.
    edtSzukanyText->setFocus(Qt::OtherFocusReason);
}

// Reached from eventFilter for the box and the grid, and from Qt itself when the key arrives at
// the dialog another way.
void TFormFindTowary::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnWczytajClick();
        return;
    // The default of QDialog is a plain reject, which would drop m_edited from the result.
    case Qt::Key_Escape:
        btnZamknijClick();
        return;
    case Qt::Key_F4:
        btnEdytujClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFormFindTowary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
                || key == Qt::Key_F4) {
            // Handles the key before the box or the grid can use it. Returning true stops the
            // event, so it does not climb to the dialog and run twice.
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    // The text already holds the typed letter at the release. Arrow keys count as well: they
    // repeat the search and select the first row again.
    if (watched == edtSzukanyText && event->type() == QEvent::KeyRelease)
        search();
    return QDialog::eventFilter(watched, event);
}

// Runs the dialog modally. The result tells only whether goods were edited; goods that were loaded
// have gone straight into items.
bool showFindGoodsDialog(QWidget *owner, IdocumentItems *items, int priceMode,
                         IConfiguration *configuration, IColors *colors)
{
    TFormFindTowary form(owner, items, priceMode, configuration, colors);
    return form.exec() == QDialog::Accepted;
}
