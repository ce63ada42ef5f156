#include "storeddocumentloader.h"

#include "storedheaderrow.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>

// The road of the export register: the header's own fields one by one (it
// has no paid amount, basis, currency print options, exemption or remarks:
// those stay as "Nowy" left them), the weight, the terms, the print language
// and the lines with their tariff codes and countries of origin.
bool StoredDocumentLoader::loadExport(const QString &number)
{
    return loadStored(
        QStringLiteral("SELECT * FROM FAKTURY_EXPO WHERE NR_F_EXPO = ?"), number,
        [&](const HeaderRow &row) {
            constexpr int kind = 12;
            IdocumentItems &items = m_tab.items();
            IssuingKindPanel &panel = m_tab.kindPanel();

            loadParties(row, false);
            m_tab.setRecipient(row.text("ID_ODBIORCY"));
            m_tab.setHeaderNumber(number);
            m_tab.setHeaderKind(documentKindName(kind));
            items.types().kind = kind;
            panel.setParcelWeight(row.text("WAGA"));
            panel.setDeliveryTerms(row.text("WARUNKI"));
            m_tab.setHeaderDates(row.date("DATA_WYST"), row.date("DATA_SP"), row.date("DATA_PL"));
            m_tab.setPlaceOfIssue(row.text("MIEJSCE_WYST"));
            m_tab.paymentTermChanged(row.text("TERMIN_PL"));
            m_tab.paymentFormChanged(row.text("FORMA_PL"));
            panel.setStoredLanguage(row.integer("JEZYK"));
            m_actions.setStoredPartyVersions(storedPartyVersions(row.record()));
            loadRate(row);
            m_tab.setVendorSignature(row.text("IN_SPRZED"));
            m_tab.setPurchaserSignature(row.text("IN_NAB"), true);
            m_actions.setAdditionalText(row.text("DODATKOWYTEKST"));
            loadLines(QStringLiteral("WYST_POZYCJE_EXPO"), QStringLiteral("NR_F_EXPO"), number,
                      LineColumns{true});
            finishLoading(kind, row.text("TERMIN_PL"), row.date("DATA_WYST"), row.date("DATA_PL"),
                          &row);
        });
}
