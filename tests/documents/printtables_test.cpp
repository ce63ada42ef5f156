/*
 * Checks how a document's lines and VAT summary are written into the database tables that reports
 * read. A fixture builds one small list of lines, the writers fill the tables of a scratch
 * database, and the tests read the rows back with plain SQL. The writers replace what a table held
 * before, and they report failure through a false result and an optional error text.
 */
#include "documentsworld.h"

#include <scaffolding/temporarydatabase.h>
#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <documents/memoryrowstore.h>
#include <documents/printtables.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Four lines of quantity 1 and net price 10, at the rates 8, 23, zw. and 23. The repeated 23 shows
// whether lines are grouped by rate, and the 10% discount on the first line makes its net price
// differ from its list price.
class PrintTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid()) << m_scratch.error().toStdString();
        for (const char *rate : {"8", "23", "zw.", "23"}) {
            Iitem *line = m_list.newLine();
            line->setNazwa(QString::fromLatin1(rate));
            line->setIlosc(1);
            line->setNettoJedn(10);
            line->setVat(QString::fromLatin1(rate));
            m_list.addLine(line);
        }
        // The discount has to be set before buildVatRates, so that the summary is built from the
        // reduced price.
        m_list.first()->setRabatPr(10);
        m_list.renumber(false);
        m_list.buildVatRates(false);
    }

    // Returns the result of a query as text, row by row. A failed query marks the test as failed
    // but does not stop it, and the caller then sees an empty list.
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> result;
        QSqlQuery query(m_scratch.database());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        const int columns = query.record().count();
        while (query.next()) {
            QStringList row;
            // NULL gets its own marker because toString() would turn it into an empty string, the
            // same as a stored empty text.
            for (int i = 0; i < columns; ++i)
                row << (query.value(i).isNull() ? QStringLiteral("<null>")
                                               : query.value(i).toString());
            result.append(row);
        }
        return result;
    }

    // Members are built in this order and destroyed in reverse, so the world exists before the
    // database and the list, and outlives both.
    DocumentsWorld m_world;
    TemporaryDatabase m_scratch{TemporaryDatabase::Scratch};
    documentItems m_list;
};

} // namespace

TEST_F(PrintTables, VatSummaryHasOneRowPerRateInFirstUseOrder)
{
    QString error;
    ASSERT_TRUE(writeVatRates(m_list.vatRates(), m_scratch.database(), &error))
        << error.toStdString();
    const auto stored =
        rows(QStringLiteral("SELECT VAT, NETTO, KWOTAVAT, ZAPLACONO FROM STAWKIVAT"));
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0][0], QStringLiteral("8%"));
    EXPECT_EQ(stored[1][0], QStringLiteral("23%"));
    EXPECT_EQ(stored[2][0], QStringLiteral("zw."));
    // The two lines at 23% add up to a net of 20 and a VAT of 4.60. Rates appear in the order of
    // their first line, and a numeric rate gains a percent sign while "zw." stays as it is.
    EXPECT_DOUBLE_EQ(stored[1][1].toDouble(), 20);
    EXPECT_DOUBLE_EQ(stored[1][2].toDouble(), 4.6);
    EXPECT_EQ(stored[0][3], QStringLiteral("<null>"));

    // Writing again replaces the rows.
    documentItems empty;
    // An empty summary is a valid input: the call succeeds and leaves the table without rows.
    ASSERT_TRUE(writeVatRates(empty.vatRates(), m_scratch.database()));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM STAWKIVAT")).isEmpty());
}

TEST_F(PrintTables, LinesGoIntoBothItemReports)
{
    QString error;
    ASSERT_TRUE(writePrintItems(m_list, m_scratch.database(), QStringLiteral("ITEMS_REPORT"),
                                &error))
        << error.toStdString();
    auto stored = rows(QStringLiteral(
        "SELECT LP, VAT, NETTO_JEDN, NETTOPR, DISCOUNT, IDENT FROM ITEMS_REPORT ORDER BY LP"));
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0][1], QStringLiteral("8%"));
    // NETTO_JEDN is the price after discount, 10 less 10% = 9; NETTOPR keeps the 10 before it and
    // DISCOUNT the difference of 1.
    EXPECT_DOUBLE_EQ(stored[0][2].toDouble(), 9);
    EXPECT_DOUBLE_EQ(stored[0][3].toDouble(), 10);
    EXPECT_DOUBLE_EQ(stored[0][4].toDouble(), 1);
    EXPECT_EQ(stored[0][5], QStringLiteral("<null>"));
    EXPECT_EQ(stored[2][1], QStringLiteral("zw."));

    // The same list goes into the second table unchanged; the table name alone picks the target.
    ASSERT_TRUE(writePrintItems(m_list, m_scratch.database(),
                                QStringLiteral("CORRECTED_ITEMS_REPORT"), &error))
        << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM CORRECTED_ITEMS_REPORT")).size(), 4);
}

TEST_F(PrintTables, AdvanceSpreadAddsToTheCallersSums)
{
    // Starting vat at 1 shows that the amounts are added to the caller's sums and do not overwrite
    // them. After taking that 1 off again, VAT and net together must give the 50 that was spread
    // over the three rates.
    double vat = 1;
    double net = 0;
    QString error;
    ASSERT_TRUE(spreadAmount(m_list.vatRates(), m_scratch.database(), vat, net, 50, &error))
        << error.toStdString();
    const auto stored = rows(QStringLiteral("SELECT VAT, BRUTTO FROM STAWKI_VAT_ZALICZKA"));
    ASSERT_EQ(stored.size(), 3);
    double gross = 0;
    for (const QStringList &row : stored)
        gross += row[1].toDouble();
    EXPECT_NEAR(gross, 50, 1e-9);
    EXPECT_NEAR(vat - 1 + net, 50, 1e-9);
}

TEST_F(PrintTables, OnlyPrintTablesAndTheirColumnsAreAccepted)
{
    MemoryRowStore rows(MemoryRowStore::pozycjeColumns());
    rows.appendRow();
    QString error;
    // POZYCJE is refused as a target because it is not a print table. STAWKIVAT is one, but the
    // row brings the columns of POZYCJE, so the second call fails as well.
    EXPECT_FALSE(replacePrintTable(m_scratch.database(), QStringLiteral("POZYCJE"), rows, &error));
    EXPECT_FALSE(replacePrintTable(m_scratch.database(), QStringLiteral("STAWKIVAT"), rows,
                                   &error));
    EXPECT_FALSE(error.isEmpty());
}
