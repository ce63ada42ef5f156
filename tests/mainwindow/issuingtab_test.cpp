/*
 * Drives the issuing page as a user would and reads the results back as the text its controls
 * show. Input goes through the grid's cell editors, the buttons, the combos and the column popup;
 * the controller from the base fixture works out the amounts, and the page displays them. One test
 * goes the other way and sets values on the controller to see them appear in the controls. The
 * page has to be shown and active before a test starts, because finding an open editor and sending
 * keys depend on it.
 */
#include "../issuing/issuingtabfixture.h"

#include <mainwindow/ui/issuingtab.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The real page offscreen: typing into its grid and combos reaches the
// controller, and the controller's state shows in the controls.
class IssuingTabWidgetTest : public IssuingTabTest
{
protected:
    // The controller belongs to the base fixture, so it exists before the page is built on it and
    // is destroyed after it. Without show() no cell editor would count as visible, and focus for
    // the key presses needs an active window.
    IssuingTabWidgetTest() : m_tab(m_controller.get())
    {
        m_tab.resize(1100, 700);
        m_tab.show();
        QApplication::setActiveWindow(&m_tab);
    }

    template <typename T>
    T *find(const char *name)
    {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A wrong name or type is recorded as a failure and gives null.
        T *widget = m_tab.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // QToolButton's click() does nothing on a disabled button, so a test that uses it also relies
    // on the button being enabled.
    void click(const char *button) { find<QToolButton>(button)->click(); }
    QString shown(const char *edit) { return find<QLineEdit>(edit)->text(); }
    // Opens the cell's editor, types the text and presses Enter.
    void typeIntoCell(int row, const char *field, const QString &text)
    {
        QTableView *grid = m_tab.positionsGrid();
        const QModelIndex index = grid->model()->index(row, col(field));
        grid->setCurrentIndex(index);
        grid->edit(index);
        QWidget *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(line, nullptr);
        // Selecting everything makes the new text replace the cell's old value, whether it is
        // typed or inserted.
        line->selectAll();
        // QTest types ASCII keys only.
        bool ascii = true;
        // One character from 128 up sends the whole text through insert(): "149.99" is typed key
        // by key, while "Usługa projektowa" is inserted because of its "ł".
        for (const QChar ch : text)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            QTest::keyClicks(line, text);
        else
            line->insert(text);
        QTest::keyClick(line, Qt::Key_Return);
        // The delegate commits the text from a queued call.
        QCoreApplication::processEvents();
    }
    // The grid's open cell editor: the one visible child of its viewport.
    QWidget *openEditor()
    {
        // Visibility is checked because a closed editor can stay a hidden child of the viewport
        // until Qt deletes it.
        const QWidgetList children =
            m_tab.positionsGrid()->viewport()->findChildren<QWidget *>(
                QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            if (child->isVisible())
                return child;
        }
        return nullptr;
    }
    // Reads the display text, so numbers come back formatted with a decimal comma, such as
    // "10,00".
    QString gridText(int row, const char *field)
    {
        QAbstractItemModel *model = m_tab.positionsGrid()->model();
        return model->data(model->index(row, col(field))).toString();
    }

    IssuingTab m_tab;
};

TEST_F(IssuingTabWidgetTest, typingIntoTheGridShowsLineAndTotalsAtOnce)
{
    click("btnDodajPoz");
    ASSERT_EQ(m_tab.positionsGrid()->model()->rowCount(), 1);
    EXPECT_EQ(gridText(0, "LP"), "1");
    EXPECT_EQ(gridText(0, "JM"), "szt.");

    // The new line has quantity 1 and 23% VAT: 10,00 net gives 2,30 VAT and 12,30 gross, and as
    // nothing is paid yet, all of it remains to be paid.
    typeIntoCell(0, "NETTO_JEDN", "10");

    EXPECT_EQ(gridText(0, "NETTO"), "10,00");
    EXPECT_EQ(shown("ED_Netto"), "10,00");
    EXPECT_EQ(shown("ED_VAT"), "2,30");
    EXPECT_EQ(shown("ED_Brutto"), "12,30");
    EXPECT_EQ(shown("edtWystawPozostalo"), "12,30");

    // Typed with a dot, shown with a comma. 1,5 times 10,00 is 15,00 net, and with 3,45 VAT that
    // makes 18,45 gross.
    typeIntoCell(0, "ILOSC", "1.5");
    EXPECT_EQ(gridText(0, "ILOSC"), "1,5");
    EXPECT_EQ(shown("ED_Brutto"), "18,45");
}

TEST_F(IssuingTabWidgetTest, theVatCellOffersThePickList)
{
    click("btnDodajPoz");
    typeIntoCell(0, "NETTO_JEDN", "100");
    QTableView *grid = m_tab.positionsGrid();
    const QModelIndex vat = grid->model()->index(0, col("VAT"));
    grid->setCurrentIndex(vat);
    grid->edit(vat);
    // The VAT cell is edited in a combo, so typeIntoCell, which insists on a line edit, cannot be
    // used here.
    auto *picker = qobject_cast<QComboBox *>(openEditor());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->count(), 14);
    picker->setCurrentIndex(picker->findText("8"));
    QTest::keyClick(picker, Qt::Key_Return);
    // The chosen rate also reaches the model from a queued call, so the events must run before the
    // cell is read. At 8%, 100 net becomes 108,00 gross.
    QCoreApplication::processEvents();

    EXPECT_EQ(gridText(0, "VAT"), "8");
    EXPECT_EQ(shown("ED_Brutto"), "108,00");
}

TEST_F(IssuingTabWidgetTest, deleteKeyAsksAboutTheSelectedRows)
{
    for (int i = 0; i < 4; ++i)
        click("btnDodajPoz");
    QTableView *grid = m_tab.positionsGrid();
    // Starts from an empty selection, so that exactly rows 0, 2 and 3 are selected. The gap at row
    // 1 shows that the rows need not be adjacent.
    grid->clearSelection();
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(3, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer has to be queued before the key is pressed, because the question is asked while
    // the key press is being handled.
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    grid->setFocus();

    QTest::keyClick(grid, Qt::Key_Delete);

    EXPECT_EQ(boxTexts(), QStringList{"Czy na pewno usunąć 3 wybrane pozycje?"});
    EXPECT_EQ(grid->model()->rowCount(), 1);
}

TEST_F(IssuingTabWidgetTest, paymentCombosDriveTheAmountsAndThePicker)
{
    click("btnDodajPoz");
    typeIntoCell(0, "NETTO_JEDN", "1000");
    QComboBox *form = find<QComboBox>("cbbWystawPaymentForm");
    EXPECT_EQ(form->count(), 15);

    // Emitting the signal stands in for picking the entry from the list. This form means already
    // paid, so the whole 1230,00 (1000 net plus 23%) moves to the paid amount.
    emit form->textActivated("zapłacono przelewem");
    EXPECT_EQ(shown("edtWystawWplacono"), "1230,00");
    EXPECT_EQ(shown("edtWystawPozostalo"), "0,00");

    // The same combo also takes typed text: once "przelewem" is complete, the amount counts as
    // unpaid again and the full sum remains.
    form->lineEdit()->clear();
    QTest::keyClicks(form->lineEdit(), "przelewem");
    EXPECT_EQ(shown("edtWystawWplacono"), "0,00");
    EXPECT_EQ(shown("edtWystawPozostalo"), "1230,00");

    QComboBox *term = find<QComboBox>("cbbWystawPaymentDate");
    QDateEdit *picker = find<QDateEdit>("dtpPaymentDate");
    EXPECT_FALSE(picker->isEnabled());
    emit term->textActivated("Wybierz datę");
    EXPECT_TRUE(picker->isEnabled());
    emit term->textActivated("30 dni");
    EXPECT_FALSE(picker->isEnabled());
    // Thirty days back from 2 March 2017 is 31 January, as February has 28 days that year. The
    // picker shows the computed date even while it is disabled.
    EXPECT_EQ(picker->date(), QDate(2017, 3, 2));
}

TEST_F(IssuingTabWidgetTest, valueSettersShowTheirValuesWithoutEchoingBack)
{
    c().setPurchaserSignature("Adam Mały", true);
    EXPECT_EQ(shown("edtPodpisNabywcy"), "Adam Mały");
    EXPECT_TRUE(find<QCheckBox>("chkDrukujImieNabywcy")->isChecked());

    // Setting a recipient is enough to tick its box and enable its combo, without a click on the
    // page.
    c().setRecipient("ODB");
    EXPECT_TRUE(find<QCheckBox>("checkOdbiorca")->isChecked());
    EXPECT_TRUE(find<QComboBox>("cbbWystawOdbiorca")->isEnabled());
    EXPECT_EQ(find<QComboBox>("cbbWystawOdbiorca")->currentText(), "ODB");

    c().setPlaceOfIssue("Sopot");
    EXPECT_EQ(shown("ED_MiejscWyst"), "Sopot");
}

TEST_F(IssuingTabWidgetTest, theColumnPopupHidesItsColumns)
{
    QMenu *popup = m_tab.columnPopup();
    QAction *pkwiu = nullptr;
    int visibleItems = 0;
    for (QAction *action : popup->actions()) {
        // The popup also holds hidden actions, so only the visible ones are counted.
        if (action->isVisible())
            ++visibleItems;
        if (action->text() == "PKWiU")
            pkwiu = action;
    }
    EXPECT_EQ(visibleItems, 6);
    ASSERT_NE(pkwiu, nullptr);

    // A ticked entry means a shown column, so the first trigger hides it and the second brings it
    // back.
    pkwiu->trigger();
    EXPECT_TRUE(m_tab.positionsGrid()->isColumnHidden(col("PKWIU")));
    EXPECT_FALSE(pkwiu->isChecked());
    pkwiu->trigger();
    EXPECT_FALSE(m_tab.positionsGrid()->isColumnHidden(col("PKWIU")));
}

// Fills the page with two lines and a paid form and checks only that it can be rendered; how it
// looks is left to the person who opens the saved picture.
TEST_F(IssuingTabWidgetTest, grabsAPicture)
{
    click("btnDodajPoz");
    typeIntoCell(0, "NAZWA", "Usługa projektowa");
    typeIntoCell(0, "NETTO_JEDN", "1000");
    click("btnDodajPoz");
    typeIntoCell(1, "NAZWA", "Krzesło");
    typeIntoCell(1, "ILOSC", "4");
    typeIntoCell(1, "NETTO_JEDN", "149.99");
    emit find<QComboBox>("cbbWystawPaymentForm")->textActivated("zapłacono przelewem");

    const QPixmap picture = m_tab.grab();
    EXPECT_FALSE(picture.isNull());
    // Set KORTUM_SCREENSHOT_DIR to look at the page.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    // An unset variable reads as an empty string, so an ordinary run writes no file.
    if (!folder.isEmpty())
        picture.save(QDir(folder).filePath("issuingtab.png"));
}
