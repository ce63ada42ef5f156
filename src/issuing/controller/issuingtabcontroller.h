#pragma once

#include <documents/bookedstate.h>
#include <documents/memoryrowstore.h>
#include <masterdata/dbcontext.h>
#include <masterdata/lazyidentlist.h>

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class IdocumentItems;
class IssuingCurrency;
class IssuingKindPanel;
class IssuingTabHooks;
class documentItemsDB;
class Purchaser;
class Vendor;

// The header fields of the document being composed, as the tab's controls
// hold them.
struct IssuingHeader
{
    QString number;
    QString placeOfIssue = QStringLiteral("Kraków");
    QString paymentForm = QStringLiteral("przelewem");
    QString paymentTerm = QStringLiteral("Zgodnie z umową");
    QDate issueDate;
    QDate saleDate;
    QDate paymentDate;
    bool paymentDateEnabled = false;  // the payment date picker takes input
    QString kind;                     // text of the kind combo
};

// The parties and goods combos of the tab: their texts, lists and hints.
struct IssuingParties
{
    QString vendor;
    QString vendorHint;
    QStringList vendorChoices;
    QString purchaserGroup;
    QString purchaserGroupHint;
    QStringList purchaserGroupChoices;
    QString purchaser;                // an identifier or a typed tax number
    QString purchaserHint;
    LazyIdentList purchaserChoices;   // read when first shown or asked for
    bool recipientEnabled = false;    // "Odbiorca" ticked
    QString recipient;
    LazyIdentList recipientChoices;   // an empty entry, then the purchasers
    QString goodsGroup;
    QString goodsGroupHint;
    QStringList goodsGroupChoices;
    QString goods;
    QString goodsHint;
    LazyIdentList goodsChoices;
    QString registration;             // vehicle or device number (editions 2 and 3)
    QStringList registrationChoices;
};

// The persons printed on the document and the settings-tab print combos the
// value setters fill.
struct IssuingSignatures
{
    QString vendorSignature;          // the issuing person (issuer combo)
    QStringList issuerChoices;        // the seller's persons authorised to issue
    QString purchaserSignature;       // the receiving person
    bool printPurchaserName = false;  // "Imię i nazwisko nabywcy"
    int headerStyle = 0;              // 0 "standardowy", 1 "lustrzany (numer po prawej)"
    QString fontSize = QStringLiteral("9");
    int fontSizeIndex = -1;
};

// Totals of the "Podsumowanie" sheet as shown (two decimals, decimal comma)
// and the correction differences of "Dane korekty".
struct IssuingTotals
{
    QString net = QStringLiteral("0");
    QString vat = QStringLiteral("0");
    QString gross = QStringLiteral("0");
    QString paid = QStringLiteral("0");             // the editable "Wpłacono"
    QString previousAdvances = QStringLiteral("0"); // "Dotychczas wpłacono"
    QString remaining = QStringLiteral("0");
    QString correctionNet;
    QString correctionVat;
    QString correctionGross;
    bool printPaid = false;                          // "Drukuj wpłacono/pozostało"
};

// The issuing tab ("Wystaw") without its widgets: the document's header,
// parties, lines and totals, and every handler a user's input runs. The tab's
// widgets show this state and forward their edits to the same handlers the
// tests call; a value setter puts a value into the state and runs the handler
// a user edit of that control runs.
//
// The lines are the rows of an in-memory POZYCJE store seen through a
// table-backed item list; saving copies them into the scratch table.
//
// The member functions live by concern: issuingtabcontroller.cpp (construction,
// signals, choices, kind and currency), issuingparties.cpp, issuingpositions.cpp
// (lines and totals), issuingnumberdates.cpp (number, dates and payment term) and
// issuingsave.cpp (what a save compares, print options).
class IssuingTabController : public QObject
{
    Q_OBJECT

public:
    explicit IssuingTabController(QObject *parent = nullptr);
    ~IssuingTabController() override;

    // Where parties and goods are read (default: the data module's main
    // connection).
    void setDbContext(const DbContext &context);
    DbContext dbContext() const { return m_context; }
    // Not owned; nullptr: no hooks.
    void setHooks(IssuingTabHooks *hooks);
    // Whether the issuing tab is the active main tab (the payment form's paid
    // rule applies only then).
    void setTabActive(bool active);
    bool isTabActive() const { return m_tabActive; }
    // The edition number (2 and 3 read registration numbers). The bills
    // edition (1) gives every line the VAT rate "0" unless the user picks
    // another; the other editions keep the rate of the settings.
    void setEdition(int edition);
    int edition() const { return m_edition; }
    // The VAT rate of a line that has none ("Domyślna stawka VAT").
    void setDefaultVatRate(const QString &rate);
    // The kind group: the kind descriptor's controls and the tab's layout.
    IssuingKindPanel &kindPanel() { return *m_kindPanel; }
    const IssuingKindPanel &kindPanel() const { return *m_kindPanel; }
    // The seller's numbering proposes the next number (through the hooks).
    void proposeDocumentNumber(bool scan);

    // While held, the change signals (stateChanged, the kind panel's
    // layoutChanged, the currency group's changed) are kept back; when the last
    // hold ends each one kept back is sent once, so the widgets redraw once for
    // a run of changes. A message box shown meanwhile sends them first, so it
    // never stands over widgets that show an older state.
    void holdSignals();
    void releaseSignals();
    bool signalsHeld() const { return m_signalHolds > 0; }
    // Sends what is kept back now (the hold goes on).
    void sendHeldSignals();
    // A stateChanged to send (at once, or when the hold ends).
    void announceStateChange();

    // Holds the signals for its lifetime.
    class SignalHold
    {
    public:
        explicit SignalHold(IssuingTabController &tab) : m_tab(tab) { m_tab.holdSignals(); }
        ~SignalHold() { m_tab.releaseSignals(); }
        SignalHold(const SignalHold &) = delete;
        SignalHold &operator=(const SignalHold &) = delete;

    private:
        IssuingTabController &m_tab;
    };

    // Opens the purchaser editor for a new purchaser with a preset (a tax
    // number); answers the new identifier, nothing when cancelled. The window
    // installs the master-data dialog here.
    using PurchaserAddOpener = std::function<std::optional<QString>(const QString &preset)>;
    void setPurchaserAddOpener(PurchaserAddOpener opener);

    // ---- State -----------------------------------------------------------
    const IssuingHeader &header() const { return m_header; }
    const IssuingParties &parties() const { return m_parties; }
    const IssuingSignatures &signatures() const { return m_signatures; }
    const IssuingTotals &totals() const { return m_totals; }
    IdocumentItems &items() { return *m_items; }
    const IdocumentItems &items() const { return *m_items; }
    // The lines' store (POZYCJE columns).
    RowStore &positions() { return *m_positions; }
    const RowStore &positions() const { return *m_positions; }
    // The lines of the stored document before correction.
    IdocumentItems &originalItems() { return *m_originalItems; }
    // The booked state a new correction was opened from (its lines are the
    // original items); none for any other document.
    const std::optional<BookedState> &correctionOpenedFrom() const { return m_openedFrom; }
    void setCorrectionOpenedFrom(const std::optional<BookedState> &state) { m_openedFrom = state; }
    Vendor &currentVendor() { return *m_vendor; }
    Purchaser &currentPurchaser() { return *m_purchaser; }
    // "netto" or "brutto".
    QString calculationBasisText() const;
    QStringList paymentFormChoices() const { return m_paymentFormChoices; }
    QStringList paymentTermChoices() const { return m_paymentTermChoices; }
    QStringList kindChoices() const { return m_kindChoices; }
    double previousAdvancesPaid() const { return m_previousAdvancesPaid; }
    bool numberStillProposed() const { return m_numberStillProposed; }
    QString advanceBaseNumber() const { return m_advanceBaseNumber; }
    bool showsTaxExemption() const { return m_showsTaxExemption; }
    // The ZAPLACONA rule of the last payment recalculation: something remains.
    bool unpaid() const { return m_unpaid; }
    // The change guard of the lines: while clear, cell edits are stored but
    // start no recalculation.
    bool positionsEventsEnabled() const { return m_positionsEventsEnabled; }

    // Whether the user changed the lines or the paid amount since the tab last
    // showed a new, saved or loaded document (the issuing actions clear it).
    bool isEdited() const { return m_edited; }
    void setEdited(bool edited) { m_edited = edited; }
    // What the tab's document says apart from its number: the lines as shown,
    // the parties, dates, kind, payment and currency. Two equal texts are the
    // same document.
    QString documentContent() const;

    // The text a grid cell shows: amounts with the line precision, quantities
    // and discounts as typed, texts as stored.
    QString cellText(int row, int column) const;
    // The grid's current row (-1 none) and its selected rows.
    int currentRow() const;
    void setCurrentRow(int row);
    QList<int> selectedRows() const { return m_selectedRows; }
    void setSelectedRows(const QList<int> &rows);
    // The grid columns' visibility (the column pop-up's ticks).
    bool isColumnVisible(int column) const;
    // Columns the edition leaves out: hidden, and no pop-up item shows them.
    void removeColumns(const QList<int> &columns);
    bool isColumnAvailable(int column) const;
    // Column titles and pop-up captions (default: the grid's own).
    void setColumnTitle(int column, const QString &title);
    QString columnTitle(int column) const;

    // The payment forms and terms the lists of the settings folder switch on.
    void loadPaymentChoices(const QString &settingsFolder);
    QString settingsFolder() const { return m_settingsFolder; }
    // State other handlers set.
    void setPaymentFormChoices(const QStringList &choices);
    void setPaymentTermChoices(const QStringList &choices);
    void setKindChoices(const QStringList &choices);
    void setNumberStillProposed(bool proposed) { m_numberStillProposed = proposed; }
    void setAdvanceBaseNumber(const QString &number) { m_advanceBaseNumber = number; }
    void setPlaceOfIssue(const QString &place);
    // The vehicle registration or factory number (editions 2 and 3).
    void setRegistration(const QString &number);
    void setHeaderNumber(const QString &number);
    void setHeaderDates(const QDate &issue, const QDate &sale, const QDate &payment);
    void setHeaderKind(const QString &kind);

    // ---- Positions grid ----------------------------------------------------
    // "Potwierdź zmianę": renumbers and recomputes every line, takes over the
    // typed paid amount and refreshes the totals.
    void confirmItems();
    // A cell of the current line changed: recomputes it and the totals.
    void onItemsChanged();
    // A cell typed in the grid (grid column index): stores the text (numbers
    // cleaned) and, while the guard is on, runs the line's change rules.
    // False when the cell cannot be written, or when the stock check would
    // read the goods from a server that does not answer (told; the line stays).
    bool editCell(int row, int column, const QString &text);
    // "Licz od".
    void calculationBasisChanged(const QString &text);
    // Selects the basis (1 gross, else net) without recalculating anything.
    void setCalculationBasis(int basis);
    // "Dodaj pozycję".
    void addPosition();
    // "Usuń pozycję" and the Delete key.
    void removePositions();
    // "Przenieś w górę" / "Przenieś w dół".
    void moveUp();
    void moveDown();
    // A click on the column pop-up item of that caption.
    void columnPopupClicked(const QString &caption);

    // ---- Totals, paid and remaining -----------------------------------------
    void refreshTotals();
    void setPaidAmount(double value);
    void setPreviousAdvances(double value);
    void setRemainingAmount(double value);
    void recalculatePayment();
    // The paid mark (ZAPLACONA, NULL read as unpaid) of the stored document just
    // loaded, with the paid and remaining amounts stored beside it (without a
    // stored remaining amount, those of the next recalculation). The mark
    // stays while the recalculation finds those amounts again; once the user
    // changes the paid amount or the totals, the recalculation sets it.
    void keepLoadedPaidMark(const QVariant &storedFlag, double storedPaid,
                            std::optional<double> storedRemaining);
    void forgetLoadedPaidMark();
    // The paid field's text as typed, and leaving it (or Enter).
    void paidTextEdited(const QString &text);
    void paidEditFinished();
    // "Drukuj wpłacono/pozostało".
    void printPaidClicked(bool checked);

    // ---- Payment form and term -----------------------------------------------
    void paymentFormChanged(const QString &text);
    void paymentTermChanged(const QString &text);
    // The user picked a payment date.
    void paymentDatePicked(const QDate &date);

    // ---- Seller, purchaser, goods ----------------------------------------------
    void vendorChanged(const QString &ident);
    void purchaserGroupChanged(const QString &group);
    void purchaserChanged(const QString &ident);
    // The user's choice of a seller or purchaser in its combo: read while the
    // server answers; when it does not, that is told and the tab shows again
    // the party chosen before.
    void vendorChosen(const QString &ident);
    void purchaserChosen(const QString &ident);
    // The purchaser text left (or Enter): an identifier, or a tax number
    // looked up in its three spellings.
    void purchaserTextLeft(const QString &text);
    void recipientToggled(bool checked);
    void recipientChanged(const QString &ident);
    void goodsGroupChanged(const QString &group);
    void goodsChanged(const QString &ident);
    // "Dodaj wpis": the goods of the goods combo as a new line.
    void addGoods();
    // The user's choice of goods in the goods combo, and those goods added as
    // a line ("+", Enter, Insert): read while the server answers; when it does
    // not, that is told and nothing is read or added (false).
    void goodsChosen(const QString &ident);
    bool addChosenGoods(const QString &ident);
    // Whether the database the tab reads answers a user's road now (told
    // when it does not): the purchaser and goods searches and the seller,
    // purchaser and goods editors ask before they open and before the lists
    // are read anew after them.
    bool serverAnswers() const;
    // After the purchaser, seller or goods editors: refill and select.
    void reloadVendors(const QString &ident);
    void reloadPurchasers(const QString &ident);
    void reloadWares(const QString &ident);
    // After the purchaser search: the purchaser and recipient lists anew.
    void refreshPurchaserLists();
    // Every list of the parties anew; keepPartyLists keeps the sellers, the row
    // of the seller shown, the groups and the purchaser and goods lists whose
    // group stays (a save changes none of them).
    // On a server the connection is checked first (opened again once when
    // lost): while it stays lost the lists and the seller stay as they were,
    // the user is told and the lists count as unread (listsUnread).
    void refillIssuingCombos(bool keepPartyLists = false);
    // The last refill could not read the lists for a lost connection: the
    // next "Nowy", "Zapisz" or entry into the tab reads them again.
    bool listsUnread() const { return m_listsUnread; }
    // The connection was opened again since the lists were read: the server
    // may have been restarted meanwhile (or the lists read over a connection
    // already gone), and they are read again before the next save.
    bool listsStale() const;
    // The sellers, the groups and their lists read anew, the seller and the
    // purchaser shown read again and kept as chosen (a seller only where none
    // is shown). False, with the lost connection told, when it stays lost.
    bool readPartiesAgain();
    // Whether the main connection can be read over: the server asked within
    // the limit, and the connection opened again once when a server restart or
    // a cut lost it; false with the user told (silence or loss) when not.
    bool connectionReady() const;
    void fillRegistrationNumbers();

    // ---- Value setters -----------------------------------------------------------
    void setVendorSignature(const QString &text);
    void setPurchaserSignature(const QString &text, bool setPrintFlag);
    void setVendor(const QString &ident);
    // The seller of a stored document being loaded: the new document the load
    // starts from has just read the default seller in the same reads, so when
    // it is that one its record is taken as read.
    void setStoredVendor(const QString &ident);
    bool setPurchaser(const QString &ident);
    void setRecipient(const QString &ident);
    void setHeaderStyle(int index);
    void setFontSize(const QString &text);
    // A stored document's currency and rate: its code is chosen even when the
    // rate tables lack it (the list then offers it for this document alone).
    void setCurrency(const QString &code, const QString &rateText);
    void setPrecision(int places);
    void raisePrecisionToValues(const QString &gross, const QString &net, const QString &vat,
                                int &maxPlaces);

    // ---- Handlers of the number, dates, kind, currency and signatures -------
    // (hand on to the hooks)
    void numberEdited(const QString &text);
    void issueDateChanged(const QDate &date);
    void saleDateChanged(const QDate &date);
    void documentKindChanged(const QString &text);
    void currencyChanged(const QString &code);
    void vendorSignatureChanged(const QString &text);
    void purchaserSignatureChanged(const QString &text);
    void printPurchaserNameClicked(bool checked);
    void headerStyleChanged(int index);
    void fontSizeChanged(const QString &text);
    // "drukuj nagłówek "Rachunek"": a bill is titled "Rachunek", not "Faktura".
    void printBillHeaderClicked(bool checked);
    // The selected currency code ("" when the list lacks the chosen one; the
    // lines then keep the list's first code).
    QString currencyCode() const { return m_currencyCode; }
    QStringList currencyChoices() const { return m_currencyChoices; }
    QString rateText() const { return m_rateText; }
    // The bank's codes; the loaded document's own code stays offered beside them.
    void setCurrencyChoices(const QStringList &codes);
    // The code a loaded document brought that the rate tables lack ("" when none).
    QString documentOnlyCurrency() const { return m_documentOnlyCurrency; }
    // A new document: the list offers the tables' codes alone again, and a
    // document-only code shown goes back to the list's first one.
    void dropDocumentOnlyCurrency();
    // The rate field's text, without running a handler.
    void setRateText(const QString &text);
    // The currency group: bank, rate tables, download and print options.
    IssuingCurrency &currencyGroup() { return *m_currencyGroup; }

signals:
    // Something of the header, parties, totals or signatures changed.
    void stateChanged();
    // Lines were added, removed, moved or recomputed.
    void positionsChanged();
    // The grid's current row changed.
    void currentRowChanged(int row);
    // The column pop-up showed or hid columns.
    void columnsChanged();
    // The decimal places of the line arithmetic changed.
    void precisionChanged(int places);

private:
    bool storedDocumentLoaded() const;
    // What a change of the seller sets once the seller's row is in m_vendor.
    void takeLoadedVendor(const QString &ident);
    // Puts the item list's line cursor on the grid's current row.
    void placeCursor();
    // The change rules of a typed cell, run with the guard on.
    void positionDataChanged(int row, const QString &field);
    // Whether a change of the field reads the line's goods for their stock.
    bool checksStockOn(const QString &field) const;
    // Message 60 when the lines of the kind may not change.
    bool refuseLockedItems();
    void moveCurrent(int step);

    IssuingHeader m_header;
    IssuingParties m_parties;
    IssuingSignatures m_signatures;
    IssuingTotals m_totals;
    std::unique_ptr<MemoryRowStore> m_positions;
    std::unique_ptr<IdocumentItems> m_items;
    documentItemsDB *m_itemsDB = nullptr;
    int m_currentRow = -1;
    std::unique_ptr<IdocumentItems> m_originalItems;
    std::optional<BookedState> m_openedFrom;
    Vendor *m_vendor = nullptr;
    Purchaser *m_purchaser = nullptr;
    DbContext m_context;
    IssuingTabHooks *m_hooks = nullptr;
    PurchaserAddOpener m_purchaserAddOpener;
    QString m_settingsFolder;
    QStringList m_paymentFormChoices;
    QStringList m_paymentTermChoices;
    QStringList m_kindChoices;
    QStringList m_currencyChoices;
    QString m_documentOnlyCurrency;
    QString m_currencyCode;
    QString m_rateText;
    QString m_paidText = QStringLiteral("0");
    QList<int> m_selectedRows;
    QVector<bool> m_columnVisible;
    QVector<bool> m_columnAvailable;
    QStringList m_columnTitles;
    std::unique_ptr<IssuingKindPanel> m_kindPanel;
    IssuingCurrency *m_currencyGroup = nullptr;
    double m_previousAdvancesPaid = 0;
    QString m_advanceBaseNumber;
    int m_edition = 0;
    bool m_positionsEventsEnabled = true;
    bool m_numberStillProposed = true;
    bool m_showsTaxExemption = false;
    bool m_unpaid = false;
    struct LoadedPaidMark
    {
        bool unpaid;
        qint64 paid;                      // in ten-thousandths
        std::optional<qint64> remaining;  // in ten-thousandths
    };
    std::optional<LoadedPaidMark> m_loadedPaidMark;
    bool m_tabActive = true;
    bool m_listsUnread = false;
    // The data module's reopenings when the lists were last read; -1 before.
    int m_listsReadAt = -1;
    bool m_edited = false;
    int m_signalHolds = 0;
    bool m_stateChangeHeld = false;
};
