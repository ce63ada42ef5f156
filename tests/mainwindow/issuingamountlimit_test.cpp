#include "issuingwindowfixture.h"

#include <frame/amounts.h>

#include <QClipboard>

namespace {

// A stored column read as the engine writes it, without a double in between.
QString storedText(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("?");
}

} // namespace

// A bill whose line is worth more than the database can hold is refused at "Zapisz" with
// one message and nothing of it is stored; a number typed beyond the limit is refused in
// its cell at once; the largest bill the program takes is stored to the grosz.
TEST_F(IssuingWindowTest, AnAmountTheDatabaseCannotHoldIsRefusedAndTheLargestIsStoredExactly)
{
    find<QCheckBox>("checkCzysc")->click();
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Hurtowa dostawa"), "100000000", "10000000");
    const QList<MessageRequest> &boxes = env.presenter().requests();
    ASSERT_EQ(boxes.size(), 0) << boxes.first().text.toStdString();

    press("btnZapisz");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.last().text, amountLimitText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), 0);
    EXPECT_EQ(invoiceCounter(), 1);

    // Three hundred nines in a cell: refused as typed, the cell keeps its number.
    QAbstractItemModel *grid = page->positionsGrid()->model();
    const QString nines(300, QLatin1Char('9'));
    const struct
    {
        const char *field;
        QString kept;
    } cells[] = {{"ILOSC", QStringLiteral("100000000")},
                 {"NETTO_JEDN", QStringLiteral("10000000,00")}};
    for (const auto &cell : cells) {
        const qsizetype before = boxes.size();
        typeIntoCell(0, cell.field, nines);
        ASSERT_EQ(boxes.size(), before + 1) << cell.field;
        EXPECT_EQ(boxes.last().text, amountLimitText());
        EXPECT_EQ(grid->index(0, positionColumnOf(QLatin1String(cell.field))).data().toString(),
                  cell.kept);
    }

    // The limit itself is refused as typed too; just under it the bill is stored whole.
    typeIntoCell(0, "ILOSC", QStringLiteral("1"));
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("10000000000"));
    EXPECT_EQ(boxes.last().text, amountLimitText());
    const qsizetype before = boxes.size();
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("9999999999,99"));
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("9999999999,99"));
    press("btnZapisz");
    EXPECT_EQ(boxes.size(), before);
    QSqlDatabase db = data.module()->mainDatabase();
    EXPECT_EQ(storedText(db, QStringLiteral("SELECT CAST(NETTO AS VARCHAR(32)) "
                                            "FROM WYST_POZYCJE")),
              QStringLiteral("9999999999.9900"));
    for (const char *column : {"NETTO", "BRUTTO", "POZOSTALO"})
        EXPECT_EQ(storedText(db, QStringLiteral("SELECT CAST(%1 AS VARCHAR(32)) FROM FAKTURY")
                                         .arg(QLatin1String(column))),
                  QStringLiteral("9999999999.9900"))
                << column;
}

// Text that is no number, pasted into a price cell or typed into its editor, is refused
// there with a word: the cell keeps its price and the totals stay. Every number cell of
// the lines reads the same way; a number as people write it still reads.
TEST_F(IssuingWindowTest, TextThatIsNoNumberIsRefusedInItsCell)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa księgowa"), "2", "150");
    QTableView *grid = page->positionsGrid();
    const QModelIndex price = grid->model()->index(0, positionColumnOf("NETTO_JEDN"));
    ASSERT_EQ(price.data().toString(), QStringLiteral("150,00"));
    const QString gross = shown("ED_Brutto");
    const QList<MessageRequest> &boxes = env.presenter().requests();
    env.presenter().clear();

    for (const QString &text : {QStringLiteral("1e300"), QStringLiteral("12abc")}) {
        // Through the clipboard: F2 opens the cell, Ctrl+A and Ctrl+V put the text in, Enter.
        QApplication::clipboard()->setText(text);
        grid->setFocus();
        grid->setCurrentIndex(price);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << text.toStdString();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1) << text.toStdString();
        EXPECT_EQ(boxes.last().icon, MessageIcon::Warning);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("„%1” nie jest liczbą. Proszę wpisać liczbę, np. 1234,50.")
                          .arg(text));
        EXPECT_EQ(price.data().toString(), QStringLiteral("150,00")) << text.toStdString();
        EXPECT_EQ(shown("ED_Brutto"), gross);
        env.presenter().clear();

        // Typed into the cell's editor key by key.
        grid->setCurrentIndex(price);
        QTest::keyClick(grid, Qt::Key_F2);
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1) << text.toStdString();
        EXPECT_EQ(price.data().toString(), QStringLiteral("150,00"));
        env.presenter().clear();
    }

    // Each number cell of the line: what is no number is refused, what is one is taken.
    const struct
    {
        const char *field;
        QString text;
        QString shown; // empty: refused, the cell as it was
    } cells[] = {
        {"ILOSC", QStringLiteral("2 szt."), QString()},
        {"ILOSC", QStringLiteral("1,5,0"), QString()},
        {"ILOSC", QStringLiteral("-"), QString()},
        {"ILOSC", QStringLiteral(" 3 "), QStringLiteral("3")},
        {"NETTO_JEDN", QStringLiteral("1.234,50"), QString()},
        {"NETTO_JEDN", QStringLiteral("1 234,50"), QStringLiteral("1234,50")},
        {"NETTO_JEDN", QStringLiteral("99.5"), QStringLiteral("99,50")},
        {"NETTO", QStringLiteral("0x10"), QString()},
        {"BRUTTO_JEDN", QStringLiteral("12abc"), QString()},
        {"BRUTTO", QStringLiteral("inf"), QString()},
        {"RABATPR", QStringLiteral("5 procent"), QString()},
        {"RABATPR", QStringLiteral("10%"), QStringLiteral("10")},
    };
    for (const auto &cell : cells) {
        const QModelIndex index =
            grid->model()->index(0, positionColumnOf(QLatin1String(cell.field)));
        const QString before = index.data().toString();
        typeIntoCell(0, cell.field, cell.text);
        if (cell.shown.isEmpty()) {
            ASSERT_EQ(boxes.size(), 1) << cell.field << " " << cell.text.toStdString();
            EXPECT_EQ(index.data().toString(), before) << cell.field;
            env.presenter().clear();
        } else {
            EXPECT_EQ(boxes.size(), 0) << cell.field << " " << cell.text.toStdString();
            EXPECT_EQ(index.data().toString(), cell.shown) << cell.field;
        }
    }
}
