#pragma once

#include "kindlayout.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class IssuingTabController;

// The texts and choices of the kind group and of the lower pages that the
// document is built from besides the header and the lines.
struct IssuingKindState
{
    QString procedure = QStringLiteral("standard");   // "TypFaktury"
    bool fund = false;                                // "fundusz"
    bool printBuyerNip = false;                       // "drukuj NIP nabywcy"
    bool printBillHeader = false;                     // "drukuj nagłówek "Rachunek""
    QString orderTitle;                               // "ComboZlecenie"
    QString country = QStringLiteral("Wielka Brytania");
    QString goodsIssueTitle = QStringLiteral("WZ (WYDANIE ZEWNĘTRZNE)");
    QString language = QStringLiteral("angielski");
    QString gbVariant = QStringLiteral("VAT");
    QString ieVariant = QStringLiteral("standard");
    QString advanceStage = QStringLiteral("nowa");
    bool prices = true;                               // "Ceny na wydruku"
    bool duplicate = false;
    bool proforma = false;

    // Header fields the kind decides on.
    QString orderNumber;                              // "ED_Zamowienie"
    QString correctedNumber;                          // "Numer dokumentu kor."
    QString economicEvent;                            // "Zdarzenie"
    QString taxBookColumn = QStringLiteral("07");     // "Kolumna"

    // The lower pages.
    QString correctionReason;                         // "Dane korekty"
    QString parcelWeight;                             // "Dane eksportowe"
    QString deliveryTerms;
    QString orderRemarks;                             // "Dane zlecenia"
    QString sellerInformation;
    bool exemptionShown = false;                      // "Umieść podstawę na fakturze"
    int exemptionType = 0;
    QString exemptionBasis;
};

// The document kind group of the issuing tab without its widgets: every
// change of a kind control goes into the kind descriptor of the tab's lines,
// and the tab is laid out for the descriptor (layout()), which the widgets
// show. The default tax-book events come from the settings; until they are
// installed the event stays as it is.
class IssuingKindPanel : public QObject
{
    Q_OBJECT

public:
    static QStringList procedureChoices();
    static QStringList orderTitleChoices();
    static QStringList countryChoices();
    static QStringList goodsIssueTitleChoices();
    static QStringList languageChoices();
    static QStringList advanceStageChoices();
    static QStringList taxBookColumns();

    explicit IssuingKindPanel(IssuingTabController &tab, QObject *parent = nullptr);

    void setEdition(int edition) { m_edition = edition; }
    int edition() const { return m_edition; }
    // Whether invoices of the old RR kinds (5, 9) are stored; default: asks
    // the main database.
    void setOldRrQuery(std::function<bool()> query) { m_oldRrQuery = std::move(query); }
    // The one-time notice about the new RR rules.
    void setRrNotice(std::function<void()> notice) { m_rrNotice = std::move(notice); }
    // What the stage combo does when the user picks a stage, and what asks for
    // the previous invoice of an advance chain when kind 6 is chosen; until
    // installed the stage only goes into the descriptor.
    void setAdvanceStageHandler(std::function<void(const QString &)> handler)
    {
        m_advanceStageHandler = std::move(handler);
    }
    void setAdvanceBaseChooser(std::function<void()> chooser)
    {
        m_advanceBaseChooser = std::move(chooser);
    }
    // The remembered default sales and purchase events.
    void setDefaultEvents(const QString &sales, const QString &purchase);

    const IssuingKindState &state() const { return m_state; }
    const KindLayout &layout() const { return m_layout; }
    // Counts the layouts applied (the lower pages show a new layout's page).
    int layoutSerial() const { return m_layoutSerial; }

    // ---- Handlers of the kind group ----------------------------------------
    void comboRodzajChange();
    void procedureChanged(const QString &text);
    void countryChanged(const QString &text);
    void gbVariantChanged(const QString &text);
    void ieVariantChanged(const QString &text);
    void languageChanged(const QString &text);
    // A stored document's print language, kept as stored: a code the list does
    // not name (0, Polish) stays the document's until the user picks one.
    void setStoredLanguage(int code);
    void orderTitleChanged(const QString &text);
    void printBuyerNipClicked(bool checked);
    void printBillHeaderClicked(bool checked);
    void duplicateClicked(bool checked);
    void proformaClicked(bool checked);
    void fundClicked(bool checked);
    void advanceStageChanged(const QString &text);
    // The user picked a stage in the combo.
    void advanceStageChosen(const QString &text);
    void goodsIssueTitleChanged(const QString &text);
    void pricesClicked(bool checked);

    // ---- Operations ------------------------------------------------------------
    void applyKindLayout();
    // Copies every kind control into the descriptor and lays the tab out.
    void applyKindHandlers();
    // True when the kind is an RR kind and the new rules apply.
    bool switchToNewRrKind();
    // The kind combo's entry of that name (case ignored; none when missing).
    void selectDocumentKind(const QString &name);
    void setCalculationBasisText(const QString &text);
    void setCalculationBasis(int basis);

    // ---- Header fields and the lower pages ------------------------------------
    void setOrderNumber(const QString &text);
    void setCorrectedNumber(const QString &text);
    void setEconomicEvent(const QString &text);
    void setTaxBookColumn(const QString &text);
    void setCorrectionReason(const QString &text);
    void setParcelWeight(const QString &text);
    void setDeliveryTerms(const QString &text);
    void setOrderRemarks(const QString &text);
    void setSellerInformation(const QString &text);
    // "Umieść podstawę na fakturze".
    void exemptionVisibilityClicked(bool checked);
    void setExemptionType(int type);
    void setExemptionBasis(const QString &text);
    // "Nowy" empties the texts of the export, order and correction pages and the order
    // number.
    void clearDocumentTexts();
    // Unticks "duplikat".
    void clearDuplicate();
    // Brings a sub-page of the lower page control to the front (pageRequested).
    void showPage(int page);
    // The layoutChanged kept back while the tab holds its signals, if any.
    void sendHeldLayoutChange();

signals:
    void layoutChanged();
    void pageRequested(int page);

private:
    void notify();
    bool oldRrInvoicesExist() const;

    IssuingTabController &m_tab;
    IssuingKindState m_state;
    KindLayout m_layout;
    std::function<bool()> m_oldRrQuery;
    std::function<void()> m_rrNotice;
    std::function<void(const QString &)> m_advanceStageHandler;
    std::function<void()> m_advanceBaseChooser;
    QString m_defaultSalesEvent;
    QString m_defaultPurchaseEvent;
    // A loaded document's print language the list does not name, and the list's
    // language shown before it (the next new document's again).
    std::optional<int> m_storedLanguage;
    QString m_languageBeforeStored;
    int m_edition = 1;
    int m_layoutSerial = 0;
    bool m_layoutChangeHeld = false;
};
