/*
 * Builds legacy databases at a chosen stored version, runs the upgrade steps over them and checks
 * the version reached, the data, the error state and the log. A test puts rows in first, calls the
 * fixture's upgrade() and then reads the result back with SQL. Many tests then set the stored
 * version back and upgrade again, because a step that meets its own earlier work must not change
 * the data a second time. The error state lives outside the fixture and is reset for each run,
 * while the log gathers messages over a whole test.
 */
#include "legacydatabase.h"
#include <support/recordinglog.h>

#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <frame/inifile.h>
#include <frame/startuperrorstate.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The error state is reached through free functions and would outlive a test, so it is reset on
// both sides: nothing comes in from an earlier test and nothing is left for a later one.
class SchemaUpgradeStepsTest : public ::testing::Test
{
protected:
    void SetUp() override { resetErrors(); }
    void TearDown() override { resetErrors(); }

    // One connect of the data module: the upgrade over the steps up to the
    // one that sets until.
    int upgrade(LegacyDatabase &db, int until = 57, IIniFile *ini = nullptr)
    {
        // The limit is the version a step sets, not the one it starts from: 40 includes the step
        // that ends at 40 and leaves out the one that begins there.
        return upgrade(db, LegacyDatabase::stepsUpTo(until), ini);
    }
    // Resetting the errors first makes getErrorKind() and getErrorCode() speak of this run alone.
    // The log is not cleared here. The result is the version read back from the database, so a
    // test sees what was really stored.
    int upgrade(LegacyDatabase &db, const UpgradeSteps &steps, IIniFile *ini = nullptr)
    {
        resetErrors();
        SchemaConnection connection(db.database(), m_log);
        updateDatabase(connection, nullptr, ini, steps);
        return db.version();
    }


    // Collects over all upgrade() calls of one test. A test that expects a quiet second run has to
    // clear the errors in between.
    RecordingLog m_log;
};

// A macro and not a function, because ASSERT_TRUE returns from the function it stands in and has
// to leave the test itself. The variable arguments let a braced list of bound values through,
// whose commas would otherwise split it. The db argument is evaluated twice, so pass a plain
// variable.
#define ASSERT_EXEC(db, ...) ASSERT_TRUE((db).exec(__VA_ARGS__)) << (db).error().toStdString()

} // namespace

// The rows go in at version 0, each chosen so that a later fill or conversion has something to
// work on. The second half changes some of the results, resets the version and expects those
// changes to survive.
TEST_F(SchemaUpgradeStepsTest, databaseAtZeroReachesFiftySevenAndASecondRunChangesNoData)
{
    LegacyDatabase db(0);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // The prefix of the number decides KONCOWA: the ZALK row ends with 1, the ZAL row with 0.
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_ZAL (NR_F_ZAL) VALUES ('ZALK/1/2010')");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_ZAL (NR_F_ZAL) VALUES ('ZAL/2/2010')");
    // MNADAWCA is filled from NAZWISKO. Seller B has no name, so its sender has to stay NULL.
    ASSERT_EXEC(db, "INSERT INTO SPRZEDAWCY (IDENT, NAZWISKO) VALUES ('A', 'Jan Kos')");
    ASSERT_EXEC(db, "INSERT INTO SPRZEDAWCY (IDENT) VALUES ('B')");
    ASSERT_EXEC(db, "INSERT INTO KONTRAHENCI (IDENT, EMAIL) VALUES ('K', 'k@example.com')");
    ASSERT_EXEC(db, "INSERT INTO NUMERACJE (ID_NUMERACJI) VALUES ('N')");
    ASSERT_EXEC(db, "INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('T1', 'Śruba')");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('F/1', 0)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('F/2', 14)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('F/3', 7)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_EXPO (NR_F_EXPO) VALUES ('E/1')");

    EXPECT_EQ(upgrade(db), 57);
    // The chain ends here until the later steps follow.
    EXPECT_EQ(getErrorKind(), 4);
    // The code is the version at which the chain stopped. Kind 4 is also what a failed step
    // leaves, so it takes the empty log below to show that no step failed here.
    EXPECT_EQ(getErrorCode(), 57);
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();

    EXPECT_EQ(columnValues(db.database(), "SELECT IDENT FROM ZDARZENIA"),
              (QStringList{"Lista płac", "Kupno wyrobów, usług i towarów",
                           "Spłata kredytu bankowego", "Sprzedaż wyrobów, usług i towarów",
                           "akup materiałów"}));
    // In SQL one NULL operand makes the whole concatenation NULL, so the bare separators also
    // prove that none of the three columns is NULL. The checks below that join columns rely on the
    // same rule.
    EXPECT_EQ(columnValues(db.database(), "SELECT DODATKOWY || '|' || UWAGI || '|' || STOPKA FROM UWAGI"),
              QStringList{"||"});
    EXPECT_EQ(columnValues(db.database(), "SELECT KONCOWA FROM FAKTURY_ZAL ORDER BY NR_F_ZAL"),
              (QStringList{"0", "1"})); // ZAL/2/2010, ZALK/1/2010
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_NK || NR_KP || NR_ZBIORCZEJ || NRPARAGONU FROM NUMERACJE"),
              QStringList{"1111"});
    EXPECT_EQ(columnValues(db.database(), "SELECT MNADAWCA FROM SPRZEDAWCY ORDER BY IDENT"),
              (QStringList{"Jan Kos", "NULL"}));
    EXPECT_EQ(columnValues(db.database(), "SELECT MTEMAT1 || '|' || MTEMAT3 || '|' || MTRESC3 || '|'"
                         " || D_LOGO || D_PODPIS FROM SPRZEDAWCY WHERE IDENT = 'A'"),
              QStringList{"Faktura|Minął termin płatności|Informujemy, że dnia <DATA_PL>,"
                          " minął termin płatności za fakturę nr <NR>.|11"});
    EXPECT_EQ(columnValues(db.database(), "SELECT EMAIL2 FROM KONTRAHENCI"), QStringList{"k@example.com"});
    // Kind 14 became subtype 1 of kind 0; kind 7 has subtype 0.
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY || ':' || RODZAJ || ':' || COALESCE(ITYP, -1)"
                         " || ':' || JEZYK || ':' || BSALDO FROM FAKTURY ORDER BY NR_FAKTURY"),
              (QStringList{"F/1:0:-1:0:0", "F/2:0:1:0:0", "F/3:7:0:0:0"}));
    EXPECT_EQ(columnValues(db.database(), "SELECT ZAPLACONA || ':' || JEZYK FROM FAKTURY_EXPO"),
              QStringList{"1:0"});
    EXPECT_EQ(columnValues(db.database(), "SELECT IDENT2 || ':' || ZESTAW || ':' || NAZWA FROM TOWARY"),
              QStringList{"T1:1:Śruba"});
    for (const char *c : {"UWAGI_OBRAZ", "ID_ODBIORCY", "JEZYK", "IN_SPRZED", "IN_NAB",
                          "NOTATKA", "SALDO", "BSALDO", "LICZOD", "DODATKOWYTEKST"})
        EXPECT_TRUE(db.columnExists("FAKTURY", c)) << c;
    EXPECT_FALSE(db.columnExists("SPRZEDAWCY", "SIEDLISKO"));
    for (const char *t : {"NOTYKSG", "KP", "ZAKUPOWE", "POZYCJE_ZAK", "ZLECENIA", "KSIEGA",
                          "UWAGI_OBRAZ", "STAWKIVAT_ZAL_ROZL", "ZBIORCZE", "POZYCJE_ZBIORCZE"})
        EXPECT_TRUE(db.tableExists(t)) << t;
    // The length belongs to the field definition behind the column, hence the join through
    // RDB$FIELD_SOURCE. RDB$CHARACTER_LENGTH counts characters, not bytes.
    EXPECT_EQ(db.value("SELECT RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f"
                       " ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME"
                       " = 'WYST_POZYCJE_KORYG' AND rf.RDB$FIELD_NAME = 'NAZWA'")
                      .toInt(),
              1000);

    // What the user changed since: an emptied template, a counter, subtypes.
    ASSERT_EXEC(db, "UPDATE SPRZEDAWCY SET MTEMAT1 = NULL, D_LOGO = NULL");
    ASSERT_EXEC(db, "UPDATE NUMERACJE SET NR_KP = NULL");
    // This is a text of four letters, not an SQL NULL. A repeated fill from IDENT would show as T1
    // in the check below.
    ASSERT_EXEC(db, "UPDATE TOWARY SET IDENT2 = 'NULL'");
    ASSERT_EXEC(db, "UPDATE FAKTURY SET ITYP = 4 WHERE RODZAJ = 7");
    // Entered after the conversion, so its kind 14 has to stay. Converting again would move it to
    // kind 0.
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) VALUES ('F/4', 14, 1)");
    const QString invoices = QStringLiteral(
            "SELECT NR_FAKTURY || ':' || RODZAJ || ':' || ITYP FROM FAKTURY ORDER BY 1");
    const QStringList before = columnValues(db.database(), invoices);

    // The repair's version reset runs every step again.
    db.setVersion(0);
    // Only the version went back; tables, columns and rows stay as the first run left them. The
    // log is emptied so that the last check judges the second run alone.
    m_log.errors.clear();
    EXPECT_EQ(upgrade(db), 57);
    EXPECT_EQ(columnValues(db.database(), invoices), before);
    EXPECT_EQ(columnValues(db.database(), "SELECT COALESCE(MTEMAT1, '-') || COALESCE(D_LOGO, '-')"
                         " FROM SPRZEDAWCY WHERE IDENT = 'A'"),
              QStringList{"--"});
    // The emptied counter stays empty here, although a first run fills empty counters even in a
    // column that was there before.
    EXPECT_EQ(columnValues(db.database(), "SELECT COALESCE(NR_KP, '-') FROM NUMERACJE"), QStringList{"-"});
    EXPECT_EQ(columnValues(db.database(), "SELECT IDENT2 FROM TOWARY"), QStringList{"NULL"});
    EXPECT_EQ(columnValues(db.database(), "SELECT COUNT(*) FROM ZDARZENIA"), QStringList{"5"});
    EXPECT_EQ(columnValues(db.database(), "SELECT COUNT(*) FROM UWAGI"), QStringList{"1"});
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
}

TEST_F(SchemaUpgradeStepsTest, subtypesShiftAtMostOnce)
{
    LegacyDatabase db(38);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    int n = 0;
    // Kind 0 moves up by one subtype, which frees subtype 1 for the former kind 14: 0/1 becomes
    // 0/2, 0/8 becomes 0/9 and 14/0 becomes 0/1. Kind 5 is the control that must not move.
    for (const auto &[kind, subtype] :
         std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 8}, {14, 0}, {5, 0}}) {
        // The numbers sort as text. With up to nine rows that equals the order of insertion, but
        // F/10 would come between F/1 and F/2 and upset the expected list.
        ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) VALUES (?, ?, ?)",
                    {QStringLiteral("F/%1").arg(++n), kind, subtype});
    }
    const QString invoices = QStringLiteral(
            "SELECT RODZAJ || ':' || ITYP FROM FAKTURY ORDER BY NR_FAKTURY");
    ASSERT_EQ(upgrade(db, 40), 40);
    const QStringList shifted{"0:2", "0:3", "0:9", "0:1", "5:0"};
    EXPECT_EQ(columnValues(db.database(), invoices), shifted);

    // The same steps run over shifted rows. A second shift would turn 0:2 into 0:3 and the former
    // kind 14 from 0:1 into 0:2.
    db.setVersion(38);
    EXPECT_EQ(upgrade(db, 40), 40);
    EXPECT_EQ(columnValues(db.database(), invoices), shifted);
}

TEST_F(SchemaUpgradeStepsTest, databaseOfAnEarlierProgramIsNotShiftedAgainAfterAReset)
{
    // Stored at 40 by an earlier program: its subtypes are shifted already,
    // and no record says so.
    LegacyDatabase db(40);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // The test means something only without this table; with it the database would not stand for
    // one that lacks the record.
    ASSERT_FALSE(db.tableExists("MIGRACJE"));
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) VALUES ('F/1', 0, 2)");
    // This run has to come before the reset. It meets the database while its version still tells
    // that the shift is done; a database first met at 38 is shifted, as the test above shows.
    ASSERT_EQ(upgrade(db, 41), 41);
    db.setVersion(38);
    EXPECT_EQ(upgrade(db, 41), 41);
    EXPECT_EQ(columnValues(db.database(), "SELECT ITYP FROM FAKTURY"), QStringList{"2"});
}

TEST_F(SchemaUpgradeStepsTest, orderTitleComesFromTheIniFileIntact)
{
    // The apostrophe would end a quoted SQL literal early, so that row passes only if the title
    // reaches the statement as a value or escaped.
    const struct
    {
        const char *name;
        const char *iniText; // nullptr: no ini file
        const char *expected;
    } rows[] = {
        {"no ini file", nullptr, "Zlecenie"},
        {"ini without the key", "[Zlecenia]\nsInny=x\n", "Zlecenie"},
        {"title with an apostrophe", "[Zlecenia]\nsNaglowek1=Zlecenie O'Neill\n",
         "Zlecenie O'Neill"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        LegacyDatabase db(27);
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        ASSERT_EXEC(db, "INSERT INTO ZLECENIA (NR_FAKTURY) VALUES ('Z/1')");
        ASSERT_EXEC(db, "INSERT INTO ZLECENIA (NR_FAKTURY) VALUES ('Z/2')");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("program.ini"));
        // The block closes the file, which writes out its buffer, before IniFile is given the
        // path.
        if (row.iniText) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.iniText);
        }
        IniFile ini(path, nullptr);
        EXPECT_EQ(upgrade(db, 28, row.iniText ? &ini : nullptr), 28);
        EXPECT_EQ(columnValues(db.database(), "SELECT TYTUL FROM ZLECENIA"),
                  (QStringList{row.expected, row.expected}));
    }
}

TEST_F(SchemaUpgradeStepsTest, fillsOfNewColumnsLeaveColumnsThatWereThere)
{
    LegacyDatabase db(4);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // These four columns are normally added by the steps. Here they exist beforehand, so the steps
    // must treat what they hold, NULL included, as the user's own data.
    ASSERT_EXEC(db, "ALTER TABLE FAKTURY_ZAL ADD KONCOWA SMALLINT");
    ASSERT_EXEC(db, "ALTER TABLE NUMERACJE ADD NR_KP INT");
    ASSERT_EXEC(db, "ALTER TABLE SPRZEDAWCY ADD MTEMAT1 VARCHAR(100)");
    ASSERT_EXEC(db, "ALTER TABLE FAKTURY_EXPO ADD ZAPLACONA SMALLINT");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_ZAL (NR_F_ZAL) VALUES ('ZALK/1/2010')");
    ASSERT_EXEC(db, "INSERT INTO NUMERACJE (ID_NUMERACJI) VALUES ('A')");
    ASSERT_EXEC(db, "INSERT INTO NUMERACJE (ID_NUMERACJI, NR_KP) VALUES ('B', 7)");
    ASSERT_EXEC(db, "INSERT INTO SPRZEDAWCY (IDENT, MTEMAT1) VALUES ('S', 'Rachunek')");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ZAPLACONA) VALUES ('E/1', 0)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_EXPO (NR_F_EXPO) VALUES ('E/2')");

    EXPECT_EQ(upgrade(db, 41), 41);
    // In a column the step adds itself, this ZALK number would get 1.
    EXPECT_EQ(columnValues(db.database(), "SELECT KONCOWA FROM FAKTURY_ZAL"), QStringList{"NULL"});
    // The counters fill only where empty, also in a column that was there.
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_KP FROM NUMERACJE ORDER BY ID_NUMERACJI"),
              (QStringList{"1", "7"}));
    EXPECT_EQ(columnValues(db.database(), "SELECT MTEMAT1 FROM SPRZEDAWCY"), QStringList{"Rachunek"});
    // E/2 shows that even an empty value is kept; a newly added column gives existing rows 1.
    EXPECT_EQ(columnValues(db.database(), "SELECT ZAPLACONA FROM FAKTURY_EXPO ORDER BY NR_F_EXPO"),
              (QStringList{"0", "NULL"}));
}

// A database stored at a version the chain never writes enters the step that
// lists it and goes on.
class SchemaUpgradeEntryTest : public SchemaUpgradeStepsTest,
                               public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(SchemaUpgradeEntryTest, entersTheStepThatListsIt)
{
    const auto [entry, reached] = GetParam();
    LegacyDatabase db(entry);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EQ(db.version(), entry);
    // The second number of the pair serves twice: it limits the steps and is the version expected
    // at the end, so later steps play no part.
    EXPECT_EQ(upgrade(db, reached), reached);
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
}

// Each pair is the stored version and the version to reach from it. A new pair needs an entry
// version that some step accepts and an end that some step sets.
INSTANTIATE_TEST_SUITE_P(NeverWritten, SchemaUpgradeEntryTest,
                         ::testing::Values(std::pair(9, 15), std::pair(10, 14),
                                           std::pair(19, 27), std::pair(31, 33),
                                           std::pair(37, 40), std::pair(53, 54),
                                           std::pair(55, 57)));

TEST_F(SchemaUpgradeStepsTest, failedStepStopsAtItsEntryVersionAndARerunCompletes)
{
    LegacyDatabase db(36);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('F/1', 0)");
    // Starting at 36, the subtype shift is done before the step that fails, so the rerun could
    // shift again if it went back too far.
    ASSERT_EXEC(db, "UPDATE FAKTURY SET ITYP = 1");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_EXPO (NR_F_EXPO) VALUES ('E/1')");

    // Step 40 meets a server that refuses its column type.
    bool broken = true;
    UpgradeSteps steps = LegacyDatabase::stepsUpTo(57);
    for (UpgradeStep &step : steps) {
        if (step.fromLow != 40)
            continue;
        // The original actions are copied into the lambda before the assignment replaces them. The
        // flag is captured by reference, so clearing it later repairs this same list of steps.
        step.actions = [&broken, program = step.actions](SchemaUpgrade &u) {
            if (broken)
                return u.addColumn("FAKTURY_EXPO", "ZAPLACONA", "NO_SUCH_TYPE")
                        != SchemaUpgrade::AddFailed;
            return program(u);
        };
    }
    // The stored version stays where the failing step began, while the work of the steps before it
    // is kept: the subtype already reads 2.
    EXPECT_EQ(upgrade(db, steps), 40);
    EXPECT_EQ(getErrorKind(), 4);
    EXPECT_EQ(getErrorCode(), 40);
    EXPECT_FALSE(m_log.errors.isEmpty());
    // The column must not be left behind. The rerun would take it for one that was there and skip
    // the fill with 1 expected below.
    EXPECT_FALSE(db.columnExists("FAKTURY_EXPO", "ZAPLACONA"));
    EXPECT_EQ(columnValues(db.database(), "SELECT ITYP FROM FAKTURY"), QStringList{"2"});

    broken = false;
    EXPECT_EQ(upgrade(db, steps), 57);
    EXPECT_EQ(getErrorCode(), 57);
    EXPECT_EQ(columnValues(db.database(), "SELECT ZAPLACONA FROM FAKTURY_EXPO"), QStringList{"1"});
    EXPECT_EQ(columnValues(db.database(), "SELECT ITYP FROM FAKTURY"), QStringList{"2"}); // not shifted twice
}

// A missing table counts as a failure of the step, not as nothing to do: the version stays at 12
// and the error code names it.
TEST_F(SchemaUpgradeStepsTest, missingItemTableStopsTheUpgradeAtTwelve)
{
    LegacyDatabase db(12);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EXEC(db, "DROP TABLE POZYCJE");
    EXPECT_EQ(upgrade(db, 15), 12);
    EXPECT_EQ(getErrorKind(), 4);
    EXPECT_EQ(getErrorCode(), 12);
}
