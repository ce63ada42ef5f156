/*
 * Shows the entry form of a warranty card and, on preview or print, builds a new card from
 * whatever the fields hold at that moment. Choosing a seller loads it into the one Vendor the
 * window owns; every card is given that object, while the other values are read from the widgets.
 * The constructor loads the initially selected seller before any button is connected. A failed
 * output is logged and the form stays open with its contents.
 */
#include "tformgwarancja.h"

#include "dialogparts.h"

#include <auxdocs/gwarancja.h>
#include <frame/logging.h>
#include <frame/ui/colors.h>
#include <frame/ui/windowfocuscolours.h>
#include <masterdata/address.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Tab moves on to the next field instead of being typed, so the form can be walked through with
// the keyboard.
QPlainTextEdit *memo(const char *name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setTabChangesFocus(true);
    edit->setMaximumHeight(70);
    return edit;
}

} // namespace

// The seller is let go through release(), not delete. As the deleter is a plain function pointer,
// the header can hold the pointer with Vendor only declared.
TFormGwarancja::TFormGwarancja(QWidget *owner, const QString &goodsName)
    : QDialog(owner)
    , m_seller(new Vendor, [](Vendor *seller) { seller->release(); })
{
    setObjectName(QStringLiteral("FormGwarancja"));
    setWindowTitle(QStringLiteral("Karta Gwarancyjna"));
    WindowFocusColours::watch(this, getColors());
    cbSprzedawca = new QComboBox(this);
    cbSprzedawca->setObjectName(QStringLiteral("cbSprzedawca"));
    dtDataSprzedazy = datePicker("dtDataSprzedazy", this);
    dtDataWystawienia = datePicker("dtDataWystawienia", this);
    edtNumerDokumentu = lineEdit("edtNumerDokumentu", this);
    edtMiejscWystawienia = lineEdit("edtMiejscWystawienia", this);
    edtNumerFabryczny = lineEdit("edtNumerFabryczny", this);
    cbOkres = new QComboBox(this);
    cbOkres->setObjectName(QStringLiteral("cbOkres"));
    cbOkres->setEditable(true);
    // A period typed by hand goes to the card through currentText(), but Enter does not add it to
    // the list.
    cbOkres->setInsertPolicy(QComboBox::NoInsert);
    cbOkres->addItems({QStringLiteral("1 miesiąc"), QStringLiteral("2 miesiące"),
                       QStringLiteral("3 miesiące"), QStringLiteral("6 miesięcy"),
                       QStringLiteral("12 miesięcy "), QStringLiteral("2 lata"),
                       QStringLiteral("3 lata"), QStringLiteral("5 lat")});
    // Adding items to an empty combo selects the first one. Without this reset an untouched form
    // would print "1 miesiąc" as the period.
    cbOkres->setCurrentIndex(-1);
    cbOkres->setEditText(QString());
    edtNazwaTowaruUslugi = memo("edtNazwaTowaruUslugi", this);
    edtNazwaTowaruUslugi->setPlainText(goodsName);
    mUwagi = memo("mUwagi", this);
    btnPodglad = dialogButton("btnPodglad", QStringLiteral("Podgląd"), this);
    btnDrukujSmall = dialogButton("btnDrukujSmall", QStringLiteral("Druk"), this);
    pnlbtnAnuluj = dialogButton("pnlbtnAnuluj", QStringLiteral("Anuluj"), this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Sprzedawca"), cbSprzedawca);
    fields->addRow(QStringLiteral("Data sprzedaży"), dtDataSprzedazy);
    fields->addRow(QStringLiteral("Data wystawienia"), dtDataWystawienia);
    fields->addRow(QStringLiteral("Numer dokumentu sprzedaży"), edtNumerDokumentu);
    fields->addRow(QStringLiteral("Miejsce wystawienia"), edtMiejscWystawienia);
    fields->addRow(QStringLiteral("Numer fabryczny"), edtNumerFabryczny);
    fields->addRow(QStringLiteral("Okres gwarancji"), cbOkres);
    fields->addRow(QStringLiteral("Nazwa towaru"), edtNazwaTowaruUslugi);
    fields->addRow(QStringLiteral("Uwagi"), mUwagi);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnPodglad, btnDrukujSmall, pnlbtnAnuluj})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    {
        ComboChoiceList sellers(cbSprzedawca);
        Vendor::fillComboBox(sellers, false);
    }
    // Filling the combo does not emit textActivated, and the connection is made only below, so the
    // seller selected at the start is loaded by a direct call.
    sellerChanged(cbSprzedawca->currentText());
    dtDataSprzedazy->setDate(currentDate());
    dtDataWystawienia->setDate(currentDate());

    connect(cbSprzedawca, &QComboBox::textActivated, this, &TFormGwarancja::sellerChanged);
    connect(btnPodglad, &QPushButton::clicked, this, [this] { output(0); });
    connect(btnDrukujSmall, &QPushButton::clicked, this, [this] { output(1); });
    connect(pnlbtnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TFormGwarancja::~TFormGwarancja() = default;

// Loads into a local object first, so a failed load leaves the previous seller and the place of
// issue as they were. A successful one overwrites a place typed by hand.
void TFormGwarancja::sellerChanged(const QString &ident)
{
    Vendor loaded;
    if (!loaded.load(ident, true))
        return;
    *m_seller = loaded;
    edtMiejscWystawienia->setText(m_seller->getAddress()->getTown(true));
}

// The window keeps ownership of the seller it passes. The two dates stand side by side with the
// same type, issue before sale, so swapping them would still compile.
std::unique_ptr<gwarancja> TFormGwarancja::makeCard() const
{
    return std::make_unique<gwarancja>(
        m_seller.get(), edtNumerDokumentu->text(), edtNumerFabryczny->text(),
        edtMiejscWystawienia->text(), cbOkres->currentText(),
        edtNazwaTowaruUslugi->toPlainText(), dtDataWystawienia->date(), dtDataSprzedazy->date(),
        mUwagi->toPlainText());
}

// Mode 0 previews and 1 prints. The card is rebuilt on each click and lives only for the one
// statement. Exceptions stop here, because they must not leave a slot called by Qt; the logged
// text names the button by the mode.
void TFormGwarancja::output(int mode)
{
    try {
        makeCard()->prepare(mode);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\FormGwarancja TFormGwarancja::")
                           + (mode == 0 ? QStringLiteral("btnPodgladClick ")
                                        : QStringLiteral("btnDrukujSmallClick "))
                           + QString::fromUtf8(e.what()));
    }
}

// Returns only after the window is closed. The goods name is just the starting text of its field
// and can be edited before printing.
void showWarrantyCard(QWidget *owner, const QString &goodsName)
{
    TFormGwarancja window(owner, goodsName);
    window.exec();
}
