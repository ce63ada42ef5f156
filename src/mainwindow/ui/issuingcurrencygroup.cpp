/*
 * Builds the currency box of the issuing tab and keeps it in step with values held outside it.
 * User input goes to the tab controller or to its currency object, and their change signals, like
 * a change of the kind's layout, lead back to sync(), which rewrites the widgets from the current
 * state. As sync() also runs while the user works, its own writes must not come back as input, so
 * the connections mostly use signals that only user actions send.
 */
#include "issuingcurrencygroup.h"

#include "issuingwidgets.h"

#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/kindlayout.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

IssuingCurrencyGroup::IssuingCurrencyGroup(IssuingTabController *controller, QWidget *parent)
    : QGroupBox(QStringLiteral(" Waluty "), parent),
      m_controller(controller),
      m_currency(&controller->currencyGroup())
{
    setObjectName(QStringLiteral("GroupBoxWaluty"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);

    m_code = new QComboBox;
    m_code->setObjectName(QStringLiteral("CB_Waluta"));
    m_code->setMaxVisibleItems(14);
    m_code->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *codeLabel = new QLabel(QStringLiteral("Symbol"));
    codeLabel->setBuddy(m_code);
    m_rate = new QLineEdit;
    m_rate->setObjectName(QStringLiteral("ED_Kurs"));
    m_rate->setMaxLength(20);
    // Room for a rate such as 4,123456 stays even when the row is squeezed; the stretch factor
    // below lets the field grow beyond it.
    m_rate->setMinimumWidth(m_rate->fontMetrics().horizontalAdvance(QStringLiteral("0,000000")));
    auto *rateLabel = new QLabel(QStringLiteral("Kurs"));
    rateLabel->setBuddy(m_rate);
    m_nbp = new QRadioButton(QStringLiteral("NBP"));
    m_nbp->setObjectName(QStringLiteral("rbNbp"));
    m_nbp->setChecked(true);
    m_ecb = new QRadioButton(QStringLiteral("ECB"));
    m_ecb->setObjectName(QStringLiteral("rbEcb"));
    // The group makes the two banks exclude each other, so checking one in sync() unchecks the
    // other.
    auto *banks = new QButtonGroup(this);
    banks->addButton(m_nbp);
    banks->addButton(m_ecb);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(codeLabel);
    first->addWidget(m_code);
    first->addSpacing(6);
    first->addWidget(rateLabel);
    first->addWidget(m_rate, 1);
    first->addWidget(m_nbp);
    first->addWidget(m_ecb);
    grid->addLayout(first, 0, 0, 1, 3);

    m_table = new QLabel;
    m_table->setObjectName(QStringLiteral("lblTabelaWalut"));
    grid->addWidget(m_table, 1, 0, 1, 3);

    m_archival = new QCheckBox(QStringLiteral("Pobierz archiwalne kursy"));
    m_archival->setObjectName(QStringLiteral("chkArchiwalneWaluty"));
    m_archivalDate = new QDateEdit;
    m_archivalDate->setObjectName(QStringLiteral("dataWalut"));
    m_archivalDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_archivalDate->setCalendarPopup(true);
    // Disabled until the archival box is ticked; sync() sets this again from the state each time.
    m_archivalDate->setEnabled(false);
    m_download = new QPushButton;
    m_download->setObjectName(QStringLiteral("btnPobierzWaluty"));
    // Inside a dialog a push button is auto-default, and Enter in the rate field could then start
    // a download.
    m_download->setAutoDefault(false);
    grid->addWidget(m_archival, 2, 0);
    grid->addWidget(m_archivalDate, 2, 1);
    grid->addWidget(m_download, 2, 2);

    m_printRate = new QCheckBox(QStringLiteral("Drukuj kurs"));
    m_printRate->setObjectName(QStringLiteral("checkDrukujKurs"));
    m_printTable = new QCheckBox(QStringLiteral("Drukuj numer tabeli"));
    m_printTable->setObjectName(QStringLiteral("checkTabelaKursy"));
    grid->addWidget(m_printRate, 3, 0);
    grid->addWidget(m_printTable, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    // textActivated comes only from a choice by the user, so refilling the list in sync() does not
    // report a new currency.
    connect(m_code, &QComboBox::textActivated, m_controller,
            &IssuingTabController::currencyChanged);
    // Each keystroke hands the raw text to the controller; rateLeft() follows once the typing is
    // over. textEdited is silent when the program sets the text.
    connect(m_rate, &QLineEdit::textEdited, m_controller, &IssuingTabController::setRateText);
    // Leaving the field and Enter in it both end the typed rate.
    connect(m_rate, &QLineEdit::editingFinished, this,
            [this] { m_currency->rateLeft(m_rate->text()); });
    // Tab out of the field ends it too where no focus change is told: in a
    // window that is not the active one (as just after a modal dialog closed).
    m_rate->installEventFilter(this);
    // The flag says whether ECB was chosen. clicked, unlike toggled, is not sent by setChecked(),
    // so sync() can move the mark without reporting a new bank.
    connect(m_nbp, &QRadioButton::clicked, this, [this] { m_currency->bankChanged(false); });
    connect(m_ecb, &QRadioButton::clicked, this, [this] { m_currency->bankChanged(true); });
    connect(m_archival, &QCheckBox::clicked, m_currency, &IssuingCurrency::archivalClicked);
    // This signal also comes when the program sets the date, which is why sync() blocks it around
    // setDate().
    connect(m_archivalDate, &QDateEdit::userDateChanged, m_currency,
            &IssuingCurrency::archivalDatePicked);
    connect(m_download, &QPushButton::clicked, m_currency, &IssuingCurrency::download);
    connect(m_printRate, &QCheckBox::clicked, m_currency, &IssuingCurrency::printRateClicked);
    connect(m_printTable, &QCheckBox::clicked, m_currency, &IssuingCurrency::printTableClicked);

    // Three sources can change what is shown: the document's state, the currency state and the
    // layout of the document kind. Each one triggers the full refresh, so no widget needs an
    // update path of its own.
    connect(m_controller, &IssuingTabController::stateChanged, this, &IssuingCurrencyGroup::sync);
    connect(m_currency, &IssuingCurrency::changed, this, &IssuingCurrencyGroup::sync);
    connect(&m_controller->kindPanel(), &IssuingKindPanel::layoutChanged, this,
            &IssuingCurrencyGroup::sync);
    // The first fill comes last, because sync() touches nearly all the widgets created above.
    sync();
}

QWidget *IssuingCurrencyGroup::page(IssuingTabController *controller)
{
    // The page has no parent yet, so the caller has to place it in a container that takes
    // ownership. The group made below becomes a child of the page through the layout.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsWaluty"));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new IssuingCurrencyGroup(controller), 0, Qt::AlignTop);
    layout->addStretch(1);
    return page;
}

bool IssuingCurrencyGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches the rate field, and only for Tab and Shift+Tab, which Qt reports as
    // Key_Backtab.
    if (watched == m_rate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // The rate is ended first and the controller's text read afterwards, so the field
            // shows the result. It is written here directly because sync() leaves a focused field
            // alone while its text differs.
            m_currency->rateLeft(m_rate->text());
            showLineText(m_rate, m_controller->rateText());
        }
    }
    // The key is passed on, not swallowed, so Tab still moves the focus. The focus change may then
    // end the same rate once more through editingFinished.
    return QGroupBox::eventFilter(watched, event);
}

void IssuingCurrencyGroup::sync()
{
    const IssuingCurrencyState &state = m_currency->state();
    showComboItems(m_code, m_controller->currencyChoices(), m_controller->currencyCode());
    QPalette palette = m_code->palette();
    // Green marks a foreign currency, black the home one. The colour goes to three palette roles
    // because styles differ in which one they use for a combo box's text.
    const QColor text = state.foreign ? QColor(0, 128, 0) : QColor(Qt::black);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::WindowText, text);
    m_code->setPalette(palette);
    // The field is not rewritten while the user types into it.
    if (!m_rate->hasFocus() || m_rate->text() == m_controller->rateText())
        showLineText(m_rate, m_controller->rateText());
    {
        // Checking one button unchecks the other, so both are silenced for the change.
        const QSignalBlocker nbp(m_nbp);
        const QSignalBlocker ecb(m_ecb);
        (state.ecb ? m_ecb : m_nbp)->setChecked(true);
    }
    m_table->setText(state.tableLabel);
    showChecked(m_archival, state.archival);
    m_archivalDate->setEnabled(state.archival);
    // An equal date is left alone. A different one is set with signals blocked, otherwise
    // archivalDatePicked() would run as if the user had picked it.
    if (m_archivalDate->date() != state.archivalDate) {
        const QSignalBlocker block(m_archivalDate);
        m_archivalDate->setDate(state.archivalDate);
    }
    m_download->setText(state.downloadCaption);
    // The two print ticks come from the currency of the document's items, not from the currency
    // state used above.
    const currency &money = m_controller->items().getCurrency();
    showChecked(m_printRate, money.printRate());
    showChecked(m_printTable, money.printTable());
    const KindLayout &layout = m_controller->kindPanel().layout();
    // The kind's layout decides only whether the boxes can be changed; a disabled box still shows
    // its tick.
    m_printRate->setEnabled(layout.printRateEnabled);
    m_printTable->setEnabled(layout.printTableEnabled);
}
