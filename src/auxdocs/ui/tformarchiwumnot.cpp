/*
 * Lists the accounting notes in a dialog where the current one can be edited, previewed, printed
 * or made into a PDF, and the selected ones deleted. NR_NK links the grid to the documents:
 * currentNumber() reads it from the row, and output() and edit() load a notaKsiegowa by it.
 * sortBy() keeps the order in m_order and refresh() builds its statement from that, so a chosen
 * order survives later refreshes.
 */
#include "tformarchiwumnot.h"

#include "dialogparts.h"
#include "tformnotaksiegowa.h"

#include <auxdocs/notaksiegowa.h>
#include <auxdocs/printouthelpers.h>
#include <documents/numeration.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/ui/screenfit.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/navigationbuttons.h>
#include <registers/ui/registergrid.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QList<RegisterColumn> noteColumns()
{
    using Kind = RegisterColumn::Kind;
    // The constructor sorts by column 0, so whichever column stands first here sets the order in
    // which the window opens.
    return {{QStringLiteral("NR_NK"), QStringLiteral("Numer noty"), 90, RegisterColumn::Kind::Number},
            {QStringLiteral("WYSTAWCA"), QStringLiteral("Wystawca"), 95},
            {QStringLiteral("ODBIORCA"), QStringLiteral("Odbiorca"), 99},
            {QStringLiteral("DATA_WY"), QStringLiteral("Data wystawienia"), 101, Kind::Date},
            {QStringLiteral("OBCIAZA"), QStringLiteral("Obciąża"), 80, Kind::Amount, true},
            {QStringLiteral("UZNAJE"), QStringLiteral("Uznaje"), 80, Kind::Amount, true},
            {QStringLiteral("TRESC"), QStringLiteral("Treść"), 215}};
}

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\forms\\ArchiwumNot TFormArchiwumNot::")
                       + QLatin1String(method) + QLatin1Char(' ') + text);
}

} // namespace

TFormArchiwumNot::TFormArchiwumNot(QWidget *owner)
    : QDialog(owner)
    , m_model(new RegisterModel(auxDatabase(), this))
{
    setObjectName(QStringLiteral("TFormArchiwumNot"));
    setWindowTitle(QStringLiteral("Archiwum: noty księgowe"));
    resize(880, 420);
    // Whole on a screen smaller than the designed size: there the grid scrolls sideways.
    (new ScreenFit(this))->setLeastSize(QSize(850, 200));
    m_model->setColumns(noteColumns());
    // No field is named in the last part, where the register of correction notes names NOTATKA.
    m_model->setUpdateRule({QStringLiteral("NOTYKSG"), QStringLiteral("NR_NK"), {}});
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("dbgrdArchiwumNot"));

    auto *buttons = new QHBoxLayout;
    // The buttons work on the grid's selection, so the grid is created first.
    const NavigationButtons navigation =
            addNavigationButtons(buttons, QStringLiteral("btn"), selection(), this);
    QPushButton *editButton = dialogButton("btnEdytuj", QStringLiteral("Edytuj"), this);
    QPushButton *preview = dialogButton("btnPodglad", QStringLiteral("Podgląd"), this);
    QPushButton *print = dialogButton("btnDruk", QStringLiteral("Druk"), this);
    QPushButton *pdf = dialogButton("btnPdf", QStringLiteral("PDF"), this);
    QPushButton *cancel = dialogButton("btnAnuluj", QStringLiteral("Anuluj"), this);

    buttons->addStretch();
    // The order in the braces is the order on screen; the stretch before them pushes them to the
    // right.
    for (QPushButton *button : {editButton, preview, print, pdf, cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(navigation.remove, &QToolButton::clicked, this, &TFormArchiwumNot::deleteSelected);
    connect(navigation.refresh, &QToolButton::clicked, this, &TFormArchiwumNot::refresh);
    connect(editButton, &QPushButton::clicked, this, &TFormArchiwumNot::edit);
    connect(preview, &QPushButton::clicked, this, [this] { output(0); });
    connect(print, &QPushButton::clicked, this, [this] { output(1); });
    connect(pdf, &QPushButton::clicked, this, [this] { output(2); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the grid previews; Escape closes the window.
    connect(m_grid, &RegisterGrid::activated, this, [this] { output(0); });
    connect(m_grid, &RegisterGrid::deleteRequested, this, &TFormArchiwumNot::deleteSelected);
    connect(m_grid, &RegisterGrid::titleClicked, this, &TFormArchiwumNot::sortBy);

    // Fills the list for the first time. It stands at the end because it runs through refresh(),
    // which needs the grid and its selection.
    sortBy(0);
    m_grid->setFocus();
}

GridSelection &TFormArchiwumNot::selection() const
{
    return m_grid->selection();
}

void TFormArchiwumNot::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    // Set before refresh(), which reads it. A column index out of range hands orderFor() an empty
    // field name.
    m_order = notaKsiegowa::orderFor(m_model->columns().value(column).field);
    refresh();
}

// Goes back to the first row each time, or to -1 when the list is empty; edit() finds its note
// again by itself.
void TFormArchiwumNot::refresh()
{
    m_model->setStatement(notaKsiegowa::listStatement(m_order));
    if (!m_model->open(RegisterModel::FirstScreen::Top)) {
        logFailure("sort", m_model->errorText());
        // After a failed open the method leaves the current row and the selection alone; unlike
        // the register of correction notes, it does not try again without an order.
        return;
    }
    m_model->setCurrentRow(m_model->rowCount() > 0 ? 0 : -1);
    selection().clear();
    selection().selectCurrent();
}

QString TFormArchiwumNot::currentNumber() const
{
    // An empty string stands for no current row. output() and edit() pass it on to load() and do
    // nothing more when that answers false.
    const int row = m_model->currentRow();
    return row < 0 ? QString() : m_model->value(row, QStringLiteral("NR_NK")).toString();
}

void TFormArchiwumNot::output(int mode)
{
    try {
        notaKsiegowa note;
        if (note.load(currentNumber()))
            note.prepare(mode);
    } catch (const std::exception &e) {
        logFailure("output", QString::fromUtf8(e.what()));
    }
}

void TFormArchiwumNot::edit()
{
    try {
        // Taken before the editor opens, because refresh() below makes the first row current and
        // the number could no longer be read from the grid.
        const QString number = currentNumber();
        notaKsiegowa note;
        if (!note.load(number))
            return;
        {
            // The editor is given the note's address, so the note is declared outside the block;
            // the block ends the editor before the list is read again.
            TFormNotaKsiegowa editor(this, &note);
            editor.exec();
        }
        refresh();
        // Looked up by number because an edit can move the note in the order: it may leave row 7
        // and come back in row 3. If it is not found, the first row stays current.
        const int row = m_model->locate(QStringLiteral("NR_NK"), number);
        if (row >= 0) {
            m_model->setCurrentRow(row);
            selection().clear();
            selection().selectCurrent();
        }
    } catch (const std::exception &e) {
        logFailure("btnEdytujClick", QString::fromUtf8(e.what()));
    }
}

void TFormArchiwumNot::deleteSelected()
{
    // The counter is rewound only after basicDelete() reports success, so a refused deletion
    // leaves the numbering as it was.
    if (basicDelete(selection()))
        Numeration::rewindCounters(QList<int>{17});
}
