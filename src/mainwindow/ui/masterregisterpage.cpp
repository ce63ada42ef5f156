#include "masterregisterpage.h"
#include <masterdata/ui/choicelistmodel.h>

#include <auxdocs/ui/summaryactions.h>
#include <auxdocs/ui/tformgwarancja.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <issuing/controller/issuinglookups.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/mainpages.h>
#include <masterdata/group.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/tformgroupassign.h>
#include <masterdata/ui/tformpurchaser.h>
#include <documents/ui/tformvendor.h>
#include <masterdata/ui/tformware.h>
#include <masterdata/vendor.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registersearch.h>
#include <registers/ui/registergrid.h>
#include <registers/ui/registerwidgets.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

using Kind = MasterRegister::Kind;

QToolButton *toolButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

QPushButton *actionButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

MasterRegisterPage::MasterRegisterPage(MasterRegister::Kind kind, int edition,
                                       IssuingTabController *issuing, QTabWidget *pages,
                                       QWidget *parent)
    : QWidget(parent),
      m_kind(kind),
      m_edition(edition),
      m_register(new MasterRegister(kind, issuing ? issuing->dbContext().database()
                                                  : DbContext::main().database(),
                                    edition, this)),
      m_issuing(issuing),
      m_pages(pages),
      m_typeAheadTimer(new QTimer(this))
{
    static const char *const names[] = {"pageSprzedawcy", "pageNabywcy", "pageTowary"};
    setObjectName(QLatin1String(names[int(kind)]));
    grid = new RegisterGrid(m_register->model(), this);
    static const char *const gridNames[] = {"DBGrid_Sprzedawcy", "DBGrid_Kontrahenci",
                                            "DBGrid_Towary"};
    grid->setObjectName(QLatin1String(gridNames[int(kind)]));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The type-ahead window closes 2 s after its first character, however
    // many follow.
    m_typeAheadTimer->setInterval(2000);
    m_typeAheadTimer->setSingleShot(true);
    connect(m_typeAheadTimer, &QTimer::timeout, this, [this] { m_typeAheadText.clear(); });

    auto *side = new QVBoxLayout;
    side->addWidget(buildActions());
    side->addStretch();
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildNavigation());
    left->addWidget(grid, 1);
    left->addWidget(buildSearchBox());
    body->addLayout(left, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    buildPopup();

    // Enter loads (goods: adds to the document); the grid's activation is
    // then only the double click, which edits.
    connect(grid, &RegisterGrid::activated, this, [this](int row) {
        if (row != m_register->model()->currentRow()) {
            m_register->model()->setCurrentRow(row);
            selectCurrent();
        }
        editRecord();
    });
    connect(grid, &RegisterGrid::deleteRequested, this, &MasterRegisterPage::deleteSelected);
    connect(grid, &RegisterGrid::titleClicked, this, [this](int column) {
        m_register->sortBy(column, edtWanted->text());
        selectCurrent();
    });
    connect(grid, &RegisterGrid::textTyped, this, &MasterRegisterPage::typeAhead);
    connect(grid, &RegisterGrid::noteClicked, this, [this] { editNote(); });
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { popup->popup(grid->viewport()->mapToGlobal(point)); });
    if (m_kind != Kind::Sellers) {
        fillFilterCombo();
        fillDefaultCombo();
    }
}

void MasterRegisterPage::setServices(IColors *colors, IConfiguration *configuration,
                                     IPostCodes *postCodes, IIniFile *iniFile)
{
    m_colors = colors;
    m_configuration = configuration;
    m_postCodes = postCodes;
    m_iniFile = iniFile;
}

bool MasterRegisterPage::hasServices() const
{
    return m_configuration != nullptr;
}

QWidget *MasterRegisterPage::buildNavigation()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    btnFirst = toolButton(QStringLiteral("|◀"), QStringLiteral("Pierwsza pozycja"), row);
    btnPrior = toolButton(QStringLiteral("◀"), QStringLiteral("Poprzednia pozycja"), row);
    btnNext = toolButton(QStringLiteral("▶"), QStringLiteral("Następna pozycja"), row);
    btnLast = toolButton(QStringLiteral("▶|"), QStringLiteral("Ostatnia pozycja"), row);
    btnDelete = toolButton(QStringLiteral("✕"), QStringLiteral("Usuń pozycję"), row);
    btnRefresh = toolButton(QStringLiteral("⟳"), QStringLiteral("Odśwież dane"), row);
    static const char *const noteNames[] = {"sbtnNotatkaSprzed", "sbtnNotatkaNab",
                                            "sbtnNotatkaTowary"};
    static const char *const noteHints[] = {"Notatka dla sprzedawcy", "Notatka dla nabywcy",
                                            "Notatka dla towaru"};
    btnNote = toolButton(QStringLiteral("Notatka"), QString::fromUtf8(noteHints[int(m_kind)]),
                         row);
    btnNote->setObjectName(QLatin1String(noteNames[int(m_kind)]));
    for (QToolButton *button :
         {btnFirst, btnPrior, btnNext, btnLast, btnDelete, btnRefresh, btnNote})
        layout->addWidget(button);
    layout->addStretch();
    GridSelection &selection = grid->selection();
    connect(btnFirst, &QToolButton::clicked, this, [&selection] { gridFirst(selection); });
    connect(btnPrior, &QToolButton::clicked, this, [&selection] { gridPrior(selection); });
    connect(btnNext, &QToolButton::clicked, this, [&selection] { gridNext(selection); });
    connect(btnLast, &QToolButton::clicked, this, [&selection] { gridLast(selection); });
    connect(btnDelete, &QToolButton::clicked, this, &MasterRegisterPage::deleteSelected);
    connect(btnRefresh, &QToolButton::clicked, this, &MasterRegisterPage::refresh);
    connect(btnNote, &QToolButton::clicked, this, &MasterRegisterPage::editNote);
    return row;
}

QWidget *MasterRegisterPage::buildSearchBox()
{
    auto *box = new QGroupBox(QStringLiteral(" Szukaj"), this);
    edtWanted = new QLineEdit(box);
    btnClearSearch = toolButton(QStringLiteral("×"), QStringLiteral("Wyczyść"), box);
    lblFound = new QLabel(box);
    QFont bold = lblFound->font();
    bold.setBold(true);
    lblFound->setFont(bold);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(edtWanted, 1);
    layout->addWidget(btnClearSearch);
    layout->addWidget(lblFound, 1);
    connect(edtWanted, &QLineEdit::textEdited, this, &MasterRegisterPage::searchEdited);
    connect(btnClearSearch, &QToolButton::clicked, this, &MasterRegisterPage::clearSearch);
    return box;
}

QWidget *MasterRegisterPage::buildActions()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (m_kind) {
    case Kind::Sellers:
        btnAdd = actionButton(QStringLiteral("Dodaj sprzedawcę"), panel);
        btnEdit = actionButton(QStringLiteral("Edytuj Sprzedawcę"), panel);
        btnLoad = actionButton(QStringLiteral("Wczytaj sprzedawcę"), panel);
        btnShowHide = actionButton(QStringLiteral("Pokaż / ukryj sprzedawcę"), panel);
        break;
    case Kind::Purchasers:
        btnAdd = actionButton(QStringLiteral("Dodaj nabywcę"), panel);
        btnEdit = actionButton(QStringLiteral("Edytuj nabywcę"), panel);
        btnShowHide = actionButton(QStringLiteral("Pokaż / Ukryj nabywcę"), panel);
        btnLoad = actionButton(QStringLiteral("Wczytaj nabywcę"), panel);
        btnGroups = actionButton(QStringLiteral("Grupy nabywców"), panel);
        break;
    case Kind::Goods:
        btnAdd = actionButton(QStringLiteral("Dodaj nowy towar"), panel);
        btnEdit = actionButton(QStringLiteral("Edytuj towar"), panel);
        btnClone = actionButton(QStringLiteral("Klonuj towar"), panel);
        btnGroups = actionButton(QStringLiteral("Grupy towarów"), panel);
        btnLoad = actionButton(m_edition == 1
                                       ? QStringLiteral("Wczytaj do rachunku")
                                       : QStringLiteral("Wczytaj do faktury"),
                               panel);
        btnShowHide = actionButton(QStringLiteral("Pokaż/Ukryj towar"), panel);
        btnKartaGwarancyjna = actionButton(QStringLiteral("Karta gwarancyjna"), panel);
        btnKartaGwarancyjna->setObjectName(QStringLiteral("btnKartaGwarancyjna"));
        break;
    }
    for (QPushButton *button :
         {btnAdd, btnEdit, btnClone, btnLoad, btnShowHide, btnGroups, btnKartaGwarancyjna}) {
        if (button)
            layout->addWidget(button);
    }
    addSummaryButtons(layout);
    connect(btnAdd, &QPushButton::clicked, this, &MasterRegisterPage::addRecord);
    connect(btnEdit, &QPushButton::clicked, this, &MasterRegisterPage::editRecord);
    connect(btnShowHide, &QPushButton::clicked, this, &MasterRegisterPage::showHideSelected);
    if (m_kind == Kind::Goods)
        connect(btnLoad, &QPushButton::clicked, this, &MasterRegisterPage::addGoodsToDocument);
    else
        connect(btnLoad, &QPushButton::clicked, this, &MasterRegisterPage::loadRecord);
    if (btnClone)
        connect(btnClone, &QPushButton::clicked, this, &MasterRegisterPage::cloneRecord);
    if (btnKartaGwarancyjna)
        connect(btnKartaGwarancyjna, &QPushButton::clicked, this, [this] {
            // No selection is needed: the current row names the goods, if any.
            const int row = m_register->model()->currentRow();
            showWarrantyCard(window(), row >= 0 ? m_register->model()
                                                      ->value(row, QStringLiteral("NAZWA"))
                                                      .toString()
                                                : QString());
        });
    if (m_kind == Kind::Sellers)
        return panel;

    connect(btnGroups, &QPushButton::clicked, this, &MasterRegisterPage::editGroups);
    auto *filterBox = new QGroupBox(QStringLiteral(" Filtruj według grupy "), panel);
    cbFilter = new QComboBox(filterBox);
    cbFilter->setObjectName(m_kind == Kind::Goods ? QStringLiteral("cbTowaryFiltruj")
                                                  : QStringLiteral("cbKontrahenciFiltruj"));
    cbFilter->setEditable(false);
    (new QVBoxLayout(filterBox))->addWidget(cbFilter);
    layout->addWidget(filterBox);
    connect(cbFilter, &QComboBox::activated, this, &MasterRegisterPage::groupFilterChanged);

    cbDefault = new ChoiceCombo(panel);
    cbDefault->setEditable(true);
    m_defaultChoices = installChoiceModel(cbDefault);
    if (m_kind == Kind::Purchasers) {
        auto *defaultBox = new QGroupBox(QStringLiteral(" Domyślny nabywca "), panel);
        (new QVBoxLayout(defaultBox))->addWidget(cbDefault);
        layout->addWidget(defaultBox);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("Domyślny towar"), panel));
        cbDefault->setToolTip(QStringLiteral("Wybrany pozycja zostanie ustawiona jako "
                                             "domyślna\npodczas tworzenia nowych faktur."));
        layout->addWidget(cbDefault);
        layout->addWidget(buildCaptions());
    }
    connect(cbDefault, &QComboBox::currentTextChanged, this,
            &MasterRegisterPage::defaultChanged);
    return panel;
}

QWidget *MasterRegisterPage::buildCaptions()
{
    auto *panel = new QWidget(this);
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    printSettings *print = getPrintSettings();
    struct Caption
    {
        QCheckBox *&check;
        QLineEdit *&edit;
        const char *text;
        bool *flag;
        QString *caption;
    };
    const Caption captions[] = {
            {checkNaglowekPkwiu, edtNaglowekPkwiu, "PKWiU", &print->naglowekPkwiu,
             &print->naglowekPkwiuText},
            {checkNaglowekMiara, edtNaglowekMiara, "Miara", &print->naglowekMiara,
             &print->naglowekMiaraText}};
    int row = 0;
    for (const Caption &caption : captions) {
        const QString text = QLatin1String(caption.text);
        caption.check = new QCheckBox(
                QStringLiteral("Alternatywny nagłówek \"") + text + QLatin1Char('"'), panel);
        caption.edit = new QLineEdit(text, panel);
        caption.edit->setEnabled(false);
        layout->addWidget(caption.check, row, 0);
        layout->addWidget(caption.edit, row++, 1);
        QLineEdit *edit = caption.edit;
        bool *flag = caption.flag;
        QString *value = caption.caption;
        connect(caption.check, &QCheckBox::toggled, this, [edit, flag](bool on) {
            *flag = on;
            edit->setEnabled(on);
        });
        connect(edit, &QLineEdit::textChanged, this,
                [value](const QString &typed) { *value = typed; });
    }
    return panel;
}

void MasterRegisterPage::loadCaptions(const IIniFile &ini)
{
    if (!checkNaglowekPkwiu)
        return;
    const QString section = QStringLiteral("Towary");
    checkNaglowekPkwiu->setChecked(
            ini.getBool(section, QStringLiteral("bNaglowek"), checkNaglowekPkwiu->isChecked()));
    checkNaglowekMiara->setChecked(
            ini.getBool(section, QStringLiteral("bNaglowek1"), checkNaglowekMiara->isChecked()));
    edtNaglowekMiara->setText(
            ini.getString(section, QStringLiteral("sNaglowek1"), QStringLiteral("Miara")));
    edtNaglowekPkwiu->setText(
            ini.getString(section, QStringLiteral("sNaglowek"), QStringLiteral("PKWiU")));
}

void MasterRegisterPage::saveCaptions(IIniFile &ini) const
{
    if (!checkNaglowekPkwiu)
        return;
    const QString section = QStringLiteral("Towary");
    ini.setBool(section, QStringLiteral("bNaglowek"), checkNaglowekPkwiu->isChecked());
    ini.setString(section, QStringLiteral("sNaglowek"), edtNaglowekPkwiu->text());
    ini.setBool(section, QStringLiteral("bNaglowek1"), checkNaglowekMiara->isChecked());
    ini.setString(section, QStringLiteral("sNaglowek1"), edtNaglowekMiara->text());
}

// "Zestawienie" of each register ("Zestawienie dłużników" too for purchasers),
// in their places among the action buttons.
void MasterRegisterPage::addSummaryButtons(QVBoxLayout *layout)
{
    const auto add = [this, layout](const char *name, const QString &text, QPushButton *after,
                                    std::function<void()> action) {
        QPushButton *button = actionButton(text, layout->parentWidget());
        button->setObjectName(QLatin1String(name));
        layout->insertWidget(layout->indexOf(after) + 1, button);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    };
    switch (m_kind) {
    case Kind::Sellers:
        add("btnZestawienie", QStringLiteral("Zestawienie"), btnEdit, previewSellersSummary);
        break;
    case Kind::Purchasers: {
        QPushButton *debtors = add("btnDluznicy", QStringLiteral("Zestawienie dłużników"),
                                   btnShowHide, previewDebtorsSummary);
        add("pnZestawienieKontrahentow", QStringLiteral("Zestawienie"), debtors,
            [this] { previewPurchasersSummary(cbFilter ? cbFilter->currentText() : QString()); });
        break;
    }
    case Kind::Goods:
        add("pnZestawienieTowarow", QStringLiteral("Zestawienie"), btnGroups,
            [this] { previewGoodsSummary(cbFilter ? cbFilter->currentText() : QString()); });
        break;
    }
}

void MasterRegisterPage::buildPopup()
{
    popup = new QMenu(this);
    switch (m_kind) {
    case Kind::Sellers:
        popup->addAction(QStringLiteral("Wczytaj sprzedawcę do zakładki Wystaw [Enter]"), this,
                         &MasterRegisterPage::loadRecord);
        popup->addAction(QStringLiteral("Edytuj sprzedawcę [F4]"), this,
                         &MasterRegisterPage::editRecord);
        popup->addAction(QStringLiteral("Dodaj notatkę"), this, &MasterRegisterPage::editNote);
        popup->addSeparator();
        popup->addAction(QStringLiteral("Dodaj sprzedawcę"), this,
                         &MasterRegisterPage::addRecord);
        popup->addAction(QStringLiteral("Generuj zestawienie"), this, previewSellersSummary);
        popup->addSeparator();
        popup->addAction(QStringLiteral("Skopiuj do bazy nabywców"), this,
                         &MasterRegisterPage::copyToOtherRegister);
        break;
    case Kind::Purchasers:
        popup->addAction(QStringLiteral("Wczytaj nabywcę do zakładki Wystaw [Enter]"), this,
                         &MasterRegisterPage::loadRecord);
        popup->addAction(QStringLiteral("Edytuj nabywcę [F4]"), this,
                         &MasterRegisterPage::editRecord);
        popup->addAction(QStringLiteral("Dodaj notatkę"), this, &MasterRegisterPage::editNote);
        popup->addSeparator();
        popup->addAction(QStringLiteral("Dodaj nabywcę"), this, &MasterRegisterPage::addRecord);
        popup->addAction(QStringLiteral("Generuj zestawienie"), this,
                         [this] { previewPurchasersSummary(cbFilter->currentText()); });
        popup->addAction(QStringLiteral("Generuj zestawienie dłużników"), this,
                         previewDebtorsSummary);
        popup->addSeparator();
        popup->addAction(QStringLiteral("Skopiuj do bazy sprzedawców"), this,
                         &MasterRegisterPage::copyToOtherRegister);
        break;
    case Kind::Goods:
        popup->addAction(QStringLiteral("Wczytaj towar do okna \"Wystaw\" [Enter]"), this,
                         &MasterRegisterPage::addGoodsToDocument);
        popup->addAction(QStringLiteral("Dodaj nowy towar"), this,
                         &MasterRegisterPage::addRecord);
        popup->addAction(QStringLiteral("Edytuj towar [F4]"), this,
                         &MasterRegisterPage::editRecord);
        popup->addAction(QStringLiteral("Klonuj towar"), this, &MasterRegisterPage::cloneRecord);
        popup->addAction(QStringLiteral("Dodaj notatkę"), this, &MasterRegisterPage::editNote);
        break;
    }
    // F4 edits from the grid as from the menu.
    auto *edit = new QAction(this);
    edit->setShortcut(Qt::Key_F4);
    edit->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(edit);
    connect(edit, &QAction::triggered, this, &MasterRegisterPage::editRecord);
}

bool MasterRegisterPage::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse click ends the type-ahead window.
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_typeAheadText.clear();
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            grid->selection().selectCurrent();
            m_kind == Kind::Goods ? addGoodsToDocument() : loadRecord();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MasterRegisterPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    grid->setFocus(Qt::OtherFocusReason);
}

void MasterRegisterPage::selectCurrent()
{
    grid->selection().clear();
    grid->selection().selectCurrent();
}

void MasterRegisterPage::refresh()
{
    m_register->refresh(edtWanted->text());
    selectCurrent();
    if (cbDefault)
        fillDefaultCombo();
}

void MasterRegisterPage::searchEdited()
{
    const int count = m_register->search(edtWanted->text());
    lblFound->setText(foundRecordsText(edtWanted->text(), count));
    selectCurrent();
}

void MasterRegisterPage::clearSearch()
{
    edtWanted->clear();
    searchEdited();
}

void MasterRegisterPage::typeAhead(const QString &text)
{
    m_typeAheadText += text;
    m_register->locate(m_typeAheadText, true);
    selectCurrent();
    if (!m_typeAheadTimer->isActive())
        m_typeAheadTimer->start();
}

void MasterRegisterPage::editNote()
{
    static const char *const words[] = {"sprzedawcy", "nabywcy", "towaru"};
    static const int notices[] = {63, 51, 67};
    GridSelection &selection = grid->selection();
    if (!editRowNote(this, selection, QStringLiteral("IDENT"),
                     QLatin1String(words[int(m_kind)]), notices[int(m_kind)]))
        return;
    refreshKeepingRow(selection, QStringLiteral("IDENT"),
                      [this] { m_register->refresh(edtWanted->text()); });
}

bool MasterRegisterPage::requireSelection(bool asMessage)
{
    if (grid->selection().selectedCount() > 0 && m_register->model()->rowCount() > 0)
        return true;
    switch (m_kind) {
    case Kind::Sellers:
        asMessage ? showMessage(50) : showNotice(63);
        break;
    case Kind::Purchasers:
        asMessage ? showMessage(51) : showNotice(51);
        break;
    case Kind::Goods:
        showNotice(67);
        break;
    }
    return false;
}

void MasterRegisterPage::runGuarded(const char *handler, const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::")
                           + QLatin1String(handler) + QLatin1Char(' ')
                           + QString::fromUtf8(e.what()));
    }
}

void MasterRegisterPage::refillIssuingLists()
{
    if (!m_issuing)
        return;
    switch (m_kind) {
    case Kind::Sellers:
        m_issuing->reloadVendors(m_issuing->parties().vendor);
        break;
    case Kind::Purchasers:
        m_issuing->reloadPurchasers(m_issuing->parties().purchaser);
        break;
    case Kind::Goods:
        m_issuing->reloadWares(m_issuing->parties().goods);
        break;
    }
    if (cbDefault)
        fillDefaultCombo();
}

void MasterRegisterPage::deleteSelected()
{
    const int table = m_register->model()->rowCount();
    if (m_kind != Kind::Sellers && table == 0)
        return;
    if (!requireSelection(false))
        return;
    const QStringList idents = m_register->selectedIdents(grid->selection());
    if (!confirmAction(5, unsigned(idents.size())))
        return;
    runGuarded("deleteSelected", [&] { m_register->remove(idents); });
    selectCurrent();
    refillIssuingLists();
}

void MasterRegisterPage::showHideSelected()
{
    if (!requireSelection(true))
        return;
    toggleFieldOnSelected(grid->selection(), QStringLiteral("USUNIETY"));
    refillIssuingLists();
}

void MasterRegisterPage::addRecord()
{
    if (!hasServices())
        return;
    QString ident;
    bool saved = false;
    switch (m_kind) {
    case Kind::Sellers:
        saved = showVendorAddDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile,
                                    ident);
        break;
    case Kind::Purchasers:
        saved = showPurchaserAddDialog(this, m_colors, m_configuration, m_postCodes, ident,
                                       true);
        break;
    case Kind::Goods:
        saved = showWareAddDialog(this, m_colors, m_configuration,
                                  m_issuing ? m_issuing->items().calculationBasis() : 0, ident);
        break;
    }
    if (!saved)
        return;
    runGuarded("addRecord", [&] {
        m_register->search(edtWanted->text());
        m_register->locate(ident, false);
        selectCurrent();
        if (m_issuing) {
            if (m_kind == Kind::Sellers)
                m_issuing->reloadVendors(m_issuing->parties().vendor.isEmpty()
                                                 ? ident
                                                 : m_issuing->parties().vendor);
            else if (m_kind == Kind::Purchasers)
                m_issuing->reloadPurchasers(ident);
            else
                m_issuing->reloadWares(ident);
        }
        if (cbDefault)
            fillDefaultCombo();
    });
}

void MasterRegisterPage::editRecord()
{
    if (!hasServices() || !requireSelection(false))
        return;
    QString ident = m_register->currentIdent();
    bool saved = false;
    switch (m_kind) {
    case Kind::Sellers:
        saved = showVendorEditDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile,
                                     ident);
        break;
    case Kind::Purchasers:
        saved = showPurchaserEditDialog(this, m_colors, m_configuration, m_postCodes, ident);
        break;
    case Kind::Goods:
        saved = showWareEditDialog(this, m_colors, m_configuration,
                                   m_issuing ? m_issuing->items().calculationBasis() : 0, ident);
        break;
    }
    if (!saved)
        return;
    m_register->refresh(edtWanted->text());
    m_register->locate(ident, false);
    selectCurrent();
    if (!m_issuing)
        return;
    if (m_kind == Kind::Sellers)
        m_issuing->reloadVendors(m_issuing->parties().vendor);
    else if (m_kind == Kind::Purchasers)
        m_issuing->reloadPurchasers(ident);
    else
        m_issuing->reloadWares(ident);
}

void MasterRegisterPage::cloneRecord()
{
    if (!hasServices() || !requireSelection(false))
        return;
    QString ident = m_register->currentIdent();
    if (!showWareCloneDialog(this, m_colors, m_configuration,
                             m_issuing ? m_issuing->items().calculationBasis() : 0, ident))
        return;
    m_register->refresh(edtWanted->text());
    m_register->locate(ident, false);
    selectCurrent();
    if (m_issuing)
        m_issuing->reloadWares(ident);
}

void MasterRegisterPage::loadRecord()
{
    const int row = m_register->model()->currentRow();
    if (m_kind == Kind::Sellers && !requireSelection(false))
        return;
    if (row >= 0 && m_register->isHidden(row)) {
        showMessage(m_kind == Kind::Sellers ? 57 : 58);
        return;
    }
    if (!requireSelection(false) || !m_issuing)
        return;
    const QString ident = m_register->currentIdent();
    if (m_kind == Kind::Sellers)
        m_issuing->setVendor(ident);
    else if (!m_issuing->parties().purchaserChoices.contains(ident))
        m_issuing->setPurchaser(QString());
    else
        m_issuing->setPurchaser(ident);
    if (m_pages)
        m_pages->setCurrentIndex(PageWystaw);
}

void MasterRegisterPage::addGoodsToDocument()
{
    if (!m_issuing)
        return;
    if (!m_issuing->items().types().itemsEditable()) {
        showMessage(60);
        return;
    }
    const int count = grid->selection().selectedCount();
    if (count < 1 || m_register->model()->rowCount() == 0) {
        showNotice(67);
        return;
    }
    grid->selection().selectCurrent();
    QStringList idents;
    for (int row : grid->selection().selectedRows()) {
        if (m_register->isHidden(row))
            showMessage(59);
        else
            idents.append(m_register->identAt(row));
    }
    runGuarded("btnDoFakturyClick", [&] {
        for (const QString &ident : idents) {
            m_issuing->goodsChanged(ident);
            m_issuing->addGoods();
        }
    });
}

void MasterRegisterPage::copyToOtherRegister()
{
    const QStringList idents = m_register->selectedIdents(grid->selection());
    if (idents.isEmpty() || m_register->model()->rowCount() == 0) {
        showMessage(m_kind == Kind::Sellers ? 50 : 51);
        return;
    }
    bool allCopied = true;
    for (const QString &ident : idents) {
        bool copied = false;
        if (m_kind == Kind::Sellers) {
            Vendor vendor;
            Purchaser copy;
            if (vendor.load(ident, false)) {
                copy.copyFromVendor(vendor);
                copied = copy.save(2);
            }
        } else {
            Purchaser purchaser;
            Vendor copy;
            copied = purchaser.load(ident, false) && copy.copyFromPurchaser(purchaser)
                     && copy.save(2);
        }
        if (!copied) {
            showMessage(54, ident);
            allCopied = false;
        }
    }
    if (allCopied)
        showMessage(55);
}

void MasterRegisterPage::fillFilterCombo()
{
    const int groups = m_kind == Kind::Goods ? GoodsGroups : PurchaserGroups;
    ComboChoiceList filter(cbFilter);
    fillGroupComboBox(groups, filter, true);
}

void MasterRegisterPage::fillDefaultCombo()
{
    const QSignalBlocker quiet(cbDefault);
    const QString remembered = m_kind == Kind::Goods ? towar::getDefault()
                                                     : Purchaser::getDefault();
    // An empty entry, then every goods or purchaser, read when the combo is reached.
    const LazyIdentList choices = m_kind == Kind::Goods
        ? IssuingLookups::goodsIdents(DbContext::main(), getGroupSettings(GoodsGroups)->allLabel())
        : LazyIdentList::withLeadingEmpty(IssuingLookups::purchaserIdents(
              DbContext::main(), getGroupSettings(PurchaserGroups)->allLabel()));
    showChoiceItems(cbDefault, m_defaultChoices, choices, remembered);
}

void MasterRegisterPage::groupFilterChanged()
{
    applyGroupFilter();
    m_register->search(edtWanted->text());
    selectCurrent();
}

void MasterRegisterPage::applyGroupFilter()
{
    const int groups = m_kind == Kind::Goods ? GoodsGroups : PurchaserGroups;
    if (cbFilter->currentText().isEmpty()) {
        const QSignalBlocker quiet(cbFilter);
        cbFilter->setCurrentIndex(0);
    }
    const QString group = cbFilter->currentText().isEmpty()
                                  ? getGroupSettings(groups)->allLabel()
                                  : cbFilter->currentText();
    if (m_kind == Kind::Goods)
        towar::setGroupFilter(group);
    else
        Purchaser::setGroupFilter(group);
}

int MasterRegisterPage::groupFilterIndex() const
{
    return cbFilter ? cbFilter->currentIndex() : -1;
}

void MasterRegisterPage::restoreGroupFilter(int index)
{
    if (!cbFilter)
        return;
    {
        const QSignalBlocker quiet(cbFilter);
        cbFilter->setCurrentIndex(index >= 0 && index < cbFilter->count() ? index : 0);
    }
    // A hidden page reads its register when it is shown: a start reads no
    // purchasers or goods.
    if (isVisible())
        groupFilterChanged();
    else
        applyGroupFilter();
}

void MasterRegisterPage::editGroups()
{
    showGroupAssignDialog(this, m_kind == Kind::Goods ? GoodsGroups : PurchaserGroups,
                          previewGroupSummary);
    fillFilterCombo();
    groupFilterChanged();
    if (m_issuing)
        m_issuing->refillIssuingCombos();
}

void MasterRegisterPage::defaultChanged(const QString &text)
{
    const bool goods = m_kind == Kind::Goods;
    if (goods)
        towar::setDefault(text);
    else
        Purchaser::setDefault(text);
    IIniFile *ini = m_iniFile ? m_iniFile : getIniFile();
    if (!ini)
        return;
    try {
        ini->setString(goods ? QStringLiteral("Towary") : QStringLiteral("Kontrahenci"),
                       goods ? QStringLiteral("UlubionyTowar")
                             : QStringLiteral("UlubionyKontrahent"),
                       text);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::defaultChanged ")
                           + QString::fromUtf8(e.what()));
    }
}
