/*
 * Works out how the issuing tab looks for one document kind and returns it as a plain value.
 * computeKindLayout starts from the KindLayout defaults and hands the layout through three steps
 * in a fixed order: the settings of the edition, the changes of the kind, then those of a
 * correction, where a later step overrides an earlier one. The steps share nothing but that layout
 * and the input. The functions at the end settle the kind number itself, from the fund box or the
 * issue date, and read the calculation basis from a text.
 */
#include "kindlayout.h"

#include <documents/documenttypes.h>

namespace {

// With a stored document loaded the tax book stays at Keep with an empty column, so the layout
// selects no default entry.
void baseLayout(KindLayout &l, const KindLayoutInput &input)
{
    // Every member starts at the base layout's value; only what depends on
    // the input is set here.
    if (!input.storedDocumentLoaded) {
        l.taxBookDefault = TaxBookDefault::Sales;
        l.taxBookColumn = QStringLiteral("07");
    }
    // Exactly one of registration number and recipient is visible after this step; foreignInvoice
    // may still hide the recipient.
    const bool workshop = input.edition == 2 || input.edition == 3;
    l.registrationVisible = workshop;
    l.recipientVisible = !workshop;
    l.netCaptionVisible = input.edition != 1;
}

// Replaces the Sales entry and "07" set by baseLayout. The test for a loaded document is repeated
// because this runs later and would otherwise select a default that baseLayout had withheld.
void purchaseDefaults(KindLayout &l, const KindLayoutInput &input)
{
    if (input.storedDocumentLoaded)
        return;
    l.taxBookDefault = TaxBookDefault::Purchase;
    l.taxBookColumn = QStringLiteral("14");
}

// Only the captions trade places: vendorEnabled and the other vendor members still govern the
// field that now reads "Nabywca".
void swapPartyCaptions(KindLayout &l)
{
    l.vendorLabel = QStringLiteral("Nabywca");
    l.purchaserLabel = QStringLiteral("Sprzedawca");
    l.orderLabel = QStringLiteral("Numer dokumentu");
}

void foreignInvoice(KindLayout &l, const documentTypes &types)
{
    l.foreignCountryVisible = true;
    // A country code outside 0 to 2 shows none of the three variant controls, while the settings
    // after the switch apply to every code.
    switch (types.foreignCountry) {
    case 0:
        l.gbVariantVisible = true;
        l.placeOfIssueVisible = false;
        l.additionalTextVisible = false;
        break;
    case 1:
        l.deVariantVisible = true;
        break;
    case 2:
        l.ieVariantVisible = true;
        l.placeOfIssueVisible = false;
        break;
    default:
        break;
    }
    l.procedureVisible = false;
    l.languageVisible = false;
    l.duplicateVisible = false;
    l.proformaVisible = false;
    l.orderTitleVisible = false;
    l.correctionLabelVisible = false;
    l.printBillHeaderVisible = false;
    l.fundVisible = false;
    l.printBuyerNipVisible = false;
    l.basisEnabled = false;
    // The basis control is disabled, so the layout itself has to demand net.
    l.forceNetBasis = true;
    l.recipientVisible = false;
    l.orderVisible = false;
    // The registration number keeps its visibility, its caption goes.
    l.pageVisible[LowerCorrection] = false;
    l.pageVisible[LowerExport] = false;
    l.pageVisible[LowerOrder] = false;
    l.pageVisible[LowerServiceTerms] = false;
    l.remainingVisible = false;
    l.paidVisible = false;
    l.printPaidVisible = false;
    l.remarksPictureButtonVisible = false;
    l.remarksTextOnly = true;
    l.eventEnabled = false;
    l.columnEnabled = false;
    l.printRateEnabled = false;
    l.printTableEnabled = false;
    l.signaturesEnabled = false;
}

void kindChanges(KindLayout &l, const KindLayoutInput &input)
{
    const documentTypes &types = *input.types;
    switch (types.kind) {
    case 6: {
        l.previousAdvancesVisible = true;
        l.currentPage = LowerSummary;
        l.remarksEnabled = false;
        l.advanceStageVisible = true;
        l.printPaidVisible = false;
        l.paidLabel = QStringLiteral("Kwota zaliczki");
        l.previousAdvancesLabel = QStringLiteral("Suma poprzednich zaliczek");
        // Grid and exemption follow the same answer, so they lock together; the exemption tick is
        // asked for either way.
        const bool editable = types.itemsEditable();
        l.gridEnabled = editable;
        l.exemptionEditable = editable;
        l.tickExemption = true;
        l.exemptionVisibilityEnabled = editable;
        break;
    }
    case 5:
    case 9:
    case 32:
    case 33:
        l.currentPage = LowerSummary;
        l.procedureVisible = false;
        l.fundVisible = true;
        // Kinds 5 and 9 keep the sales captions and defaults. A new document of kind 33 swaps the
        // parties and its tax book column goes from "07" to "14".
        if (types.kind >= 32) {
            swapPartyCaptions(l);
            l.vendorNameLabel = QStringLiteral("Imię i nazwisko nabywcy");
            l.printPurchaserNameCaption = QStringLiteral("Imię i nazwisko sprzedawcy");
            l.recipientCheckEnabled = false;
            l.untickRecipient = true;
            purchaseDefaults(l, input);
        }
        break;
    case 3:
        l.currentPage = LowerSummary;
        break;
    case 8:
        l.languageVisible = true;
        break;
    case 11:
        l.currentPage = LowerSummary;
        swapPartyCaptions(l);
        l.outputButtonsEnabled = false;
        purchaseDefaults(l, input);
        l.recipientComboEnabled = false;
        l.untickRecipient = true;
        l.recipientCheckEnabled = false;
        l.languageVisible = false;
        l.procedureVisible = false;
        break;
    case 16:
        l.procedureVisible = false;
        l.goodsIssueTitleVisible = true;
        l.pricesVisible = true;
        l.languageVisible = false;
        l.orderLabel = QStringLiteral("Nr zamówienia");
        l.recipientComboEnabled = false;
        l.recipientCheckEnabled = false;
        l.remarksEnabled = false;
        break;
    case 12:
        // The export header keeps no basis and its figures are worked out from the net
        // prices: an export is issued, stored and read back on the net basis only.
        l.basisEnabled = false;
        l.forceNetBasis = true;
        l.pageVisible[LowerExport] = true;
        l.taxBookEnabled = false;
        l.currentPage = LowerExport;
        l.languageVisible = true;
        l.languageRow = LanguageRow::Row2;
        l.procedureVisible = false;
        l.printRateEnabled = false;
        l.printTableEnabled = false;
        break;
    case 13:
        l.orderLabel = QStringLiteral("Nr zamówienia");
        l.remarksGroupEnabled = false;
        l.remarksEnabled = false;
        l.remarksButtonsEnabled = false;
        l.recipientComboEnabled = false;
        l.recipientCheckEnabled = false;
        l.orderTitleVisible = true;
        l.pageVisible[LowerOrder] = true;
        if (input.edition == 3)
            l.pageVisible[LowerServiceTerms] = true;
        l.taxBookEnabled = false;
        l.currentPage = LowerOrder;
        l.procedureVisible = false;
        break;
    case 7:
        l.orderVisible = false;
        l.duplicateVisible = false;
        l.proformaVisible = false;
        l.printBuyerNipVisible = true;
        l.procedureVisible = false;
        break;
    case 4:
        l.printBillHeaderVisible = true;
        l.procedureVisible = false;
        break;
    case 31:
        foreignInvoice(l, types);
        break;
    // Both values equal the KindLayout defaults, so a kind without its own case keeps the base
    // layout.
    default:
        l.currentPage = LowerSummary;
        l.procedureVisible = true;
        break;
    }
}

// Must run after kindChanges, because it brings back what a kind took away. For kind 31 the
// correction page and label are hidden first and shown again here; for kind 12 the current page
// moves from LowerExport to LowerCorrection, while the export page stays visible.
void correctionOverlay(KindLayout &l, const KindLayoutInput &input)
{
    const documentTypes &types = *input.types;
    if (types.correctionTarget == 0)
        return;
    l.kindComboVisible = false;
    l.correctionLabelVisible = true;
    l.pageVisible[LowerCorrection] = true;
    l.procedureVisible = false;
    l.oldNumberVisible = true;
    l.proformaEnabled = false;
    l.untickProforma = true;
    l.vendorEnabled = false;
    l.purchaserEnabled = false;
    l.purchaserGroupEnabled = false;
    l.taxBookEnabled = false;
    l.currentPage = LowerCorrection;
    switch (types.correctionTarget) {
    case 1:
        l.printBillHeaderVisible = false;
        l.fundVisible = false;
        // Decided by the kind of the corrected document, not by types.kind, which kindChanges has
        // already used.
        if (input.originalKind == 8)
            l.languageVisible = true;
        break;
    case 2:
        l.advanceStageVisible = false;
        l.recipientComboEnabled = false;
        l.recipientCheckEnabled = false;
        break;
    case 3:
        l.fundVisible = false;
        l.recipientComboEnabled = false;
        l.recipientCheckEnabled = false;
        break;
    default:
        break;
    }
}

} // namespace

KindLayout computeKindLayout(const KindLayoutInput &input)
{
    static const documentTypes none;
    KindLayoutInput in = input;
    // A null descriptor is replaced by a default-constructed one in the local copy, so the steps
    // can dereference types without a test and the caller's input stays unchanged.
    if (!in.types)
        in.types = &none;
    KindLayout layout;
    baseLayout(layout, in);
    kindChanges(layout, in);
    correctionOverlay(layout, in);
    return layout;
}

// The box state is the target, not a toggle: 5 with the box ticked gives 9, and 9 with it still
// ticked stays 9, so repeated calls are harmless.
int fundKind(int kind, bool fundTicked)
{
    if (kind == 5 && fundTicked)
        return 9;
    if (kind == 9 && !fundTicked)
        return 5;
    if (kind == 32 && fundTicked)
        return 33;
    if (kind == 33 && !fundTicked)
        return 32;
    return kind;
}

RrSwitch switchToNewRrKind(int kind, const QDateTime &issueDate, bool oldExists, bool tabActive)
{
    RrSwitch result;
    result.kind = kind;
    if (kind != 5 && kind != 9 && kind != 32 && kind != 33)
        return result;
    static const QDateTime newRules(QDate(2017, 1, 1), QTime(0, 0));
    // The comparison is strict: with old invoices stored, an issue date of exactly 2017-01-01
    // 00:00 leaves 5 as 5 and isRr false. Kinds 32 and 33 pass through unchanged but still get
    // isRr.
    if (issueDate > newRules || !oldExists) {
        if (kind == 5)
            result.kind = 32;
        else if (kind == 9)
            result.kind = 33;
        // Depends on the stored old invoices, not on whether the kind changed, and nothing here
        // remembers an earlier notice.
        result.showNotice = tabActive && oldExists;
        result.isRr = true;
    }
    return result;
}

int calculationBasisOfText(const QString &text)
{
    // Any other text, an empty one included, counts as net (0).
    return text.toLower() == QLatin1String("brutto") ? 1 : 0;
}
