#include "tformenvelopef.h"

#include <frame/inifile.h>
#include <masterdata/group.h>
#include <masterdata/groupsettings.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/comboboxfill.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString s_section = QStringLiteral("Koperty");
const QString s_allBuyers = QStringLiteral("-- wszyscy --");

QPushButton *button(const char *name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setToolTip(hint);
    result->setAutoDefault(false);
    return result;
}

QCheckBox *checkBox(const char *name, const QString &text, QWidget *parent)
{
    auto *result = new QCheckBox(text, parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

QComboBox *comboBox(const char *name, QWidget *parent)
{
    auto *result = new QComboBox(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

TFormEnvelopeF::TFormEnvelopeF(QWidget *owner, IIniFile *iniFile)
    : QDialog(owner)
    , m_ini(iniFile)
{
    setObjectName(QStringLiteral("FormEnvelopeF"));
    setWindowTitle(QStringLiteral("Drukowanie kopert"));

    cbbDrukarka = comboBox("cbbDrukarka", this);
    auto *printerLabel = new QLabel(QStringLiteral("Drukarka"), this);
    printerLabel->setBuddy(cbbDrukarka);

    grpFormat = new QGroupBox(QStringLiteral(" Format koperty "), this);
    rbC4 = new QRadioButton(QStringLiteral("C4 (229x324mm)"), grpFormat);
    rbC5 = new QRadioButton(QStringLiteral("C5 (162x229mm)"), grpFormat);
    rbC6 = new QRadioButton(QStringLiteral("C6 (114x162mm)"), grpFormat);
    rbDL = new QRadioButton(QStringLiteral("DL (110x220mm)"), grpFormat);
    auto *formats = new QVBoxLayout(grpFormat);
    const char *names[] = {"rbC4", "rbC5", "rbC6", "rbDL"};
    int i = 0;
    for (QRadioButton *radio : {rbC4, rbC5, rbC6, rbDL}) {
        radio->setObjectName(QLatin1String(names[i++]));
        formats->addWidget(radio);
    }
    rbC6->setChecked(true);

    chkLogo = checkBox("chkLogo", QStringLiteral("Drukuj logo sprzedawcy na kopertach"), this);
    chkPodajnik = checkBox("chkPodajnik",
                           QStringLiteral("Drukuj koperty z ustawieniami podajnika"), this);
    chkUstawienia = checkBox("chkUstawienia",
                             QStringLiteral("Pokazuj ustawienia drukarki przed wydrukiem"), this);
    chkKraj = checkBox("chkKraj", QStringLiteral("Umieszczaj kraj na wydruku"), this);

    pnlWybor = new QWidget(this);
    pnlWybor->setObjectName(QStringLiteral("pnlWybor"));
    cbbNadawca = comboBox("cbbNadawca", pnlWybor);
    cbbGrupy = comboBox("cbbGrupy", pnlWybor);
    cbbOdbiorca = comboBox("cbbOdbiorca", pnlWybor);
    auto *choice = new QGridLayout(pnlWybor);
    choice->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, QComboBox *> rows[] = {{QStringLiteral("Sprzedawca"), cbbNadawca},
                                                    {QStringLiteral("Gr. nabywców"), cbbGrupy},
                                                    {QStringLiteral("Nabywca"), cbbOdbiorca}};
    int row = 0;
    for (const auto &[text, combo] : rows) {
        auto *label = new QLabel(text, pnlWybor);
        label->setBuddy(combo);
        choice->addWidget(label, row, 0);
        choice->addWidget(combo, row++, 1);
    }
    pnlWybor->setVisible(false);

    printedEnvelopesInfo = new QLabel(this);
    printedEnvelopesInfo->setObjectName(QStringLiteral("printedEnvelopesInfo"));
    printedEnvelopesInfo->setVisible(false);

    btnPodglad = button("btnPodglad", QStringLiteral("Podgląd"), QStringLiteral("Podgląd koperty"),
                        this);
    btnDruk = button("btnDruk", QStringLiteral("Druk"), QStringLiteral("Drukowanie koperty"), this);
    btnAnuluj = button("btnAnuluj", QStringLiteral("Anuluj"), QStringLiteral("Zamknij"), this);

    auto *layout = new QVBoxLayout(this);
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cbbDrukarka, 1);
    layout->addLayout(printerRow);
    layout->addWidget(grpFormat);
    for (QCheckBox *box : {chkLogo, chkPodajnik, chkUstawienia, chkKraj})
        layout->addWidget(box);
    layout->addWidget(pnlWybor);
    layout->addWidget(printedEnvelopesInfo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPodglad);
    buttons->addWidget(btnDruk);
    buttons->addStretch();
    buttons->addWidget(btnAnuluj);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    loadPrinters(cbbDrukarka, m_ini ? m_ini->getInt(s_section, QStringLiteral("Drukarka"), 0) : 0);
    if (m_ini) {
        chkLogo->setChecked(m_ini->getBool(s_section, QStringLiteral("Logo"), false));
        chkPodajnik->setChecked(m_ini->getBool(s_section, QStringLiteral("Podajnik"), false));
        chkUstawienia->setChecked(m_ini->getBool(s_section, QStringLiteral("Ustawienia"), false));
        chkKraj->setChecked(m_ini->getBool(s_section, QStringLiteral("Kraj"), false));
    }

    connect(btnPodglad, &QPushButton::clicked, this, [this] { printOrPreview(0); });
    connect(btnDruk, &QPushButton::clicked, this, [this] { printOrPreview(1); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbbGrupy, &QComboBox::activated, this, &TFormEnvelopeF::groupChanged);
    connect(this, &QDialog::finished, this, &TFormEnvelopeF::saveOptions);
}

TFormEnvelopeF::~TFormEnvelopeF() = default;

void TFormEnvelopeF::saveOptions()
{
    if (!m_ini)
        return;
    m_ini->setBool(s_section, QStringLiteral("Logo"), chkLogo->isChecked());
    m_ini->setBool(s_section, QStringLiteral("Podajnik"), chkPodajnik->isChecked());
    m_ini->setBool(s_section, QStringLiteral("Ustawienia"), chkUstawienia->isChecked());
    m_ini->setBool(s_section, QStringLiteral("Kraj"), chkKraj->isChecked());
    m_ini->setInt(s_section, QStringLiteral("Drukarka"), cbbDrukarka->currentIndex());
}

void TFormEnvelopeF::initForSelection(const QString &seller, const QString &buyer,
                                      const QString &group)
{
    pnlWybor->setVisible(true);
    ComboChoiceList sellers(cbbNadawca);
    Vendor::fillComboBox(sellers, false);
    sellers.setCurrentIndex(sellers.findText(seller));
    ComboChoiceList groups(cbbGrupy);
    fillGroupComboBox(PurchaserGroups, groups, true);
    const int groupIndex = groups.findText(group);
    groups.setCurrentIndex(groupIndex >= 0 ? groupIndex : 0);
    groupChanged();
    ComboChoiceList buyers(cbbOdbiorca);
    buyers.setCurrentIndex(buyers.findText(buyer));
    m_pairs.clear();
}

void TFormEnvelopeF::groupChanged()
{
    ComboChoiceList buyers(cbbOdbiorca);
    Purchaser::fillComboBox(buyers, cbbGrupy->currentText(), true);
}

void TFormEnvelopeF::setPairs(Envelope::PairList pairs)
{
    m_pairs = std::move(pairs);
    printedEnvelopesInfo->setText(QStringLiteral("Liczba wybranych kopert: ")
                                  + QString::number(m_pairs.size()));
    printedEnvelopesInfo->setVisible(true);
}

void TFormEnvelopeF::readOptions(Envelope::Data &data) const
{
    data.printerName = cbbDrukarka->currentText();
    data.printCountry = chkKraj->isChecked();
    data.printLogo = chkLogo->isChecked();
    data.useTray = chkPodajnik->isChecked();
    data.showPrinterDialog = chkUstawienia->isChecked();
    data.format = rbC4->isChecked() ? Envelope::C4
            : rbC5->isChecked()     ? Envelope::C5
            : rbC6->isChecked()     ? Envelope::C6
                                    : Envelope::DL;
}

void TFormEnvelopeF::printOrPreview(int mode)
{
    if (m_pairs.empty())
        printFromSelection(mode);
    else
        printPreparedList(mode);
}

void TFormEnvelopeF::run(const Envelope::PairList &pairs, int mode)
{
    Envelope::Data data(&pairs);
    readOptions(data);
    TFormEnvelope().printEnvelopes(data, mode);
}

void TFormEnvelopeF::printFromSelection(int mode)
{
    Vendor *seller = new Vendor;
    Envelope::PairList pairs;
    if (seller->load(cbbNadawca->currentText(), true)) {
        Envelope::Sender sender;
        seller->fillEnvelopeSender(sender);
        QStringList buyers;
        if (cbbOdbiorca->currentText() == s_allBuyers) {
            for (int i = 1; i < cbbOdbiorca->count(); ++i) {
                const QString ident = cbbOdbiorca->itemText(i);
                if (!ident.isEmpty() && ident != s_allBuyers)
                    buyers << ident;
            }
        } else {
            buyers << cbbOdbiorca->currentText();
        }
        for (const QString &ident : buyers) {
            Purchaser *buyer = new Purchaser;
            if (buyer->load(ident, true)) {
                Envelope::Person recipient;
                buyer->fillEnvelopePerson(recipient);
                pairs.emplace_back(sender, recipient);
            }
            buyer->release();
        }
    }
    seller->release();
    if (!pairs.empty())
        run(pairs, mode);
}

void TFormEnvelopeF::printPreparedList(int mode)
{
    run(m_pairs, mode);
}

void showEnvelopeDialog(QWidget *owner, IIniFile *iniFile, const QString &seller,
                        const QString &buyer, const QString &group)
{
    TFormEnvelopeF dialog(owner, iniFile);
    dialog.initForSelection(seller, buyer, group);
    dialog.exec();
}

void showEnvelopeDialogForList(QWidget *owner, IIniFile *iniFile, Envelope::PairList pairs)
{
    TFormEnvelopeF dialog(owner, iniFile);
    dialog.setPairs(std::move(pairs));
    dialog.exec();
}
