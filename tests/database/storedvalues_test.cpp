/*
 * Checks on a new database what the schema itself enforces: text lengths, the code page, line
 * keys, seed rows and the date key of the notes. The tests write through insert(), which hands a
 * refusal back as a result, and read through single(), which expects its statement to work. Each
 * test has its own database, so row counts can be compared with fixed numbers.
 */
#include <database/mainschema.h>
#include <scaffolding/temporarydatabase.h>

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class StoredValues : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works on a
    // database that could not be created.
    void SetUp() override { ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString(); }

    // A refusal is an expected outcome in many tests, so it is returned and not reported as a test
    // failure. The error text is written only on failure, whether at prepare or at execution; on
    // success it keeps its former content.
    bool insert(const QString &sql, const QVariantList &values, QString *error = nullptr)
    {
        QSqlQuery q(m_db.database());
        if (!q.prepare(sql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        // Values are bound by position, so their order must follow the question marks in the
        // statement.
        for (const QVariant &v : values)
            q.addBindValue(v);
        const bool ok = q.exec();
        if (!ok && error)
            *error = q.lastError().text();
        return ok;
    }

    // Gives the first column of the first row. Without a row the result is an invalid QVariant,
    // which reads as 0 or as an empty text; a failed statement is reported but does not end the
    // test.
    QVariant single(const QString &sql, const QVariantList &values)
    {
        QSqlQuery q(m_db.database());
        EXPECT_TRUE(q.prepare(sql));
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    TemporaryDatabase m_db;
};

} // namespace

TEST_F(StoredValues, textLengthsAreEnforcedNeverCut)
{
    struct Case
    {
        const char *sql;
        int length;
        bool accepted;
    };
    // The pairs 25/26 and 5/6 test both sides of a limit. The two VAT rows use different numbers,
    // A and B, because the table refuses a repeated number and line, and that refusal would hide
    // the one for length.
    const Case cases[] = {
        {"INSERT INTO FAKTURY (NR_FAKTURY) VALUES (?)", 25, true},
        {"INSERT INTO FAKTURY (NR_FAKTURY) VALUES (?)", 26, false},
        {"INSERT INTO ZBIORCZE (NR_FAKTURY) VALUES (?)", 100, true},
        {"INSERT INTO POZYCJE_ZBIORCZE (NR_FAKTURY, LP) VALUES (?, 1)", 100, true},
        {"INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT) VALUES ('A', 1, ?)", 5, true},
        {"INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT) VALUES ('B', 1, ?)", 6, false},
        {"INSERT INTO GRUPYK (IDENT) VALUES (?)", 31, false},
        {"INSERT INTO KONTRAHENCI (IDENT) VALUES (?)", 100, true},
    };
    for (const Case &c : cases) {
        // Polish letters count as one character each in the 1250 code page.
        const QString value = QString(c.length, QChar(0x0105));
        QString error;
        EXPECT_EQ(insert(QLatin1String(c.sql), {value}, &error), c.accepted)
                << c.sql << " length " << c.length << " " << error.toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // Only the row of 25 letters is there; the one of 26 was not stored in a shortened form.
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM FAKTURY"), {}).toInt(), 1);
}

TEST_F(StoredValues, polishTextReadsBackUnchanged)
{
    // Holds the nine Polish letters with diacritics in both cases.
    const QString text = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    ASSERT_TRUE(insert(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (?, ?)"),
                       {QStringLiteral("k1"), text}));
    EXPECT_EQ(single(QStringLiteral("SELECT FIRMA FROM KONTRAHENCI WHERE IDENT = ?"),
                     {QStringLiteral("k1")})
                      .toString(),
              text);
    // Searching by the text also sends it as a parameter of a comparison, so the conversion is
    // tested there as well as in the stored value.
    EXPECT_EQ(single(QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE FIRMA = ?"), {text})
                      .toString(),
              QStringLiteral("k1"));
}

// The 1250 code page has no Cyrillic letters, so the name cannot be converted. It has to be
// refused whole, not stored with substitute characters.
TEST_F(StoredValues, cyrillicIsRefusedWithAClearError)
{
    QString error;
    EXPECT_FALSE(insert(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (?, ?)"),
                        {QStringLiteral("k2"), QStringLiteral("Иванов")}, &error));
    // The word ties the refusal to the character conversion; a length or key error would not
    // contain it.
    EXPECT_TRUE(error.contains(QLatin1String("transliterate"), Qt::CaseInsensitive))
            << error.toStdString();
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI"), {}).toInt(), 0);
}

TEST_F(StoredValues, lineKeysAreEnforcedOnlyWhereDeclared)
{
    struct Case
    {
        const char *table;
        const char *numberColumn;
        bool duplicateAccepted;
    };
    // The first three tables refuse a second row with the same number and line, the last three
    // take it. For those, number and LP together do not identify a single row.
    const Case cases[] = {
        {"WYST_POZYCJE", "NR_FAKTURY", false},
        {"WYST_POZYCJE_PROFORMA", "NR_F_PROFORMA", false},
        {"WYST_POZYCJE_KORYG", "NR_F_KORYG", false},
        {"POZYCJE_ZAK", "NR_FAKTURY", true},
        {"WYST_POZYCJE_ZAGR", "NR_FAKTURY", true},
        {"WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", true},
    };
    for (const Case &c : cases) {
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // values are still bound.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2, LP) VALUES (?, ?)")
                                    .arg(QLatin1String(c.table), QLatin1String(c.numberColumn));
        ASSERT_TRUE(insert(sql, {QStringLiteral("FV 1/2017"), 1})) << c.table;
        EXPECT_EQ(insert(sql, {QStringLiteral("FV 1/2017"), 1}), c.duplicateAccepted) << c.table;
    }
}

TEST_F(StoredValues, freshDatabaseHoldsTheSeedRows)
{
    // The count makes sure that the maximum below comes from the only row.
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM VERSION"), {}).toInt(), 1);
    EXPECT_EQ(single(QStringLiteral("SELECT MAX(VERSION) FROM VERSION"), {}).toInt(), MainSchema::currentVersion);
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE DODATKOWY = '' "
                                    "AND UWAGI = '' AND STOPKA = '' AND ZESTAWIENIE = '' "
                                    "AND MAIL IS NULL"),
                     {})
                      .toInt(),
              1);
    // Counted again without conditions, so that a second row with other contents would be noticed.
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM UWAGI"), {}).toInt(), 1);
    // One more than the five rows that the upgrade from version 0 leaves.
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM ZDARZENIA"), {}).toInt(), 6);
    EXPECT_EQ(single(QStringLiteral("SELECT COUNT(*) FROM ZDARZENIA WHERE IDENT = ?"),
                     {QStringLiteral("akup materiałów")})
                      .toInt(),
              1);
    // The comparison is letter for letter, including the two spaces after the first word.
    EXPECT_EQ(single(QStringLiteral("SELECT P9 FROM WARUNKI_SERWISU"), {}).toString(),
              QStringLiteral("Serwis  nie zwraca kosztów dostarczenia towaru do serwisu."));
}

TEST_F(StoredValues, notesAreKeyedByDate)
{
    ASSERT_TRUE(insert(QStringLiteral("INSERT INTO NOTES (DATA, PN) VALUES (?, ?)"),
                       {QStringLiteral("2017-02-05"), QStringLiteral("Spotkanie")}));
    // Only the date repeats and PN is left out, so the refusal rests on the date alone.
    EXPECT_FALSE(insert(QStringLiteral("INSERT INTO NOTES (DATA) VALUES (?)"),
                        {QStringLiteral("2017-02-05")}));
    // The planner compares the key with a date text.
    EXPECT_EQ(single(QStringLiteral("SELECT a.PN FROM NOTES a WHERE a.DATA = '2017-02-05'"), {})
                      .toString(),
              QStringLiteral("Spotkanie"));
}
