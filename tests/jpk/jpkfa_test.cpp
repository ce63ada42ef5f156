/*
 * Tests the XML invoice file that JpkFa builds from stored basic invoices, advance invoices and
 * corrections. Except in the test of an empty month, rows go into the tables through the fixture
 * or the SQL helpers below, the writer runs in the order header, subject, content, save, and the
 * saved file is read back as a list of elements. The expectations compare the leaves of invoice
 * rows, line rows and control rows with the stored amounts. The hard cases are documents that
 * share a number across kinds or sellers, and a month with dozens of documents.
 */
#include "jpkfixture.h"

#include "../frame/qstringprinter.h"

#include <jpk/jpkfa.h>

namespace {

// The helpers store header and line amounts separately and as given, so a change to one needs the
// same change in the other, and in the totals the tests expect.
class JpkFaTest : public JpkTest
{
protected:
    // The writer is new on each call, so no header or content of an earlier file carries over.
    bool write(const QString &path)
    {
        JpkFa writer;
        return writeJanuary(writer, path);
    }
    // The January file of another seller.
    bool writeOf(const QString &seller, const QString &path)
    {
        JpkFa writer;
        writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                              QStringLiteral("PLN"));
        // The steps are chained with &&, so a seller that doesn't load or a month without content
        // returns false before save is reached.
        Vendor vendor;
        return vendor.load(seller, true) && writer.generateSubject(vendor)
               && writer.generateContent(seller) && writer.save(path);
    }
    // An advance invoice in PLN paid in full, with one 23 % line of the
    // given net amount.
    void advance(const QString &number, const QString &seller, const QDate &issued,
                 const QString &name, double net)
    {
        // A net of 100 gives VAT 23 and gross 123. The gross is bound twice, as BRUTTO and as
        // WPLACONO, which goes with the 0 in POZOSTALO.
        const double vat = net * 0.23;
        exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "DATA_WYST, DATA_SP, NETTO, WARTOSCVAT, BRUTTO, WPLACONO, POZOSTALO, "
                            "LICZOD, WALUTA, KURS, ITYP, KONCOWA) VALUES (?, ?, 'ACME', ?, ?, ?, "
                            "?, ?, ?, 0, 'netto', 'PLN', 1, 0, 0)"),
             {number, seller, issued, issued, net, vat, net + vat, net + vat});
        // Lines of advance invoices have a table of their own and name their invoice by number
        // alone; the seller is stored in the FAKTURY_ZAL row. With a quantity of 1, the unit price
        // and the line's net are the same value.
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, JM, ILOSC, VAT, "
                            "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES (?, 1, ?, 'szt.', 1, "
                            "'23', ?, ?, ?, ?)"),
             {number, name, net, net, vat, net + vat});
    }
    // A correction of 1/01/2017 lowering its 23 % lines by 10.00 net, with
    // the corrected state of its lines.
    void correction(const QString &number, const QDate &issued)
    {
        // The header holds the change, while the lines below hold the state after it. No seller is
        // stored here: the corrected invoice is named by number, so a test must also store
        // 1/01/2017 for the file to have lines to negate.
        exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, "
                            "WARTOSCVAT, BRUTTO, RODZAJ_KOR, PRZYCZ_KOR, NR_FAKTURY, LICZOD, "
                            "WALUTA, KURS, ITYP) VALUES (?, ?, -10, -2.30, -12.30, 'F', 'Rabat', "
                            "'1/01/2017', 'netto', 'PLN', 1, 0)"),
             {number, issued});
        // 23 % of 120.30 is 27.669, stored as 27.67. Where 1/01/2017 comes from storeMonth, its
        // lines are 100.00, 50.00 and 30.30, together 180.30; the two corrected lines make 170.30,
        // which agrees with the -10 in the header.
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, "
                            "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES "
                            "(?, 1, 'Towar 1', 1, '23', 120.30, 120.30, 27.67, 147.97)"),
             {number});
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, "
                            "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES "
                            "(?, 2, 'Towar 2', 1, '8', 50, 50, 4, 54)"),
             {number});
    }
};

// (number, kind, gross) of each invoice row, or (number, name, net) of each
// line row, in file order.
QStringList rowsOf(const QList<JpkFileElement> &elements, const char *a, const char *b,
                   const char *c)
{
    // A leaf the element lacks reads as an empty string, so a missing field shows up as a
    // differing row in the comparison.
    QStringList rows;
    for (const JpkFileElement &e : elements)
        rows << e.leaves.value(QLatin1String(a)) + QLatin1Char(' ')
                        + e.leaves.value(QLatin1String(b)) + QLatin1Char(' ')
                        + e.leaves.value(QLatin1String(c));
    return rows;
}

} // namespace

TEST_F(JpkFaTest, monthOfInvoicesValidatesWithItsControlSums)
{
    storeMonth();
    // A reverse-charge invoice, a correction of the first invoice and an
    // advance invoice.
    invoice(QStringLiteral("5/01/2017"), 1, QStringLiteral("ACME"), QDate(2017, 1, 25),
            QDate(2017, 1, 25), QStringLiteral("FIRMA"), 7);
    // The first line is worth 300 and carries the rate np. instead of a percentage. The second has
    // a 23 % rate but quantity 0, so it must add neither a line row nor a 23 % amount to the
    // invoice.
    line(QStringLiteral("5/01/2017"), 1, QStringLiteral("np."), 1, 300, 0);
    line(QStringLiteral("5/01/2017"), 2, QStringLiteral("23"), 0, 10, 0);
    // The dates place these documents in the file: 5/01/2017 is of the 25th, this correction of
    // the 26th and the advance below of the 27th.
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
    // This advance adds one line and 100.00 net to the line totals checked further down.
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
    // validate gives the schema errors as text, empty for a valid file. Comparing the text instead
    // of a flag prints the errors when the test fails.
    EXPECT_EQ(validate(path, jpkFaSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);

    const QList<JpkFileElement> invoices = named(file, "Faktura");
    QStringList numbers;
    for (const JpkFileElement &e : invoices)
        numbers << e.leaves.value(QStringLiteral("P_2A"));
    // Kinds are mixed by date of issue, not grouped, so the correction and the advance stand
    // between basic invoices and 5/01/2017 comes before 4/01/2017.
    EXPECT_EQ(numbers, (QStringList{"1/01/2017", "2/01/2017", "3/01/2017", "5/01/2017",
                                    "1/01/2017/K", "Z/1/2017", "4/01/2017"}));
    const JpkFileElement control = named(file, "FakturaCtrl").value(0);
    EXPECT_EQ(control.leaves.value(QStringLiteral("LiczbaFaktur")), QStringLiteral("7"));
    // The gross total is added up from the file's own rows, so this checks that the control row
    // agrees with what was written. Formatting to two decimals removes the noise of adding
    // doubles.
    double gross = 0;
    for (const JpkFileElement &e : invoices)
        gross += e.leaves.value(QStringLiteral("P_15")).toDouble();
    EXPECT_EQ(control.leaves.value(QStringLiteral("WartoscFaktur")),
              QString::number(gross, 'f', 2));

    // The positions used from here on rely on the order checked above: 3 is 5/01/2017, 4 the
    // correction, 5 the advance and 1 is 2/01/2017.
    const JpkFileElement reverse = invoices.at(3);
    EXPECT_EQ(reverse.leaves.value(QStringLiteral("P_18")), QStringLiteral("true"));
    // P_13_1 takes the 23 % net. The invoice's one 23 % line has quantity 0, so the element has to
    // be absent, not written as zero.
    EXPECT_FALSE(reverse.leaves.contains(QStringLiteral("P_13_1")));
    const JpkFileElement correction = invoices.at(4);
    EXPECT_EQ(correction.leaves.value(QStringLiteral("RodzajFaktury")), QStringLiteral("KOREKTA"));
    EXPECT_EQ(correction.leaves.value(QStringLiteral("NrFaKorygowanej")),
              QStringLiteral("1/01/2017"));
    // The period is the month of the corrected invoice, not the correction's own date. Both fall
    // in January here; a later test tells them apart.
    EXPECT_EQ(correction.leaves.value(QStringLiteral("OkresFaKorygowanej")),
              QStringLiteral("2017-01"));
    const JpkFileElement advance = invoices.at(5);
    EXPECT_EQ(advance.leaves.value(QStringLiteral("ZALZaplata")), QStringLiteral("123.00"));
    EXPECT_EQ(advance.leaves.value(QStringLiteral("ZALPodatek")), QStringLiteral("23.00"));
    EXPECT_EQ(invoices.at(1).leaves.value(QStringLiteral("P_19")), QStringLiteral("true"));

    // Lines: the zero-quantity one is left out; reverse-charge and not-taxed
    // lines carry no rate. The correction states the invoice's three lines
    // negated and its own two.
    const QList<JpkFileElement> lines = named(file, "FakturaWiersz");
    // The query covers basic invoices only. Its conditions on quantity and unit price leave out
    // the same empty line that the file must leave out.
    const auto stored = select(QStringLiteral(
            "SELECT COUNT(*), SUM(P.NETTO) FROM WYST_POZYCJE P JOIN FAKTURY F ON "
            "F.NR_FAKTURY = P.NR_FAKTURY WHERE F.ID_SPRZEDAWCY = 'FIRMA' AND F.DATA_WYST "
            "BETWEEN ? AND ? AND P.ILOSC <> 0 AND P.NETTO_JEDN <> 0"),
            {QDate(2017, 1, 1), QDate(2017, 1, 31)});
    // The advance adds 1 line; the correction adds 5, three negated and two of its own.
    EXPECT_EQ(lines.size(), stored[0][0].toInt() + 1 + 5);
    const JpkFileElement lineControl = named(file, "FakturaWierszCtrl").value(0);
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("LiczbaWierszyFaktur")),
              QString::number(lines.size()));
    // The correction's lines add -100.00 - 50.00 - 30.30 + 120.30 + 50.00 = -10.00 net, and the
    // advance adds 100.00.
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("WartoscWierszyFaktur")),
              QString::number(stored[0][1].toDouble() + 100 - 10, 'f', 2));
    int withoutRate = 0;
    for (const JpkFileElement &l : lines)
        withoutRate += l.leaves.contains(QStringLiteral("P_12")) ? 0 : 1;
    EXPECT_EQ(withoutRate, 2);
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

TEST_F(JpkFaTest, withoutInvoicesMessage86AndFalse)
{
    // Nothing is stored in this test, so the period has no documents of any kind.
    JpkFa writer;
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                          QStringLiteral("PLN"));
    EXPECT_FALSE(writer.generateContent(QStringLiteral("FIRMA")));
    // The count is asserted first because last() needs a message to return; it also shows that the
    // user is told once.
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono faktur z danego okresu!"));
}

// Numbers are kept apart per kind of document only: a basic invoice, an
// advance invoice and a correction may carry one number, and an advance
// invoice of one seller the number of another seller's invoice. Each stays
// one invoice row with its own data and lines.
TEST_F(JpkFaTest, documentsOfOtherKindsOrSellersWithTheSameNumberKeepTheirOwnLines)
{
    storeMonth(false);
    const QString shared = QStringLiteral("7/01/2017");
    invoice(shared, 1, QStringLiteral("ACME"), QDate(2017, 1, 15), QDate(2017, 1, 15));
    // Two pieces at 50 make 100 net and 23 VAT; with the 8 % line of 50 net and 4 VAT the invoice
    // comes to 177.00 gross. That differs from the advance's 123.00 and the correction's -12.30,
    // so mixed-up data would show.
    line(shared, 1, QStringLiteral("23"), 2, 50, 23);
    line(shared, 2, QStringLiteral("8"), 1, 50, 4);
    // The advance, the correction and the basic invoice share the date as well as the number, so
    // neither can tell them apart; the kind has to.
    advance(shared, QStringLiteral("FIRMA"), QDate(2017, 1, 15), QStringLiteral("Zaliczka A"),
            100);
    correction(shared, QDate(2017, 1, 15));
    // INNA's invoice 9/01/2017 (one line of 1000.00) and FIRMA's advance of
    // that number.
    advance(QStringLiteral("9/01/2017"), QStringLiteral("FIRMA"), QDate(2017, 1, 12),
            QStringLiteral("Zaliczka B"), 200);

    const QString path = env.path(QStringLiteral("jpk_fa.xml"));
    ASSERT_TRUE(write(path));
    EXPECT_EQ(validate(path, jpkFaSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);

    const QList<JpkFileElement> invoices = named(file, "Faktura");
    // The three documents 7/01/2017 of the 15th are expected in the order KOREKTA, VAT, ZAL. The
    // advance 9/01/2017 comes before them because it was issued on the 12th.
    EXPECT_EQ(rowsOf(invoices, "P_2A", "RodzajFaktury", "P_15"),
              (QStringList{"1/01/2017 VAT 214.27", "2/01/2017 VAT 272.00",
                           "9/01/2017 ZAL 246.00", "7/01/2017 KOREKTA -12.30",
                           "7/01/2017 VAT 177.00", "7/01/2017 ZAL 123.00",
                           "3/01/2017 VAT 200.08", "4/01/2017 VAT 500.00"}));
    for (const JpkFileElement &e : invoices) {
        const QString kind = e.leaves.value(QStringLiteral("RodzajFaktury"));
        // The comparison works both ways: an advance must have the element, and another kind with
        // the same number must not pick it up.
        EXPECT_EQ(e.leaves.contains(QStringLiteral("ZALZaplata")), kind == QLatin1String("ZAL"))
                << e.leaves.value(QStringLiteral("P_2A")).toStdString();
        EXPECT_EQ(e.leaves.contains(QStringLiteral("NrFaKorygowanej")),
                  kind == QLatin1String("KOREKTA"));
        // P_3C has to be the same in each row, also in that of 9/01/2017, a number which INNA's
        // invoice carries too.
        EXPECT_EQ(e.leaves.value(QStringLiteral("P_3C")), invoices.at(0).leaves.value(
                                                                  QStringLiteral("P_3C")));
    }
    const JpkFileElement control = named(file, "FakturaCtrl").value(0);
    EXPECT_EQ(control.leaves.value(QStringLiteral("LiczbaFaktur")), QStringLiteral("8"));
    // 214.27 + 272.00 + 246.00 - 12.30 + 177.00 + 123.00 + 200.08 + 500.00 = 1720.05.
    EXPECT_EQ(control.leaves.value(QStringLiteral("WartoscFaktur")), QStringLiteral("1720.05"));

    const QList<JpkFileElement> lines = named(file, "FakturaWiersz");
    QStringList found = rowsOf(lines, "P_2B", "P_7", "P_11");
    // Sorting makes the check independent of the order of lines among documents with one number;
    // the test of many invoices below checks the order. The sort is by text, so -100.00 comes
    // before 100.00.
    found.sort();
    // The correction 7/01/2017 of 1/01/2017: that invoice's lines negated,
    // then its own.
    EXPECT_EQ(found, (QStringList{"1/01/2017 Towar 1 100.00", "1/01/2017 Towar 2 50.00",
                                  "1/01/2017 Towar 3 30.30", "2/01/2017 Towar 1 200.00",
                                  "2/01/2017 Towar 2 40.00", "2/01/2017 Towar 3 30.00",
                                  "3/01/2017 Towar 1 0.08", "3/01/2017 Towar 2 200.00",
                                  "4/01/2017 Towar 1 500.00", "7/01/2017 Towar 1 -100.00",
                                  "7/01/2017 Towar 1 100.00", "7/01/2017 Towar 1 120.30",
                                  "7/01/2017 Towar 2 -50.00", "7/01/2017 Towar 2 50.00",
                                  "7/01/2017 Towar 2 50.00", "7/01/2017 Towar 3 -30.30",
                                  "7/01/2017 Zaliczka A 100.00",
                                  "9/01/2017 Zaliczka B 200.00"}));
    const JpkFileElement lineControl = named(file, "FakturaWierszCtrl").value(0);
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("LiczbaWierszyFaktur")),
              QStringLiteral("18"));
    // The lines numbered 7/01/2017 add up to 240.00: 150.00 for the invoice, 100.00 for the
    // advance and -10.00 for the correction. The other invoices bring 1150.38 and the advance
    // 9/01/2017 brings 200.00.
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("WartoscWierszyFaktur")),
              QStringLiteral("1590.38"));

    // The other seller's file holds its own invoice and line alone.
    const QString other = env.path(QStringLiteral("jpk_fa_inna.xml"));
    ASSERT_TRUE(writeOf(QStringLiteral("INNA"), other));
    const QList<JpkFileElement> otherFile = readFile(other);
    // 1000.00 net at 23 % is 1230.00 gross. FIRMA's advance of 246.00 with the same number must
    // not appear here, neither as a row nor through its line.
    EXPECT_EQ(rowsOf(named(otherFile, "Faktura"), "P_2A", "RodzajFaktury", "P_15"),
              QStringList{"9/01/2017 VAT 1230.00"});
    EXPECT_EQ(rowsOf(named(otherFile, "FakturaWiersz"), "P_2B", "P_7", "P_11"),
              QStringList{"9/01/2017 Towar 1 1000.00"});
    EXPECT_EQ(named(otherFile, "FakturaWierszCtrl").value(0).leaves.value(
                      QStringLiteral("WartoscWierszyFaktur")),
              QStringLiteral("1000.00"));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

// A correction of an advance invoice whose number another seller's basic
// invoice also carries names the month of the advance invoice.
TEST_F(JpkFaTest, correctionOfAnAdvanceInvoiceNamesTheAdvanceInvoicesMonth)
{
    storeMonth(false);
    const QString number = QStringLiteral("12/2016");
    // The advance is of December and INNA's invoice of November, both before the file's period.
    // The month written for the correction therefore shows which of the two was looked up: 2016-12
    // or 2016-11.
    advance(number, QStringLiteral("FIRMA"), QDate(2016, 12, 28), QStringLiteral("Zaliczka"),
            100);
    invoice(number, 1, QStringLiteral("ACME"), QDate(2016, 11, 30), QDate(2016, 11, 30),
            QStringLiteral("INNA"));
    line(number, 1, QStringLiteral("23"), 1, 100, 23);
    // RODZAJ_KOR is T here and F in the corrections of basic invoices above. The number 12/2016
    // alone would fit both documents.
    exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, "
                        "BRUTTO, RODZAJ_KOR, PRZYCZ_KOR, NR_FAKTURY, LICZOD, WALUTA, KURS, ITYP) "
                        "VALUES ('12/2016/KOR', ?, -10, -2.30, -12.30, 'T', 'Zwrot', ?, "
                        "'netto', 'PLN', 1, 0)"),
         {QDate(2017, 1, 18), number});
    exec(QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, "
                        "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) VALUES ('12/2016/KOR', 1, "
                        "'Zaliczka', 1, '23', 90, 90, 20.70, 110.70)"));

    const QString path = env.path(QStringLiteral("jpk_fa.xml"));
    ASSERT_TRUE(write(path));
    const QList<JpkFileElement> corrections = [&] {
        QList<JpkFileElement> found;
        for (const JpkFileElement &e : named(readFile(path), "Faktura")) {
            if (e.leaves.value(QStringLiteral("RodzajFaktury")) == QLatin1String("KOREKTA"))
                found << e;
        }
        return found;
    }();
    // The size is asserted before the element is indexed; it also shows that the correction was
    // not listed twice, once for each document numbered 12/2016.
    ASSERT_EQ(corrections.size(), 1);
    EXPECT_EQ(corrections[0].leaves.value(QStringLiteral("NrFaKorygowanej")), number);
    EXPECT_EQ(corrections[0].leaves.value(QStringLiteral("OkresFaKorygowanej")),
              QStringLiteral("2016-12"));
}

TEST_F(JpkFaTest, aMonthOfManyInvoicesAndCorrectionsListsEachOnesLinesUnderItInTheirOrder)
{
    // More invoices and corrections than one look-up takes, issued out of
    // their numbers' order, each invoice's lines stored out of their order.
    const int invoices = 45;
    for (int n = 1; n <= invoices; ++n) {
        const QString number = QStringLiteral("%1/01/2017").arg(n);
        // 7n modulo 28 is 0, 7, 14 or 21, so the invoices fall on the 1st, 8th, 15th and 22nd,
        // many to a day. Number 1 is issued on the 8th and number 4 on the 1st, so order by date
        // and order by number differ.
        const QDate issued(2017, 1, 1 + (n * 7) % 28);
        invoice(number, 1, n % 2 ? QStringLiteral("ACME") : QStringLiteral("OSOBA"), issued,
                issued);
        // The line number doubles as the quantity, so P_8B shows which line was written. Storing
        // 3, 1, 2 makes the test fail if the lines come out in the order they were stored.
        for (int lp : {3, 1, 2})
            line(number, lp, QStringLiteral("23"), lp, 10 + n, 2.3 * lp * (10 + n));
    }
    const int corrections = 22;
    // 5n modulo 28 differs for each n up to 22, so no two corrections share a day; K/1/2017 falls
    // on the 6th and K/11/2017 on the 28th. They all correct 1/01/2017, whose three lines must be
    // repeated under each one.
    for (int n = 1; n <= corrections; ++n)
        correction(QStringLiteral("K/%1/2017").arg(n), QDate(2017, 1, 1 + (n * 5) % 28));

    const QString path = env.path(QStringLiteral("jpk_fa.xml"));
    ASSERT_TRUE(write(path));
    EXPECT_EQ(validate(path, jpkFaSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);
    const QList<JpkFileElement> listed = named(file, "Faktura");
    ASSERT_EQ(listed.size(), invoices + corrections);

    // Under each invoice in the file's order: its three lines by their
    // numbers; a correction the corrected invoice's lines negated, then its
    // own two.
    QStringList expected;
    // The expected lines follow the invoice rows as the file lists them, so this test ties the two
    // sections together without fixing the order of the invoices themselves.
    for (const JpkFileElement &e : listed) {
        const QString number = e.leaves.value(QStringLiteral("P_2A"));
        if (number.startsWith(QLatin1String("K/"))) {
            for (int lp : {1, 2, 3})
                expected << number + QStringLiteral(" Towar %1 -%1.00").arg(lp);
            // The correction's own lines are stored with quantity 1 each, unlike the invoice's
            // quantities 1, 2 and 3.
            expected << number + QStringLiteral(" Towar 1 1.00")
                     << number + QStringLiteral(" Towar 2 1.00");
        } else {
            for (int lp : {1, 2, 3})
                expected << number + QStringLiteral(" Towar %1 %1.00").arg(lp);
        }
    }
    EXPECT_EQ(rowsOf(named(file, "FakturaWiersz"), "P_2B", "P_7", "P_8B"), expected);
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}
