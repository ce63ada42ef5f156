/*
 * Checks the JPK_VAT file that JpkVat writes for January 2017 against what the database holds. A
 * test stores a month, lets the writer produce the XML, validates it with the schema and reads it
 * back as a flat list of elements, each with its leaves. Expected amounts are worked out again
 * from the stored lines by plain SQL, so the writer is not measured by its own arithmetic. The
 * other tests cover purchasers that are gone or unreadable, a closed database, a month without
 * purchases, and the header and subject parts alone. Storing comes before writing, and any damage
 * to the data is done between the two.
 */
#include "jpkfixture.h"

#include <frame/amounts.h>
#include <frame/messages.h>
#include <jpk/jpkvat.h>

#include <QFileInfo>

#include <memory>

namespace {

class JpkVatTest : public JpkTest
{
protected:
    // Uses a fresh writer on each call, so no content of an earlier file can carry over into the
    // next one.
    bool write(const QString &path)
    {
        JpkVat writer;
        return writeJanuary(writer, path);
    }

    // The K_ leaves of each January sales document of FIRMA from its stored
    // lines, and the output tax of the month.
    QMap<QString, QMap<QString, double>> expectedSales(double *outputTax)
    {
        // Keyed by document number; the inner map holds the sum per K_ field, so several lines at
        // one rate of a document add up in one leaf.
        QMap<QString, QMap<QString, double>> expected;
        *outputTax = 0;
        // BETWEEN takes in both end dates. The inner join gives no row for a document without
        // lines, so such a document would be missing from the expected count.
        const auto lines = select(QStringLiteral(
                "SELECT F.NR_FAKTURY, F.RODZAJ, P.VAT, P.NETTO, P.KWOTAVAT FROM FAKTURY F "
                "JOIN WYST_POZYCJE P ON P.NR_FAKTURY = F.NR_FAKTURY "
                "WHERE F.ID_SPRZEDAWCY = 'FIRMA' AND F.DATA_WYST BETWEEN ? AND ?"),
                {QDate(2017, 1, 1), QDate(2017, 1, 31)});
        for (const QVariantList &l : lines) {
            // operator[] makes the entry before the rate is looked at, so a document whose rate
            // fits no branch below still counts as an expected row, with no amounts.
            QMap<QString, double> &leaves = expected[l[0].toString()];
            const QString rate = l[2].toString();
            const double net = l[3].toDouble();
            const double vat = l[4].toDouble();
            // Each amount once: exempt in K_10, taxed abroad in K_11, an
            // intra-EU supply in K_21, the rest by its rate.
            if (rate == QLatin1String("zw.")) {
                leaves[QStringLiteral("K_10")] += net;
                continue;
            }
            if (rate == QLatin1String("np.")) {
                leaves[QStringLiteral("K_11")] += net;
                continue;
            }
            // The order of the tests matters: an exempt line of a kind 8 document has already gone
            // to K_10, and a 0 % line of one must be caught here, before the rate branch would put
            // it in K_13.
            if (l[1].toInt() == 8) {
                leaves[QStringLiteral("K_21")] += net;
                continue;
            }
            // Rate text to its net field and tax field: a line at 23 with net 100 and tax 23 adds
            // 100 to K_19 and 23 to K_20, and 23 to the month's output tax.
            const QMap<QString, QPair<QString, QString>> pairs = {
                {QStringLiteral("5"), {QStringLiteral("K_15"), QStringLiteral("K_16")}},
                {QStringLiteral("8"), {QStringLiteral("K_17"), QStringLiteral("K_18")}},
                {QStringLiteral("23"), {QStringLiteral("K_19"), QStringLiteral("K_20")}}};
            // Asked first because looking up an unknown rate gives a pair of empty names, which
            // would add a leaf with an empty key.
            if (pairs.contains(rate)) {
                leaves[pairs[rate].first] += net;
                leaves[pairs[rate].second] += vat;
                *outputTax += vat;
            } else if (rate == QLatin1String("0")) {
                leaves[QStringLiteral("K_13")] += net;
            }
        }
        return expected;
    }
};

// Keeps the amount fields alone, so that comparing two maps is exact: a K_ field too many fails a
// test just as a missing or wrong one does.
QMap<QString, QString> kFields(const JpkFileElement &row)
{
    QMap<QString, QString> fields;
    for (auto it = row.leaves.constBegin(); it != row.leaves.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String("K_")))
            fields.insert(it.key(), it.value());
    }
    return fields;
}

} // namespace

TEST_F(JpkVatTest, monthOfSalesAndPurchasesMatchesTheStoredDocumentsAndValidates)
{
    storeMonth();
    const QString path = env.path(QStringLiteral("jpk_vat.xml"));
    // ASSERT, since everything below reads the file this call leaves behind.
    ASSERT_TRUE(write(path));
    EXPECT_EQ(validate(path, jpkVatSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);

    double outputTax = 0;
    const auto expected = expectedSales(&outputTax);
    const QList<JpkFileElement> sales = named(file, "SprzedazWiersz");
    ASSERT_EQ(sales.size(), expected.size());
    QStringList numbers;
    for (int i = 0; i < sales.size(); ++i) {
        const JpkFileElement &row = sales.at(i);
        // Row numbers start at 1 and have no gaps, while the list index starts at 0.
        EXPECT_EQ(row.leaves.value(QStringLiteral("LpSprzedazy")), QString::number(i + 1));
        const QString number = row.leaves.value(QStringLiteral("DowodSprzedazy"));
        numbers << number;
        QMap<QString, QString> wanted;
        // A number the database does not know gives an empty map here, so a row with amounts under
        // such a number fails the comparison below.
        const QMap<QString, double> amounts = expected.value(number);
        for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it)
            wanted.insert(it.key(), formatAmountDot(it.value(), 2));
        // A net amount and its tax come as a pair; lone zero amounts stay out.
        for (auto it = wanted.begin(); it != wanted.end();) {
            const bool pairWritten = [&] {
                // Fields without an entry, such as K_10, K_13 or K_21, have no partner, so a zero
                // in them is taken out of the expected map.
                static const QMap<QString, QString> partner = {
                    {"K_15", "K_16"}, {"K_16", "K_15"}, {"K_17", "K_18"},
                    {"K_18", "K_17"}, {"K_19", "K_20"}, {"K_20", "K_19"}};
                return partner.contains(it.key())
                        && wanted.value(partner.value(it.key())) != QLatin1String("0.00");
            }();
            // erase() returns the following element, so the iterator moves on only in the other
            // branch; a step in the loop header would skip entries.
            if (it.value() == QLatin1String("0.00") && !pairWritten)
                it = wanted.erase(it);
            else
                ++it;
        }
        EXPECT_EQ(kFields(row), wanted) << number.toStdString();
    }
    // Issue date order; another seller's and February's documents stay out.
    EXPECT_EQ(numbers, (QStringList{"1/01/2017", "2/01/2017", "3/01/2017", "4/01/2017"}));
    // The third document has a net amount whose tax rounds to nothing. An absent leaf would read
    // as an empty string, so this also proves that K_16 was written.
    EXPECT_EQ(kFields(sales.at(2)).value(QStringLiteral("K_16")), QStringLiteral("0.00"));
    EXPECT_EQ(sales.at(0).leaves.value(QStringLiteral("DataSprzedazy")),
              QStringLiteral("2017-01-04"));
    // Asks for the key itself, because value() gives an empty string for an absent leaf and for an
    // empty one alike.
    EXPECT_FALSE(sales.at(1).leaves.contains(QStringLiteral("DataSprzedazy")));
    EXPECT_EQ(sales.at(0).leaves.value(QStringLiteral("NrKontrahenta")),
              QStringLiteral("526-000-12-46"));
    EXPECT_EQ(sales.at(0).leaves.value(QStringLiteral("AdresKontrahenta")),
              QStringLiteral("Polna 5/12, 00-950 Warszawa"));
    // A purchaser without a tax number gets the word "brak" in that leaf alone; the name is still
    // the stored one.
    EXPECT_EQ(sales.at(1).leaves.value(QStringLiteral("NrKontrahenta")), QStringLiteral("brak"));
    EXPECT_EQ(sales.at(1).leaves.value(QStringLiteral("NazwaKontrahenta")),
              QStringLiteral("Anna Nowak"));

    const QList<JpkFileElement> salesControl = named(file, "SprzedazCtrl");
    ASSERT_EQ(salesControl.size(), 1);
    EXPECT_EQ(salesControl[0].leaves.value(QStringLiteral("LiczbaWierszySprzedazy")),
              QString::number(expected.size()));
    EXPECT_EQ(salesControl[0].leaves.value(QStringLiteral("PodatekNalezny")),
              formatAmountDot(outputTax, 2));
    // The fixed figure guards the sum above: if the query and the writer went wrong in the same
    // way, the two would agree with each other but not with 35.97.
    EXPECT_EQ(salesControl[0].leaves.value(QStringLiteral("PodatekNalezny")),
              QStringLiteral("35.97"));

    // Purchases are compared by position, not by number, so this ORDER BY has to give the order of
    // the file; the number settles the order within one day.
    const auto stored = select(QStringLiteral(
            "SELECT NR_FAKTURY, NETTO, WARTOSCVAT, ZDARZENIE FROM ZAKUPOWE "
            "WHERE ID_SPRZEDAWCY = 'FIRMA' AND DATA_WYST BETWEEN ? AND ? "
            "ORDER BY DATA_WYST, NR_FAKTURY"),
            {QDate(2017, 1, 1), QDate(2017, 1, 31)});
    const QList<JpkFileElement> purchases = named(file, "ZakupWiersz");
    // ASSERT, because the loop uses the file's row index to read the stored rows.
    ASSERT_EQ(purchases.size(), stored.size());
    double inputTax = 0;
    for (int i = 0; i < purchases.size(); ++i) {
        const JpkFileElement &row = purchases.at(i);
        const QVariantList &s = stored.at(i);
        EXPECT_EQ(row.leaves.value(QStringLiteral("LpZakupu")), QString::number(i + 1));
        EXPECT_EQ(row.leaves.value(QStringLiteral("DowodZakupu")), s[0].toString());
        // The event text decides the pair: one containing "trwały" goes to K_43 and K_44, any
        // other to K_45 and K_46. Both fields are expected even at 0.00, unlike the lone zeros of
        // sales.
        const bool assets = s[3].toString().contains(QStringLiteral("trwały"));
        const QMap<QString, QString> wanted = {
            {assets ? QStringLiteral("K_43") : QStringLiteral("K_45"),
             formatAmountDot(s[1].toDouble(), 2)},
            {assets ? QStringLiteral("K_44") : QStringLiteral("K_46"),
             formatAmountDot(s[2].toDouble(), 2)}};
        EXPECT_EQ(kFields(row), wanted);
        EXPECT_EQ(row.leaves.value(QStringLiteral("NrDostawcy")),
                  QStringLiteral("PL 779-000-11-22"));
        inputTax += s[2].toDouble();
    }
    // The loop takes its expectation from the data and would pass with one kind of purchase alone;
    // these two lines make sure the month exercises both pairs.
    EXPECT_TRUE(kFields(purchases.at(1)).contains(QStringLiteral("K_43")));
    EXPECT_TRUE(kFields(purchases.at(2)).contains(QStringLiteral("K_45")));
    const QList<JpkFileElement> purchaseControl = named(file, "ZakupCtrl");
    ASSERT_EQ(purchaseControl.size(), 1);
    EXPECT_EQ(purchaseControl[0].leaves.value(QStringLiteral("LiczbaWierszyZakupow")),
              QString::number(stored.size()));
    EXPECT_EQ(purchaseControl[0].leaves.value(QStringLiteral("PodatekNaliczony")),
              formatAmountDot(inputTax, 2));

    // Folds a run of equal names into one entry. A part that was interrupted and resumed would
    // show up twice, so the comparison proves both the order of the parts and that they are not
    // mixed.
    QStringList order;
    for (const JpkFileElement &e : file) {
        if (order.isEmpty() || order.last() != e.name)
            order << e.name;
    }
    EXPECT_EQ(order, (QStringList{"Naglowek", "Podmiot1", "SprzedazWiersz", "SprzedazCtrl",
                                  "ZakupWiersz", "ZakupCtrl"}));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

TEST_F(JpkVatTest, aPurchaserNoLongerStoredIsToldOncePerRowAndTheOthersKeepTheirData)
{
    storeMonth();
    // A second document for OSOBA, beside 2/01/2017, so that one message per row can be told from
    // one message per purchaser.
    invoice(QStringLiteral("5/01/2017"), 1, QStringLiteral("OSOBA"), QDate(2017, 1, 25),
            QDate(2017, 1, 25));
    line(QStringLiteral("5/01/2017"), 1, QStringLiteral("23"), 1, 100, 23);
    // Raw SQL: the program refuses to delete a purchaser its documents name.
    exec(QStringLiteral("DELETE FROM KONTRAHENCI WHERE IDENT = 'OSOBA'"));
    const QString path = env.path(QStringLiteral("gone.xml"));
    // A single missing purchaser does not fail the file, unlike the unreadable table in the next
    // test.
    ASSERT_TRUE(write(path));
    EXPECT_EQ(validate(path, jpkVatSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);
    const QList<JpkFileElement> sales = named(file, "SprzedazWiersz");
    ASSERT_EQ(sales.size(), 5);
    QStringList names;
    for (const JpkFileElement &row : sales)
        names << row.leaves.value(QStringLiteral("NazwaKontrahenta"));
    // In the order of issue: 5/01/2017 comes before 4/01/2017.
    EXPECT_EQ(names, (QStringList{"ACME Sp. z o.o.", "brak", "ACME Sp. z o.o.", "brak",
                                  "ACME Sp. z o.o."}));
    EXPECT_EQ(sales.at(3).leaves.value(QStringLiteral("AdresKontrahenta")), QStringLiteral("brak"));
    EXPECT_EQ(sales.at(2).leaves.value(QStringLiteral("AdresKontrahenta")),
              QStringLiteral("Polna 5/12, 00-950 Warszawa"));
    // The supplier's record is untouched, so purchases keep its name and add no message to the
    // count below.
    for (const JpkFileElement &row : named(file, "ZakupWiersz"))
        EXPECT_EQ(row.leaves.value(QStringLiteral("NazwaDostawcy")), QStringLiteral("Beta Hurt S.A."));
    // Two messages for the two rows of OSOBA, 2/01/2017 and 5/01/2017.
    ASSERT_EQ(env.presenter().count(), 2);
    for (const MessageRequest &request : env.presenter().requests())
        EXPECT_EQ(request.text, messageOf(78).text);
}

// Parties that cannot be read fail the file: it is not written with "brak"
// in place of every party the month names.
TEST_F(JpkVatTest, partiesThatCannotBeReadFailTheFile)
{
    storeMonth();
    // Raw SQL: no road of the program makes the purchasers' records unreadable;
    // a column the party read names is renamed away.
    exec(QStringLiteral("ALTER TABLE KONTRAHENCI ALTER COLUMN COUNTRY_CODE TO COUNTRY_CODE_GONE"));
    const QString path = env.path(QStringLiteral("parties.xml"));
    EXPECT_FALSE(write(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList errors = errorLines();
    ASSERT_FALSE(errors.isEmpty());
    // The last line must come from generateContent; lines logged before it are allowed.
    EXPECT_TRUE(errors.last().contains(QStringLiteral("JpkVat::generateContent")))
            << errors.join('\n').toStdString();
    // The user, asking for the file, is told that it was not written.
    env.presenter().clear();
    const JpkGenerator::Request request = januaryRequest();
    // The callback hands over the path in place of a user choosing one. The presenter was cleared
    // above, so the count below covers this call alone.
    EXPECT_FALSE(JpkGenerator::generate(request, [&](const QString &) { return path; }));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().requests().last().text,
              QStringLiteral("Generowanie pliku zakończone niepowodzeniem!"));
}

TEST_F(JpkVatTest, rootCarriesTheTypesThenTheStructureNamespaceAndTheHeader)
{
    // The header alone is enough for toXml(); no subject, content or stored month is needed.
    JpkVat writer;
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("0202"),
                          QStringLiteral("PLN"));
    const QString xml = QString::fromUtf8(writer.toXml());
    EXPECT_TRUE(xml.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")))
            << xml.left(60).toStdString();
    // Compared as text because the order of the namespace declarations and their prefixes is part
    // of what is checked.
    EXPECT_TRUE(xml.contains(
            QStringLiteral("<tns:JPK xmlns:etd=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/"
                           "2016/01/25/eD/DefinicjeTypy/\" xmlns:tns=\"http://jpk.mf.gov.pl/"
                           "wzor/2016/10/26/10261/\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral(
            "<tns:KodFormularza wersjaSchemy=\"1-0\" kodSystemowy=\"JPK_VAT (2)\">JPK_VAT"
            "</tns:KodFormularza>")));
    // The test clock stands at 14:05:09 local time, the same moment the error line in the database
    // failure test carries. Converting it here keeps the test independent of the machine's time
    // zone: at UTC+1 the file holds 13:05:09Z.
    const QDateTime created = QDateTime(QDate(2017, 1, 31), QTime(14, 5, 9)).toUTC();
    // The closing "<" right after Z shows that neither fractions of a second nor an offset follow.
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:DataWytworzeniaJPK>%1Z<")
                                     .arg(created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tns:KodUrzedu>0202</tns:KodUrzedu>")));
}

TEST_F(JpkVatTest, withoutPurchasesThereIsNoPurchasePart)
{
    storeMonth(false);
    const QString path = env.path(QStringLiteral("sales.xml"));
    ASSERT_TRUE(write(path));
    EXPECT_EQ(validate(path, jpkVatSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);
    EXPECT_EQ(named(file, "SprzedazWiersz").size(), 4);
    EXPECT_EQ(named(file, "SprzedazCtrl").size(), 1);
    // The control element has to go along with the rows; one that reports zero purchases would
    // fail here.
    EXPECT_TRUE(named(file, "ZakupWiersz").isEmpty());
    EXPECT_TRUE(named(file, "ZakupCtrl").isEmpty());
}

TEST_F(JpkVatTest, databaseFailureGivesFalseAndOneErrorLine)
{
    storeMonth();
    JpkVat writer;
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("0202"),
                          QStringLiteral("PLN"));
    // Closed only after the month is stored and the header made, so the failure falls within
    // generateContent.
    data.module()->mainDatabase().close();
    EXPECT_FALSE(writer.generateContent(QStringLiteral("FIRMA")));
    const QStringList errors = errorLines();
    // Exactly one line: the failure must not be logged again on its way up.
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    // Only the start is compared, up to the space after the method name, since the rest of the
    // line is the text of the failure.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral(
            "ERROR: 2017-01-31 14:05:09 CommonCode\\jpk\\JpkVat JpkVat::generateContent ")))
            << errors[0].toStdString();
}

TEST_F(JpkVatTest, subjectLeavesOutEmptyOptionalsAndCutsTheName)
{
    VendorBuilder builder;
    builder.ident = QStringLiteral("DLUGA");
    builder.company = QString(250, QLatin1Char('x'));
    Vendor *stored = builder.build();
    ASSERT_TRUE(stored->insert());
    stored->release();
    // Written straight to the table after the insert, so the row holds exactly these empty texts
    // and this punctuated tax number.
    exec(QStringLiteral("UPDATE SPRZEDAWCY SET REGON = '', POWIAT = '', COUNTRY_CODE = '', "
                        "NIP = 'PL 123-456-32-18' WHERE IDENT = 'DLUGA'"));
    // Loaded anew, because the object that was inserted knows nothing of the UPDATE.
    Vendor seller;
    ASSERT_TRUE(seller.load(QStringLiteral("DLUGA"), true));
    JpkVat writer;
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("0202"),
                          QStringLiteral("PLN"));
    ASSERT_TRUE(writer.generateSubject(seller));
    const QString path = env.path(QStringLiteral("subject.xml"));
    ASSERT_TRUE(writer.save(path));
    EXPECT_EQ(validate(path, jpkVatSchemaFile).toStdString(), "");
    // value(0) gives an empty element if the part is missing, so the checks of values fail instead
    // of reading past the end of the list.
    const JpkFileElement subject = named(readFile(path), "Podmiot1").value(0);
    // The seller's number loses its prefix, space and dashes, whereas the purchasers' numbers in
    // the sales rows keep theirs.
    EXPECT_EQ(subject.leaves.value(QStringLiteral("NIP")), QStringLiteral("1234563218"));
    // 250 characters go in and the first 240 come out.
    EXPECT_EQ(subject.leaves.value(QStringLiteral("PelnaNazwa")), QString(240, QLatin1Char('x')));
    EXPECT_FALSE(subject.leaves.contains(QStringLiteral("REGON")));
    EXPECT_FALSE(subject.leaves.contains(QStringLiteral("Powiat")));
    // An empty country code is filled in as PL, not left out like the empty REGON and Powiat.
    EXPECT_EQ(subject.leaves.value(QStringLiteral("KodKraju")), QStringLiteral("PL"));
    EXPECT_EQ(subject.leaves.value(QStringLiteral("Poczta")), QStringLiteral("Warszawa"));
}
