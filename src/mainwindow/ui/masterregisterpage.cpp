/*
 * Builds a register page for sellers, purchasers or goods and routes its input to the handlers.
 * The constructor creates the grid first, then the action, navigation and search parts around it,
 * then the pop-up menu, and fills the combos last. Buttons, menu items and keys lead to the same
 * handlers, so a record is edited the same way however the user asks for it. Controls that a kind
 * does not offer stay null, and shared code tests for that. Showing the page reads its register.
 */
#include "masterregisterpage.h"

#include <auxdocs/ui/summaryactions.h>
#include <auxdocs/ui/tformgwarancja.h>
#include <database/serverroad.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <masterdata/ui/choicelistmodel.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/ui/registergrid.h>

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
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

namespace {

using Kind = MasterRegister::Kind;

QToolButton *toolButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// In a dialog, an auto-default button can be pressed by Enter; switching that off leaves Enter to
// the grid and the search box.
QPushButton *actionButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The register takes its database from the parameter issuing and not from m_issuing, because
// members are initialised in declaration order and m_issuing comes after m_register. Without an
// issuing controller the main database context is used.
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
    // The name tables here and in the build methods are indexed by the kind's number, so their
    // entries must stay in the order sellers, purchasers, goods. A kind added or moved in the enum
    // needs every table changed with it.
    static const char *const names[] = {"pageSprzedawcy", "pageNabywcy", "pageTowary"};
    setObjectName(QLatin1String(names[int(kind)]));
    // The grid must exist before buildNavigation, which takes a reference to its selection, and
    // before buildPopup, which adds the F4 action to it.
    grid = new RegisterGrid(m_register->model(), this);
    static const char *const gridNames[] = {"DBGrid_Sprzedawcy", "DBGrid_Kontrahenci",
                                            "DBGrid_Towary"};
    grid->setObjectName(QLatin1String(gridNames[int(kind)]));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The type-ahead window closes 2 s after its first character, however
    // many follow.
    m_typeAheadTimer->setInterval(2000);
    // Single shot: typeAhead starts the timer again with the next first character, so it does not
    // tick while nobody types.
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
        // The activated row may not be the current one yet. It is made current and selected first,
        // because editRecord takes the record from the current row and asks for a selection.
        if (row != m_register->model()->currentRow()) {
            m_register->model()->setCurrentRow(row);
            selectCurrent();
        }
        editRecord();
    });
    connect(grid, &RegisterGrid::deleteRequested, this, &MasterRegisterPage::deleteSelected);
    // The search text goes along with the column, so sorting keeps the search in force. The
    // selection is then set anew on the current row.
    connect(grid, &RegisterGrid::titleClicked, this, [this](int column) {
        m_register->sortBy(column, edtWanted->text());
        selectCurrent();
    });
    connect(grid, &RegisterGrid::textTyped, this, &MasterRegisterPage::typeAhead);
    connect(grid, &RegisterGrid::noteClicked, this, [this] { editNote(); });
    // Two filters are needed: mouse events arrive at the viewport, key presses at the grid itself.
    // eventFilter tells them apart by the watched object.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { popup->popup(grid->viewport()->mapToGlobal(point)); });
    // Filled last, when the combos and their model exist. Neither filling starts a handler: the
    // filter combo is connected to a signal that only the user's choice sends, and
    // fillDefaultCombo blocks the signals of the other.
    if (m_kind != Kind::Sellers) {
        fillFilterCombo();
        fillDefaultCombo();
    }
}

// The pointers are kept, not owned, so they must outlive their use here. Until this has run,
// adding, editing and cloning return at once.
void MasterRegisterPage::setServices(IColors *colors, IConfiguration *configuration,
                                     IPostCodes *postCodes, IIniFile *iniFile)
{
    m_colors = colors;
    m_configuration = configuration;
    m_postCodes = postCodes;
    m_iniFile = iniFile;
}

// The configuration alone stands for the whole set, so the services should be handed in together.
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
    static const char *const prefixes[] = {"btnSprzedawcy", "btnKontrahenci", "btnTowary"};
    static const char *const refreshNames[] = {"btnRefreshSprzedawcow", "btnRefreshNabycow",
                                               "btnRefreshTowary"};
    const QString prefix = QLatin1String(prefixes[int(m_kind)]);
    btnFirst->setObjectName(prefix + QStringLiteral("First"));
    btnPrior->setObjectName(prefix + QStringLiteral("Prior"));
    btnNext->setObjectName(prefix + QStringLiteral("Next"));
    btnLast->setObjectName(prefix + QStringLiteral("Last"));
    btnDelete->setObjectName(prefix + QStringLiteral("Delete"));
    btnRefresh->setObjectName(QLatin1String(refreshNames[int(m_kind)]));
    // The order of this list is the order of the buttons from left to right.
    for (QToolButton *button :
         {btnFirst, btnPrior, btnNext, btnLast, btnDelete, btnRefresh, btnNote})
        layout->addWidget(button);
    layout->addStretch();
    // The lambdas hold a reference to the grid's own selection, so the grid must not be replaced
    // once the buttons are connected.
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
    // textEdited is sent for the user's typing only, not for changes made in code. That is why
    // clearSearch runs searchEdited itself after emptying the box.
    connect(edtWanted, &QLineEdit::textEdited, this, &MasterRegisterPage::searchEdited);
    connect(btnClearSearch, &QToolButton::clicked, this, &MasterRegisterPage::clearSearch);
    return box;
}

// Creates the buttons of the kind, places them, adds the summary buttons between them and connects
// the handlers. For purchasers and goods it goes on with the group filter and the default record.
// Pointers of buttons a kind lacks keep their null from the class declaration.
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
        // Only the wording depends on the edition; the button runs addGoodsToDocument in both
        // cases.
        btnLoad = actionButton(m_edition == 1
                                       ? QStringLiteral("Wczytaj do rachunku")
                                       : QStringLiteral("Wczytaj do faktury"),
                               panel);
        btnShowHide = actionButton(QStringLiteral("Pokaż/Ukryj towar"), panel);
        btnKartaGwarancyjna = actionButton(QStringLiteral("Karta gwarancyjna"), panel);
        btnKartaGwarancyjna->setObjectName(QStringLiteral("btnKartaGwarancyjna"));
        break;
    }
    static const char *const showHideNames[] = {"btnPokazUkryjSprzedawce", "btnPokazUkryjNabywce",
                                                "btnPokazUkryjTowar"};
    btnShowHide->setObjectName(QLatin1String(showHideNames[int(m_kind)]));
    // This list sets the order on the page, whatever the order of creation above. For purchasers
    // the show/hide button is created before the load button but stands below it. Creation order
    // still decides the default Tab order.
    for (QPushButton *button :
         {btnAdd, btnEdit, btnClone, btnLoad, btnShowHide, btnGroups, btnKartaGwarancyjna}) {
        if (button)
            layout->addWidget(button);
    }
    // Must follow the loop: the summary buttons are inserted relative to buttons already in the
    // layout.
    addSummaryButtons(layout);
    connect(btnAdd, &QPushButton::clicked, this, &MasterRegisterPage::addRecord);
    connect(btnEdit, &QPushButton::clicked, this, &MasterRegisterPage::editRecord);
    connect(btnShowHide, &QPushButton::clicked, this, &MasterRegisterPage::showHideSelected);
    // Goods are added as items and several can go at once, while a seller or purchaser is loaded
    // as the one party of the document.
    if (m_kind == Kind::Goods)
        connect(btnLoad, &QPushButton::clicked, this, &MasterRegisterPage::addGoodsToDocument);
    else
        connect(btnLoad, &QPushButton::clicked, this, &MasterRegisterPage::loadRecord);
    if (btnClone)
        connect(btnClone, &QPushButton::clicked, this, &MasterRegisterPage::cloneRecord);
    if (btnKartaGwarancyjna)
        connect(btnKartaGwarancyjna, &QPushButton::clicked, this, [this] {
            // No selection is needed: the current row names the goods, if any.
            // The card reads the seller: a silent server is told first.
            if (!mainServerAnswersForRoad())
                return;
            // Read at the click, so the card follows the current row. With no current row (-1) it
            // opens with an empty goods name.
            const int row = m_register->model()->currentRow();
            showWarrantyCard(window(), row >= 0 ? m_register->model()
                                                      ->value(row, QStringLiteral("NAZWA"))
                                                      .toString()
                                                : QString());
        });
    // Sellers end here, so cbFilter, cbDefault and m_defaultChoices stay null for them. Code
    // shared by the kinds has to test these pointers before use.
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
    // activated comes only from the user's choice. Code that sets the index, such as
    // restoreGroupFilter, must apply the filter itself.
    connect(cbFilter, &QComboBox::activated, this, &MasterRegisterPage::groupFilterChanged);

    cbDefault = new ChoiceCombo(panel);
    cbDefault->setEditable(true);
    // The model has to be installed before fillDefaultCombo runs, which passes it on together with
    // the choices.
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
    // This signal comes for typed text as well as for a chosen entry, and for changes made in code
    // too. Each change is stored at once, so code that refills the combo must block signals, as
    // fillDefaultCombo does.
    connect(cbDefault, &QComboBox::currentTextChanged, this,
            &MasterRegisterPage::defaultChanged);
    return panel;
}

// "Zestawienie" of each register ("Zestawienie dłużników" too for purchasers),
// in their places among the action buttons.
void MasterRegisterPage::addSummaryButtons(QVBoxLayout *layout)
{
    // Puts a button directly below the button given as after, which must already be in the layout:
    // for an unknown widget indexOf gives -1 and the new button would land at the top. For sellers
    // btnEdit is at index 1, so the summary goes to index 2 and the load button moves down to 3.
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
        // The debtors button is kept as the anchor of the next one. Show/hide is at index 3, so
        // debtors go to 4, the plain summary to 5, and the groups button ends at 6.
        QPushButton *debtors = add("btnDluznicy", QStringLiteral("Zestawienie dłużników"),
                                   btnShowHide, previewDebtorsSummary);
        // The lambda looks up cbFilter at the click. The combo does not exist yet at this point,
        // as buildActions creates it after the summary buttons, so its text cannot be taken here.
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

// Fills the grid's context menu with the kind's handlers and gives the grid its F4 key. The keys
// in square brackets are only part of the item texts: Enter is handled in eventFilter and F4 by
// the separate action below.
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
        // The filter is used without a null test because purchasers always have one; the group is
        // the one chosen when the item is clicked.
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
    // With the widget context F4 works only while the grid has the focus, not while the user types
    // in the search box or a combo.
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
            // The current row is selected without clearing the selection first, unlike in the
            // page's own selectCurrent. Goods marked earlier can therefore be added together with
            // it.
            grid->selection().selectCurrent();
            m_kind == Kind::Goods ? addGoodsToDocument() : loadRecord();
            // The key counts as handled, so the grid does not see Enter and cannot answer it with
            // activated, which would open the editor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the register at each showing, so changes made elsewhere in the meantime appear.
// restoreGroupFilter relies on this when it only sets the filter of a hidden page. The focus goes
// to the grid so that typing and Enter work at once.
void MasterRegisterPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    grid->setFocus(Qt::OtherFocusReason);
}
