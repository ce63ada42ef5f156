/*
 * Saves and loads document lines against a temporary database and compares the stored rows with
 * the lines in memory. A test fills a list through addLine(), sets the document types that decide
 * which columns are used, calls saveItems() with a table and a document number, then reads the
 * table directly or through loadItems(). Discounts take effect in renumber(), so tests that expect
 * a reduced price call it before saving. Failure cases check both the returned error and that the
 * table stayed empty.
 */
#include "documentsworld.h"

#include <scaffolding/temporarydatabase.h>
#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <documents/itemstorage.h>
#include <documents/precision.h>

#include <QScopeGuard>

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Rows of a query as column -> value maps (column names upper case).
QList<QVariantMap> rowsOf(const QSqlDatabase &db, const QString &sql)
{
    // Upper-case keys make the lookups below independent of the case the driver reports. A name
    // that is not in the map gives an invalid QVariant, which also counts as null, so spell column
    // names with care in isNull() checks.
    QList<QVariantMap> rows;
    QSqlQuery query(db);
    // EXPECT is used because ASSERT needs a function returning void; a failed query is reported
    // and yields an empty list.
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), query.value(i));
        rows.append(row);
    }
    return rows;
}

// Fills in every optional text as well, so a column found null after saving was left out by the
// save and not by the test. The returned pointer is the line held in the list; changes made
// through it after adding are saved too.
Iitem *addLine(documentItems &list, const QString &name, double quantity, double netUnit)
{
    Iitem *line = list.newLine();
    line->setNazwa(name);
    line->setIlosc(quantity);
    line->setNettoJedn(netUnit);
    line->setVat(QStringLiteral("23"));
    line->setPkwiu(QStringLiteral("26.20"));
    line->setKlasa(QStringLiteral("A"));
    line->setOpis(QStringLiteral("opis ") + name);
    line->setKodTaryfy(QStringLiteral("8471"));
    line->setKraj(QStringLiteral("PL"));
    list.addLine(line);
    return line;
}

class ItemStorage : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a database.
    void SetUp() override { ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString(); }

    DocumentsWorld m_world;
    TemporaryDatabase m_db;
};

} // namespace

TEST_F(ItemStorage, InvoiceLinesKeepDiscountDescriptionAndWholeIssueMarks)
{
    documentItems list;
    // The issue marks are cut towards zero when stored: 1,7 becomes 1 and −1,7 becomes −1, where
    // rounding would give 2 and −2.
    addLine(list, QStringLiteral("a"), 2, 10)->setWydano(1.7);
    addLine(list, QStringLiteral("b"), 1, 5)->setWydano(-1.7);
    list.first()->setRabatPr(10);
    // This applies the 10 % to the first line: 10 becomes 9, two units make 18 net, and 18 × 1,23
    // = 22,14 gross.
    list.renumber(false);

    QString error;
    ASSERT_TRUE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                          QStringLiteral("FV 1/2017"), &error))
        << error.toStdString();
    const auto rows = rowsOf(m_db.database(),
                             QStringLiteral("SELECT * FROM WYST_POZYCJE ORDER BY LP"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["NR_FAKTURY"].toString(), QStringLiteral("FV 1/2017"));
    EXPECT_EQ(rows[0]["WYDANO"].toInt(), 1);
    EXPECT_EQ(rows[1]["WYDANO"].toInt(), -1);
    EXPECT_DOUBLE_EQ(rows[0]["RABATPR"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows[0]["NETTO_JEDN"].toDouble(), 9);
    EXPECT_DOUBLE_EQ(rows[0]["BRUTTO"].toDouble(), 22.14);
    EXPECT_EQ(rows[1]["OPIS"].toString(), QStringLiteral("opis b"));
    EXPECT_EQ(rows[1]["PKWIU"].toString(), QStringLiteral("26.20"));
}

TEST_F(ItemStorage, CorrectionListWritesTheCorrectionNumberOnly)
{
    documentItems list;
    // The correction target moves the document number to NR_F_KORYG. It must be set before saving,
    // as the list carries the types that the save consults.
    list.types().correctionTarget = 1;
    addLine(list, QStringLiteral("a"), 1, 10)->setWydano(1);
    QString error;
    ASSERT_TRUE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE_KORYG"),
                          QStringLiteral("KOR 1/2017"), &error))
        << error.toStdString();
    const auto rows = rowsOf(m_db.database(), QStringLiteral("SELECT * FROM WYST_POZYCJE_KORYG"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["NR_F_KORYG"].toString(), QStringLiteral("KOR 1/2017"));
    EXPECT_TRUE(rows[0]["NR_FAKTURY"].isNull());
    EXPECT_EQ(rows[0]["KLASA"].toString(), QStringLiteral("A"));
}

TEST_F(ItemStorage, ProFormaExportWritesTariffAndCountryButNoClassification)
{
    documentItems list;
    // Kind and pro forma flag together select the column set: the number goes to NR_F_PROFORMA,
    // and classification, class and discount stay null rather than empty or zero.
    list.types().kind = 12;
    list.types().proForma = true;
    addLine(list, QStringLiteral("a"), 1, 10);
    QString error;
    ASSERT_TRUE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE_PROFORMA"),
                          QStringLiteral("PRO 1"), &error))
        << error.toStdString();
    const auto rows = rowsOf(m_db.database(),
                             QStringLiteral("SELECT * FROM WYST_POZYCJE_PROFORMA"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["NR_F_PROFORMA"].toString(), QStringLiteral("PRO 1"));
    EXPECT_EQ(rows[0]["KODTARYFY"].toString(), QStringLiteral("8471"));
    EXPECT_EQ(rows[0]["KRAJ"].toString(), QStringLiteral("PL"));
    EXPECT_TRUE(rows[0]["PKWIU"].isNull());
    EXPECT_TRUE(rows[0]["KLASA"].isNull());
    EXPECT_TRUE(rows[0]["RABATPR"].isNull());
    EXPECT_EQ(rows[0]["OPIS"].toString(), QStringLiteral("opis a"));
}

TEST_F(ItemStorage, ProFormaReceiptIsSavedUnderTheInvoiceNumberColumn)
{
    documentItems list;
    // The pro forma flag alone does not redirect the number: with kind 7 it stays in NR_FAKTURY.
    // The error argument is left out here, as it is optional.
    list.types().kind = 7;
    list.types().proForma = true;
    addLine(list, QStringLiteral("a"), 1, 10);
    ASSERT_TRUE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                          QStringLiteral("PAR 1")));
    EXPECT_EQ(rowsOf(m_db.database(),
                     QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = 'PAR 1'"))
                  .size(),
              1);
}

TEST_F(ItemStorage, LoadedLinesAreRenumberedInQueryOrderAndComputed)
{
    documentItems saved;
    // The gaps in numbering are kept because renumber() is not called before saving; for the same
    // reason the discount set below is stored without lowering the price.
    addLine(saved, QStringLiteral("a"), 3, 10)->setLp(5);
    addLine(saved, QStringLiteral("b"), 0, 7)->setLp(9);
    saved.first()->setRabatPr(10);
    // The apostrophe in the number would end an SQL text literal, so this round trip also proves
    // that the number reaches both statements intact.
    ASSERT_TRUE(saveItems(saved, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                          QStringLiteral("O'Neil/1")));

    documentItems loaded;
    // This line must be gone after loading: loadItems() replaces the content of the list and does
    // not append. The table name is given in lower case and is accepted too.
    addLine(loaded, QStringLiteral("old"), 1, 1);
    QString error;
    ASSERT_TRUE(loadItems(loaded, m_db.database(), QStringLiteral("wyst_pozycje"),
                          QStringLiteral("O'Neil/1"), &error))
        << error.toStdString();
    ASSERT_EQ(loaded.count(), 2);
    Iitem *a = loaded.first();
    EXPECT_EQ(a->getLp(), 1);
    EXPECT_EQ(a->getNazwa(), QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(a->getRabatPr(), 0);  // no correction target: no discount read
    // Derived from the stored net unit price and rate: 10 × 1,23.
    EXPECT_DOUBLE_EQ(a->getBruttoJedn(), 12.30);
    EXPECT_EQ(a->getOpis(), QStringLiteral("opis a"));
    EXPECT_DOUBLE_EQ(a->getWydano(), 0);
    // next() continues from the position that first() set, so the two calls belong together in
    // this order.
    Iitem *b = loaded.next();
    EXPECT_EQ(b->getLp(), 2);
    // Without a quantity the line keeps its stored unit price: 7,00 net is 8,61 gross.
    EXPECT_DOUBLE_EQ(b->getBruttoJedn(), 8.61);
}

// Lines read for a correction carry their stored discount as the one already
// in the price, so renumbering them leaves the price alone.
TEST_F(ItemStorage, LoadedDiscountIsNeverAppliedTwice)
{
    documentItems saved;
    addLine(saved, QStringLiteral("a"), 1, 100)->setRabatPr(10);
    saved.first()->setWydano(1);
    // The stored row then holds the reduced price 90 together with the discount of 10 % that led
    // to it.
    saved.renumber(false);
    ASSERT_DOUBLE_EQ(saved.first()->getNettoJedn(), 90);
    ASSERT_TRUE(saveItems(saved, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                          QStringLiteral("FV 2")));

    documentItems corrected;
    // Set before loading, since it decides whether the stored discount is read at all.
    corrected.types().correctionTarget = 1;
    ASSERT_TRUE(loadItems(corrected, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                          QStringLiteral("FV 2")));
    Iitem *line = corrected.first();
    EXPECT_DOUBLE_EQ(line->getRabatPr(), 10);
    EXPECT_DOUBLE_EQ(line->getRabatOld(), 10);
    EXPECT_DOUBLE_EQ(line->getWydano(), 1);
    // With the contained discount known, the price goes 90 / 0,9 = 100 and back to 90. Had
    // RabatOld stayed 0, a further 10 % would give 81.
    corrected.renumber(false);
    EXPECT_DOUBLE_EQ(corrected.first()->getNettoJedn(), 90);
    EXPECT_DOUBLE_EQ(corrected.first()->getNettoPr(), 100);
}

TEST_F(ItemStorage, FailedSaveLeavesNothingBehind)
{
    documentItems list;
    addLine(list, QStringLiteral("a"), 1, 1);
    // The first line could be stored by itself; the clash comes with the second, so an empty table
    // shows that the whole save was undone.
    addLine(list, QStringLiteral("b"), 1, 1)->setLp(1);  // same key twice
    QString error;
    EXPECT_FALSE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                           QStringLiteral("FV 3"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(rowsOf(m_db.database(), QStringLiteral("SELECT * FROM WYST_POZYCJE")).isEmpty());
}

TEST_F(ItemStorage, OnlyItemTablesAreAccepted)
{
    documentItems list;
    addLine(list, QStringLiteral("a"), 1, 1);
    QString error;
    // A table outside the item tables is refused even though the name is plain, and a name with a
    // further statement attached does not match any item table.
    EXPECT_FALSE(saveItems(list, m_db.database(), QStringLiteral("FAKTURY"), QStringLiteral("1"),
                           &error));
    EXPECT_FALSE(loadItems(list, m_db.database(),
                           QStringLiteral("WYST_POZYCJE; DELETE FROM FAKTURY"),
                           QStringLiteral("1"), &error));
    // The list held one line before these calls, so a caller cannot count on its old lines after a
    // refusal.
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(isItemTable(QStringLiteral("pozycje_zak")));
    // Case does not matter, but the name has to be one of the stored tables; POZYCJE, whose
    // columns the in-memory row store uses, is not among them.
    EXPECT_FALSE(isItemTable(QStringLiteral("POZYCJE")));
}

TEST_F(ItemStorage, EveryKindSavesIntoItsOwnTable)
{
    struct Case
    {
        int kind;
        int correctionTarget;
        const char *table;
    };
    // Each entry pairs the types with the table the caller passes; saveItems() does not choose the
    // table itself.
    const Case cases[] = {
        {0, 0, "WYST_POZYCJE"},       {6, 0, "WYST_POZYCJE_ZAL"},
        {12, 0, "WYST_POZYCJE_EXPO"}, {31, 0, "WYST_POZYCJE_ZAGR"},
        {11, 0, "POZYCJE_ZAK"},       {13, 0, "POZYCJE_ZLECENIA"},
        {5, 1, "WYST_POZYCJE_KORYG_RR"},
    };
    for (const Case &c : cases) {
        documentItems list;
        list.types().kind = qint16(c.kind);
        list.types().correctionTarget = qint16(c.correctionTarget);
        addLine(list, QStringLiteral("a"), 2, 3)->setWydano(1);
        QString error;
        EXPECT_TRUE(saveItems(list, m_db.database(), QLatin1String(c.table),
                              QStringLiteral("N1"), &error))
            << c.table << " " << error.toStdString();
        documentItems loaded;
        // The loading list needs the same types, because they determine the column in which the
        // document number is searched.
        loaded.types() = list.types();
        ASSERT_TRUE(loadItems(loaded, m_db.database(), QLatin1String(c.table),
                              QStringLiteral("N1")))
            << c.table;
        ASSERT_EQ(loaded.count(), 1) << c.table;
        // addLine() sets no net value, so 2 × 3 = 6 shows that the amount was calculated on the
        // way.
        EXPECT_DOUBLE_EQ(loaded.first()->getNetto(), 6) << c.table;
    }
}

// The largest amounts the program lets through come back from their NUMERIC(18,4) columns
// digit for digit; a line the columns cannot hold is refused whole and nothing of it is
// stored wrapped.
TEST_F(ItemStorage, TheLargestAmountsComeBackExactlyAndAnOverflowingLineIsRefused)
{
    const struct
    {
        double price;
        const char *stored;
    } cases[] = {
        {9999999999.9999, "9999999999.9999"},
        {-9999999999.9999, "-9999999999.9999"},
        {9999999999.99, "9999999999.9900"},
        {1234567890.0001, "1234567890.0001"},
    };
    // Line values rounded to four places, the finest the program offers.
    setPrecision(4);
    // The guard restores the precision even when a fatal assertion leaves the test early. It needs
    // a name: an unnamed one would be destroyed at once and reset the precision before the loop.
    const auto precision = qScopeGuard([] { resetPrecision(); });
    for (const auto &c : cases) {
        documentItems list;
        // Quantity 1 and rate 0 make unit price, net and gross equal, so a single expected text
        // serves all three columns.
        addLine(list, QStringLiteral("a"), 1, c.price)->setVat(QStringLiteral("0"));
        list.renumber(false);
        QString error;
        ASSERT_TRUE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                              QStringLiteral("R 1/2017"), &error))
            << error.toStdString();
        // Casting to text inside the database compares the stored decimal digits and avoids a
        // conversion to double that could hide a difference.
        const auto rows = rowsOf(
                m_db.database(),
                QStringLiteral("SELECT CAST(NETTO_JEDN AS VARCHAR(32)) AS J, "
                               "CAST(NETTO AS VARCHAR(32)) AS N, CAST(BRUTTO AS VARCHAR(32)) "
                               "AS B FROM WYST_POZYCJE"));
        ASSERT_EQ(rows.size(), 1);
        for (const char *column : {"J", "N", "B"})
            EXPECT_EQ(rows[0][column].toString(), QLatin1String(c.stored)) << c.stored;
        // Each pass uses the same number and line position, so the row has to go before the next
        // save.
        QSqlQuery(m_db.database()).exec(QStringLiteral("DELETE FROM WYST_POZYCJE"));
    }

    documentItems list;
    addLine(list, QStringLiteral("mała"), 1, 10);
    // Price and quantity are acceptable alone, but their product is 10^15, sixteen digits before
    // the point where NUMERIC(18,4) leaves room for fourteen. The small line ahead of it must
    // vanish as well.
    addLine(list, QStringLiteral("za duża"), 100000000, 10000000);
    list.renumber(false);
    QString error;
    EXPECT_FALSE(saveItems(list, m_db.database(), QStringLiteral("WYST_POZYCJE"),
                           QStringLiteral("R 2/2017"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(rowsOf(m_db.database(), QStringLiteral("SELECT * FROM WYST_POZYCJE")).isEmpty());
}
