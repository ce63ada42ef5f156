#include "correctionledgerfixture.h"
#include "jpkvatthroughviews.h"

#include <database/jpkviews.h>
#include <database/mainschema.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <database/views.h>
#include <documents/fakturazak.h>
#include <frame/logging.h>
#include <issuing/kinds/eudocuments.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

// JPK_VAT's split of the register's other rates (22 %, 7 %, reverse charge
// and rates without a field) is stored with each sales document when it is
// saved and read as stored: a month of every kind of document gives the same
// file whatever happens to the rules that work the split out, and the
// upgrade that stores it for documents saved before keeps every filed month
// byte for byte.

namespace {

using ledger::Parts;
using ledger::StoredCorrection;
using ledger::StoredInvoice;
using ledger::StoredRrCorrection;
using ledger::StoredRrInvoice;

using Lines = QList<std::pair<QString, double>>;

// The log lines of the schema statements, for a failure's message.
class KeptLog : public ILogging
{
public:
    void error(const QString &text) override { lines << text; }
    void debug(const QString &text) override { lines << text; }

    QStringList lines;
};

class JpkVatSplitTest : public CorrectionLedgerTest
{
protected:
    static void fillLines(documentItems &items, int kind, const Lines &lines)
    {
        items.types().kind = qint16(kind);
        items.types().printLanguage = 1;
        items.getCurrency().setCode(QStringLiteral("PLN"));
        items.getCurrency().setRate(1);
        items.getCurrency().setMultiplier(1);
        for (const auto &[rate, price] : lines) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(1);
            item->setNettoJedn(price);
            item->setVat(rate);
            items.addLine(item);
        }
        items.buildVatRates(false);
    }

    // An invoice (kind 0), a bill (4) or an export invoice (12) of one
    // line of 1 × price at each rate, saved as the issuing tab saves it.
    bool sale(int kind, const QString &number, const QDate &issued, const Lines &lines)
    {
        Parts parts(QStringLiteral("ACME"), issued);
        documentItems items;
        fillLines(items, kind, lines);
        items.setRemaining(items.grossTotal(false));
        if (kind == 12) {
            ExportInvoiceDocument document(number, &items, parts.seller, parts.buyer, parts.sign,
                                           parts.header, nullptr, QString(), QString());
            return document.save(false);
        }
        StoredInvoice document(number, &items, parts.seller, parts.buyer, parts.sign,
                               parts.header, nullptr, false);
        return document.save(false);
    }

    // A link of an advance chain over the order `lines`: `paid` on it,
    // `received` on the links before it (named by `previous`), and on the
    // final invoice all that was left.
    bool advance(const QString &number, const QDate &issued, const Lines &lines, double paid,
                 double received, const QString &previous, bool final)
    {
        Parts parts(QStringLiteral("ACME"), issued);
        documentItems items;
        fillLines(items, 6, lines);
        const double gross = items.grossTotal(false);
        items.types().advanceStage = final ? 2 : previous.isEmpty() ? 0 : 1;
        items.setPaid(paid);
        items.setRemaining(gross - received - paid);
        advanceDocumentItems holder(&items, received);
        fakturaZal document(number, &holder, parts.seller, parts.buyer, parts.sign,
                            parts.header, nullptr, previous);
        return document.save(false);
    }

    // A correction of an invoice (target 1), an advance invoice (2) or an
    // RR invoice (3) from the lines before to the lines after.
    bool correction(int target, const QString &number, const QString &document,
                    const QDate &issued, const Lines &before, const Lines &after, int kind = 0)
    {
        Parts parts(target == 3 ? QStringLiteral("ROLNIK") : QStringLiteral("ACME"), issued);
        documentItems afterItems;
        documentItems beforeItems;
        fillLines(afterItems, kind, after);
        fillLines(beforeItems, kind, before);
        for (documentItems *items : {&afterItems, &beforeItems})
            items->types().correctionTarget = qint16(target);
        if (target == 3) {
            StoredRrCorrection stored(number, document, &afterItems, &beforeItems, parts.header,
                                      parts.seller, parts.buyer, nullptr, parts.sign,
                                      QStringLiteral("Zmiana ceny"));
            return stored.save(false);
        }
        StoredCorrection stored(number, document, &afterItems, &beforeItems, parts.header,
                                parts.seller, parts.buyer, nullptr, parts.sign,
                                QStringLiteral("Zmiana ceny"));
        return stored.save(false);
    }

    // A purchase invoice (kind 11) or an RR invoice (kind 32).
    bool purchase(bool rr, const QString &number, const QDate &issued, const Lines &lines)
    {
        Parts parts(rr ? QStringLiteral("ROLNIK") : QStringLiteral("BETA"), issued);
        documentItems items;
        fillLines(items, rr ? 32 : 11, lines);
        items.setRemaining(items.grossTotal(false));
        if (rr) {
            StoredRrInvoice document(number, &items, parts.seller, parts.buyer, parts.header);
            return document.save(false);
        }
        fakturaZak document(number, &items, parts.seller, parts.buyer, parts.header);
        return document.save(false);
    }

    // January 2017 with every kind of document the file books, most of them
    // at the rates among the register's other rates. The final invoice after
    // an advance invoice at 22 and 7 % is one whose 7 % part a grosz tells
    // apart by rule: its received amount spread afresh over the order, or
    // the order less what the advance invoice booked.
    void storeMonth()
    {
        const QDate day(2017, 1, 3);
        ASSERT_TRUE(sale(0, QStringLiteral("FV/1/2017"), day,
                         {{QStringLiteral("22"), 100.01}, {QStringLiteral("7"), 50.03},
                          {QStringLiteral("oo"), 20}, {QStringLiteral("23"), 10}}));
        ASSERT_TRUE(sale(4, QStringLiteral("R/1/2017"), day.addDays(1),
                         {{QStringLiteral("22"), 33.33}, {QStringLiteral("zw."), 5}}));
        ASSERT_TRUE(sale(12, QStringLiteral("EX/1/2017"), day.addDays(2),
                         {{QStringLiteral("0"), 300}, {QStringLiteral("7"), 40.05}}));
        const Lines order = {{QStringLiteral("22"), 100}, {QStringLiteral("7"), 50.03}};
        ASSERT_TRUE(advance(QStringLiteral("ZAL/1/2017"), day.addDays(3), order, 100, 0,
                            QString(), false));
        ASSERT_TRUE(advance(QStringLiteral("ZAL/2/2017"), day.addDays(8), order, 75.53, 100,
                            QStringLiteral("ZAL/1/2017"), true));
        ASSERT_TRUE(advance(QStringLiteral("ZAL/3/2017"), day.addDays(4),
                            {{QStringLiteral("22"), 70}, {QStringLiteral("oo"), 30}}, 50, 0,
                            QString(), false));
        ASSERT_TRUE(correction(1, QStringLiteral("KOR/1/2017"), QStringLiteral("FV/1/2017"),
                               day.addDays(10),
                               {{QStringLiteral("22"), 100.01}, {QStringLiteral("7"), 50.03},
                                {QStringLiteral("oo"), 20}, {QStringLiteral("23"), 10}},
                               {{QStringLiteral("22"), 90.01}, {QStringLiteral("7"), 55.03},
                                {QStringLiteral("oo"), 25}, {QStringLiteral("23"), 10}}));
        ASSERT_TRUE(correction(2, QStringLiteral("KOR/2/2017"), QStringLiteral("ZAL/3/2017"),
                               day.addDays(11),
                               {{QStringLiteral("22"), 70}, {QStringLiteral("oo"), 30}},
                               {{QStringLiteral("22"), 60}, {QStringLiteral("oo"), 30}}));
        ASSERT_TRUE(purchase(false, QStringLiteral("ZAK/1/2017"), day.addDays(5),
                             {{QStringLiteral("23"), 80}, {QStringLiteral("8"), 20}}));
        ASSERT_TRUE(purchase(true, QStringLiteral("RR/1/2017"), day.addDays(6),
                             {{QStringLiteral("7"), 200}}));
        ASSERT_TRUE(correction(3, QStringLiteral("KRR/1/2017"), QStringLiteral("RR/1/2017"),
                               day.addDays(12), {{QStringLiteral("7"), 200}},
                               {{QStringLiteral("7"), 180}}, 32));
    }

    // January's JPK_VAT as its file's text, the moment it was made left out,
    // after the problem the writer names, if any.
    QString januaryFile(const QString &name, QString *problem = nullptr, bool throughViews = false)
    {
        JpkVat direct;
        JpkVatThroughViews views;
        JpkVat &writer = throughViews ? views : direct;
        writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                              QStringLiteral("PLN"));
        Vendor seller;
        EXPECT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
        EXPECT_TRUE(writer.generateSubject(seller));
        EXPECT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
        if (problem)
            *problem = writer.contentProblem();
        else
            EXPECT_EQ(writer.contentProblem().toStdString(), "");
        const QString path = env.path(name);
        EXPECT_TRUE(writer.save(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression made(
                QStringLiteral("<tns:DataWytworzeniaJPK>[^<]*</tns:DataWytworzeniaJPK>"));
        return text.remove(made);
    }

    // The sales (or purchase) rows of a file by document number, their fields.
    QMap<QString, QMap<QString, QString>> salesRows(const QString &name,
                                                    const char *element = "SprzedazWiersz",
                                                    const char *number = "DowodSprzedazy")
    {
        QMap<QString, QMap<QString, QString>> rows;
        for (const JpkFileElement &e : named(readFile(env.path(name)), element)) {
            QMap<QString, QString> fields;
            for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                if (it.key().startsWith(QLatin1String("K_")))
                    fields.insert(it.key(), it.value());
            }
            rows.insert(e.leaves.value(QLatin1String(number)), fields);
        }
        return rows;
    }

    int count(const QString &sql)
    {
        QSqlQuery q(data.module()->mainDatabase());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }

    bool upgrade(KeptLog &log)
    {
        SchemaConnection connection(data.module()->mainDatabase(), log);
        return updateDatabase(connection, nullptr, nullptr, upgradeSteps());
    }
};

} // namespace

// The split is stored with each sales document at its save and the file
// reads it from there, rate by rate: the month's figures worked out by hand,
// the final invoice's parts the order less what its advance invoice booked.
// A final invoice booked under the rule of earlier versions (its received
// amount spread afresh over the order; a stored state only the upgrade
// makes, so a raw statement) is filed as it was booked.
TEST_F(JpkVatSplitTest, theFileReadsEachDocumentsSplitAsStored)
{
    storeMonth();
    januaryFile(QStringLiteral("stored.xml"));
    auto rows = salesRows(QStringLiteral("stored.xml"));
    struct Expected
    {
        const char *number;
        const char *field;
        const char *value;
    };
    // 100,01 at 22 % and 10,00 at 23 % are 22,00 and 2,30 of tax, 50,03 at
    // 7 % 3,50; the correction takes 10,00 off at 22 % and adds 5,00 at 7 %
    // and 5,00 reverse charge. The advance invoice of 100,00 on an order of
    // 122,00 at 22 % and 53,53 at 7 % is 69,50 and 30,50 of it, so the final
    // invoice settles 52,50 (VAT 22,00 − 12,53) and 23,03 (VAT 3,50 − 2,00).
    const Expected expected[] = {
        {"FV/1/2017", "K_19", "110.01"},   {"FV/1/2017", "K_20", "24.30"},
        {"FV/1/2017", "K_17", "50.03"},    {"FV/1/2017", "K_18", "3.50"},
        {"FV/1/2017", "K_31", "20.00"},    {"R/1/2017", "K_19", "33.33"},
        {"R/1/2017", "K_20", "7.33"},      {"R/1/2017", "K_10", "5.00"},
        {"EX/1/2017", "K_17", "40.05"},    {"EX/1/2017", "K_18", "2.80"},
        {"EX/1/2017", "K_22", "300.00"},   {"KOR/1/2017", "K_19", "-10.00"},
        {"KOR/1/2017", "K_20", "-2.20"},   {"KOR/1/2017", "K_17", "5.00"},
        {"KOR/1/2017", "K_18", "0.35"},    {"KOR/1/2017", "K_31", "5.00"},
        {"ZAL/1/2017", "K_19", "56.97"},   {"ZAL/1/2017", "K_20", "12.53"},
        {"ZAL/1/2017", "K_17", "28.50"},   {"ZAL/1/2017", "K_18", "2.00"},
        {"ZAL/2/2017", "K_19", "43.03"},   {"ZAL/2/2017", "K_20", "9.47"},
        {"ZAL/2/2017", "K_17", "21.53"},   {"ZAL/2/2017", "K_18", "1.50"},
    };
    for (const Expected &e : expected)
        EXPECT_EQ(rows.value(QLatin1String(e.number)).value(QLatin1String(e.field)),
                  QLatin1String(e.value))
                << e.number << ' ' << e.field;
    // Every sales document of the month has its split stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KWOTY_DOKUMENTOW WHERE RODZAJ_DOK IN"
                                   " ('F', 'E', 'Z', 'P', 'K') AND JPK_VAT_N19 IS NULL")),
              0);

    // Spread afresh, 52,50 and 23,03 make 21,52 of net and 1,51 of tax at 7 %.
    {
        QSqlQuery q(data.module()->mainDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral(
                "UPDATE KWOTY_DOKUMENTOW SET JPK_VAT_N17 = 21.52, JPK_VAT_V17 = 1.51,"
                " KWOTA_NETTO_STAWKA_X = KWOTA_NETTO_STAWKA_X - 0.01,"
                " KWOTA_VAT_STAWKA_X = KWOTA_VAT_STAWKA_X + 0.01"
                " WHERE RODZAJ_DOK = 'P' AND NR_DOK = 'ZAL/2/2017'")));
        ASSERT_EQ(q.numRowsAffected(), 1);
    }
    januaryFile(QStringLiteral("booked.xml"));
    rows = salesRows(QStringLiteral("booked.xml"));
    EXPECT_EQ(rows.value(QStringLiteral("ZAL/2/2017")).value(QStringLiteral("K_19")), "43.03");
    EXPECT_EQ(rows.value(QStringLiteral("ZAL/2/2017")).value(QStringLiteral("K_20")), "9.47");
    EXPECT_EQ(rows.value(QStringLiteral("ZAL/2/2017")).value(QStringLiteral("K_17")), "21.52");
    EXPECT_EQ(rows.value(QStringLiteral("ZAL/2/2017")).value(QStringLiteral("K_18")), "1.51");
}

// A database of the version before the split was stored, whose final
// invoices already settle their chains (its documents saved by this
// version's roads, its split then taken away by raw statements, a state
// only the upgrade meets), is upgraded: January's file is the same, byte for
// byte, before and after.
TEST_F(JpkVatSplitTest, theUpgradeStoresTheSplitTheFileStatedUntilThen)
{
    storeMonth();
    const QString before = januaryFile(QStringLiteral("before.xml"));
    QSqlDatabase db = data.module()->mainDatabase();
    db.commit();
    {
        KeptLog log;
        SchemaConnection connection(db, log);
        QStringList cleared;
        for (const QString &column : JpkViews::otherRateColumns())
            cleared << QStringLiteral("JPK_VAT_%1 = NULL").arg(column);
        ASSERT_TRUE(connection.useDynamic(
                QStringLiteral("UPDATE KWOTY_DOKUMENTOW SET %1 WHERE RODZAJ_DOK IN"
                               " ('F', 'E', 'Z', 'P', 'K')")
                        .arg(cleared.join(QLatin1String(", "))),
                false, true))
                << log.lines.join('\n').toStdString();
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM MIGRACJE"), false, true));
        ASSERT_TRUE(connection.useDynamic(
                QStringLiteral("UPDATE VERSION SET VERSION = 150"),
                true, true));
    }
    {
        KeptLog log;
        ASSERT_TRUE(upgrade(log)) << log.lines.join('\n').toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KWOTY_DOKUMENTOW WHERE RODZAJ_DOK IN"
                                   " ('F', 'E', 'Z', 'P', 'K') AND JPK_VAT_N19 IS NULL")),
              0);
    EXPECT_EQ(januaryFile(QStringLiteral("after.xml")), before);
}

// A database of the version before the figures were stored, and so before
// final invoices settled their chains (documents saved by this version's
// roads; then no stored figures, the earlier version's views and version
// number, a state no road makes, so raw statements), is upgraded in one run:
// its final invoice after an advance invoice at 22 and 7 % keeps the parts
// it was filed with, and January's file is the same, byte for byte.
TEST_F(JpkVatSplitTest, aFinalInvoiceFiledBeforeChainsWereSettledKeepsItsFiledMonth)
{
    storeMonth();
    QSqlDatabase db = data.module()->mainDatabase();
    db.commit();
    {
        KeptLog log;
        SchemaConnection connection(db, log);
        connection.setReconnectsDeferred(true);
        dropAllViews(connection);
        ASSERT_TRUE(connection.flushReconnect()) << log.lines.join('\n').toStdString();
        connection.setReconnectsDeferred(false);
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM KWOTY_DOKUMENTOW"), false,
                                          true))
                << log.lines.join('\n').toStdString();
        auto statementsOf = [](const char *name) {
            QFile file(QStringLiteral(KORTUM_JPK_TEST_DATA "/") + QLatin1String(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            QStringList statements;
            for (QString statement : QString::fromUtf8(file.readAll())
                                             .split(QStringLiteral("\n-- end of view\n"))) {
                while (statement.startsWith(QLatin1String("--")))
                    statement = statement.mid(statement.indexOf(QLatin1Char('\n')) + 1);
                if (!statement.trimmed().isEmpty())
                    statements << statement;
            }
            return statements;
        };
        for (const QString &statement : statementsOf("views-144.sql") + statementsOf("other-rates-148.sql"))
            ASSERT_TRUE(connection.execSql(statement)) << log.lines.join('\n').toStdString();
        ASSERT_TRUE(connection.execSql(QStringLiteral("DROP VIEW V_JPK_FA_POSITIONS")));
        ASSERT_TRUE(connection.execSql(JpkViews::positions()));
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM MIGRACJE"), false, true));
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = 144"),
                                          true, true));
    }
    // The correction of an advance invoice that is not the final one was
    // named for its reverse charge then as it is now: what it names stays.
    // The file as the earlier version wrote it, through its views.
    QString problemBefore;
    const QString before = januaryFile(QStringLiteral("before.xml"), &problemBefore, true);
    // As filed then: 52,50 and 23,03 spread afresh make 21,52 and 1,51 at 7 %.
    const auto rows = salesRows(QStringLiteral("before.xml"));
    EXPECT_EQ(rows.value(QStringLiteral("ZAL/2/2017")).value(QStringLiteral("K_17")), "21.52");
    EXPECT_EQ(rows.value(QStringLiteral("ZAL/2/2017")).value(QStringLiteral("K_18")), "1.51");
    {
        KeptLog log;
        ASSERT_TRUE(upgrade(log)) << log.lines.join('\n').toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT VERSION FROM VERSION")), MainSchema::currentVersion);
    QString problemAfter;
    EXPECT_EQ(januaryFile(QStringLiteral("after.xml"), &problemAfter), before);
    EXPECT_EQ(problemAfter, problemBefore);
}


// JPK_VAT reads the month's documents from their headers and stored figures:
// the same rows, numbers, kinds, parties, amounts and order as the register
// views give, so the file is the same byte for byte. The month holds every
// kind, documents of several kinds on one day whose numbers interleave, and
// documents of the months around it.
TEST_F(JpkVatSplitTest, theMonthsRowsAreTheRegistersRowsByteForByte)
{
    storeMonth();
    const QDate day(2017, 1, 20);
    ASSERT_TRUE(sale(0, QStringLiteral("S/2/2017"), day, {{QStringLiteral("23"), 10}}));
    ASSERT_TRUE(advance(QStringLiteral("S/1/2017"), day, {{QStringLiteral("8"), 20}}, 10, 0,
                        QString(), false));
    ASSERT_TRUE(sale(12, QStringLiteral("S/3/2017"), day, {{QStringLiteral("0"), 30}}));
    ASSERT_TRUE(correction(1, QStringLiteral("S/0/2017"), QStringLiteral("S/2/2017"), day,
                           {{QStringLiteral("23"), 10}}, {{QStringLiteral("23"), 12}}));
    ASSERT_TRUE(purchase(false, QStringLiteral("S/4/2017"), day, {{QStringLiteral("23"), 40}}));
    ASSERT_TRUE(purchase(true, QStringLiteral("S/5/2017"), day, {{QStringLiteral("7"), 50}}));
    ASSERT_TRUE(sale(0, QStringLiteral("FV/1/2016"), QDate(2016, 12, 31),
                     {{QStringLiteral("23"), 10}}));
    ASSERT_TRUE(purchase(false, QStringLiteral("ZAK/1/2017/2"), QDate(2017, 2, 1),
                         {{QStringLiteral("23"), 40}}));

    auto fileOf = [&](JpkVat &writer, const QString &name, QString *problem) {
        writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                              QStringLiteral("PLN"));
        Vendor seller;
        EXPECT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
        EXPECT_TRUE(writer.generateSubject(seller));
        EXPECT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
        *problem = writer.contentProblem();
        const QString path = env.path(name);
        EXPECT_TRUE(writer.save(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        static const QRegularExpression made(
                QStringLiteral("<tns:DataWytworzeniaJPK>[^<]*</tns:DataWytworzeniaJPK>"));
        return QString::fromUtf8(file.readAll()).remove(made);
    };
    JpkVat direct;
    JpkVatThroughViews views;
    QString directProblem;
    QString viewsProblem;
    const QString read = fileOf(direct, QStringLiteral("direct.xml"), &directProblem);
    EXPECT_EQ(read, fileOf(views, QStringLiteral("views.xml"), &viewsProblem));
    EXPECT_EQ(directProblem, viewsProblem);
    // The month is all there: every sale and purchase of January, nothing else.
    EXPECT_EQ(named(readFile(env.path(QStringLiteral("direct.xml"))), "SprzedazWiersz").size(),
              12);
    EXPECT_EQ(named(readFile(env.path(QStringLiteral("direct.xml"))), "ZakupWiersz").size(), 5);
    EXPECT_FALSE(read.contains(QStringLiteral("FV/1/2016")));
    EXPECT_FALSE(read.contains(QStringLiteral("ZAK/1/2017/2")));
}

// A purchase and an RR invoice without stored figures (raw statements: every
// road of the program stores them) are filed at their header's amounts
// converted at their quote, as the registers book them; the month's file is
// the registers' byte for byte.
TEST_F(JpkVatSplitTest, aPurchaseWithoutStoredFiguresIsFiledAtItsHeaderConverted)
{
    storeMonth();
    // A VAT RR invoice issued by the firm is kept with the sales and filed
    // among the purchases.
    ASSERT_TRUE(sale(5, QStringLiteral("FRR/1/2017"), QDate(2017, 1, 12),
                     {{QStringLiteral("7"), 300}}));
    QSqlDatabase db = data.module()->mainDatabase();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE ZAKUPOWE SET WALUTA = 'EUR', KURS_WALUTY = 4.321,"
                                      " KURS = 4.321, PRZELICZNIK = 1"
                                      " WHERE NR_FAKTURY = 'ZAK/1/2017'")));
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM KWOTY_DOKUMENTOW WHERE (RODZAJ_DOK = 'Q' AND"
                                      " NR_DOK IN ('ZAK/1/2017', 'RR/1/2017')) OR"
                                      " (RODZAJ_DOK = 'F' AND NR_DOK = 'FRR/1/2017')")));
    ASSERT_EQ(q.numRowsAffected(), 3);
    const QString direct = januaryFile(QStringLiteral("direct.xml"));
    EXPECT_EQ(direct, januaryFile(QStringLiteral("views.xml"), nullptr, true));
    const auto rows = salesRows(QStringLiteral("direct.xml"), "ZakupWiersz", "DowodZakupu");
    // 100,00 net and 20,00 VAT at 4,3210; the RR invoices' 200,00 and 300,00 at 7 %.
    const QMap<QString, QString> purchase = {{QStringLiteral("K_45"), QStringLiteral("432.10")},
                                             {QStringLiteral("K_46"), QStringLiteral("86.42")}};
    const QMap<QString, QString> rr = {{QStringLiteral("K_45"), QStringLiteral("200.00")},
                                       {QStringLiteral("K_46"), QStringLiteral("14.00")}};
    EXPECT_EQ(rows.value(QStringLiteral("ZAK/1/2017")), purchase);
    EXPECT_EQ(rows.value(QStringLiteral("RR/1/2017")), rr);
    const QMap<QString, QString> issuedRr = {{QStringLiteral("K_45"), QStringLiteral("300.00")},
                                             {QStringLiteral("K_46"), QStringLiteral("21.00")}};
    EXPECT_EQ(rows.value(QStringLiteral("FRR/1/2017")), issuedRr);
}

// A document whose rate the file has no field for is named until its rate is
// mended; a line moved from such a rate to reverse charge, its net and tax in
// the register unchanged (0,01 at 19 % is no tax), is filed in its field at
// once. The line is changed by a statement, as a save writes it: the tables
// mark the document whatever road writes them.
TEST_F(JpkVatSplitTest, aRateMendedWithinTheOtherRatesIsFiledInItsNewField)
{
    ASSERT_TRUE(sale(0, QStringLiteral("FV/9/2017"), QDate(2017, 1, 9),
                     {{QStringLiteral("19"), 0.01}, {QStringLiteral("23"), 100}}));
    QString problem;
    januaryFile(QStringLiteral("named.xml"), &problem);
    EXPECT_TRUE(problem.contains(QStringLiteral("FV/9/2017"))) << problem.toStdString();
    {
        QSqlQuery q(data.module()->mainDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE WYST_POZYCJE SET VAT = 'oo' WHERE"
                                          " NR_FAKTURY = 'FV/9/2017' AND VAT = '19'")));
        ASSERT_EQ(q.numRowsAffected(), 1);
        data.module()->mainDatabase().commit();
    }
    januaryFile(QStringLiteral("mended.xml"), &problem);
    EXPECT_EQ(problem.toStdString(), "");
    EXPECT_EQ(salesRows(QStringLiteral("mended.xml")).value(QStringLiteral("FV/9/2017")),
              (QMap<QString, QString>{{QStringLiteral("K_19"), QStringLiteral("100.00")},
                                      {QStringLiteral("K_20"), QStringLiteral("23.00")},
                                      {QStringLiteral("K_31"), QStringLiteral("0.01")}}));
}
