#pragma once

#include <QDateTime>
#include <QString>

class documentTypes;

// The sub-pages of the issuing tab's lower page control, by index.
enum LowerPage : int {
    LowerSummary = 0,     // "Podsumowanie"
    LowerExport = 1,      // "Dane eksportowe"
    LowerCorrection = 2,  // "Dane korekty"
    LowerOrder = 3,       // "Dane zlecenia"
    LowerServiceTerms = 4,// "Warunki Serwisu"
    LowerExemption = 5,   // "Podstawa zwolnienia"
    LowerPageCount = 6
};

// Where the kind group's print-language combo stands.
enum class LanguageRow { Row2, Row3 };

// The default tax-book entry a layout selects.
enum class TaxBookDefault { Keep, Sales, Purchase };

// What the issuing tab looks like for one kind descriptor: captions, and the
// visible and enabled states of the controls the kind decides. Computed from
// scratch, so it depends only on its inputs, never on the previous layout.
struct KindLayout
{
    // Captions.
    QString vendorLabel = QStringLiteral("Sprzedawca");
    QString purchaserLabel = QStringLiteral("Nabywca / NIP");
    QString orderLabel = QStringLiteral("Zlecenie");
    QString vendorNameLabel = QStringLiteral("Imię i nazwisko sprzedawcy");
    QString printPurchaserNameCaption = QStringLiteral("Imię i nazwisko nabywcy");
    QString saleDateLabel = QStringLiteral("Data dostawy/wyk. usługi");
    QString paidLabel = QStringLiteral("Wpłacono");
    QString previousAdvancesLabel = QStringLiteral("Dotychczas wpłacono");

    // The kind group.
    bool kindComboVisible = true;
    bool kindComboEnabled = true;
    bool correctionLabelVisible = false;
    bool procedureVisible = true;
    bool fundVisible = false;
    bool printBuyerNipVisible = false;
    bool printBillHeaderVisible = false;
    bool orderTitleVisible = false;
    bool foreignCountryVisible = false;
    bool gbVariantVisible = false;
    bool deVariantVisible = false;
    bool ieVariantVisible = false;
    bool languageVisible = false;
    LanguageRow languageRow = LanguageRow::Row3;
    bool advanceStageVisible = false;
    bool goodsIssueTitleVisible = false;
    bool pricesVisible = false;
    bool duplicateVisible = true;
    bool proformaVisible = true;
    bool proformaEnabled = true;
    bool untickProforma = false;

    // Number row: the old number of a correction at the left.
    bool oldNumberVisible = false;

    // Parties and header.
    bool vendorEnabled = true;
    bool purchaserGroupEnabled = true;
    bool purchaserEnabled = true;
    bool saleDateEnabled = true;
    bool recipientVisible = true;     // "Odbiorca" and its combo
    bool recipientCheckEnabled = true;
    bool recipientComboEnabled = true; // besides being ticked
    bool untickRecipient = false;
    bool registrationVisible = false;
    bool placeOfIssueVisible = true;
    bool orderVisible = true;          // the order field and its label

    // Lines and totals.
    bool gridEnabled = true;
    bool basisEnabled = true;
    bool forceNetBasis = false;
    bool outputButtonsEnabled = true;  // "Podgląd", "Druk", "PDF", "E - mail"
    bool previousAdvancesVisible = false;
    bool paidVisible = true;
    bool remainingVisible = true;
    bool printPaidVisible = true;
    bool netCaptionVisible = true;

    // Remarks, additional text and signatures.
    bool remarksGroupEnabled = true;
    bool remarksEnabled = true;        // the remarks box, memo and picture
    bool remarksButtonsEnabled = true;
    bool remarksPictureButtonVisible = true;
    bool remarksTextOnly = false;      // memo shown and enabled, picture hidden
    bool additionalTextVisible = true;
    bool signaturesEnabled = true;

    // Currency print options and the tax book.
    bool printRateEnabled = true;
    bool printTableEnabled = true;
    bool taxBookEnabled = true;
    bool eventEnabled = true;
    bool columnEnabled = true;
    TaxBookDefault taxBookDefault = TaxBookDefault::Keep;
    QString taxBookColumn;             // the column selected with the default

    // Tax exemption.
    bool exemptionVisibilityEnabled = true;
    bool exemptionEditable = true;     // type and basis, while the box is ticked
    bool tickExemption = false;

    // The lower page control.
    bool pageVisible[LowerPageCount] = {true, false, false, false, false, true};
    int currentPage = LowerSummary;
};

// What the layout is computed from.
struct KindLayoutInput
{
    const documentTypes *types = nullptr;
    // The kind of the corrected document (a correction of an EU invoice shows
    // the print language).
    int originalKind = 0;
    int edition = 1;
    bool storedDocumentLoaded = false;
};

KindLayout computeKindLayout(const KindLayoutInput &input);

// "fundusz": 5 <-> 9 and 32 <-> 33 by the box; every other kind unchanged.
int fundKind(int kind, bool fundTicked);

// The switch of the old RR kinds (5, 9, stored with the sales invoices) to the
// new ones (32, 33, stored with the purchase invoices).
struct RrSwitch
{
    bool isRr = false;      // the result of the switch: an RR kind and the rule held
    int kind = 0;           // the kind afterwards
    bool showNotice = false;// the one-time notice is due (on the issuing tab)
};
// oldExists: invoices of kind 5 or 9 are stored. An issue date later than
// 2017-01-01 00:00, or no old invoices, moves 5 to 32 and 9 to 33.
RrSwitch switchToNewRrKind(int kind, const QDateTime &issueDate, bool oldExists, bool tabActive);

// The calculation basis of a stored text: gross only for "brutto" in any case
// (a blank in front makes it net).
int calculationBasisOfText(const QString &text);
