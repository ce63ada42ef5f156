/*
 * Works a RegisterPeriod through its combo and date pickers and follows a choice to its end: the
 * pickers show the dates, the shared sort record of list 0 stores them, and the model reloads with
 * the invoices they let through. An edit in a picker runs the other way and changes the combo. The
 * record is global, so it is reset before and after each test.
 */
#include "registersfixture.h"

#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registerperiod.h>

#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The filter group of a register as a user sees it: the period combo, both
// pickers and the grid's model behind them.
class RegisterPeriodTest : public RegistersTest
{
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sortReset();
        // One invoice in December and two in January, so the row count alone tells which period
        // was applied.
        addInvoice("1/12/2016", QDate(2016, 12, 5));
        addInvoice("1/01/2017", QDate(2017, 1, 5));
        addInvoice("2/01/2017", QDate(2017, 1, 30));
        // With the filter off, the dates would not narrow the list and the row counts below would
        // not change.
        sortGetConfig(0).filterOn = true;
        m_model = std::make_unique<RegisterModel>(database());
        m_model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80}});
        m_selection = std::make_unique<GridSelection>(m_model.get());
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        // Made without a parent; adding them to the window's layout hands them to the window,
        // which deletes them.
        m_combo = new QComboBox;
        m_from = new QDateEdit;
        m_to = new QDateEdit;
        for (QDateEdit *picker : {m_from, m_to}) {
            picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            layout->addWidget(picker);
        }
        // Position 0 puts the combo above the pickers added before it.
        layout->insertWidget(0, m_combo);
        m_period = new RegisterPeriod(m_combo, m_from, m_to, 0, m_model.get(), m_selection.get(),
                                      m_window.get());
        // Brings the stored record into the widgets before the first test step looks at them.
        m_period->showRecord();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // The window goes first and takes the widgets with it, while the model and selection that
        // the period was given as raw pointers still exist. The selection in turn was built on the
        // model, so it goes before it.
        m_window.reset();
        m_selection.reset();
        m_model.reset();
        sortReset();
        RegistersTest::TearDown();
    }

    // Chooses a combo item with the keyboard, as a user would.
    void choose(int index)
    {
        m_combo->setFocus();
        // Home gives a fixed start whatever was chosen before. Each Down then moves one item, so
        // choose(3) passes items 1 and 2 on its way.
        QTest::keyClick(m_combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(m_combo, Qt::Key_Down);
    }

    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<GridSelection> m_selection;
    std::unique_ptr<QWidget> m_window;
    QComboBox *m_combo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    RegisterPeriod *m_period = nullptr;
};

} // namespace

TEST_F(RegisterPeriodTest, APresetFillsThePickersStoresAndReloads)
{
    EXPECT_EQ(m_combo->count(), 11);
    EXPECT_EQ(m_combo->currentText(), QStringLiteral("Wszystkie"));
    choose(3); // "Bieżący miesiąc" on 2017-01-31
    EXPECT_EQ(m_combo->currentText(), QStringLiteral("Bieżący miesiąc"));
    EXPECT_EQ(m_from->date(), QDate(2017, 1, 1));
    EXPECT_EQ(m_to->date(), QDate(2017, 1, 31));
    // A reference into the shared store, not a copy: it shows what the period wrote there.
    const sortConfig &record = sortGetConfig(0);
    EXPECT_EQ(record.period, 3);
    EXPECT_EQ(record.dateFrom, QDate(2017, 1, 1));
    EXPECT_EQ(record.dateTo, QDate(2017, 1, 31));
    // The invoices of 5 and 30 January; the December one is left out.
    EXPECT_EQ(m_model->rowCount(), 2);

    choose(7); // "Poprzedni miesiąc": December before
    EXPECT_EQ(m_from->date(), QDate(2016, 12, 1));
    EXPECT_EQ(m_to->date(), QDate(2016, 12, 31));
    EXPECT_EQ(m_combo->currentIndex(), 7); // a preset never turns into "Inne"
    EXPECT_EQ(m_model->rowCount(), 1);

    // The widest preset runs from 2000 to 365 days after today, here 2018-01-31.
    choose(10);
    EXPECT_EQ(m_from->date(), QDate(2000, 1, 1));
    EXPECT_EQ(m_to->date(), QDate(2017, 1, 31).addDays(365));

    choose(0); // "Inne" keeps the pickers
    // choose(0) presses only Home, going straight from item 10 to item 0. No preset in between
    // touches the dates, so 2000-01-01 is still stored.
    EXPECT_EQ(sortGetConfig(0).period, 0);
    EXPECT_EQ(sortGetConfig(0).dateFrom, QDate(2000, 1, 1));
}

TEST_F(RegisterPeriodTest, AHandEditedDateTurnsTheComboToInneAndKeepsTheOrder)
{
    // Starts from 2017-01-01 to 2017-01-31, so that one step of the month is enough to pass the
    // to-date.
    choose(3);
    // The user types a from-date after the to-date.
    m_from->setFocus();
    // Up changes the section selected, so the month must be selected for the step to lead to
    // February.
    m_from->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(m_from, Qt::Key_Up); // 2017-02-01, after 2017-01-31
    EXPECT_EQ(m_combo->currentText(), QStringLiteral("Inne"));
    // The from-date is pulled back to the day before the to-date, and the to-date stays. The
    // record below must hold the corrected date, not the 2017-02-01 that was typed.
    EXPECT_EQ(m_from->date(), QDate(2017, 1, 30));
    const sortConfig &record = sortGetConfig(0);
    EXPECT_EQ(record.period, 0);
    EXPECT_EQ(record.dateFrom, QDate(2017, 1, 30));
    EXPECT_EQ(record.dateTo, QDate(2017, 1, 31));
    // Only the invoice of 30 January lies between the corrected dates, which shows that the list
    // was reloaded with them.
    EXPECT_EQ(m_model->rowCount(), 1);
}
