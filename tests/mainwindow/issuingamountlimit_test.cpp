#include "issuingwindowfixture.h"

#include <frame/amounts.h>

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
