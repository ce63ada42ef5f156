#include "settingstab.h"

#include <frame/ipassword.h>
#include <frame/ui/tformtextbox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int footerLimit = 120;

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

SettingsTab::SettingsTab(SettingsTabController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("SettingsTab"));
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(createPdfGroup());
    left->addWidget(createPrintGroup());
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(createOptionsGroup());
    right->addWidget(createLookGroup());
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
}

QWidget *SettingsTab::createPdfGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Domyślna lokalizacja zapisu PDF")),
                        "grbLokalizacjaPDF");
    auto *layout = new QGridLayout(group);
    m_autoPdf = named(new QCheckBox(QStringLiteral("automatyczny zapis PDF")), "chkAutoPDF");
    m_autoPdf->setToolTip(QStringLiteral("Program automatycznie zapisze plik PDF w moich "
                                         "dokumentach bez konieczności wskazywania ścieżki."));
    m_pdfPath = named(new QLineEdit, "edtPDFPath");
    auto *pick = named(new QPushButton(QStringLiteral("Wybierz katalog")), "btnPathPdf");
    layout->addWidget(m_autoPdf, 0, 0, 1, 2);
    layout->addWidget(m_pdfPath, 1, 0);
    layout->addWidget(pick, 1, 1);
    connect(m_autoPdf, &QCheckBox::toggled, this,
            [this](bool on) { m_controller->setAutoPdf(on, m_pdfPath->text()); });
    connect(m_pdfPath, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->pdfPathChanged(m_autoPdf->isChecked(), text);
    });
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString start = m_pdfPath->text().isEmpty() ? m_controller->dataFolder()
                                                          : m_pdfPath->text();
        QString folder = QFileDialog::getExistingDirectory(this, QString(), start);
        if (folder.isEmpty())
            return;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        m_pdfPath->setText(folder);
    });
    return group;
}

QWidget *SettingsTab::createPrintGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Ustawienia wydruku")),
                        "grbUstawieniaWydruku");
    auto *layout = new QGridLayout(group);
    int row = 0;

    m_printer = named(new QComboBox, "cbbDrukarka");
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    layout->addWidget(new QLabel(QStringLiteral("Domyślna drukarka")), row, 0);
    layout->addWidget(m_printer, row++, 1);
    connect(m_printer, &QComboBox::textActivated, this, [this](const QString &printer) {
        m_controller->setPrinter(printer);
    });

    auto *paper = named(new QGroupBox(QStringLiteral("Wydruk na papierze")),
                        "rgWydrukNaPapierze");
    auto *paperLayout = new QHBoxLayout(paper);
    m_plainPaper = named(new QRadioButton(QStringLiteral("normalnym")), "rbPapierNormalny");
    m_letterhead = named(new QRadioButton(QStringLiteral("firmowym +")), "rbPapierFirmowy");
    m_plainPaper->setChecked(true);
    m_margin = named(new QLineEdit(QStringLiteral("2,00")), "edtPaperMargin");
    m_margin->setMaximumWidth(60);
    m_margin->installEventFilter(this);
    auto *spin = named(new QWidget, "CSpinButton1");
    auto *spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    m_marginUp = named(new QToolButton, "CSpinButton1Up");
    m_marginUp->setArrowType(Qt::UpArrow);
    m_marginDown = named(new QToolButton, "CSpinButton1Down");
    m_marginDown->setArrowType(Qt::DownArrow);
    spinLayout->addWidget(m_marginUp);
    spinLayout->addWidget(m_marginDown);
    paperLayout->addWidget(m_plainPaper);
    paperLayout->addWidget(m_letterhead);
    paperLayout->addWidget(m_margin);
    paperLayout->addWidget(spin);
    paperLayout->addWidget(new QLabel(QStringLiteral("cm")));
    paperLayout->addStretch();
    m_margin->setEnabled(false);
    spin->setEnabled(false);
    layout->addWidget(paper, row++, 0, 1, 2);
    connect(m_letterhead, &QRadioButton::toggled, this, [this] { paperChanged(); });
    connect(m_margin, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->setMargin(text, m_letterhead->isChecked());
    });
    connect(m_marginUp, &QToolButton::clicked, this, [this] { stepMargin(0.1); });
    connect(m_marginDown, &QToolButton::clicked, this, [this] { stepMargin(-0.1); });

    m_headerStyle = named(new QComboBox, "cbbStylNaglowkaDokumentu");
    m_headerStyle->addItems({QStringLiteral("standardowy"),
                             QStringLiteral("lustrzany (numer po prawej)")});
    layout->addWidget(new QLabel(QStringLiteral("Styl nagłówka faktury")), row, 0);
    layout->addWidget(m_headerStyle, row++, 1);
    connect(m_headerStyle, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_controller->setHeaderStyle(index); });

    m_fontSize = named(new QComboBox, "cbbRozmiarCzcionki");
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size = 3; size <= 12; ++size)
        m_fontSize->addItem(QString::number(size));
    m_fontSize->addItem(QStringLiteral("14"));
    m_fontSize->setCurrentText(SettingsTabController::defaultFontSize());
    layout->addWidget(new QLabel(QStringLiteral("Rozmiar czcionki na fakturze")), row, 0);
    layout->addWidget(m_fontSize, row++, 1);
    connect(m_fontSize, &QComboBox::textActivated, this, [this] { fontSizeEntered(); });
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { fontSizeEntered(); });

    auto *footerGroup = named(new QGroupBox(QStringLiteral("Stopka na wydruku")), "grbStopka");
    auto *footerLayout = new QVBoxLayout(footerGroup);
    m_footerOn = named(new QCheckBox(QStringLiteral("drukuj stopkę")), "chkStopka");
    m_footer = named(new QPlainTextEdit, "edtStopka");
    m_footer->setTabChangesFocus(true);
    m_footer->setMaximumHeight(60);
    m_footer->installEventFilter(this);
    footerLayout->addWidget(m_footerOn);
    footerLayout->addWidget(m_footer);
    layout->addWidget(footerGroup, row++, 0, 1, 2);
    connect(m_footerOn, &QCheckBox::toggled, this, [this](bool on) {
        m_controller->setFooterEnabled(on, m_footer->toPlainText());
    });
    connect(m_footer, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_footer->toPlainText();
        if (text.size() <= footerLimit)
            return;
        const QSignalBlocker blocker(m_footer);
        m_footer->setPlainText(text.left(footerLimit));
        m_footer->moveCursor(QTextCursor::End);
    });
    return group;
}

QWidget *SettingsTab::createOptionsGroup()
{
    auto *group = named(new QGroupBox, "grbUstawienia");
    auto *layout = new QVBoxLayout(group);
    m_warehouse = named(new QCheckBox(QStringLiteral("wersja magazynowa")), "checkMagazyn");
    m_warehouse->setToolTip(QStringLiteral("Po zaznaczeniu tej opcji program będzie pracował w "
                                           "wersji magazynowej."));
    m_password = named(new QCheckBox(QStringLiteral("zabezpiecz program hasłem")), "checkPasswd");
    m_password->setToolTip(QStringLiteral("Ustawia hasło, które będzie wymagane do "
                                          "uruchomienia programu."));
    layout->addWidget(m_warehouse);
    layout->addWidget(m_password);
    connect(m_warehouse, &QCheckBox::toggled, this, [this](bool on) {
        m_controller->setWarehouseMode(on);
        emit warehouseModeChanged(on);
    });
    connect(m_password, &QCheckBox::clicked, this, [this](bool on) { passwordClicked(on); });
    layout->addWidget(addFlag("checkMiesiacDostawy",
                              QStringLiteral("miesiąc dostawy/wykonania usługi zamiast daty"),
                              SettingsTabController::FlagMiesiacDostawy, false));
    auto *term = addFlag("checkTerminPlatnosci", QStringLiteral("data przy terminie płatności"),
                         SettingsTabController::FlagTerminPlatnosci, false);
    layout->addWidget(term);
    auto *eu = addFlag("chbPodatekOdWartoscDodanej",
                       QStringLiteral("faktura unijna/eksportowa: \"Rozliczenie podatku VAT\""),
                       SettingsTabController::FlagPodatekOdWartoscDodanej, false);
    layout->addWidget(eu);
    return group;
}

QWidget *SettingsTab::createLookGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Ustawienia wyglądu faktur")), "GroupBox6");
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(addFlag("checkGradient", QStringLiteral("drukuj szare paski na dokumentach"),
                              SettingsTabController::FlagGradient, true));
    QCheckBox *extra = addFlag("checkExtraKolumny",
                               QStringLiteral("drukuj extra netto/brutto na fakturach"),
                               SettingsTabController::FlagExtraKolumny, false);
    extra->setToolTip(QStringLiteral("Zgodnie z Dz.U. 2012 poz. 1428 kolumny wartości brutto "
                                     "oraz kwoty VAT nie są wymagane na fakturach."));
    layout->addWidget(extra);
    layout->addWidget(addFlag("checkNettoPrzedRabatem",
                              QStringLiteral("drukuj netto przed rabatem na fakturach VAT"),
                              SettingsTabController::FlagNettoPrzedRabatem, false));
    QCheckBox *saldo = addFlag("checkSaldo",
                               QStringLiteral("drukuj aktualne saldo na fakturach VAT"),
                               SettingsTabController::FlagSaldo, false);
    saldo->setToolTip(QStringLiteral("Na fakturze zostanie umieszczone aktualne saldo dla "
                                     "kontrahenta tylko dla jednej waluty."));
    layout->addWidget(saldo);
    QCheckBox *original = addFlag("checkDrukujOryginal", QStringLiteral("drukuj oryginał/kopia"),
                                  SettingsTabController::FlagDrukujOryginal, false);
    original->setToolTip(QStringLiteral("Zgodnie z nowymi przepisami, od 1 stycznia 2013 roku "
                                        "napisu tego nie należy umieszczać na dokumentach"));
    layout->addWidget(original);
    layout->addWidget(addFlag("checkDrukujOpisTowaru",
                              QStringLiteral("drukuj opis towaru na dokumentach"),
                              SettingsTabController::FlagDrukujOpisTowaru, false));
    layout->addWidget(addFlag("checkZaplacona",
                              QStringLiteral("drukuj pole Zapłacona na fakturze VAT"),
                              SettingsTabController::FlagZaplacona, true));
    layout->addWidget(addFlag("checkSwift",
                              QStringLiteral("drukuj SWIFT na wszystkich dokumentach"),
                              SettingsTabController::FlagSwift, false));
    return group;
}

QCheckBox *SettingsTab::addFlag(const char *name, const QString &caption, int flag, bool on)
{
    auto *box = named(new QCheckBox(caption), name);
    box->setChecked(on);
    connect(box, &QCheckBox::toggled, this,
            [this, flag](bool state) { m_controller->setPrintFlag(flag, state); });
    m_flags << qMakePair(box, flag);
    return box;
}

void SettingsTab::paperChanged()
{
    const bool letterhead = m_letterhead->isChecked();
    m_margin->setEnabled(letterhead);
    m_marginUp->parentWidget()->setEnabled(letterhead);
    m_controller->setMargin(m_margin->text(), letterhead);
}

void SettingsTab::stepMargin(double step)
{
    const QString text = SettingsTabController::steppedMargin(m_margin->text(), step);
    if (!text.isEmpty())
        m_margin->setText(text);
}

void SettingsTab::fontSizeEntered()
{
    if (m_controller->setFontSize(m_fontSize->currentText()))
        return;
    m_fontSize->setCurrentText(SettingsTabController::defaultFontSize());
    m_controller->setFontSize(m_fontSize->currentText());
}

void SettingsTab::passwordClicked(bool ticked)
{
    // The loaders set the box before the window is shown; that is no user's click.
    if (!window()->isVisible())
        return;
    const QSignalBlocker blocker(m_password);
    const bool set = m_controller->passwordBoxClicked(ticked, [this] {
        showTextBox(this, m_controller->password(), QString());
    });
    m_password->setChecked(set);
}

bool SettingsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_footer && event->type() == QEvent::FocusOut)
        m_controller->footerLeft(m_footer->toPlainText());
    if (watched == m_margin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepMargin(key == Qt::Key_Up ? 0.1 : -0.1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsTab::applyValues(const SettingsTabValues &v)
{
    {
        const QSignalBlocker b1(m_autoPdf), b2(m_pdfPath), b3(m_plainPaper), b4(m_letterhead),
                b5(m_margin), b6(m_headerStyle), b7(m_fontSize), b8(m_footerOn),
                b9(m_warehouse), b10(m_password);
        m_autoPdf->setChecked(v.autoPdf);
        m_pdfPath->setText(v.pdfPath);
        (v.paper > 0 ? m_letterhead : m_plainPaper)->setChecked(true);
        m_margin->setText(v.paperMargin);
        m_headerStyle->setCurrentIndex(v.headerStyle);
        m_fontSize->setCurrentText(v.fontSize);
        m_footerOn->setChecked(v.footerEnabled);
        m_warehouse->setChecked(v.warehouseMode);
        m_password->setChecked(m_controller->passwordSet());
        const std::pair<int, bool> flags[] = {
                {SettingsTabController::FlagGradient, v.gradient},
                {SettingsTabController::FlagExtraKolumny, v.extraKolumny},
                {SettingsTabController::FlagNettoPrzedRabatem, v.nettoPrzedRabatem},
                {SettingsTabController::FlagSaldo, v.saldo},
                {SettingsTabController::FlagDrukujOryginal, v.drukujOryginal},
                {SettingsTabController::FlagDrukujOpisTowaru, v.drukujOpisTowaru},
                {SettingsTabController::FlagZaplacona, v.zaplacona},
                {SettingsTabController::FlagSwift, v.swift},
                {SettingsTabController::FlagMiesiacDostawy, v.miesiacDostawy},
                {SettingsTabController::FlagTerminPlatnosci, v.terminPlatnosci},
                {SettingsTabController::FlagPodatekOdWartoscDodanej, v.podatekOdWartoscDodanej}};
        for (const auto &[flag, on] : flags) {
            for (const auto &[box, boxFlag] : m_flags) {
                if (boxFlag == flag) {
                    const QSignalBlocker blocker(box);
                    box->setChecked(on);
                }
            }
        }
    }
    pushAll();
}

// Every target takes the value its control shows.
void SettingsTab::pushAll()
{
    m_controller->setAutoPdf(m_autoPdf->isChecked(), m_pdfPath->text());
    paperChanged();
    m_controller->setHeaderStyle(m_headerStyle->currentIndex());
    fontSizeEntered();
    m_controller->setFooterEnabled(m_footerOn->isChecked(), m_footer->toPlainText());
    m_controller->setWarehouseMode(m_warehouse->isChecked());
    emit warehouseModeChanged(m_warehouse->isChecked());
    for (const auto &[box, flag] : m_flags)
        m_controller->setPrintFlag(flag, box->isChecked());
}

SettingsTabValues SettingsTab::values() const
{
    SettingsTabValues v;
    v.autoPdf = m_autoPdf->isChecked();
    v.pdfPath = m_pdfPath->text();
    v.paper = m_letterhead->isChecked() ? 1 : 0;
    v.paperMargin = m_margin->text();
    v.headerStyle = m_headerStyle->currentIndex();
    v.fontSize = m_fontSize->currentText();
    v.footerEnabled = m_footerOn->isChecked();
    v.warehouseMode = m_warehouse->isChecked();
    for (const auto &[box, flag] : m_flags) {
        const bool on = box->isChecked();
        switch (flag) {
        case SettingsTabController::FlagGradient: v.gradient = on; break;
        case SettingsTabController::FlagExtraKolumny: v.extraKolumny = on; break;
        case SettingsTabController::FlagNettoPrzedRabatem: v.nettoPrzedRabatem = on; break;
        case SettingsTabController::FlagSaldo: v.saldo = on; break;
        case SettingsTabController::FlagDrukujOryginal: v.drukujOryginal = on; break;
        case SettingsTabController::FlagDrukujOpisTowaru: v.drukujOpisTowaru = on; break;
        case SettingsTabController::FlagZaplacona: v.zaplacona = on; break;
        case SettingsTabController::FlagSwift: v.swift = on; break;
        case SettingsTabController::FlagMiesiacDostawy: v.miesiacDostawy = on; break;
        case SettingsTabController::FlagTerminPlatnosci: v.terminPlatnosci = on; break;
        case SettingsTabController::FlagPodatekOdWartoscDodanej:
            v.podatekOdWartoscDodanej = on;
            break;
        default: break;
        }
    }
    return v;
}

void SettingsTab::showFooter(const QString &footer)
{
    {
        const QSignalBlocker blocker(m_footer);
        m_footer->setPlainText(footer.left(footerLimit));
    }
    m_controller->setFooterEnabled(m_footerOn->isChecked(), m_footer->toPlainText());
}
