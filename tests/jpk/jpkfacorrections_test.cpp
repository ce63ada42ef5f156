/*
 * Tests the euro invoice file for February 2017 when the month holds nothing but a correction of a
 * January invoice. The documents are saved through the ledger classes from filled item lists
 * instead of by SQL; JpkFa then writes the file from what was stored, and the tests read it back.
 * A correction takes two item lists, the state after and the state before, and the file must show
 * their difference in the invoice row and both states in the lines. One test changes a price, the
 * other a correction whose change is zero.
 */
#include "correctionledgerfixture.h"

// JPK_FA of a month whose documents are corrections only: the invoice of
// the last day of January corrected on the first of February.

namespace {

using ledger::Parts;
using ledger::StoredCorrection;
using ledger::StoredInvoice;

class JpkFaCorrectionsTest : public CorrectionLedgerTest
{
protected:
    // Fills one state of a document with a line per pair of rate and unit price, naming the lines
    // Towar 1, Towar 2 and so on. The one quantity applies to each line; passing 0 gives lines
    // that exist but are worth nothing.
    static void fillEuro(documentItems &items, double quote,
                         std::initializer_list<std::pair<const char *, double>> lines,
                         double quantity = 1)
    {
        items.types().kind = 0;
        items.types().printLanguage = 1;
        currency &money = items.getCurrency();
        money.setCode(QStringLiteral("EUR"));
        money.setRate(quote);
        money.setMultiplier(1);
        int n = 0;
        for (const auto &[rate, price] : lines) {
            // The line's fields are set before it is added, and buildVatRates comes after the loop
            // so that it works on the complete set of lines.
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar %1").arg(++n));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(quantity);
            item->setNettoJedn(price);
            item->setVat(QLatin1String(rate));
            items.addLine(item);
        }
        items.buildVatRates(false);
    }

    // The seller's euro invoice file of February 2017, written, saved under the
    // name given and checked against the official schema; its elements.
    QList<JpkFileElement> februaryFile(const QString &name)
    {
        // This function returns a value, so it can't use the fatal ASSERT macros, which need a
        // void function. It records failures with EXPECT and goes on; callers check HasFailure()
        // before they look into the elements.
        JpkFa writer;
        writer.generateHeader(QDate(2017, 2, 1), QDate(2017, 2, 28), QStringLiteral("1471"),
                              QStringLiteral("EUR"));
        Vendor seller;
        EXPECT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
        EXPECT_TRUE(writer.generateSubject(seller));
        EXPECT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
        EXPECT_EQ(writer.contentProblem().toStdString(), "");
        const QString path = env.path(name);
        EXPECT_TRUE(writer.save(path));
        EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(), "");
        // Writing must also stay silent: no message to the user is expected, even though the month
        // has no basic invoice.
        EXPECT_TRUE(env.presenter().requests().isEmpty());
        return readFile(path);
    }
};

QStringList lineRows(const QList<JpkFileElement> &file)
{
    // Keeps the file's order, so the comparison also checks that the negated lines come first. A
    // missing leaf leaves a gap between two spaces and makes the row differ.
    QStringList rows;
    for (const JpkFileElement &e : file) {
        if (e.name != QLatin1String("FakturaWiersz"))
            continue;
        QStringList leaves;
        for (const char *leaf : {"P_2B", "P_7", "P_8B", "P_9A", "P_11", "P_11A", "P_12"})
            leaves << e.leaves.value(QLatin1String(leaf));
        rows << leaves.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

TEST_F(JpkFaCorrectionsTest, aMonthOfCorrectionsOnlyIsWrittenWithTheirRowsAndLines)
{
    {
        Parts parts(QStringLiteral("ACME"), QDate(2017, 1, 31));
        documentItems items;
        fillEuro(items, 4.3, {{"23", 100}, {"8", 50}});
        // The remaining amount is taken from the total, so the lines must be in place first. The
        // whole gross stays open, as for an unpaid invoice.
        items.setRemaining(items.grossTotal(false));
        StoredInvoice invoice(QStringLiteral("31/01/2017"), &items, parts.seller, parts.buyer,
                              parts.sign, parts.header, nullptr, false);
        ASSERT_TRUE(invoice.save(false));
    }
    {
        Parts parts(QStringLiteral("ACME"), QDate(2017, 2, 1));
        documentItems after;
        documentItems before;
        // The 23 % line drops from 100 to 80 and the 8 % line stays at 50. The quotes differ too,
        // 4.2 against 4.3, but the amounts expected below are plain euro differences which the
        // quote must not touch.
        fillEuro(after, 4.2, {{"23", 80}, {"8", 50}});
        fillEuro(before, 4.3, {{"23", 100}, {"8", 50}});
        for (documentItems *items : {&after, &before})
            items->types().correctionTarget = 1;
        // The state after is passed before the state before. Both are pointers to documentItems,
        // so the compiler doesn't notice if they are swapped.
        StoredCorrection correction(QStringLiteral("K/1/02/2017"), QStringLiteral("31/01/2017"),
                                    &after, &before, parts.header, parts.seller, parts.buyer,
                                    nullptr, parts.sign, QStringLiteral("Rabat"));
        ASSERT_TRUE(correction.save(false));
    }

    const QList<JpkFileElement> file = februaryFile(QStringLiteral("fa-february.xml"));
    // Stops here if writing or validating failed, so the checks below don't pile up on a broken
    // file.
    ASSERT_FALSE(HasFailure());

    // The correction's row: its change, in euro, with the invoice it corrects.
    const QList<JpkFileElement> invoices = named(file, "Faktura");
    // The January invoice lies outside the period and must not be listed, though the correction
    // refers to it.
    ASSERT_EQ(invoices.size(), 1);
    const QMap<QString, QString> &row = invoices[0].leaves;
    EXPECT_EQ(row.value(QStringLiteral("P_2A")), QStringLiteral("K/1/02/2017"));
    EXPECT_EQ(row.value(QStringLiteral("RodzajFaktury")), QStringLiteral("KOREKTA"));
    EXPECT_EQ(row.value(QStringLiteral("NrFaKorygowanej")), QStringLiteral("31/01/2017"));
    EXPECT_EQ(row.value(QStringLiteral("OkresFaKorygowanej")), QStringLiteral("2017-01"));
    // 80 - 100 = -20.00 net, and 23 % of that is -4.60, which gives -24.60 gross.
    EXPECT_EQ(row.value(QStringLiteral("P_13_1")), QStringLiteral("-20.00"));
    EXPECT_EQ(row.value(QStringLiteral("P_14_1")), QStringLiteral("-4.60"));
    // The 8 % rate has lines but no change, so its element is written as zero and not left out.
    EXPECT_EQ(row.value(QStringLiteral("P_13_2")), QStringLiteral("0.00"));
    EXPECT_EQ(row.value(QStringLiteral("P_15")), QStringLiteral("-24.60"));
    const JpkFileElement control = named(file, "FakturaCtrl").value(0);
    EXPECT_EQ(control.leaves.value(QStringLiteral("LiczbaFaktur")), QStringLiteral("1"));
    EXPECT_EQ(control.leaves.value(QStringLiteral("WartoscFaktur")), QStringLiteral("-24.60"));

    // Its lines as its printout shows them: the state before the correction
    // negated, then the state after; they add up to the row's change.
    EXPECT_EQ(lineRows(file), (QStringList{
                                      "K/1/02/2017 Towar 1 -1.00 100.00 -100.00 -123.00 23",
                                      "K/1/02/2017 Towar 2 -1.00 50.00 -50.00 -54.00 8",
                                      "K/1/02/2017 Towar 1 1.00 80.00 80.00 98.40 23",
                                      "K/1/02/2017 Towar 2 1.00 50.00 50.00 54.00 8",
                              }));
    const JpkFileElement lineControl = named(file, "FakturaWierszCtrl").value(0);
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("LiczbaWierszyFaktur")), QStringLiteral("4"));
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("WartoscWierszyFaktur")),
              QStringLiteral("-20.00"));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

TEST_F(JpkFaCorrectionsTest, aMonthWhoseOnlyCorrectionChangesNoRatesValueIsWritten)
{
    // The invoice's line cut to nothing in January, and its price corrected
    // on the first of February: no rate's value changes, yet the correction
    // is a document of the month, with its lines.
    {
        Parts parts(QStringLiteral("ACME"), QDate(2017, 1, 30));
        documentItems items;
        fillEuro(items, 4.3, {{"23", 100}});
        items.setRemaining(items.grossTotal(false));
        StoredInvoice invoice(QStringLiteral("30/01/2017"), &items, parts.seller, parts.buyer,
                              parts.sign, parts.header, nullptr, false);
        ASSERT_TRUE(invoice.save(false));
    }
    // Stores a correction of 30/01/2017 whose state after has quantity 0, whatever the prices are.
    // It returns the result of save so that the test itself can assert it; ASSERT doesn't compile
    // in a lambda that returns bool.
    auto correct = [&](const char *number, const QDate &day, double quantityBefore,
                       double priceBefore, double priceAfter) {
        Parts parts(QStringLiteral("ACME"), day);
        documentItems after;
        documentItems before;
        fillEuro(after, 4.3, {{"23", priceAfter}}, 0);
        fillEuro(before, 4.3, {{"23", priceBefore}}, quantityBefore);
        for (documentItems *items : {&after, &before})
            items->types().correctionTarget = 1;
        StoredCorrection correction(QLatin1String(number), QStringLiteral("30/01/2017"), &after,
                                    &before, parts.header, parts.seller, parts.buyer, nullptr,
                                    parts.sign, QStringLiteral("Zmiana"));
        return correction.save(false);
    };
    // January takes the quantity from 1 to 0 at a price of 100. February then starts from that
    // state, quantity 0 at 100, and changes the price to 80: 0 x 80 - 0 x 100 = 0. The first is
    // dated the 31st, so it stays out of the February file.
    ASSERT_TRUE(correct("K/1/01/2017", QDate(2017, 1, 31), 1, 100, 100));
    ASSERT_TRUE(correct("K/1/02/2017", QDate(2017, 2, 1), 0, 100, 80));

    const QList<JpkFileElement> file = februaryFile(QStringLiteral("fa-february-nochange.xml"));
    ASSERT_FALSE(HasFailure());
    const QList<JpkFileElement> invoices = named(file, "Faktura");
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_EQ(invoices[0].leaves.value(QStringLiteral("P_2A")), QStringLiteral("K/1/02/2017"));
    // A zero change still gives a row with its 23 % amount written out, so a correction must not
    // be skipped because its sums are zero.
    EXPECT_EQ(invoices[0].leaves.value(QStringLiteral("P_13_1")), QStringLiteral("0.00"));
    EXPECT_EQ(invoices[0].leaves.value(QStringLiteral("P_15")), QStringLiteral("0.00"));
    // The state before (the line at nothing, as the January correction left
    // it) negated, then the state after.
    EXPECT_EQ(lineRows(file), (QStringList{
                                      "K/1/02/2017 Towar 1 0.00 100.00 0.00 0.00 23",
                                      "K/1/02/2017 Towar 1 0.00 80.00 0.00 0.00 23",
                              }));
    const JpkFileElement lineControl = named(file, "FakturaWierszCtrl").value(0);
    // Both lines count although their quantity is 0; an empty line of a basic invoice, by
    // contrast, is left out of the file.
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("LiczbaWierszyFaktur")), QStringLiteral("2"));
    EXPECT_EQ(lineControl.leaves.value(QStringLiteral("WartoscWierszyFaktur")),
              QStringLiteral("0.00"));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}
