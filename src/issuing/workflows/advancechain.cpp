/*
 * Links a new advance invoice in the issuing tab to the stored one it continues. A stage change
 * leads to the chooser, which answers by calling takeOver; that fills the tab from the stored
 * invoice. The tab's advance base number carries the result between them: chooseAdvanceBase clears
 * it, takeOver sets it, and if it is still empty when the chooser returns, the stage goes back to
 * 0. The chooser therefore has to finish its takeOver call before it returns.
 */
#include "advancechain.h"

#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/fakturazal.h>
#include <documents/iamendingdocument.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <documents/storedrate.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/money.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/stored/storeddocumentloader.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QSqlRecord>

#include <exception>

AdvanceChain::AdvanceChain(IssuingTabController &tab, IssuingActions &actions)
    : m_tab(tab)
    , m_actions(actions)
{
}

void AdvanceChain::stageChanged(const QString &text)
{
    IssuingKindPanel &panel = m_tab.kindPanel();
    // The panel gets the stage even when no question follows, and before it, because
    // chooseAdvanceBase reads the stage back from the tab's types.
    panel.advanceStageChanged(text);
    const documentTypes &types = m_tab.items().types();
    if (m_actions.storedDocumentLoaded() || !m_tab.isTabActive() || types.kind != 6)
        return;
    if (types.correctionTarget == 0) {
        chooseAdvanceBase();
        // The layout comes after the choice, which may have put the stage back to 0.
        panel.applyKindLayout();
    }
}

void AdvanceChain::chooseAdvanceBase()
{
    // Taking an invoice over may choose the kind again (a party's default kind).
    if (m_choosing)
        return;
    m_choosing = true;
    // A number left from an earlier choice would look like a new one in the check after the
    // chooser.
    m_tab.setAdvanceBaseNumber(QString());
    const int stage = m_tab.items().types().advanceStage;
    if (stage != 0) {
        // Stage 2 asks for a final invoice, any other stage but 0 for a continuation. With no
        // chooser set the base stays empty and the stage falls back to 0.
        if (m_chooser)
            m_chooser(stage == 2);
        if (!m_actions.numberProposal().issueDateLocked()) {
            const IssuingHeader &header = m_tab.header();
            // Only the issue date moves to today; the sale and payment dates are handed back as
            // they are.
            m_tab.setHeaderDates(currentDate(), header.saleDate, header.paymentDate);
        }
    }
    if (m_tab.advanceBaseNumber().isEmpty()) {
        m_tab.setPreviousAdvances(0);
        m_tab.kindPanel().advanceStageChanged(advanceStageName(0));
        m_tab.confirmItems();
    }
    m_choosing = false;
}

void AdvanceChain::takeOver(const QString &number)
{
    m_tab.setPreviousAdvances(0);
    m_tab.setAdvanceBaseNumber(number);
    const StoredReads reads;
    const std::optional<QSqlRecord> found = fakturaZal::locateRow(number, true);
    if (!found)
        return;
    const QSqlRecord &row = *found;
    const auto text = [&row](const char *column) {
        return row.value(QLatin1String(column)).toString();
    };
    const QString seller = text("ID_SPRZEDAWCY");
    // A party that is no longer found is skipped, and the tab keeps the one it has.
    if (Vendor::exists(seller, true))
        m_tab.setVendor(seller);
    const QString purchaser = text("ID_KONTRAHENTA");
    // The advance base is set: the purchaser's own payment and currency stay out.
    if (Purchaser::exists(purchaser, true))
        m_tab.setPurchaser(purchaser);

    const IssuingHeader &header = m_tab.header();
    m_tab.setHeaderDates(header.issueDate, row.value(QStringLiteral("DATA_SP")).toDate(),
                         row.value(QStringLiteral("DATA_PL")).toDate());
    m_tab.paymentTermChanged(text("TERMIN_PL"));
    // Choosing a term can move the payment date, so the stored one is set again after it.
    m_tab.setHeaderDates(header.issueDate, header.saleDate,
                         row.value(QStringLiteral("DATA_PL")).toDate());
    m_tab.paymentFormChanged(text("FORMA_PL"));
    IssuingKindPanel &panel = m_tab.kindPanel();
    panel.setOrderNumber(text("ZAMOWIENIE"));
    getPrintSettings()->miesiacDostawy = row.value(QStringLiteral("MIES_SP")).toInt() != 0;
    m_tab.setPlaceOfIssue(text("MIEJSCE_WYST"));
    setStoredRate(m_tab, text("WALUTA"), storedRate(row));
    panel.setExemptionType(row.value(QStringLiteral("TYP_ZWOLNIENIA")).toInt());
    panel.setExemptionBasis(text("PODSTAWA_ZWOLNIENIA"));

    // The lines of the order as the registers book them: the chosen invoice's
    // lines and every stored correction's own change.
    const std::optional<QList<QSqlRecord>> booked =
            IAmendingDocument::bookedLines(QStringLiteral("FAKTURY_KORYG"), number, 2);
    if (!booked) {
        // No chain is started on lines that could not be read.
        showMessage(16);
        // With the base empty again, chooseAdvanceBase treats this as no choice made.
        m_tab.setAdvanceBaseNumber(QString());
        return;
    }
    RowStore &positions = m_tab.positions();
    // The old lines are dropped only now, so a failed read of the booked lines leaves them in
    // place.
    positions.clear();
    try {
        QList<QSqlRecord> order = *booked;
        // An empty list is no failure: nothing is booked through corrections, and the invoice's
        // own lines are read in their LP order.
        if (order.isEmpty()) {
            StoredRows lines(QStringLiteral("SELECT * FROM WYST_POZYCJE_ZAL WHERE NR_F_ZAL = ? "
                                            "ORDER BY LP"),
                             number);
            while (lines.next())
                order.append(lines.record());
        }
        int places = 2;
        for (const QSqlRecord &line : std::as_const(order)) {
            const int added = appendStoredPosition(m_tab, line, false, places);
            const double quantity = line.value(QStringLiteral("ILOSC")).toDouble();
            const double gross = line.value(QStringLiteral("BRUTTO")).toDouble();
            double storedPrice = 0;
            // A gross unit price kept with the line wins over one worked out from the totals,
            // which could differ by rounding.
            if (storedGrossUnitPrice(line, &storedPrice)) {
                positions.setValue(added, QStringLiteral("BRUTTO_JEDN"), storedPrice);
            } else if (quantity == 0) {
                getLogging().error(QStringLiteral("BrindelCode\\Zaliczkowa "
                                                  "TFormZaliczkowa::btnOkClick division by zero"));
                // Without a quantity there is nothing to divide by, so the line's whole gross
                // amount stands as its unit price.
                positions.setValue(added, QStringLiteral("BRUTTO_JEDN"), gross);
            } else {
                // Gross 123.00 for a quantity of 4 gives a unit price of 30.75.
                positions.setValue(added, QStringLiteral("BRUTTO_JEDN"),
                                   Money::quotient(Money::fromDouble(gross, 4),
                                                   Money::fromDouble(quantity, 4),
                                                   getPrecision())
                                           .toDouble());
            }
        }
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Zaliczkowa TFormZaliczkowa::btnOkClick ")
                           + QString::fromUtf8(e.what()));
    }
    m_tab.setPaidAmount(row.value(QStringLiteral("POZOSTALO")).toDouble());
    // The money received along the chain: a correction of an advance invoice
    // changes the order's value, not what the buyer has paid.
    const double received = fakturaZal::chainPaid(number);
    m_tab.setPreviousAdvances(received);
    // The totals read below depend on the new lines, so these are confirmed first.
    m_tab.confirmItems();
    if (!booked->isEmpty()) {
        // The chosen invoice's remaining amount is that of the order before
        // its correction: what remains is the corrected order less the money.
        const IdocumentItems &items = m_tab.items();
        // Under procedure 7 the order counts at its net value, otherwise at gross.
        const double order = items.types().vatProcedure == 7 ? items.netTotal(false)
                                                              : items.grossTotal(false);
        // A corrected order of 1000.00 with 400.00 received leaves 600.00. The subtraction runs in
        // Money, and only the result is rounded to 2 places.
        const Money toPay = Money::fromDouble(order, 4) - Money::fromDouble(received, 4);
        m_tab.setPaidAmount(toPay.rounded(2).toDouble());
        m_tab.confirmItems();
    }
}
