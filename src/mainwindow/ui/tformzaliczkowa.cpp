/*
 * A dialog for choosing the advance invoice that a continuation or final invoice follows. The list
 * is filled from fakturaZal, optionally limited to a range of dates, and the chosen entry's
 * details are looked up again by its number. OK or a double click hands that number to the
 * caller's function and closes the dialog. Filter, dates and period all end in fillAdvanceList,
 * which blocks the list's signals while it refills, so a refill does not look like a choice made
 * by the user.
 */
#include "tformzaliczkowa.h"

#include <documents/fakturazal.h>
#include <frame/dateconversions.h>
#include <frame/messages.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <registers/ui/registerperiod.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The final flag only selects the heading. takeOver is kept until OK and receives the number of
// the chosen invoice.
TFormZaliczkowa::TFormZaliczkowa(QWidget *owner, bool final,
                                 std::function<void(const QString &)> takeOver)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_takeOver(std::move(takeOver))
{
    setObjectName(QStringLiteral("FormZaliczkowa"));
    setWindowTitle(QStringLiteral("Faktura zaliczkowa"));
    m_kind = new QLabel(final ? QStringLiteral("Faktura zaliczkowa końcowa")
                              : QStringLiteral("Faktura zaliczkowa kontynuacja"),
                        this);
    m_kind->setObjectName(QStringLiteral("lblRodzaj"));
    QFont bold = m_kind->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_kind->setFont(bold);

    auto *listGroup = new QGroupBox(QStringLiteral("Wybierz fakturę"), this);
    listGroup->setObjectName(QStringLiteral("gbListaFaktur"));
    m_list = new QListWidget(listGroup);
    m_list->setObjectName(QStringLiteral("lstListaFaktur"));
    (new QVBoxLayout(listGroup))->addWidget(m_list);

    m_filter = new QCheckBox(QStringLiteral("  Filtruj według daty"), this);
    m_filter->setObjectName(QStringLiteral("chkFiltruj"));
    m_dates = new QGroupBox(this);
    m_dates->setObjectName(QStringLiteral("GroupBox2"));
    m_from = new QDateEdit(m_dates);
    m_from->setObjectName(QStringLiteral("dtpOd"));
    m_to = new QDateEdit(m_dates);
    m_to->setObjectName(QStringLiteral("dtpDo"));
    for (QDateEdit *picker : {m_from, m_to}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    m_period = new QComboBox(m_dates);
    m_period->setObjectName(QStringLiteral("cbbOkresZaliczkowe"));
    m_period->addItems(RegisterPeriod::periodNames());
    // The last period is preselected; the first showEvent turns it into dates.
    m_period->setCurrentIndex(m_period->count() - 1);
    auto *dates = new QGridLayout(m_dates);
    dates->addWidget(new QLabel(QStringLiteral("Od"), m_dates), 0, 0);
    dates->addWidget(m_from, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Do"), m_dates), 1, 0);
    dates->addWidget(m_to, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Okres"), m_dates), 2, 0);
    dates->addWidget(m_period, 2, 1);
    // The filter box starts unticked, so its controls start disabled. The pickers and the combo
    // are disabled one by one besides their group, and a child disabled by itself stays so when
    // its parent is enabled; chkFiltrujClick therefore has to switch the same four.
    for (QWidget *control : {static_cast<QWidget *>(m_dates), static_cast<QWidget *>(m_from),
                             static_cast<QWidget *>(m_to), static_cast<QWidget *>(m_period)})
        control->setEnabled(false);

    auto *info = new QGroupBox(QStringLiteral("Informacje o fakturze"), this);
    info->setObjectName(QStringLiteral("GroupBox3"));
    auto *form = new QFormLayout(info);
    const auto field = [info, form](const char *name, const QString &label) {
        auto *edit = new QLineEdit(info);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        form->addRow(label, edit);
        return edit;
    };
    m_number = field("edtNumerFaktury", QStringLiteral("Numer faktury:"));
    m_issueDate = field("edtDataWystawienia", QStringLiteral("Data wystawienia:"));
    m_seller = field("edtSprzedawca", QStringLiteral("Sprzedawca:"));
    m_purchaser = field("edtNabywca", QStringLiteral("Nabywca:"));
    m_stage = field("edtRodzaj", QStringLiteral("Rodzaj:"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    // Enter in the list must not take an invoice over by itself.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(listGroup, 1);
    left->addWidget(m_filter);
    left->addWidget(m_dates);
    auto *right = new QVBoxLayout;
    right->addWidget(info);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_kind);
    layout->addLayout(columns);
    setSizeGripEnabled(false);

    // Needed besides currentRowChanged: the first entry is made current silently, and a click on
    // it changes no row, so without this its data could not be shown by clicking.
    connect(m_list, &QListWidget::itemClicked, this,
            [this] { showAdvanceInfo(m_list->currentRow()); });
    connect(m_list, &QListWidget::currentRowChanged, this, &TFormZaliczkowa::showAdvanceInfo);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFormZaliczkowa::btnOkClick);
    // clicked and activated are sent for the user's actions only, so setting the box or the combo
    // from code starts no refill.
    connect(m_filter, &QCheckBox::clicked, this, &TFormZaliczkowa::chkFiltrujClick);
    connect(m_from, &QDateEdit::dateChanged, this, &TFormZaliczkowa::fillAdvanceList);
    connect(m_to, &QDateEdit::dateChanged, this, &TFormZaliczkowa::fillAdvanceList);
    connect(m_period, &QComboBox::activated, this, &TFormZaliczkowa::cbbOkresZaliczkoweChange);
    connect(ok, &QPushButton::clicked, this, &TFormZaliczkowa::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormZaliczkowa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The set-up below runs on the first show only; hiding and showing the dialog again keeps its
    // position, period and choice.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Centre over the owner: with the owner's centre at (500, 400) and the dialog's own centre at
    // (200, 150), the top left corner goes to (300, 250).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // The list is not filled yet, so the row is -1 and this only empties the fields and sets the
    // start of the stage text.
    showAdvanceInfo(m_list->currentRow());
    fillAdvanceList();
    // Sets both dates from the preselected period and fills the list once more with them.
    cbbOkresZaliczkoweChange();
}

void TFormZaliczkowa::fillAdvanceList()
{
    // Fetched before the list is cleared, so an exception here leaves the old entries in place.
    // The dates are always passed; the first argument tells whether they count.
    const QStringList numbers =
        fakturaZal::fillAdvanceList(m_filter->isChecked(), m_from->date(), m_to->date());
    // Clearing and choosing a row would otherwise emit currentRowChanged and run showAdvanceInfo
    // in the middle of the refill.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_list->addItems(numbers);
    // The first entry is chosen without showing its data.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TFormZaliczkowa::showAdvanceInfo(int index)
{
    // Emptied first, so that none of the early returns below leaves another invoice's data on
    // show.
    m_number->clear();
    m_issueDate->clear();
    m_seller->clear();
    m_purchaser->clear();
    m_stage->setText(QStringLiteral("Faktura zaliczkowa - "));
    // Qt reports -1 when no row is current.
    if (index < 0 || index >= m_list->count())
        return;
    const std::optional<QSqlRecord> row = fakturaZal::locateRow(m_list->item(index)->text(),
                                                                false);
    if (!row)
        return;
    m_number->setText(row->value(QStringLiteral("NR_F_ZAL")).toString());
    // Completes the text set above. A NULL or empty NR_POD gives "Faktura zaliczkowa - pierwsza",
    // any other value "Faktura zaliczkowa - kontynuacja".
    m_stage->setText(m_stage->text()
                     + (row->value(QStringLiteral("NR_POD")).toString().isEmpty()
                            ? QStringLiteral("pierwsza")
                            : QStringLiteral("kontynuacja")));
    m_issueDate->setText(formatDatePl(row->value(QStringLiteral("DATA_WYST")).toDate()));
    Vendor seller;
    // If the seller or the purchaser cannot be loaded, its field stays empty and the rest is still
    // shown.
    if (seller.load(row->value(QStringLiteral("ID_SPRZEDAWCY")).toString(), false))
        m_seller->setText(seller.getCompany());
    Purchaser purchaser;
    if (purchaser.load(row->value(QStringLiteral("ID_KONTRAHENTA")).toString(), false))
        m_purchaser->setText(purchaser.getCompany());
}

void TFormZaliczkowa::btnOkClick()
{
    QListWidgetItem *chosen = m_list->currentItem();
    // The current entry need not be selected, for instance after Ctrl+click has deselected it, so
    // both are required. The message leaves the dialog open for another try.
    if (!chosen || !chosen->isSelected()) {
        showMessage(53);
        return;
    }
    // An empty std::function would throw when called. The number is handed over before accept(),
    // so the caller's data is in place by the time exec() returns.
    if (m_takeOver)
        m_takeOver(chosen->text());
    accept();
}

void TFormZaliczkowa::chkFiltrujClick()
{
    // Unticking brings back the unfiltered list; ticking applies the dates already in the pickers,
    // which the first show set from the period.
    fillAdvanceList();
    const bool on = m_filter->isChecked();
    for (QWidget *control : {static_cast<QWidget *>(m_dates), static_cast<QWidget *>(m_from),
                             static_cast<QWidget *>(m_to), static_cast<QWidget *>(m_period)})
        control->setEnabled(on);
}

void TFormZaliczkowa::cbbOkresZaliczkoweChange()
{
    {
        // Each changed date would otherwise refill the list through dateChanged, the first time
        // with the new start and the old end. With both pickers blocked there is a single refill,
        // below, with the complete range.
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        setDatePeriod(m_period->currentIndex(), m_from, m_to);
    }
    fillAdvanceList();
}
