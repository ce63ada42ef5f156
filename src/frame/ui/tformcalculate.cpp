/*
 * Runs a small window that turns a net price into a gross one or back at a chosen VAT rate,
 * divides a total by a unit value, and starts the system's calculator program. The selected radio
 * button decides the direction of the price calculation, and its click handler leaves just the
 * matching field open for input. Enter, a change of the rate and the loss of focus lead to the
 * same two calculation methods, which read the fields and write the result back as text.
 * showCalculator finds or creates the window, then hands it the colours and the precision before
 * showing it.
 */
#include "tformcalculate.h"

#include "colors.h"

#include <frame/amounts.h>
#include <frame/desktopcalculator.h>
#include <frame/inifile.h>
#include <frame/logging.h>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

// The pointers are kept without ownership, so the settings and the log must outlive the window.
// iniFile is dereferenced without a check and must not be null; logging may be null.
TFormCalculate::TFormCalculate(QWidget *owner, IIniFile *iniFile, ILogging *logging)
    : QDialog(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                             | Qt::WindowCloseButtonHint)
    , m_iniFile(iniFile)
    , m_logging(logging)
{
    setObjectName(QStringLiteral("FormCalculate"));
    setWindowTitle(QStringLiteral("Błyskawiczne kalkulacje"));
    setFont(QFont(QStringLiteral("Tahoma")));

    auto *prices = new QGroupBox(QStringLiteral(" Kalkulator cen (brutto / netto) "), this);
    prices->setObjectName(QStringLiteral("GroupBox1"));
    rbNetto = new QRadioButton(QStringLiteral("Netto"), prices);
    rbNetto->setObjectName(QStringLiteral("rbNetto"));
    // setChecked does not emit clicked, so rbNettoClick does not prepare this starting state. That
    // is why edtBrutto is disabled by hand below, to match the direction chosen here.
    rbNetto->setChecked(true);
    edtNetto = new QLineEdit(prices);
    edtNetto->setObjectName(QStringLiteral("edtNetto"));
    rbBrutto = new QRadioButton(QStringLiteral("Brutto"), prices);
    rbBrutto->setObjectName(QStringLiteral("rbBrutto"));
    edtBrutto = new QLineEdit(prices);
    edtBrutto->setObjectName(QStringLiteral("edtBrutto"));
    edtBrutto->setEnabled(false);
    cbbStawkaVat = new QComboBox(prices);
    cbbStawkaVat->setObjectName(QStringLiteral("cbbStawkaVat"));
    cbbStawkaVat->setEditable(true);
    cbbStawkaVat->addItems({QStringLiteral("4,8"), QStringLiteral("5"), QStringLiteral("5,2"),
                            QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                            QStringLiteral("13,5"), QStringLiteral("19"), QStringLiteral("20"),
                            QStringLiteral("23")});
    cbbStawkaVat->setCurrentText(QStringLiteral("23"));
    auto *rateLabel = new QLabel(QStringLiteral("Stawka VAT"), prices);
    rateLabel->setBuddy(cbbStawkaVat);
    auto *priceLayout = new QGridLayout(prices);
    priceLayout->addWidget(rbNetto, 0, 0);
    priceLayout->addWidget(edtNetto, 0, 1);
    priceLayout->addWidget(rbBrutto, 1, 0);
    priceLayout->addWidget(edtBrutto, 1, 1);
    priceLayout->addWidget(rateLabel, 2, 0);
    priceLayout->addWidget(cbbStawkaVat, 2, 1);

    auto *quantity = new QGroupBox(QStringLiteral(" Wyliczanie ilości "), this);
    quantity->setObjectName(QStringLiteral("GroupBox2"));
    const auto field = [quantity](const char *name) {
        auto *edit = new QLineEdit(quantity);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    edtCalkowita = field("edtCalkowita");
    edtJednostkowa = field("edtJednostkowa");
    edtIlosc = field("edtIlosc");
    edtIlosc->setEnabled(false);
    btnCalc = new QPushButton(QStringLiteral("Kalkulator"), quantity);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnCalc->setFlat(true);
    // An auto-default button would be pressed by Enter in a field, and the calculator program
    // would start instead of just the calculation.
    btnCalc->setAutoDefault(false);
    btnCalc->setMinimumSize(80, 60);
    auto *quantityLayout = new QGridLayout(quantity);
    const std::pair<const char *, QLineEdit *> rows[] = {{"Wartość całkowita", edtCalkowita},
                                                         {"Wartość jednostkowa", edtJednostkowa},
                                                         {"Ilość towaru", edtIlosc}};
    int row = 0;
    for (const auto &[caption, edit] : rows) {
        // The captions are char strings with Polish letters, so they have to be decoded as UTF-8.
        auto *label = new QLabel(QString::fromUtf8(caption), quantity);
        label->setBuddy(edit);
        quantityLayout->addWidget(label, row, 0);
        quantityLayout->addWidget(edit, row, 1);
        ++row;
    }
    quantityLayout->addWidget(btnCalc, 0, 2, 3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prices);
    layout->addWidget(quantity);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The button is enabled or disabled once, for the life of the window, from what the lookup
    // finds now.
    const QString program = desktopCalculatorProgram(*m_iniFile);
    btnCalc->setEnabled(!program.isEmpty());
    if (program.isEmpty())
        btnCalc->setToolTip(QStringLiteral("Nie znaleziono kalkulatora systemowego."));

    // The rate and the quantity result are watched for their colour alone; for the other four
    // fields eventFilter also calculates.
    for (QWidget *control : {static_cast<QWidget *>(edtNetto), static_cast<QWidget *>(edtBrutto),
                             static_cast<QWidget *>(cbbStawkaVat),
                             static_cast<QWidget *>(edtCalkowita),
                             static_cast<QWidget *>(edtJednostkowa),
                             static_cast<QWidget *>(edtIlosc)})
        control->installEventFilter(this);
    connect(edtNetto, &QLineEdit::returnPressed, this, &TFormCalculate::calculatePrice);
    connect(edtBrutto, &QLineEdit::returnPressed, this, &TFormCalculate::calculatePrice);
    // Connected after the rate was preset to 23, so building the window starts no calculation.
    // Later each keystroke counts: typing 23 into an empty box calculates with 2 and then with 23.
    // Neither calculation method changes the rate, so the signal cannot loop.
    connect(cbbStawkaVat, &QComboBox::editTextChanged, this, &TFormCalculate::calculatePrice);
    connect(edtCalkowita, &QLineEdit::returnPressed, this, &TFormCalculate::calculateQuantity);
    connect(edtJednostkowa, &QLineEdit::returnPressed, this,
            &TFormCalculate::calculateQuantity);
    connect(rbNetto, &QRadioButton::clicked, this, &TFormCalculate::rbNettoClick);
    connect(rbBrutto, &QRadioButton::clicked, this, &TFormCalculate::rbBruttoClick);
    connect(btnCalc, &QPushButton::clicked, this, &TFormCalculate::btnCalcClick);
}

void TFormCalculate::calculatePrice()
{
    try {
        const QString rate = cbbStawkaVat->currentText();
        if (rbNetto->isChecked()) {
            // The input is formatted first and then read back from the field, so the result
            // belongs to the amount the user sees. m_precision applies to the typed price, while
            // the result is asked for with 2. For example, 100 net at 23 gives 123 gross.
            edtNetto->setText(formatMoneyText(edtNetto->text(), m_precision));
            edtBrutto->setText(grossFromNetText(edtNetto->text(), rate, 2));
        } else {
            edtBrutto->setText(formatMoneyText(edtBrutto->text(), m_precision));
            edtNetto->setText(netFromGrossText(edtBrutto->text(), rate, 2));
        }
    } catch (const std::exception &e) {
        // Qt does not support exceptions leaving a slot or an event handler, so a failure ends in
        // the log. The result was not set in that case and its field keeps the earlier text.
        errorLine("calculatePrice", QString::fromUtf8(e.what()));
    }
}

void TFormCalculate::calculateQuantity()
{
    try {
        // The unit value goes first and the total second: a unit value of 25 and a total of 100
        // make a quantity of 4.
        edtIlosc->setText(quotientText(edtJednostkowa->text(), edtCalkowita->text()));
    } catch (const std::exception &e) {
        errorLine("calculateQuantity", QString::fromUtf8(e.what()));
    }
}

void TFormCalculate::rbNettoClick()
{
    // The field is enabled before it gets the focus, because a disabled widget cannot take it.
    edtNetto->setEnabled(true);
    edtBrutto->setEnabled(false);
    edtNetto->setFocus();
}

void TFormCalculate::rbBruttoClick()
{
    edtBrutto->setEnabled(true);
    edtNetto->setEnabled(false);
    edtBrutto->setFocus();
}

void TFormCalculate::btnCalcClick()
{
    // The program is looked up again at each click, so a changed setting is followed without
    // building the window anew.
    QString error;
    if (!startDesktopCalculator(desktopCalculatorProgram(*m_iniFile), &error))
        errorLine("btnCalcClick", error);
}

// Leaving a price or quantity field recalculates before the field loses its colour.
bool TFormCalculate::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    // The colours arrive through setColors after construction and may be null; then the fields are
    // just not coloured.
    if (control && event->type() == QEvent::FocusIn) {
        if (m_colors)
            m_colors->onEnter(control);
    } else if (control && event->type() == QEvent::FocusOut) {
        if (control == edtNetto || control == edtBrutto)
            calculatePrice();
        else if (control == edtCalkowita || control == edtJednostkowa)
            calculateQuantity();
        if (m_colors)
            m_colors->onExit(control);
    }
    // The event is passed on, so the field still does its own focus handling, such as showing the
    // cursor.
    return QDialog::eventFilter(watched, event);
}

void TFormCalculate::errorLine(const char *method, const QString &message) const
{
    // Without a log the message is dropped. A failed price calculation is logged as the prefix,
    // then "calculatePrice", a space and the message.
    if (m_logging)
        m_logging->error(QStringLiteral("CommonCode\\form\\Calculate TFormCalculate::")
                         + QLatin1String(method) + QLatin1Char(' ') + message);
}

TFormCalculate *showCalculator(QWidget *owner, IIniFile *iniFile, ILogging *logging,
                               IColors *colors, int precision)
{
    // The empty name matches a child of any name, so the type alone decides. The search stops at
    // direct children, so a calculator that belongs to a nested window is not taken. Without an
    // owner there is nothing to search and each call creates a new window.
    TFormCalculate *form = owner ? owner->findChild<TFormCalculate *>(
                                           QString(), Qt::FindDirectChildrenOnly)
                                 : nullptr;
    if (!form)
        form = new TFormCalculate(owner, iniFile, logging);
    // Set at each call, because a window found again still holds the values of its previous
    // opening. iniFile and logging count just when the window is created.
    form->setColors(colors);
    form->setPrecision(precision);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
