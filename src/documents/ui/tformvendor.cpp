/*
 * Edits the data of one seller, new or existing. The constructor builds and wires the controls and
 * fills in defaults; for an existing seller loadVendor has to run before the dialog is shown.
 * m_vendor keeps the record as it was read, while the pictures and the two bank accounts being
 * edited live in members of the form, since the controls only display them. OK gathers everything
 * into a new Vendor with buildEdited, writes a replaced background to its own file and passes the
 * new and the stored record to saveEdited. Changes made in the numbering dialog are stored there
 * and stay even if this one is cancelled.
 */
#include "tformvendor.h"

#include "tformnumeration.h"

#include <database/serverroad.h>
#include <documents/numeration.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/pictures.h>
#include <frame/shellhelpers.h>
#include <frame/textconversions.h>
#include <frame/ui/colors.h>
#include <frame/ui/contentscrollarea.h>
#include <frame/ui/formhelpers.h>
#include <frame/ui/tformannouncement.h>
#include <frame/validation.h>
#include <masterdata/countriescodes.h>
#include <masterdata/editorrules.h>
#include <masterdata/gusdata.h>
#include <masterdata/gushandover.h>
#include <masterdata/postcodes.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/datepickerwithbox.h>
#include <masterdata/ui/editorwidgets.h>
#include <masterdata/ui/fieldevents.h>
#include <masterdata/ui/memotext.h>
#include <masterdata/ui/tformbankaccount.h>
#include <masterdata/ui/tformgus.h>
#include <platform/clock.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace EditorWidgets;

namespace {

// Suggestions for an editable list, so other names can be typed. They are in capitals, which
// matches what cbbWojewodztwoExit does to typed text.
const QStringList voivodeships = {
        "DOLNOŚLĄSKIE", "KUJAWSKO-POMORSKIE", "LUBELSKIE",   "LUBUSKIE",
        "ŁÓDZKIE",      "MAŁOPOLSKIE",        "MAZOWIECKIE", "OPOLSKIE",
        "PODKARPACKIE", "PODLASKIE",          "POMORSKIE",   "ŚLĄSKIE",
        "ŚWIĘTOKRZYSKIE", "WARMIŃSKO-MAZURSKIE", "WIELKOPOLSKIE", "ZACHODNIO-POMORSKIE"};
const QStringList documentKinds = {
        "faktura",  "faktura z przelewem", "faktura zakupowa",        "faktura unijna",
        "faktura wewnętrzna", "faktura RR", "faktura zaliczkowa",     "faktura eksport poza UE",
        "rachunek", "zlecenie",            "paragon", "WZ",           "faktura zagraniczna"};
// The position is shared by several things: the radio button id, the page in both stacks, and the
// mail subject and text 1 to 4 of the Vendor.
const char *const templateCaptions[4] = {"wiadomości podstawowej", "potwierdzenia wpłaty",
                                         "przypomnienia", "wezwania do zapłaty"};
const QString allImagesFilter = QStringLiteral(
        "Obrazy (*.jpg *.JPG *.bmp *.BMP);;Bitmaps (*.bmp *.BMP);;JPEG Image File (*.jpg *.JPG)");
// The background is offered as bitmaps only; writeBackground stores it in BMP format too.
const QString bitmapsFilter = QStringLiteral("Bitmaps (*.bmp *.BMP)");

// Scales a copy for display only; the caller keeps the full-size image for saving. A 400x100 logo
// in the 200x100 view becomes 200x50 with the aspect kept, while without it the picture is
// stretched to the full 200x100. A null image clears the view.
void showImage(QLabel *view, const QImage &image, bool keepAspect)
{
    if (image.isNull()) {
        view->setPixmap(QPixmap());
        return;
    }
    view->setPixmap(QPixmap::fromImage(image.scaled(
            view->size(), keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
            Qt::SmoothTransformation)));
}

// Edition 1 gets the wording for bills, any other edition the wording for invoices. The item is
// not checked, so it must be 0 to 3.
QString defaultSubject(int edition, int item)
{
    static const char *const bills[4] = {"Rachunek", "Rachunek zapłacony",
                                         "Minął termin płatności", "Wezwanie do zapłaty"};
    static const char *const invoices[4] = {"Faktura", "Faktura zapłacona",
                                            "Minął termin płatności", "Wezwanie do zapłaty"};
    return QString::fromUtf8(edition == 1 ? bills[item] : invoices[item]);
}

// Follows the same edition and item rules as defaultSubject. The markers <NR> and <DATA_PL> are
// put into the editor as plain text and are not replaced in this dialog.
QString defaultBody(int edition, int item)
{
    static const char *const bills[4] = {
            "W załączniku przesyłam rachunek.", "Dziękujemy za wpłatę za rachunek nr <NR>.",
            "Informujemy, że dnia <DATA_PL>, minął termin płatności za rachunek nr <NR>.",
            "Wzywamy do uregulowania płatności za zaległe rachunki"};
    static const char *const invoices[4] = {
            "W załączniku przesyłam fakturę.", "Dziękujemy za wpłatę za fakturę nr <NR>.",
            "Informujemy, że dnia <DATA_PL>, minął termin płatności za fakturę nr <NR>.",
            "Wzywamy do uregulowania płatności za zaległe faktury"};
    return QString::fromUtf8(edition == 1 ? bills[item] : invoices[item]);
}

} // namespace

// The controls must exist before wireEvents connects them and before any default is set. m_vendor
// starts as an empty record and its empty identifier marks a new seller later on. The file chooser
// is held as a function, so the picture loading does not depend on QFileDialog directly.
TFormVendor::TFormVendor(QWidget *owner, IColors *colors, IConfiguration *configuration,
                         IPostCodes *postCodes, IIniFile *iniFile, QString &identifier)
    : TFormParty(owner, colors, configuration, postCodes, identifier),
      m_iniFile(iniFile),
      m_vendor(new Vendor),
      m_chooseFile([](QWidget *parent, const QString &filter) {
          return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
      })
{
    buildControls();
    wireEvents();
    const int edition = m_configuration->editionType();
    // Defaults for a new seller. loadVendor replaces all eight texts with the stored ones, also
    // when a stored one is empty.
    for (int i = 0; i < 4; ++i) {
        edtTemat[i]->setText(defaultSubject(edition, i));
        setMemoText(edtTresc[i], defaultBody(edition, i));
    }
    // The box is unticked after the date is set, so today's date is only a proposal and the issue
    // date starts as not given.
    dtpDataOfIssueIdCard->setDate(currentDate());
    dtpDataOfIssueIdCard->setTicked(false);
    ComboChoiceList schemes(cbbNumeracja);
    fillNumerationCombo(schemes);
    // Without any scheme the first seller starts with "standard", which its
    // save stores.
    if (cbbNumeracja->count() == 0) {
        cbbNumeracja->addItem(Vendor::standardNumeration());
        cbbNumeracja->setCurrentIndex(0);
    }
    // Both accounts are still empty here, so this only offers the lists; loadVendor fills them
    // again once the seller's accounts are known.
    fillBankCombos();
}

TFormVendor::~TFormVendor()
{
    // The record created in the constructor lives as long as the form and is given up through its
    // own release(), not with delete.
    m_vendor->release();
}

// Creates one picture box and returns its check box, button and view through the reference
// parameters. The check box sits by hand on the title, whose leading spaces make room for it. The
// view has a fixed size because showImage scales to view->size(), which must be right before the
// dialog is first laid out.
QWidget *TFormVendor::buildPictureFrame(const QString &caption, QCheckBox *&check,
                                        QLabel *&image, QPushButton *&button, QSize size)
{
    auto *frame = new QGroupBox(caption, this);
    check = new QCheckBox(frame);
    check->move(8, 0);
    button = new QPushButton(QStringLiteral("Wczytaj"), frame);
    button->setAutoDefault(false);
    // Clicking the button leaves the focus in the current field, so no leave handler, and none of
    // the messages it may show, gets between the click and the file chooser.
    button->setFocusPolicy(Qt::NoFocus);
    image = new QLabel(frame);
    image->setFixedSize(size);
    image->setAlignment(Qt::AlignCenter);
    image->setStyleSheet(QStringLiteral("background: white; border: 1px solid #c0c0c0;"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(button, 0, Qt::AlignRight);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    return frame;
}

// Creates all fields first and then arranges them in four columns. The fields are made without
// their final place; adding them to the layouts later gives them their position and, where needed,
// a new parent.
void TFormVendor::buildControls()
{
    setWindowTitle(QStringLiteral("Sprzedawca"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    const QString foreign = QStringLiteral("Faktury zagraniczne");

    edtIdent = edit(this, 80);
    edtNip = edit(this, 30);
    btnGus = new QToolButton(this);
    btnGus->setText(QStringLiteral("GUS"));
    btnGus->setToolTip(QStringLiteral(
            "Szukaj NIP'u w bazie GUS - potrzebe połączenie z internetem"));
    edtNazwisko = edit(this, 50);
    edtFirma = memo(this, 240, 3);
    edtUlica = edit(this, 50);
    edtNrDomu = edit(this, 9);
    edtNrLokalu = edit(this, 10);
    edtKod = edit(this, 8);
    cbbMiejscowosc = combo(this, true, {}, 30);
    edtGmina = edit(this, 36);
    edtPowiat = edit(this, 36);
    cbbWojewodztwo = combo(this, true, voivodeships, 36);
    // An editable list would otherwise start with its first entry, and a new seller would be saved
    // with a voivodeship nobody chose.
    cbbWojewodztwo->setCurrentIndex(-1);
    cbbWojewodztwo->setEditText(QString());
    edtCountry = edit(this, 30);
    cbbCountryCode = combo(this, true,
                               QStringList{"POLSKA"} + countryNames(), 30);
    cbbCountryCode->setCurrentIndex(0);
    chkMiejsceWystawienia = new QCheckBox(QStringLiteral("Alternatywne miejsce wystawienia"), this);
    edtMiejsceWystawienia = edit(this, 40);
    edtMiejsceWystawienia->setEnabled(false);

    cbbNumeracja = combo(this, false, {}, 0);
    btnModyfikujNumeracje = new QToolButton(this);
    btnModyfikujNumeracje->setText(QStringLiteral("…"));
    btnModyfikujNumeracje->setToolTip(QStringLiteral("Edytuj format numeracji"));
    cbbMainBank = combo(this, false, {}, 0);
    auto tool = [this](const QString &text, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(hint);
        return button;
    };
    btnDodajBank = tool(QStringLiteral("+"), QStringLiteral("Dodaj nowe konto bankowe"));
    btnUsunBank = tool(QStringLiteral("−"), QStringLiteral("Usuń wybrane konto bankowe"));
    btnModyfikujBank = tool(QStringLiteral("…"), QStringLiteral("Edytuj wybrane konto bankowe"));
    chkTwoAccounts = new QCheckBox(QStringLiteral("Drukuj konto dodatkowe na dokumentach"), this);
    cbbForeignBank = combo(this, false, {}, 0);
    chkKonto = new QCheckBox(QStringLiteral("€"), this);
    chkKonto->setToolTip(
            QStringLiteral("Drukuj automatycznie konto dodatkowe na fakturach walutowych"));

    edtRegon = edit(this, 30);
    // The pattern allows digits only and also an empty field. The value stays text, so leading
    // zeros are kept.
    edtRegon->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edtRegon));
    edtPesel = edit(this, 11);
    edtPesel->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edtPesel));
    edtFaks = edit(this, 35);
    edtTelefon = edit(this, 35);
    edtWWW = edit(this, 50);
    btnWWW = linkButton(QStringLiteral("Przejdź na stronę sprzedawcy"),
                        QStringLiteral("Korzysta z domyślnej przeglądarki w systemie"), this);
    edtNr_dowodu = edit(this, 11);
    dtpDataOfIssueIdCard = new DatePickerWithBox(this);
    edtDowod_wydawca = edit(this, 100);

    edtNazwisko2 = edit(this, 50);
    edtNazwisko3 = edit(this, 50);
    edtNazwisko4 = edit(this, 50);

    edtEmail = edit(this, 50);
    btnEmail = linkButton(QStringLiteral("Wyślij wiadomość e-mail"),
                          QStringLiteral("Korzysta z domyślnego klienta poczty e-mail"), this);
    edtSerwer = edit(this, 30);
    edtPort = edit(this);
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), edtPort));
    edtNadawca = edit(this, 50);
    // All four subjects and all four texts exist at the same time and only one page of each stack
    // is shown. buildEdited can therefore read every template, whichever one is on display.
    subjects = new QStackedWidget(this);
    bodies = new QStackedWidget(this);
    for (int i = 0; i < 4; ++i) {
        edtTemat[i] = edit(subjects, 100);
        subjects->addWidget(edtTemat[i]);
        edtTresc[i] = memo(bodies, 1000, 6);
        bodies->addWidget(edtTresc[i]);
    }
    lblSubject = label(QStringLiteral("Temat"), this);
    lblContent = label(QStringLiteral("Tresc"), this);
    chkDomyslnyDokument = new QCheckBox(QStringLiteral("Domyslny rodzaj dokumentu"), this);
    cbbDomyslnyDokument = combo(this, true, documentKinds, 30);
    cbbDomyslnyDokument->setEnabled(false);

    // Column 1: identity and address.
    auto *col1 = new QGridLayout;
    int r = 0;
    // Puts a caption in row r and its field in row r + 1; r is captured by reference, so callers
    // move it on by 2 after each pair. Identyfikator takes rows 0 and 1, NIP rows 2 and 3. Two
    // calls with span 1 and columns 0 and 1, without moving r between them, place two fields side
    // by side.
    auto add1 = [&](QWidget *caption, QWidget *field, int column = 0, int span = 2) {
        col1->addWidget(caption, r, column, 1, span);
        col1->addWidget(field, r + 1, column, 1, span);
    };
    add1(label(QStringLiteral("Identyfikator"), this, true), edtIdent);
    r += 2;
    add1(labelWithInfo(label(QStringLiteral("NIP"), this, true),
                       infoButton(foreign,
                                  QStringLiteral("Wystawiając fakturę zagraniczną wpisz w tym "
                                                 "polu VAT Registration Number."),
                                  this),
                       this),
         fieldWithButton(edtNip, btnGus, this));
    r += 2;
    add1(label(QStringLiteral("Imię i nazwisko"), this), edtNazwisko);
    r += 2;
    add1(labelWithInfo(label(QStringLiteral("Firma"), this, true),
                       infoButton(QStringLiteral("Klawisz Enter"),
                                  QStringLiteral("Użycie klawisza Enter zachowa nową linię również "
                                                 "na dokumentach."),
                                  this),
                       this),
         edtFirma);
    r += 2;
    add1(label(QStringLiteral("Ulica"), this), edtUlica);
    r += 2;
    add1(label(QStringLiteral("Nr domu"), this), edtNrDomu, 0, 1);
    add1(label(QStringLiteral("Nr lokalu"), this), edtNrLokalu, 1, 1);
    r += 2;
    add1(label(QStringLiteral("Kod"), this), edtKod, 0, 1);
    add1(label(QStringLiteral("Miejscowość"), this, true), cbbMiejscowosc, 1, 1);
    r += 2;
    add1(label(QStringLiteral("Gmina"), this), edtGmina, 0, 1);
    add1(label(QStringLiteral("Powiat"), this), edtPowiat, 1, 1);
    r += 2;
    add1(label(QStringLiteral("Województwo"), this), cbbWojewodztwo);
    r += 2;
    add1(label(QStringLiteral("Kraj"), this), edtCountry, 0, 1);
    add1(label(QStringLiteral("Kod kraju"), this, true), cbbCountryCode, 1, 1);
    r += 2;
    col1->addWidget(chkMiejsceWystawienia, r++, 0, 1, 2);
    col1->addWidget(edtMiejsceWystawienia, r++, 0, 1, 2);
    // r now points past the last field; the stretch there takes up spare height, so the rows above
    // are not pulled apart.
    col1->setRowStretch(r, 1);

    // Column 2: numbering, accounts, numbers, contacts, identity card.
    auto *col2 = new QVBoxLayout;
    col2->addWidget(label(QStringLiteral("ID Numeracji"), this, true));
    col2->addWidget(fieldWithButton(cbbNumeracja, btnModyfikujNumeracje, this));
    auto *banks = new QGroupBox(QStringLiteral("Konta bankowe"), this);
    auto *bankLayout = new QGridLayout(banks);
    bankLayout->addWidget(label(QStringLiteral("Konto domyślne"), banks), 0, 0, 1, 4);
    bankLayout->addWidget(cbbMainBank, 1, 0);
    bankLayout->addWidget(btnDodajBank, 1, 1);
    bankLayout->addWidget(btnUsunBank, 1, 2);
    bankLayout->addWidget(btnModyfikujBank, 1, 3);
    bankLayout->addWidget(chkTwoAccounts, 2, 0, 1, 4);
    bankLayout->addWidget(cbbForeignBank, 3, 0);
    bankLayout->addWidget(chkKonto, 3, 1, 1, 3);
    bankLayout->setColumnStretch(0, 1);
    col2->addWidget(banks);
    auto *numbers = new QGridLayout;
    numbers->addWidget(labelWithInfo(label(QStringLiteral("REGON"), this),
                                     infoButton(foreign,
                                                QStringLiteral("Wystawiając fakturę zagraniczną "
                                                               "wpisz w tym polu Company "
                                                               "Registration Number."),
                                                this),
                                     this),
                       0, 0);
    numbers->addWidget(label(QStringLiteral("PESEL"), this), 0, 1);
    numbers->addWidget(edtRegon, 1, 0);
    numbers->addWidget(edtPesel, 1, 1);
    numbers->addWidget(label(QStringLiteral("Faks"), this), 2, 0);
    numbers->addWidget(label(QStringLiteral("Telefon"), this), 2, 1);
    numbers->addWidget(edtFaks, 3, 0);
    numbers->addWidget(edtTelefon, 3, 1);
    col2->addLayout(numbers);
    col2->addWidget(label(QStringLiteral("Adres www"), this));
    col2->addWidget(fieldWithButton(edtWWW, btnWWW, this));
    col2->addWidget(label(QStringLiteral("Nr dowodu"), this));
    col2->addWidget(edtNr_dowodu);
    col2->addWidget(label(QStringLiteral("Data wydania"), this));
    col2->addWidget(dtpDataOfIssueIdCard);
    col2->addWidget(label(QStringLiteral("Organ wydajacy dowód"), this));
    col2->addWidget(edtDowod_wydawca);
    col2->addStretch();

    // Column 3: pictures and the extra persons.
    auto *col3 = new QVBoxLayout;
    col3->addWidget(buildPictureFrame(QStringLiteral("      Drukuj logo"), checkLogo, imgLogo,
                                      sbtnWczytajLogo, QSize(200, 100)));
    col3->addWidget(buildPictureFrame(QStringLiteral("      Drukuj podpis"), checkPodpis,
                                      imgPodpis, sbtnWczytajPodpis, QSize(200, 70)));
    col3->addWidget(buildPictureFrame(QStringLiteral("      Drukuj tło"), checkTlo, imgTlo,
                                      btnWczytajTlo, QSize(200, 84)));
    auto *names = new QGroupBox(this);
    auto *namesLayout = new QVBoxLayout(names);
    namesLayout->addWidget(label(QStringLiteral("Dodatkowe osoby upoważnione do\n"
                                                "wystawiania dokumentów:"),
                                 names));
    for (QLineEdit *name : {edtNazwisko2, edtNazwisko3, edtNazwisko4})
        namesLayout->addWidget(name);
    col3->addWidget(names);
    col3->addStretch();

    // Column 4: mail settings and the default document kind.
    auto *mail = new QGroupBox(QStringLiteral(" Ustawienia poczty e-mail "), this);
    auto *mailLayout = new QVBoxLayout(mail);
    mailLayout->setSpacing(2);
    mailLayout->addWidget(label(QStringLiteral("Adres e-mail"), mail));
    mailLayout->addWidget(fieldWithButton(edtEmail, btnEmail, mail));
    mailLayout->addWidget(label(QStringLiteral("Serwer poczty wychodzącej"), mail));
    mailLayout->addWidget(edtSerwer);
    auto *portRow = new QGridLayout;
    portRow->addWidget(label(QStringLiteral("Port"), mail), 0, 0);
    portRow->addWidget(label(QStringLiteral("Nadawca"), mail), 0, 1);
    portRow->addWidget(edtPort, 1, 0);
    portRow->addWidget(edtNadawca, 1, 1);
    portRow->setColumnStretch(1, 3);
    portRow->setColumnStretch(0, 1);
    mailLayout->addLayout(portRow);
    auto *choice = new QGroupBox(QStringLiteral("Ustaw treść"), mail);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->setSpacing(0);
    radioGroup1 = new QButtonGroup(this);
    // The button id is the template index, which radioGroup1Click uses directly as the stack page.
    for (int i = 0; i < 4; ++i) {
        auto *item = new QRadioButton(QString::fromUtf8(templateCaptions[i]), choice);
        radioGroup1->addButton(item, i);
        choiceLayout->addWidget(item);
    }
    // Setting the button from code does not emit idClicked, so the captions keep their short
    // starting texts until the user clicks a template. The stacks already show page 0, which
    // matches.
    radioGroup1->button(0)->setChecked(true);
    btnInfo4 = infoButton(QString(), QStringLiteral("Kliknij, aby uzyskać więcej informacji"),
                          choice);
    // Placed by hand beside the group's title and therefore not added to choiceLayout.
    btnInfo4->move(70, 0);
    mailLayout->addWidget(choice);
    mailLayout->addWidget(lblSubject);
    mailLayout->addWidget(subjects);
    mailLayout->addWidget(lblContent);
    mailLayout->addWidget(bodies);
    auto *col4 = new QVBoxLayout;
    col4->addWidget(mail);
    col4->addWidget(chkDomyslnyDokument);
    col4->addWidget(cbbDomyslnyDokument);
    col4->addStretch();

    QHBoxLayout *buttons = okCancelRow(btnOK, btnAnuluj);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(14);
    columns->addLayout(col1, 5);
    columns->addLayout(col2, 5);
    columns->addLayout(col3, 4);
    columns->addLayout(col4, 5);
    for (QLayout *column : QList<QLayout *>{col1, col2, col3, col4})
        column->setSpacing(2);
    auto *layout = new QVBoxLayout(this);
    // The columns scroll on a screen too small for them; "OK" and "Anuluj" stay in sight.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("VendorFields"));
    content->setLayout(columns);
    columns->setContentsMargins(0, 0, 0, 0);
    const QMargins margins = layout->contentsMargins();
    // Keeps the dialog's content 1014 wide including the outer margins: with margins of 9 on each
    // side the fields get at least 996. On a narrower screen the scroll area takes over instead of
    // the columns being squeezed.
    content->setMinimumWidth(1014 - margins.left() - margins.right());
    layout->addWidget(new ContentScrollArea(content, this), 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}

// Connects the fields after they have all been created. Leaving a field can change other fields or
// show a message, so those handlers are tied to focus, while the buttons and lists use ordinary
// signals.
void TFormVendor::wireEvents()
{
    QList<QWidget *> edits = {edtIdent, edtNip, edtNazwisko, edtFirma, edtUlica, edtNrDomu,
                              edtNrLokalu, edtKod, edtGmina, edtPowiat, edtCountry,
                              edtMiejsceWystawienia, edtRegon, edtPesel, edtFaks, edtTelefon,
                              edtWWW, edtNr_dowodu, edtDowod_wydawca, edtNazwisko2, edtNazwisko3,
                              edtNazwisko4, edtEmail, edtSerwer, edtPort, edtNadawca};
    for (int i = 0; i < 4; ++i)
        edits << edtTemat[i] << edtTresc[i];
    for (QWidget *field : edits + QList<QWidget *>{cbbMiejscowosc, cbbWojewodztwo,
                                                   cbbCountryCode})
        m_events->highlight(field, m_colors);
    // Escape closes the dialog from the edits and memos, but not from these.
    for (QWidget *field : QList<QWidget *>{cbbMiejscowosc, cbbWojewodztwo, cbbCountryCode,
                                           cbbNumeracja, cbbMainBank, cbbForeignBank,
                                           cbbDomyslnyDokument, dtpDataOfIssueIdCard->box,
                                           dtpDataOfIssueIdCard->picker, chkMiejsceWystawienia,
                                           chkTwoAccounts, chkKonto, checkLogo, checkPodpis,
                                           checkTlo, chkDomyslnyDokument, edtEmail})
        m_events->onKey(field, Qt::Key_Escape);
    m_events->onExit(edtKod, [this] { edtKodExit(); });
    m_events->onExit(edtPesel, [this] { edtPeselExit(); });
    m_events->onExit(edtEmail, [this] { edtEmailExit(); });
    // Enter in the e-mail field does the same work as leaving it, so the server and port can be
    // filled in while the cursor stays there.
    m_events->onKey(edtEmail, Qt::Key_Return, [this] { edtEmailExit(); });
    m_events->onExit(cbbWojewodztwo, [this] { cbbWojewodztwoExit(); });

    // toggled also fires when loadVendor sets the box, so the dependent field is enabled for a
    // loaded seller without extra code. The same holds for the default document kind.
    connect(chkMiejsceWystawienia, &QCheckBox::toggled, edtMiejsceWystawienia,
            &QWidget::setEnabled);
    connect(chkDomyslnyDokument, &QCheckBox::toggled, cbbDomyslnyDokument, &QWidget::setEnabled);
    // activated reports the user's choice only. Code that changes the account lists has to call
    // the change handlers itself, as selectMainBank does.
    connect(cbbMainBank, &QComboBox::activated, this, &TFormVendor::cbbMainBankChange);
    connect(cbbForeignBank, &QComboBox::activated, this, &TFormVendor::cbbForeignBankChange);
    connect(btnDodajBank, &QToolButton::clicked, this, &TFormVendor::btnDodajBankClick);
    connect(btnModyfikujBank, &QToolButton::clicked, this, &TFormVendor::btnModyfikujBankClick);
    connect(btnUsunBank, &QToolButton::clicked, this, &TFormVendor::btnUsunBankClick);
    connect(btnModyfikujNumeracje, &QToolButton::clicked, this,
            &TFormVendor::btnModyfikujNumeracjeClick);
    connect(btnGus, &QToolButton::clicked, this, &TFormVendor::btnGusClick);
    connect(sbtnWczytajLogo, &QPushButton::clicked, this, &TFormVendor::sbtnWczytajLogoClick);
    connect(sbtnWczytajPodpis, &QPushButton::clicked, this,
            &TFormVendor::sbtnWczytajPodpisClick);
    connect(btnWczytajTlo, &QPushButton::clicked, this, &TFormVendor::btnWczytajTloClick);
    connect(radioGroup1, &QButtonGroup::idClicked, this, &TFormVendor::radioGroup1Click);
    connect(btnInfo4, &QToolButton::clicked, this, [] { showMessage(16); });
    connect(btnWWW, &QToolButton::clicked, this, [this] { openWebPage(edtWWW->text()); });
    connect(btnEmail, &QToolButton::clicked, this, [this] { openMailTo(edtEmail->text()); });
    connect(btnOK, &QPushButton::clicked, this, &TFormVendor::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies a stored seller into the controls. m_vendor then stays as the starting point: buildEdited
// takes the note and the earlier identifier from it, and btnOKClick compares the edited record
// with it. When the record cannot be loaded the controls are left alone and false is returned.
bool TFormVendor::loadVendor(const QString &identifier)
{
    if (!m_vendor->load(identifier, true))
        return false;
    const Vendor &v = *m_vendor;
    const Address &a = *v.getAddress();
    edtNr_dowodu->setText(v.getIdentityCard()->getNumber());
    dtpDataOfIssueIdCard->setDateText(v.getIdentityCard()->getDate());
    edtDowod_wydawca->setText(v.getIdentityCard()->getIssuer());
    edtIdent->setText(v.getIdent());
    // A scheme that is no longer in the list gives index -1, so nothing is selected and btnOKClick
    // stops at its check of the numbering until one is chosen.
    cbbNumeracja->setCurrentIndex(cbbNumeracja->findText(v.getNumerationId(), Qt::MatchExactly));
    edtNazwisko->setText(v.getPersonName());
    setMemoText(edtFirma, v.getCompany());
    edtUlica->setText(a.getStreet());
    edtNrDomu->setText(a.getHouseNumber());
    edtNrLokalu->setText(a.getFlatNumber());
    edtKod->setText(a.getPostCode());
    cbbMiejscowosc->setEditText(a.getTown());
    edtGmina->setText(a.getCommune());
    edtPowiat->setText(a.getCounty());
    cbbWojewodztwo->setEditText(a.getVoivodeship());
    edtCountry->setText(a.getCountry());
    showCountryCode(a.getCountryCode());
    // Ticking the box also enables the alternative town field, through the connection made in
    // wireEvents.
    chkMiejsceWystawienia->setChecked(a.isAlternativeTown());
    edtMiejsceWystawienia->setText(a.getAlternativeTown());
    edtNip->setText(v.getNip());
    edtRegon->setText(v.getRegon());
    edtPesel->setText(v.getPesel());
    edtTelefon->setText(v.getPhone());
    edtFaks->setText(v.getFax());
    edtWWW->setText(v.getWww());
    edtNazwisko2->setText(v.getPersonName2());
    edtNazwisko3->setText(v.getPersonName3());
    edtNazwisko4->setText(v.getPersonName4());

    checkLogo->setChecked(v.isLogoPrinted());
    // Decoded at full size and kept for saving; the view gets only a scaled copy. Empty or
    // unreadable data gives a null image, which showImage displays as a blank view.
    m_logo = QImage::fromData(v.getLogo());
    showImage(imgLogo, m_logo, true);
    checkPodpis->setChecked(v.isSignaturePrinted());
    m_signature = QImage::fromData(v.getSignature());
    showImage(imgPodpis, m_signature, false);
    checkTlo->setChecked(v.isBackgroundPrinted());
    // Unlike the logo and the signature, the background comes from a file and not from the record.
    // When there is no path or the file cannot be read, the view stays blank.
    const QString background = v.getBackgroundPath(false);
    if (!background.isEmpty() && LoadPicture(background, m_background))
        showImage(imgTlo, m_background, false);

    edtEmail->setText(v.getEmail());
    edtSerwer->setText(v.getSmtpServer());
    // A port of 0 means that none is set and is shown as an empty field. buildEdited turns the
    // empty field back into 0, so opening and saving does not change it.
    edtPort->setText(v.getSmtpPort() > 0 ? QString::number(v.getSmtpPort()) : QString());
    edtNadawca->setText(v.getSenderName());
    const QString storedSubjects[4] = {v.getMailSubject1(), v.getMailSubject2(),
                                       v.getMailSubject3(), v.getMailSubject4()};
    const QString storedTexts[4] = {v.getMailText1(), v.getMailText2(), v.getMailText3(),
                                    v.getMailText4()};
    for (int i = 0; i < 4; ++i) {
        edtTemat[i]->setText(storedSubjects[i]);
        setMemoText(edtTresc[i], storedTexts[i]);
    }
    chkKonto->setChecked(v.isForeignAccountAuto());
    chkTwoAccounts->setChecked(v.isTwoAccounts());
    // The accounts are copied, so choosing another one in the lists does not alter the stored
    // seller that the edited record is compared with. The copies must be made before
    // fillBankCombos, which reads their ids.
    m_mainBank = *v.getMainBank();
    m_foreignBank = *v.getForeignBank();
    fillBankCombos();
    cbbMainBank->setToolTip(m_mainBank.getShortText());
    cbbForeignBank->setToolTip(m_foreignBank.getShortText());
    // An empty kind stands for no default, and the box then stays unticked. buildEdited writes an
    // empty kind for an unticked box, which keeps the two directions consistent.
    if (!v.getDefaultDocumentKind().isEmpty()) {
        chkDomyslnyDokument->setChecked(true);
        cbbDomyslnyDokument->setEditText(v.getDefaultDocumentKind());
    }
    return true;
}

// Used only to decide whether btnOKClick shows an announcement: a missing NIP, company or town
// does not prevent saving.
bool TFormVendor::hasRequiredData() const
{
    return !edtNip->text().isEmpty() && !edtFirma->toPlainText().isEmpty()
            && !cbbMiejscowosc->currentText().isEmpty();
}

// Fills both lists from the stored accounts, passing the id of the account currently held for
// each. m_mainBank and m_foreignBank therefore have to be up to date before the call.
void TFormVendor::fillBankCombos()
{
    ComboChoiceList main(cbbMainBank);
    Bank::fillComboBox(main, m_mainBank.getId());
    ComboChoiceList foreign(cbbForeignBank);
    Bank::fillComboBox(foreign, m_foreignBank.getId());
}

// Reads the chosen account into m_mainBank, the object that buildEdited saves. If it cannot be
// read the object is cleared, so the previous account is not saved under a different choice. The
// tooltip is set in both cases.
void TFormVendor::cbbMainBankChange()
{
    if (!m_mainBank.load(cbbMainBank->currentText(), false))
        m_mainBank.clear();
    cbbMainBank->setToolTip(m_mainBank.getShortText());
}

void TFormVendor::cbbForeignBankChange()
{
    if (!m_foreignBank.load(cbbForeignBank->currentText(), false))
        m_foreignBank.clear();
    cbbForeignBank->setToolTip(m_foreignBank.getShortText());
}

// Shows an account that was just added or edited as the main one. setCurrentIndex does not trigger
// the handler, so it is called here. The additional account is read again as well, because the
// edited account may also be the one chosen there.
void TFormVendor::selectMainBank(const QString &accountIdent)
{
    fillBankCombos();
    cbbMainBank->setCurrentIndex(cbbMainBank->findText(accountIdent, Qt::MatchExactly));
    cbbMainBankChange();
    cbbForeignBankChange();
}

void TFormVendor::btnDodajBankClick()
{
    // Filled in by the dialog with the new account's identifier; a new account becomes the default
    // one straight away.
    QString ident;
    if (showBankAccountAddDialog(this, ident))
        selectMainBank(ident);
}

void TFormVendor::btnModyfikujBankClick()
{
    // Stops when the list is empty or the shown account no longer exists, since m_mainBank would
    // then hold nothing that could be edited.
    if (!Bank::exists(cbbMainBank->currentText(), true))
        return;
    QString ident;
    if (showBankAccountEditDialog(this, m_mainBank, ident))
        selectMainBank(ident);
}

void TFormVendor::btnUsunBankClick()
{
    if (!m_mainBank.remove(m_vendor->getIdent()))
        return;
    // Cleared before the refill, which would otherwise look for the id of the account just
    // removed. Then both accounts are read again from whatever the lists show now, as the removed
    // one may have been chosen in both.
    m_mainBank.clear();
    fillBankCombos();
    cbbMainBankChange();
    cbbForeignBankChange();
}

void TFormVendor::btnGusClick()
{
    GusI::GusData data(trimText(edtNip->text()));
    if (!showGusDialog(data, getConfiguration(), this))
        return;
    // The fields that the company register fills; no leave handler runs for them.
    const Vendor filled = vendorWithGusData(buildEdited(), data);
    const Address *address = filled.getAddress();
    edtNip->setText(filled.getNip());
    setMemoText(edtFirma, filled.getCompany());
    edtKod->setText(address->getPostCode());
    edtUlica->setText(address->getStreet());
    edtNrDomu->setText(address->getHouseNumber());
    edtNrLokalu->setText(address->getFlatNumber());
    edtRegon->setText(filled.getRegon());
    cbbMiejscowosc->setEditText(address->getTown());
    cbbWojewodztwo->setEditText(address->getVoivodeship());
    edtGmina->setText(address->getCommune());
    edtPowiat->setText(address->getCounty());
    edtTelefon->setText(filled.getPhone());
    edtFaks->setText(filled.getFax());
    edtEmail->setText(filled.getEmail());
    edtWWW->setText(filled.getWww());
}

// Opens the scheme editor for the scheme shown and refills the list afterwards, because schemes
// can be added, renamed or deleted there whatever way it is closed. The scheme is stored by that
// dialog itself; here only the seller's choice changes.
void TFormVendor::btnModyfikujNumeracjeClick()
{
    if (!mainServerAnswersForRoad())
        return;
    TFormNumeration numbering(this, true, m_vendor->getIdent(), m_configuration->editionType(),
                              m_colors);
    // The seller is named as typed in the form, which may differ from the stored identifier.
    numbering.setVendor(edtIdent->text(), cbbNumeracja->currentText());
    // Remembered before the dialog runs, because currentNameOf needs the name as it was at
    // opening. If the scheme was A, was renamed to B in the builder and the dialog was then
    // cancelled, currentNameOf gives B and the list selects B.
    const QString shown = cbbNumeracja->currentText();
    if (!numbering.loadNumeration(shown))
        return;
    const bool accepted = numbering.exec() == QDialog::Accepted;
    // Also after "Anuluj": a scheme renamed in the builder is shown under its new name.
    const QString select = accepted ? numbering.chosenIdent() : numbering.currentNameOf(shown);
    // Checked again because the server may have stopped answering while the dialog was open. The
    // list then keeps its old content and selection.
    if (!mainServerAnswersForRoad())
        return;
    ComboChoiceList schemes(cbbNumeracja);
    fillNumerationCombo(schemes);
    // A scheme deleted in the dialog is not found, which leaves no selection, and OK asks for one.
    cbbNumeracja->setCurrentIndex(cbbNumeracja->findText(select, Qt::MatchExactly));
}

void TFormVendor::edtKodExit()
{
    fillTowns(edtKod, cbbMiejscowosc);
}

void TFormVendor::cbbWojewodztwoExit()
{
    // toUpper handles Polish letters too, so "śląskie" becomes "ŚLĄSKIE", spelled like the entry
    // in the list.
    cbbWojewodztwo->setEditText(cbbWojewodztwo->currentText().toUpper());
}

// Runs when the field is left and also on Enter, so it must bear being run twice for the same
// text. A valid address is used to propose the mail server and port; an invalid one is reported
// and erased.
void TFormVendor::edtEmailExit()
{
    if (isValidEmail(trimText(edtEmail->text()))) {
        // Passed by reference with their present values, so guessSmtpServer sees what is already
        // entered before the fields are written back.
        QString server = edtSerwer->text();
        QString port = edtPort->text();
        guessSmtpServer(edtEmail->text(), server, port);
        edtSerwer->setText(server);
        edtPort->setText(port);
    } else {
        showMessage(12);
        edtEmail->clear();
    }
    m_colors->onExit(edtEmail);
}

void TFormVendor::radioGroup1Click(int item)
{
    // The item indexes templateCaptions directly, so anything outside 0 to 3 has to be turned away
    // first. Switching pages does not lose text, because each template has its own edits.
    if (item < 0 || item > 3)
        return;
    const QString caption = QString::fromUtf8(templateCaptions[item]);
    lblSubject->setText(QStringLiteral("Temat ") + caption);
    lblContent->setText(QStringLiteral("Treść ") + caption);
    subjects->setCurrentIndex(item);
    bodies->setCurrentIndex(item);
}

// Shared by the three picture buttons. Returns true only when a new picture has replaced the old
// one, and the callers set their changed flag from that. A cancelled chooser returns false without
// a message.
bool TFormVendor::loadPicture(unsigned notice, const QString &filter, QImage &target,
                              QLabel *view, bool keepAspect)
{
    showNotice(notice);
    const QString path = m_chooseFile(this, filter);
    if (path.isEmpty())
        return false;
    // Read into a local image, so a file that cannot be opened leaves the earlier picture both in
    // the view and in the data to be saved.
    QImage picture;
    if (!LoadPicture(path, picture)) {
        showMessage(28);
        return false;
    }
    target = picture;
    showImage(view, target, keepAspect);
    return true;
}

void TFormVendor::sbtnWczytajLogoClick()
{
    if (loadPicture(50, allImagesFilter, m_logo, imgLogo, true))
        m_picturesChanged = true;
}

void TFormVendor::sbtnWczytajPodpisClick()
{
    if (loadPicture(60, allImagesFilter, m_signature, imgPodpis, false))
        m_picturesChanged = true;
}

void TFormVendor::btnWczytajTloClick()
{
    if (loadPicture(65, bitmapsFilter, m_background, imgTlo, false))
        m_backgroundChanged = true;
}

// Builds a complete record from the controls without changing the form or the stored seller. It
// serves both the save and the merge with register data, so it must also work on half-filled
// fields. The arguments go by position and many are plain strings, so a swapped pair would compile
// without a warning.
Vendor TFormVendor::buildEdited() const
{
    const Address address(edtUlica->text(), edtNrDomu->text(), edtNrLokalu->text(),
                          edtKod->text(), cbbMiejscowosc->currentText(), edtGmina->text(),
                          edtPowiat->text(), cbbWojewodztwo->currentText(), edtCountry->text(),
                          countryCodeToSave(!m_vendor->getIdent().isEmpty(), *m_vendor->getAddress()),
                          chkMiejsceWystawienia->isChecked(), edtMiejsceWystawienia->text());
    const IdentityCard card(edtNr_dowodu->text(), dtpDataOfIssueIdCard->dateText(),
                            edtDowod_wydawca->text());
    // Two values come from the stored seller: the note, which has no field here and would
    // otherwise be lost, and the identifier the seller had when loaded, which is empty for a new
    // one. An empty port becomes 0.
    return Vendor(edtIdent->text(), cbbNumeracja->currentText(), edtNip->text(), address, card,
                  edtNazwisko->text(), edtNazwisko2->text(), edtNazwisko3->text(),
                  edtNazwisko4->text(), memoText(edtFirma), edtTelefon->text(), edtFaks->text(),
                  edtEmail->text(), edtRegon->text(), edtWWW->text(), edtPesel->text(),
                  edtSerwer->text(), edtPort->text().toInt(), m_logo, checkLogo->isChecked(),
                  m_signature, checkPodpis->isChecked(), checkTlo->isChecked(),
                  edtNadawca->text(), edtTemat[0]->text(), memoText(edtTresc[0]),
                  edtTemat[1]->text(), memoText(edtTresc[1]), edtTemat[2]->text(),
                  memoText(edtTresc[2]), edtTemat[3]->text(), memoText(edtTresc[3]),
                  chkKonto->isChecked(), m_mainBank, m_foreignBank, chkTwoAccounts->isChecked(),
                  chkDomyslnyDokument->isChecked() ? cbbDomyslnyDokument->currentText()
                                                   : QString(),
                  m_vendor->getNote(), m_vendor->getIdent());
}

// Returning true means that the save may go on, not that a file was written. When the identifier
// belongs to another seller nothing is written and m_backgroundChanged stays set, so the next OK
// tries again once the identifier is corrected.
bool TFormVendor::writeBackground()
{
    const QString ident = edtIdent->text();
    // Another seller's identifier: the save refuses it (message 77), and that
    // seller's background must stay as it is.
    if (ident != m_vendor->getIdent() && Vendor::exists(ident, false))
        return true;
    const QString path = Vendor::backgroundFilePath(ident);
    if (path.isEmpty() || !savePicture(m_background, path, "BMP")) {
        showMessageText(MessageType::Error,
                        QStringLiteral("Nie można zapisać obrazu tła sprzedawcy."));
        return false;
    }
    // Cleared only after a successful write, so a failed one is repeated on the next OK, while a
    // save refused later does not cause the same file to be written twice.
    m_backgroundChanged = false;
    return true;
}

// Goes from the checks that need only the form to those that need the server, and writes last.
// Each early return leaves the dialog open with the entries intact.
void TFormVendor::btnOKClick()
{
    if (!identifierGiven())
        return;
    if (!requireControlText(cbbNumeracja, 52))
        return;
    // Only informs the user; the save continues afterwards. Without an ini file the announcement
    // is left out.
    if (!hasRequiredData() && m_iniFile)
        showAnnouncement(this, 1, m_iniFile);
    // A silent server would hold the save without end: it is told, nothing is
    // written and the editor stays open for another "OK".
    if (!mainServerAnswersForRoad())
        return;
    Vendor edited = buildEdited();
    // The background goes first, so if its file cannot be written the record is not saved either
    // and the user can try again.
    if (m_backgroundChanged && !writeBackground())
        return;
    // A replaced logo or signature counts as a change by itself; otherwise differs() compares the
    // stored seller with the edited one. The dialog closes only when saveEdited succeeds.
    if (saveEdited(edited, *m_vendor, m_picturesChanged ? 1 : m_vendor->differs(edited)))
        accept();
}

// Opens the form without loading anything, so the seller starts from the constructor's defaults
// and an empty stored identifier.
bool showVendorAddDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                         IPostCodes *postCodes, IIniFile *iniFile, QString &identifier)
{
    TFormVendor form(owner, colors, configuration, postCodes, iniFile, identifier);
    return form.exec() == QDialog::Accepted;
}

bool showVendorEditDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                          IPostCodes *postCodes, IIniFile *iniFile, QString &identifier)
{
    TFormVendor form(owner, colors, configuration, postCodes, iniFile, identifier);
    // The form is not shown when the seller cannot be read. The caller gets false, the same result
    // as for a cancelled edit.
    if (!form.loadVendor(identifier))
        return false;
    return form.exec() == QDialog::Accepted;
}
