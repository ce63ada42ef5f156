/*
 * Pins down how the filter records of the registers behave in memory and in the ini file. Each
 * test starts from reset records and an ini object whose file does not exist yet; sortInit loads
 * the records, sortSave writes them, and the getters hand out references to shared state that the
 * tests change in place. The values before sortInit differ from the defaults it applies, and some
 * fields never reach the file, so they come back as defaults.
 */
#include "../support/testenvironment.h"

#include <frame/inifile.h>
#include <frame/startuperrorstate.h>
#include <registers/registerstore.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class RegisterStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ini = std::make_unique<IniFile>(iniPath(), nullptr);
        // The store gets a plain pointer; m_ini keeps the ownership.
        setIniFile(m_ini.get());
        sortReset();
    }
    void TearDown() override
    {
        // The store must let go of the ini before the fixture destroys m_ini, or the global
        // pointer would dangle into the next test.
        setIniFile(nullptr);
        sortReset();
    }

    QString iniPath() const { return m_env.path(QStringLiteral("kortum.ini")); }

    // Section -> keys, as written in the file.
    QMap<QString, QSet<QString>> keysInFile() const
    {
        // Parses the file without IniFile, so the check does not lean on the class that wrote it:
        // "[Filtruj_0]" opens section Filtruj_0 and "okres=0" adds okres to it. Values are dropped
        // and repeated keys collapse into one.
        QMap<QString, QSet<QString>> keys;
        QFile file(iniPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QString section;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('[')))
                section = line.mid(1, line.size() - 2);
            else if (line.contains(QLatin1Char('=')))
                keys[section].insert(line.section(QLatin1Char('='), 0, 0).trimmed());
        }
        return keys;
    }

    // Must agree with the clock of the test environment, because default end dates count from the
    // current day: 365 days on is 2018-01-31.
    QDate today() const { return QDate(2017, 1, 31); }

    TestEnvironment m_env;
    std::unique_ptr<IniFile> m_ini;
};

} // namespace

TEST_F(RegisterStoreTest, BeforeSortInitTheRecordsHoldTheirInitialValues)
{
    // These are not the defaults of sortInit: here dateFrom is 2014-01-01 and dateTo tomorrow,
    // 2017-02-01, whereas an empty ini gives 2000-01-01 and a year ahead. The cash period likewise
    // goes from 0 to 5, amountCmp from 1 to 2 and the row colouring from off to on.
    const sortConfig &record = sortGetConfig(3);
    EXPECT_EQ(record.order, QStringLiteral("NR_FAKTURY"));
    EXPECT_EQ(record.dateFrom, QDate(2014, 1, 1));
    EXPECT_EQ(record.dateTo, today().addDays(1));
    EXPECT_EQ(record.period, 10);
    EXPECT_EQ(record.kind, 255);
    EXPECT_EQ(sortGetKasa().period, 0);
    EXPECT_EQ(sortGetKasa().amountCmp, 1);
    EXPECT_FALSE(sortColorRows());
}

TEST_F(RegisterStoreTest, AnEmptyIniGivesTheDefaults)
{
    sortInit();
    for (int id = 0; id <= 9; ++id) {
        SCOPED_TRACE(id);
        const sortConfig &record = sortGetConfig(id);
        EXPECT_EQ(record.period, 10);
        EXPECT_FALSE(record.filterOn);
        EXPECT_EQ(record.order, QStringLiteral("NR_FAKTURY"));
        EXPECT_EQ(record.dateFrom, QDate(2000, 1, 1));
        EXPECT_EQ(record.dateTo, today().addDays(365));
        EXPECT_EQ(record.kind, 255);
        EXPECT_TRUE(record.seller.isEmpty());
        EXPECT_EQ(record.searchMode, 0);
        EXPECT_TRUE(record.searchText.isEmpty());
    }
    const sortKasa &kasa = sortGetKasa();
    EXPECT_EQ(kasa.period, 5);
    EXPECT_EQ(kasa.order, QStringLiteral("ID"));
    EXPECT_EQ(kasa.amountCmp, 2);
    EXPECT_EQ(kasa.amount, QStringLiteral("0"));
    EXPECT_EQ(kasa.dateFrom, QDate(2000, 1, 1));
    EXPECT_EQ(kasa.dateTo, today().addDays(365));
    EXPECT_TRUE(sortColorRows());
    EXPECT_FALSE(QFile::exists(iniPath())); // reading creates nothing
}

TEST_F(RegisterStoreTest, SortSaveWritesExactlyTheKeysAndSortInitReadsThemBack)
{
    sortInit();
    sortSetColor(false);
    for (int id = 0; id <= 9; ++id) {
        sortConfig &record = sortGetConfig(id);
        // Values depend on the id so that mixed-up lists show. Record 6, for example, gets period
        // 6, order COL6, filterOn and unpaidOnly set, and transferOnly, overdueOnly and bySaleDate
        // clear.
        record.period = id;
        record.filterOn = id % 2 == 0;
        sortSetOrder(record, QStringLiteral("COL%1").arg(id));
        record.seller = QStringLiteral("S'%1").arg(id);
        record.purchaser = QStringLiteral("K%1").arg(id);
        record.dateFrom = QDate(2016, 1, 1 + id);
        record.dateTo = QDate(2016, 2, 1 + id);
        record.transferOnly = id % 2 == 1;
        record.unpaidOnly = id % 3 == 0;
        record.overdueOnly = id % 4 == 0;
        record.bySaleDate = id % 5 == 0;
        record.searchText = QStringLiteral("szukane");
        record.searchMode = 2;
    }
    sortGetConfig(0).kind = 4;
    sortGetConfig(0).checkSeller = true;
    sortGetConfig(0).checkPurchaser = true;
    sortGetConfig(0).checkKind = true;
    sortGetConfig(5).finalOnly = true;
    sortKasa &kasa = sortGetKasa();
    kasa.dateFrom = QDate(2016, 3, 3);
    kasa.dateTo = QDate(2016, 4, 4);
    sortSetOrder(kasa, QStringLiteral("KWOTA"));
    kasa.filterOn = true;
    // 0 differs from both the initial 1 and the ini default 2, so reading it back proves that it
    // was stored.
    kasa.amountCmp = 0;
    kasa.amount = QStringLiteral("12,50");
    kasa.period = 7;
    kasa.invoiceText = QStringLiteral("FV");

    // Nothing else is called before the file is read, so sortSave itself has to bring the keys to
    // disk.
    sortSave();

    const QSet<QString> listKeys{"okres", "checkFiltruj", "order", "sprzedawca", "nabywca",
                                 "dataOd", "dataDo", "checkPrzelewowe", "checkNiezaplacone",
                                 "checkTerminMinal", "checkDataSprzedazy"};
    QMap<QString, QSet<QString>> expected;
    // Whole maps are compared, so an extra key or section fails just like a missing one. Lists
    // share 11 keys; list 0 adds five and list 5 adds one.
    for (int id = 0; id <= 9; ++id)
        expected[QStringLiteral("Filtruj_%1").arg(id)] = listKeys;
    expected["Filtruj_0"] += QSet<QString>{"checkKolor", "rodzaj", "checkSprzedawca",
                                           "checkNabywca", "checkRodzaj"};
    expected["Filtruj_5"] += QSet<QString>{"checkKoncowa"};
    // The section of the cash record. It has no dataDo and no invoice text, which is why both come
    // back as defaults below.
    expected["Filtruj_21"] = {"dataOd", "order", "checkFiltruj", "kasaType", "kwota", "okres"};
    EXPECT_EQ(keysInFile(), expected);

    // Wiping the records first makes sure that the values below come from the ini and not from
    // memory.
    sortReset();
    sortInit();
    for (int id = 0; id <= 9; ++id) {
        SCOPED_TRACE(id);
        const sortConfig &record = sortGetConfig(id);
        EXPECT_EQ(record.period, id);
        EXPECT_EQ(record.filterOn, id % 2 == 0);
        EXPECT_EQ(record.order, QStringLiteral("COL%1").arg(id));
        EXPECT_EQ(record.seller, QStringLiteral("S'%1").arg(id));
        EXPECT_EQ(record.purchaser, QStringLiteral("K%1").arg(id));
        EXPECT_EQ(record.dateFrom, QDate(2016, 1, 1 + id));
        EXPECT_EQ(record.dateTo, QDate(2016, 2, 1 + id));
        EXPECT_EQ(record.transferOnly, id % 2 == 1);
        EXPECT_EQ(record.unpaidOnly, id % 3 == 0);
        EXPECT_EQ(record.overdueOnly, id % 4 == 0);
        EXPECT_EQ(record.bySaleDate, id % 5 == 0);
        // The search starts empty after every restart.
        EXPECT_TRUE(record.searchText.isEmpty());
        EXPECT_EQ(record.searchMode, 0);
        // Only list 0 keeps a kind filter and the party boxes, only list 5 finalOnly.
        EXPECT_EQ(record.kind, id == 0 ? 4 : 255);
        EXPECT_EQ(record.checkSeller, id == 0);
        EXPECT_EQ(record.checkPurchaser, id == 0);
        EXPECT_EQ(record.checkKind, id == 0);
        EXPECT_EQ(record.finalOnly, id == 5);
    }
    EXPECT_FALSE(sortColorRows());
    // kasa was bound before sortReset, so this also relies on the record being reset in place; a
    // replaced object would leave the reference dangling.
    EXPECT_EQ(kasa.dateFrom, QDate(2016, 3, 3));
    EXPECT_EQ(kasa.dateTo, today().addDays(365)); // never stored
    EXPECT_EQ(kasa.order, QStringLiteral("KWOTA"));
    EXPECT_TRUE(kasa.filterOn);
    EXPECT_EQ(kasa.amountCmp, 0);
    EXPECT_EQ(kasa.amount, QStringLiteral("12,50"));
    EXPECT_EQ(kasa.period, 7);
    EXPECT_TRUE(kasa.invoiceText.isEmpty());
}

TEST_F(RegisterStoreTest, AMalformedDateReadsAsItsDefault)
{
    // Month 13 does not exist, "x" is no date and "abc" no number, so each of the three keys falls
    // back to the default it would have if absent.
    m_ini->setString(QStringLiteral("Filtruj_2"), QStringLiteral("dataOd"),
                     QStringLiteral("2017-13-45"));
    m_ini->setString(QStringLiteral("Filtruj_2"), QStringLiteral("dataDo"), QStringLiteral("x"));
    m_ini->setString(QStringLiteral("Filtruj_2"), QStringLiteral("okres"), QStringLiteral("abc"));
    sortInit();
    EXPECT_EQ(sortGetConfig(2).dateFrom, QDate(2000, 1, 1));
    EXPECT_EQ(sortGetConfig(2).dateTo, today().addDays(365));
    EXPECT_EQ(sortGetConfig(2).period, 10);
}

TEST_F(RegisterStoreTest, AnUnknownListIdChangesNoRecord)
{
    // The write must go through for an unknown id without reaching a real list. Lists 0 and 9 are
    // checked because clamping 12 into the range, or falling back to the first list, would land
    // there.
    sortGetConfig(12).period = 3;
    EXPECT_EQ(sortGetConfig(0).period, 10);
    EXPECT_EQ(sortGetConfig(9).period, 10);
}

TEST_F(RegisterStoreTest, AssignCopiesTheCommonPart)
{
    // The source is a sortKasa and the target a sortConfig, so only the fields both have can be
    // carried over; seller must keep its own value.
    sortConfig copy;
    copy.seller = QStringLiteral("mine");
    sortKasa kasa;
    kasa.filterOn = true;
    kasa.order = QStringLiteral("DATA");
    kasa.dateFrom = QDate(2017, 1, 1);
    kasa.dateTo = QDate(2017, 1, 2);
    copy.assign(kasa);
    EXPECT_TRUE(copy.filterOn);
    EXPECT_EQ(copy.order, QStringLiteral("DATA"));
    EXPECT_EQ(copy.dateTo, QDate(2017, 1, 2));
    EXPECT_EQ(copy.seller, QStringLiteral("mine"));
}
