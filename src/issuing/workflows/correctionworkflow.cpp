#include "correctionworkflow.h"

#include <database/tformdatabase.h>
#include <documents/documenttypes.h>
#include <documents/fakturazal.h>
#include <documents/iamendingdocument.h>
#include <documents/idocumentitems.h>
#include <documents/ifaktura.h>
#include <documents/isalesamendingdocument.h>
#include <documents/kindtables.h>
#include <documents/storedrate.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/kinds/rrdocuments.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storedheaderrow.h>
#include <platform/clock.h>

#include <QImage>
#include <QSqlRecord>

#include <exception>

namespace {

// The first row the statement (one bound number) finds, read into the
// statement's kept column description; false when there is none or the read
// failed (logged).
bool readRow(const QString &sql, const QString &number, QSqlRecord *row)
{
    try {
        StoredRows rows(sql, number);
        if (!rows.next())
            return false;
        *row = rows.record();
        return true;
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWczytajFaktureClick ")
                           + QString::fromUtf8(e.what()));
        return false;
    }
}

// Where the corrected document of a sales correction is stored: 2 among the
// advance invoices, else 1 among the invoices. The correction's own flag
// decides where a number is found in both; a number found in neither stays 1.
int correctedTarget(const QString &corrected, bool advanceFlag)
{
    if (advanceFlag && fakturaZal::locate(corrected, false))
        return 2;
    if (!advanceFlag && IFaktura::locate(corrected, false))
        return 1;
    return fakturaZal::locate(corrected, false) ? 2 : 1;
}

// The tab's lines become those of the correction of that number.
void takeLinesOf(IssuingTabController &tab, StoredDocumentLoader &loader, const QString &number,
                 const QString &itemTable)
{
    tab.positions().clear();
    loader.loadLines(number, itemTable, QStringLiteral("NR_F_KORYG"));
    tab.confirmItems();
}

} // namespace

CorrectionWorkflow::CorrectionWorkflow(IssuingTabController &tab, IssuingActions &actions,
                                       StoredDocumentLoader &loader)
    : m_tab(tab)
    , m_actions(actions)
    , m_loader(loader)
{
}

bool CorrectionWorkflow::startCorrection(GridSelection &basicGrid)
{
    const bool dateLocked = m_actions.numberProposal().issueDateLocked();
    // A refused or failed load leaves nothing to correct.
    if (!m_loader.loadSelected(basicGrid))
        return false;
    return turnIntoCorrection(1, 9, dateLocked);
}

bool CorrectionWorkflow::startRrCorrection(GridSelection &purchaseGrid)
{
    const bool dateLocked = m_actions.numberProposal().issueDateLocked();
    if (!m_loader.loadSelected(purchaseGrid, ArchiveRoad::Purchase))
        return false;
    return turnIntoCorrection(3, 33, dateLocked);
}

bool CorrectionWorkflow::startAdvanceCorrection(const QString &number)
{
    const bool dateLocked = m_actions.numberProposal().issueDateLocked();
    if (number.isEmpty() || !m_loader.loadAdvance(number))
        return false;
    m_actions.setIssueDateLock(dateLocked);
    IdocumentItems &items = m_tab.items();
    if (!startFromBookedState(m_tab, m_loader, number, 2))
        return false;
    m_tab.originalItems().assign(items);
    IssuingKindPanel &panel = m_tab.kindPanel();
    panel.setCorrectedNumber(number);
    panel.setCorrectionReason(QString());
    items.types().correctionTarget = 2;
    m_tab.setHeaderKind(documentKindName(6));
    // The correction is a new document.
    m_actions.setLoadedDocument(QString());
    m_tab.setNumberStillProposed(true);
    if (!dateLocked) {
        const QDate today = currentDate();
        m_tab.setHeaderDates(today, today, today);
    }
    panel.applyKindHandlers();
    m_tab.refreshTotals();
    return true;
}

bool CorrectionWorkflow::startFromBookedState(IssuingTabController &tab,
                                              StoredDocumentLoader &loader,
                                              const QString &corrected, int target)
{
    // The state the registers book for the document: its lines and every
    // stored correction's own change, whatever dates and links the
    // corrections keep. The save checks that it is still the booked one.
    BookedState state;
    const std::optional<QList<QSqlRecord>> booked = IAmendingDocument::bookedLines(
        target == 3 ? QStringLiteral("FAKTURY_KORYG_RR") : QStringLiteral("FAKTURY_KORYG"),
        corrected, target, &state);
    if (!booked) {
        showMessage(16);
        return false;
    }
    tab.setCorrectionOpenedFrom(state);
    if (booked->isEmpty())
        return true;
    tab.positions().clear();
    loader.appendLines(*booked);
    tab.confirmItems();
    return true;
}

bool CorrectionWorkflow::turnIntoCorrection(int target, int fundKind, bool dateLocked)
{
    m_actions.setIssueDateLock(dateLocked);
    IdocumentItems &items = m_tab.items();
    const QString corrected = m_tab.header().number;
    if (!startFromBookedState(m_tab, m_loader, corrected, target))
        return false;
    m_tab.originalItems().assign(items);
    const int kind = items.types().kind;
    IssuingKindPanel &panel = m_tab.kindPanel();
    panel.setCorrectedNumber(corrected);
    panel.setCorrectionReason(QString());
    items.types().correctionTarget = qint16(target);
    m_tab.setHeaderKind(documentKindName(kind));
    panel.procedureChanged(vatProcedureName(items.types().vatProcedure));
    if (panel.state().fund != (kind == fundKind))
        panel.fundClicked(kind == fundKind);
    // The correction is a new document.
    m_actions.setLoadedDocument(QString());
    m_tab.setNumberStillProposed(true);
    if (!dateLocked) {
        const QDate today = currentDate();
        m_tab.setHeaderDates(today, m_tab.header().saleDate, today);
    }
    panel.applyKindHandlers();
    m_tab.refreshTotals();
    return true;
}

bool CorrectionWorkflow::loadSelected(GridSelection &correctionsGrid)
{
    const QString number = StoredDocumentLoader::selectedNumber(
        correctionsGrid, QStringLiteral("NR_F_KORYG"), m_actions.interactiveMode());
    return !number.isEmpty() && loadCorrection(number);
}

bool CorrectionWorkflow::loadSelectedRr(GridSelection &rrCorrectionsGrid)
{
    const QString number = StoredDocumentLoader::selectedNumber(
        rrCorrectionsGrid, QStringLiteral("NR_F_KORYG"), m_actions.interactiveMode());
    return !number.isEmpty() && loadRrCorrection(number);
}

bool CorrectionWorkflow::loadCorrection(const QString &number)
{
    // The correction, the corrected document and the new document the load
    // starts from are read in one transaction, and the tab shows them once.
    const StoredReads reads;
    const IssuingTabController::SignalHold hold(m_tab);
    if (!ISalesAmendingDocument::locate(number, true))
        return false;
    QSqlRecord correction;
    if (!readRow(QStringLiteral("SELECT * FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"), number,
                 &correction))
        return false;
    const QString corrected = correction.value(QStringLiteral("NR_FAKTURY")).toString();
    const QString flag = correction.value(QStringLiteral("RODZAJ_KOR")).toString();
    const int target = correctedTarget(
        corrected, flag == QLatin1String("T") || flag == QLatin1String("True"));

    // The corrected document as it is stored: parties, kind, signatures, lines.
    if (!(target == 2 ? m_loader.loadAdvance(corrected) : m_loader.loadInvoice(corrected)))
        return false;
    m_actions.setLoadedDocument(number);
    IdocumentItems &items = m_tab.items();
    takePreviousLines(correction, QStringLiteral("WYST_POZYCJE_KORYG"));
    m_tab.originalItems().assign(items);
    items.types().correctionTarget = qint16(target);
    m_tab.kindPanel().setCorrectedNumber(corrected);
    if (target == 2) {
        // What had been paid on the corrected advance invoice.
        if (const std::optional<QSqlRecord> advance = fakturaZal::locateRow(corrected, false)) {
            const HeaderRow row(*advance);
            m_tab.setPaidAmount(row.number("BRUTTO") - row.number("POZOSTALO"));
        }
    }
    applyStoredCorrection(correction, number, QStringLiteral("WYST_POZYCJE_KORYG"),
                          items.types().kind, true);
    return true;
}

bool CorrectionWorkflow::loadRrCorrection(const QString &number)
{
    const StoredReads reads;
    const IssuingTabController::SignalHold hold(m_tab);
    if (!RrCorrectionDocument::locate(number, true))
        return false;
    QSqlRecord correction;
    if (!readRow(QStringLiteral("SELECT * FROM FAKTURY_KORYG_RR WHERE NR_F_KORYG = ?"), number,
                 &correction))
        return false;
    const QString corrected = correction.value(QStringLiteral("NR_FAKTURY")).toString();
    QSqlRecord invoice;
    if (!readRow(QStringLiteral("SELECT RODZAJ FROM ZAKUPOWE WHERE NR_FAKTURY = ?"), corrected,
                 &invoice)) {
        showMessage(61);
        return false;
    }
    const int kind = invoice.value(0).toInt();

    // The RR invoice as it is stored, without its paid amount.
    if (!m_loader.loadPurchase(corrected, 0, kind))
        return false;
    m_actions.setLoadedDocument(number);
    IdocumentItems &items = m_tab.items();
    takePreviousLines(correction, QStringLiteral("WYST_POZYCJE_KORYG_RR"));
    m_tab.originalItems().assign(items);
    items.types().correctionTarget = 3;
    IssuingKindPanel &panel = m_tab.kindPanel();
    panel.setCorrectedNumber(corrected);
    if (panel.state().fund != (kind == 33))
        panel.fundClicked(kind == 33);
    applyStoredCorrection(correction, number, QStringLiteral("WYST_POZYCJE_KORYG_RR"), kind,
                          false);
    return true;
}

void CorrectionWorkflow::takePreviousLines(const QSqlRecord &correction,
                                           const QString &itemTable)
{
    const QString previous = correction.value(QStringLiteral("NR_KOREKTY_POPRZ")).toString();
    if (previous.isEmpty())
        return;
    takeLinesOf(m_tab, m_loader, previous, itemTable);
    // The state before is the previous correction's, at the quote it was
    // issued and booked at, not at the corrected document's.
    const QString headerTable = itemTable == QLatin1String("WYST_POZYCJE_KORYG_RR")
            ? QStringLiteral("FAKTURY_KORYG_RR")
            : QStringLiteral("FAKTURY_KORYG");
    QSqlRecord row;
    if (!readRow(QStringLiteral("SELECT * FROM %1 WHERE NR_F_KORYG = ?").arg(headerTable),
                 previous, &row))
        return;
    const StoredRate stored = storedRate(row);
    if (stored.kept)
        setStoredRate(m_tab, row.value(QStringLiteral("WALUTA")).toString(), stored);
}

void CorrectionWorkflow::applyStoredCorrection(const QSqlRecord &correction,
                                               const QString &number, const QString &itemTable,
                                               int kind, bool salesCorrection)
{
    const auto text = [&correction](const char *column) {
        return correction.value(QLatin1String(column)).toString();
    };
    const auto date = [&correction](const char *column) {
        return correction.value(QLatin1String(column)).toDate();
    };
    IdocumentItems &items = m_tab.items();
    IssuingKindPanel &panel = m_tab.kindPanel();
    panel.setOrderNumber(text("ZAMOWIENIE"));

    // The correction's own fields win over those of the corrected document.
    const QString remarks = text("UWAGI");
    if (remarks.isEmpty()) {
        m_actions.setRemarksMode(0);
    } else if (remarks == QLatin1String("Wczytano logo")) {
        QImage picture;
        picture.loadFromData(correction.value(QStringLiteral("UWAGI_OBRAZ")).toByteArray());
        m_actions.showRemarksPicture(picture);
        m_actions.setRemarksMode(2);
    } else {
        m_actions.remarksTextChanged(remarks);
        m_actions.setRemarksMode(1);
    }
    m_tab.setHeaderNumber(number);
    // The first payment term keeps the stored payment date.
    m_tab.paymentTermChanged(m_tab.paymentTermChoices().value(0));
    m_tab.paymentFormChanged(text("FORMA_PL"));
    m_tab.setHeaderDates(date("DATA_WYST"), date("DATA_SP"), date("DATA_PL"));
    panel.setCorrectionReason(text("PRZYCZ_KOR"));
    m_tab.setPlaceOfIssue(text("MIEJSCE_WYST"));
    const HeaderRow row(correction);
    // A sales correction is printed in its own language and under its own
    // procedure; an RR correction keeps those of the RR invoice.
    if (salesCorrection) {
        panel.procedureChanged(vatProcedureName(row.integer("ITYP")));
        panel.setStoredLanguage(row.integer("JEZYK"));
    }
    m_actions.setAdditionalText(text("DODATKOWYTEKST"));
    m_tab.setVendorSignature(text("IN_SPRZED"));
    m_tab.setPurchaserSignature(text("IN_NAB"), true);
    if (!text("LICZOD").isEmpty())
        items.setCalculationBasis(isGrossBasis(text("LICZOD")) ? 1 : 0);

    // The correction's own currency print options and, where the row kept
    // its quote, its own currency and rate. An older row's KURS held the
    // quote without its multiplier: it takes the corrected document's, as
    // the lines before do.
    m_loader.loadCurrencyOptions(row);
    const StoredRate stored = storedRate(correction);
    if (stored.kept)
        setStoredRate(m_tab, text("WALUTA"), stored);
    if (!salesCorrection)
        m_loader.loadTaxExemptionFields(row);

    // The lines after the correction replace the corrected document's.
    m_tab.positions().clear();
    m_loader.loadLines(number, itemTable, QStringLiteral("NR_F_KORYG"));
    m_tab.setHeaderKind(documentKindName(kind));
    panel.applyKindHandlers();
    // The handlers propose a number on the shown tab: the stored correction
    // keeps its own, or "Zapisz" would store it again as a new one.
    m_tab.setHeaderNumber(number);
    m_tab.paymentDatePicked(date("DATA_PL"));
    m_tab.confirmItems();
}
