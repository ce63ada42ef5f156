#include "jpkfixture.h"

#include <jpk/jpkfa.h>

namespace {

const QString s_faSchema = QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd");

class JpkFaTest : public JpkTest
{
protected:
    bool write(const QString &path)
    {
        JpkFa writer;
        return writeJanuary(writer, path);
    }
};

} // namespace

TEST_F(JpkFaTest, monthOfInvoicesValidatesWithItsControlSums)
{
    storeMonth();
    // A reverse-charge invoice, a correction of the first invoice and an
    // advance invoice.
    invoice(QStringLiteral("5/01/2017"), 1, QStringLiteral("ACME"), QDate(2017, 1, 25),
            QDate(2017, 1, 25), QStringLiteral("FIRMA"), 7);
    line(QStringLiteral("5/01/2017"), 1, QStringLiteral("np."), 1, 300, 0);
    line(QStringLiteral("5/01/2017"), 2, QStringLiteral("23"), 0, 10, 0);
    exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, "
                        "BRUTTO, RODZAJ_KOR, PRZYCZ_KOR, NR_FAKTURY, LICZOD, WALUTA, KURS, ITYP) "
                        "VALUES ('1/01/2017/K', ?, -10, -2.30, -12.30, 'F', 'Rabat', "
                        "'1/01/2017', 'netto', 'PLN', 1, 0)"),
         {QDate(2017, 1, 26)});
    // The corrected state of the invoice: its 23 % lines 10.00 lower.
    exec(QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, "
                        "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES "
                        "('1/01/2017/K', 1, 'Towar 1', 1, '23', 120.30, 120.30, 27.67, 147.97)"));
    exec(QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, "
                        "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES "
                        "('1/01/2017/K', 2, 'Towar 2', 1, '8', 50, 50, 4, 54)"));
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                        "DATA_WYST, DATA_SP, NETTO, WARTOSCVAT, BRUTTO, WPLACONO, POZOSTALO, "
                        "LICZOD, WALUTA, KURS, ITYP, KONCOWA) VALUES ('Z/1/2017', 'FIRMA', "
                        "'ACME', ?, ?, 100, 23, 123, 123, 0, 'netto', 'PLN', 1, 0, 0)"),
         {QDate(2017, 1, 27), QDate(2017, 1, 27)});
    exec(QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, JM, ILOSC, VAT, "
                        "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES ('Z/1/2017', 1, 'Zaliczka', "
                        "'szt.', 1, '23', 100, 100, 23, 123)"));

    const QString path = env.path(QStringLiteral("jpk_fa.xml"));
    ASSERT_TRUE(write(path));
    EXPECT_EQ(validate(path, s_faSchema).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);

    const QList<JpkFileElement> invoices = named(file, "Faktura");
    QStringList numbers;
    for (const JpkFileElement &e : invoices)
        numbers << e.leaves.value(QStringLiteral("P_2A"));
    EXPECT_EQ(numbers, (QStringList{"1/01/2017", "2/01/2017", "3/01/2017", "5/01/2017",
                                    "1/01/2017/K", "Z/1/2017", "4/01/2017"}));
    const JpkFileElement control = named(file, "FakturaCtrl").value(0);
    EXPECT_EQ(control.leaves.value(QStringLiteral("LiczbaFaktur")), QStringLiteral("7"));
    double gross = 0;
    for (const JpkFileElement &e : invoices)
        gross += e.leaves.value(QStringLiteral("P_15")).toDouble();
    EXPECT_EQ(control.leaves.value(QStringLiteral("WartoscFaktur")),
              QString::number(gross, 'f', 2));

    const JpkFileElement reverse = invoices.at(3);
    EXPECT_EQ(reverse.leaves.value(QStringLiteral("P_18")), QStringLiteral("true"));
    EXPECT_FALSE(reverse.leaves.contains(QStringLiteral("P_13_1")));
    const JpkFileElement correction = invoices.at(4);
    EXPECT_EQ(correction.leaves.value(QStringLiteral("RodzajFaktury")), QStringLiteral("KOREKTA"));
    EXPECT_EQ(correction.leaves.value(QStringLiteral("NrFaKorygowanej")),
              QStringLiteral("1/01/2017"));
    EXPECT_EQ(correction.leaves.value(QStringLiteral("OkresFaKorygowanej")),
              QStringLiteral("2017-01"));
    const JpkFileElement advance = invoices.at(5);
    EXPECT_EQ(advance.leaves.value(QStringLiteral("ZALZaplata")), QStringLiteral("123.00"));
    EXPECT_EQ(advance.leaves.value(QStringLiteral("ZALPodatek")), QStringLiteral("23.00"));
    EXPECT_EQ(invoices.at(1).leaves.value(QStringLiteral("P_19")), QStringLiteral("true"));

    // Lines: the zero-quantity one is left out; reverse-charge and not-taxed
    // lines carry no rate.
    const QList<JpkFileElement> lines = named(file, "FakturaWiersz");
    const auto stored = select(QStringLiteral(
            "SELECT COUNT(*), SUM(P.NETTO) FROM WYST_POZYCJE P JOIN FAKTURY F ON "
            "F.NR_FAKTURY = P.NR_FAKTURY WHERE F.ID_SPRZEDAWCY = 'FIRMA' AND F.DATA_WYST "
            "BETWEEN ? AND ? AND P.ILOSC <> 0 AND P.NETTO_JEDN <> 0"),
            {QDate(2017, 1, 1), QDate(2017, 1, 31)});
    EXPECT_EQ(lines.size(), stored[0][0].toInt() + 1);
    const JpkFileElement lineControl = named(file, "FakturaWierszCtrl").value(0);
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("LiczbaWierszyFaktur")),
              QString::number(lines.size()));
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("WartoscWierszyFaktur")),
              QString::number(stored[0][1].toDouble() + 100, 'f', 2));
    int withoutRate = 0;
    for (const JpkFileElement &l : lines)
        withoutRate += l.leaves.contains(QStringLiteral("P_12")) ? 0 : 1;
    EXPECT_EQ(withoutRate, 2);
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

TEST_F(JpkFaTest, withoutInvoicesMessage86AndFalse)
{
    JpkFa writer;
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                          QStringLiteral("PLN"));
    EXPECT_FALSE(writer.generateContent(QStringLiteral("FIRMA")));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono faktur z danego okresu!"));
}
