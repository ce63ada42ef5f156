#include "orderloader.h"

#include "storeddocumentloader.h"

#include <database/tformdatabase.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <documents/signature.h>
#include <documents/storedrate.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/money.h>
#include <frame/notices.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/kinds/orderdocument.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace {

const char *const s_logPrefix = "BrindelCode\\Unit1 TFormMain::btnLoadZlecenieClick ";

QSqlRecord orderRow(const QString &number)
{
    StoredRows query(QStringLiteral("SELECT * FROM ZLECENIA WHERE NR_FAKTURY = ?"), number);
    if (!query.next())
        throw std::runtime_error("the order is gone");
    return query.record();
}

// An order stored with its quote and multiplier converts with them; an older
// row kept the quote alone, for as many units as the table quotes the code.
void loadOrderRate(IssuingTabController &tab, const QSqlRecord &row)
{
    const StoredRate stored = storedRate(row);
    const QString code = row.value(QStringLiteral("WALUTA")).toString();
    if (stored.kept)
        setStoredRate(tab, code, stored);
    else
        tab.setCurrency(code, processNumberText(row.value(QStringLiteral("KURS")).toDouble()));
}

void failed(const std::exception &e)
{
    getLogging().error(QLatin1String(s_logPrefix) + QString::fromUtf8(e.what()));
    showNotice(16);
}

} // namespace

OrderLoader::OrderLoader(IssuingTabController &tab, IssuingActions &actions)
    : m_tab(tab)
    , m_actions(actions)
{
}

QString OrderLoader::invoiceKind() const
{
    const QStringList kinds = m_tab.kindChoices();
    const QString invoice = documentKindName(0);
    return kinds.contains(invoice) || kinds.isEmpty() ? invoice : kinds.first();
}

bool OrderLoader::loadOrder(const QString &number)
{
    const bool interactive = m_actions.interactiveMode();
    try {
        // The look-up of the order shares the reads' transaction.
        const StoredReads reads;
        if (!OrderDocument::locate(number, true))
            return false;
        // The tab shows the document once, when it is read whole.
        const IssuingTabController::SignalHold hold(m_tab);
        const QSqlRecord row = orderRow(number);
        const auto text = [&row](const char *column) {
            return row.value(QLatin1String(column)).toString();
        };
        const auto date = [&row](const char *column) {
            return row.value(QLatin1String(column)).toDate();
        };
        // The tab's own state is set aside, and from here the tab holds a stored
        // document: nothing proposes a number.
        m_actions.newDocumentForStored(number);
        m_actions.setIssueDateLock(false);
        IssuingKindPanel &kind = m_tab.kindPanel();
        if (kind.state().proforma)
            kind.proformaClicked(false);

        if (Vendor::exists(text("ID_SPRZEDAWCY"), true))
            m_tab.setStoredVendor(text("ID_SPRZEDAWCY"));
        if (Purchaser::exists(text("ID_KONTRAHENTA"), true))
            m_tab.setPurchaser(text("ID_KONTRAHENTA"));
        m_tab.setRecipient(text("ID_ODBIORCY"));

        const QString orderKind = documentKindName(13);
        m_tab.setHeaderNumber(text("NR_FAKTURY"));
        m_tab.setHeaderKind(orderKind);
        m_tab.items().types().kind = 13;
        const QString form = text("FORMA_PL");
        const QString term = text("TERMIN_PL");
        m_tab.paymentFormChanged(form);
        m_tab.paymentTermChanged(term);
        m_tab.setHeaderDates(date("DATA_WYST"), date("DATA_SP"), date("DATA_PL"));
        kind.setOrderNumber(text("ZAMOWIENIE"));
        m_tab.setPlaceOfIssue(text("MIEJSCE_WYST"));
        loadOrderRate(m_tab, row);
        const int edition = m_tab.edition();
        if (edition == 2 || edition == 3)
            m_tab.setRegistration(text("SP_WYSYLKI"));
        kind.setOrderRemarks(text("INFOKLIENT"));
        kind.setSellerInformation(text("INFOSPRZEDAWCA"));
        kind.orderTitleChanged(text("TYTUL"));
        m_actions.setStoredPartyVersions(storedPartyVersions(row));
        m_actions.setAdditionalText(text("DODATKOWYTEKST"));
        m_tab.items().setCalculationBasis(isGrossBasis(text("LICZOD")) ? 1 : 0);

        // Remarks: none, a picture ("Wczytano logo") or a text.
        const QString remarks = text("UWAGI");
        if (remarks.isEmpty()) {
            m_actions.setRemarksMode(0);
        } else if (remarks == QLatin1String("Wczytano logo")) {
            QImage picture;
            picture.loadFromData(row.value("UWAGI_OBRAZ").toByteArray());
            m_actions.showRemarksPicture(picture);
            m_actions.setRemarksMode(2);
        } else {
            m_actions.remarksTextChanged(remarks);
            m_actions.setRemarksMode(1);
        }

        copyPositions(number, true, false);
        // The lines and their totals are in before the stored payment is set against them:
        // against no total it would be cut to nothing.
        m_tab.confirmItems();
        m_tab.setPaidAmount(row.value("WPLACONO").toDouble());

        m_tab.documentKindChanged(orderKind);
        if (interactive) {
            m_tab.recalculatePayment();
            m_tab.paymentTermChanged(term);
            // The kind's handlers ran the stored term again; a chosen date is the stored one.
            if (m_tab.header().paymentDateEnabled)
                m_tab.paymentDatePicked(date("DATA_PL"));
        }
        m_tab.setPreviousAdvances(0);
        // "Zrealizowane" stays as the register marked it while the amounts do.
        m_tab.keepLoadedPaidMark(row.value(QStringLiteral("ZAPLACONA")), m_tab.items().paid(),
                                 row.value(QStringLiteral("POZOSTALO")).toDouble());
        m_tab.confirmItems();
    } catch (const std::exception &e) {
        failed(e);
        return false;
    }
    return true;
}

bool OrderLoader::loadAsInvoice(const QString &number)
{
    IssuingKindPanel &kind = m_tab.kindPanel();
    try {
        // The new invoice's look-ups, the order's and its reads share one transaction.
        const StoredReads reads;
        // The tab's own settings are set aside, as for a stored document: what the order
        // writes is the invoice's, and "Nowy" puts the own settings back. The invoice
        // is dated today whatever the own issue-date lock.
        const QString invoice = invoiceKind();
        m_actions.newDocumentMadeFromStored([this, &invoice] {
            m_actions.setIssueDateLock(false);
            m_tab.setHeaderKind(invoice);
        });
        if (kind.state().proforma)
            kind.proformaClicked(false);
        if (!OrderDocument::locate(number, true))
            return false;
        // The tab shows the document once, when it is read whole.
        const IssuingTabController::SignalHold hold(m_tab);
        const QSqlRecord row = orderRow(number);
        const auto text = [&row](const char *column) {
            return row.value(QLatin1String(column)).toString();
        };
        // A seller of the order proposes that seller's next number.
        if (Vendor::exists(text("ID_SPRZEDAWCY"), true))
            m_tab.setVendor(text("ID_SPRZEDAWCY"));
        if (Purchaser::exists(text("ID_KONTRAHENTA"), true))
            m_tab.setPurchaser(text("ID_KONTRAHENTA"));
        m_tab.setRecipient(text("ID_ODBIORCY"));

        kind.setOrderNumber(text("NR_FAKTURY"));
        m_tab.setPlaceOfIssue(text("MIEJSCE_WYST"));
        loadOrderRate(m_tab, row);
        const int edition = m_tab.edition();
        if (edition == 2 || edition == 3)
            m_tab.setRegistration(text("SP_WYSYLKI"));
        kind.orderTitleChanged(text("TYTUL"));
        m_tab.items().setCalculationBasis(isGrossBasis(text("LICZOD")) ? 1 : 0);
        const QString remarks = text("UWAGI");
        if (!remarks.isEmpty() && remarks != QLatin1String("Wczytano logo")) {
            m_actions.remarksTextChanged(remarks);
            m_actions.setRemarksMode(1);
        }

        copyPositions(number, false, false);
        // As in the edit loader: the lines are in before the payment meets their total.
        m_tab.confirmItems();
        m_tab.setPaidAmount(row.value("WPLACONO").toDouble());
        m_tab.documentKindChanged(m_tab.header().kind);
        if (m_actions.interactiveMode()) {
            m_tab.recalculatePayment();
            m_tab.paymentTermChanged(m_tab.header().paymentTerm);
        }
        m_tab.confirmItems();
    } catch (const std::exception &e) {
        failed(e);
        return false;
    }
    return true;
}

bool OrderLoader::addPositions(const QString &number)
{
    try {
        const StoredReads reads;
        if (!OrderDocument::locate(number, true))
            return false;
        // The tab shows the document once, when it is read whole.
        const IssuingTabController::SignalHold hold(m_tab);
        copyPositions(number, true, true);
        m_tab.confirmItems();
    } catch (const std::exception &e) {
        failed(e);
        return false;
    }
    return true;
}

void OrderLoader::copyPositions(const QString &number, bool inLpOrder, bool append)
{
    const bool batch = !m_actions.interactiveMode();
    int maxPlaces = 2;
    StoredRows lines(
            inLpOrder ? QStringLiteral("SELECT * FROM POZYCJE_ZLECENIA WHERE NR_FAKTURY = ? "
                                       "ORDER BY LP")
                      : QStringLiteral("SELECT * FROM POZYCJE_ZLECENIA WHERE NR_FAKTURY = ?"),
            number);
    RowStore &positions = m_tab.positions();
    if (!append)
        positions.clear();
    while (lines.next()) {
        const QSqlRecord &line = lines.record();
        const int row = appendStoredPosition(m_tab, line, batch, maxPlaces,
                                             QStringLiteral("POZYCJE_ZLECENIA"), number);
        const double gross = line.value("BRUTTO").toDouble();
        const double quantity = line.value("ILOSC").toDouble();
        double unitGross = gross;
        if (!storedGrossUnitPrice(line, &unitGross)) {
            if (quantity == 0.0)
                getLogging().error(QLatin1String(s_logPrefix)
                                   + QStringLiteral("no quantity in line %1 of %2")
                                             .arg(line.value("LP").toInt())
                                             .arg(number));
            else
                unitGross = Money::quotient(Money::fromDouble(gross, 4),
                                            Money::fromDouble(quantity, 4), getPrecision())
                                    .toDouble();
        }
        positions.setValue(row, QStringLiteral("BRUTTO_JEDN"), unitGross);
    }
}
