/*
 * Builds the settings page in code and keeps its controls and a SettingsTabController in step.
 * User changes reach the controller, or listeners through signals, from the connections made in
 * the create methods; controls without such a connection are simply read by values().
 * applyValues() writes a whole set of settings into the controls with most signals held back, and
 * pushAll() then hands over the finished state. The footer text travels apart from that set:
 * showFooter() brings it in, and it is offered for storing when its edit loses the focus.
 */
#include "settingstab.h"

#include <frame/configurablelist.h>
#include <frame/ipassword.h>
#include <frame/ui/configurablelistcontrols.h>
#include <frame/ui/tformcloudinfo.h>
#include <frame/ui/tformselectdirectory.h>
#include <frame/ui/tformtextbox.h>
#include <masterdata/ui/comboboxfill.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Counted in QString units. The limit is applied both while the user types and in showFooter(), so
// a change here covers both.
const int footerLimit = 120;

// Returns the same pointer with its own type, so a widget can be created, named and assigned to a
// member in one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// The controller must be set before the groups are built, since the highlight row asks it for
// colours. The create methods give the controls their starting values before connecting them, so
// building the page sends no setting to the controller. They also fill the member pointers that
// applyValues() and values() use without checking.
SettingsTab::SettingsTab(SettingsTabController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("SettingsTab"));
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(createBackupGroup());
    left->addWidget(createCloudGroup());
    left->addWidget(createPdfGroup());
    left->addWidget(createPrintGroup());
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(createOptionsGroup());
    right->addWidget(createLookGroup());
    // Not connected to anything here: the tick is only read by values().
    m_updateCheck = named(new QCheckBox(QStringLiteral("Przy starcie sprawdź aktualizacje")),
                          "chkAktualizacja");
    right->addWidget(m_updateCheck);
    right->addStretch();
    right->addWidget(createMaintenanceRow());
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
    // The controller takes the tick and the path as a pair, so a change of either one sends both.
    connect(m_autoPdf, &QCheckBox::toggled, this,
            [this](bool on) { m_controller->setAutoPdf(on, m_pdfPath->text()); });
    connect(m_pdfPath, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->pdfPathChanged(m_autoPdf->isChecked(), text);
    });
    // Text that the picker puts into the edit reaches the controller through the textChanged
    // connection above.
    connect(pick, &QPushButton::clicked, this, [this] { pickFolder(m_pdfPath); });
    return group;
}

// The chosen folder ends with a separator; the data folder is where the picker starts
// when the edit names no folder that can be opened.
void SettingsTab::pickFolder(QLineEdit *edit)
{
    showSelectDirectory(this, edit, m_controller->dataFolder());
}

// The red bar shows only while a repair runs; both buttons end the program when done.
QWidget *SettingsTab::createMaintenanceRow()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_repairProgress = named(new QProgressBar, "progressBarRepair");
    // An empty range makes Qt draw a busy indicator instead of a percentage, so the bar needs no
    // progress values.
    m_repairProgress->setRange(0, 0);
    m_repairProgress->setTextVisible(false);
    m_repairProgress->setStyleSheet(
            QStringLiteral("QProgressBar::chunk { background-color: #d00000; }"));
    m_repairProgress->hide();
    auto *buttons = new QHBoxLayout;
    auto *repair = named(new QPushButton(QStringLiteral("Napraw bazę danych")),
                         "btnRepairDatabase");
    auto *clear = named(new QPushButton(QStringLiteral("Zresetuj dane programu")),
                        "btnClearProgram");
    buttons->addWidget(repair);
    buttons->addWidget(clear);
    layout->addWidget(m_repairProgress);
    layout->addLayout(buttons);
    connect(repair, &QPushButton::clicked, this, &SettingsTab::repairDatabaseClicked);
    connect(clear, &QPushButton::clicked, this, &SettingsTab::clearProgramClicked);
    return box;
}

// The place of a button in m_backupPeriods is the stored period: 0 is "brak", 1 "codziennie ", 2
// "co tydzień" and 3 "co miesiąc". Reordering the captions would change the meaning of settings
// already saved.
QWidget *SettingsTab::createBackupGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Automatyczna archiwizacja bazy danych")),
                        "GroupBox46");
    auto *layout = new QGridLayout(group);
    auto *periods = named(new QWidget, "rgArchiwizacja");
    auto *periodLayout = new QHBoxLayout(periods);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    const QStringList captions = {QStringLiteral("brak"), QStringLiteral("codziennie "),
                                  QStringLiteral("co tydzień"), QStringLiteral("co miesiąc")};
    for (const QString &caption : captions) {
        auto *button = new QRadioButton(caption, periods);
        // The list's size before the append is the button's index, so the names run from
        // rgArchiwizacja0 to rgArchiwizacja3.
        button->setObjectName(QStringLiteral("rgArchiwizacja%1").arg(m_backupPeriods.size()));
        periodLayout->addWidget(button);
        m_backupPeriods << button;
    }
    // The monthly choice stands only until applyValues() runs; there an index out of range falls
    // back to the first button instead.
    m_backupPeriods.last()->setChecked(true);
    m_backupFolder = named(new QLineEdit, "edtArchiwizacja");
    auto *pick = named(new QPushButton(QStringLiteral("Wybierz katalog")), "btnPathArchiwizacja");
    layout->addWidget(periods, 0, 0, 1, 2);
    layout->addWidget(m_backupFolder, 1, 0);
    layout->addWidget(pick, 1, 1);
    connect(pick, &QPushButton::clicked, this, [this] { pickFolder(m_backupFolder); });
    return group;
}

// Unlike the local backup this list has no "brak", so the indexes are shifted: "codziennie" is 0
// here and 1 there. The cloud backup is switched by the tick of each service instead.
QWidget *SettingsTab::createCloudGroup()
{
    auto *group = named(
            new QGroupBox(QStringLiteral("Automatyczna archiwizacja bazy danych w chmurze")),
            "grbArchiwizacjaChmura");
    auto *layout = new QGridLayout(group);
    auto *periods = named(new QWidget, "rgArchiwizacjaChmura");
    auto *periodLayout = new QHBoxLayout(periods);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    for (const QString &caption : {QStringLiteral("codziennie"), QStringLiteral("co tydzień"),
                                   QStringLiteral("co miesiąc")}) {
        auto *button = new QRadioButton(caption, periods);
        button->setObjectName(QStringLiteral("rgArchiwizacjaChmura%1").arg(m_cloudPeriods.size()));
        periodLayout->addWidget(button);
        m_cloudPeriods << button;
    }
    m_cloudPeriods.first()->setChecked(true);
    auto *info = named(new QPushButton(QStringLiteral("Info")), "btnInfoArchiwizacjaChmura");
    layout->addWidget(periods, 0, 0, 1, 2);
    layout->addWidget(info, 0, 2);
    connect(info, &QPushButton::clicked, this, [this] { showCloudInfo(this, m_displayName); });
    // Builds one row for a cloud service. The last three parameters are references to member
    // pointers, so the call itself fills the members that applyValues() and values() use later.
    const auto cloud = [this, layout](int row, const char *boxName, const QString &caption,
                                      const char *editName, const char *pickName,
                                      QCheckBox *&box, QLineEdit *&edit, QPushButton *&pick) {
        box = named(new QCheckBox(caption), boxName);
        edit = named(new QLineEdit, editName);
        pick = named(new QPushButton(QStringLiteral("Wybierz katalog")), pickName);
        // Disabled to match the box, which starts unticked; from then on its toggled signal keeps
        // the two in step.
        edit->setEnabled(false);
        pick->setEnabled(false);
        layout->addWidget(box, row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(pick, row, 2);
        // The handlers run long after this call has returned, so they capture plain copies of the
        // pointers and not the reference parameters.
        QLineEdit *target = edit;
        QPushButton *button = pick;
        connect(box, &QCheckBox::toggled, this, [target, button](bool on) {
            target->setEnabled(on);
            button->setEnabled(on);
        });
        connect(pick, &QPushButton::clicked, this, [this, target] { pickFolder(target); });
    };
    cloud(1, "checkArchiwizacjaDropbox", QStringLiteral("Dropbox"), "edtArchiwizacjaDropbox",
          "btnPathArchiwizacjaDropbox", m_dropbox, m_dropboxFolder, m_dropboxPick);
    cloud(2, "checkArchiwizacjaGoogle", QStringLiteral("Google Drive"), "edtArchiwizacjaGoogle",
          "btnPathArchiwizacjaGoogle", m_google, m_googleFolder, m_googlePick);
    return group;
}

// The combo starts with the single rate "23" so that it has a current text before showVatRates()
// or applyValues() brings others.
QWidget *SettingsTab::createVatRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_vatRate = named(new QComboBox, "cbbVatRate");
    m_vatRate->addItem(QStringLiteral("23"));
    auto *edit = named(new QToolButton, "btnConfigVatRate");
    edit->setText(QStringLiteral("..."));
    edit->setToolTip(QStringLiteral("Ustawienia stawek VAT"));
    edit->setFocusPolicy(Qt::StrongFocus);
    auto *label = named(new QLabel(QStringLiteral("Domyślny VAT na fakturach")),
                        "lblDomyslnyVat");
    label->setBuddy(m_vatRate);
    layout->addWidget(label);
    layout->addWidget(m_vatRate);
    layout->addWidget(edit);
    layout->addStretch();
    // textActivated is sent only for a choice made by the user. Filling the combo from code
    // therefore announces nothing, and pushAll() emits the rate itself.
    connect(m_vatRate, &QComboBox::textActivated, this,
            [this](const QString &rate) { emit vatRateChanged(rate); });
    connect(edit, &QToolButton::clicked, this, &SettingsTab::editVatRates);
    return row;
}

// The list's dialog; cancelled, nothing changes.
void SettingsTab::editVatRates()
{
    const ConfigurableListPtr list(
            newConfigurableList(int(ConfigurableListKind::VatRate), m_settingsFolder));
    if (!list || !showCheckListBox(this, *list))
        return;
    // Remembered before the combo is refilled, because refilling may change what is chosen;
    // keepVatRate() then brings the old choice back.
    const QString current = m_vatRate->currentText();
    fillComboBox(*list, m_vatRate);
    keepVatRate(current);
    // Listeners get the list's enabled rates and not the combo's entries, which may include a rate
    // added only to keep the default.
    emit vatRatesChanged(list->enabledTexts());
}

// Replaces the rates on offer without changing the chosen one. With "23" chosen and the rates "8"
// and "5", findText() gives -1, which max() turns into index 0; keepVatRate() then appends "23"
// and selects it, leaving "8", "5", "23". If nothing was chosen before, the first rate stays
// selected.
void SettingsTab::showVatRates(const QStringList &rates)
{
    const QSignalBlocker blocker(m_vatRate);
    const QString current = m_vatRate->currentText();
    m_vatRate->clear();
    m_vatRate->addItems(rates);
    m_vatRate->setCurrentIndex(std::max(0, int(m_vatRate->findText(current))));
    keepVatRate(current);
}

// The default rate the settings hold stays chosen, also when the rate list
// no longer offers it: only the user's own choice replaces it.
void SettingsTab::keepVatRate(const QString &rate)
{
    // An empty rate means there was no choice to keep, and adding it would put a blank entry in
    // the list.
    if (rate.isEmpty())
        return;
    // A blocker restores the state it found, so when showVatRates() calls this the combo stays
    // blocked until the outer blocker ends as well.
    const QSignalBlocker blocker(m_vatRate);
    if (m_vatRate->findText(rate, Qt::MatchExactly) < 0)
        m_vatRate->addItem(rate);
    m_vatRate->setCurrentIndex(m_vatRate->findText(rate, Qt::MatchExactly));
}

// The tick decides whether the colour can be chosen. The combo's items are added before its signal
// is connected, because currentTextChanged is also sent for changes made by code and the first
// item would otherwise be reported as a chosen colour.
QWidget *SettingsTab::createHighlightRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_highlight = named(new QCheckBox(QStringLiteral("kolor podświetlenia pól w programie")),
                        "checkKolorPodswietlenia");
    m_highlight->setChecked(true);
    m_highlightColor = named(new QComboBox, "cbbColorPicker");
    // Every name is painted in its own colour.
    for (const QString &name : SettingsTabController::highlightColorNames()) {
        m_highlightColor->addItem(name);
        const QColor color = m_controller->highlightColorOf(name);
        // A name for which the controller has no valid colour is still offered, with the ordinary
        // background.
        if (color.isValid())
            m_highlightColor->setItemData(m_highlightColor->count() - 1, color,
                                          Qt::BackgroundRole);
    }
    layout->addWidget(m_highlight);
    layout->addWidget(m_highlightColor);
    layout->addStretch();
    connect(m_highlight, &QCheckBox::toggled, this, [this](bool on) {
        m_controller->setHighlight(on);
        m_highlightColor->setEnabled(on);
    });
    connect(m_highlightColor, &QComboBox::currentTextChanged, this,
            [this](const QString &name) { m_controller->setHighlightColor(name); });
    return row;
}

// Stacks the printer, paper, header style, font size and footer settings. The row counter moves on
// with the last widget placed in each grid row, so a new setting can be put between two others
// without renumbering.
QWidget *SettingsTab::createPrintGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Ustawienia wydruku")),
                        "grbUstawieniaWydruku");
    auto *layout = new QGridLayout(group);
    int row = 0;

    m_printer = named(new QComboBox, "cbbDrukarka");
    loadPrinters(m_printer, 0);
    layout->addWidget(new QLabel(QStringLiteral("Domyślna drukarka")), row, 0);
    layout->addWidget(m_printer, row++, 1);
    // Only the user's choice arrives here; a printer selected by applyValues() is passed on by
    // pushAll().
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
    // Lets eventFilter() turn the Up and Down keys into margin steps.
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
    // Matches the plain paper chosen above. Disabling the container disables both arrow buttons
    // with it; paperChanged() switches the same two widgets later.
    m_margin->setEnabled(false);
    spin->setEnabled(false);
    layout->addWidget(paper, row++, 0, 1, 2);
    // The two radio buttons share a parent and exclude each other, so the letterhead button
    // toggles on a change in either direction and one connection is enough.
    connect(m_letterhead, &QRadioButton::toggled, this, [this] { paperChanged(); });
    // Runs for each change of the text, including one made by stepMargin(), so the arrows and keys
    // need no call to the controller of their own.
    connect(m_margin, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->setMargin(text, m_letterhead->isChecked());
    });
    connect(m_marginUp, &QToolButton::clicked, this, [this] { stepMargin(0.1); });
    connect(m_marginDown, &QToolButton::clicked, this, [this] { stepMargin(-0.1); });

    m_headerStyle = named(new QComboBox, "cbbStylNaglowkaDokumentu");
    m_headerStyle->addItems({QStringLiteral("standardowy"),
                             QStringLiteral("lustrzany (numer po prawej)")});
    auto *styleLabel = named(new QLabel(QStringLiteral("Styl nagłówka faktury")),
                             "lblStylNaglowka");
    styleLabel->setBuddy(m_headerStyle);
    layout->addWidget(styleLabel, row, 0);
    layout->addWidget(m_headerStyle, row++, 1);
    // The index itself is the setting: 0 is the standard header and 1 the mirrored one, so the
    // order of the items must stay.
    connect(m_headerStyle, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_controller->setHeaderStyle(index); });

    m_fontSize = named(new QComboBox, "cbbRozmiarCzcionki");
    m_fontSize->setEditable(true);
    // A typed size is used without becoming a new entry in the list.
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    // Offers 3 to 12 and then 14. Another size, such as 13, can be typed, and the controller
    // decides in fontSizeEntered() whether it is accepted.
    for (int size = 3; size <= 12; ++size)
        m_fontSize->addItem(QString::number(size));
    m_fontSize->addItem(QStringLiteral("14"));
    m_fontSize->setCurrentText(SettingsTabController::defaultFontSize());
    auto *fontLabel = named(new QLabel(QStringLiteral("Rozmiar czcionki na fakturze")),
                            "lblCzcionka");
    fontLabel->setBuddy(m_fontSize);
    layout->addWidget(fontLabel, row, 0);
    layout->addWidget(m_fontSize, row++, 1);
    connect(m_fontSize, &QComboBox::textActivated, this, [this] { fontSizeEntered(); });
    // Typed text is taken when the edit is finished and not at each key, so the "1" of a "10"
    // still being typed is not judged as a size.
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { fontSizeEntered(); });

    auto *footerGroup = named(new QGroupBox(QStringLiteral("Stopka na wydruku")), "grbStopka");
    auto *footerLayout = new QVBoxLayout(footerGroup);
    m_footerOn = named(new QCheckBox(QStringLiteral("drukuj stopkę")), "chkStopka");
    m_footer = named(new QPlainTextEdit, "edtStopka");
    // Tab leaves the footer instead of entering a tab character, and leaving is what makes
    // eventFilter() offer the text for storing.
    m_footer->setTabChangesFocus(true);
    m_footer->setMaximumHeight(60);
    m_footer->installEventFilter(this);
    footerLayout->addWidget(m_footerOn);
    footerLayout->addWidget(m_footer);
    layout->addWidget(footerGroup, row++, 0, 1, 2);
    // Typing in the footer does not reach the controller by itself. The text is handed over on
    // this toggle, on loss of focus, and from pushAll() and showFooter().
    connect(m_footerOn, &QCheckBox::toggled, this, [this](bool on) {
        m_controller->setFooterEnabled(on, m_footer->toPlainText());
    });
    // Cuts a text over the limit, whether typed or pasted: 125 characters are reduced to the first
    // 120.
    connect(m_footer, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_footer->toPlainText();
        if (text.size() <= footerLimit)
            return;
        // Without the blocker setPlainText() would send textChanged again from inside its own
        // handler. It also puts the cursor at the start, hence the move to the end, so that typing
        // goes on where it was.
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
    layout->addWidget(createVatRow());
    // Has no connection; values() reads the tick when the settings are collected.
    m_exchangeRates = named(
            new QCheckBox(QStringLiteral("pobierz aktualne kursy przy starcie programu")),
            "chkKursy");
    layout->addWidget(m_exchangeRates);
    layout->addWidget(m_warehouse);
    layout->addWidget(m_password);
    connect(m_warehouse, &QCheckBox::toggled, this, [this](bool on) {
        m_controller->setWarehouseMode(on);
        emit warehouseModeChanged(on);
    });
    // Uses clicked and not toggled, so setChecked() calls in applyValues() and passwordClicked()
    // do not start the password step again.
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
    layout->addWidget(createHighlightRow());
    auto *colouring = new QHBoxLayout;
    m_rowColouring = named(new QCheckBox(QStringLiteral("koloruj dokumenty w archiwum")),
                           "checkKolorujFaktury");
    m_rowColouring->setChecked(true);
    colouring->addWidget(m_rowColouring);
    // These squares only explain the colours. Changing one here does not change how the archive
    // paints its rows.
    const std::pair<const char *, QString> legend[] = {
            {"#008000", QStringLiteral("Niezapłacone, termin nie minął")},
            {"#ff0000", QStringLiteral("Niezapłacone, termin minął")},
            {"#000000", QStringLiteral("Zapłacone")}};
    for (const auto &[color, hint] : legend) {
        auto *square = new QLabel;
        square->setFixedSize(10, 10);
        square->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(color)));
        square->setToolTip(hint);
        colouring->addWidget(square);
    }
    colouring->addStretch();
    layout->addLayout(colouring);
    connect(m_rowColouring, &QCheckBox::toggled, this,
            [](bool on) { SettingsTabController::setRowColouring(on); });
    return group;
}

// Colouring is not part of values() or applyValues(); a stored state is shown through this method.
// The last call is needed because toggled is not sent when the box already shows the wanted state.
// When the box does change, the setter runs twice with the same value, first from the toggle.
void SettingsTab::showRowColouring(bool on)
{
    if (m_rowColouring->isChecked() != on)
        m_rowColouring->setChecked(on);
    SettingsTabController::setRowColouring(on);
}

// The last argument of addFlag() is the state shown until applyValues() runs: the grey bars and
// the "Zapłacona" field start ticked, the other flags of this group unticked.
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
    // Not a print flag: it is absent from m_flags and is reported by a signal instead of
    // setPrintFlag(). That is why applyValues(), pushAll() and values() each handle it by name.
    m_currencyInPln = named(
            new QCheckBox(QStringLiteral("drukuj podsumowanie w PLN na fakturach walutowych")),
            "checkDrukujWalutowePLN");
    layout->addWidget(m_currencyInPln);
    connect(m_currencyInPln, &QCheckBox::toggled, this,
            [this](bool on) { emit currencySummaryChanged(on); });
    return group;
}

// Makes a box for one print flag and records the pair in m_flags, over which applyValues(),
// pushAll() and values() loop. A new flag needs more than this call: it also needs an entry in the
// table of applyValues() and a case in values(), or its state is neither shown nor collected.
QCheckBox *SettingsTab::addFlag(const char *name, const QString &caption, int flag, bool on)
{
    auto *box = named(new QCheckBox(caption), name);
    // Set before connecting, so the starting state is not sent as a change.
    box->setChecked(on);
    connect(box, &QCheckBox::toggled, this, [this, flag](bool state) {
        m_controller->setPrintFlag(flag, state);
        if (flag == SettingsTabController::FlagSaldo)
            emit balanceFlagChanged(state);
    });
    m_flags << qMakePair(box, flag);
    return box;
}

// Enables the margin controls for letterhead paper only and sends the margin with the paper
// choice. pushAll() calls it too, because applyValues() blocks the toggle that would normally lead
// here.
void SettingsTab::paperChanged()
{
    const bool letterhead = m_letterhead->isChecked();
    m_margin->setEnabled(letterhead);
    // The parent of the arrow button is the small container holding both arrows.
    m_marginUp->parentWidget()->setEnabled(letterhead);
    m_controller->setMargin(m_margin->text(), letterhead);
}

// Shared by the arrow buttons and the Up and Down keys. An empty result from the controller means
// there is no new margin, and the edit keeps its text; otherwise setText() passes the new value on
// through textChanged.
void SettingsTab::stepMargin(double step)
{
    const QString text = SettingsTabController::steppedMargin(m_margin->text(), step);
    if (!text.isEmpty())
        m_margin->setText(text);
}

// The controller judges the text. When it refuses, the default size is put into the combo and sent
// as well, so the display and the controller agree. Setting the text from code sends neither of
// the two connected signals, so this method does not call itself.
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
    // Qt has already flipped the box when this runs, so ticked is the new state. The controller
    // answers whether a password is set in the end, and the box is put to that answer, which may
    // undo the click. The callback lets the controller open the password entry without knowing
    // this widget.
    const bool set = m_controller->passwordBoxClicked(ticked, [this] {
        showTextBox(this, m_controller->password(), QString());
    });
    m_password->setChecked(set);
}

// Serves two watched widgets: the footer when it loses the focus and the margin when a key is
// pressed. The focus event is not consumed, so the footer edit still handles it itself.
bool SettingsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_footer && event->type() == QEvent::FocusOut) {
        // Must be read before footerLeft(), which may change the stored text. Say "A" was stored
        // and "B" typed: if the call fails and the stored text is now "C", the edit shows "C"; if
        // it is still "A", the edit keeps "B".
        const QString read = m_controller->storedFooter();
        // Another desk's footer, told, is shown as what is stored; a failed
        // write keeps what was typed.
        if (!m_controller->footerLeft(m_footer->toPlainText())
            && m_controller->storedFooter() != read)
            m_footer->setPlainText(m_controller->storedFooter());
    }
    if (watched == m_margin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepMargin(key == Qt::Key_Up ? 0.1 : -0.1);
            // Consumed, so the line edit does not act on the same key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Works in two phases: first the controls are set, then pushAll() reports them. Footer text and
// row colouring are not among the values and keep their state.
void SettingsTab::applyValues(const SettingsTabValues &v)
{
    {
        // Without the blockers the handlers would run while only some controls are set; ticking
        // the PDF box, for instance, would send the new tick with the old path. The blockers end
        // with this inner scope, before pushAll().
        const QSignalBlocker b1(m_autoPdf), b2(m_pdfPath), b3(m_plainPaper), b4(m_letterhead),
                b5(m_margin), b6(m_headerStyle), b7(m_fontSize), b8(m_footerOn),
                b9(m_warehouse), b10(m_password);
        m_autoPdf->setChecked(v.autoPdf);
        m_pdfPath->setText(v.pdfPath);
        // An index beyond the installed printers chooses the first.
        m_printer->setCurrentIndex(v.printerIndex >= 0 && v.printerIndex < m_printer->count()
                                           ? v.printerIndex
                                           : 0);
        (v.paper > 0 ? m_letterhead : m_plainPaper)->setChecked(true);
        m_margin->setText(v.paperMargin);
        m_headerStyle->setCurrentIndex(v.headerStyle);
        // Not checked here; pushAll() runs fontSizeEntered(), which replaces a refused size by the
        // default.
        m_fontSize->setCurrentText(v.fontSize);
        m_footerOn->setChecked(v.footerEnabled);
        m_warehouse->setChecked(v.warehouseMode);
        // Taken from the controller and not from the values, which do not carry it.
        m_password->setChecked(m_controller->passwordSet());
        m_currencyInPln->setChecked(v.currencySummaryInPln);
        // An index outside the list selects the first button, so a stored 7 becomes "brak" here
        // and "codziennie" in the cloud list below.
        m_backupPeriods.value(v.backupPeriod, m_backupPeriods.first())->setChecked(true);
        m_backupFolder->setText(v.backupFolder);
        m_cloudPeriods.value(v.cloudPeriod, m_cloudPeriods.first())->setChecked(true);
        m_dropboxFolder->setText(v.dropboxFolder);
        m_googleFolder->setText(v.googleFolder);
        m_exchangeRates->setChecked(v.exchangeRatesAtStart);
        m_updateCheck->setChecked(v.updateCheckAtStart);
        const QSignalBlocker b11(m_vatRate);
        // A combo that cannot be edited ignores setCurrentText() for a text it does not hold, so a
        // stored rate missing from the list is added first.
        if (m_vatRate->findText(v.vatRate) < 0)
            m_vatRate->addItem(v.vatRate);
        m_vatRate->setCurrentText(v.vatRate);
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
        // Boxes are matched by flag number and not by position, so the order of the table and the
        // order in which the boxes were built are independent. A box whose flag is missing from
        // the table keeps its state.
        for (const auto &[flag, on] : flags) {
            for (const auto &[box, boxFlag] : m_flags) {
                if (boxFlag == flag) {
                    const QSignalBlocker blocker(box);
                    box->setChecked(on);
                }
            }
        }
    }
    // These controls carry their state themselves (enabled fields, highlight).
    m_dropbox->setChecked(v.dropbox);
    m_google->setChecked(v.google);
    m_highlight->setChecked(v.highlight);
    {
        // The name is matched without regard to case. An unknown name gives -1 and leaves no
        // colour chosen, in which case pushAll() sends none.
        const QSignalBlocker blocker(m_highlightColor);
        m_highlightColor->setCurrentIndex(
                m_highlightColor->findText(v.highlightColor, Qt::MatchFixedString));
    }
    // Called after the blockers are gone and all the controls hold their new values, so each
    // setter sees a consistent state.
    pushAll();
}

// Every target takes the value its control shows.
void SettingsTab::pushAll()
{
    m_controller->setAutoPdf(m_autoPdf->isChecked(), m_pdfPath->text());
    m_controller->setPrinter(m_printer->currentText());
    // Also brings the enabled state of the margin controls up to date, besides sending the margin.
    paperChanged();
    m_controller->setHeaderStyle(m_headerStyle->currentIndex());
    fontSizeEntered();
    m_controller->setFooterEnabled(m_footerOn->isChecked(), m_footer->toPlainText());
    m_controller->setWarehouseMode(m_warehouse->isChecked());
    emit warehouseModeChanged(m_warehouse->isChecked());
    m_controller->setHighlight(m_highlight->isChecked());
    // Set directly because toggled is sent only when the tick changes, so applying the state
    // already shown would not reach the combo.
    m_highlightColor->setEnabled(m_highlight->isChecked());
    if (m_highlightColor->currentIndex() >= 0)
        m_controller->setHighlightColor(m_highlightColor->currentText());
    // Emitted here because applying the values is not a user's choice and so sends no
    // textActivated.
    emit vatRateChanged(m_vatRate->currentText());
    emit currencySummaryChanged(m_currencyInPln->isChecked());
    for (const auto &[box, flag] : m_flags)
        m_controller->setPrintFlag(flag, box->isChecked());
}

// The counterpart of applyValues(): reads the controls and changes nothing. The texts are returned
// as they stand in the edits.
SettingsTabValues SettingsTab::values() const
{
    SettingsTabValues v;
    v.autoPdf = m_autoPdf->isChecked();
    v.pdfPath = m_pdfPath->text();
    // With no printer in the list the current index is -1, which is stored as 0.
    v.printerIndex = std::max(0, m_printer->currentIndex());
    // Written as 1 or 0, while applyValues() takes anything above 0 as letterhead paper.
    v.paper = m_letterhead->isChecked() ? 1 : 0;
    v.paperMargin = m_margin->text();
    v.headerStyle = m_headerStyle->currentIndex();
    v.fontSize = m_fontSize->currentText();
    v.footerEnabled = m_footerOn->isChecked();
    v.warehouseMode = m_warehouse->isChecked();
    v.currencySummaryInPln = m_currencyInPln->isChecked();
    // The buttons exclude each other, so at most one index is taken; with none checked the default
    // of SettingsTabValues remains.
    for (int i = 0; i < m_backupPeriods.size(); ++i) {
        if (m_backupPeriods.at(i)->isChecked())
            v.backupPeriod = i;
    }
    v.backupFolder = m_backupFolder->text();
    for (int i = 0; i < m_cloudPeriods.size(); ++i) {
        if (m_cloudPeriods.at(i)->isChecked())
            v.cloudPeriod = i;
    }
    v.dropbox = m_dropbox->isChecked();
    v.dropboxFolder = m_dropboxFolder->text();
    v.google = m_google->isChecked();
    v.googleFolder = m_googleFolder->text();
    v.highlight = m_highlight->isChecked();
    v.highlightColor = m_highlightColor->currentText();
    v.vatRate = m_vatRate->currentText();
    v.exchangeRatesAtStart = m_exchangeRates->isChecked();
    v.updateCheckAtStart = m_updateCheck->isChecked();
    // Each flag goes back into the field that the table in applyValues() reads it from; the two
    // lists must be kept in step.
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

// Shows at most 120 characters but gives the controller the whole text as the stored footer: of
// 130 characters the edit holds the first 120 and setStoredFooter() gets 130. The footer setting
// for printing is then sent with the text as shown.
void SettingsTab::showFooter(const QString &footer)
{
    {
        // The text is already cut to the limit, so the handler of textChanged has nothing to do.
        const QSignalBlocker blocker(m_footer);
        m_footer->setPlainText(footer.left(footerLimit));
    }
    m_controller->setStoredFooter(footer);
    m_controller->setFooterEnabled(m_footerOn->isChecked(), m_footer->toPlainText());
}
