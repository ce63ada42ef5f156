/*
 * Presents the basic register over FAKTURY as a page with a grid, amounts paid and left, a filter,
 * a search and a pop-up menu. The grid, model and binding come from the base page and exist once
 * its constructor has run; this class arranges them and adds its own controls. Filter clicks write
 * to the record of list 0 and then call reload(), while a change of row arrives from the binding
 * and refreshes the paid fields. The edition number alters captions and the choice of kinds.
 * Stored filter values are shown again by restoreFilterControls(), which rebuilds the list at most
 * once.
 */
#include "invoiceregisterpage.h"

#include "navigationbuttons.h"
#include "paymentmails.h"
#include "registergrid.h"
#include "registerperiod.h"
#include "registerwidgets.h"

#include <database/tformdatabase.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <frame/imemobox.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/ui/tformmemobox.h>
#include <frame/ui/wholefield.h>
#include <masterdata/ui/choicelistmodel.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <registers/documentdelete.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registersearch.h>
#include <registers/registerstore.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The same id goes to the base constructor, to the searches and to each sortGetConfig() call here,
// so that they all work on one filter record.
constexpr int s_invoicesListId = 0;

// Only the first caption depends on the edition. The field names stay the same, so code that reads
// by field, such as clipboardLine(), needs no edition test.
QList<RegisterColumn> basicColumns(int edition)
{
    using Kind = RegisterColumn::Kind;
    // The order here is the order in the grid, and the numbers are column widths. The last entry
    // has neither field nor caption, so it shows no data.
    return {
        {QStringLiteral("NR_FAKTURY"),
         edition == 1 ? QStringLiteral("Numer rachunku") : QStringLiteral("Numer faktury"), 85,
         Kind::Number},
        {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 70, Kind::Date},
        {QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("Sprzedawca"), 81},
        {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Nabywca"), 79},
        {QStringLiteral("WALUTA"), QStringLiteral("Waluta"), 38},
        {QStringLiteral("NETTO"), QStringLiteral("Wartość netto"), 80, Kind::Amount, true},
        {QStringLiteral("WARTOSCVAT"), QStringLiteral("Wartość VAT"), 70, Kind::Amount, true},
        {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80, Kind::Amount, true},
        {QStringLiteral("DATA_PL"), QStringLiteral("Termin płat."), 63, Kind::Date},
        {QStringLiteral("KURS"), QStringLiteral("Kurs [zł]"), 50, Kind::Rate, true},
        {QString(), QString(), 20},
    };
}

// Rounds to the set precision first and formats to two decimals after that, so the text follows
// the rounded value. QString::number() ignores the locale and writes no thousands separator:
// 1234.5 becomes "1234.50" and then "1234,50". An empty value converts to 0 and gives "0,00".
QString clipboardAmount(const QVariant &value)
{
    return QString::number(roundTo(value.toDouble(), getPrecision()), 'f', 2)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Fixed object names are used throughout, since this page exists for one register and takes no
// suffix from a setup. The edition is kept because the filter group and the restore step test it
// again later.
InvoiceRegisterPage::InvoiceRegisterPage(int edition, QWidget *parent)
    : PartyFilterRegisterPage(s_invoicesListId, QStringLiteral("FAKTURY"), basicColumns(edition),
                              QStringLiteral("dbgrdFaktury0"), QStringLiteral("Q_Faktury"),
                              parent)
    , m_edition(edition)
{
    setObjectName(QStringLiteral("ArchiwumPodstawowe"));

    auto *layout = new QVBoxLayout(this);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(m_grid, 1);
    // Unlike a panel made on demand, this one is built at once but kept hidden, so it takes no
    // width from the grid until addActionButton() shows it. Its stretch must stay the last item,
    // as buttons are inserted in front of it.
    m_actionPanel = new QWidget(this);
    m_actionPanel->setObjectName(QStringLiteral("Panel13"));
    auto *actions = new QVBoxLayout(m_actionPanel);
    actions->setContentsMargins(8, 0, 0, 0);
    actions->addStretch();
    m_actionPanel->setVisible(false);
    gridRow->addWidget(m_actionPanel);
    layout->addLayout(gridRow, 1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel12"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The navigation buttons, under them the paid state, above the filter and search
    // groups, which then have the page's whole width.
    auto *topRow = new QHBoxLayout;
    auto *buttons = new QHBoxLayout;
    const NavigationButtons navigation =
        addNavigationButtons(buttons, QStringLiteral("btnFakturyP"), selection(), panel);
    QToolButton *note = registerSpeedButton("sbtnNotatka1", QStringLiteral("Notatka"),
                                    QStringLiteral("Notatka do faktury"), panel);
    buttons->addWidget(note);
    topRow->addLayout(buttons);
    topRow->addStretch();

    auto *paidRow = new QHBoxLayout;
    paidRow->addWidget(addPaidBox(edition == 1 ? QStringLiteral(" Zapłacony - ")
                                               : QStringLiteral("Zapłacona - "),
                                  QStringLiteral("checkZaplacona0"), panel));
    QPushButton *confirm =
            paymentConfirmationLink(QStringLiteral("lblWyslijPotwierdzenie0"), panel);
    // The page only announces the mail; 1 is the kind of the payment confirmation.
    connect(confirm, &QPushButton::clicked, this, [this] { emit mailRequested(1); });
    paidRow->addWidget(confirm);
    m_paidAmount = new QLineEdit(panel);
    m_paidAmount->setObjectName(QStringLiteral("edtWplacono"));
    // Both amount fields are for display. They are disabled so that nothing can be typed into
    // them, and showRowState() fills them for the current row.
    m_paidAmount->setEnabled(false);
    m_remaining = new QLineEdit(panel);
    m_remaining->setObjectName(QStringLiteral("edtPozostalo"));
    m_remaining->setEnabled(false);
    // Room for the largest amount a document holds, as the register writes it, at any
    // font and scale; a wider value widens its field when shown.
    for (QLineEdit *amount : {m_paidAmount, m_remaining}) {
        amount->setMinimumWidth(wholeFieldWidth(amount, QStringLiteral("-9999999999,99")));
        // With the Minimum policy the size hint is the least width, so the layout may widen the
        // field but does not squeeze it. The vertical policy is carried over unchanged.
        amount->setSizePolicy(QSizePolicy::Minimum, amount->sizePolicy().verticalPolicy());
    }
    paidRow->addWidget(new QLabel(QStringLiteral("Wpłacono"), panel));
    paidRow->addWidget(m_paidAmount);
    paidRow->addWidget(new QLabel(QStringLiteral("Pozostało"), panel));
    paidRow->addWidget(m_remaining);
    paidRow->addStretch();
    layout->addLayout(topRow);
    layout->addLayout(paidRow);
    // Both groups append themselves to the panel's horizontal layout, which must be set by now,
    // and they appear from left to right in the order of these calls.
    buildFilterGroup(panel);
    buildSearchGroup(panel);
    layout->addWidget(panel);
    // The menu has to be built before the next call, which is given m_popup.
    buildPopupMenu();

    // The handlers are matched by position: delete, refresh, note, load, sort. The first four have
    // the same signature, so swapping two of them would still compile and attach the wrong action
    // to a button.
    connectRegisterPage(this, navigation, note, m_grid, m_popup,
                        {[this] { deleteSelected(); }, [this] { refreshKeepingCurrent(); },
                         [this] { editNote(); }, [this] { emit loadRequested(); },
                         [this](int column) { sortBy(column); }});
    // Connected after the paid box and both amount fields exist, because showRowState() uses them
    // unchecked.
    connect(m_binding, &RegisterBinding::rowChanged, this, &InvoiceRegisterPage::showRowState);
}

InvoiceRegisterPage::~InvoiceRegisterPage() = default;

// Can be called repeatedly; the first call also makes the panel visible. The panel becomes the
// button's parent and so its owner.
void InvoiceRegisterPage::addActionButton(QWidget *button)
{
    auto *actions = static_cast<QVBoxLayout *>(m_actionPanel->layout());
    // Reparented before the size hint is read, so that the hint reflects the font and style
    // inherited from the panel. A hint of 96 then gives the minimum width of 120, and a hint of
    // 150 gives 150.
    button->setParent(m_actionPanel);
    // Never narrower than its caption: the page asks its window for the room.
    button->setMinimumSize(std::max(120, button->sizeHint().width()), 26);
    // Index count() - 1 lies just before the closing stretch, so a new button goes below the
    // earlier ones and the group stays at the top.
    actions->insertWidget(actions->count() - 1, button);
    m_actionPanel->setVisible(true);
}

// Creates the filter controls with their stored values, places them in the grid and connects them
// last. Kind, seller and purchaser have a check box each beside their combo: the box says whether
// the condition counts, the combo which value it has, so a condition can be turned off without
// losing its choice.
void InvoiceRegisterPage::buildFilterGroup(QWidget *panel)
{
    const sortConfig &record = sortGetConfig(s_invoicesListId);
    m_filterGroup = new QGroupBox(QStringLiteral("      Filtruj faktury "), panel);
    m_filterGroup->setObjectName(QStringLiteral("grpFiltruj0"));
    auto *grid = new QGridLayout(m_filterGroup);
    // Must come first: the period combo and both date fields are placed in the grid further down
    // without being created in this method.
    addPeriodControls(m_filterGroup, grid, QStringLiteral("0"));

    const auto box = [this](const char *name, const QString &text, bool checked) {
        auto *check = new QCheckBox(text, m_filterGroup);
        check->setObjectName(QLatin1String(name));
        check->setChecked(checked);
        return check;
    };
    m_checkKind = box("checkRodzaj0", QStringLiteral("Rodzaj"), record.checkKind);
    m_kind = new QComboBox(m_filterGroup);
    m_kind->setObjectName(QStringLiteral("cbbRodzaj0"));
    // These texts double as keys. documentKindName() is looked up among them and documentKindOf()
    // receives the chosen one, so a changed caption must still match those two functions.
    m_kind->addItems({QStringLiteral("faktura"), QStringLiteral("faktura unijna"),
                      QStringLiteral("faktura RR"), QStringLiteral("faktura RR fundusz"),
                      QStringLiteral("faktura wewnętrzna"), QStringLiteral("rachunek"),
                      QStringLiteral("paragon")});
    m_checkSeller = box("checkSprzedawca0", QStringLiteral("Sprzedawca"), record.checkSeller);
    m_seller = addPartyCombo(m_filterGroup, QStringLiteral("cbbSprzedawca0"));
    m_checkPurchaser = box("checkNabywca0", QStringLiteral("Nabywca"), record.checkPurchaser);
    m_purchaser = addPartyCombo(m_filterGroup, QStringLiteral("cbbNabywca0"));
    m_purchaserChoices = installChoiceModel(m_purchaser);
    // This box and the other three of the last column are kept only as locals.
    // restoreFilterControls() refers to them by object name, so the names must be the same in both
    // places.
    QCheckBox *unpaid = box("checkNiezaplacone0", QStringLiteral("niezapłacone"),
                            record.unpaidOnly);
    QCheckBox *overdue = box("checkTerminMinal0", QStringLiteral("termin minął!"),
                             record.overdueOnly);
    QCheckBox *bySale = box("checkDataSprzedazy0", QStringLiteral("data wyk. usługi"),
                            record.bySaleDate);
    bySale->setToolTip(QStringLiteral("domyślnie według daty wystawienia"));
    QCheckBox *transfer = box("checkPrzelewowe0", QStringLiteral("faktury przelewowe"),
                              record.transferOnly);

    grid->addWidget(new QLabel(QStringLiteral("Okres"), m_filterGroup), 0, 1);
    grid->addWidget(m_periodCombo, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Od kiedy"), m_filterGroup), 1, 1);
    grid->addWidget(m_from, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Do kiedy"), m_filterGroup), 2, 1);
    grid->addWidget(m_to, 2, 2);
    grid->addWidget(m_checkSeller, 0, 3);
    grid->addWidget(m_seller, 0, 4);
    grid->addWidget(m_checkPurchaser, 1, 3);
    grid->addWidget(m_purchaser, 1, 4);
    grid->addWidget(m_checkKind, 2, 3);
    grid->addWidget(m_kind, 2, 4);
    grid->addWidget(unpaid, 0, 5);
    grid->addWidget(overdue, 1, 5);
    grid->addWidget(bySale, 2, 5);
    grid->addWidget(transfer, 3, 5);
    // The bills edition stores bills only: there is no kind to choose.
    m_checkKind->setVisible(m_edition != 1);
    m_kind->setVisible(m_edition != 1);
    {
        // Blocked so that showing the stored kind does not signal a change. If the name is not in
        // the list, findText() gives -1 and max(0, -1) falls back to the first entry, "faktura".
        const QString kindName = documentKindName(record.kind);
        const QSignalBlocker blocker(m_kind);
        m_kind->setCurrentIndex(std::max(0, int(m_kind->findText(kindName))));
    }

    // These are the controls that the switch enables and disables. m_filterOn is left out, as it
    // must stay usable while the filter is off. The kind controls are included in the bills
    // edition too, because enabling a hidden widget does not show it.
    m_filterControls = {unpaid,   overdue,      m_checkSeller, transfer, m_checkKind,
                        bySale,   m_checkPurchaser, m_periodCombo, m_kind, m_seller,
                        m_purchaser, m_from,    m_to};
    // The handlers written out below cover the check boxes and the kind combo; the switch, period
    // and party controls get none in this method.
    connectFilterControls();
    // Links a box to its bool in the record and reloads after each click. Since clicked is not
    // emitted by setChecked(), restoring the boxes from code does not come through here.
    const auto flag = [this](QCheckBox *check, bool sortConfig::*field) {
        connect(check, &QCheckBox::clicked, this, [this, check, field] {
            sortGetConfig(s_invoicesListId).*field = check->isChecked();
            reload();
        });
    };
    flag(m_checkKind, &sortConfig::checkKind);
    flag(m_checkSeller, &sortConfig::checkSeller);
    flag(m_checkPurchaser, &sortConfig::checkPurchaser);
    flag(unpaid, &sortConfig::unpaidOnly);
    flag(overdue, &sortConfig::overdueOnly);
    flag(bySale, &sortConfig::bySaleDate);
    flag(transfer, &sortConfig::transferOnly);
    // The kind is stored in the form documentKindOf() returns, not as the text, and
    // documentKindName() turns it back when the combo is shown.
    connect(m_kind, &QComboBox::textActivated, this, [this](const QString &text) {
        sortGetConfig(s_invoicesListId).kind = documentKindOf(text);
        reload();
    });
    // Applies the stored switch to the controls without reading the list, which is left for later.
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(record.filterOn);
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(m_filterGroup);
}

// The box starts with the stored search text, and the last argument lets it start a search on this
// page.
void InvoiceRegisterPage::buildSearchGroup(QWidget *panel)
{
    const RegisterSearchBox box = addRegisterSearchBox(
        panel, QStringLiteral("gbSearchInvoices"),
        {{QStringLiteral("rbNumber"), QStringLiteral("numer dokumentu")},
         {QStringLiteral("rbPurchaser"), QStringLiteral("dane nabywcy")},
         {QStringLiteral("rbItem"), QStringLiteral("wystawione pozycje")}},
        QStringLiteral("edtWantedInvoice"), QStringLiteral("btnClearSearchInvoices"),
        sortGetConfig(s_invoicesListId).searchText, [this] { search(); });
    // The indexes follow the order of the list passed above, so reordering the modes there means
    // changing these three lines as well.
    m_byNumber = box.modes.at(0);
    m_byPurchaser = box.modes.at(1);
    m_byItem = box.modes.at(2);
    m_byNumber->setChecked(true);
    m_searchText = box.text;
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(box.group);
}

// The menu is created before its items are added, and the order of the calls is the order in the
// menu. Items that need the main window end in signals, while copying and the note are handled on
// the page.
void InvoiceRegisterPage::buildPopupMenu()
{
    createPopupMenu(QStringLiteral("PopupMenu1"));
    connect(addPopupItem("Wczytaj1", QStringLiteral("Popraw")), &QAction::triggered, this,
            [this] { emit loadRequested(); });
    addOutputItems({"Podgld1", "Drukuj1", "DrukujPDF1", "Wylijemail1"});
    // The two names identify the confirmation and the reminder. The helper also receives the
    // model, and the picked kind is passed on unchanged through mailRequested().
    addPaymentMailItems(m_popup, *m_model, "Wy1", "Wylijprzypomnienieoupywajcymterminiepatnoci1",
                        [this](int mailKind) { emit mailRequested(mailKind); });
    connect(addPopupItem("Kopiujdanedobuforapamici1",
                         QStringLiteral("Kopiuj dane do bufora pamięci")),
            &QAction::triggered, this, &InvoiceRegisterPage::copyToClipboard);
    connect(addPopupItem("Dodajnotatk6", QStringLiteral("Dodaj notatkę")), &QAction::triggered,
            this, &InvoiceRegisterPage::editNote);
}

// Refills the party combos while keeping the stored choice. The two names are copied before
// filling, so that whatever happens to the combos or the record in between cannot change what is
// selected afterwards.
void InvoiceRegisterPage::fillPartyCombos()
{
    const QSignalBlocker sellerBlocker(m_seller);
    const QSignalBlocker purchaserBlocker(m_purchaser);
    const QString seller = sortGetConfig(s_invoicesListId).seller;
    const QString purchaser = sortGetConfig(s_invoicesListId).purchaser;
    ComboChoiceList sellers(m_seller);
    Vendor::fillComboBox(sellers, false);
    showPurchaserFilter(m_purchaser, m_purchaserChoices, QStringLiteral("-- wszyscy --"),
                        purchaser);
    // No "-- wszyscy --" entry is added for the seller, because the box beside the combo already
    // decides whether the seller counts. A stored seller missing from the list leaves the combo as
    // the filling left it.
    if (m_seller->findText(seller) >= 0)
        m_seller->setCurrentIndex(m_seller->findText(seller));
}

// Brings the page in line with the record in three stages: edition captions and kinds, then the
// stored values, then a single rebuild if a box or the switch differed. The kinds have to be
// settled before the stored one is selected.
void InvoiceRegisterPage::restoreFilterControls()
{
    // Copied because applyFilterSwitch() at the end writes to the live record, while the values
    // read here have to stay as stored.
    const sortConfig record = sortGetConfig(s_invoicesListId);
    if (m_edition == 1) {
        m_filterGroup->setTitle(QStringLiteral("      Filtruj rachunki"));
        m_periodCombo->setFixedWidth(238);
        // The transfer box has no member, so it is looked up by the name given in
        // buildFilterGroup(). The caption is changed only if the box is found.
        if (auto *transfer = m_filterGroup->findChild<QCheckBox *>(
                    QStringLiteral("checkPrzelewowe0")))
            transfer->setText(QStringLiteral("tylko rachunki przelewowe"));
    } else if (m_edition >= 2 && m_edition <= 4) {
        // The service and reduced editions issue four kinds only.
        const QSignalBlocker blocker(m_kind);
        // Clearing drops the current kind as well as the entries. The blocker hides both steps
        // from listeners, and the stored kind is selected again further down.
        m_kind->clear();
        m_kind->addItems({QStringLiteral("faktura"), QStringLiteral("faktura unijna"),
                          QStringLiteral("faktura wewnętrzna"), QStringLiteral("rachunek")});
    }
    m_period->showRecord();
    // The result tells whether some box had to change. It is collected in one flag with the switch
    // below, instead of reloading here.
    bool changed = showStoredChecks(
            m_filterGroup,
            {{QStringLiteral("checkNiezaplacone0"), record.unpaidOnly},
             {QStringLiteral("checkTerminMinal0"), record.overdueOnly},
             {QStringLiteral("checkPrzelewowe0"), record.transferOnly},
             {QStringLiteral("checkDataSprzedazy0"), record.bySaleDate},
             {QStringLiteral("checkRodzaj0"), record.checkKind},
             {QStringLiteral("checkSprzedawca0"), record.checkSeller},
             {QStringLiteral("checkNabywca0"), record.checkPurchaser}});
    fillPartyCombos();
    {
        // Runs after the list of kinds may have been shortened, since an index found in the longer
        // list could point to a different kind: "rachunek" is at 5 among the seven entries but at
        // 3 among the four.
        const QSignalBlocker blocker(m_kind);
        m_kind->setCurrentIndex(m_kind->findText(documentKindName(record.kind)));
    }
    if (m_filterOn->isChecked() != record.filterOn) {
        const QSignalBlocker blocker(m_filterOn);
        m_filterOn->setChecked(record.filterOn);
        changed = true;
    }
    // Every handler of a changed box ends in the same reload: it runs once.
    if (changed)
        applyFilterSwitch();
}

// The switch is written to the record first, so the rebuild sees the new state. When it is on, the
// period is applied in place of a plain reload; when it is off, the list is just read again.
// Either way the current row is selected afterwards, as the rows have been replaced.
void InvoiceRegisterPage::applyFilterSwitch()
{
    const bool on = m_filterOn->isChecked();
    sortGetConfig(s_invoicesListId).filterOn = on;
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(on);
    if (on)
        m_period->applyPeriod();
    else
        reload();
    selection().selectCurrent();
}

// Two flags are enough for three modes: with neither purchaser nor item checked, the search goes
// by number.
void InvoiceRegisterPage::search()
{
    applySearch(s_invoicesListId, m_searchText->text(),
                searchMode(m_byPurchaser->isChecked(), m_byItem->isChecked()), *m_model,
                &selection());
}

// Selecting the current row first makes it part of the deletion even if only other rows were
// marked. The signal is sent only when at least one document was removed, so a deletion that
// removed nothing stays silent.
void InvoiceRegisterPage::deleteSelected()
{
    selection().selectCurrent();
    const DocumentDeleteResult result =
        deleteDocuments(selection(), basicInvoiceDeleteRules(), "btnFakturyPDeleteClick");
    if (!result.deleted.isEmpty())
        emit documentsDeleted();
}

// Joins seven fields of one row with three blanks, in the order of the grid but without currency,
// payment term and rate. Amounts of 100, 23 and 123 end the line as "100,00   23,00   123,00".
QString InvoiceRegisterPage::clipboardLine(int row) const
{
    // Reads by field name instead of column index, so the line does not depend on the order or
    // number of the grid's columns.
    const auto value = [this, row](const char *field) {
        return m_model->value(row, QLatin1String(field));
    };
    return QStringList{value("NR_FAKTURY").toString(),
                       formatDateIso(value("DATA_WYST").toDate()),
                       value("ID_SPRZEDAWCY").toString(),
                       value("ID_KONTRAHENTA").toString(),
                       clipboardAmount(value("NETTO")),
                       clipboardAmount(value("WARTOSCVAT")),
                       clipboardAmount(value("BRUTTO"))}
        .join(QStringLiteral("   "));
}

// Takes the current row alone, even when several are selected, and replaces what the clipboard
// held.
void InvoiceRegisterPage::copyToClipboard()
{
    QApplication::clipboard()->setText(clipboardLine(m_model->currentRow()));
}

void InvoiceRegisterPage::showRowState(const RegisterRowState &state)
{
    // Held for the whole method, so that following the current row is not taken for a change to
    // the paid box. A row without a paid state shows the box unchecked.
    const QSignalBlocker blocker(m_paid);
    m_paid->setChecked(state.paid.value_or(false));
    // The amounts arrive as finished texts, so nothing is rounded or formatted here.
    showWhole(m_paidAmount, state.paidText);
    showWhole(m_remaining, state.remainingText);
}
