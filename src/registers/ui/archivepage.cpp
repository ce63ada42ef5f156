/*
 * Builds a page of register sub-tabs over one row of buttons, and decides which sub-tabs are
 * visible and when their registers read the database. The constructor puts the basic register at
 * index 0 and hidden placeholders at the rest; setSubTabRegister swaps a placeholder for a
 * register and keeps its table and activation callback under the same index. On entry the tables
 * are probed for rows, visibility follows, and subTabChanged sets the buttons and activates the
 * register shown. Clicks on the buttons and menus leave the page as signals.
 */
#include "archivepage.h"

#include "correctionregisterpage.h"
#include "documentregisterpage.h"
#include "invoiceregisterpage.h"
#include "registergrid.h"

#include <database/databasetransaction.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/ui/pagetabwidget.h>
#include <registers/archivetoolbar.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// The table name comes from code only.
bool tableHasRows(const QString &table)
{
    // Without a connection, or when the statement fails, the answer is false, the same as for an
    // empty table.
    TFormDatabase *module = formDatabase();
    if (!module || !module->isConnected())
        return false;
    QSqlQuery query(module->mainDatabase());
    return query.exec(QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(table)) && query.next();
}

// Which of the tables hold a row, asked in one statement: one transaction, whose end
// the main database writes through to the disk once instead of once per table. The
// table names come from code only.
QSet<QString> tablesWithRows(const QStringList &tables)
{
    QSet<QString> filled;
    TFormDatabase *module = formDatabase();
    // An empty list has to leave here, because a SELECT without a single column is not valid SQL.
    if (tables.isEmpty() || !module || !module->isConnected())
        return filled;
    QStringList probes;
    // Each probe is a scalar subquery, so an empty table gives NULL in its own column and does not
    // remove the result row. Tables A and B give "SELECT (SELECT FIRST 1 1 FROM A), (SELECT FIRST
    // 1 1 FROM B) FROM RDB$DATABASE".
    for (const QString &table : tables)
        probes << QStringLiteral("(SELECT FIRST 1 1 FROM %1)").arg(table);
    QSqlQuery query(module->mainDatabase());
    // RDB$DATABASE is Firebird's one-row system table, so the answer is one row with a column per
    // table. If one table cannot be read the whole statement fails, and the empty set reports all
    // of them as empty.
    if (!query.exec(QStringLiteral("SELECT %1 FROM RDB$DATABASE")
                            .arg(probes.join(QLatin1String(", "))))
        || !query.next())
        return filled;
    for (int i = 0; i < tables.size(); ++i) {
        // Column i answers for tables.at(i), because the probes were appended in list order.
        if (!query.isNull(i))
            filled.insert(tables.at(i));
    }
    return filled;
}

// The reads of one step of the user (the sub-tabs' check, the filter combos, the
// register's count and rows, and the driver's look-ups of its numeric columns) share
// one transaction of the main database: with forced writes each transaction's end
// waits for the disk. The registers end their cursors once their screen is read, so
// none outlives it.
std::unique_ptr<DatabaseTransaction> sharedReads()
{
    TFormDatabase *module = formDatabase();
    if (!module || !module->isConnected())
        return nullptr;
    auto reads = std::make_unique<DatabaseTransaction>(module->mainDatabase());
    // A transaction that did not start is dropped and null is answered. Callers therefore test the
    // pointer before the commit, and their reads run with or without it.
    return reads->isActive() ? std::move(reads) : nullptr;
}

} // namespace

ArchivePage::ArchivePage(int edition, QWidget *parent)
    : QWidget(parent)
    , m_edition(edition)
    , m_tabs(new PageTabWidget(this))
    , m_basic(new InvoiceRegisterPage(edition))
{
    m_tabs->setObjectName(QStringLiteral("ZakladkiArchiwum"));
    m_tabs->addTab(m_basic, edition == 1 ? QStringLiteral("Rachunki podstawowe")
                                         : QStringLiteral("Faktury podstawowe"));
    // Indexes 1 to 10 get an empty hidden page, so a register put in later finds its fixed index
    // already there.
    for (int index = 1; index < subTabCount; ++index) {
        m_tabs->addTab(new QWidget, QString());
        m_tabs->setTabVisible(index, false);
    }

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pnBackground08"));
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each call appends to the row, so the order of the calls below is the order of the buttons
    // from left to right.
    const auto button = [toolbar, row](const char *name, const QString &text,
                                       const QString &hint) {
        auto *speed = new QToolButton(toolbar);
        speed->setObjectName(QLatin1String(name));
        speed->setText(text);
        speed->setToolTip(hint);
        speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(speed);
        return speed;
    };
    // The position in this array is the number sent with outputRequested; the captions in
    // addOutputMenu must keep the same order.
    const std::tuple<const char *, QString, QString> outputs[] = {
        {"btnShowArchiveDocument", QStringLiteral("Podgląd"), QStringLiteral("Podgląd faktury")},
        {"btnPrintArchiveDocument", QStringLiteral("Druk"), QStringLiteral("Wydrukuj fakturę")},
        {"btnPDFArchiveDocument", QStringLiteral("PDF"),
         QStringLiteral("Zapisz fakturę do pliku pdf")},
        {"btnEmailArchiveDocument", QStringLiteral("E - mail"),
         QStringLiteral("Wysyłanie faktury na adres e-mail")}};
    for (int action = 0; action < 4; ++action) {
        QToolButton *output = button(std::get<0>(outputs[action]), std::get<1>(outputs[action]),
                                     std::get<2>(outputs[action]));
        connect(output, &QToolButton::clicked, this,
                [this, action] { emit outputRequested(action); });
    }
    m_load = button("btnWczytajFakture", QStringLiteral("Popraw dokument"),
                    QStringLiteral("Popraw wystawiony dokument"));
    connect(m_load, &QToolButton::clicked, this, &ArchivePage::loadRequested);
    m_issueAsNew = button("btnWystawNowa", QStringLiteral("Wystaw jako nową"),
                          QStringLiteral("Wystaw nową fakturę/faktury na podstawie już wystawionej"));
    connect(m_issueAsNew, &QToolButton::clicked, this, &ArchivePage::issueAsNewRequested);
    m_issueInvoice = button("btnWystawFakture",
                            edition == 1 ? QStringLiteral("Wystaw rachunek")
                                         : QStringLiteral("Wystaw fakturę"),
                            QString());
    connect(m_issueInvoice, &QToolButton::clicked, this, &ArchivePage::issueInvoiceRequested);
    row->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(toolbar);

    connect(m_basic, &InvoiceRegisterPage::loadRequested, this, &ArchivePage::loadRequested);
    connect(m_basic, &InvoiceRegisterPage::outputRequested, this, &ArchivePage::outputRequested);
    // Connected last: adding the first tab already changes the current index, and subTabChanged
    // uses the three buttons, which did not exist at that point.
    connect(m_tabs, &QTabWidget::currentChanged, this, &ArchivePage::subTabChanged);
}

void ArchivePage::setSubTabContent(int index, QWidget *content, const QString &caption)
{
    // Index 0 is refused because it belongs to the basic register, which m_basic goes on pointing
    // to.
    if (index <= 0 || index >= subTabCount || !content)
        return;
    QWidget *old = m_tabs->widget(index);
    // removeTab takes the page out without deleting it, hence the delete. Inserting at the same
    // index gives the tabs to the right their old numbers back.
    m_tabs->removeTab(index);
    delete old;
    m_tabs->insertTab(index, content, caption);
    addOutputMenu(content);
}

// A register without a pop-up menu of its own gets the output of its
// selected documents: the same as the buttons below the registers.
void ArchivePage::addOutputMenu(QWidget *content)
{
    auto *grid = content->findChild<RegisterGrid *>();
    // The policy is the only sign of a menu of its own, so a register must have set it before it
    // is handed to setSubTabContent.
    if (!grid || grid->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    auto *menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("Popup") + grid->objectName());
    const QString captions[] = {QStringLiteral("Podgląd"), QStringLiteral("Drukuj"),
                                QStringLiteral("Zapisz do PDF"), QStringLiteral("Wyślij e-mail")};
    for (int action = 0; action < 4; ++action)
        connect(menu->addAction(captions[action]), &QAction::triggered, this,
                [this, action] { emit outputRequested(action); });
    if (auto *documents = qobject_cast<DocumentRegisterPage *>(content))
        documents->addPaymentMailItems(menu);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, whose menu position is given in viewport coordinates; mapping it
    // from the grid itself would shift the menu by the headers.
    connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu](const QPoint &point) {
        menu->popup(grid->viewport()->mapToGlobal(point));
    });
}

void ArchivePage::setSubTabRegister(int index, QWidget *content, const QString &caption,
                                    const QString &table, std::function<void()> activate)
{
    setSubTabContent(index, content, caption);
    m_subTabTables.insert(index, table);
    m_activators.insert(index, std::move(activate));
    // setSubTabContent has just inserted a visible tab; it stays hidden until showFilledSubTabs
    // has found a row in the table.
    m_tabs->setTabVisible(index, false);
    const auto hideWhenEmpty = [this, index] { hideSubTabWhenEmpty(index); };
    if (auto *documents = qobject_cast<DocumentRegisterPage *>(content))
        connect(documents, &DocumentRegisterPage::documentsDeleted, this, hideWhenEmpty);
    else if (auto *corrections = qobject_cast<CorrectionRegisterPage *>(content))
        connect(corrections, &CorrectionRegisterPage::documentsDeleted, this, hideWhenEmpty);
}

void ArchivePage::showFilledSubTabs()
{
    // The hash gives its values in no fixed order, which does no harm: the answer is a set of
    // names, looked up by table below.
    const QSet<QString> filled = tablesWithRows(m_subTabTables.values());
    for (auto it = m_subTabTables.constBegin(); it != m_subTabTables.constEnd(); ++it)
        m_tabs->setTabVisible(it.key(), filled.contains(it.value()));
}

void ArchivePage::hideSubTabWhenEmpty(int index)
{
    if (!m_subTabTables.contains(index) || tableHasRows(m_subTabTables.value(index)))
        return;
    // The basic register is selected before the tab is hidden, so that Qt does not pick a
    // neighbour. The change of index runs subTabChanged, which prepares the basic register.
    if (m_tabs->currentIndex() == index)
        m_tabs->setCurrentIndex(0);
    m_tabs->setTabVisible(index, false);
}

void ArchivePage::enter()
{
    // A stopped server would hold the reads below without end.
    if (!mainServerAnswersForRoad())
        return;
    const auto reads = sharedReads();
    showFilledSubTabs();
    // Called directly, because entering the page with the same sub-tab as before sends no
    // currentChanged. The transaction opened above is held until this work is done too.
    subTabChanged();
    if (reads)
        reads->commit();
}

void ArchivePage::subTabChanged()
{
    // A stopped server would hold the register's reads without end: the sub-tab
    // then shows its buttons and reads nothing.
    const bool answers = mainServerAnswersForRoad();
    const auto reads = answers ? sharedReads() : nullptr;
    const int index = m_tabs->currentIndex();
    try {
        // The visit is reported and the buttons are set even when the server does not answer; only
        // the activation below is left out.
        emit visited(archiveHistoryCode(index));
        const ArchiveToolbar toolbar = archiveToolbar(index, m_edition);
        m_load->setVisible(toolbar.loadButton);
        m_issueAsNew->setVisible(toolbar.issueAsNew);
        m_issueInvoice->setVisible(toolbar.issueInvoice);
        m_issueInvoice->setToolTip(toolbar.issueInvoiceHint);
        if (!answers)
            return;
        // The basic register is called directly, the others through their stored callback. An
        // index without a callback changes the buttons only.
        if (index == 0)
            m_basic->activate();
        else if (m_activators.contains(index))
            m_activators.value(index)();
    } catch (const std::exception &e) {
        // An exception from the activation stops here and does not reach Qt's event loop. Control
        // then goes on to the commit, so the shared transaction is ended after a failure as well.
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::ZakladkiArchiwumChange ")
                           + QString::fromUtf8(e.what()));
        showMessage(0);
    }
    if (reads)
        reads->commit();
}
