/*
 * Takes a cash payment and turns it into a receipt, either for the document passed in or, on the
 * second tab, for a free payment. The amounts live only as text in the fields: firstAmountLeft
 * formats the received sum and derives the change and the rest from it, and must run before a
 * receipt is built or the rest is judged. Parties, dates and the proposed number are filled in on
 * the first show. On the first tab a successful print or PDF goes on to save, which stores the
 * receipt and closes the window.
 */
#include "tformkasa.h"

#include "dialogparts.h"

#include <frame/ui/colors.h>
#include <frame/ui/windowfocuscolours.h>
#include <auxdocs/cashchange.h>
#include <auxdocs/kasa.h>
#include <documents/documenttypes.h>
#include <documents/numeration.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/questions.h>
#include <frame/ui/formhelpers.h>
#include <frame/ui/screenfit.h>
#include <masterdata/purchaser.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The label's own font is copied and only its weight changed, so family and size stay those of the
// window.
QLabel *caption(const QString &text, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// A field that is not enabled is also read-only; such fields are written by the code alone.
QLineEdit *edit(const char *name, QWidget *parent, bool enabled = true)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    line->setEnabled(enabled);
    line->setReadOnly(!enabled);
    return line;
}

// Sums are read back from the field's text, so what is shown is also what is counted. No numeric
// copy is kept that could drift from it.
double amountOf(const QLineEdit *line)
{
    return typedAmount(line->text(), 4);
}

} // namespace

// Seller and buyer are kept as plain pointers and dereferenced on the first show and in each
// number proposal, so they must not be null and must outlive the dialog.
TFormKasa::TFormKasa(QWidget *owner, bool invoicePaid, const QString &remainingText,
                     const QString &currency, double grossTotal, const QString &invoiceNumber,
                     const QDate &invoiceDate, const QString &place, Purchaser *buyer,
                     Vendor *seller, int kind)
    : QDialog(owner)
    , m_seller(seller)
    , m_buyer(buyer)
    , m_kind(kind)
    , m_invoiceDate(invoiceDate)
    , m_currency(currency)
    , m_invoicePaid(invoicePaid)
{
    setObjectName(QStringLiteral("TFormKasa"));
    WindowFocusColours::watch(this, getColors());
    setWindowTitle(QStringLiteral("Kasa"));
    // The flags replace the default set, so only those named here apply: there is no minimise or
    // maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The designed size; the window grows with the numbers and amounts it shows.
    resize(357, 344);
    new ScreenFit(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *linked = new QWidget;
    auto *grid = new QGridLayout(linked);
    m_number = edit("edtNumerKp", linked);
    m_invoiceNumber = edit("edtNumerFaktury", linked, false);
    m_received = edit("edtWplata0", linked);
    m_received->setText(QStringLiteral("0"));
    m_total = edit("edtCalkowitaWartoscFaktury", linked, false);
    auto *useTotal = new QToolButton(linked);
    useTotal->setObjectName(QStringLiteral("btnCalkowitaWartoscFaktury"));
    useTotal->setText(QStringLiteral("←"));
    useTotal->setToolTip(QStringLiteral("Użyj tej kwoty"));
    useTotal->setAutoRaise(true);
    m_change = edit("edtReszta", linked, false);
    m_change->setText(QStringLiteral("0"));
    m_due = edit("edtKwotaDoZaplaty", linked, false);
    auto *useDue = new QToolButton(linked);
    useDue->setObjectName(QStringLiteral("btnKwotaDoZaplaty"));
    useDue->setText(QStringLiteral("←"));
    useDue->setToolTip(QStringLiteral("Użyj tej kwoty"));
    m_remaining = edit("edtPozostalo", linked, false);
    m_place = edit("edtMiejsce0", linked);
    m_date = datePicker("dtWystawienia0", linked);

    int row = 0;
    // The row counter is captured by reference, so each call takes the next grid line and the
    // order of calls is the order on screen. The third column is used only by the buttons that
    // copy an amount.
    const auto add = [&](const QString &text, bool bold, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(caption(text, bold, linked), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    add(QStringLiteral("Numer KP"), true, m_number);
    add(QStringLiteral("Numer dokumentu"), false, m_invoiceNumber);
    add(QStringLiteral("Klient wpłaca"), true, m_received);
    add(QStringLiteral("Całkowita wartość dokumentu"), false, m_total, useTotal);
    add(QStringLiteral("Reszta dla klienta"), false, m_change);
    add(QStringLiteral("Kwota do zapłacenia"), false, m_due, useDue);
    add(QStringLiteral("Pozostało do zapłaty"), false, m_remaining);
    add(QStringLiteral("Miejsce wystawienia KP"), false, m_place);
    add(QStringLiteral("Data wystawienia KP"), false, m_date);
    m_tabs->addTab(linked, QStringLiteral("Wpłata do faktury"));

    auto *unlinked = new QWidget;
    auto *form = new QFormLayout(unlinked);
    m_sellers = new QComboBox(unlinked);
    m_sellers->setObjectName(QStringLiteral("cbbKasaSprzedawca"));
    // Both party combos accept typed text; outputReceipt loads the seller and the buyer by
    // whatever text stands there.
    m_sellers->setEditable(true);
    m_buyers = new QComboBox(unlinked);
    m_buyers->setObjectName(QStringLiteral("cbbKasaKontrahent"));
    m_buyers->setEditable(true);
    m_received1 = edit("edtWplata1", unlinked);
    m_received1->setText(QStringLiteral("0"));
    m_place1 = edit("edtMiejsce1", unlinked);
    m_date1 = datePicker("dtWystawienia1", unlinked);
    m_title = edit("edtTytul", unlinked);
    form->addRow(QStringLiteral("Sprzedawca"), m_sellers);
    form->addRow(QStringLiteral("Kontrahent"), m_buyers);
    form->addRow(caption(QStringLiteral("Klient wpłaca"), true, unlinked), m_received1);
    form->addRow(QStringLiteral("Miejsce wystawienia KP"), m_place1);
    form->addRow(QStringLiteral("Data wystawienia KP"), m_date1);
    form->addRow(QStringLiteral("Tytuł wpłaty"), m_title);
    m_tabs->addTab(unlinked, QStringLiteral("Wpłata niepowiązana"));

    const auto button = [this](const char *name, const QString &text) {
        return dialogButton(name, text, this);
    };
    QPushButton *preview = button("btnPodglad", QStringLiteral("Podgląd"));
    QPushButton *print = button("btnDrukuj", QStringLiteral("Drukuj"));
    QPushButton *pdf = button("btnPDF", QStringLiteral("PDF"));
    m_save = button("btnZapisz", QStringLiteral("Zapisz"));
    m_close = button("btnZamknij", QStringLiteral("Anuluj"));
    auto *upper = new QHBoxLayout;
    upper->addWidget(preview);
    upper->addWidget(print);
    upper->addWidget(pdf);
    auto *lower = new QHBoxLayout;
    lower->addWidget(m_save);
    lower->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(upper);
    layout->addLayout(lower);

    m_place->setText(place);
    m_place1->setText(place);
    showWhole(m_invoiceNumber, invoiceNumber);
    showWhole(m_total, formatAmount(grossTotal, 2));
    // The same text starts both fields. The amount due then stays fixed as the base of the
    // calculation, while the remaining one is rewritten after each change of the received sum.
    showWhole(m_due, remainingText);
    showWhole(m_remaining, remainingText);
    growToFields();

    // editingFinished comes on Enter or on leaving the field, not at each key, so a half-typed sum
    // is not reformatted. Text set by code does not emit it, so the handler can rewrite its own
    // field without being called again.
    connect(m_received, &QLineEdit::editingFinished, this, &TFormKasa::firstAmountLeft);
    connect(m_received1, &QLineEdit::editingFinished, this, &TFormKasa::secondAmountLeft);
    connect(useTotal, &QToolButton::clicked, this, [this] { useAmount(m_total); });
    connect(useDue, &QToolButton::clicked, this, [this] { useAmount(m_due); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &TFormKasa::tabChanged);
    connect(preview, &QPushButton::clicked, this, &TFormKasa::preview);
    connect(print, &QPushButton::clicked, this, &TFormKasa::printReceipt);
    connect(pdf, &QPushButton::clicked, this, &TFormKasa::writePdf);
    connect(m_save, &QPushButton::clicked, this, &TFormKasa::save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Show events can come again, for instance after the window was minimised. The flag is set before
// the preparation starts, so later ones do not replace what the user typed, and a preparation that
// failed is not repeated.
void TFormKasa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    try {
        prepareOnShow();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\Kasa TFormKasa::FormShow ")
                           + QString::fromUtf8(e.what()));
    }
}

// The order matters: the dates are set before the number is requested, because the proposal is
// made for the date in the field, and the party lists are filled before the document's own parties
// are selected in them.
void TFormKasa::prepareOnShow()
{
    {
        ComboChoiceList sellers(m_sellers);
        Vendor::fillComboBox(sellers, false);
        ComboChoiceList buyers(m_buyers);
        Purchaser::fillComboBox(buyers, QStringLiteral("-- wszyscy --"), false);
    }
    m_sellers->setCurrentText(m_seller->getIdent());
    m_buyers->setCurrentText(m_buyer->getIdent());
    m_date->setDate(currentDate());
    m_date1->setDate(currentDate());

    // The number is proposed even without a scheme (message 90 told why).
    Numeration scheme;
    scheme.load(m_seller->getNumerationId());
    documentTypes types;
    types.kind = 20;
    // This is only a proposal: the field can be edited, and the receipt takes the text it holds
    // when it is built.
    showWhole(m_number, scheme.nextNumber(types, m_date->date(), m_buyer->getIdent(),
                                          m_seller->getIdent(), true));

    // Brings the initial "0" of both tabs into money format and works out change and rest before
    // anything is typed.
    firstAmountLeft();
    secondAmountLeft();
    m_tabs->setCurrentIndex(0);
    // The first tab is normally current already, and then setCurrentIndex emits no signal. The
    // direct call makes sure that the save button and the focus are set up.
    tabChanged();
}

// Save is offered on the first tab only, as a free payment is not stored; save() checks the tab
// once more itself.
void TFormKasa::tabChanged()
{
    const bool linked = m_tabs->currentIndex() == 0;
    m_save->setVisible(linked);
    focusControl(linked ? m_received : m_received1);
    m_received->selectAll();
}

// The received text is formatted first, because the calculation reads it back from the field.
// Change and rest always come from the fixed amount due, never from the previous rest, so running
// this repeatedly with the same sum gives the same result.
void TFormKasa::firstAmountLeft()
{
    m_received->setText(formatMoneyText(m_received->text(), 2));
    const CashChange amounts = cashChange(amountOf(m_due), amountOf(m_received));
    showWhole(m_remaining, formatAmount(amounts.remaining, 2));
    showWhole(m_change, formatAmount(amounts.change, 2));
    growToFields();
}

// Size hints are cached by the layout. Activating it first makes the minimum size reflect field
// widths that have just changed; otherwise the window could grow to the old measure.
void TFormKasa::growToFields()
{
    if (layout())
        layout()->activate();
    growWithinScreen(this, minimumSizeHint());
}

void TFormKasa::secondAmountLeft()
{
    m_received1->setText(formatMoneyText(m_received1->text(), 2));
}

// Setting the text by code does not emit editingFinished, so the recalculation is called directly.
void TFormKasa::useAmount(QLineEdit *source)
{
    m_received->setText(source->text());
    firstAmountLeft();
}

// Callers run firstAmountLeft beforehand, so the sum is already formatted. The receipt gets the
// full sum received, not the part left after change. The receipt's date comes before the
// document's; both are QDate, so a swap would compile.
kasa *TFormKasa::makeReceipt() const
{
    return new kasa(m_number->text(), m_invoiceNumber->text(), m_seller, m_buyer,
                    m_date->date(), m_invoiceDate, m_place->text(), m_currency,
                    amountOf(m_received), m_kind);
}

bool TFormKasa::outputReceipt(int mode)
{
    std::unique_ptr<kasa> receipt;
    // A free payment uses the constructor without number, document or currency, so the number
    // check applies only to the first tab.
    if (m_tabs->currentIndex() == 1) {
        secondAmountLeft();
        Vendor *seller = new Vendor;
        Purchaser *buyer = new Purchaser;
        seller->load(m_sellers->currentText(), true);
        buyer->load(m_buyers->currentText(), true);
        receipt = std::make_unique<kasa>(seller, buyer, m_date1->date(), m_place1->text(),
                                         amountOf(m_received1), m_title->text());
        seller->release();
        buyer->release();
    } else {
        // When the check of the number fails, false is returned, so the callers do not go on to
        // store anything.
        if (!requireEditText(m_number, 48))
            return false;
        firstAmountLeft();
        receipt.reset(makeReceipt());
    }
    return receipt->prepare(mode).first;
}

void TFormKasa::preview()
{
    outputReceipt(0);
}

// Storing follows only a successful print from the first tab. As save() closes the window once the
// receipt is stored, printing there also ends the dialog, unlike a preview.
void TFormKasa::printReceipt()
{
    if (outputReceipt(1) && m_tabs->currentIndex() == 0)
        save();
}

void TFormKasa::writePdf()
{
    if (outputReceipt(2) && m_tabs->currentIndex() == 0)
        save();
}

// Asks and checks first, then recalculates, stores and closes. Each step that fails or is refused
// returns early with the window open and the input kept.
void TFormKasa::save()
{
    if (m_tabs->currentIndex() != 0)
        return;
    try {
        // A further payment for a document already marked as paid needs the user's consent.
        if (m_invoicePaid && !askConfirmation(14))
            return;
        if (!requireEditText(m_number, 48))
            return;
        firstAmountLeft();
        std::unique_ptr<kasa> receipt(makeReceipt());
        if (!receipt->save())
            return;
        // The receipt is stored in both cases; the result only tells whether the document is
        // settled. With "70,00" left the dialog is rejected, with "0,00" accepted, so a caller
        // cannot take rejection to mean that nothing was saved. The rest is read from its
        // two-decimal text, so tiny floating-point residues do not count against zero.
        if (amountOf(m_remaining) != 0)
            reject();
        else
            accept();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\Kasa TFormKasa::btnZapiszClick ")
                           + QString::fromUtf8(e.what()));
    }
}
