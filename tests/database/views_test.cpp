/*
 * Puts small sets of documents into a fresh database and checks what the reporting views make of
 * them: conversion into złoty, sums per VAT rate, corrections, advance payments and ledger
 * entries. The tests insert a document head and its lines through the fixture, select from a view
 * with rows() and read the figures by column name with amount(). Heads and lines are separate
 * inserts, so a test has to keep both in step itself. The last test queries no view; it runs the
 * SQL expression for the conversion directly, next to the older formula.
 */
#include <scaffolding/temporarydatabase.h>
#include <database/viewamounts.h>
#include <frame/amounts.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test and with it a new m_db, so tests can reuse
// numbers such as FV/1 and can expect views to list nothing but their own documents.
class ViewValues : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works on a
    // database that could not be made.
    void SetUp() override { ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString(); }

    // Values are bound by position, so the list must follow the order of the question marks. A
    // failed assertion leaves only this helper; the calling test runs on with the failure
    // recorded.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db.database());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }

    // All rows of a query as column name -> text, amounts with two decimals.
    std::vector<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db.database());
        // ASSERT macros cannot be used in a function that returns a value. A failed query
        // therefore ends in an empty vector, which is why the tests assert the number of rows
        // before they index into it.
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        std::vector<QVariantMap> result;
        while (q.next()) {
            QVariantMap row;
            const QSqlRecord record = q.record();
            // Keyed by column name, so a query must give each result column its own name; of two
            // alike only the later value would stay.
            for (int i = 0; i < record.count(); ++i)
                row[record.fieldName(i)] = q.value(i);
            result.push_back(row);
        }
        return result;
    }

    // A column that the row lacks and an SQL NULL both read as 0. An expected 0 therefore says
    // nothing about the spelling of the column, while any other figure does.
    static double amount(const QVariantMap &row, const char *column)
    {
        return row.value(QLatin1String(column)).toDouble();
    }

    // The head takes its totals as given and does not derive them from lines. Seller, buyer, kind
    // 1 and both dates are fixed; a test that needs others updates the row or writes its own
    // insert.
    void invoice(const QString &number, const QString &basis, double rate, double net,
                 double vat, double gross, double remaining = 0)
    {
        exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, KURS, "
                            "LICZOD, POZOSTALO, ZAPLACONA) "
                            "VALUES (?, 'firma', 'klient', 1, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
             {number, net, vat, gross, QDate(2017, 1, 10), QDate(2017, 1, 10), rate, basis,
              remaining});
    }

    // Table and column names cannot be bound as values, so they are put into the text, while the
    // figures are bound. Gross is always net plus VAT here: 81.30 and 18.70 give 100.00.
    void line(const char *table, const char *numberColumn, const QString &number, int lp,
              const QString &vatRate, double net, double vat)
    {
        exec(QStringLiteral("INSERT INTO %1 (%2, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                            "VALUES (?, ?, ?, ?, ?, ?)")
                     .arg(QLatin1String(table), QLatin1String(numberColumn)),
             {number, lp, vatRate, net, vat, net + vat});
    }

    TemporaryDatabase m_db;
};

} // namespace

TEST_F(ViewValues, statementConvertsAGrossBasedInvoice)
{
    // 100,00 gross at 23 % and 81,30 net at 23 %: the same rate column, 81,30
    // and 18,70, each converted at 4,3.
    invoice(QStringLiteral("FV/1"), QStringLiteral("brutto"), 4.3, 81.30, 18.70, 100.00);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("FV/1"), 1, QStringLiteral("23"), 81.30,
         18.70);
    invoice(QStringLiteral("FV/2"), QStringLiteral("netto"), 4.3, 81.30, 18.70, 100.00);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("FV/2"), 1, QStringLiteral("23"), 81.30,
         18.70);
    const auto result = rows(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_VAT "
                                            "ORDER BY NR_FAKTURY"));
    ASSERT_EQ(result.size(), 2u);
    for (const QVariantMap &row : result) {
        // 100.00 * 4.3 = 430.00, 18.70 * 4.3 = 80.41 and 81.30 * 4.3 = 349.59. The converted parts
        // still add up to the converted gross, so both bases must give the same three figures.
        EXPECT_DOUBLE_EQ(amount(row, "KWOTA_BRUTTO"), 430.00);
        EXPECT_DOUBLE_EQ(amount(row, "KWOTA_VAT"), 80.41);
        EXPECT_DOUBLE_EQ(amount(row, "KWOTA_NETTO"), 349.59);
    }
}

TEST_F(ViewValues, statementSubtractsCashReceipts)
{
    invoice(QStringLiteral("FV/3"), QStringLiteral("netto"), 1, 813.01, 186.99, 1000, 1000);
    invoice(QStringLiteral("FV/4"), QStringLiteral("netto"), 1, 813.01, 186.99, 1000, 1000);
    // Two receipts for one invoice, 300 and 200, must be summed before they are subtracted.
    // Joining them row by row would list FV/3 twice and break the row count below.
    exec(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP/1', 'FV/3', 300)"));
    exec(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP/2', 'FV/3', 200)"));
    const auto result = rows(QStringLiteral("SELECT NR_FAKTURY, POZOSTALO "
                                            "FROM V_ZESTAWIENIE_FAKTUR_VAT ORDER BY NR_FAKTURY"));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_DOUBLE_EQ(amount(result[0], "POZOSTALO"), 500.00);
    // FV/4 has no receipt at all. It must stay in the list with its full 1000, not drop out or
    // turn into NULL, which amount() would read as 0.
    EXPECT_DOUBLE_EQ(amount(result[1], "POZOSTALO"), 1000.00);
}

TEST_F(ViewValues, linesFallIntoTheirRateBuckets)
{
    // The head's 180 net is the sum of the three lines, 100 + 50 + 30, and its gross 214.5 is
    // 184.5 at 23 % plus the exempt 30.
    invoice(QStringLiteral("FV/5"), QStringLiteral("netto"), 1, 180, 34.5, 214.5);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("FV/5"), 1, QStringLiteral("23"), 100, 23);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("FV/5"), 2, QStringLiteral("23"), 50, 11.5);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("FV/5"), 3, QStringLiteral("zw."), 30, 0);
    const auto buckets = rows(QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_VAT_S"));
    // Three lines fold into one row per invoice: 100 + 50 = 150 net and 23 + 11.5 = 34.5 VAT at 23
    // %, while the "zw." line goes to the exempt column.
    ASSERT_EQ(buckets.size(), 1u);
    const QVariantMap &row = buckets.front();
    EXPECT_DOUBLE_EQ(amount(row, "KWOTA_NETTO_STAWKA_23"), 150);
    EXPECT_DOUBLE_EQ(amount(row, "KWOTA_NETTO_ZWOLNIENIE"), 30);
    EXPECT_DOUBLE_EQ(amount(row, "KWOTA_VAT_STAWKA_23"), 34.5);
    EXPECT_DOUBLE_EQ(amount(row, "KWOTA_BRUTTO_STAWKA_23"), 184.5);
    for (const char *zero : {"KWOTA_NETTO_STAWKA_8", "KWOTA_NETTO_STAWKA_5",
                             "KWOTA_NETTO_STAWKA_0", "KWOTA_NETTO_NIEDOTYCZY",
                             "KWOTA_NETTO_STAWKA_X", "KWOTA_VAT_STAWKA_X"})
        EXPECT_DOUBLE_EQ(amount(row, zero), 0) << zero;

    // The combined register must carry the same rate sums as the sales view above.
    const auto register_ = rows(QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN"));
    ASSERT_EQ(register_.size(), 1u);
    EXPECT_DOUBLE_EQ(amount(register_.front(), "KWOTA_NETTO_STAWKA_23"), 150);
    EXPECT_DOUBLE_EQ(amount(register_.front(), "KWOTA_VAT_STAWKA_23"), 34.5);
}

TEST_F(ViewValues, exportInvoicesEnterTheRegisterFrom2017)
{
    // The two days lie on either side of the limit: the last day of 2016 is left out and the first
    // day of 2017 is already in.
    for (const auto &[number, day] : {std::make_pair("EX/1", QDate(2016, 12, 31)),
                                      std::make_pair("EX/2", QDate(2017, 1, 1))}) {
        exec(QStringLiteral("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, NETTO, "
                            "WARTOSCVAT, BRUTTO, DATA_WYST, KURS) VALUES (?, 'firma', 100, 0, "
                            "100, ?, 1)"),
             {QLatin1String(number), day});
        line("WYST_POZYCJE_EXPO", "NR_F_EXPO", QLatin1String(number), 1, QStringLiteral("0"),
             100, 0);
    }
    const auto result = rows(QStringLiteral("SELECT NR_FAKTURY, RODZAJ, KWOTA_NETTO_STAWKA_0 "
                                            "FROM V_REJESTR_FAKTUR_ALL_SUMAN"));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front().value(QStringLiteral("NR_FAKTURY")).toString(),
              QStringLiteral("EX/2"));
    // FAKTURY_EXPO gets no kind in the insert; the view itself supplies 12 for export invoices.
    EXPECT_EQ(result.front().value(QStringLiteral("RODZAJ")).toInt(), 12);
    EXPECT_DOUBLE_EQ(amount(result.front(), "KWOTA_NETTO_STAWKA_0"), 100);
}

TEST_F(ViewValues, advanceInvoicesCountTheirPaidShareAndAZeroGrossIsHarmless)
{
    // Of 1000 gross 300 is paid, so the register should take three tenths of each amount.
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NETTO, WARTOSCVAT, BRUTTO, "
                        "WPLACONO, POZOSTALO, KURS, LICZOD, KONCOWA, DATA_WYST) VALUES "
                        "('ZAL/1', 813.01, 186.99, 1000, 300, 700, 1, 'netto', 0, ?)"),
         {QDate(2017, 1, 5)});
    line("WYST_POZYCJE_ZAL", "NR_F_ZAL", QStringLiteral("ZAL/1"), 1, QStringLiteral("23"),
         813.01, 186.99);
    // With a gross of 0 the paid share would be 0 divided by 0, which the engine answers with an
    // error; the view has to yield 0 amounts instead.
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NETTO, WARTOSCVAT, BRUTTO, "
                        "WPLACONO, POZOSTALO, KURS, LICZOD, KONCOWA, DATA_WYST) VALUES "
                        "('ZAL/2', 0, 0, 0, 0, 0, 1, 'netto', 0, ?)"),
         {QDate(2017, 1, 6)});
    line("WYST_POZYCJE_ZAL", "NR_F_ZAL", QStringLiteral("ZAL/2"), 1, QStringLiteral("23"), 0, 0);

    const auto result = rows(QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN "
                                            "ORDER BY NR_FAKTURY"));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].value(QStringLiteral("RODZAJ")).toInt(), 6);
    // 813.01 * 300 / 1000 = 243.903, rounded to 243.90, and 186.99 * 300 / 1000 = 56.097, rounded
    // to 56.10; together they are the 300 paid.
    EXPECT_DOUBLE_EQ(amount(result[0], "KWOTA_NETTO_STAWKA_23"), 243.90);
    EXPECT_DOUBLE_EQ(amount(result[0], "KWOTA_VAT_STAWKA_23"), 56.10);
    EXPECT_DOUBLE_EQ(amount(result[0], "KWOTA_VAT"), 56.10);
    EXPECT_DOUBLE_EQ(amount(result[1], "KWOTA_NETTO_STAWKA_23"), 0);
    EXPECT_DOUBLE_EQ(amount(result[1], "KWOTA_BRUTTO"), 0);
}

TEST_F(ViewValues, purchaseCorrectionFindsItsDocumentByKey)
{
    // The row has two numbers: its own key RR/1/2017 and FV/12/2017 in ZAMOWIENIE. The view shows
    // the key as IDENT and the other as NR_FAKTURY.
    exec(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ZAMOWIENIE, ID_SPRZEDAWCY, "
                        "ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, KURS, LICZOD, DATA_WYST) "
                        "VALUES ('RR/1/2017', 'FV/12/2017', 'firma', 'rolnik', 100, 7, 107, 1, "
                        "'netto', ?)"),
         {QDate(2017, 1, 3)});
    line("POZYCJE_ZAK", "NR_FAKTURY", QStringLiteral("RR/1/2017"), 1, QStringLiteral("7"), 100,
         7);
    // Neither seller nor buyer is stored with the correction, and ZAMOWIENIE is empty, so both can
    // reach the view only by way of the key in NR_FAKTURY.
    exec(QStringLiteral("INSERT INTO FAKTURY_KORYG_RR (NR_F_KORYG, NR_FAKTURY, ZAMOWIENIE, "
                        "NETTO, WARTOSCVAT, BRUTTO, KURS, LICZOD, DATA_WYST) "
                        "VALUES ('K/1/2017', 'RR/1/2017', '', -50, -3.5, -53.5, 1, 'netto', ?)"),
         {QDate(2017, 1, 20)});
    // The line holds the state after the correction, 50 net, while the head holds the change, -50.
    line("WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", QStringLiteral("K/1/2017"), 1,
         QStringLiteral("7"), 50, 3.5);

    const auto result = rows(QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ZAK_ALL "
                                            "ORDER BY DATA_WYST"));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].value(QStringLiteral("IDENT")).toString(), QStringLiteral("RR/1/2017"));
    EXPECT_EQ(result[0].value(QStringLiteral("NR_FAKTURY")).toString(),
              QStringLiteral("FV/12/2017"));
    // The 7 % rate lands in the X column of this register.
    EXPECT_DOUBLE_EQ(amount(result[0], "KWOTA_NETTO_STAWKA_X"), 100);

    const QVariantMap &correction = result[1];
    EXPECT_EQ(correction.value(QStringLiteral("IDENT")).toString(), QStringLiteral("RR/1/2017"));
    EXPECT_EQ(correction.value(QStringLiteral("ID_SPRZEDAWCY")).toString(),
              QStringLiteral("firma"));
    EXPECT_EQ(correction.value(QStringLiteral("IDENT_KONTRAHENTA")).toString(),
              QStringLiteral("rolnik"));
    // Lines after less lines before: 50 - 100 = -50 net and 3.5 - 7 = -3.5 VAT.
    EXPECT_DOUBLE_EQ(amount(correction, "KWOTA_NETTO_STAWKA_X"), -50);
    EXPECT_DOUBLE_EQ(amount(correction, "KWOTA_VAT_STAWKA_X"), -3.5);
    EXPECT_DOUBLE_EQ(amount(correction, "KWOTA_VAT"), -3.5);
}

// The tax book books a correction of a final invoice at the net change every
// register books: its lines after less the final invoice's lines.
TEST_F(ViewValues, ledgerTakesFinalAdvanceCorrectionsAtTheirNetChange)
{
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, NETTO, WARTOSCVAT, "
                        "BRUTTO, KURS, LICZOD, KONCOWA, DATA_WYST) VALUES "
                        "('ZALK/1', 'firma', 100, 23, 123, 1, 'brutto', 1, ?)"),
         {QDate(2017, 1, 5)});
    line("WYST_POZYCJE_ZAL", "NR_F_ZAL", QStringLiteral("ZALK/1"), 1, QStringLiteral("23"), 100,
         23);
    // 'T' marks a correction of an advance invoice, so NR_FAKTURY has to be looked up in
    // FAKTURY_ZAL.
    exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, NETTO, "
                        "WARTOSCVAT, BRUTTO, KURS, LICZOD, DATA_WYST) VALUES "
                        "('KOR/1', 'ZALK/1', 'T', -50, -11.5, -61.5, 1, 'brutto', ?)"),
         {QDate(2017, 1, 9)});
    line("WYST_POZYCJE_KORYG", "NR_F_KORYG", QStringLiteral("KOR/1"), 1, QStringLiteral("23"), 50,
         11.5);
    // A manual entry has no lines; its KWOTA goes into the net column unchanged.
    exec(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, NR_DOKUMENTU, KWOTA, "
                        "DATA_WYST) VALUES ('1', 'firma', 'PK/1', 55.5, ?)"),
         {QDate(2017, 1, 5)});
    const auto result = rows(QStringLiteral("SELECT NR_FAKTURY, KWOTA_NETTO FROM V_PKPIR "
                                            "ORDER BY NR_FAKTURY"));
    ASSERT_EQ(result.size(), 3u);
    // The order by number gives KOR/1, PK/1, ZALK/1. The correction's line says 50 after 100
    // before, hence -50; the final invoice itself stays at its full 100.
    EXPECT_DOUBLE_EQ(amount(result[0], "KWOTA_NETTO"), -50);
    EXPECT_DOUBLE_EQ(amount(result[1], "KWOTA_NETTO"), 55.5);
    EXPECT_DOUBLE_EQ(amount(result[2], "KWOTA_NETTO"), 100);
}

TEST_F(ViewValues, identicalEntriesOfDifferentDocumentsAreBothListed)
{
    // Two manual ledger entries alike in every column the ledger shows.
    for (const char *key : {"1", "2"})
        exec(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, NR_DOKUMENTU, KWOTA, "
                            "DATA_WYST, ZDARZENIE, KOL) VALUES (?, 'firma', 'PK/1', 55.5, ?, "
                            "'zakup', '13')"),
             {QLatin1String(key), QDate(2017, 1, 5)});
    // Only the key NR_KSIEGA tells the entries apart, and the ledger does not show it. A UNION
    // that drops duplicates would leave one row and half the sum.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM V_PKPIR")).size(), 2u);
    const auto sum = rows(QStringLiteral("SELECT SUM(KWOTA_NETTO) AS SUMA FROM V_PKPIR WHERE "
                                         "IDENT_SPRZEDAWCY = 'firma'"));
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_DOUBLE_EQ(amount(sum[0], "SUMA"), 111.0);

    // An invoice and an export invoice whose register rows are alike.
    invoice(QStringLiteral("7/2017"), QStringLiteral("netto"), 1, 100, 0, 100);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("7/2017"), 1, QStringLiteral("0"), 100, 0);
    // Without a WHERE this is safe only because the table holds a single invoice. Kind 12 is the
    // one the register gives export invoices, so that the two rows become alike.
    exec(QStringLiteral("UPDATE FAKTURY SET RODZAJ = 12"));
    exec(QStringLiteral("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                        "NETTO, WARTOSCVAT, BRUTTO, KURS, DATA_WYST, DATA_SP) VALUES "
                        "('7/2017', 'firma', 'klient', 100, 0, 100, 1, ?, ?)"),
         {QDate(2017, 1, 10), QDate(2017, 1, 10)});
    line("WYST_POZYCJE_EXPO", "NR_F_EXPO", QStringLiteral("7/2017"), 1, QStringLiteral("0"), 100,
         0);
    const auto register_ = rows(QStringLiteral("SELECT KWOTA_BRUTTO FROM "
                                               "V_REJESTR_FAKTUR_ALL_SUMAN"));
    ASSERT_EQ(register_.size(), 2u);
    // Adding both rows makes the check independent of their order, which the query does not fix.
    EXPECT_DOUBLE_EQ(amount(register_[0], "KWOTA_BRUTTO") + amount(register_[1], "KWOTA_BRUTTO"),
                     200.0);
}

// Forints are quoted per 100. A document that kept its quote converts with it
// as the document itself does (amount * quote / 100, rounded once to the
// grosz), not with the 4-place rate per unit: 1000 HUF is 13,89 zł, not
// 13,90 zł; 3,96 HUF is 0,0549846 zł, 0,05 (not 0,06 by way of 0,0550). A row stored before the quote was kept converts with KURS as
// it did. The correction's change enters the register the same way; the
// invoice file states it in forints, as the correction was issued.
TEST_F(ViewValues, aKeptQuoteConvertsAsTheDocumentDid)
{
    // Chosen around the rounding: 0.36 * 1.3885 / 100 = 0.0049986 must give 0.00, whereas going
    // through four places (0.0050) would give 0.01. The largest amount shows the gap to KURS:
    // 1714.20 against 1716.05.
    const double amounts[] = {1000, 3.96, 0.36, 123456.78};
    for (int i = 0; i < 4; ++i) {
        const QString number = QStringLiteral("HUF/%1").arg(i);
        // KURS is filled in beside the quote on purpose: a view that picked it would give 13.90
        // for the first row and fail.
        exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, RODZAJ, NETTO, "
                            "WARTOSCVAT, BRUTTO, DATA_WYST, WALUTA, KURS, KURS_WALUTY, "
                            "PRZELICZNIK, LICZOD) VALUES (?, 'firma', 1, ?, 0, ?, ?, 'HUF', "
                            "0.0139, 1.3885, 100, 'netto')"),
             {number, amounts[i], amounts[i], QDate(2017, 1, 10)});
        line("WYST_POZYCJE", "NR_FAKTURY", number, 1, QStringLiteral("zw."), amounts[i], 0);
    }
    // Neither KURS_WALUTY nor PRZELICZNIK is given, so only KURS is left to convert with: 1000 *
    // 0.0139 = 13.90.
    exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, RODZAJ, NETTO, "
                        "WARTOSCVAT, BRUTTO, DATA_WYST, WALUTA, KURS, LICZOD) VALUES "
                        "('HUF/old', 'firma', 1, 1000, 0, 1000, ?, 'HUF', 0.0139, 'netto')"),
         {QDate(2017, 1, 10)});
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("HUF/old"), 1, QStringLiteral("zw."), 1000,
         0);

    const auto result = rows(QStringLiteral("SELECT NR_FAKTURY, KWOTA_BRUTTO, "
                                            "KWOTA_NETTO_ZWOLNIENIE FROM "
                                            "V_REJESTR_FAKTUR_VAT_SUMAN ORDER BY NR_FAKTURY"));
    // Digits sort before letters, so HUF/0 to HUF/3 keep the order of the amounts and HUF/old
    // comes last, at index 4.
    ASSERT_EQ(result.size(), 5u);
    const double inZloty[] = {13.89, 0.05, 0.00, 1714.20};
    for (int i = 0; i < 4; ++i) {
        const double expected = inZloty[i];
        EXPECT_DOUBLE_EQ(amount(result[i], "KWOTA_BRUTTO"), expected) << amounts[i];
        EXPECT_DOUBLE_EQ(amount(result[i], "KWOTA_NETTO_ZWOLNIENIE"), expected) << amounts[i];
    }
    EXPECT_DOUBLE_EQ(amount(result[0], "KWOTA_BRUTTO"), 13.89);
    EXPECT_DOUBLE_EQ(amount(result[4], "KWOTA_BRUTTO"), 13.90);

    // HUF/0 corrected to 3000 HUF: 41,66 zł after, 13,89 zł before.
    exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, NETTO, "
                        "WARTOSCVAT, BRUTTO, DATA_WYST, WALUTA, KURS, KURS_WALUTY, PRZELICZNIK, "
                        "LICZOD) VALUES ('HUF/0/KOR', 'HUF/0', 'F', 2000, 0, 2000, ?, 'HUF', "
                        "0.0139, 1.3885, 100, 'netto')"),
         {QDate(2017, 1, 20)});
    // The line states 3000, the amount after the correction, and the head states 2000, the change
    // against HUF/0.
    line("WYST_POZYCJE_KORYG", "NR_F_KORYG", QStringLiteral("HUF/0/KOR"), 1,
         QStringLiteral("zw."), 3000, 0);
    // 41.66 - 13.89 = 27.77 in the two złoty views; V_JPK_FA keeps the 2000 forints of the head.
    const std::pair<const char *, double> views[] = {{"V_REJESTR_FKTR_KOR_SUMN", 27.77},
                                                     {"V_ZESTAWIENIE_FAKTUR_ALL", 27.77},
                                                     {"V_JPK_FA", 2000}};
    for (const auto &[view, gross] : views) {
        const auto correction = rows(QStringLiteral("SELECT KWOTA_BRUTTO FROM %1 WHERE "
                                                    "NR_FAKTURY = 'HUF/0/KOR'")
                                             .arg(QLatin1String(view)));
        ASSERT_EQ(correction.size(), 1u) << view;
        EXPECT_DOUBLE_EQ(amount(correction.front(), "KWOTA_BRUTTO"), gross) << view;
    }
}

TEST_F(ViewValues, correctionsReadTheirKindAsTheProgramAndOlderFilesStoreIt)
{
    invoice(QStringLiteral("FV/1"), QStringLiteral("netto"), 1, 100, 23, 123);
    line("WYST_POZYCJE", "NR_FAKTURY", QStringLiteral("FV/1"), 1, QStringLiteral("23"), 100, 23);
    // The program writes "False" for a correction of an invoice; 'F' comes from older files;
    // any other text is no correction the registers know.
    const struct {
        const char *number;
        const char *kind;
        bool listed;
    } cases[] = {{"KOR/False", "False", true}, {"KOR/F", "F", true}, {"KOR/X", "X", false}};
    // All three are alike except for number and kind, so whether a view lists one can depend on
    // RODZAJ_KOR alone.
    for (const auto &c : cases) {
        exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, NETTO, "
                            "WARTOSCVAT, BRUTTO, KURS, LICZOD, DATA_WYST) VALUES "
                            "(?, 'FV/1', ?, -50, -11.5, -61.5, 1, 'netto', ?)"),
             {QLatin1String(c.number), QLatin1String(c.kind), QDate(2017, 1, 12)});
        line("WYST_POZYCJE_KORYG", "NR_F_KORYG", QLatin1String(c.number), 1, QStringLiteral("23"),
             50, 11.5);
    }
    // Both views are asked, since a kind known to one and not to the other would make register and
    // tax book disagree.
    for (const char *view : {"V_REJESTR_FAKTUR_ALL_SUMAN", "V_PKPIR"}) {
        for (const auto &c : cases) {
            const auto found = rows(QStringLiteral("SELECT * FROM %1 WHERE NR_FAKTURY = ?")
                                            .arg(QLatin1String(view)),
                                    {QLatin1String(c.number)});
            EXPECT_EQ(found.size(), c.listed ? 1u : 0u) << view << " " << c.number;
        }
    }
    const auto net = rows(QStringLiteral("SELECT KWOTA_NETTO FROM V_PKPIR WHERE NR_FAKTURY = ?"),
                          {QStringLiteral("KOR/False")});
    ASSERT_EQ(net.size(), 1u);
    // The change is 50 - 100 = -50 even though other corrections name the same invoice: it is
    // measured against the invoice's own lines.
    EXPECT_DOUBLE_EQ(amount(net.front(), "KWOTA_NETTO"), -50);

    // "True": a correction of a final advance invoice, in the tax book.
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, NETTO, WARTOSCVAT, "
                        "BRUTTO, KURS, LICZOD, KONCOWA, DATA_WYST) VALUES "
                        "('ZAL/1', 'firma', 100, 23, 123, 1, 'netto', 1, ?)"),
         {QDate(2017, 1, 5)});
    line("WYST_POZYCJE_ZAL", "NR_F_ZAL", QStringLiteral("ZAL/1"), 1, QStringLiteral("23"), 100,
         23);
    exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, NETTO, "
                        "WARTOSCVAT, BRUTTO, KURS, LICZOD, DATA_WYST) VALUES "
                        "('KOR/True', 'ZAL/1', 'True', -20, -4.6, -24.6, 1, 'netto', ?)"),
         {QDate(2017, 1, 9)});
    // The line holds 80 net after the correction, against 100 on the advance invoice, which gives
    // the -20 expected below.
    line("WYST_POZYCJE_KORYG", "NR_F_KORYG", QStringLiteral("KOR/True"), 1, QStringLiteral("23"),
         80, 18.4);
    const auto advance = rows(QStringLiteral("SELECT KWOTA_NETTO FROM V_PKPIR WHERE "
                                             "NR_FAKTURY = 'KOR/True'"));
    ASSERT_EQ(advance.size(), 1u);
    EXPECT_DOUBLE_EQ(amount(advance.front(), "KWOTA_NETTO"), -20);
}

TEST_F(ViewValues, identicalLinesOfOneDocumentAllCount)
{
    // An invoice and an advance invoice, each with two lines alike in every
    // column: the same goods sold twice on one document.
    invoice(QStringLiteral("FV/9"), QStringLiteral("netto"), 1, 200, 46, 246);
    // WPLACONO equals the gross of 246, so the paid share is 1 and the register should show the
    // full 200 and 46.
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                        "NETTO, WARTOSCVAT, BRUTTO, WPLACONO, KURS, LICZOD, KONCOWA, DATA_WYST, "
                        "DATA_SP) VALUES ('ZAL/9', 'firma', 'klient', 200, 46, 246, 246, 1, "
                        "'netto', 0, ?, ?)"),
         {QDate(2017, 1, 10), QDate(2017, 1, 10)});
    // Only LP differs between the two lines. A view that drops it and then removes duplicates
    // would count the goods once.
    for (int lp : {1, 2}) {
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, JM, ILOSC, "
                            "NETTO_JEDN, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('FV/9', ?, "
                            "'Śruba', 'szt.', 10, 10, '23', 100, 23, 123)"),
             {lp});
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, JM, ILOSC, "
                            "NETTO_JEDN, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('ZAL/9', ?, "
                            "'Śruba', 'szt.', 10, 10, '23', 100, 23, 123)"),
             {lp});
    }

    const auto positions = rows(QStringLiteral(
            "SELECT NR_FAKTURY, NET, GROSS FROM V_JPK_FA_POSITIONS ORDER BY NR_FAKTURY"));
    // Two documents with two lines each: 4 * 100 = 400 net and 4 * 123 = 492 gross. Merged lines
    // would already fail at the row count.
    ASSERT_EQ(positions.size(), 4u);
    double net = 0;
    double gross = 0;
    for (const QVariantMap &row : positions) {
        net += amount(row, "NET");
        gross += amount(row, "GROSS");
    }
    EXPECT_DOUBLE_EQ(net, 400);
    EXPECT_DOUBLE_EQ(gross, 492);

    const auto register_ = rows(QStringLiteral(
            "SELECT NR_FAKTURY, KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23 FROM "
            "V_REJESTR_FAKTUR_ALL_SUMAN ORDER BY NR_FAKTURY"));
    // Each document keeps one register row, and its rate column sums both lines, 100 + 100;
    // counted once it would read 100.
    ASSERT_EQ(register_.size(), 2u);
    for (const QVariantMap &row : register_) {
        EXPECT_DOUBLE_EQ(amount(row, "KWOTA_NETTO_STAWKA_23"), 200)
                << row.value(QStringLiteral("NR_FAKTURY")).toString().toStdString();
        EXPECT_DOUBLE_EQ(amount(row, "KWOTA_VAT_STAWKA_23"), 46);
    }
}

// The conversion into złoty the views make gives, for every amount and quote
// the old single product could hold, the very grosz it gave; where that
// product passes what the engine's exact arithmetic holds (8 000 000 000
// forints at 12 zł per 100), the right value instead of "Integer overflow".
TEST_F(ViewValues, conversionIntoZlotyKeepsItsGroszAndHoldsLargeAmounts)
{
    // A one-row table D stands in for a document, with amount, quote and units bound in this
    // order. KURS is NULL, so the result must come from the quote.
    const QString from = QStringLiteral(
            " FROM (SELECT CAST(? AS NUMERIC(18,4)) AS A, CAST(? AS DOUBLE PRECISION) AS "
            "KURS_WALUTY, CAST(NULL AS NUMERIC(18,4)) AS KURS, CAST(? AS INTEGER) AS "
            "PRZELICZNIK FROM RDB$DATABASE) D");
    const QString converted = ViewAmounts::inPln(QStringLiteral("D.A"), QStringLiteral("D"));
    // The older formula, kept here as the yardstick: one product, divided by the units and rounded
    // to four places, then to two.
    const QString former = QStringLiteral(
            "CAST(CAST(D.A * COALESCE(CAST(D.KURS_WALUTY AS NUMERIC(18,4)), D.KURS) / "
            "COALESCE(D.PRZELICZNIK, 1) AS NUMERIC(18,4)) AS NUMERIC(18,2))");
    QSqlQuery q(m_db.database());
    // Both formulas run in one SELECT over the same row D, so they see identical input. As text
    // they compare digit for digit, without the tolerance that a comparison of doubles would
    // bring.
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT CAST(%1 AS VARCHAR(32)), CAST(%2 AS "
                                         "VARCHAR(32))")
                                  .arg(converted, former)
                          + from))
            << q.lastError().text().toStdString();
    // Each pair is a quote and the number of currency units it is given for; {1.3885, 100} means
    // 1.3885 zł per 100.
    const struct
    {
        double rate;
        int units;
    } quotes[] = {{1, 1}, {4.2131, 1}, {1.3885, 100}, {0.0139, 1}, {3.7911, 10000},
                  {12, 100}, {0.0001, 1000}};
    // 0.005 and 0.015 lie exactly on half a grosz and 0.0049 just under it. The largest, 700 000
    // 000, at the highest quote of 12 gives 8 400 000 000, which the single product still holds.
    const double amounts[] = {0.0001, 0.005, 0.0049, 0.015, 1, 13.8851, 99.9999, 1234.5678,
                              1000000.0001, 123456789.0123, 700000000};
    int compared = 0;
    for (const auto &quote : quotes) {
        for (const double magnitude : amounts) {
            // Negative amounts occur in corrections and must round like their positive
            // counterparts.
            for (const double value : {magnitude, -magnitude}) {
                // After an exec() Qt starts binding at the first placeholder again, so the
                // prepared statement is reused for every combination.
                q.addBindValue(value);
                q.addBindValue(quote.rate);
                q.addBindValue(quote.units);
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
                ASSERT_TRUE(q.next());
                EXPECT_EQ(q.value(0).toString(), q.value(1).toString())
                        << value << " at " << quote.rate << " / " << quote.units;
                ++compared;
            }
        }
    }
    // 7 quotes * 11 amounts * 2 signs = 154; a list shortened by mistake is noticed here.
    EXPECT_EQ(compared, 154);

    // The expected texts are worked out by hand: 8 000 000 000 * 12 / 100 = 960 000 000. The
    // fourth row gives 9 999 999 999.99996, which rounds up to 10 000 000 000.00, and the fifth 99
    // 999 999.999999, which rounds up to 100 000 000.00.
    const struct
    {
        double amount;
        double rate;
        int units;
        const char *zloty;
    } large[] = {
        {8000000000, 12, 100, "960000000.00"},
        {-8000000000, 12, 100, "-960000000.00"},
        {9999999999.99, 100, 100, "9999999999.99"},
        {8333333333.3333, 120, 100, "10000000000.00"},
        {1, 9999999999.9999, 100, "100000000.00"},
        {9999999999.99, 3.7911, 10000, "3791100.00"},
    };
    // Alone: the single product cannot be read for these.
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT CAST(%1 AS VARCHAR(32))").arg(converted) + from))
            << q.lastError().text().toStdString();
    for (const auto &c : large) {
        q.addBindValue(c.amount);
        q.addBindValue(c.rate);
        q.addBindValue(c.units);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Asserted with the error text because the engine may report an arithmetic overflow only
        // when the row is fetched, after exec() has succeeded.
        ASSERT_TRUE(q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toString(), QLatin1String(c.zloty)) << c.amount;
    }
}
