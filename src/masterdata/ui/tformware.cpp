/*
 * Runs the modal editor for one goods record: the controls are built in code, filled from a loaded
 * record, checked, and written back on OK. The openers at the end go through runWare, which loads
 * before exec, because setVisible picks the goods or package view from the loaded quantity before
 * the window appears. While the dialog is open the control texts are the working copy, and m_goods
 * keeps the record as loaded, so that btnOkClick can tell what changed. m_priceMode says which
 * price is typed; recalculatePrices works out the pair when the user leaves a price, picks a rate
 * or switches sides.
 */
#include "tformware.h"

#include "combochoicelist.h"
#include "editorwidgets.h"
#include "fieldevents.h"
#include "memotext.h"

#include <database/serverroad.h>
#include <frame/configurablelist.h>
#include <frame/configuration.h>
#include <frame/textconversions.h>
#include <frame/ui/colors.h>
#include <frame/ui/configurablelistcontrols.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/editorrules.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace EditorWidgets;

namespace {

// The controls are created as children of the dialog; setLayout then moves those held by the
// layout under the new panel. That is why hiding a panel in layoutPanels hides its controls too.
// The side margins of 8 also fix the inner width that layoutPanels counts with.
QWidget *panel(QWidget *parent, QLayout *layout)
{
    auto *result = new QWidget(parent);
    layout->setContentsMargins(8, 4, 8, 4);
    result->setLayout(layout);
    return result;
}

// The validator restrains typing only: texts set from code pass unchecked. The patterns used here
// also accept an empty text and a lone "-", so whoever reads the field has to cope with both.
void numbersOnly(QLineEdit *edit, const QString &pattern)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

// A function-local static is built on first use, so a source can be installed at any point of the
// start-up. Until then it is an empty function, which buildControls tests for.
WareFieldCaptionSource &fieldCaptionSource()
{
    static WareFieldCaptionSource source;
    return source;
}

} // namespace

// Editors already open keep their captions, since buildControls reads the source once for each
// dialog.
void setWareFieldCaptions(WareFieldCaptionSource source)
{
    fieldCaptionSource() = std::move(source);
}

// identOut is kept as a reference, so the caller's string must outlive the dialog; it is written
// only after a successful save. The controls must exist before wireEvents connects them. Price
// mode 0 needs no call to choosePriceSide, because buildControls already leaves the net side
// checked and the gross field disabled.
TFormWare::TFormWare(QWidget *owner, QString &identOut, const IConfigurableList &vatRates,
                     int priceMode, IConfiguration *configuration, IColors *colors)
    : QDialog(owner),
      m_goods(new towar),
      m_identOut(identOut),
      m_configuration(configuration ? configuration : getConfiguration()),
      m_colors(colors ? colors : getColors()),
      m_events(new FieldEvents(this)),
      m_priceMode(priceMode)
{
    buildControls(vatRates);
    wireEvents();
    // Bills show the net price alone (as "Cena"), so it is the typed side and
    // the hidden gross follows it; else the gross would stay 0.
    if (m_configuration->editionType() == 1)
        m_priceMode = 0;
    else if (priceMode == 1)
        choosePriceSide(1);
}

TFormWare::~TFormWare()
{
    m_goods->release();
}

void TFormWare::buildControls(const IConfigurableList &vatRates)
{
    setWindowTitle(QStringLiteral("Towary"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // Set before any control is made: the children inherit this font, and the memo heights below
    // are computed from its line spacing.
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    edtIdent = edit(this, 100);
    rdGoods = new QRadioButton(QStringLiteral("towar/usługa"), this);
    rdPackage = new QRadioButton(QStringLiteral("opakowanie zbiorcze"), this);
    // These two have no button group: radio buttons under one parent exclude each other, and the
    // layout puts both into typeGroup.
    rdGoods->setChecked(true);
    auto *typeGroup = new QGroupBox(QStringLiteral("Typ"), this);
    auto *typeLayout = new QHBoxLayout(typeGroup);
    typeLayout->addWidget(rdGoods);
    typeLayout->addWidget(rdPackage);
    auto *identLayout = new QVBoxLayout;
    identLayout->addWidget(label(QStringLiteral("Identyfikator"), this, true));
    identLayout->addWidget(edtIdent);
    identLayout->addWidget(typeGroup);
    panelIdent = panel(this, identLayout);

    edtName = new QPlainTextEdit(this);
    // Without this, Tab would be typed into the text instead of moving on to the next field.
    edtName->setTabChangesFocus(true);
    // Room for three lines plus 12 pixels: with a line spacing of 13 that is 3 * 13 + 12 = 51.
    edtName->setFixedHeight(3 * edtName->fontMetrics().lineSpacing() + 12);
    limitMemo(edtName, 1000);
    auto *nameLayout = new QVBoxLayout;
    nameLayout->addWidget(label(QStringLiteral("Nazwa towaru lub usługi"), this));
    nameLayout->addWidget(edtName);
    panelName = panel(this, nameLayout);

    cbbPackageContent = new QComboBox(this);
    ComboChoiceList contents(cbbPackageContent);
    towar::fillComboBox(contents, QStringLiteral("--wszystkie--"), true);
    edtPackageContentQuantity = edit(this);
    numbersOnly(edtPackageContentQuantity, QStringLiteral("-?\\d*"));
    auto *packageLayout = new QGridLayout;
    packageLayout->addWidget(label(QStringLiteral("Towar"), this, true), 0, 0);
    packageLayout->addWidget(label(QStringLiteral("Ilość sztuk"), this, true), 0, 1);
    packageLayout->addWidget(cbbPackageContent, 1, 0);
    packageLayout->addWidget(edtPackageContentQuantity, 1, 1);
    packageLayout->setColumnStretch(0, 2);
    packageLayout->setColumnStretch(1, 1);
    panelPackage = panel(this, packageLayout);

    edtCode = edit(this, 100);
    edtPKWiU = edit(this, 20);
    edtClass = edit(this, 10);
    edtAmount = edit(this, 10);
    edtAmount->setText(QStringLiteral("szt."));
    const WareFieldCaptionSource &captionSource = fieldCaptionSource();
    const WareFieldCaptions captions = captionSource ? captionSource() : WareFieldCaptions();
    lblPKWiU = label(captions.pkwiu, this);
    lblAmount = label(captions.unit, this);
    auto *details = new QGridLayout;
    details->addWidget(label(QStringLiteral("Kod"), this), 0, 0);
    details->addWidget(lblPKWiU, 0, 1);
    details->addWidget(edtCode, 1, 0);
    details->addWidget(edtPKWiU, 1, 1);
    details->addWidget(label(QStringLiteral("Klasa lub jakość"), this), 2, 0);
    details->addWidget(lblAmount, 2, 1);
    details->addWidget(edtClass, 3, 0);
    details->addWidget(edtAmount, 3, 1);
    panelDetails = panel(this, details);

    chkWarehouse = new QCheckBox(QStringLiteral("Magazyn"), this);
    edtWarehouse = edit(this);
    edtMinQuantity = edit(this);
    // Accepts whole and decimal numbers with either separator, such as "12", "-3,5" or "4.".
    numbersOnly(edtWarehouse, QStringLiteral("-?\\d*([.,]\\d*)?"));
    numbersOnly(edtMinQuantity, QStringLiteral("-?\\d*([.,]\\d*)?"));
    // Matches the unchecked box. Its toggled signal comes only with a change, so the starting
    // state has to be set by hand.
    edtWarehouse->setEnabled(false);
    edtMinQuantity->setEnabled(false);
    auto *stock = new QGridLayout;
    stock->addWidget(chkWarehouse, 0, 0);
    stock->addWidget(label(QStringLiteral("Minimum"), this), 0, 1);
    stock->addWidget(edtWarehouse, 1, 0);
    stock->addWidget(edtMinQuantity, 1, 1);
    panelStock = panel(this, stock);

    rbNet = new QRadioButton(this);
    rbGross = new QRadioButton(this);
    rbNet->setChecked(true);
    // The group keeps the two sides exclusive whatever parent the layouts give the buttons.
    auto *sides = new QButtonGroup(this);
    sides->addButton(rbNet);
    sides->addButton(rbGross);
    lblNet = label(QStringLiteral("Wartość netto"), this);
    lblGross = label(QStringLiteral("Brutto"), this);
    edtNet = edit(this);
    edtGross = edit(this);
    edtGross->setEnabled(false);
    selectAllOnMouseEntry(edtNet);
    selectAllOnMouseEntry(edtGross);
    lblVatRate = label(QStringLiteral("Stawka VAT"), this);
    cbbVatRate = new QComboBox(this);
    cbbVatRate->addItems({"0", "4,8", "5", "5,2", "7", "8", "9", "13,5", "19", "20", "23", "zw.",
                          "nd.", "np."});
    cbbVatRate->setCurrentText(QStringLiteral("23"));
    fillComboBox(vatRates, cbbVatRate);
    edtDescription = new QPlainTextEdit(this);
    edtDescription->setTabChangesFocus(true);
    edtDescription->setFixedHeight(2 * edtDescription->fontMetrics().lineSpacing() + 12);
    limitMemo(edtDescription, 250);
    auto *prices = new QGridLayout;
    auto *netHead = new QHBoxLayout;
    netHead->addWidget(rbNet);
    netHead->addWidget(lblNet, 1);
    auto *grossHead = new QHBoxLayout;
    grossHead->addWidget(rbGross);
    grossHead->addWidget(lblGross, 1);
    prices->addLayout(netHead, 0, 0);
    prices->addLayout(grossHead, 0, 1);
    prices->addWidget(lblVatRate, 0, 2);
    prices->addWidget(edtNet, 1, 0);
    prices->addWidget(edtGross, 1, 1);
    prices->addWidget(cbbVatRate, 1, 2);
    prices->addWidget(label(QStringLiteral("Opis"), this), 2, 0, 1, 3);
    prices->addWidget(edtDescription, 3, 0, 1, 3);
    panelPrices = panel(this, prices);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    // A click on OK leaves the focus in the field being edited, so that field is not left by the
    // click. btnOkClick therefore recalculates the prices itself before it reads them.
    btnOk->setFocusPolicy(Qt::NoFocus);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnOk, btnCancel}) {
        // A focused auto-default button would take Enter as its own click. With this off, Enter
        // pressed on "Anuluj" reaches keyPressEvent and means OK.
        button->setAutoDefault(false);
        button->setFixedSize(140, 30);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    panelButtons = panel(this, buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    for (QWidget *part : {panelIdent, panelName, panelPackage, panelDetails, panelStock,
                          panelPrices, panelButtons})
        layout->addWidget(part);
    // Ties the window to the layout's size hint, so it shrinks and grows as layoutPanels hides and
    // shows panels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget *part : {panelIdent, panelName, panelPackage, panelDetails, panelStock,
                          panelPrices, panelButtons})
        part->setFixedWidth(325);
}

// The choice of signal matters. clicked and activated come from the user only, so setting a radio
// button or a combo box from code starts no handler; toggled also comes from code.
void TFormWare::wireEvents()
{
    for (QWidget *field : QList<QWidget *>{edtIdent, edtName, edtPackageContentQuantity,
                                           edtCode, edtPKWiU, edtClass, edtAmount, edtWarehouse,
                                           edtMinQuantity, edtNet, edtGross, edtDescription})
        m_events->highlight(field, m_colors);
    m_events->onExit(edtNet, [this] { recalculatePrices(); });
    m_events->onExit(edtGross, [this] { recalculatePrices(); });
    connect(rbNet, &QRadioButton::clicked, this, [this] { choosePriceSide(0); });
    connect(rbGross, &QRadioButton::clicked, this, [this] { choosePriceSide(1); });
    connect(rdGoods, &QRadioButton::clicked, this, &TFormWare::layoutPanels);
    connect(rdPackage, &QRadioButton::clicked, this, &TFormWare::layoutPanels);
    connect(cbbVatRate, &QComboBox::activated, this, &TFormWare::recalculatePrices);
    connect(cbbPackageContent, &QComboBox::activated, this, &TFormWare::cbbPackageContentChange);
    // toggled, not clicked, so that loadGoods enables both stock fields just by checking the box.
    connect(chkWarehouse, &QCheckBox::toggled, this, [this](bool on) {
        edtWarehouse->setEnabled(on);
        edtMinQuantity->setEnabled(on);
    });
    connect(btnOk, &QPushButton::clicked, this, &TFormWare::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Brings the radio buttons, the enabled field and m_priceMode into step. The field is enabled
// before it is focused, since a disabled control cannot take the focus, and the mode is set before
// the recalculation that depends on it.
void TFormWare::choosePriceSide(int mode)
{
    const bool gross = mode == 1;
    (gross ? rbGross : rbNet)->setChecked(true);
    edtNet->setEnabled(!gross);
    edtGross->setEnabled(gross);
    m_priceMode = mode;
    focusControl(gross ? edtGross : edtNet);
    recalculatePrices();
}

// Both texts are written back, the typed one as well, in the form EditorRules returns them. Called
// from the handlers, after loading and once more before saving.
void TFormWare::recalculatePrices()
{
    const EditorRules::PriceTexts prices = EditorRules::recalculatePrices(
            m_priceMode, rbGross->isChecked(), {edtNet->text(), edtGross->text()},
            cbbVatRate->currentText());
    edtNet->setText(prices.net);
    edtGross->setText(prices.gross);
}

// An exact search decides. If the list lacks "22", a record with that rate gets it appended and
// selected, in this dialog's combo box only. An empty rate is not appended; unless the list has an
// empty entry, the search gives -1 and nothing is selected.
void TFormWare::selectVat(const QString &rate)
{
    const QSignalBlocker blocker(cbbVatRate);
    // A stored rate the list no longer offers is shown and kept as it is,
    // never saved as an empty rate.
    if (!rate.isEmpty() && cbbVatRate->findText(rate, Qt::MatchExactly) < 0)
        cbbVatRate->addItem(rate);
    cbbVatRate->setCurrentIndex(cbbVatRate->findText(rate, Qt::MatchExactly));
}

// Fills the controls from the stored record; when it cannot be loaded they are left untouched.
// Call it before the dialog is shown, as setVisible reads the quantity set here to choose the
// view.
bool TFormWare::loadGoods(const QString &ident)
{
    if (!m_goods->load(ident, false))
        return false;
    const towar &g = *m_goods;
    edtIdent->setText(g.getIdent());
    setMemoText(edtName, g.getName());
    edtCode->setText(g.getCode());
    edtAmount->setText(g.getUnit());
    edtClass->setText(g.getQualityClass());
    edtPKWiU->setText(g.getPkwiu());
    edtNet->setText(EditorRules::generalNumberText(g.getNetPrice()));
    edtGross->setText(EditorRules::generalNumberText(g.getGrossPrice()));
    selectVat(g.getVatRate());
    setMemoText(edtDescription, g.getDescription());
    // A count of 1 is a single goods, so the quantity field stays empty. For a package whose
    // content is not in the list, findText gives -1 and the combo box ends with no selection.
    if (g.getPackageCount() > 1) {
        edtPackageContentQuantity->setText(QString::number(g.getPackageCount()));
        cbbPackageContent->setCurrentIndex(
                cbbPackageContent->findText(g.getPackageContent(), Qt::MatchExactly));
    }
    // A negative minimum marks goods without stock keeping: -1 leaves the box unchecked, while 0
    // checks it and enables both fields.
    if (g.getMinimum() >= 0) {
        chkWarehouse->setChecked(true);
        edtWarehouse->setText(EditorRules::generalNumberText(g.getStock()));
        edtMinQuantity->setText(EditorRules::generalNumberText(g.getMinimum()));
    }
    // Comes last because it needs both prices and the VAT rate in place.
    recalculatePrices();
    return true;
}

// Clearing the loaded identifier makes btnOkClick treat the record as new: it passes an empty
// previous identifier to the save and adds the result to the groups. The field itself still shows
// the source's identifier for the user to change.
bool TFormWare::loadCopy(const QString &ident)
{
    if (!loadGoods(ident))
        return false;
    m_goods->setIdent(QString());
    return true;
}

bool TFormWare::isPackage() const
{
    return rdPackage->isChecked();
}

// The panels, and with them the dialog's size, are settled before the window is made and
// placed: the dialog is centred on its owner with the size it has then, and a size changed
// while it is being shown leaves it where the window manager puts it.
void TFormWare::setVisible(bool visible)
{
    // Only the change from hidden to shown settles the view. setChecked does not emit clicked, so
    // layoutPanels has to be called here explicitly.
    if (visible && !isVisible()) {
        (EditorRules::isPackageCount(edtPackageContentQuantity->text()) ? rdPackage : rdGoods)
                ->setChecked(true);
        layoutPanels();
    }
    QDialog::setVisible(visible);
}

void TFormWare::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done after the base class has handled the event. It also takes the focus back from a price
    // field that choosePriceSide may have focused during construction.
    edtIdent->setFocus(Qt::OtherFocusReason);
}

// Shows the panels that fit the chosen type: a package needs only its content and quantity, goods
// the name, details and prices, and stock only in warehouse mode. The identifier and button panels
// are never hidden. Runs before each showing and on each click on a type, so its steps must bear
// repetition.
void TFormWare::layoutPanels()
{
    for (QWidget *part : {panelName, panelPackage, panelDetails, panelStock, panelPrices})
        part->hide();
    if (!isPackage()) {
        panelName->show();
        panelDetails->show();
        panelPrices->show();
        if (towar::isWarehouseMode()) {
            panelStock->show();
            edtWarehouse->setEnabled(chkWarehouse->isChecked());
            edtMinQuantity->setEnabled(chkWarehouse->isChecked());
        }
    } else {
        panelPackage->show();
    }
    panelButtons->show();
    if (m_configuration->editionType() == 1) {
        // Bills show one price and carry no VAT.
        if (cbbVatRate->findText(QStringLiteral("0")) < 0)
            cbbVatRate->insertItem(0, QStringLiteral("0"));
        selectVat(QStringLiteral("0"));
        for (QWidget *hidden : QList<QWidget *>{cbbVatRate, lblVatRate, edtGross, rbGross,
                                                lblGross, rbNet})
            hidden->hide();
        rbNet->setChecked(true);
        lblNet->setText(QStringLiteral("Cena"));
        // The price field takes the width of the identifier field once that has been laid out.
        // Before that, a child widget has Qt's default width of 100, so the inner panel width is
        // used: 325 - 8 - 8 = 309.
        edtNet->setFixedWidth(edtIdent->width() > 100 ? edtIdent->width() : 309);
        cbbPackageContent->setCurrentIndex(0);
    }
    adjustSize();
}

// Copies the chosen goods' data into the hidden goods fields, because btnOkClick saves those for a
// package too. Identifier, quantity and stock are left alone. The prices copied are for one piece;
// btnOkClick multiplies them by the quantity.
void TFormWare::cbbPackageContentChange()
{
    const QString content = cbbPackageContent->currentText();
    if (content.isEmpty())
        return;
    towar contained;
    if (!contained.load(content, true))
        return;
    edtNet->setText(EditorRules::generalNumberText(contained.getNetPrice()));
    edtGross->setText(EditorRules::generalNumberText(contained.getGrossPrice()));
    edtAmount->setText(contained.getUnit());
    edtClass->setText(contained.getQualityClass());
    edtCode->setText(contained.getCode());
    edtPKWiU->setText(contained.getPkwiu());
    selectVat(contained.getVatRate());
    setMemoText(edtName, contained.getName());
    setMemoText(edtDescription, contained.getDescription());
}

// Checks the input, completes the prices, builds the edited record and saves it. Each early return
// leaves the dialog open with the typed texts, except for an unchanged record, which closes it as
// cancelled.
void TFormWare::btnOkClick()
{
    // A stored identifier with spaces around it is kept as typed; trimming it would turn a plain
    // edit into a rename. New goods, copies and identifiers stored without such spaces are
    // trimmed.
    const QString storedIdent = m_goods->getIdent();
    if (storedIdent.isEmpty() || storedIdent == trimText(storedIdent))
        edtIdent->setText(trimText(edtIdent->text()));
    if (!requireEditText(edtIdent, 44))
        return;
    if (edtNet->text().isEmpty())
        edtNet->setText(QStringLiteral("0"));
    if (edtGross->text().isEmpty())
        edtGross->setText(QStringLiteral("0"));

    // Single goods are saved as a package of one with themselves as content. The identifier is
    // read after the trimming above, so the two agree.
    int count = 1;
    QString content = edtIdent->text();
    if (isPackage()) {
        if (!requireControlText(cbbPackageContent, 46))
            return;
        if (!requireEditText(edtPackageContentQuantity, 45))
            return;
        count = edtPackageContentQuantity->text().toInt();
        content = cbbPackageContent->currentText();
        // The contents' price is read: a silent server is told, and the editor stays.
        if (!mainServerAnswersForRoad())
            return;
        towar contained;
        if (contained.load(content, false)) {
            // Only the typed side is set; the recalculation below derives the other. With 6 pieces
            // at a net price of 2.5 in mode 0, the net field gets 15. If the contents cannot be
            // loaded, the price already in the field stays.
            const double unitPrice =
                    m_priceMode == 1 ? contained.getGrossPrice() : contained.getNetPrice();
            (m_priceMode == 1 ? edtGross : edtNet)
                    ->setText(EditorRules::generalNumberText(count * unitPrice));
        }
    }
    recalculatePrices();

    // Gets the typed values and the loaded ones, along with the two switches that decide about
    // stock keeping.
    const EditorRules::StockValues stock = EditorRules::stockOnSave(
            towar::isWarehouseMode(), chkWarehouse->isChecked(),
            {EditorRules::readNumber(edtWarehouse->text(), 0),
             EditorRules::readNumber(edtMinQuantity->text(), 0)},
            {m_goods->getStock(), m_goods->getMinimum()});
    // The identifier and deleted state of the loaded record go in beside the typed values, so the
    // record still knows which row it came from after a rename.
    const towar edited(edtIdent->text(), memoText(edtName), edtCode->text(), edtAmount->text(),
                       edtClass->text(), edtPKWiU->text(), stock.stock, stock.minimum,
                       EditorRules::readNumber(edtNet->text(), 0),
                       EditorRules::readNumber(edtGross->text(), 0), cbbVatRate->currentText(),
                       memoText(edtDescription), count, content, m_goods->getIdent(),
                       m_goods->isDeleted());
    // Nothing changed, so nothing is written: the opener answers false and the caller's identifier
    // stays as it was.
    if (edited.equals(*m_goods)) {
        reject();
        return;
    }
    // A silent server would hold the save without end: it is told, nothing is
    // written and the editor stays open for another "OK".
    if (!mainServerAnswersForRoad())
        return;
    towar saved = edited;
    // Only what the user changed here is written; a field another desk
    // changed meanwhile is told, never written over.
    if (!saved.save(*m_goods)) {
        focusControl(edtIdent);
        return;
    }
    // Reached only after a successful save, so a failed or cancelled edit never alters the
    // caller's string.
    m_identOut = edtIdent->text();
    // An empty loaded identifier means added or copied goods; edited goods keep the groups they
    // have.
    if (m_goods->getIdent().isEmpty())
        towar::addToGroups(saved, towar::getGroupFilter());
    accept();
}

// Enter works as OK from the single-line fields, which pass the key on. The memo fields use it for
// a new line, so it does not get here from them.
void TFormWare::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnOkClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// load is 0 for new goods, 1 for editing and 2 for a copy. The configuration fallback is repeated
// here because the settings folder is needed before the form exists. identifier is both the record
// to load and, after a save, the result. The rates list is declared before the form and so
// outlives it.
static bool runWare(QWidget *owner, IColors *colors, IConfiguration *configuration,
                    int priceMode, QString &identifier, int load)
{
    IConfiguration *config = configuration ? configuration : getConfiguration();
    ConfigurableListPtr vatRates(newConfigurableList(int(ConfigurableListKind::VatRate),
                                                     config->settingsFolder()));
    TFormWare form(owner, identifier, *vatRates, priceMode, config, colors);
    if (load == 1 && !form.loadGoods(identifier))
        return false;
    if (load == 2 && !form.loadCopy(identifier))
        return false;
    return form.exec() == QDialog::Accepted;
}

bool showWareAddDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                       int priceMode, QString &identifier)
{
    return runWare(owner, colors, configuration, priceMode, identifier, 0);
}

bool showWareEditDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                        int priceMode, QString &identifier)
{
    return runWare(owner, colors, configuration, priceMode, identifier, 1);
}

// identifier goes in as the source's and comes back as the copy's.
bool showWareCloneDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                         int priceMode, QString &identifier)
{
    return runWare(owner, colors, configuration, priceMode, identifier, 2);
}
