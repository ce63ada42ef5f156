/*
 * Tests how exchange rate tables are loaded from cache files, downloaded from two banks, checked
 * and written back. A loopback server plays both banks, and a fixed clock decides which day counts
 * as today. Most cases run updateWaluty() on a currencies object, then compare the rates held, the
 * cache bytes, the requests the server saw and the messages shown. Cases about failure first
 * download a good table, so that there is something to keep. The last two tests call the table
 * readers directly, with no server or files.
 */
#include <documents/currencies.h>
#include <documents/ratetablereaders.h>
#include <frame/inifile.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <support/loopbackhttpserver.h>
#include <support/ratetablesamples.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace RateTableSamples;

// A file that cannot be opened reads as empty bytes, so tests that care whether a cache exists ask
// QFile::exists() instead.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The function returns void because ASSERT_TRUE needs that. A failed assertion leaves this
// function but not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Two folders (data and program), the tables over them, an ini file naming the
// loopback server as both banks' address, and the clock on 2017-01-31.
class CurrenciesTest : public ::testing::Test
{
protected:
    // The ini file has to exist before pointAt() writes the addresses into it, and it is made the
    // program's ini file before the tables are created.
    void SetUp() override
    {
        QDir(m_env.root()).mkpath(QStringLiteral("data"));
        QDir(m_env.root()).mkpath(QStringLiteral("program"));
        m_env.setNow(QDateTime(QDate(2017, 1, 31), QTime(12, 30)));
        m_ini = std::make_unique<IniFile>(m_env.path(QStringLiteral("program.ini")), nullptr);
        pointAt(m_server.address());
        setIniFile(m_ini.get());
        m_tables = std::make_unique<currencies>();
        m_tables->setFolders(dataFolder(), programFolder());
        // The check is replaced so that the outcome does not depend on the connection of the
        // machine running the tests.
        m_tables->setInternetCheck([] { return true; });
        serveTheBanks();
    }
    void TearDown() override
    {
        // The tables go first, because their destructor writes changed tables to the caches. The
        // global ini pointer is then cleared before the member it points to is destroyed.
        m_tables.reset();
        setIniFile(nullptr);
    }

    // Both banks share one address; the paths in serveTheBanks() tell them apart.
    void pointAt(const QString &address)
    {
        m_ini->setString(QStringLiteral("Kursy"), QStringLiteral("NbpAddress"), address);
        m_ini->setString(QStringLiteral("Kursy"), QStringLiteral("EcbAddress"), address);
        m_ini->setInt(QStringLiteral("Kursy"), QStringLiteral("TimeoutMs"), 5000);
    }
    void serveTheBanks()
    {
        // The current page leads to the XML table by name, so the two answers belong together. In
        // a020z170131 the 020 is the table's number and 170131 its date, 2017-01-31.
        m_server.answer("/kursy/KursyA.html", nbpCurrentPage(), 200, "text/html");
        m_server.answer("/kursy/xml/a020z170131.xml", nbpTableA());
        m_server.answer("/Kursy/xml/dir.txt", nbpYearList(), 200, "text/plain");
        m_server.answer("/stats/eurofxref/eurofxref-daily.xml", ecbDaily());
        m_server.answer("/stats/eurofxref/eurofxref-hist-90d.xml", ecbNinetyDays());
    }
    QString dataFolder() const { return m_env.path(QStringLiteral("data")) + QLatin1Char('/'); }
    QString programFolder() const
    {
        return m_env.path(QStringLiteral("program")) + QLatin1Char('/');
    }
    QString cache(int table) const { return dataFolder() + currencies::fileName(table); }
    // Both caches from a first download of today's tables.
    void downloadToday()
    {
        ASSERT_TRUE(m_tables->updateWaluty(false, QDate(2017, 1, 31)));
        // Messages and requests of this first download are dropped, so a test counts just what its
        // own steps cause.
        m_env.presenter().clear();
        m_server.requests.clear();
    }

    // Members are destroyed in reverse order, so the environment with its folders outlives the
    // server, the ini file and the tables.
    TestEnvironment m_env;
    LoopbackHttpServer m_server;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<currencies> m_tables;
};

// Keeps the order of the table, so comparing two results checks the order of currencies as well as
// their presence.
QStringList codesOf(const QList<currency> &rates)
{
    QStringList codes;
    for (const currency &entry : rates)
        codes.append(entry.getCode());
    return codes;
}

} // namespace

TEST_F(CurrenciesTest, withoutCacheOrSeedEachTableHoldsPlnAlone)
{
    // Loading reports false with neither a cache nor a seed, but the tables are still usable: each
    // holds PLN at 1, dated by the test clock.
    EXPECT_FALSE(m_tables->load());
    for (int table : {currencies::Nbp, currencies::Ecb}) {
        ASSERT_EQ(m_tables->rates(table).size(), 1);
        const currency &pln = m_tables->rates(table).first();
        EXPECT_EQ(pln.getCode(), QStringLiteral("PLN"));
        EXPECT_EQ(pln.getRate(), 1.0);
        EXPECT_EQ(pln.getDate(), QStringLiteral("2017-01-31"));
    }
    EXPECT_EQ(m_tables->tableNo(), QString());
    EXPECT_EQ(m_tables->tableDate(), QString());
    // The fallback table stays in memory; loading does not write it to disk.
    EXPECT_FALSE(QFile::exists(cache(currencies::Nbp)));
}

TEST_F(CurrenciesTest, theSeedInTheProgramFolderBecomesBothCaches)
{
    const QByteArray seed = "[Ogolne]\nIlosc=2\nTabela=019/A/NBP/2017\nData=2017-01-30\n"
                            "[0]\nKod=PLN\nPrzelicznik=1\nKurs=1\n"
                            "[1]\nKod=HUF\nPrzelicznik=100\nKurs=1,3901\n";
    writeFile(programFolder() + QStringLiteral("walutynbp.ini"), seed);
    EXPECT_TRUE(m_tables->load());
    EXPECT_EQ(fileBytes(cache(currencies::Nbp)), seed);
    // The one seed is copied byte for byte into both caches, so until a download the second table
    // holds the same rates as the first.
    EXPECT_EQ(fileBytes(cache(currencies::Ecb)), seed);
    EXPECT_EQ(codesOf(m_tables->rates(currencies::Ecb)), QStringList({"PLN", "HUF"}));
    const currency &huf = m_tables->rates(currencies::Nbp).at(1);
    // The multiplier is kept beside the rate and not divided into it: 1.3901 zloty is the price of
    // 100 forints. The file writes the rate with a decimal comma.
    EXPECT_EQ(huf.getMultiplier(), 100);
    EXPECT_DOUBLE_EQ(huf.getRate(), 1.3901);
    EXPECT_EQ(huf.getDate(), QStringLiteral("2017-01-30"));
    EXPECT_EQ(m_tables->tableNo(), QStringLiteral("019/A/NBP/2017"));
}

TEST_F(CurrenciesTest, aCacheWithoutCountIsAnEmptyTableAndFindStillAnswersPln)
{
    // Ilosc is missing, so the [0] section below it is not read even though it names EUR.
    writeFile(cache(currencies::Nbp), "[Ogolne]\nTabela=019/A/NBP/2017\n[0]\nKod=EUR\n");
    EXPECT_TRUE(m_tables->loadTable(currencies::Nbp));
    EXPECT_TRUE(m_tables->rates(currencies::Nbp).isEmpty());
    // A currency that is not in the table gives PLN at 1.0, not an error. A caller that needs to
    // know whether the code was found must compare getCode().
    const currency &found = m_tables->find(currencies::Nbp, QStringLiteral("EUR"));
    EXPECT_EQ(found.getCode(), QStringLiteral("PLN"));
    EXPECT_EQ(found.getRate(), 1.0);
    EXPECT_EQ(found.getTable(), QStringLiteral("019/A/NBP/2017"));
}

TEST_F(CurrenciesTest, todaysTablesAreDownloadedOrderedAndCached)
{
    EXPECT_TRUE(m_tables->updateWaluty(false, QDate(2017, 1, 31)));
    EXPECT_EQ(m_env.presenter().count(), 0);
    // Both banks are asked before the XML table, whose name is known only once the current page
    // has been read.
    EXPECT_EQ(m_server.requests,
              QList<QByteArray>({"/kursy/KursyA.html", "/stats/eurofxref/eurofxref-daily.xml",
                                 "/kursy/xml/a020z170131.xml"}));
    EXPECT_TRUE(m_tables->isChanged());
    EXPECT_EQ(m_tables->tableNo(), QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(m_tables->tableDate(), QStringLiteral("2017-01-31"));
    // PLN, EUR and USD stand first in both banks' tables.
    EXPECT_EQ(codesOf(m_tables->rates(currencies::Nbp)),
              QStringList({"PLN", "EUR", "USD", "THB", "AUD", "HUF", "CHF", "GBP", "JPY", "CZK",
                           "IDR", "XDR"}));
    const currency &huf = m_tables->find(currencies::Nbp, QStringLiteral("HUF"));
    EXPECT_EQ(huf.getMultiplier(), 100);
    EXPECT_DOUBLE_EQ(huf.getRate(), 1.3885);
    EXPECT_EQ(huf.getTable(), QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(huf.getDate(), QStringLiteral("2017-01-31"));
    EXPECT_EQ(m_tables->find(currencies::Nbp, QStringLiteral("IDR")).getMultiplier(), 10000);

    // Rates per euro become zloty per unit through the file's PLN rate.
    EXPECT_EQ(codesOf(m_tables->rates(currencies::Ecb)),
              QStringList({"PLN", "EUR", "USD", "JPY", "CZK", "GBP", "HUF", "CHF"}));
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("EUR")).getRate(), 4.3135);
    // The file gives 1.0789 dollars per euro, so a dollar is 4.3135 / 1.0789 = 3.99805..., rounded
    // to four places.
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("USD")).getRate(), 3.9981);
    // This is the price of one forint, whereas the central bank's table above quotes 1.3885 for a
    // hundred.
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("HUF")).getRate(), 0.0139);

    // The caches are written at once, and a fresh object reads them back.
    const QByteArray nbp = fileBytes(cache(currencies::Nbp));
    // Ilosc counts every section including PLN, which is why 12 matches the twelve codes above.
    EXPECT_TRUE(nbp.startsWith("[Ogolne]\nIlosc=12\nTabela=020/A/NBP/2017\nData=2017-01-31\n"))
            << nbp.constData();
    // Sections are numbered from 0, so HUF, sixth in the list, is [5].
    EXPECT_TRUE(nbp.contains("[5]\nKod=HUF\nPrzelicznik=100\nKurs=1,3885\n")) << nbp.constData();
    EXPECT_FALSE(fileBytes(cache(currencies::Ecb)).contains("Tabela="));
    currencies again;
    again.setFolders(dataFolder(), programFolder());
    again.load();
    EXPECT_EQ(codesOf(again.rates(currencies::Nbp)), codesOf(m_tables->rates(currencies::Nbp)));
    EXPECT_DOUBLE_EQ(again.find(currencies::Ecb, QStringLiteral("USD")).getRate(), 3.9981);
    // The second bank's cache has no Tabela entry, yet its currencies carry the central bank's
    // table number, here read back from the other cache.
    EXPECT_EQ(again.find(currencies::Ecb, QStringLiteral("USD")).getTable(),
              QStringLiteral("020/A/NBP/2017"));
}

TEST_F(CurrenciesTest, archivalTablesComeFromTheYearListAndTheNinetyDayFile)
{
    // The clock moves on so that 30 January is a past day of the current year, which sends the
    // request to dir.txt and not to the current page.
    m_env.setNow(QDateTime(QDate(2017, 2, 6), QTime(9, 0)));
    // The rates stay those of the sample; the new number and date are enough to show which file
    // was read.
    m_server.answer("/kursy/xml/a019z170130.xml",
                    nbpTableA().replace("020/A/NBP/2017", "019/A/NBP/2017")
                            .replace("2017-01-31", "2017-01-30"));
    EXPECT_TRUE(m_tables->updateWaluty(true, QDate(2017, 1, 30)));
    EXPECT_EQ(m_server.requests,
              QList<QByteArray>({"/Kursy/xml/dir.txt", "/stats/eurofxref/eurofxref-hist-90d.xml",
                                 "/kursy/xml/a019z170130.xml"}));
    EXPECT_EQ(m_tables->tableNo(), QStringLiteral("019/A/NBP/2017"));
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("EUR")).getRate(), 4.3225);
    // 4.3225 / 1.0681 = 4.04690...
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("USD")).getRate(), 4.0469);
}

// The 90-day file does not reach back to the day: the central bank's table of
// that day comes in, the European Central Bank's table stays as it was.
TEST_F(CurrenciesTest, aDayBeyondTheNinetyDayFileKeepsTheEcbTable)
{
    // This gives the second bank a table and a cache that the archival update must leave alone.
    downloadToday();
    const QByteArray ecb = fileBytes(cache(currencies::Ecb));
    // A past year has a list of its own, with the year in the file name.
    m_server.answer("/Kursy/xml/dir2016.txt", "a190z161003\r\n", 200, "text/plain");
    m_server.answer("/kursy/xml/a190z161003.xml",
                    nbpTableA().replace("020/A/NBP/2017", "190/A/NBP/2016")
                            .replace("2017-01-31", "2016-10-03"));
    // One bank's table is enough for success, and the day missing from the other file brings up no
    // message.
    EXPECT_TRUE(m_tables->updateWaluty(true, QDate(2016, 10, 3)));
    EXPECT_EQ(m_env.presenter().count(), 0);
    EXPECT_EQ(m_tables->tableNo(), QStringLiteral("190/A/NBP/2016"));
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("EUR")).getRate(), 4.3135);
    EXPECT_EQ(fileBytes(cache(currencies::Ecb)), ecb);
}

TEST_F(CurrenciesTest, archivalRoutesByYearAndToday)
{
    struct Case
    {
        const char *name;
        QDate date;
        bool archival;
        QByteArray listPath;
    };
    // The clock stands at 2017-01-31. An archival request for that same day goes to the current
    // page, and without the archival box the date does not affect the route.
    const Case cases[] = {
            {"past year", QDate(2016, 12, 30), true, "/Kursy/xml/dir2016.txt"},
            {"this year", QDate(2017, 1, 27), true, "/Kursy/xml/dir.txt"},
            {"archival box with today", QDate(2017, 1, 31), true, "/kursy/KursyA.html"},
            {"no archival box", QDate(2016, 12, 30), false, "/kursy/KursyA.html"},
    };
    for (const Case &c : cases) {
        m_server.requests.clear();
        // The result is ignored, because not every list asked for here is served; the first
        // request alone shows the route.
        m_tables->updateWaluty(c.archival, c.date);
        ASSERT_FALSE(m_server.requests.isEmpty()) << c.name;
        EXPECT_EQ(m_server.requests.first(), c.listPath) << c.name;
    }
}

TEST_F(CurrenciesTest, aWeekendDateFindsNoTableAndChangesNothing)
{
    downloadToday();
    // A second object is needed because the download has already marked m_tables as changed, which
    // would hide whether this update sets the mark.
    currencies fresh;
    fresh.setFolders(dataFolder(), programFolder());
    fresh.setInternetCheck([] { return true; });
    fresh.load();
    const QByteArray nbp = fileBytes(cache(currencies::Nbp));
    const QByteArray ecb = fileBytes(cache(currencies::Ecb));
    // 28 January 2017 is a Saturday, and the year list has no table for it.
    EXPECT_FALSE(fresh.updateWaluty(true, QDate(2017, 1, 28)));
    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(m_env.presenter().last().text,
              QStringLiteral("Nie znaleziono tablicy z dnia 2017-01-28"));
    // The missing day is noticed in the list itself, so the second bank is not asked at all and
    // its table cannot change alone.
    EXPECT_EQ(m_server.requests, QList<QByteArray>({"/Kursy/xml/dir.txt"}));
    EXPECT_FALSE(fresh.isChanged());
    EXPECT_EQ(fresh.tableNo(), QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(fileBytes(cache(currencies::Nbp)), nbp);
    EXPECT_EQ(fileBytes(cache(currencies::Ecb)), ecb);
}

TEST_F(CurrenciesTest, failedDownloadsLeaveTablesAndCachesAsTheyWere)
{
    downloadToday();
    const QByteArray nbp = fileBytes(cache(currencies::Nbp));
    const QByteArray ecb = fileBytes(cache(currencies::Ecb));
    const QStringList nbpCodes = codesOf(m_tables->rates(currencies::Nbp));
    const QByteArray table = nbpTableA();
    const QByteArray daily = ecbDaily();

    struct Case
    {
        const char *name;
        // Run inside the loop, after the server has been reset to good answers, so each case
        // spoils just what it names.
        std::function<void()> arrange;
        QString expectedText; // of the first box
    };
    // The expected texts come from the program's own message tables, so rewording a message there
    // does not break these cases.
    const QString noInternet = messageOf(6).text;
    const QString notFound = noticeOf(72).text;
    const QString notUpdated = noticeOf(1).text;
    const Case cases[] = {
            {"server unreachable",
             [&] {
                 // Listening on port 0 makes the system pick a free port. Once the probe is closed
                 // nothing answers there, so the connection fails quickly instead of running into
                 // the timeout.
                 QTcpServer probe;
                 probe.listen(QHostAddress::LocalHost, 0);
                 const quint16 port = probe.serverPort();
                 probe.close();
                 pointAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
             },
             noInternet},
            {"both files cut off mid-transfer",
             [&] {
                 m_server.answerCutOff("/kursy/xml/a020z170131.xml", table, table.size() / 2);
                 m_server.answerCutOff("/stats/eurofxref/eurofxref-daily.xml", daily, 300);
             },
             notFound},
            {"both files truncated on the server",
             [&] {
                 // Unlike the case before, these replies are complete and it is the XML inside
                 // them that stops early. Both end in the same notice.
                 m_server.answer("/kursy/xml/a020z170131.xml", table.left(table.size() - 40));
                 m_server.answer("/stats/eurofxref/eurofxref-daily.xml", daily.left(400));
             },
             notFound},
            {"a rate that is no number",
             [&] {
                 // The zero in 4,3012 is replaced by a letter O, which looks alike but is no
                 // digit.
                 m_server.answer("/kursy/xml/a020z170131.xml",
                                 QByteArray(table).replace("4,3012", "4,3O12"));
                 // The message in the first box concerns this file: the empty quotation marks in
                 // the expected text are the empty PLN rate.
                 m_server.answer("/stats/eurofxref/eurofxref-daily.xml",
                                 QByteArray(daily).replace("rate='4.3135'", "rate=''"));
             },
             notUpdated
                     + QStringLiteral("\nkurs PLN „” nie jest liczbą większą od zera.\n"
                                      "Zachowano dotychczasowe kursy.")},
            {"tables past the cap on rates",
             [&] {
                 QByteArray longNbp = table;
                 const QByteArray usd = "<pozycja><przelicznik>1</przelicznik><kod_waluty>USD"
                                        "</kod_waluty><kurs_sredni>4,1</kurs_sredni></pozycja>";
                 // The repeats alone number kMaxRateLines, so together with the sample's own lines
                 // the table is over the cap. The repeated code shows that lines are counted, not
                 // different currencies.
                 longNbp.replace("</tabela_kursow>", usd.repeated(kMaxRateLines) + "</tabela_kursow>");
                 m_server.answer("/kursy/xml/a020z170131.xml", longNbp);
                 QByteArray longEcb = daily;
                 longEcb.replace("<Cube currency='USD'",
                                 QByteArray("<Cube currency='NOK' rate='9.1'/>")
                                                 .repeated(kMaxRateLines)
                                         + "<Cube currency='USD'");
                 m_server.answer("/stats/eurofxref/eurofxref-daily.xml", longEcb);
             },
             notUpdated},
            {"a document type with an entity",
             [&] {
                 QByteArray withEntity = table;
                 withEntity.replace("<tabela_kursow", "<!DOCTYPE t [<!ENTITY e \"9\">]>\r\n"
                                                      "<tabela_kursow");
                 // Expanded, the entity would give 4,3019, a believable rate, so no check on the
                 // number itself would catch it. The table has to be refused because of its
                 // document type.
                 withEntity.replace("4,3012", "4,301&e;");
                 m_server.answer("/kursy/xml/a020z170131.xml", withEntity);
                 m_server.answer("/Kursy/xml/a020z170131.xml", withEntity);
                 // Well-formed XML without a single rate, so that the second bank cannot make the
                 // update succeed.
                 m_server.answer("/stats/eurofxref/eurofxref-daily.xml", "<x/>");
             },
             notUpdated},
    };
    for (const Case &c : cases) {
        // Answers and address are put back for each case, since the first case points the program
        // at a dead port and the others replace answers.
        m_server.clear();
        serveTheBanks();
        pointAt(m_server.address());
        m_env.presenter().clear();
        c.arrange();
        EXPECT_FALSE(m_tables->updateWaluty(false, QDate(2017, 1, 31))) << c.name;
        // Both banks fail, so there may be more than one box; just the first is compared.
        ASSERT_GE(m_env.presenter().count(), 1) << c.name;
        EXPECT_EQ(m_env.presenter().requests().first().text, c.expectedText) << c.name;
        EXPECT_EQ(codesOf(m_tables->rates(currencies::Nbp)), nbpCodes) << c.name;
        // One currencies object serves all cases, so a bad rate let in by one of them would show
        // here and in the cases after it.
        EXPECT_DOUBLE_EQ(m_tables->find(currencies::Nbp, QStringLiteral("EUR")).getRate(), 4.3012)
                << c.name;
        EXPECT_EQ(fileBytes(cache(currencies::Nbp)), nbp) << c.name;
        EXPECT_EQ(fileBytes(cache(currencies::Ecb)), ecb) << c.name;
    }
}

// A rate that is zero, below zero, comes to zero once turned into zloty, or lies a
// thousandfold from what the program holds for its currency: that bank's table is
// refused whole, its rates and cache stay, and the box says which rate was wrong.
TEST_F(CurrenciesTest, aTableWithAnAbsurdRateIsRefusedWholeAndTheUserToldWhich)
{
    // The rates held from this download are what the thousandfold check compares with.
    downloadToday();
    const QByteArray nbp = fileBytes(cache(currencies::Nbp));
    const QByteArray ecb = fileBytes(cache(currencies::Ecb));
    const QString notUpdated = noticeOf(1).text + QLatin1Char('\n');
    const QString kept = QStringLiteral(".\nZachowano dotychczasowe kursy.");
    // In the first case 0.00001 zloty per euro rounds to 0 at four places. In the last two, 4500.5
    // / 4.3012 is about 1046 and 5000.5 / 4.3012 about 1163, both over a thousand. The second
    // bank's euro is also measured against 4.3012, the rate held from the central bank, not
    // against its own 4.3135.
    const struct
    {
        const char *name;
        int table;
        QByteArray from;
        QByteArray to;
        QString reason;
    } cases[] = {
            {"zloty per euro that leaves the euro at 0", currencies::Ecb, "rate='4.3135'",
             "rate='0.00001'", QStringLiteral("kurs PLN 0.00001 za euro daje kurs EUR równy zero")},
            {"a zero rate in the central bank's table", currencies::Nbp, "4,3012", "0,0000",
             QStringLiteral("kurs EUR „0,0000” nie jest liczbą większą od zera")},
            {"a negative rate in the central bank's table", currencies::Nbp, "4,0081", "-4,0081",
             QStringLiteral("kurs USD „-4,0081” nie jest liczbą większą od zera")},
            {"a zero rate per euro", currencies::Ecb, "rate='1.0789'", "rate='0'",
             QStringLiteral("kurs USD „0” nie jest liczbą większą od zera")},
            {"a rate a thousandfold the held one", currencies::Nbp, "4,3012", "4500,5",
             QStringLiteral("kurs EUR 4500,5 zł odbiega ponad tysiąckrotnie od dotychczasowego "
                            "4,3012 zł")},
            {"zloty per euro a thousandfold the held rate", currencies::Ecb, "rate='4.3135'",
             "rate='5000.5'",
             QStringLiteral("kurs EUR 5000,5 zł odbiega ponad tysiąckrotnie od dotychczasowego "
                            "4,3012 zł")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clear();
        serveTheBanks();
        // One bank's file is spoiled and the other stays good, so the refusal of one table can be
        // told apart from a failed update.
        if (c.table == currencies::Nbp)
            m_server.answer("/kursy/xml/a020z170131.xml", QByteArray(nbpTableA()).replace(c.from, c.to));
        else
            m_server.answer("/stats/eurofxref/eurofxref-daily.xml",
                            QByteArray(ecbDaily()).replace(c.from, c.to));
        m_env.presenter().clear();
        // The other bank's table is whole and is taken.
        EXPECT_TRUE(m_tables->updateWaluty(false, QDate(2017, 1, 31)));
        // Exactly one box: the bank whose table was taken adds no message of its own.
        ASSERT_EQ(m_env.presenter().count(), 1);
        EXPECT_EQ(m_env.presenter().last().text, notUpdated + c.reason + kept)
                << m_env.presenter().last().text.toStdString();
        EXPECT_DOUBLE_EQ(m_tables->find(currencies::Nbp, QStringLiteral("EUR")).getRate(), 4.3012);
        EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("EUR")).getRate(), 4.3135);
        EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("USD")).getRate(), 3.9981);
        // Both caches match: the refused table was not written, and the accepted one holds the
        // same rates as before.
        EXPECT_EQ(fileBytes(cache(currencies::Nbp)), nbp);
        EXPECT_EQ(fileBytes(cache(currencies::Ecb)), ecb);
    }
}

// The first table of a currency has nothing to be compared with, and a held rate
// that an earlier program took from a broken table (an euro at 0) holds nothing back.
TEST_F(CurrenciesTest, aRateWithNothingSoundHeldIsTakenAsItComes)
{
    // A held rate of 0 cannot serve as a measure, as every new rate would be infinitely far from
    // it. The central bank's table has no cache here, so it covers the case with nothing held.
    writeFile(cache(currencies::Ecb),
              "[Ogolne]\nIlosc=2\n[0]\nKod=PLN\nPrzelicznik=1\nKurs=1\n"
              "[1]\nKod=EUR\nPrzelicznik=1\nKurs=0\n");
    ASSERT_TRUE(m_tables->loadTable(currencies::Ecb));
    EXPECT_TRUE(m_tables->updateWaluty(false, QDate(2017, 1, 31)));
    EXPECT_EQ(m_env.presenter().count(), 0);
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Ecb, QStringLiteral("EUR")).getRate(), 4.3135);
    EXPECT_DOUBLE_EQ(m_tables->find(currencies::Nbp, QStringLiteral("EUR")).getRate(), 4.3012);
}

TEST_F(CurrenciesTest, offLineShowsMessage6AndAsksNothing)
{
    m_tables->setInternetCheck([] { return false; });
    EXPECT_FALSE(m_tables->updateWaluty(false, QDate(2017, 1, 31)));
    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().text, messageOf(6).text);
    // The check comes before any request, so the server sees no traffic.
    EXPECT_TRUE(m_server.requests.isEmpty());
}

TEST_F(CurrenciesTest, theDestructorWritesChangedTablesBack)
{
    m_tables->load();
    // Loading wrote nothing, so the file found after the reset can come only from the destructor.
    EXPECT_FALSE(QFile::exists(cache(currencies::Ecb)));
    // The mark is set by hand because no download has taken place, and the tables are written back
    // when they are marked as changed.
    m_tables->setChanged();
    m_tables.reset();
    EXPECT_EQ(fileBytes(cache(currencies::Ecb)),
              QByteArray("[Ogolne]\nIlosc=1\n[0]\nKod=PLN\nPrzelicznik=1\nKurs=1\n"));
}

TEST(RateTableReaders, aDayMissingFromTheNinetyDayFileGivesNoRates)
{
    // NoRates stands apart from NotValid: the file is sound and simply lacks the day, which lets
    // an archival update keep the old table without a message.
    const RateTableRead read =
            readEcbTable(RateTableSamples::ecbNinetyDays(), QStringLiteral("2016-10-03"),
                         QDate(2017, 1, 31));
    EXPECT_EQ(read.outcome, RateTableRead::NoRates);
    // Renaming PLN takes away the rate that turns the other currencies from per euro into zloty,
    // so the whole table is not valid.
    const RateTableRead withoutZloty = readEcbTable(
            RateTableSamples::ecbDaily().replace("currency='PLN'", "currency='RON'"), QString(),
            QDate(2017, 1, 31));
    EXPECT_EQ(withoutZloty.outcome, RateTableRead::NotValid) << "rates would stay per euro";
}

TEST(RateTableReaders, aCurrencyListedAgainKeepsItsFirstRateAndItsPlace)
{
    QByteArray table = RateTableSamples::nbpTableA();
    const QByteArray again = "<pozycja><przelicznik>1</przelicznik><kod_waluty>%1</kod_waluty>"
                             "<kurs_sredni>9,9</kurs_sredni></pozycja>";
    QByteArray repeated;
    // Four codes repeated 1000 times add 4000 lines, which still stays within the cap on rate
    // lines, so the outcome is Read and not a refusal.
    for (const char *code : {"THB", "EUR", "USD", "CHF"})
        repeated += QByteArray(again).replace("%1", code).repeated(1000);
    table.replace("</tabela_kursow>", repeated + "</tabela_kursow>");
    const RateTableRead read = readNbpTable(table, QDate(2017, 1, 31));
    ASSERT_EQ(read.outcome, RateTableRead::Read) << read.error.toStdString();
    // The same codes in the same order as the plain sample: repeats neither add entries nor move
    // the first ones.
    EXPECT_EQ(codesOf(read.rates), codesOf(readNbpTable(RateTableSamples::nbpTableA(),
                                                        QDate(2017, 1, 31))
                                                   .rates));
    // 9.9 is the rate of the added lines alone, so finding it would mean that a repeat had
    // replaced a first rate.
    for (const currency &entry : read.rates)
        EXPECT_NE(entry.getRate(), 9.9) << entry.getCode().toStdString();
}
