/*
 * Loads one stored advance invoice into the issuing tab and works out its place in a chain of
 * advances. The row found by fakturaZal serves twice: wrapped as a HeaderRow for the setters, and
 * as it is for the sum paid earlier. Header values go in first, then the lines and the paid
 * amount, then finishLoading. The chain values follow it, because finishLoading sets the previous
 * advances to zero.
 */
#include "storeddocumentloader.h"

#include "storedheaderrow.h"

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/fakturazal.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>

#include <exception>
#include <optional>

// The road of the advance register: the invoice, its stage and its chain.
bool StoredDocumentLoader::loadAdvance(const QString &number)
{
    try {
        const StoredReads reads;
        // The tab shows the document once, when it is read whole.
        const IssuingTabController::SignalHold hold(m_tab);
        beginLoading(number);
        const std::optional<QSqlRecord> found = fakturaZal::locateRow(number, false);
        if (!found) {
            // Nothing was read into the tab: it is a new document, numbered.
            m_actions.newDocument();
            return false;
        }
        const HeaderRow row(*found);
        IdocumentItems &items = m_tab.items();
        IssuingKindPanel &panel = m_tab.kindPanel();

        // KONCOWA outranks NR_POD: a row with KONCOWA 1 and a filled NR_POD is stage 2, one with
        // KONCOWA 0 and a filled NR_POD is stage 1, and one with neither is stage 0.
        int stage = 0;
        if (row.integer("KONCOWA") >= 1)
            stage = 2;
        else if (!row.text("NR_POD").isEmpty())
            stage = 1;

        loadParties(row, false);
        m_tab.setRecipient(row.text("ID_ODBIORCY"));
        m_tab.setHeaderNumber(number);
        m_tab.setHeaderKind(documentKindName(6));
        items.types().kind = 6;
        getPrintSettings()->miesiacDostawy = row.integer("MIES_SP") != 0;
        m_tab.setVendorSignature(row.text("IN_SPRZED"));
        m_tab.setPurchaserSignature(row.text("IN_NAB"), true);
        items.getCurrency().setDate(row.text("KURS_DATA"));
        loadCurrencyFields(row);
        loadDateFields(row);
        loadTaxExemptionFields(row);
        items.types().vatProcedure = qint16(row.integer("ITYP"));
        panel.setEconomicEvent(row.text("ZDARZENIE"));
        panel.setTaxBookColumn(row.text("KOL"));
        panel.setOrderNumber(row.text("ZAMOWIENIE"));
        loadLines(QStringLiteral("WYST_POZYCJE_ZAL"), QStringLiteral("NR_F_ZAL"), number,
                  LineColumns{false});
        m_tab.setPaidAmount(row.number("WPLACONO"));

        // What was paid on the invoices before this one; its own payment is
        // the amount paid.
        const double earlier = fakturaZal::sumEarlierPaid(*found, false);
        // No header row is passed here, so the paid mark is not yet kept; that waits until the
        // earlier advances are set below, and the items are then confirmed a second time with both
        // in place.
        finishLoading(6, row.text("TERMIN_PL"), row.date("DATA_WYST"), row.date("DATA_PL"));
        // A row that names itself in NR_POD has no invoice before it, so the base number stays
        // empty.
        m_tab.setAdvanceBaseNumber(row.text("NR_POD") == number ? QString()
                                                                : row.text("NR_POD"));
        panel.advanceStageChanged(advanceStageName(stage));
        m_tab.setPreviousAdvances(earlier);
        keepPaidMark(row);
        m_tab.confirmItems();
        m_actions.rememberLoadedContent();
    } catch (const std::exception &e) {
        reportFailure(e);
        return false;
    }
    return true;
}
