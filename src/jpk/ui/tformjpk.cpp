/*
 * Runs the modal dialog that collects period, seller, tax office and currency for a JPK file and
 * starts its generation. The constructor builds the widgets, fills the lists and only then
 * restores the stored settings, because the stored seller is looked up in the filled list.
 * Afterwards the handlers keep dependent fields in step: a period preset sets both dates, an
 * office name sets its code. Generating copies the fields into a request and lends the generator a
 * callback that asks for the target file. Closing passes through done, which stores the settings
 * for the next opening.
 */
#include "tformjpk.h"

#include <frame/configuration.h>
#include <frame/dateperiods.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/shellhelpers.h>
#include <jpk/jpkgenerator.h>
#include <jpk/taxoffices.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/fieldevents.h>
#include <documents/ui/tformvendor.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <registers/ui/registerperiod.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <exception>

namespace {

// The section and key names are the storage format: renaming one abandons the value users have
// stored under the old name.
const QString s_section = QStringLiteral("JPK");
const QString s_beginningKey = QStringLiteral("Poczatek");
const QString s_endingKey = QStringLiteral("Koniec");
const QString s_periodKey = QStringLiteral("Okres");
const QString s_structureKey = QStringLiteral("Struktura");
const QString s_vendorKey = QStringLiteral("Sprzedawca");

// No audit file of this structure covers days before 2017.
const QDate s_earliest(2017, 1, 1);

// An invalid QDate orders before a valid one, so an unreadable stored date loses to the limit it
// is compared with.
QDate laterDate(const QDate &a, const QDate &b)
{
    return a > b ? a : b;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setMinimumDate(s_earliest);
    return picker;
}

QLabel *label(QWidget *parent, const char *name, const char *caption, QWidget *buddy)
{
    // The captions hold Polish letters such as those in "Data rozpoczęcia", so they are decoded as
    // UTF-8; Latin-1 would garble them.
    auto *text = new QLabel(QString::fromUtf8(caption), parent);
    text->setObjectName(QLatin1String(name));
    text->setBuddy(buddy);
    return text;
}

// The item with exactly the text (letter case counts), or -1.
int exactIndex(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return i;
    }
    // Given to setCurrentIndex, -1 leaves the box with no item chosen and, if it is editable, with
    // empty text.
    return -1;
}

// The operation is a plain ASCII tag and the exception text is read as UTF-8. Operation
// "TFormJpk::FormClose" with the text "disk full" ends the entry in "Jpk TFormJpk::FormClose disk
// full".
void logFailure(const char *operation, const std::exception &e)
{
    getLogging().error(QStringLiteral("CommonCode\\jpk\\Jpk ") + QLatin1String(operation)
                       + QLatin1Char(' ') + QString::fromUtf8(e.what()));
}

} // namespace

QString TFormJpk::sendingPage()
{
    return QStringLiteral("https://www.podatki.gov.pl/jednolity-plik-kontrolny/");
}

// The dialog keeps the passed pointers without owning them, so they must outlive it. A null
// configuration merely leaves the save folder empty here, whereas iniFile is dereferenced during
// construction and must be set.
TFormJpk::TFormJpk(QWidget *owner, IColors *colors, IConfiguration *configuration,
                   IPostCodes *postCodes, IIniFile *iniFile)
    : QDialog(owner)
    , m_colors(colors)
    , m_configuration(configuration)
    , m_postCodes(postCodes)
    , m_iniFile(iniFile)
{
    setObjectName(QStringLiteral("FormJpk"));
    setWindowTitle(QStringLiteral("Generator JPK (beta)"));
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);

    cbbPeriod = new QComboBox(this);
    cbbPeriod->setObjectName(QStringLiteral("cbbPeriod"));
    cbbPeriod->addItems(RegisterPeriod::periodNames());
    cbbPeriod->setMaxVisibleItems(12);
    cbbStructure = new QComboBox(this);
    cbbStructure->setObjectName(QStringLiteral("cbbStructure"));
    cbbStructure->addItem(QStringLiteral("Ewidencja sprzedaży i zakupów VAT"));
    dtpBeginning = datePicker(this, "dtpBeginning");
    dtpEnding = datePicker(this, "dtpEnding");
    cbbTaxOffices = new QComboBox(this);
    cbbTaxOffices->setObjectName(QStringLiteral("cbbTaxOffices"));
    cbbTaxOffices->setEditable(true);
    // Text typed into the box is never added to its list, so the current text may be one that no
    // item has.
    cbbTaxOffices->setInsertPolicy(QComboBox::NoInsert);
    edtTaxOfficeCode = new QLineEdit(this);
    edtTaxOfficeCode->setObjectName(QStringLiteral("edtTaxOfficeCode"));
    cbbVendor = new QComboBox(this);
    cbbVendor->setObjectName(QStringLiteral("cbbVendor"));
    cbbVendor->setEditable(true);
    cbbVendor->setInsertPolicy(QComboBox::NoInsert);
    btnVendorEdit = new QToolButton(this);
    btnVendorEdit->setObjectName(QStringLiteral("btnVendorEdit"));
    btnVendorEdit->setAutoRaise(true);
    btnVendorEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnVendorEdit->setToolTip(QStringLiteral("Edytuj sprzedawcę"));
    cbbCurrency = new QComboBox(this);
    cbbCurrency->setObjectName(QStringLiteral("cbbCurrency"));
    btnGenerate = new QPushButton(QStringLiteral("Generuj"), this);
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    QFont bold = btnGenerate->font();
    bold.setBold(true);
    btnGenerate->setFont(bold);
    btnGenerate->setFixedSize(200, 41);
    // A push button in a dialog is otherwise auto-default, and Enter pressed in a field would
    // start generating.
    btnGenerate->setAutoDefault(false);
    lblLinkMf = new QLabel(this);
    lblLinkMf->setObjectName(QStringLiteral("lblLinkMf"));
    lblLinkMf->setText(QStringLiteral("<a href=\"%1\">Wysyłanie JPK</a>").arg(sendingPage()));
    // The label does not open links by itself; it emits linkActivated, which the handler connected
    // below turns into opening the page.
    lblLinkMf->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                       | Qt::LinksAccessibleByKeyboard);
    lblLinkMf->setCursor(Qt::PointingHandCursor);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label(this, "lblPeriod", "Okres", cbbPeriod), 0, 0);
    grid->addWidget(cbbPeriod, 0, 1);
    grid->addWidget(label(this, "Label2", "Struktura", cbbStructure), 0, 2);
    grid->addWidget(cbbStructure, 0, 3, 1, 2);
    grid->addWidget(label(this, "lblBeginning", "Data rozpoczęcia", dtpBeginning), 1, 0);
    grid->addWidget(dtpBeginning, 1, 1);
    grid->addWidget(label(this, "lblEnding", "Data zakończenia", dtpEnding), 1, 2);
    grid->addWidget(dtpEnding, 1, 3, 1, 2);
    grid->addWidget(label(this, "lblTaxOffice", "Urząd skarbowy", cbbTaxOffices), 2, 0);
    grid->addWidget(cbbTaxOffices, 2, 1, 1, 4);
    grid->addWidget(label(this, "lblCode", "Kod urzędu", edtTaxOfficeCode), 3, 0);
    grid->addWidget(edtTaxOfficeCode, 3, 1);
    grid->addWidget(label(this, "Label1", "Waluta", cbbCurrency), 3, 2);
    grid->addWidget(cbbCurrency, 3, 3, 1, 2);
    grid->addWidget(label(this, "lblVendor", "Sprzedawca", cbbVendor), 4, 0);
    grid->addWidget(cbbVendor, 4, 1, 1, 3);
    grid->addWidget(btnVendorEdit, 4, 4);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblLinkMf);
    bottom->addStretch();
    bottom->addWidget(btnGenerate);
    grid->addLayout(bottom, 5, 0, 1, 5);
    resize(463, 248);

    // Each call places its second widget right after its first, so the calls must stay in chain
    // order. The chain starts at the ending date, which also gets the initial focus, and differs
    // from the order in the grid.
    setTabOrder(dtpEnding, dtpBeginning);
    setTabOrder(dtpBeginning, cbbVendor);
    setTabOrder(cbbVendor, cbbPeriod);
    setTabOrder(cbbPeriod, cbbTaxOffices);
    setTabOrder(cbbTaxOffices, edtTaxOfficeCode);
    setTabOrder(edtTaxOfficeCode, cbbCurrency);
    setTabOrder(cbbCurrency, cbbStructure);
    setTabOrder(cbbStructure, btnVendorEdit);
    setTabOrder(btnVendorEdit, btnGenerate);
    setTabOrder(btnGenerate, lblLinkMf);

    auto *events = new FieldEvents(this);
    for (QWidget *field : {static_cast<QWidget *>(dtpEnding), static_cast<QWidget *>(dtpBeginning),
                           static_cast<QWidget *>(cbbVendor), static_cast<QWidget *>(cbbPeriod),
                           static_cast<QWidget *>(cbbTaxOffices),
                           static_cast<QWidget *>(edtTaxOfficeCode)})
        events->highlight(field, m_colors);

    // activated is emitted only for a choice made by the user. Code that sets the index has to
    // call the handler itself, as loadIniSettings does.
    connect(cbbPeriod, &QComboBox::activated, this, [this] { cbbPeriodChange(); });
    // This signal also fires for typed text and for changes made by code, so the code field
    // follows every edit of the name.
    connect(cbbTaxOffices, &QComboBox::currentTextChanged, this, [this] { cbbTaxOfficesChange(); });
    // Picking the office already shown gives back a code the user emptied.
    connect(cbbTaxOffices, &QComboBox::textActivated, this, [this] { cbbTaxOfficesChange(); });
    connect(cbbStructure, &QComboBox::activated, this, [this] { cbbStructureChange(); });
    connect(btnVendorEdit, &QToolButton::clicked, this, [this] { btnVendorEditClick(); });
    connect(btnGenerate, &QPushButton::clicked, this, [this] { btnGenerateClick(); });
    connect(lblLinkMf, &QLabel::linkActivated, this, [this] { lblLinkMfClick(); });

    m_saveFolder = m_configuration ? m_configuration->dataFolder() : QString();
    fillVendors();
    cbbVendorChange();
    // The table must exist before loadIniSettings runs, because that ends by looking up the code
    // of the office shown.
    m_taxOffices = newTaxOffices();
    ComboChoiceList offices(cbbTaxOffices);
    m_taxOffices->fill(offices);
    cbbStructureChange();
    loadIniSettings();
    dtpEnding->setFocus(Qt::OtherFocusReason);
}

TFormJpk::~TFormJpk()
{
    // The interface's destructor is protected, so the table can only be deleted through release.
    if (m_taxOffices)
        m_taxOffices->release();
}

void TFormJpk::fillVendors()
{
    ComboChoiceList sellers(cbbVendor);
    Vendor::fillComboBox(sellers, false);
}

void TFormJpk::loadIniSettings()
{
    const QSignalBlocker blockPeriod(cbbPeriod);
    dtpBeginning->setMinimumDate(s_earliest);
    dtpEnding->setMinimumDate(s_earliest);
    // Raising the beginning first gives the ending a valid lower limit. With a stored beginning of
    // 2018-03-01 and no stored ending, the default 2017-01-31 is earlier, so the ending becomes
    // 2018-03-01 too.
    const QDate beginning =
            laterDate(m_iniFile->getDate(s_section, s_beginningKey, s_earliest), s_earliest);
    dtpBeginning->setDate(beginning);
    dtpEnding->setDate(laterDate(m_iniFile->getDate(s_section, s_endingKey, QDate(2017, 1, 31)),
                                 beginning));
    const int period = m_iniFile->getInt(s_section, s_periodKey, 0);
    // An index outside the list, such as -1 or one past the last item, falls back to the first
    // period.
    cbbPeriod->setCurrentIndex(period >= 0 && period < cbbPeriod->count() ? period : 0);
    const int structure = m_iniFile->getInt(s_section, s_structureKey, 0);
    cbbStructure->setCurrentIndex(structure >= 0 && structure < cbbStructure->count() ? structure
                                                                                         : 0);
    const int index =
            exactIndex(cbbVendor, m_iniFile->getString(s_section, s_vendorKey, QString()));
    // A seller who is no longer in the list is replaced by the first one; an empty list leaves
    // nothing chosen.
    cbbVendor->setCurrentIndex(index >= 0 ? index : (cbbVendor->count() > 0 ? 0 : -1));
    // Runs after the stored dates are set: a preset that yields a range is worked out anew from
    // today and replaces them, while one without a range leaves them standing.
    cbbPeriodChange();
    cbbTaxOfficesChange();
}

void TFormJpk::saveIniSettings()
{
    m_iniFile->setDate(s_section, s_beginningKey, dtpBeginning->date());
    m_iniFile->setDate(s_section, s_endingKey, dtpEnding->date());
    // The period is stored by position, so reordering the period names would change what stored
    // settings mean. The seller is stored by text and survives a reordered list.
    m_iniFile->setInt(s_section, s_periodKey, cbbPeriod->currentIndex());
    m_iniFile->setString(s_section, s_vendorKey, cbbVendor->currentText());
    m_iniFile->setString(s_section, s_structureKey, cbbStructure->currentText());
}

void TFormJpk::done(int result)
{
    if (!m_closed) {
        // Set before saving, so a second call neither saves again nor retries a save that failed.
        // A failure is only logged and the dialog still closes.
        m_closed = true;
        try {
            saveIniSettings();
        } catch (const std::exception &e) {
            logFailure("TFormJpk::FormClose", e);
        }
    }
    QDialog::done(result);
}

void TFormJpk::cbbPeriodChange()
{
    const std::optional<DateRange> period = datePeriod(cbbPeriod->currentIndex(), currentDate());
    if (!period)
        return;
    // A picker would silently raise a date before its minimum: such a preset
    // falls back to the first day a file may cover.
    if (period->from < s_earliest || period->to < s_earliest) {
        // One bound before the limit is enough to drop the whole preset: 2016-12-15 to 2017-01-15
        // gives 2017-01-01 in both pickers, not the part from January on.
        dtpBeginning->setDate(s_earliest);
        dtpEnding->setDate(s_earliest);
        const QSignalBlocker block(cbbPeriod);
        cbbPeriod->setCurrentIndex(0);
        return;
    }
    dtpBeginning->setDate(period->from);
    dtpEnding->setDate(period->to);
}

// Overwrites whatever the code field holds. While a name is being typed the lookup gives "0000"
// until the text matches an office exactly. A code corrected by hand lasts until the office is
// next changed or picked.
void TFormJpk::cbbTaxOfficesChange()
{
    if (m_taxOffices)
        edtTaxOfficeCode->setText(m_taxOffices->getCode(cbbTaxOffices->currentText()));
}

void TFormJpk::cbbStructureChange()
{
    // The handler runs at each choice of a structure, so without clearing, the currency would pile
    // up in the list.
    cbbCurrency->clear();
    cbbCurrency->addItem(QStringLiteral("PLN"));
    cbbCurrency->setCurrentIndex(0);
}

void TFormJpk::btnVendorEditClick()
{
    try {
        QString identifier = cbbVendor->currentText();
        if (!showVendorEditDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile,
                                  identifier))
            return;
        fillVendors();
        // The list has just been refilled, so the seller is found again by text; an identifier the
        // list lacks leaves the box empty.
        cbbVendor->setCurrentIndex(exactIndex(cbbVendor, identifier));
    } catch (const std::exception &e) {
        logFailure("TFormJpk::btnVendorEditClick", e);
        showMessage(0);
    }
}

void TFormJpk::lblLinkMfClick()
{
    openWebPage(sendingPage());
}

// Returns the chosen path, or an empty string when the user cancels. The generator calls it
// through the callback given in btnGenerateClick.
QString TFormJpk::askFile(const QString &proposedName)
{
    QFileDialog dialog(this, QString(), m_saveFolder, QStringLiteral("Plik JPK (*.xml)"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    // Set before the other properties, since they apply to whichever kind of dialog is in use by
    // then.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Appended to a name typed without a suffix: "styczen" becomes "styczen.xml".
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setSizeGripEnabled(true);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TFormJpk::btnGenerateClick()
{
    // Exceptions must not leave a slot and pass through Qt's event loop, so they end here as a log
    // entry and a message, and the dialog stays open with its fields intact.
    try {
        JpkGenerator::Request request;
        request.structure = cbbStructure->currentIndex();
        request.vendorIdent = cbbVendor->currentText();
        request.firstDay = dtpBeginning->date();
        request.lastDay = dtpEnding->date();
        // The code comes from its own field, not from the office name, so a manual correction
        // reaches the file request.
        request.taxOfficeCode = edtTaxOfficeCode->text();
        request.currency = cbbCurrency->currentText();
        JpkGenerator::generate(request,
                               [this](const QString &proposed) { return askFile(proposed); });
    } catch (const std::exception &e) {
        logFailure("TFormJpk::btnGenerateClick", e);
        showMessage(0);
    }
}

void showJpkDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                   IPostCodes *postCodes, IIniFile *iniFile)
{
    TFormJpk dialog(owner, colors, configuration, postCodes, iniFile);
    // Blocks until the dialog is closed; by then done has run, so the settings are handled before
    // the dialog is destroyed.
    dialog.exec();
}
