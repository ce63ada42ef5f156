/*
 * Shows the rows of FAKTURY_NOTY in a grid and turns the user's choices into work on
 * notaKorygujaca objects, loaded by their NR_NOTY. Rows arrive through reload(), which opens the
 * statement notaKorygujaca supplies; sortBy() hands that class the column first, so the order is
 * kept there and not in the page. Preview, print, PDF, mail and the editor enter through
 * outputNotes(), which picks the route from the action number. The constructor reads no rows: the
 * grid stays empty until activate() or another method reloads it.
 */
#include "correctionnoteregisterpage.h"

#include "tformnotakorygujaca.h"

#include <auxdocs/notakorygujaca.h>
#include <auxdocs/printouthelpers.h>
#include <documents/numeration.h>
#include <frame/imailservice.h>
#include <frame/logging.h>
#include <frame/mailsendreport.h>
#include <registers/activelistguard.h>
#include <frame/mailservicesenderdata.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/ui/tformmailservicesend.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/navigationbuttons.h>
#include <registers/ui/registergrid.h>
#include <registers/ui/registerwidgets.h>

#include <QHBoxLayout>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

QList<RegisterColumn> noteColumns(int edition)
{
    // Field names double as sort keys, since sortBy() passes on the field of the clicked column.
    // The last column has none, so its title would give an empty name, the same value reload()
    // uses to drop the order.
    return {{QStringLiteral("NR_NOTY"), QStringLiteral("Numer noty"), 100, RegisterColumn::Kind::Number},
            {QStringLiteral("DATA_WYST"), QStringLiteral("Data"), 70, RegisterColumn::Kind::Date},
            {QStringLiteral("NR_FAKTURY"),
             edition == 1 ? QStringLiteral("Numer rachunku") : QStringLiteral("Numer faktury"),
             100, RegisterColumn::Kind::Number},
            {QStringLiteral("TRESCPRZED"), QStringLiteral("Treść korygowana"), 270},
            {QStringLiteral("TRESCPO"), QStringLiteral("Treść prawidłowa"), 270},
            {QString(), QString(), 20}};
}

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::") + QLatin1String(method)
                       + QLatin1Char(' ') + text);
}

} // namespace

CorrectionNoteRegisterPage::CorrectionNoteRegisterPage(int edition, QWidget *parent)
    : QWidget(parent)
    , m_model(new RegisterModel(auxDatabase(), this))
{
    setObjectName(QStringLiteral("ArchiwumNoty"));
    m_model->setColumns(noteColumns(edition));
    // NR_NOTY is also the key by which the page finds a row again after a reload; NOTATKA is the
    // one further field named here.
    m_model->setUpdateRule({QStringLiteral("FAKTURY_NOTY"), QStringLiteral("NR_NOTY"),
                            {QStringLiteral("NOTATKA")}});
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("dbgrdArchiwumNoty"));

    auto *buttons = new QHBoxLayout;
    // selection() goes through m_grid, so the grid has to exist before the navigation buttons are
    // made.
    const NavigationButtons navigation =
            addNavigationButtons(buttons, QStringLiteral("btnNotyKoryg"), selection(), this);
    QToolButton *note = registerSpeedButton("sbtnNotatka7", QStringLiteral("Notatka"),
                                            QStringLiteral("Notatka do faktury"), this);
    buttons->addWidget(note);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(navigation.remove, &QToolButton::clicked, this,
            &CorrectionNoteRegisterPage::deleteSelected);
    connect(navigation.refresh, &QToolButton::clicked, this,
            &CorrectionNoteRegisterPage::refreshKeepingCurrent);
    connect(note, &QToolButton::clicked, this, &CorrectionNoteRegisterPage::editNote);
    // Activating a row opens the editor (6) and not the preview.
    connect(m_grid, &RegisterGrid::activated, this, [this] { outputNotes(6); });
    connect(m_grid, &RegisterGrid::deleteRequested, this,
            &CorrectionNoteRegisterPage::deleteSelected);
    connect(m_grid, &RegisterGrid::titleClicked, this, &CorrectionNoteRegisterPage::sortBy);
    connect(m_grid, &RegisterGrid::noteClicked, this, [this] { editNote(); });
}

CorrectionNoteRegisterPage::~CorrectionNoteRegisterPage() = default;

GridSelection &CorrectionNoteRegisterPage::selection() const
{
    return m_grid->selection();
}

bool CorrectionNoteRegisterPage::hasNotes()
{
    // One row is enough for the answer. A query that fails counts as no notes.
    QSqlQuery query(auxDatabase());
    return runBound(query, QStringLiteral("SELECT FIRST 1 NR_NOTY FROM FAKTURY_NOTY"), {})
           && query.next();
}

// Leaves the first row current, or -1 for an empty list, so a caller that wants to keep its place
// has to restore it.
void CorrectionNoteRegisterPage::reload()
{
    m_model->setStatement(notaKorygujaca::registerStatement());
    if (!m_model->open(RegisterModel::FirstScreen::Top)) {
        logFailure("btnNotyKorygRefreshClick", m_model->errorText());
        // The list without an order, as stored.
        notaKorygujaca::sortBy(QString());
        // Asked for again because the statement above was built with the order just dropped.
        m_model->setStatement(notaKorygujaca::registerStatement());
        m_model->open(RegisterModel::FirstScreen::Top);
    }
    m_model->setCurrentRow(m_model->rowCount() > 0 ? 0 : -1);
}

void CorrectionNoteRegisterPage::activate()
{
    reload();
    // The selection belongs to the list as it was before, so it is emptied before the new current
    // row is selected.
    selection().clear();
    selection().selectCurrent();
    m_grid->setFocus();
}

void CorrectionNoteRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    // Has to come before reload(), which takes its statement with the order already in it. A
    // column index out of range gives an empty field name.
    notaKorygujaca::sortBy(m_model->columns().value(column).field);
    reload();
    selection().clear();
    selection().selectCurrent();
}

void CorrectionNoteRegisterPage::refreshKeepingCurrent()
{
    // reload() goes in as a callback because it moves to the first row; the helper needs the
    // note's number from before it to find the row afterwards.
    refreshKeepingRow(selection(), QStringLiteral("NR_NOTY"), [this] { reload(); });
}

void CorrectionNoteRegisterPage::editNote()
{
    if (editRowNote(this, selection(), QStringLiteral("NR_NOTY")))
        refreshKeepingCurrent();
}

void CorrectionNoteRegisterPage::deleteSelected()
{
    if (!ActiveListGuard::check(selection(), ActiveListGuard::documentNotice, false))
        return;
    // The counters are rewound and the signal sent just when the deletion went through. The signal
    // comes last, as its receiver asks hasNotes() and must see the table without the deleted rows.
    if (!basicDelete(selection()))
        return;
    Numeration::rewindCounters(QList<int>{18});
    emit notesDeleted();
}

QString CorrectionNoteRegisterPage::numberOf(int row) const
{
    return m_model->value(row, QStringLiteral("NR_NOTY")).toString();
}

// Exceptions from the routes below, mailNotes() included, end in the log. In a run over several
// notes one exception stops the rest, while a note whose load() answers false is merely passed
// over.
void CorrectionNoteRegisterPage::outputNotes(int action)
{
    try {
        selection().selectCurrent();
        const QList<int> rows = selection().selectedRows();
        if (rows.isEmpty() || m_model->currentRow() < 0) {
            showNotice(55);
            return;
        }
        const int current = m_model->currentRow();
        // The editor takes the current row, however many are selected.
        if (action == 6) {
            notaKorygujaca note;
            if (!note.load(numberOf(current), true))
                return;
            {
                // The window works on the note by address, so the note is declared outside the
                // block; the block ends the window before the list is read again.
                TFormNotaKorygujaca window(this->window(), &note);
                window.exec();
            }
            refreshKeepingCurrent();
            return;
        }
        if (action == 3) {
            mailNotes(rows);
            return;
        }
        // A preview shows the current note alone: with five rows selected, action 0 still prepares
        // one, and action 1 goes on to the question and the loop.
        if (action == 0 || rows.size() == 1) {
            notaKorygujaca note;
            if (note.load(numberOf(current), true))
                note.prepare(action);
            return;
        }
        if (!confirmAction(action, unsigned(rows.size())))
            return;
        for (int row : rows) {
            // The current row moves along with the loop and ends on the last selected row.
            m_model->setCurrentRow(row);
            notaKorygujaca note;
            if (note.load(numberOf(row), true))
                note.prepare(action);
        }
    } catch (const std::exception &e) {
        logFailure("outputCorrectionNotes", QString::fromUtf8(e.what()));
    }
}

void CorrectionNoteRegisterPage::mailNotes(const QList<int> &rows)
{
    if (rows.size() > 1)
        showNotice(61);
    // The first selected note stands for the batch: its seller fills the sender data and its
    // purchaser's address is offered in the dialog.
    m_model->setCurrentRow(rows.first());
    notaKorygujaca first;
    if (!first.load(numberOf(rows.first()), true))
        return;
    MailServiceSenderData sender;
    first.getVendor()->fillMailSenderData(sender, 0);
    // An empty std::function throws when called, so it is tested first. The flag is true from two
    // rows up, when each message brings its own recipient; for one row sendReport() below gets
    // empty strings instead.
    if (!m_mailDialog
        || !m_mailDialog(sender, rows.size() > 1, first.getPurchaser()->getEmail2()))
        return;
    auto progress = std::make_unique<TFormMailServiceSend>(window());
    progress->show();
    MailSendReport report;
    if (m_mailService) {
        if (rows.size() == 1) {
            report.record(*m_mailService,
                          m_mailService->sendReport(&first, QString(), QString(), true),
                          first.getNoteNumber());
        } else {
            for (int row : rows) {
                m_model->setCurrentRow(row);
                notaKorygujaca note;
                if (!note.load(numberOf(row), true)) {
                    // A note that cannot be loaded still gets its line in the report, under the
                    // number from the grid, and the loop goes on.
                    report.recordNotSent(numberOf(row), QString(),
                                         QStringLiteral("Nie udało się wczytać dokumentu."));
                    continue;
                }
                report.record(*m_mailService,
                              m_mailService->sendReport(&note, note.getPurchaser()->getEmail2(),
                                                        note.getPurchaser()->getIdent(), true),
                              note.getNoteNumber());
            }
        }
        // Disconnected once, after the last message, so the batch shares one connection.
        m_mailService->disconnect();
    }
    progress->hide();
    report.show();
}
