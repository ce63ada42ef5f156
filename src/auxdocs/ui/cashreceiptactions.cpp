/*
 * Puts the cash receipts sub-tab into the registers page and adds two buttons beside the basic
 * register, one opening the cash receipt form and one the payment demand. The receipt path reads
 * the invoice afresh from FAKTURY, while the demand path builds its documents from the values held
 * in the grid's rows. Both ask whether the main server answers before they open a form. The
 * sub-tab's visibility is worked out from the KP table on construction, on each visit to the page,
 * after a receipt form closes and after receipts are deleted.
 */
#include "cashreceiptactions.h"

#include "dialogparts.h"
#include "tformkasa.h"
#include "tformwezwanie.h"

#include <database/connectionfailures.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <registers/archivetoolbar.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/invoiceregisterpage.h>
#include <registers/ui/registergrid.h>

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>

#include <exception>

namespace {

// The button has no parent yet, so it needs a place in some widget; the constructor hands both to
// the basic register.
QPushButton *actionButton(const char *name, const QString &text)
{
    QPushButton *button = dialogButton(name, text, nullptr);
    button->setMinimumSize(120, 26);
    return button;
}

QVariant valueOf(const RegisterModel &model, int row, const char *field)
{
    return model.value(row, QLatin1String(field));
}

} // namespace

// The archive must not be null, since the initialiser list already calls it; the configuration may
// be. The mailDialog parameter is moved from here, so the body has to use m_mailDialog instead.
CashReceiptActions::CashReceiptActions(QWidget *window, ArchivePage *archive,
                                       IIniFile *iniFile, IConfiguration *configuration,
                                       IMailService *mailService,
                                       CashReceiptRegisterPage::MailDialog mailDialog,
                                       std::function<QString()> place)
    : QObject(window)
    , m_window(window)
    , m_archive(archive)
    , m_basic(archive->basicRegister())
    , m_ini(iniFile)
    , m_configuration(configuration)
    , m_mailService(mailService)
    , m_mailDialog(std::move(mailDialog))
    , m_place(std::move(place))
{
    // Without a configuration the page is built as edition 1, which heads the document column
    // "Numer rachunku".
    const int edition = configuration ? configuration->editionType() : 1;
    m_receipts = new CashReceiptRegisterPage(edition);
    m_receipts->setMailService(mailService);
    m_receipts->setMailDialog(m_mailDialog);
    archive->setSubTabContent(subTab, m_receipts, QStringLiteral("Wpłaty KP"));
    updateSubTabVisibility();

    QPushButton *cash = actionButton("btnKasa", QStringLiteral("Kasa / KP"));
    QPushButton *demand = actionButton("btnWezwanie", QStringLiteral("Wezwanie do zapłaty"));
    m_basic->addActionButton(cash);
    m_basic->addActionButton(demand);
    connect(cash, &QPushButton::clicked, this, &CashReceiptActions::cashReceiptClicked);
    connect(demand, &QPushButton::clicked, this, &CashReceiptActions::paymentDemandClicked);
    // Deleting the last receipt hides the sub-tab the user is standing on, so the deletion itself
    // has to trigger the check.
    connect(m_receipts, &CashReceiptRegisterPage::receiptsDeleted, this,
            &CashReceiptActions::updateSubTabVisibility);
    // Entering the page or a sub-tab: the receipts sub-tab follows the table.
    connect(archive, &ArchivePage::visited, this, [this](int code) {
        // Visibility comes first: if KP has become empty, this moves the current index to 0, and
        // the test below then leaves the hidden page alone.
        updateSubTabVisibility();
        if (code == archiveHistoryCode(subTab) && m_archive->subTabs()->currentIndex() == subTab)
            m_receipts->activate();
    });
    connect(archive, &ArchivePage::outputRequested, this, &CashReceiptActions::outputRequested);
}

// The service is held in two places: the copy here goes to each new payment demand, the page's
// copy mails receipts. Both must change together.
void CashReceiptActions::setMailService(IMailService *service)
{
    m_mailService = service;
    m_receipts->setMailService(service);
}

void CashReceiptActions::setMailDialog(CashReceiptRegisterPage::MailDialog dialog)
{
    // The member is assigned first and then passed on, because the parameter is empty of use once
    // moved.
    m_mailDialog = std::move(dialog);
    m_receipts->setMailDialog(m_mailDialog);
}

void CashReceiptActions::updateSubTabVisibility()
{
    const bool any = CashReceiptRegisterPage::hasReceipts();
    QTabWidget *tabs = m_archive->subTabs();
    // The current tab is left before it is hidden; otherwise QTabWidget would pick the next tab by
    // itself.
    if (!any && tabs->currentIndex() == subTab)
        tabs->setCurrentIndex(0);
    tabs->setTabVisible(subTab, any);
}

void CashReceiptActions::outputRequested(int action)
{
    // Output requests made on other sub-tabs are ignored here.
    if (m_archive->subTabs()->currentIndex() == subTab)
        m_receipts->outputReceipts(action);
}

// Takes the row number from the grid but the parties, place, date, gross and currency from the
// database. The paid state and the remaining text still come from the grid row.
void CashReceiptActions::cashReceiptClicked()
{
    try {
        RegisterModel &model = *m_basic->model();
        const int row = model.currentRow();
        if (row < 0)
            return;
        const QString number = valueOf(model, row, "NR_FAKTURY").toString();
        // A silent server or a connection that stays lost is told, and nothing opens.
        if (!mainServerAnswersForRoad())
            return;
        const QSqlDatabase database =
                formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase();
        QSqlQuery invoice(database);
        // The comma expression binds and executes only after a successful prepare, so read is
        // false if either step fails.
        const bool read = invoice.prepare(QStringLiteral(
                                  "SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, MIEJSCE_WYST, "
                                  "DATA_WYST, BRUTTO, WALUTA FROM FAKTURY WHERE NR_FAKTURY = ?"))
                && (invoice.addBindValue(number), invoice.exec());
        const bool found = read && invoice.next();
        // An empty result splits in two here: an error on fetching or a closed connection is
        // reported, while an orderly read without a row passes on to the quiet return below.
        if (!found && (!read || invoice.lastError().isValid() || !database.isOpen())) {
            // A read that failed is no invoice missing: it is told as what it is.
            if (isConnectionLost(database.isOpen() ? invoice.lastError()
                                                   : closedConnectionError()))
                tellLostConnection();
            else
                showNotice(16);
            return;
        }
        if (!found)
            return;
        const RegisterRowState state = RegisterBinding(QStringLiteral("Q_Faktury"), &model)
                                               .rowState(row);
        // The deleters call release() on every way out, early returns and exceptions included.
        // Both parties are declared before the form that borrows their pointers, so the form is
        // destroyed first.
        std::unique_ptr<Vendor, void (*)(Vendor *)> seller(new Vendor,
                                                           [](Vendor *v) { v->release(); });
        std::unique_ptr<Purchaser, void (*)(Purchaser *)> buyer(
            new Purchaser, [](Purchaser *p) { p->release(); });
        if (!seller->load(invoice.value(0).toString(), true)
            || !buyer->load(invoice.value(1).toString(), true))
            return;
        // Either sign is enough: an invoice without the paid flag but with POZOSTALO 0.00 counts
        // as paid, one with 0.01 left does not.
        const bool paid = isPaidFlag(valueOf(model, row, "ZAPLACONA"))
                || valueOf(model, row, "POZOSTALO").toDouble() == 0;
        // The numbers are positions in the SELECT above (0 seller, 1 buyer, 2 RODZAJ, 3
        // MIEJSCE_WYST, 4 DATA_WYST, 5 BRUTTO, 6 WALUTA), so the column list and these arguments
        // must change together.
        TFormKasa window(m_window, paid, state.remainingText, invoice.value(6).toString(),
                         invoice.value(5).toDouble(), number, invoice.value(4).toDate(),
                         invoice.value(3).toString(), buyer.get(), seller.get(),
                         invoice.value(2).toInt());
        if (window.exec() == QDialog::Accepted)
            setIntegerField(m_basic->selection(), QStringLiteral("ZAPLACONA"), 0);
        // Runs after a cancelled form as well. The visibility check after it lets the sub-tab
        // appear with the first receipt.
        m_basic->refreshKeepingCurrent();
        updateSubTabVisibility();
    } catch (const std::exception &e) {
        // Exceptions stop here, since Qt does not support throwing out of a slot into the event
        // loop.
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnKasaClick ")
                           + QString::fromUtf8(e.what()));
    }
}

void CashReceiptActions::paymentDemandClicked()
{
    try {
        GridSelection &selection = m_basic->selection();
        // Done before the rows are read, so that a click without an explicit selection can still
        // work on the current row.
        selection.selectCurrent();
        const QList<int> rows = selection.selectedRows();
        if (rows.isEmpty()) {
            showNotice(39);
            return;
        }
        // The demand reads the invoices' parties and payments: a silent server or a
        // connection that stays lost is told first, once.
        if (!mainServerAnswersForRoad())
            return;
        RegisterModel &model = *m_basic->model();
        RegisterBinding binding(QStringLiteral("Q_Faktury"), &model);
        QList<DemandSource> documents;
        for (int row : rows) {
            DemandSource document;
            document.number = valueOf(model, row, "NR_FAKTURY").toString();
            document.sellerIdent = valueOf(model, row, "ID_SPRZEDAWCY").toString();
            document.buyerIdent = valueOf(model, row, "ID_KONTRAHENTA").toString();
            document.currency = valueOf(model, row, "WALUTA").toString();
            // The value is turned round: 0 marks a paid document and 1 an unpaid one.
            document.paidFlag = isPaidFlag(valueOf(model, row, "ZAPLACONA")) ? 0 : 1;
            document.storedRemaining = valueOf(model, row, "POZOSTALO").toDouble();
            document.remainingText = binding.rowState(row).remainingText;
            document.issueDate = valueOf(model, row, "DATA_WYST").toDate();
            document.paymentDate = valueOf(model, row, "DATA_PL").toDate();
            document.net = valueOf(model, row, "NETTO").toDouble();
            document.gross = valueOf(model, row, "BRUTTO").toDouble();
            documents.append(document);
        }
        // An unset place function gives an empty place instead of a call that would throw
        // std::bad_function_call.
        TFormWezwanie window(m_window, m_place ? m_place() : QString(), m_ini, m_configuration,
                             m_mailService);
        window.setMailDialog(m_mailDialog);
        // If the documents cannot be loaded, the form is destroyed without having been shown.
        if (window.loadInvoices(documents))
            window.exec();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWezwanieClick ")
                           + QString::fromUtf8(e.what()));
    }
}
