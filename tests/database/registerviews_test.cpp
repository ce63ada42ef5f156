// The sales register views read whole on a database holding every kind of
// document they take: invoices on a net and on a gross basis with lines of
// every rate (alike lines, NULL amounts, NULL and unknown rates, a rate with
// a trailing space), forint and euro rates kept as a quote or as KURS alone,
// RR and receipts, a bill without lines and lines without a bill,
// corrections of invoices and of advance invoices in both spellings (and one
// of an unknown kind and one of a missing invoice), advance invoices (final,
// not final, with gross 0) and export invoices on both sides of 2017. Every
// value of every row is compared as the engine gives it, scale included.
// A row's gross and VAT are the sums of its rate buckets, whatever its
// header's totals hold (the headers here hold other figures on purpose).

#include <scaffolding/temporarydatabase.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class RegisterViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString();
        fill();
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db.database());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }

    // Every row of the view as "value|value|...", NULL as "-", amounts with
    // four decimals, sorted.
    std::string rowsOf(const char *view)
    {
        QSqlQuery q(m_db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(view))))
                << q.lastError().text().toStdString();
        QStringList rows;
        const int columns = q.record().count();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns; ++i) {
                const QVariant value = q.value(i);
                if (value.isNull())
                    values << QStringLiteral("-");
                else if (value.typeId() == QMetaType::Double)
                    values << QString::number(value.toDouble(), 'f', 4);
                else if (value.typeId() == QMetaType::QDate)
                    values << value.toDate().toString(Qt::ISODate);
                else
                    values << value.toString();
            }
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    void line(const char *table, const char *numberColumn, const char *number, int lp,
              const QVariant &rate, const QVariant &net, const QVariant &vat,
              const QVariant &gross)
    {
        exec(QStringLiteral("INSERT INTO %1 (%2, LP, NAZWA, VAT, NETTO, KWOTAVAT, BRUTTO) "
                            "VALUES (?, ?, 'Usługa', ?, ?, ?, ?)")
                     .arg(QLatin1String(table), QLatin1String(numberColumn)),
             {QLatin1String(number), lp, rate, net, vat, gross});
    }

    void bill(const char *number, int kind, const char *basis, const QVariant &kurs,
              const QVariant &quote, const QVariant &units, double net, double vat, double gross,
              const QVariant &paid, const char *purchaserVersion = "")
    {
        exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "ID_KONTRAHENTA2, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, "
                            "DATA_SP, KURS, KURS_WALUTY, PRZELICZNIK, LICZOD, ZAPLACONA) VALUES "
                            "(?, 'FIRMA', 'Nowak', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QLatin1String(number), QLatin1String(purchaserVersion), kind, net, vat, gross,
              QDate(2017, 1, 10), QDate(2017, 1, 9), kurs, quote, units, QLatin1String(basis),
              paid});
    }

    void correction(const char *number, const char *corrected, const char *kind,
                    const char *basis, const QVariant &kurs, const QVariant &quote,
                    const QVariant &units, double net, double vat, double gross)
    {
        exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, "
                            "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, KURS, KURS_WALUTY, "
                            "PRZELICZNIK, LICZOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QLatin1String(number), QLatin1String(corrected), QLatin1String(kind), net, vat,
              gross, QDate(2017, 1, 20), kurs, quote, units, QLatin1String(basis)});
    }

    void advance(const char *number, int final, const char *basis, const QVariant &kurs,
                 const QVariant &quote, const QVariant &units, double net, double vat,
                 double gross, double paid, double remaining)
    {
        exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "ID_KONTRAHENTA2, NETTO, WARTOSCVAT, BRUTTO, WPLACONO, POZOSTALO, "
                            "KURS, KURS_WALUTY, PRZELICZNIK, LICZOD, KONCOWA, DATA_WYST, "
                            "DATA_SP) VALUES (?, 'FIRMA', 'Kowalski', 'Kowalski v2', ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QLatin1String(number), net, vat, gross, paid, remaining, kurs, quote, units,
              QLatin1String(basis), final, QDate(2017, 1, 5), QDate(2017, 1, 4)});
    }

    void exportBill(const char *number, const QDate &issued, const QVariant &kurs,
                    const QVariant &quote, const QVariant &units, double net)
    {
        exec(QStringLiteral("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, KURS, KURS_WALUTY, "
                            "PRZELICZNIK) VALUES (?, 'FIRMA', 'Smith', ?, 0, ?, ?, ?, ?, ?, ?)"),
             {QLatin1String(number), net, net, issued, issued, kurs, quote, units});
    }

    void fill()
    {
        const QVariant none;
        const char *lines = "WYST_POZYCJE";
        const char *number = "NR_FAKTURY";
        // Net basis in złoty: every rate, alike lines, NULL amounts and rates.
        bill("FV/1", 0, "netto", 1.0, none, none, 1000, 150.27, 1150.27, 1, "Nowak v2");
        line(lines, number, "FV/1", 1, "23", 100.01, 23.0, 123.01);
        line(lines, number, "FV/1", 2, "23", 100.01, 23.0, 123.01);
        line(lines, number, "FV/1", 3, "8", 55.55, 4.44, 59.99);
        line(lines, number, "FV/1", 4, "5", 19.99, 1.0, 20.99);
        line(lines, number, "FV/1", 5, "0", 10, 0, 10);
        line(lines, number, "FV/1", 6, "zw.", 20, 0, 20);
        line(lines, number, "FV/1", 7, "np.", 30, 0, 30);
        line(lines, number, "FV/1", 8, "nd.", 40, 0, 40);
        line(lines, number, "FV/1", 9, "7", 50, 3.5, 53.5);
        line(lines, number, "FV/1", 10, none, 60, 1, 61);
        line(lines, number, "FV/1", 11, "23", none, none, none);
        line(lines, number, "FV/1", 12, "23 ", 1.5, 0.35, 1.85);
        line(lines, number, "FV/1", 13, "ZW.", 2.25, 0, 2.25);
        // Gross basis: the VAT is taken out of the gross of each rate.
        bill("FV/2", 0, "brutto", 1.0, none, none, 172.33, 27.66, 199.99, 0);
        line(lines, number, "FV/2", 1, "23", 81.29, 18.7, 99.99);
        line(lines, number, "FV/2", 2, "8", 46.29, 3.71, 50.0);
        line(lines, number, "FV/2", 3, "5", 47.61, 2.38, 49.99);
        line(lines, number, "FV/2", 4, "23", 0.01, 0.01, 0.01);
        // Forints kept as a quote per 100, gross basis; a euro invoice with
        // KURS alone; an RR invoice and a receipt with no paid flag.
        bill("FV/3", 0, "brutto", 0.0139, 1.3885, 100, 813.01, 186.99, 1000, none);
        line(lines, number, "FV/3", 1, "23", 813.01, 186.99, 1000);
        line(lines, number, "FV/3", 2, "zw.", 3.96, 0, 3.96);
        bill("FV/4", 0, "netto", 4.3117, none, none, 123.45, 28.39, 151.84, 1);
        line(lines, number, "FV/4", 1, "23", 123.45, 28.39, 151.84);
        line(lines, number, "FV/4", 2, "np.", 7.77, 0, 7.77);
        bill("FV/5", 0, "netto", 4.3117, 4.3117, 1, 99.99, 8.0, 107.99, none);
        line(lines, number, "FV/5", 1, "8", 99.99, 8.0, 107.99);
        bill("RR/1", 32, "netto", 1.0, none, none, 500, 35, 535, none);
        line(lines, number, "RR/1", 1, "7", 500, 35, 535);
        bill("PAR/1", 3, "brutto", 1.0, none, none, 8.13, 1.87, 10, 1);
        line(lines, number, "PAR/1", 1, "23", 8.13, 1.87, 10);
        // A bill without lines; lines without a bill; a rate bucket whose
        // every amount is NULL.
        bill("FV/6", 0, "netto", 1.0, none, none, 0, 0, 0, 0);
        line(lines, number, "FV/lost", 1, "23", 10, 2.3, 12.3);
        bill("FV/7", 0, "netto", 1.0, none, none, 0, 0, 0, 0);
        line(lines, number, "FV/7", 1, "8", none, none, none);
        line(lines, number, "FV/7", 2, "8", none, none, none);

        // Corrections of invoices ("False" and the older 'F'), of advance
        // invoices ("True" and 'T'), of an unknown kind and of a missing one.
        const char *corrections = "WYST_POZYCJE_KORYG";
        const char *correctionNumber = "NR_F_KORYG";
        correction("KOR/1", "FV/1", "False", "netto", 1.0, none, none, -100.01, -23, -123.01);
        line(corrections, correctionNumber, "KOR/1", 1, "23", 100.01, 23.0, 123.01);
        line(corrections, correctionNumber, "KOR/1", 2, "8", 55.55, 4.44, 59.99);
        line(corrections, correctionNumber, "KOR/1", 3, "zw.", 10, 0, 10);
        correction("KOR/2", "FV/3", "F", "brutto", 0.0139, 1.3885, 100, 813.01, 186.99, 1000);
        line(corrections, correctionNumber, "KOR/2", 1, "23", 1626.02, 373.98, 2000);
        correction("KOR/3", "ZAL/1", "True", "netto", 1.0, none, none, -100, -23, -123);
        line(corrections, correctionNumber, "KOR/3", 1, "23", 300, 69, 369);
        correction("KOR/4", "ZAL/2", "T", "brutto", 4.2, 4.2131, 1, -10, -2.3, -12.3);
        line(corrections, correctionNumber, "KOR/4", 1, "23", 40, 9.2, 49.2);
        line(corrections, correctionNumber, "KOR/4", 2, "5", 10, 0.5, 10.5);
        correction("KOR/5", "FV/2", "X", "netto", 1.0, none, none, 1, 0, 1);
        line(corrections, correctionNumber, "KOR/5", 1, "23", 1, 0.23, 1.23);
        correction("KOR/6", "FV/none", "F", "netto", 1.0, none, none, 1, 0, 1);
        line(corrections, correctionNumber, "KOR/6", 1, "0", 1, 0, 1);

        // Advance invoices: not final with a paid share, final on a gross
        // basis in euro, one with gross 0.
        const char *advances = "WYST_POZYCJE_ZAL";
        const char *advanceNumber = "NR_F_ZAL";
        advance("ZAL/1", 0, "netto", 1.0, none, none, 400, 92, 492, 123, 369);
        line(advances, advanceNumber, "ZAL/1", 1, "23", 400, 92, 492);
        advance("ZAL/2", 1, "brutto", 4.2, 4.2131, 1, 47.62, 6.38, 54, 20, 34);
        line(advances, advanceNumber, "ZAL/2", 1, "23", 40.65, 9.35, 50);
        line(advances, advanceNumber, "ZAL/2", 2, "5", 3.81, 0.19, 4);
        advance("ZAL/3", 0, "netto", 1.0, none, none, 0, 0, 0, 0, 0);
        line(advances, advanceNumber, "ZAL/3", 1, "23", 0, 0, 0);

        // Export invoices: the one of 2016 stays out.
        const char *exports = "WYST_POZYCJE_EXPO";
        const char *exportNumber = "NR_F_EXPO";
        exportBill("EX/1", QDate(2016, 12, 31), 4.1, none, none, 100);
        line(exports, exportNumber, "EX/1", 1, "0", 100, 0, 100);
        exportBill("EX/2", QDate(2017, 1, 2), 4.2, 4.2131, 1, 250.5);
        line(exports, exportNumber, "EX/2", 1, "0", 200, 0, 200);
        line(exports, exportNumber, "EX/2", 2, "np.", 50.5, 0, 50.5);
    }

    TemporaryDatabase m_db;
};

} // namespace

TEST_F(RegisterViews, vatRegisterRowsOfEveryKind)
{
    const QStringList expected = {
        QStringLiteral("FV/1|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak v2|484.6000|55.2900|"
                       "201.5200|55.5500|19.9900|10.0000|20.0000|70.0000|52.2500|46.3500|4.4400|1.0000|3.5000"),
        QStringLiteral("FV/2|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|199.9900|24.7800|"
                       "81.3000|46.3000|47.6100|0.0000|0.0000|0.0000|0.0000|18.7000|3.7000|2.3800|0.0000"),
        // 3,96 HUF at 1,3885 per 100 is 0,0549846 zł: 0,05, rounded once.
        QStringLiteral("FV/3|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|13.9400|2.6000|"
                       "11.2900|0.0000|0.0000|0.0000|0.0500|0.0000|0.0000|2.6000|0.0000|0.0000|0.0000"),
        QStringLiteral("FV/4|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|688.1900|122.4100|"
                       "532.2800|0.0000|0.0000|0.0000|0.0000|33.5000|0.0000|122.4100|0.0000|0.0000|0.0000"),
        QStringLiteral("FV/5|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|465.6200|34.4900|"
                       "0.0000|431.1300|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|34.4900|0.0000|0.0000"),
        QStringLiteral("FV/7|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|0.0000|0.0000|"
                       "0.0000|-|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|-|0.0000|0.0000"),
        // Lines without a bill (FV/lost) are no document: nothing is booked.
        QStringLiteral("PAR/1|3|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|10.0000|1.8700|"
                       "8.1300|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|1.8700|0.0000|0.0000|0.0000"),
        QStringLiteral("RR/1|32|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|535.0000|35.0000|"
                       "0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|500.0000|0.0000|0.0000|0.0000|35.0000"),
    };
    EXPECT_EQ(rowsOf("V_REJESTR_FAKTUR_VAT_SUMAN"), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(RegisterViews, salesRegisterRowsOfEveryKind)
{
    const QStringList expected = {
        QStringLiteral("EX/2|12|FIRMA|2017-01-02|2017-01-02|Smith|Smith|1055.3800|0.0000|"
                       "0.0000|0.0000|0.0000|842.6200|0.0000|212.7600|0.0000|0.0000|0.0000|0.0000|0.0000"),
        QStringLiteral("FV/1|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak v2|484.6000|55.2900|"
                       "201.5200|55.5500|19.9900|10.0000|20.0000|70.0000|52.2500|46.3500|4.4400|1.0000|3.5000"),
        QStringLiteral("FV/2|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|199.9900|24.7800|"
                       "81.3000|46.3000|47.6100|0.0000|0.0000|0.0000|0.0000|18.7000|3.7000|2.3800|0.0000"),
        // 3,96 HUF at 1,3885 per 100 is 0,0549846 zł: 0,05, rounded once.
        QStringLiteral("FV/3|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|13.9400|2.6000|"
                       "11.2900|0.0000|0.0000|0.0000|0.0500|0.0000|0.0000|2.6000|0.0000|0.0000|0.0000"),
        QStringLiteral("FV/4|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|688.1900|122.4100|"
                       "532.2800|0.0000|0.0000|0.0000|0.0000|33.5000|0.0000|122.4100|0.0000|0.0000|0.0000"),
        QStringLiteral("FV/5|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|465.6200|34.4900|"
                       "0.0000|431.1300|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|34.4900|0.0000|0.0000"),
        QStringLiteral("FV/7|0|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|0.0000|0.0000|"
                       "0.0000|-|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|-|0.0000|0.0000"),
        // Lines without a bill (FV/lost) are no document: nothing is booked.
        QStringLiteral("KOR/1|254|FIRMA|2017-01-20|2017-01-20|Nowak|Nowak v2|-291.6000|-27.8500|"
                       "-101.5100|0.0000|-19.9900|-10.0000|-10.0000|-70.0000|-52.2500|-23.3500|0.0000|-1.0000|-3.5000"),
        QStringLiteral("KOR/2|254|FIRMA|2017-01-20|2017-01-20|Nowak|Nowak|13.8300|2.5900|"
                       "11.2900|0.0000|0.0000|0.0000|-0.0500|0.0000|0.0000|2.5900|0.0000|0.0000|0.0000"),
        // A correction of an advance invoice that is not the final one
        // changes the order, not the money received on it: it books nothing.
        QStringLiteral("KOR/3|254|FIRMA|2017-01-20|2017-01-20|Kowalski|Kowalski v2|0.0000|0.0000|"
                       "0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000"),
        QStringLiteral("KOR/4|254|FIRMA|2017-01-20|2017-01-20|Kowalski|Kowalski v2|0.0000|0.0000|"
                       "0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000"),
        QStringLiteral("KOR/6|254|-|2017-01-20|2017-01-20|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-"),
        QStringLiteral("PAR/1|3|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|10.0000|1.8700|"
                       "8.1300|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|1.8700|0.0000|0.0000|0.0000"),
        QStringLiteral("RR/1|32|FIRMA|2017-01-10|2017-01-09|Nowak|Nowak|535.0000|35.0000|"
                       "0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|500.0000|0.0000|0.0000|0.0000|35.0000"),
        QStringLiteral("ZAL/1|6|FIRMA|2017-01-05|2017-01-04|Kowalski|Kowalski v2|123.0000|23.0000|"
                       "100.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|23.0000|0.0000|0.0000|0.0000"),
        // The tax of an advance invoice is that of its parts per rate, not
        // a share of its header's total.
        QStringLiteral("ZAL/2|6|FIRMA|2017-01-05|2017-01-04|Kowalski|Kowalski v2|227.5000|40.1900|"
                       "171.2600|0.0000|16.0500|0.0000|0.0000|0.0000|0.0000|39.3900|0.0000|0.8000|0.0000"),
        QStringLiteral("ZAL/3|6|FIRMA|2017-01-05|2017-01-04|Kowalski|Kowalski v2|0.0000|0.0000|"
                       "0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000|0.0000"),
    };
    EXPECT_EQ(rowsOf("V_REJESTR_FAKTUR_ALL_SUMAN"), expected.join(QLatin1Char('\n')).toStdString());
}
