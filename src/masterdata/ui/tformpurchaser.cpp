/*
 * Builds and runs the dialog that adds or edits one purchaser, with the controls as the working
 * copy and m_loaded as the record to compare against. The constructor creates the controls, wires
 * their events and fills the bank account list; for editing, loadPurchaser() then copies the
 * stored record into the controls. The register look-up changes controls only. OK tidies the
 * input, makes a fresh record with buildEdited(), and lets the base class save it according to how
 * it differs from m_loaded. The two openers at the end run the dialog modally and turn its result
 * into a bool.
 */
#include "tformpurchaser.h"

#include "combochoicelist.h"
#include "datepickerwithbox.h"
#include "editorwidgets.h"
#include "fieldevents.h"
#include "memotext.h"

#include <database/serverroad.h>
#include <frame/configuration.h>
#include <frame/ui/contentscrollarea.h>
#include <frame/messages.h>
#include <frame/shellhelpers.h>
#include <frame/textconversions.h>
#include <frame/ui/colors.h>
#include <frame/ui/formhelpers.h>
#include <frame/validation.h>
#include <masterdata/countriescodes.h>
#include <masterdata/editorrules.h>
#include <masterdata/gusdata.h>
#include <masterdata/gushandover.h>
#include <masterdata/ui/tformgus.h>
#include <masterdata/postcodes.h>

#include <QComboBox>
#include <QDateEdit>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

using namespace EditorWidgets;

namespace {

// These texts are themselves the stored values: buildEdited() takes the combo's current text, not
// its index. Reordering a list therefore leaves records alone, while rewording an entry leaves
// older records with the former text, which loadPurchaser() still puts into the edit field. The
// empty first entry lets the user choose nothing.
const QStringList paymentMethods = {"", "akredytywą", "bacs", "czekiem", "gotówką",
                                    "kartą kredytową", "kartą płatniczą", "kompensata", "paypall",
                                    "payU", "przekaz pocztowy", "przelewem", "wekslem",
                                    "za pobraniem", "zapłacono gotówką", "zapłacono przelewem"};
const QStringList paymentTerms = {"", "Wybierz datę", "7 dni", "14 dni", "21 dni", "30 dni",
                                  "45 dni", "60 dni", "90 dni", "Dzisiaj", "W dniu dostawy",
                                  "W dniu wystawienia", "Zgodnie z umową"};
const QStringList documentKinds = {"", "faktura", "faktura z przelewem", "faktura zakupowa",
                                   "faktura unijna", "faktura wewnętrzna", "faktura RR",
                                   "faktura zaliczkowa", "faktura eksport poza UE", "rachunek",
                                   "zlecenie", "paragon", "WZ", "faktura zagraniczna"};
const QStringList currencies = {"",    "PLN", "EUR", "USD", "THB", "AUD", "HKD", "CAD",
                                "NZD", "SGD", "HUF", "CHF", "GBP", "UAH", "JPY", "CZK",
                                "DKK", "EEK", "ISK", "NOK", "SEK", "HRK", "RON", "BGN",
                                "TRY", "LTL", "LVL", "PHP", "MXN", "ZAR", "BRL", "MYR",
                                "RUB", "IDR", "KRW", "CNY", "XDR"};

} // namespace

TFormPurchaser::TFormPurchaser(QWidget *owner, IColors *colors, IConfiguration *configuration,
                               IPostCodes *postCodes, QString &identifier, bool adding,
                               bool joinListGroup)
    : TFormParty(owner, colors, configuration, postCodes, identifier),
      m_loaded(new Purchaser),
      m_joinListGroup(adding && joinListGroup)
{
    // The order matters. wireEvents() and arrangeForEdition() use pointers that have no value
    // until buildControls() has run, and the account list must be filled before loadPurchaser()
    // searches it.
    buildControls();
    wireEvents();
    // Only a new purchaser takes the preset, and it lands in both fields: "123" would appear as
    // identifier and as NIP. When editing, loadPurchaser() supplies both from the record.
    if (adding) {
        edtIdent->setText(identifier);
        edtNip->setText(identifier);
    }
    arrangeForEdition();
}

TFormPurchaser::~TFormPurchaser()
{
    // The record made in the constructor is given up through release(), not delete. Other methods
    // use m_loaded without a null check, so it has to stay valid for the whole life of the dialog.
    m_loaded->release();
}

void TFormPurchaser::buildControls()
{
    setWindowTitle(QStringLiteral("Nabywca"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    edtIdent = edit(this, 80);
    edtNip = edit(this, 30);
    btnGus = new QToolButton(this);
    btnGus->setText(QStringLiteral("GUS"));
    btnGus->setToolTip(QStringLiteral("Szukaj NIP'u w bazie GUS"));
    edtName = edit(this, 50);
    edtCompany = memo(this, 250, 3);
    edtStreet = edit(this, 50);
    edtHouseNumber = edit(this, 9);
    edtFlatNumber = edit(this, 10);
    edtPostalCode = edit(this, 10);
    cbbPlace = combo(this, true, {}, 30);
    edtRegon = edit(this, 30);
    edtPesel = edit(this, 30);
    // The pattern lets the user type digits or leave the field empty. It does not judge the number
    // itself, which edtPeselExit() does on leaving, and it does not filter text set by code, such
    // as a loaded PESEL.
    edtPesel->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edtPesel));
    edtCountry = edit(this, 100);
    // "POLSKA" is put in front of the other names so that index 0, selected below, is the starting
    // country of a new purchaser. Changing the order here changes that default.
    cbbCountryCode = combo(this, true, QStringList{"POLSKA"} + countryNames(),
                               30);
    cbbCountryCode->setCurrentIndex(0);

    edtBank = edit(this, 50);
    edtAccountNumber = memo(this, 100, 2);
    edtSwift = edit(this, 20);
    edtBankAddress = edit(this, 90);
    edtIdCardNumber = edit(this, 11);
    dtpIdCardDateOfIssue = new DatePickerWithBox(this);
    // The starting values set in this method matter to a new purchaser; loadPurchaser() replaces
    // them when one is edited. The "0" in the discount field, for instance, is what buildEdited()
    // reads if the user never touches it.
    dtpIdCardDateOfIssue->setDate(QDate(2013, 10, 29));
    edtIdCardPublisher = edit(this, 100);
    edtIdCardPublisher->setText(QStringLiteral(" "));
    edtRegistrationNumber = edit(this, 20);
    edtDiscount = edit(this);
    edtDiscount->setText(QStringLiteral("0"));
    edtComments = memo(this, 250, 3);

    edtPhone = edit(this, 35);
    edtFax = edit(this, 35);
    edtSkype = edit(this, 30);
    edtMailPrintable = edit(this, 50);
    edtMailSending = edit(this, 50);
    edtWww = edit(this, 50);
    cbbPaymentMethod = combo(this, true, paymentMethods, 20);
    cbbDateOfPayment = combo(this, true, paymentTerms, 20);
    cbbDefaultDocumentType = combo(this, true, documentKinds, 30);
    cbbDefaultCurrency = combo(this, true, currencies, 3);
    // Starts without entries; arrangeForEdition() fills it with the bank accounts.
    cbbDefaultBankAccount = combo(this, false, {}, 0);

    btnSkype = linkButton(QStringLiteral("Wyślij wiadomość przez Skype"),
                          QStringLiteral("Wymaga zainstalowanej aplikacji Skype"), this);
    const QString mailTitle = QStringLiteral("Wyślij wiadomość e-mail");
    const QString mailText = QStringLiteral("Korzysta z domyślnego klienta poczty e-mail");
    btnMail = linkButton(mailTitle, mailText, this);
    btnMailSending = linkButton(mailTitle, mailText, this);
    btnWww = linkButton(QStringLiteral("Przejdź na stronę nabywcy"),
                        QStringLiteral("Korzysta z domyślnej przeglądarki w systemie"), this);

    const QString foreign = QStringLiteral("Faktury zagraniczne");
    // The columns have no parent yet. They get one when they are added to the row of columns
    // further down, and the widgets in them end up under the content widget once that row becomes
    // its layout.
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    auto add = [](QVBoxLayout *column, QWidget *caption, QWidget *field) {
        column->addWidget(caption);
        column->addWidget(field);
    };
    // Puts two captioned fields side by side and returns them as one widget, so a column can take
    // them as a single row. Captions share grid row 0 and fields row 1, which keeps both fields
    // level even when one caption is taller because of its info button.
    auto pair = [this](QWidget *captionA, QWidget *fieldA, QWidget *captionB, QWidget *fieldB,
                       int stretchA, int stretchB) {
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(2);
        grid->addWidget(captionA, 0, 0);
        grid->addWidget(captionB, 0, 1);
        grid->addWidget(fieldA, 1, 0);
        grid->addWidget(fieldB, 1, 1);
        grid->setColumnStretch(0, stretchA);
        grid->setColumnStretch(1, stretchB);
        auto *holder = new QWidget(this);
        holder->setLayout(grid);
        return holder;
    };
    add(left, label(QStringLiteral("Identyfikator"), this, true), edtIdent);
    add(left,
        labelWithInfo(label(QStringLiteral("NIP"), this),
                      infoButton(foreign,
                                 QStringLiteral("Wystawiając fakturę zagraniczną wpisz w tym polu "
                                                "VAT Registration Number."),
                                 this),
                      this),
        fieldWithButton(edtNip, btnGus, this));
    add(left, label(QStringLiteral("Imię i nazwisko"), this), edtName);
    add(left,
        labelWithInfo(label(QStringLiteral("Firma"), this),
                      infoButton(QStringLiteral("Klawisz Enter"),
                                 QStringLiteral("Użycie klawisza Enter zachowa nową linię również "
                                                "na dokumentach."),
                                 this),
                      this),
        edtCompany);
    add(left, label(QStringLiteral("Ulica"), this), edtStreet);
    left->addWidget(pair(label(QStringLiteral("Nr domu"), this), edtHouseNumber,
                         label(QStringLiteral("Nr lokalu"), this), edtFlatNumber, 1, 1));
    // Stretches 1 and 2 share the spare width one to two, so of 90 spare pixels the post code
    // column would get about 30 and the town column about 60.
    left->addWidget(pair(label(QStringLiteral("Kod"), this), edtPostalCode,
                         label(QStringLiteral("Miejscowość"), this), cbbPlace, 1, 2));
    left->addWidget(
            pair(labelWithInfo(label(QStringLiteral("REGON"), this),
                               infoButton(foreign,
                                          QStringLiteral("Wystawiając fakturę zagraniczną wpisz w "
                                                         "tym polu Company Registration Number."),
                                          this),
                               this),
                 edtRegon, label(QStringLiteral("PESEL"), this), edtPesel, 1, 1));
    left->addWidget(pair(label(QStringLiteral("Kraj"), this), edtCountry,
                         label(QStringLiteral("Kod kraju"), this), cbbCountryCode, 1, 1));
    left->addStretch();

    add(middle, label(QStringLiteral("Bank"), this), edtBank);
    add(middle, label(QStringLiteral("Numer rachunku bankowego"), this), edtAccountNumber);
    middle->addWidget(pair(label(QStringLiteral("SWIFT"), this), edtSwift,
                           label(QStringLiteral("Adres banku"), this), edtBankAddress, 1, 2));
    add(middle, label(QStringLiteral("Nr dowodu osobistego"), this), edtIdCardNumber);
    middle->addWidget(pair(label(QStringLiteral("Data wydania"), this), dtpIdCardDateOfIssue,
                           label(QStringLiteral("Wydany przez"), this), edtIdCardPublisher, 1, 1));
    middle->addWidget(pair(label(QStringLiteral("Nr rejestracyjny"), this), edtRegistrationNumber,
                           labelWithInfo(label(QStringLiteral("Rabat/Narzut"), this),
                                         infoButton(QStringLiteral("Wprowadź odpowiednią wartość"),
                                                    QStringLiteral("Wpisz 20 aby uzyskać rabat na "
                                                                   "20%. Wpisz -30 aby uzyskać "
                                                                   "narzut 30%."),
                                                    this),
                                         this),
                           edtDiscount, 1, 1));
    add(middle, label(QStringLiteral("Uwagi"), this), edtComments);
    middle->addStretch();

    right->addWidget(pair(label(QStringLiteral("Telefon"), this), edtPhone,
                          label(QStringLiteral("Faks"), this), edtFax, 1, 1));
    add(right, label(QStringLiteral("Skype"), this), fieldWithButton(edtSkype, btnSkype, this));
    add(right, label(QStringLiteral("Adres e-mail - firmowy (widoczny na wydruku)"), this),
        fieldWithButton(edtMailPrintable, btnMail, this));
    add(right, label(QStringLiteral("Adres e-mail - kontaktowy (wysyłanie maili)"), this),
        fieldWithButton(edtMailSending, btnMailSending, this));
    add(right, label(QStringLiteral("Adres www"), this), fieldWithButton(edtWww, btnWww, this));
    add(right, label(QStringLiteral("Domyślna forma płatności"), this), cbbPaymentMethod);
    add(right, label(QStringLiteral("Domyślny termin płatności"), this), cbbDateOfPayment);
    lblDefaultDocumentType = label(QStringLiteral("Domyślny rodzaj faktury"), this);
    add(right, lblDefaultDocumentType, cbbDefaultDocumentType);
    add(right, label(QStringLiteral("Domyślna waluta"), this), cbbDefaultCurrency);
    add(right,
        labelWithInfo(label(QStringLiteral("Domyślne konto bankowe"), this),
                      infoButton(QString(),
                                 QStringLiteral("Wybrane konto bankowe wyświetlane na dokumentach "
                                                "dla tego nabywcy. Banki definiowane są przy "
                                                "dodawaniu i edycji sprzedawców."),
                                 this),
                      this),
        cbbDefaultBankAccount);
    right->addStretch();

    // Sets btnOk and btnCancel, so it must come before the tab order below and before
    // wireEvents(), which both use them.
    QHBoxLayout *buttons = okCancelRow(btnOk, btnCancel);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(16);
    for (QVBoxLayout *column : {left, middle, right}) {
        column->setSpacing(2);
        columns->addLayout(column, 1);
    }
    auto *layout = new QVBoxLayout(this);
    // The columns scroll on a screen too small for them; "OK" and "Anuluj" stay in sight.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("PurchaserFields"));
    content->setLayout(columns);
    // The dialog's own layout already has margins; a second set around the columns would add to
    // them and narrow the fields.
    columns->setContentsMargins(0, 0, 0, 0);
    const QMargins margins = layout->contentsMargins();
    // The margins come from the style in use, so they are read from the layout instead of being
    // assumed. With 11 pixels on each side the content would get 798 - 22 = 776, and content plus
    // margins come to 798 again.
    content->setMinimumWidth(798 - margins.left() - margins.right());
    layout->addWidget(new ContentScrollArea(content, this), 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The order follows the columns from top to bottom, left to right. The date control enters as
    // its two parts, the box and the picker, because each takes its own place in the chain. "OK"
    // is left out since it accepts no focus. A new field has to be added here as well as to its
    // column.
    QList<QWidget *> order = {edtIdent, edtNip, edtName, edtCompany, edtStreet, edtHouseNumber,
                              edtFlatNumber, edtPostalCode, cbbPlace, edtRegon, edtPesel,
                              edtCountry, cbbCountryCode, edtBank, edtAccountNumber, edtSwift,
                              edtBankAddress, edtIdCardNumber, dtpIdCardDateOfIssue->box,
                              dtpIdCardDateOfIssue->picker, edtIdCardPublisher,
                              edtRegistrationNumber, edtDiscount, edtComments, edtPhone, edtFax,
                              edtSkype, edtMailPrintable, edtMailSending, edtWww,
                              cbbPaymentMethod, cbbDateOfPayment, cbbDefaultDocumentType,
                              cbbDefaultCurrency, cbbDefaultBankAccount, btnCancel};
    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back. Starting at 1 gives the pairs 0-1, 1-2 and so on, and keeps order[i - 1] in
    // range.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFormPurchaser::wireEvents()
{
    const QList<QWidget *> highlighted = {
            edtIdent,      edtNip,        edtName,          edtCompany,     edtStreet,
            edtHouseNumber, edtFlatNumber, edtPostalCode,    cbbPlace,       edtRegon,
            edtPesel,      edtCountry,    cbbCountryCode,   edtBank,        edtAccountNumber,
            edtSwift,      edtBankAddress, edtRegistrationNumber, edtDiscount, edtComments,
            edtPhone,      edtFax,        edtSkype,         edtMailPrintable, edtMailSending,
            edtWww,        cbbPaymentMethod, cbbDateOfPayment, cbbDefaultDocumentType,
            cbbDefaultCurrency, cbbDefaultBankAccount};
    for (QWidget *field : highlighted)
        m_events->highlight(field, m_colors);

    // The checks hang on leaving a field, not on each change of its text, so half-typed values are
    // not judged and values set by code do not start them.
    m_events->onExit(edtPostalCode, [this] { edtPostalCodeExit(); });
    m_events->onExit(edtPesel, [this] { edtPeselExit(); });
    m_events->onExit(edtDiscount, [this] { edtDiscountExit(); });
    // Enter neither leaves the field nor presses OK, so the tidying is tied to the key as well.
    m_events->onKey(edtDiscount, Qt::Key_Return, [this] { edtDiscountExit(); });
    for (QLineEdit *mail : {edtMailPrintable, edtMailSending}) {
        // mail is captured by value: the loop variable is gone by the time the handler runs, while
        // the widget it points to lives on with the dialog.
        m_events->onExit(mail, [this, mail] { checkEmailField(mail); });
        m_events->onKey(mail, Qt::Key_Return, [this, mail] { checkEmailField(mail); });
        // Escape runs the address check and then the colour object's exit step by hand, without
        // waiting for the focus to move.
        m_events->onKey(mail, Qt::Key_Escape, [this, mail] {
            checkEmailField(mail);
            m_colors->onExit(mail);
        });
    }
    // Escape closes the dialog from everywhere else, but not from these.
    for (QWidget *field : QList<QWidget *>{cbbPlace, cbbCountryCode, cbbPaymentMethod,
                                           cbbDateOfPayment, cbbDefaultDocumentType,
                                           cbbDefaultCurrency, cbbDefaultBankAccount,
                                           dtpIdCardDateOfIssue->box, dtpIdCardDateOfIssue->picker,
                                           edtIdCardNumber, edtIdCardPublisher, edtDiscount})
        m_events->onKey(field, Qt::Key_Escape);

    connect(btnOk, &QPushButton::clicked, this, &TFormPurchaser::btnOkClick);
    // Cancel goes straight to reject(): nothing is compared or saved, the caller's identifier
    // keeps its value and the opener returns false.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGus, &QToolButton::clicked, this, &TFormPurchaser::btnGusClick);
    // The link handlers read their field when clicked, so they use what is typed at that moment,
    // even if it has not been saved.
    connect(btnSkype, &QToolButton::clicked, this, [this] { openSkype(edtSkype->text()); });
    connect(btnMail, &QToolButton::clicked, this, [this] { openMailTo(edtMailPrintable->text()); });
    connect(btnMailSending, &QToolButton::clicked, this,
            [this] { openMailTo(edtMailSending->text()); });
    connect(btnWww, &QToolButton::clicked, this, [this] { openWebPage(edtWww->text()); });
}

void TFormPurchaser::arrangeForEdition()
{
    if (m_configuration->editionType() == 1) {
        // Bills carry no document kind of their own; the hidden combo still
        // carries a loaded kind into the saved record.
        lblDefaultDocumentType->hide();
        cbbDefaultDocumentType->hide();
    }
    // Filled for adding and editing alike, since the constructor calls this in both cases. Without
    // the entries, the search in loadPurchaser() would find no stored account and the default
    // account would show as blank.
    ComboChoiceList accounts(cbbDefaultBankAccount);
    Bank::fillComboBox(accounts, QString());
}

bool TFormPurchaser::loadPurchaser(const QString &identifier)
{
    // A failed load returns before any control is touched; the opener then gives up without
    // showing the dialog.
    if (!m_loaded->load(identifier, true))
        return false;
    const Purchaser &p = *m_loaded;
    // Both references reach into m_loaded, which is kept after this method as the record that
    // btnOkClick() compares with and buildEdited() takes unshown values from.
    const Address &address = *p.getAddress();
    edtIdent->setText(p.getIdent());
    edtName->setText(p.getPersonName());
    setMemoText(edtCompany, p.getCompany());
    edtStreet->setText(address.getStreet());
    edtHouseNumber->setText(address.getHouseNumber());
    edtPostalCode->setText(address.getPostCode());
    cbbPlace->setEditText(address.getTown());
    edtCountry->setText(address.getCountry());
    edtFlatNumber->setText(address.getFlatNumber());
    edtNip->setText(p.getNip());
    edtRegon->setText(p.getRegon());
    edtIdCardNumber->setText(p.getIdentityCard()->getNumber());
    edtIdCardPublisher->setText(p.getIdentityCard()->getIssuer());
    dtpIdCardDateOfIssue->setDateText(p.getIdentityCard()->getDate());
    edtPesel->setText(p.getPesel());
    edtBank->setText(p.getBankName());
    setMemoText(edtAccountNumber, p.getBankNumber());
    edtSwift->setText(p.getBankSwift());
    edtBankAddress->setText(p.getBankAddress());
    edtPhone->setText(p.getPhone());
    edtFax->setText(p.getFax());
    edtRegistrationNumber->setText(p.getRegistrationNumber());
    // The number becomes text and then goes through the same normalizing as edtDiscountExit(), so
    // a loaded discount looks just as it does after the user leaves the field.
    edtDiscount->setText(EditorRules::generalNumberText(p.getDiscount()));
    edtDiscount->setText(EditorRules::normalizeDiscountText(edtDiscount->text()));
    setMemoText(edtComments, p.getComments());
    edtSkype->setText(p.getSkype());
    edtMailPrintable->setText(p.getEmail());
    edtMailSending->setText(p.getEmail2());
    edtWww->setText(p.getWww());

    // Goes through the base class instead of setting the combo directly, because the name shown
    // now must be remembered for the decision about the country code on saving.
    showCountryCode(address.getCountryCode());

    // No stored account means no selection, and findText() also gives -1 for an account that is
    // not in the list. The separate test for empty text keeps an entry with an empty name from
    // being matched by accident.
    cbbDefaultBankAccount->setCurrentIndex(
            p.getDefaultAccount().isEmpty()
                    ? -1
                    : cbbDefaultBankAccount->findText(p.getDefaultAccount(), Qt::MatchExactly));
    // Set as text and not looked up, so a stored value that is not among the listed entries is
    // still shown and goes back into the record unchanged.
    cbbDateOfPayment->setEditText(p.getPaymentTerm());
    cbbPaymentMethod->setEditText(p.getPaymentForm());
    cbbDefaultDocumentType->setEditText(p.getDocumentKind());
    cbbDefaultCurrency->setEditText(p.getCurrency());
    return true;
}

void TFormPurchaser::edtPostalCodeExit()
{
    // The typed code decides which towns are offered. Without a post code service the base method
    // returns at once and the town list stays as it is.
    fillTowns(edtPostalCode, cbbPlace);
}

void TFormPurchaser::edtDiscountExit()
{
    // Replaces the text in place. It runs on leaving the field, on Enter and once more from
    // btnOkClick(), so it must give sensible results on text it has already normalized.
    edtDiscount->setText(EditorRules::normalizeDiscountText(edtDiscount->text()));
}

void TFormPurchaser::checkEmailField(QLineEdit *field)
{
    // Trimming applies only to the copy being checked; an accepted address keeps its surrounding
    // spaces in the field.
    if (isValidEmail(trimText(field->text())))
        return;
    showMessage(12);
    // A rejected address is removed, not left for correction, so buildEdited() reads an empty text
    // afterwards.
    field->clear();
}

void TFormPurchaser::btnGusClick()
{
    // The look-up starts from the trimmed NIP, while the field itself keeps its text. If the
    // dialog returns false, no control here changes.
    GusI::GusData data(trimText(edtNip->text()));
    if (!showGusDialog(data, m_configuration, this))
        return;
    // The fields that the company register fills; no leave handler runs for them.
    const Purchaser filled = purchaserWithGusData(buildEdited(), data);
    // Points into filled, so it is usable only inside this method. filled was built from the
    // present controls combined with the register data, so typing not yet saved is taken into
    // account. Nothing is stored here: the user still has to press OK.
    const Address *address = filled.getAddress();
    edtNip->setText(filled.getNip());
    setMemoText(edtCompany, filled.getCompany());
    edtPostalCode->setText(address->getPostCode());
    edtStreet->setText(address->getStreet());
    edtRegon->setText(filled.getRegon());
    // Only the text is set. fillTowns() does not run for the new post code, so the drop-down keeps
    // the towns it offered before.
    cbbPlace->setEditText(address->getTown());
    edtHouseNumber->setText(address->getHouseNumber());
    edtFlatNumber->setText(address->getFlatNumber());
    edtPhone->setText(filled.getPhone());
    edtFax->setText(filled.getFax());
    edtMailPrintable->setText(filled.getEmail());
    edtMailSending->setText(filled.getEmail2());
    edtWww->setText(filled.getWww());
}

Purchaser TFormPurchaser::buildEdited() const
{
    // A non-empty identifier in m_loaded is what marks the purchaser as already stored, which
    // countryCodeToSave() needs to know when it picks the code. The loaded address goes along for
    // its earlier country code.
    const Address address(edtStreet->text(), edtHouseNumber->text(), edtFlatNumber->text(),
                          edtPostalCode->text(), cbbPlace->currentText(), edtCountry->text(),
                          countryCodeToSave(!m_loaded->getIdent().isEmpty(), *m_loaded->getAddress()));
    const IdentityCard card(edtIdCardNumber->text(), dtpIdCardDateOfIssue->dateText(),
                            edtIdCardPublisher->text());
    // The arguments are matched by position and many neighbours are strings, so two swapped ones
    // would still compile. The note has no control and is carried over from m_loaded. The
    // identifier is passed twice, the new one first and the loaded one last: renaming "ABC" to
    // "ABD" gives "ABD" at the front and "ABC" at the end.
    return Purchaser(edtIdent->text(), edtNip->text(), address, card, edtName->text(),
                     memoText(edtCompany), edtPhone->text(), edtFax->text(),
                     edtMailPrintable->text(), edtRegon->text(), edtBank->text(),
                     memoText(edtAccountNumber), EditorRules::readNumber(edtDiscount->text(), 0),
                     memoText(edtComments), edtRegistrationNumber->text(), edtSwift->text(),
                     edtBankAddress->text(), edtWww->text(), edtSkype->text(),
                     cbbPaymentMethod->currentText(), cbbDateOfPayment->currentText(),
                     cbbDefaultDocumentType->currentText(), cbbDefaultCurrency->currentText(),
                     edtPesel->text(), edtMailSending->text(), m_loaded->getNote(),
                     cbbDefaultBankAccount->currentText(), m_loaded->getIdent());
}

void TFormPurchaser::btnOkClick()
{
    // The identifier comes first because this check is local: an empty one stops here before the
    // server is asked. It also trims the field that buildEdited() reads later.
    if (!identifierGiven())
        return;
    // "OK" takes no focus, so clicking it does not make the discount field lose focus and its
    // leave handler may not have run. The tidying is therefore called directly, before the number
    // is read.
    edtDiscountExit();
    // A silent server would hold the save without end: it is told, nothing is
    // written and the editor stays open for another "OK".
    if (!mainServerAnswersForRoad())
        return;
    // Built only after the trimming and normalizing above, so the comparison and the save both see
    // the final texts.
    Purchaser edited = buildEdited();
    // differs() gives the save mode. With 0 the base class has already closed the dialog as
    // cancelled; after a failed save the dialog stays open with the focus on the identifier. Both
    // return false, so neither may reach accept().
    if (!saveEdited(edited, *m_loaded, m_loaded->differs(edited)))
        return;
    // Joining the group waits for a successful save. The flag is set only when a purchaser is
    // being added, so an edit never changes the group here.
    if (m_joinListGroup)
        edited.addToGroup(Purchaser::getGroupFilter());
    accept();
}

bool showPurchaserAddDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                            IPostCodes *postCodes, QString &identifier, bool joinListGroup)
{
    // The dialog keeps a reference to identifier, not a copy, so the caller's string must outlive
    // it. That holds here because exec() returns only after the dialog has closed.
    TFormPurchaser form(owner, colors, configuration, postCodes, identifier, true,
                        joinListGroup);
    return form.exec() == QDialog::Accepted;
}

bool showPurchaserEditDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, QString &identifier)
{
    // The first false keeps the constructor from using identifier as a preset, the second switches
    // off joining a group.
    TFormPurchaser form(owner, colors, configuration, postCodes, identifier, false, false);
    // Loading comes before exec(), so the user never sees an empty editor for a record that could
    // not be read.
    if (!form.loadPurchaser(identifier))
        return false;
    return form.exec() == QDialog::Accepted;
}
