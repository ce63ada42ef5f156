/*
 * Drives the main window by mouse and keyboard to check the register of saved bills: listing, paid
 * box, note, filter, search, PDF, delete and loading a bill back for correction. Bills are first
 * saved through the issuing page, then acted on in the register, and the outcome is read from the
 * widgets and by SQL from the database. Rows are addressed by their position in the current list,
 * so a delete or a filter changes which bill a row number means. Answers to message boxes must be
 * queued in the presenter before the click that asks for them.
 */
#include "issuingwindowfixture.h"
#include "../masterdata/vendorbuilder.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/tformmemobox.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/mainpages.h>
#include <issuing/controller/positionscolumns.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/tformmain.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/tformreports.h>
#include <registers/registermodel.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>
#include <support/testenvironment.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The issuing window's fixture over register filters of their defaults.
class ArchiveWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The reset comes before the base SetUp(), so filter settings left by an earlier test in
        // the same process are gone before the base fixture starts its work.
        sortReset();
        IssuingWindowTest::SetUp();
    }

    // A one-line bill saved through the issuing page's widgets.
    void saveBill(const char *price, bool twoLines = false)
    {
        // Emitting the signal by hand does not move the combo box itself; the connected slots get
        // the name as if the user had picked it. The buyer is chosen anew for each bill.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Usługa księgowa"), "1", price);
        // The second line adds 3 × 33,33 = 99,99, so a bill priced 20 comes to 119,99.
        if (twoLines)
            addLine(QStringLiteral("Doradztwo podatkowe"), "3", "33,33");
        press("btnZapisz");
    }
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // A failed ASSERT only leaves this helper; the calling test runs on.
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    RegisterGrid *grid() { return find<RegisterGrid>("dbgrdFaktury0"); }
    QString cell(int row, int column)
    {
        return grid()->model()->index(row, column).data().toString();
    }
    // Reads column 0 from top to bottom, so comparing the result checks the order of the rows as
    // well as their presence.
    QStringList numbersShown()
    {
        QStringList numbers;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            numbers.append(cell(row, 0));
        return numbers;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the grid.
        const QRect rect = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    void clickTool(const char *name)
    {
        QToolButton *button = find<QToolButton>(name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Joins the fields of the rows found as NAME=value with '|', for example ZAPLACONA=0. No
    // matching row gives an empty string, while a failed query gives its own marker text, so the
    // two cannot be confused.
    QString stored(const QString &sql, const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        query.addBindValue(number);
        QStringList rows;
        if (!query.exec())
            return QStringLiteral("<failed>");
        while (query.next()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                rows.append(record.fieldName(i) + QLatin1Char('=') + record.value(i).toString());
        }
        return rows.join(QLatin1Char('|'));
    }
    // The presenter keeps collecting requests, so a test calls clear() first when it wants the
    // texts of one action alone.
    QStringList boxTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
};

} // namespace

TEST_F(ArchiveWindowTest, SavedBillsAppearInTheRegisterWithFilterSearchAndPaidBox)
{
    // Ten bills reach a two-digit number: sorted as plain text, 10/01/2017 would stand before
    // 2/01/2017, and the expected list below would fail.
    const char *prices[] = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    for (const char *price : prices)
        saveBill(price);
    // One bill of the month before.
    QSqlQuery query(data.module()->mainDatabase());
    // Only the date moves to December while the number keeps its January form, so the month filter
    // further down must go by DATA_WYST and not by the number.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "UPDATE FAKTURY SET DATA_WYST = '2016-12-20' WHERE NR_FAKTURY = '1/01/2017'")));

    EXPECT_EQ(form->mainPages()->tabText(PageFaktury), QStringLiteral("Rachunki"));
    showPage(PageFaktury);
    QTabWidget *subTabs = find<QTabWidget>("ZakladkiArchiwum");
    EXPECT_EQ(subTabs->tabText(0), QStringLiteral("Rachunki podstawowe"));
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Numer rachunku"));
    EXPECT_FALSE(find<QCheckBox>("checkRodzaj0")->isVisible());
    EXPECT_EQ(numbersShown(),
              QStringList({"1/01/2017", "2/01/2017", "3/01/2017", "4/01/2017", "5/01/2017",
                           "6/01/2017", "7/01/2017", "8/01/2017", "9/01/2017", "10/01/2017"}));
    EXPECT_EQ(cell(9, 5), QStringLiteral("100,00"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("20,00"));

    // The picture is saved only when the environment names a folder; no check depends on it.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("archivewindow.png")));

    // Bills paid by transfer are unpaid; the mouse marks the current one paid.
    clickRow(2);
    QCheckBox *paid = find<QCheckBox>("checkZaplacona0");
    EXPECT_FALSE(paid->isChecked());
    QTest::mouseClick(paid, Qt::LeftButton);
    // The column runs opposite to the box: 0 means paid and 1 means unpaid.
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     QStringLiteral("3/01/2017")),
              QStringLiteral("ZAPLACONA=0"));
    // Going to another row and back shows that the box follows the current bill: 4/01/2017 is
    // still unpaid and 3/01/2017 has kept its mark.
    clickRow(3);
    EXPECT_FALSE(paid->isChecked());
    clickRow(2);
    EXPECT_TRUE(paid->isChecked());
    // The keyboard writes nothing.
    clickRow(4);
    paid->setFocus();
    QTest::keyClick(paid, Qt::Key_Space);
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     QStringLiteral("5/01/2017")),
              QStringLiteral("ZAPLACONA=1"));

    // The note button opens the current bill's note; saving writes NOTATKA.
    clickRow(3);
    QString caption;
    // The memo box is modal, so the click on the note button does not return until it closes. The
    // timer must therefore be set before that click; it fires inside the box's own event loop,
    // fills in the text and presses OK.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<TFormMemoBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        box->memo()->setPlainText(QStringLiteral("Zadzwonić w piątek"));
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    });
    clickTool("sbtnNotatka1");
    EXPECT_EQ(caption, QStringLiteral("Notatka dla dokumentu: 4/01/2017"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NOTATKA FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     QStringLiteral("4/01/2017")),
              QStringLiteral("NOTATKA=Zadzwonić w piątek"));
    // Saving the note must leave the same bill current, or the next action would hit another one.
    EXPECT_EQ(cell(grid()->registerModel()->currentRow(), 0), QStringLiteral("4/01/2017"));

    // The filter with "Bieżący miesiąc" leaves out the December bill.
    QTest::mouseClick(find<QCheckBox>("checkFiltruj0"), Qt::LeftButton);
    QComboBox *period = find<QComboBox>("cbbOkres0");
    ASSERT_TRUE(period->isEnabled());
    period->setFocus();
    // Steps upwards from the entry now selected. The test on index 0 ends the loop if the wanted
    // entry is not found, and the row count below then reports it.
    while (period->currentText() != QStringLiteral("Bieżący miesiąc") && period->currentIndex() > 0)
        QTest::keyClick(period, Qt::Key_Up);
    EXPECT_EQ(grid()->model()->rowCount(), 9);
    EXPECT_FALSE(numbersShown().contains(QStringLiteral("1/01/2017")));
    QTest::mouseClick(find<QCheckBox>("checkFiltruj0"), Qt::LeftButton);
    EXPECT_EQ(grid()->model()->rowCount(), 10);

    // The search by number narrows the list at each key.
    QLineEdit *search = find<QLineEdit>("edtWantedInvoice");
    search->setFocus();
    // The first key, "1", still matches all ten numbers; with "10/" only the tenth bill is left.
    QTest::keyClicks(search, QStringLiteral("10/"));
    EXPECT_EQ(numbersShown(), QStringList({"10/01/2017"}));
    clickTool("btnClearSearchInvoices");
    EXPECT_EQ(grid()->model()->rowCount(), 10);

    // "PDF" under the register writes the selected bills, each under its own name.
    clickRow(8);
    // Rows 8 and 9 are the bills 9/01/2017 and 10/01/2017, and Shift extends the selection from
    // one to the other.
    clickRow(9, Qt::ShiftModifier);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Czy zapisać 2 wybrane pozycje?"));
    // QDir sorts the names as text, so the file of bill 10 comes before that of bill 9. The
    // slashes of the number have become underscores.
    const QStringList files = QDir(env.root()).entryList({QStringLiteral("Rachunek_*.pdf")},
                                                         QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("Rachunek_10_01_2017")));
    EXPECT_TRUE(files.at(1).startsWith(QStringLiteral("Rachunek_9_01_2017")));
    EXPECT_EQ(form->mainPages()->currentIndex(), PageFaktury);
    // Writing PDFs from the register leaves the issuing page alone: after ten bills it still
    // proposes the eleventh number.
    EXPECT_EQ(form->issuingTab()->header().number, QStringLiteral("11/01/2017"));
}

TEST_F(ArchiveWindowTest, ABillStoredWithoutAPaidFlagCountsAsUnpaid)
{
    saveBill("10");
    saveBill("20");
    saveBill("30");
    // The first paid, the second written without the flag, the third unpaid.
    QSqlQuery query(data.module()->mainDatabase());
    // One statement sets up the three cases side by side: 0 is paid, NULL is a missing flag and 1
    // is unpaid.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "UPDATE FAKTURY SET ZAPLACONA = CASE NR_FAKTURY WHEN '1/01/2017' THEN 0 "
        "WHEN '2/01/2017' THEN NULL ELSE 1 END")));
    // Row colours are switched on before the register page is opened, as the checks below compare
    // them.
    sortSetColor(true);
    showPage(PageFaktury);
    ASSERT_EQ(numbersShown(), QStringList({"1/01/2017", "2/01/2017", "3/01/2017"}));

    QCheckBox *paid = find<QCheckBox>("checkZaplacona0");
    clickRow(0);
    EXPECT_TRUE(paid->isChecked());
    clickRow(1);
    EXPECT_FALSE(paid->isChecked());
    EXPECT_EQ(find<QLineEdit>("edtPozostalo")->text(), QStringLiteral("20,00"));
    // If the model gave no colour for a row, this would return an invalid QColor, which differs
    // from black. The paid row must therefore supply black itself.
    const auto colour = [this](int row) {
        return grid()->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0), QColor(Qt::black));
    EXPECT_NE(colour(1), QColor(Qt::black));
    EXPECT_EQ(colour(1), colour(2));

    // "niezapłacone" lists it with the unpaid one.
    QTest::mouseClick(find<QCheckBox>("checkFiltruj0"), Qt::LeftButton);
    // With the paid bill filtered out, row 0 is now 2/01/2017, the bill without a flag.
    QTest::mouseClick(find<QCheckBox>("checkNiezaplacone0"), Qt::LeftButton);
    EXPECT_EQ(numbersShown(), QStringList({"2/01/2017", "3/01/2017"}));

    // The mouse marks it paid.
    clickRow(0);
    QTest::mouseClick(paid, Qt::LeftButton);
    // The table is asked by number, so the check holds whether or not the filtered list still
    // shows the bill once it is paid.
    EXPECT_EQ(stored(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     QStringLiteral("2/01/2017")),
              QStringLiteral("ZAPLACONA=0"));
}

TEST_F(ArchiveWindowTest, DeleteRefusesTheBillWithAReceiptRewindsTheNumberAndLoadRestoresABill)
{
    for (int i = 1; i <= 5; ++i)
        saveBill(QByteArray::number(i * 10).constData(), i == 2);
    IssuingTabController *tab = form->issuingTab();
    EXPECT_EQ(tab->header().number, QStringLiteral("6/01/2017"));
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP 1/2017', '2/01/2017', 10)")));
    // The bill's row and its positions, taken as one text before anything happens to them. The end
    // of the test compares against it, and ORDER BY LP keeps that comparison stable.
    const QString secondBefore =
        stored(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"),
               QStringLiteral("2/01/2017"))
        + stored(QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ? ORDER BY LP"),
                 QStringLiteral("2/01/2017"));

    showPage(PageFaktury);
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    env.presenter().clear();
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnFakturyPDelete");
    // One refused bill does not stop the rest: 1 and 3 are gone, while 2 stays because of its
    // receipt.
    EXPECT_EQ(numbersShown(), QStringList({"2/01/2017", "4/01/2017", "5/01/2017"}));
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_EQ(boxTexts().at(0), QStringLiteral("Czy na pewno usunąć 3 wybrane pozycje?"));
    EXPECT_EQ(boxTexts().at(1),
              QStringLiteral("Brak możliwości usunięcia rachunku 2/01/2017, ponieważ wystawiona "
                             "została do niego wpłata KP."));
    // The positions must go together with their bill. COUNT=0 also proves that the query itself
    // ran.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                     QStringLiteral("1/01/2017")),
              QStringLiteral("COUNT=0"));
    // Bill 5 still exists, so deleting lower numbers leaves the next number at 6.
    EXPECT_EQ(tab->header().number, QStringLiteral("6/01/2017"));

    // Deleting the highest number with the Delete key frees it for the issuing tab.
    clickRow(2);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(numbersShown(), QStringList({"2/01/2017", "4/01/2017"}));
    EXPECT_EQ(tab->header().number, QStringLiteral("5/01/2017"));

    // A number typed by hand stays.
    showPage(PageWystaw);
    QLineEdit *number = find<QLineEdit>("edtWystawNumerDokumentu");
    number->setFocus();
    // Selecting the old text first makes the typed number replace it instead of being added to it.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("R 9/2017"));
    showPage(PageFaktury);
    // Row 1 is 4/01/2017, now the highest number left, so deleting it would be a reason to rewind;
    // the typed number must win.
    clickRow(1);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnFakturyPDelete");
    EXPECT_EQ(numbersShown(), QStringList({"2/01/2017"}));
    EXPECT_EQ(tab->header().number, QStringLiteral("R 9/2017"));

    // "Popraw dokument" shows the stored two-line bill on the issuing page.
    clickRow(0);
    clickTool("btnWczytajFakture");
    EXPECT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    QTableView *positions = page->positionsGrid();
    ASSERT_EQ(positions->model()->rowCount(), 2);
    // The column is looked up by its name, so the test does not depend on the order of the
    // columns.
    const int lp = positionColumnOf(QStringLiteral("LP"));
    EXPECT_EQ(positions->model()->index(0, lp).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(positions->model()->index(1, lp).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), QStringLiteral("2/01/2017"));
    // 20,00 from the first line and 3 × 33,33 = 99,99 from the second.
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("119,99"));
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("loadedbill.png")));

    // Saved unchanged: the same rows and no number used up.
    const int counter = invoiceCounter();
    press("btnZapisz");
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     QStringLiteral("2/01/2017"))
                  + stored(QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ? "
                                          "ORDER BY LP"),
                           QStringLiteral("2/01/2017")),
              secondBefore);
    EXPECT_EQ(invoiceCounter(), counter);
}
