/*
 * Keeps what the kind group and the lower pages show in one state, and copies the choices the
 * document's rules depend on into the kind descriptor, which belongs to the tab's lines. A handler
 * stores the text, writes its code into the descriptor, and then either reports a change or has
 * the tab laid out again, which ends in the same report. While the tab holds its signals the
 * report is kept as a flag and sent later. Since the descriptor lives outside this class, one call
 * can write the shown choices into it again, in an order that matters.
 */
#include "issuingkindpanel.h"
#include "issuingtabcontroller.h"

#include <database/tformdatabase.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>

namespace {

// The RR invoices' kinds: the old ones (5, 9) and the current ones (32, 33).
bool isRrKind(int kind)
{
    return kind == 5 || kind == 9 || kind == 32 || kind == 33;
}

} // namespace

QStringList IssuingKindPanel::procedureChoices()
{
    // Every procedure but "umowne ceny brutto" (2), in code order.
    return {QStringLiteral("standard"),
            QStringLiteral("uproszczona"),
            QStringLiteral("marża - biura podróży"),
            QStringLiteral("marża - towary używane"),
            QStringLiteral("marża - dzieła sztuki"),
            QStringLiteral("marża - przedmioty kolekcjonerskie i antyki"),
            QStringLiteral("odwrotne obciążenie"),
            QStringLiteral("metoda kasowa"),
            QStringLiteral("samofakturowanie")};
}

QStringList IssuingKindPanel::orderTitleChoices()
{
    return {QStringLiteral("Kalkulacja"),      QStringLiteral("Przyjęcie do naprawy"),
            QStringLiteral("Zamówienie towaru"), QStringLiteral("Zlecenie"),
            QStringLiteral("Zlecenie naprawy"),  QStringLiteral("Oferta")};
}

QStringList IssuingKindPanel::countryChoices()
{
    return {QStringLiteral("Wielka Brytania"), QStringLiteral("Niemcy"),
            QStringLiteral("Irlandia")};
}

// These titles have no code: the chosen text itself is kept in the state, whose default must stay
// spelled like the entry here.
QStringList IssuingKindPanel::goodsIssueTitleChoices()
{
    return {QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)"),
            QStringLiteral("WW (WYDANIE WEWNĘTRZNE)"), QStringLiteral("WZ (WYDANIE ZEWNĘTRZNE)"),
            QStringLiteral("Dokument zbiorczy")};
}

// setStoredLanguage looks names up in this list, so adding or removing an entry also changes which
// stored codes are treated as unlisted.
QStringList IssuingKindPanel::languageChoices()
{
    return {QStringLiteral("angielski"), QStringLiteral("niemiecki"), QStringLiteral("czeski"),
            QStringLiteral("francuski"), QStringLiteral("słowacki")};
}

QStringList IssuingKindPanel::advanceStageChoices()
{
    return {QStringLiteral("nowa"), QStringLiteral("kontynuacja"), QStringLiteral("końcowa")};
}

QStringList IssuingKindPanel::taxBookColumns()
{
    return {QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"),
            QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
            QStringLiteral("14")};
}

IssuingKindPanel::IssuingKindPanel(IssuingTabController &tab, QObject *parent)
    : QObject(parent), m_tab(tab)
{
}

// Remembers the events without touching the shown one; they take effect at the next layout that
// asks for the sales or purchase default.
void IssuingKindPanel::setDefaultEvents(const QString &sales, const QString &purchase)
{
    m_defaultSalesEvent = sales;
    m_defaultPurchaseEvent = purchase;
}

// Any number of changes during a hold leave one flag, so the widgets get a single layoutChanged
// afterwards.
void IssuingKindPanel::notify()
{
    if (m_tab.signalsHeld())
        m_layoutChangeHeld = true;
    else
        emit layoutChanged();
}

void IssuingKindPanel::sendHeldLayoutChange()
{
    if (!m_layoutChangeHeld)
        return;
    // Cleared before the signal goes out, so a slot that gets back here does not send it a second
    // time.
    m_layoutChangeHeld = false;
    emit layoutChanged();
}

bool IssuingKindPanel::oldRrInvoicesExist() const
{
    // An installed query replaces the database look-up altogether. Without one, a missing
    // connection counts as no old invoices.
    if (m_oldRrQuery)
        return m_oldRrQuery();
    if (!formDatabase() || !formDatabase()->isConnected())
        return false;
    return isEntryExists(
        QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY WHERE (RODZAJ = 5 OR RODZAJ = 9)"));
}

// ---- The kind group ------------------------------------------------------------------

void IssuingKindPanel::comboRodzajChange()
{
    documentTypes &types = m_tab.items().types();
    // Read before the next line overwrites the kind. Going from 6 to another kind or back clears
    // the paid amount below; choosing 6 again while it is 6 keeps it.
    const bool wasAdvance = types.kind == 6;
    types.kind = documentKindOf(m_tab.header().kind);
    // May replace the kind just set, so it has to run before the layout and the number proposal,
    // which follow the final kind.
    switchToNewRrKind();
    m_tab.setPreviousAdvances(0);
    // An advance invoice's paid field holds the advance ("Kwota zaliczki"), any other
    // kind's what was paid ("Wpłacono"): a switch between them does not carry the amount.
    if (wasAdvance != (types.kind == 6))
        m_tab.setPaidAmount(0);
    // The previous invoice is asked for only on the active tab and not for a correction, whose
    // target is other than 0.
    if (types.kind == 6 && types.correctionTarget == 0 && m_tab.isTabActive()
        && m_advanceBaseChooser) {
        // The chooser's window stands over the tab: it shows the state so far.
        m_tab.sendHeldSignals();
        m_advanceBaseChooser();
    }
    // Laid out after the chooser has returned, so that whatever it changed in the descriptor is
    // taken into account.
    applyKindLayout();
    // A number the user typed, or that of a stored document being edited, is left alone.
    if (m_tab.numberStillProposed() && !getPrintSettings()->editingStored)
        m_tab.proposeDocumentNumber(false);
    if (m_tab.isTabActive())
        m_tab.confirmItems();
}

// Returns false at once for a correction with a target other than 0 or 3, leaving its kind as it
// is. Otherwise the free function of the same name decides from the kind and the issue date, and
// its kind is written back.
bool IssuingKindPanel::switchToNewRrKind()
{
    documentTypes &types = m_tab.items().types();
    // A correction keeps the rules of the RR invoice it corrects: one of the
    // purchase side (target 3) is of the current kinds, one of the sales
    // invoices of the old kinds, whatever its own date says.
    if (types.correctionTarget != 0 && types.correctionTarget != 3)
        return false;
    // Whether invoices of the old RR kinds exist (a look through the invoices)
    // matters to the RR kinds alone.
    const bool purchaseSide = types.correctionTarget == 3;
    // The order of the tests matters: the look through the invoices comes last and is skipped for
    // kind 1, say, or for target 3.
    const bool oldExists = isRrKind(types.kind) && !purchaseSide && oldRrInvoicesExist();
    // The leading :: is needed, because this method hides the free function of the same name. The
    // issue date is passed as its midnight.
    const RrSwitch result =
        ::switchToNewRrKind(types.kind, QDateTime(m_tab.header().issueDate, QTime(0, 0)),
                            oldExists, m_tab.isTabActive() && !purchaseSide);
    types.kind = qint16(result.kind);
    if (result.showNotice && m_rrNotice)
        m_rrNotice();
    return result.isRr;
}

void IssuingKindPanel::procedureChanged(const QString &text)
{
    m_state.procedure = text;
    m_tab.items().types().vatProcedure = vatProcedureOf(text);
    // On an inactive tab the choice is only recorded, without a layout or a new payment
    // calculation.
    if (m_tab.isTabActive()) {
        applyKindLayout();
        m_tab.recalculatePayment();
    }
    notify();
}

void IssuingKindPanel::countryChanged(const QString &text)
{
    m_state.country = text;
    m_tab.items().types().foreignCountry = foreignCountryOf(text);
    applyKindLayout();
}

void IssuingKindPanel::gbVariantChanged(const QString &text)
{
    m_state.gbVariant = text;
    m_tab.items().types().vatVariant = isVatVariant(text);
    notify();
}

void IssuingKindPanel::ieVariantChanged(const QString &text)
{
    m_state.ieVariant = text;
    m_tab.items().types().irelandVariant = irelandVariantOf(text);
    notify();
}

void IssuingKindPanel::languageChanged(const QString &text)
{
    // A choice from the list ends the hold of a stored code; without this applyKindHandlers would
    // write the old code back over it.
    m_storedLanguage.reset();
    m_state.language = text;
    m_tab.items().types().printLanguage = printLanguageOf(text);
    notify();
}

// A code counts as listed when its name leads back to the same code and stands in languageChoices.
// It is then handled like a pick; any other code is kept as a number beside the list.
void IssuingKindPanel::setStoredLanguage(int code)
{
    const QString name = printLanguageName(code);
    if (printLanguageOf(name) == code && languageChoices().contains(name)) {
        languageChanged(name);
        return;
    }
    // Saved for the first unlisted code only. With "angielski" shown, loading code 0 saves
    // "angielski" and shows "polski"; loading another such document must not save "polski" over
    // it, as clearDocumentTexts brings the saved one back.
    if (!m_storedLanguage)
        m_languageBeforeStored = m_state.language;
    m_storedLanguage = code;
    m_state.language = code == 0 ? QStringLiteral("polski") : QString();
    m_tab.items().types().printLanguage = code;
    notify();
}

void IssuingKindPanel::orderTitleChanged(const QString &text)
{
    m_state.orderTitle = text;
    m_tab.items().types().orderTitle = text;
    notify();
}

void IssuingKindPanel::printBuyerNipClicked(bool checked)
{
    m_state.printBuyerNip = checked;
    m_tab.items().types().printBuyerNip = checked;
    notify();
}

void IssuingKindPanel::printBillHeaderClicked(bool checked)
{
    m_state.printBillHeader = checked;
    m_tab.items().types().printBillHeader = checked;
    notify();
}

void IssuingKindPanel::duplicateClicked(bool checked)
{
    m_state.duplicate = checked;
    m_tab.items().types().duplicate = checked;
    notify();
}

void IssuingKindPanel::proformaClicked(bool checked)
{
    m_state.proforma = checked;
    m_tab.items().types().proForma = checked;
    // The numbering counts pro formas apart: a new proposal whatever the field holds.
    if (m_tab.isTabActive())
        m_tab.proposeDocumentNumber(false);
    notify();
}

// Changes the kind in the descriptor without laying the tab out, which lets applyKindLayout call
// it without running in a circle.
void IssuingKindPanel::fundClicked(bool checked)
{
    m_state.fund = checked;
    documentTypes &types = m_tab.items().types();
    types.kind = qint16(fundKind(types.kind, checked));
    notify();
}

void IssuingKindPanel::advanceStageChanged(const QString &text)
{
    m_state.advanceStage = text;
    m_tab.items().types().advanceStage = advanceStageOf(text);
    applyKindLayout();
}

// With a handler installed nothing is stored here; the stage reaches the state and the descriptor
// when advanceStageChanged is called.
void IssuingKindPanel::advanceStageChosen(const QString &text)
{
    if (m_advanceStageHandler)
        m_advanceStageHandler(text);
    else
        advanceStageChanged(text);
}

void IssuingKindPanel::goodsIssueTitleChanged(const QString &text)
{
    m_state.goodsIssueTitle = text;
    notify();
}

void IssuingKindPanel::pricesClicked(bool checked)
{
    m_state.prices = checked;
    notify();
}

// ---- Layout ----------------------------------------------------------------------------

void IssuingKindPanel::applyKindLayout()
{
    const bool stored = getPrintSettings()->editingStored;
    KindLayoutInput input;
    input.types = &m_tab.items().types();
    input.originalKind = m_tab.originalItems().types().kind;
    input.edition = m_edition;
    input.storedDocumentLoaded = stored;
    m_layout = computeKindLayout(input);
    // Counted even when the new layout equals the last one, so the serial tells that a layout was
    // applied, not that it differs.
    ++m_layoutSerial;

    // The term is passed on unchanged, to have its handling run again after the new layout.
    m_tab.paymentTermChanged(m_tab.header().paymentTerm);
    // The sales and purchase defaults replace the event and column at each such layout, including
    // ones the user entered; Keep leaves both as they are.
    switch (m_layout.taxBookDefault) {
    case TaxBookDefault::Sales:
        m_state.economicEvent = m_defaultSalesEvent;
        m_state.taxBookColumn = m_layout.taxBookColumn;
        break;
    case TaxBookDefault::Purchase:
        m_state.economicEvent = m_defaultPurchaseEvent;
        m_state.taxBookColumn = m_layout.taxBookColumn;
        break;
    case TaxBookDefault::Keep:
        break;
    }
    const int kind = m_tab.items().types().kind;
    // comboRodzajChange takes the kind from the header, which knows nothing of the fund tick, so
    // the tick is worked into the kind again here.
    if (isRrKind(kind))
        fundClicked(m_state.fund);
    if (m_layout.untickRecipient && m_tab.parties().recipientEnabled)
        m_tab.recipientToggled(false);
    // Asked first whether it is ticked, because proformaClicked proposes a new number on the
    // active tab even if nothing changes.
    if (m_layout.untickProforma && m_state.proforma)
        proformaClicked(false);
    if (m_layout.forceNetBasis) {
        m_tab.calculationBasisChanged(QStringLiteral("netto"));
    }
    if (kind == 13 && m_tab.items().types().correctionTarget == 0)
        m_tab.setPreviousAdvances(0);
    // Only ever ticks the box: a later layout without this request leaves it as it stands.
    if (m_layout.tickExemption)
        m_state.exemptionShown = true;
    notify();
}

void IssuingKindPanel::applyKindHandlers()
{
    documentTypes &types = m_tab.items().types();
    // Written directly, since procedureChanged would lay out an active tab while the rest of the
    // descriptor is not yet filled.
    types.vatProcedure = vatProcedureOf(m_state.procedure);
    // A held code bypasses languageChanged, which would drop it and put the code of the shown text
    // in its place.
    if (m_storedLanguage)
        types.printLanguage = *m_storedLanguage;
    else
        languageChanged(m_state.language);
    orderTitleChanged(m_state.orderTitle);
    printBuyerNipClicked(m_state.printBuyerNip);
    printBillHeaderClicked(m_state.printBillHeader);
    duplicateClicked(m_state.duplicate);
    proformaClicked(m_state.proforma);
    comboRodzajChange();
    // Has to follow comboRodzajChange, which sets the kind anew from the header and would undo the
    // fund's kind.
    fundClicked(m_state.fund);
    gbVariantChanged(m_state.gbVariant);
    ieVariantChanged(m_state.ieVariant);
    // Comes last because it lays the tab out again, now with the variants set above, whose own
    // handlers do not.
    countryChanged(m_state.country);
}

// The list's own spelling goes into the header. Without a match the header gets an empty kind, and
// the change is still handled.
void IssuingKindPanel::selectDocumentKind(const QString &name)
{
    QString chosen;
    for (const QString &kind : m_tab.kindChoices()) {
        if (kind.compare(name, Qt::CaseInsensitive) == 0) {
            chosen = kind;
            break;
        }
    }
    m_tab.setHeaderKind(chosen);
    comboRodzajChange();
}

void IssuingKindPanel::setCalculationBasisText(const QString &text)
{
    setCalculationBasis(calculationBasisOfText(text));
}

void IssuingKindPanel::setCalculationBasis(int basis)
{
    // Anything but 1 becomes 0, so 2 or -1 gives 0.
    m_tab.setCalculationBasis(basis == 1 ? 1 : 0);
}

// ---- Header fields and the lower pages -------------------------------------------------

void IssuingKindPanel::setOrderNumber(const QString &text)
{
    // Stored without a layoutChanged, like the other plain texts below; setCorrectedNumber is the
    // one that reports.
    m_state.orderNumber = text;
}

void IssuingKindPanel::setCorrectedNumber(const QString &text)
{
    m_state.correctedNumber = text;
    notify();
}

void IssuingKindPanel::setEconomicEvent(const QString &text)
{
    m_state.economicEvent = text;
}

void IssuingKindPanel::setTaxBookColumn(const QString &text)
{
    m_state.taxBookColumn = text;
}

void IssuingKindPanel::setCorrectionReason(const QString &text)
{
    m_state.correctionReason = text;
}

void IssuingKindPanel::setParcelWeight(const QString &text)
{
    m_state.parcelWeight = text;
}

void IssuingKindPanel::setDeliveryTerms(const QString &text)
{
    m_state.deliveryTerms = text;
}

void IssuingKindPanel::setOrderRemarks(const QString &text)
{
    m_state.orderRemarks = text;
}

void IssuingKindPanel::setSellerInformation(const QString &text)
{
    m_state.sellerInformation = text;
}

void IssuingKindPanel::exemptionVisibilityClicked(bool checked)
{
    m_state.exemptionShown = checked;
    notify();
}

void IssuingKindPanel::setExemptionType(int type)
{
    m_state.exemptionType = type;
}

void IssuingKindPanel::setExemptionBasis(const QString &text)
{
    m_state.exemptionBasis = text;
}

void IssuingKindPanel::clearDocumentTexts()
{
    m_state.parcelWeight.clear();
    m_state.deliveryTerms.clear();
    m_state.orderRemarks.clear();
    m_state.sellerInformation.clear();
    m_state.orderNumber.clear();
    m_state.correctedNumber.clear();
    m_state.correctionReason.clear();
    m_state.advanceStage = advanceStageName(0);
    // The language held back by setStoredLanguage returns to the state here; the descriptor gets
    // it with the next applyKindHandlers.
    if (m_storedLanguage) {
        m_storedLanguage.reset();
        m_state.language = m_languageBeforeStored;
    }
    notify();
}

void IssuingKindPanel::clearDuplicate()
{
    // Goes through the handler so that the tick and the descriptor's flag are cleared together.
    duplicateClicked(false);
}

void IssuingKindPanel::showPage(int page)
{
    // Sent at once, even while the tab holds its signals, unlike layoutChanged.
    emit pageRequested(page);
}
