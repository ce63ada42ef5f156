/*
 * Stores months of sales and purchases through the program's own document classes, then checks
 * that the VAT file, the invoice file and the sales register all state what was stored. A Draft
 * assembles the items and parties of one document; the fixture's helpers turn drafts into saved
 * invoices, advances, corrections, exports and purchases. Expected amounts are recomputed by
 * expectedSales() and expectedPurchases() from the stored lines and totals, or taken from what a
 * document prints, and are compared as formatted text with the elements read back. Order matters
 * when storing: a correction needs its invoice, and a second advance names the first.
 */
#include "correctionledgerfixture.h"
#include "jpkfixture.h"

#include <auxdocs/rejestr.h>
#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/fakturae.h>
#include <documents/fakturazak.h>
#include <documents/fakturazal.h>
#include <documents/ifaktura.h>
#include <documents/iitem.h>
#include <documents/isalesamendingdocument.h>
#include <documents/rowstore.h>
#include <documents/signature.h>
#include <frame/amounts.h>
#include <jpk/jpkfa.h>
#include <jpk/jpkvat.h>

#include <cmath>

// A month of FIRMA saved through the document classes the issuing tab uses,
// as a user's month is stored (the złoty as "zł", totals and rates as the
// item lists compute them), and its two audit files recomputed from the
// stored rows.

namespace {

using ledger::StoredCorrection;
using ledger::StoredInvoice;

// Inherits the constructors of fakturaE and replaces just print(), so the tests can save an export
// without producing a printout.
class StoredExport : public fakturaE
{
public:
    using fakturaE::fakturaE;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// The rate is text, because "zw.", "np." and "oo" stand beside the numeric ones. `netUnit` is read
// as a gross price when the line is added with grossUnit. Names are UTF-8 and converted on use.
struct Line
{
    const char *name;
    double quantity;
    double netUnit;
    const char *vat;
};

// The parts the issuing tab hands to a document of one kind.
struct Draft
{
    // Draft owns the items and holds the four objects below through pointers. A document receives
    // these pointers, so a Draft is declared before its document and is destroyed after it.
    documentItems items;
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    // Filled in the constructor body, once the issue date is known. Code that replaces it has to
    // release the old header first, because the destructor releases only the one held at the end.
    documentHeader *header = nullptr;

    // Sets kind and currency before adding the lines. With an empty list the caller can still
    // change the calculation basis and add lines afterwards, but then has to set the remaining
    // amount again.
    Draft(int kind, const QString &buyerIdent, const QDate &issued,
          std::initializer_list<Line> lines)
    {
        seller->load(QStringLiteral("FIRMA"), false);
        buyer->load(buyerIdent, false);
        // Noon on the issue date; the same moment is used for two of the header's three dates and
        // the remaining one is seven days later.
        const QDateTime at(issued, QTime(12, 0));
        header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                    QStringLiteral("7 dni"), at, at.addDays(7), at,
                                    QStringLiteral("ZAM/1"), QString(),
                                    QStringLiteral("Zakup towarów handlowych i materiałów"),
                                    QStringLiteral("10"), QString());
        items.types().kind = qint16(kind);
        items.getCurrency().setCode(QStringLiteral("PLN"));
        for (const Line &line : lines)
            add(items, line);
        // The whole gross is still to be paid. The figure reflects the lines present now and does
        // not follow later additions.
        items.setRemaining(items.grossTotal(false));
    }
    // Gives up the references by release(), the counterpart of the `new` calls above; the items
    // are destroyed as an ordinary member.
    ~Draft()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }
    // With grossUnit the line's unit price is its gross one (a list on a
    // gross basis).
    static void add(documentItems &list, const Line &line, bool grossUnit = false)
    {
        // The list creates the line and gets it back through addLine() after it is filled. Being
        // static, the function also serves the "before" lists of corrections, which have no Draft.
        Iitem *item = list.newLine();
        item->setNazwa(QString::fromUtf8(line.name));
        item->setJm(QStringLiteral("szt."));
        item->setIlosc(line.quantity);
        if (grossUnit)
            item->setBruttoJedn(line.netUnit);
        else
            item->setNettoJedn(line.netUnit);
        item->setVat(QString::fromUtf8(line.vat));
        list.addLine(item);
        // The rate summary is rebuilt after each line, so vatRates() covers the list as it stands;
        // printedFields() reads it later.
        list.buildVatRates(false);
    }
};

class JpkStoredMonthTest : public JpkTest
{
protected:
    void SetUp() override
    {
        // The base step comes first, because it checks the database and sets up the log that the
        // further inserts depend on. The foreign buyers give the files tax numbers of other
        // countries, and USA has no number.
        JpkTest::SetUp();
        addPurchaser(QStringLiteral("NIEMIEC"), QStringLiteral("DE123456789"),
                     QStringLiteral("Deutsche Handel GmbH"), QString(), QStringLiteral("Niemcy"),
                     QStringLiteral("DE"));
        addPurchaser(QStringLiteral("AUSTRIAK"), QStringLiteral("ATU12345678"),
                     QStringLiteral("Wiener Handel GmbH"), QString(), QStringLiteral("Austria"),
                     QStringLiteral("AT"));
        addPurchaser(QStringLiteral("POLAK"), QStringLiteral("123-456-32-18"),
                     QStringLiteral("Polak Sp. z o.o."), QString());
        addPurchaser(QStringLiteral("ROLNIK"), QStringLiteral("779-000-11-22"), QString(),
                     QStringLiteral("Jan Rolnik"));
        addPurchaser(QStringLiteral("USA"), QString(), QStringLiteral("American Imports Inc."),
                     QString(), QStringLiteral("USA"), QStringLiteral("US"));
    }

    // Hides the base class's SQL-based invoice(), as purchase() and storeMonth() hide theirs, so a
    // plain call in this fixture goes through the document classes. The draft is declared before
    // the document that uses its pointers. Returns whether save() succeeded.
    bool invoice(const QString &number, int kind, const QString &buyer, const QDate &issued,
                 std::initializer_list<Line> lines)
    {
        Draft draft(kind, buyer, issued, lines);
        StoredInvoice document(number, &draft.items, draft.seller, draft.buyer, draft.sign,
                               draft.header, nullptr, false);
        return document.save(false);
    }
    // An advance invoice toward an order of 2000,00 net at 23 % and 300,00
    // at 8 %, paid `paid`; the parts per rate its printout shows are kept.
    bool advance(const QString &number, const QString &previous, const QDate &issued,
                 double paid)
    {
        // The order is 2000 x 1.23 + 300 x 1.08 = 2784.00 gross. For Z/1/2017 the payment of
        // 534.78 leaves 2249.22 as the remaining amount, set here in place of the full gross from
        // the constructor.
        Draft draft(6, QStringLiteral("ACME"), issued,
                    {{"Maszyna", 1, 2000, "23"}, {"Instrukcja", 1, 300, "8"}});
        draft.items.setPaid(paid);
        draft.items.setRemaining(draft.items.grossTotal(false) - paid);
        advanceDocumentItems holder(&draft.items, 0);
        // The holder wraps the order's items and also keeps the split of the payment by rate, so
        // it must live until spread() has been read.
        fakturaZal document(number, &holder, draft.seller, draft.buyer, draft.sign, draft.header,
                            nullptr, previous);
        if (!document.save(false))
            return false;
        // Read after a successful save, so an invoice that could not be stored leaves no parts
        // behind to be expected in a file.
        const RowStore &spread = holder.spread();
        for (int row = 0; row < spread.rowCount(); ++row) {
            QString rate = spread.value(row, QStringLiteral("VAT")).toString();
            // The spread writes "23%" where document lines write "23"; the sign is dropped so that
            // expectedSales() can sort both by the same text.
            rate.remove(QLatin1Char('%'));
            printedParts[number].append({rate, spread.value(row, QStringLiteral("NETTO")).toDouble(),
                                         spread.value(row, QStringLiteral("KWOTAVAT")).toDouble()});
        }
        return true;
    }
    // One rate's share of an advance payment: the rate without the percent sign, the net and the
    // tax.
    struct Part
    {
        QString rate;
        double net;
        double vat;
    };
    // The parts per rate printed on each advance invoice saved.
    QMap<QString, QList<Part>> printedParts;
    // A correction of the intra-EU invoice 3/01/2017: one of its five
    // machines comes back.
    bool euCorrection()
    {
        // The lists hold whole states, not the difference: 4 machines after against 5 before. The
        // files must then show 400 - 500 = -100.
        Draft after(8, QStringLiteral("NIEMIEC"), QDate(2017, 1, 25),
                    {{"Maszyna UE", 4, 100, "0"}});
        documentItems before;
        before.getCurrency().setCode(QStringLiteral("PLN"));
        Draft::add(before, {"Maszyna UE", 5, 100, "0"});
        // Both lists have to carry the same correction target, the one after and the one before.
        for (documentItems *items : {&after.items, &before})
            items->types().correctionTarget = 1;
        // The second number ties the correction to its invoice, so 3/01/2017 has to be stored
        // already; expectedSales() joins the two through it.
        StoredCorrection document(QStringLiteral("3/01/2017/K"), QStringLiteral("3/01/2017"),
                                  &after.items, &before, after.header, after.seller, after.buyer,
                                  nullptr, after.sign, QStringLiteral("Zwrot towaru"));
        return document.save(false);
    }
    // Kind 12 at 0 %: the 700.00 belong in K_22 of the VAT file and, in the invoice file, in
    // P_13_6.
    bool exportInvoice()
    {
        Draft draft(12, QStringLiteral("USA"), QDate(2017, 1, 18), {{"Eksport", 1, 700, "0"}});
        StoredExport document(QStringLiteral("E/1/2017"), &draft.items, draft.seller,
                              draft.buyer, draft.sign, draft.header, nullptr, QString(),
                              QString());
        return document.save(false);
    }
    // Forints as the central bank quotes them: 1,3885 zł for 100 HUF.
    static void inForints(documentItems &items)
    {
        // Rate and multiplier work together: 20000 HUF x 1.3885 / 100 = 277.70 zł. Applied before
        // saving, over the PLN that a Draft sets.
        currency &money = items.getCurrency();
        money.setCode(QStringLiteral("HUF"));
        money.setRate(1.3885);
        money.setMultiplier(100);
    }
    // A forint invoice of 20000 HUF exempt and 10000 HUF at 23 %, its
    // correction to 30000 HUF exempt, and a forint export of 40000 HUF.
    void storeForintMonth()
    {
        // Storing the invoice first gives the correction below a document to refer to. Converted,
        // its lines are 277.70 zł exempt and 138.85 zł taxed at 23 %.
        Draft sold(0, QStringLiteral("POLAK"), QDate(2017, 1, 5),
                   {{"Szkolenie", 1, 20000, "zw."}, {"Tłumaczenie", 1, 10000, "23"}});
        inForints(sold.items);
        StoredInvoice invoice(QStringLiteral("H/1/2017"), &sold.items, sold.seller, sold.buyer,
                              sold.sign, sold.header, nullptr, false);
        ASSERT_TRUE(invoice.save(false));

        // The taxed line is the same before and after, so the correction changes just the exempt
        // amount, by 10000 HUF or 138.85 zł, and adds no tax.
        Draft after(0, QStringLiteral("POLAK"), QDate(2017, 1, 25),
                    {{"Szkolenie", 1, 30000, "zw."}, {"Tłumaczenie", 1, 10000, "23"}});
        documentItems before;
        for (const Line &line : {Line{"Szkolenie", 1, 20000, "zw."},
                                 Line{"Tłumaczenie", 1, 10000, "23"}})
            Draft::add(before, line);
        // The "before" list has no Draft to set its currency, so the rate is put on both lists.
        for (documentItems *items : {&after.items, &before}) {
            inForints(*items);
            items->types().correctionTarget = 1;
        }
        StoredCorrection correction(QStringLiteral("H/1/2017/K"), QStringLiteral("H/1/2017"),
                                    &after.items, &before, after.header, after.seller,
                                    after.buyer, nullptr, after.sign, QStringLiteral("Dopłata"));
        ASSERT_TRUE(correction.save(false));

        // 40000 HUF x 1.3885 / 100 = 555.40 zł at 0 %.
        Draft exported(12, QStringLiteral("USA"), QDate(2017, 1, 18),
                       {{"Eksport", 1, 40000, "0"}});
        inForints(exported.items);
        StoredExport document(QStringLiteral("HE/1/2017"), &exported.items, exported.seller,
                              exported.buyer, exported.sign, exported.header, nullptr, QString(),
                              QString());
        ASSERT_TRUE(document.save(false));
    }
    bool purchase(const QString &number, const QString &event, std::initializer_list<Line> lines)
    {
        Draft draft(11, QStringLiteral("BETA"), QDate(2017, 1, 9), lines);
        // The header made by Draft carries a fixed event text, so it is released and replaced by
        // one with the event of this purchase. The destructor later releases the new one.
        draft.header->release();
        const QDateTime at(QDate(2017, 1, 9), QTime(12, 0));
        // All three dates are the same here, while the other texts match those of a Draft's own
        // header except for the order number, which is left out.
        draft.header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                          QStringLiteral("7 dni"), at, at, at, QString(),
                                          QString(), event, QStringLiteral("10"), QString());
        fakturaZak document(number, &draft.items, draft.seller, draft.buyer, draft.header);
        return document.save(false);
    }

    // The month: a VAT invoice at every rate, a bill, invoices to a Polish,
    // a German and an Austrian buyer, a correction of the German one, two
    // advance invoices of one order, an export, an RR invoice and three
    // purchases.
    void storeMonth()
    {
        // One line for each treatment, with 23 % on two separate lines: 100 + 30.30 = 130.30 net
        // and 23 + 6.97 = 29.97 tax. The line named "Usługa WDT" is sold at 0 % on an ordinary
        // invoice, so it must go by its rate and not be taken for an intra-EU supply.
        ASSERT_TRUE(invoice(QStringLiteral("1/01/2017"), 0, QStringLiteral("ACME"),
                            QDate(2017, 1, 5),
                            {{"Kabel", 2, 50, "23"}, {"Książka", 1, 50, "8"},
                             {"Chleb", 4, 10, "5"}, {"Usługa WDT", 2, 100, "0"},
                             {"Szkolenie", 1, 200, "zw."}, {"Montaż w Czechach", 1, 30, "np."},
                             {"Wtyk", 3, 10.10, "23"}}));
        ASSERT_TRUE(invoice(QStringLiteral("R/1/2017"), 4, QStringLiteral("OSOBA"),
                            QDate(2017, 1, 6), {{"Porada", 1, 80, "zw."}}));
        ASSERT_TRUE(invoice(QStringLiteral("2/01/2017"), 0, QStringLiteral("POLAK"),
                            QDate(2017, 1, 7), {{"Kabel", 10, 12.34, "23"}}));
        ASSERT_TRUE(invoice(QStringLiteral("3/01/2017"), 8, QStringLiteral("NIEMIEC"),
                            QDate(2017, 1, 10), {{"Maszyna UE", 5, 100, "0"}}));
        // One invoice with two treatments: 300 as an intra-EU supply and 50 taxed abroad, which
        // must not end up in the same field.
        ASSERT_TRUE(invoice(QStringLiteral("4/01/2017"), 8, QStringLiteral("AUSTRIAK"),
                            QDate(2017, 1, 11),
                            {{"Maszyna UE", 1, 300, "0"}, {"Serwis w Wiedniu", 1, 50, "np."}}));
        // Z/1/2017 is saved first because the second advance names it as its predecessor.
        ASSERT_TRUE(advance(QStringLiteral("Z/1/2017"), QString(), QDate(2017, 1, 12), 534.78));
        ASSERT_TRUE(advance(QStringLiteral("Z/2/2017"), QStringLiteral("Z/1/2017"),
                            QDate(2017, 1, 20), 802.17));
        ASSERT_TRUE(exportInvoice());
        // 10 x 80 = 800 net at 7 % gives 56 of tax. It sits among the sales invoices in FAKTURY
        // but has to be declared as a purchase.
        ASSERT_TRUE(invoice(QStringLiteral("RR/1/2017"), 5, QStringLiteral("ROLNIK"),
                            QDate(2017, 1, 21), {{"Zboże", 10, 80, "7"}}));
        // Comes after 3/01/2017, the invoice it corrects.
        ASSERT_TRUE(euCorrection());
        ASSERT_TRUE(purchase(QStringLiteral("FZ/1/2017"),
                             QStringLiteral("Zakup towarów handlowych i materiałów"),
                             {{"Towar", 10, 100, "23"}}));
        // Its event is the purchase of fixed assets, which moves its amounts to K_43 and K_44; the
        // other two purchases go to K_45 and K_46.
        ASSERT_TRUE(purchase(QStringLiteral("FZ/2/2017"), QStringLiteral("Zakup środków trwałych"),
                             {{"Maszyna", 1, 5000, "23"}}));
        ASSERT_TRUE(purchase(QStringLiteral("FZ/3/2017"),
                             QStringLiteral("Zakup towarów handlowych i materiałów"),
                             {{"Papier", 2, 20, "8"}}));
    }

    // February: a bill on a gross basis with two lines at 23 %, one "oo"
    // (reverse charge) and one "np.", its correction down, and a euro invoice
    // at 8 % and exempt; no line of 5 % or 0 % that month.
    void storeFebruary()
    {
        // Used twice, as the lines of the bill and as the "before" state of its correction, so the
        // two cannot drift apart.
        const std::initializer_list<Line> sold = {{"Kabel", 3, 12.31, "23"},
                                                  {"Wtyk", 7, 0.99, "23"},
                                                  {"Złom", 1, 450, "oo"},
                                                  {"Montaż w Czechach", 1, 99.99, "np."}};
        Draft bill(0, QStringLiteral("POLAK"), QDate(2017, 2, 3), {});
        // The basis is set while the list is still empty, and the lines are then added with their
        // gross unit prices.
        bill.items.setCalculationBasis(1);
        for (const Line &line : sold)
            Draft::add(bill.items, line, true);
        // Draft computed the remaining amount for an empty list, so it is set again now that the
        // lines are in.
        bill.items.setRemaining(bill.items.grossTotal(false));
        StoredInvoice invoice(QStringLiteral("B/1/2017"), &bill.items, bill.seller, bill.buyer,
                              bill.sign, bill.header, nullptr, false);
        ASSERT_TRUE(invoice.save(false));

        Draft after(0, QStringLiteral("POLAK"), QDate(2017, 2, 20), {});
        documentItems before;
        // Currency, basis and correction target must agree in both lists before any line is added;
        // `before` starts out without the settings a Draft provides.
        for (documentItems *items : {&after.items, &before}) {
            items->getCurrency().setCode(QStringLiteral("PLN"));
            items->setCalculationBasis(1);
            items->types().correctionTarget = 1;
        }
        for (const Line &line : sold)
            Draft::add(before, line, true);
        // Kabel falls from 3 to 1, which lowers the 23 % amounts, and Złom from 450 to 400, a
        // change of -50. The other two lines stay, so their buckets should not move.
        for (const Line &line : {Line{"Kabel", 1, 12.31, "23"}, Line{"Wtyk", 7, 0.99, "23"},
                                 Line{"Złom", 1, 400, "oo"},
                                 Line{"Montaż w Czechach", 1, 99.99, "np."}})
            Draft::add(after.items, line, true);
        StoredCorrection correction(QStringLiteral("B/1/2017/K"), QStringLiteral("B/1/2017"),
                                    &after.items, &before, after.header, after.seller,
                                    after.buyer, nullptr, after.sign, QStringLiteral("Zwrot"));
        ASSERT_TRUE(correction.save(false));

        // Two lines share the rate of 8 %: 3 x 19.99 + 5.01 = 64.98 EUR, which at 4.3117 makes
        // 280.17 zł.
        Draft euro(0, QStringLiteral("NIEMIEC"), QDate(2017, 2, 7),
                   {{"Książka", 3, 19.99, "8"}, {"Książka", 1, 5.01, "8"},
                    {"Szkolenie", 1, 120, "zw."}});
        currency &money = euro.items.getCurrency();
        money.setCode(QStringLiteral("EUR"));
        money.setRate(4.3117);
        money.setMultiplier(1);
        StoredInvoice inEuro(QStringLiteral("E/2/2017"), &euro.items, euro.seller, euro.buyer,
                             euro.sign, euro.header, nullptr, false);
        ASSERT_TRUE(inEuro.save(false));
    }

    // Every row of a view, each value with its type, sorted.
    QStringList rowsOf(const QString &view)
    {
        // The type name is written before each value and NULL is spelled out, so a change of
        // column type or a NULL turned into 0 would show as a difference. Doubles get four
        // decimals, and sorting removes any dependence on the order the view returns.
        QStringList rows;
        for (const QVariantList &row : select(QStringLiteral("SELECT * FROM ") + view)) {
            QStringList values;
            for (const QVariant &value : row)
                values << (value.isNull() ? QStringLiteral("NULL")
                                          : QLatin1String(value.typeName()) + QLatin1Char(' ')
                                                    + (value.typeId() == QMetaType::Double
                                                               ? QString::number(value.toDouble(),
                                                                                 'f', 4)
                                                               : value.toString()));
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }

    // The rows of a VAT register printout, column by name.
    QList<QVariantMap> registerRows(const rejestr &printout)
    {
        QList<QVariantMap> result;
        QSqlQuery q(data.module()->mainDatabase());
        // Runs the printout's own statement with its own values, so a test sees the rows the
        // register would print.
        EXPECT_TRUE(q.prepare(printout.statement())) << q.lastError().text().toStdString();
        for (const QVariant &v : printout.values())
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        const QSqlRecord record = q.record();
        while (q.next()) {
            QVariantMap row;
            // Columns are kept by name. A name that is not in the result reads as an invalid
            // value, which turns into 0 as a number.
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), q.value(i));
            result << row;
        }
        return result;
    }

    template<typename Writer>
    QList<JpkFileElement> written(const char *name, const QString &schema)
    {
        // Works for any default-constructible writer that writeJanuary() accepts. The file must
        // have passed the schema check without complaint, or the test is marked as failed, before
        // its elements are compared. Give two files of one test different names, since both go to
        // the test folder.
        Writer writer;
        const QString path = env.path(QLatin1String(name));
        EXPECT_TRUE(writeJanuary(writer, path));
        EXPECT_EQ(validate(path, schema).toStdString(), "");
        return readFile(path);
    }

    // The K_ fields each sales document of the month declares, recomputed
    // from its stored lines: exempt in K_10, taxed abroad in K_11, an
    // intra-EU supply in K_21, an export in K_22, the rest by its rate; a
    // correction as the change of its invoice's lines, in that invoice's
    // fields; an advance invoice as its paid share of the order.
    QMap<QString, QMap<QString, double>> expectedSales()
    {
        // Amounts are summed as stored, without an exchange rate, so the result suits a month kept
        // in złoty. The key is the document number and the inner key is the field of the VAT file.
        QMap<QString, QMap<QString, double>> expected;
        auto book = [&](const QString &number, int kind, const QString &rate, double net,
                        double vat) {
            // The entry is created before the rate is looked at, so a document whose rate matches
            // no branch still counts as an expected row.
            QMap<QString, double> &leaves = expected[number];
            // Exempt and "np." lines are settled before the kind of document. That is why
            // 4/01/2017, of kind 8, has 300 in K_21 and its 50 of "np." in K_11.
            if (rate == QLatin1String("zw."))
                leaves[QStringLiteral("K_10")] += net;
            else if (rate == QLatin1String("np."))
                leaves[QStringLiteral("K_11")] += net;
            else if (kind == 8)
                leaves[QStringLiteral("K_21")] += net;
            else if (kind == 12)
                leaves[QStringLiteral("K_22")] += net;
            else if (rate == QLatin1String("0"))
                leaves[QStringLiteral("K_13")] += net;
            else if (rate == QLatin1String("5"))
                leaves[QStringLiteral("K_15")] += net, leaves[QStringLiteral("K_16")] += vat;
            else if (rate == QLatin1String("8"))
                leaves[QStringLiteral("K_17")] += net, leaves[QStringLiteral("K_18")] += vat;
            else if (rate == QLatin1String("23"))
                leaves[QStringLiteral("K_19")] += net, leaves[QStringLiteral("K_20")] += vat;
        };
        const QVariantList month = {QDate(2017, 1, 1), QDate(2017, 1, 31)};
        // Kinds 5 and 9 are left out because they are input tax and belong to expectedPurchases().
        for (const QVariantList &l : select(QStringLiteral(
                     "SELECT F.NR_FAKTURY, F.RODZAJ, P.VAT, P.NETTO, P.KWOTAVAT FROM FAKTURY F "
                     "JOIN WYST_POZYCJE P ON P.NR_FAKTURY = F.NR_FAKTURY WHERE F.ID_SPRZEDAWCY "
                     "= 'FIRMA' AND F.RODZAJ NOT IN (5, 9) AND F.DATA_WYST BETWEEN ? AND ?"),
                                             month))
            book(l[0].toString(), l[1].toInt(), l[2].toString(), l[3].toDouble(),
                 l[4].toDouble());
        // Exports have tables of their own, so kind 12 is supplied here by hand to send their
        // lines to K_22.
        for (const QVariantList &l : select(QStringLiteral(
                     "SELECT F.NR_F_EXPO, P.VAT, P.NETTO, P.KWOTAVAT FROM FAKTURY_EXPO F "
                     "JOIN WYST_POZYCJE_EXPO P ON P.NR_F_EXPO = F.NR_F_EXPO "
                     "WHERE F.DATA_WYST BETWEEN ? AND ?"),
                                             month))
            book(l[0].toString(), 12, l[1].toString(), l[2].toDouble(), l[3].toDouble());
        // Lines of the correction count with +1 and those of the corrected invoice with -1, so the
        // sums come out as the change: 3/01/2017/K gives 400 - 500 = -100. The kind is read from
        // the original invoice, which puts the change in K_21 like the supply itself. The dates
        // are bound twice, once for each half of the UNION.
        for (const QVariantList &l : select(QStringLiteral(
                     "SELECT K.NR_F_KORYG, F.RODZAJ, P.VAT, P.NETTO, P.KWOTAVAT, 1 FROM "
                     "FAKTURY_KORYG K JOIN FAKTURY F ON F.NR_FAKTURY = K.NR_FAKTURY JOIN "
                     "WYST_POZYCJE_KORYG P ON P.NR_F_KORYG = K.NR_F_KORYG WHERE K.DATA_WYST "
                     "BETWEEN ? AND ? UNION ALL SELECT K.NR_F_KORYG, F.RODZAJ, P.VAT, P.NETTO, "
                     "P.KWOTAVAT, -1 FROM FAKTURY_KORYG K JOIN FAKTURY F ON F.NR_FAKTURY = "
                     "K.NR_FAKTURY JOIN WYST_POZYCJE P ON P.NR_FAKTURY = F.NR_FAKTURY WHERE "
                     "K.DATA_WYST BETWEEN ? AND ?"),
                                             month + month))
            book(l[0].toString(), l[1].toInt(), l[2].toString(), l[5].toInt() * l[3].toDouble(),
                 l[5].toInt() * l[4].toDouble());
        // An advance invoice as the parts printed on it.
        for (auto it = printedParts.constBegin(); it != printedParts.constEnd(); ++it) {
            // Kind 6 matches none of the special kinds, so the parts are sorted by their rate
            // alone. They come from the printed split, because the order's lines would give the
            // whole order, not the payment.
            for (const Part &part : it.value())
                book(it.key(), 6, part.rate, part.net, part.vat);
        }
        return expected;
    }

    // Input tax of the month: purchases and the RR invoices, whose flat-rate
    // VAT the firm deducts.
    QMap<QString, QPair<double, double>> expectedPurchases()
    {
        // Net and tax by document number, from the stored header totals. The two halves of the
        // UNION take the purchases and the invoices of kinds 5 and 9.
        QMap<QString, QPair<double, double>> expected;
        for (const QVariantList &l : select(QStringLiteral(
                     "SELECT NR_FAKTURY, NETTO, WARTOSCVAT FROM ZAKUPOWE WHERE DATA_WYST "
                     "BETWEEN ? AND ? UNION ALL SELECT NR_FAKTURY, NETTO, WARTOSCVAT FROM "
                     "FAKTURY WHERE RODZAJ IN (5, 9) AND DATA_WYST BETWEEN ? AND ?"),
                                             {QDate(2017, 1, 1), QDate(2017, 1, 31),
                                              QDate(2017, 1, 1), QDate(2017, 1, 31)}))
            expected.insert(l[0].toString(), {l[1].toDouble(), l[2].toDouble()});
        return expected;
    }
};

// Picks the leaves of one field family, such as K_ or P_13_. The values stay text, so a comparison
// also checks the number of decimals.
QMap<QString, QString> fieldsStarting(const JpkFileElement &row, const char *prefix)
{
    QMap<QString, QString> fields;
    for (auto it = row.leaves.constBegin(); it != row.leaves.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String(prefix)))
            fields.insert(it.key(), it.value());
    }
    return fields;
}

double sumOf(const QMap<QString, QString> &fields)
{
    double sum = 0;
    for (const QString &value : fields)
        sum += value.toDouble();
    return sum;
}

} // namespace

// Compares the rows of the VAT file with amounts recomputed from the database, then checks both
// control elements. A sale missing, declared twice or placed in the wrong field fails, as does the
// RR invoice appearing among the sales.
TEST_F(JpkStoredMonthTest, vatFileDeclaresEachSaleOnceAndTheRrInvoiceAsInputTax)
{
    storeMonth();
    const QList<JpkFileElement> file = written<JpkVat>("vat.xml", jpkVatSchemaFile);

    const auto expected = expectedSales();
    const QList<JpkFileElement> sales = named(file, "SprzedazWiersz");
    QStringList numbers;
    double outputTax = 0;
    for (const JpkFileElement &row : sales) {
        const QString number = row.leaves.value(QStringLiteral("DowodSprzedazy"));
        numbers << number;
        QMap<QString, QString> wanted;
        const QMap<QString, double> amounts = expected.value(number);
        for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it) {
            // Amounts that format as 0.00 are not expected in the row: the file leaves such fields
            // out.
            if (formatAmountDot(it.value(), 2) != QLatin1String("0.00"))
                wanted.insert(it.key(), formatAmountDot(it.value(), 2));
        }
        EXPECT_EQ(fieldsStarting(row, "K_"), wanted) << number.toStdString();
        // Tax is summed from the unrounded expected amounts and formatted once for the control
        // total.
        for (const char *tax : {"K_16", "K_18", "K_20"})
            outputTax += amounts.value(QLatin1String(tax));
    }
    QStringList expectedNumbers = expected.keys();
    // The keys of a QMap are already in order, while the file has an order of its own, so a copy
    // is sorted. `numbers` stays as it is, because its positions are used below to find rows in
    // `sales`. Duplicates survive sorting and make the lists differ.
    QStringList sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expectedNumbers);
    EXPECT_FALSE(numbers.contains(QStringLiteral("RR/1/2017")));

    // The supplies abroad: once, in their own fields; the correction of the
    // German supply with it.
    EXPECT_EQ(fieldsStarting(sales.at(numbers.indexOf(QStringLiteral("3/01/2017"))), "K_"),
              (QMap<QString, QString>{{"K_21", "500.00"}}));
    // A negative amount in the same field as the supply it corrects.
    EXPECT_EQ(fieldsStarting(sales.at(numbers.indexOf(QStringLiteral("3/01/2017/K"))), "K_"),
              (QMap<QString, QString>{{"K_21", "-100.00"}}));
    EXPECT_EQ(fieldsStarting(sales.at(numbers.indexOf(QStringLiteral("4/01/2017"))), "K_"),
              (QMap<QString, QString>{{"K_11", "50.00"}, {"K_21", "300.00"}}));
    EXPECT_EQ(fieldsStarting(sales.at(numbers.indexOf(QStringLiteral("E/1/2017"))), "K_"),
              (QMap<QString, QString>{{"K_22", "700.00"}}));

    // value(0) gives an empty element when the control is missing, so the comparisons fail instead
    // of reading out of range.
    const JpkFileElement salesControl = named(file, "SprzedazCtrl").value(0);
    EXPECT_EQ(salesControl.leaves.value(QStringLiteral("LiczbaWierszySprzedazy")),
              QString::number(expected.size()));
    EXPECT_EQ(salesControl.leaves.value(QStringLiteral("PodatekNalezny")),
              formatAmountDot(outputTax, 2));

    const auto purchases = expectedPurchases();
    const QList<JpkFileElement> rows = named(file, "ZakupWiersz");
    // Fatal, because rows.at(3) below needs four rows: three purchases and the RR invoice.
    ASSERT_EQ(rows.size(), purchases.size());
    double inputTax = 0;
    for (const JpkFileElement &row : rows) {
        const QString number = row.leaves.value(QStringLiteral("DowodZakupu"));
        ASSERT_TRUE(purchases.contains(number)) << number.toStdString();
        const auto amounts = purchases.value(number);
        // FZ/2/2017 is the one document with the fixed-asset event, so it alone is expected in
        // K_43 and K_44.
        const bool assets = number == QLatin1String("FZ/2/2017");
        EXPECT_EQ(fieldsStarting(row, "K_"),
                  (QMap<QString, QString>{
                          {assets ? QStringLiteral("K_43") : QStringLiteral("K_45"),
                           formatAmountDot(amounts.first, 2)},
                          {assets ? QStringLiteral("K_44") : QStringLiteral("K_46"),
                           formatAmountDot(amounts.second, 2)}}))
                << number.toStdString();
        inputTax += amounts.second;
    }
    // The RR invoice comes last, after the three purchases, with 10 x 80 = 800 net and 56 of tax.
    EXPECT_EQ(fieldsStarting(rows.at(3), "K_"),
              (QMap<QString, QString>{{"K_45", "800.00"}, {"K_46", "56.00"}}));
    // The four documents carry 230 + 1150 + 3.20 + 56 = 1439.20 of input tax.
    EXPECT_EQ(named(file, "ZakupCtrl").value(0).leaves.value(QStringLiteral("PodatekNaliczony")),
              formatAmountDot(inputTax, 2));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

// The register is produced by a printout query of its own and the file by its writer, so agreement
// between them checks one against the other without the recomputed amounts.
TEST_F(JpkStoredMonthTest, salesRegisterAndVatFileAgreeOnOutputTaxAndRrIsPurchased)
{
    storeMonth();
    const QList<JpkFileElement> file = written<JpkVat>("vat.xml", jpkVatSchemaFile);
    const QString outputTax =
            named(file, "SprzedazCtrl").value(0).leaves.value(QStringLiteral("PodatekNalezny"));

    rejestr sales(0, QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA"), QString());
    const QList<QVariantMap> salesRows = registerRows(sales);
    double registerTax = 0;
    for (const QVariantMap &row : salesRows)
        registerTax += row.value(QStringLiteral("KWOTA_VAT")).toDouble();
    EXPECT_EQ(formatAmountDot(registerTax, 2), outputTax);
    // The number of rows is compared as well, since a missing sale without tax, such as the
    // export, would not change the sum.
    EXPECT_EQ(salesRows.size(), named(file, "SprzedazWiersz").size());

    // The first argument selects the register: 0 for sales above, 1 for purchases here.
    rejestr bought(1, QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA"), QString());
    QStringList rr;
    for (const QVariantMap &row : registerRows(bought)) {
        if (row.value(QStringLiteral("NR_FAKTURY")).toString() == QLatin1String("RR/1/2017"))
            rr << formatAmountDot(row.value(QStringLiteral("KWOTA_VAT")).toDouble(), 2)
               << formatAmountDot(row.value(QStringLiteral("KWOTA_NETTO_STAWKA_X")).toDouble(),
                                  2);
    }
    // Exactly one pair is expected, tax before net. The rate of 7 % has no column of its own here,
    // so the 800.00 net stand in the X bucket.
    EXPECT_EQ(rr, (QStringList{"56.00", "800.00"}));
}

// Checks the invoice file from several sides: which documents it lists, how buyers are identified,
// the tax on advances, the export, and whether the amounts of each invoice add up to its gross.
TEST_F(JpkStoredMonthTest, invoiceFileListsTheStoredInvoicesWithTheirBuyersAndAdvanceTax)
{
    storeMonth();
    const QList<JpkFileElement> file = written<JpkFa>("fa.xml", jpkFaSchemaFile);
    const QList<JpkFileElement> invoices = named(file, "Faktura");
    QMap<QString, JpkFileElement> byNumber;
    // Keyed by invoice number for lookup. A repeated number would collapse into one entry here,
    // which is why the control count is compared with the database further down.
    for (const JpkFileElement &e : invoices)
        byNumber.insert(e.leaves.value(QStringLiteral("P_2A")), e);
    // Every invoice saved with "zł", the export invoice among them; the RR
    // invoice is a purchase.
    EXPECT_EQ(byNumber.keys(),
              (QStringList{"1/01/2017", "2/01/2017", "3/01/2017", "3/01/2017/K", "4/01/2017",
                           "E/1/2017", "R/1/2017", "Z/1/2017", "Z/2/2017"}));
    const QVariantList month = {QDate(2017, 1, 1), QDate(2017, 1, 31)};
    // Five invoices, two advances, one correction and one export make nine. RDB$DATABASE is
    // Firebird's one-row system table, used to return a single value built from the four
    // subqueries.
    const int issued =
            select(QStringLiteral("SELECT (SELECT COUNT(*) FROM FAKTURY WHERE RODZAJ NOT IN (5, 9)"
                                  " AND DATA_WYST BETWEEN ? AND ?) + (SELECT COUNT(*) FROM "
                                  "FAKTURY_ZAL WHERE DATA_WYST BETWEEN ? AND ?) + (SELECT "
                                  "COUNT(*) FROM FAKTURY_KORYG WHERE DATA_WYST BETWEEN ? AND ?)"
                                  " + (SELECT COUNT(*) FROM FAKTURY_EXPO WHERE DATA_WYST BETWEEN"
                                  " ? AND ?) FROM RDB$DATABASE"),
                   month + month + month + month)
                    .value(0)
                    .value(0)
                    .toInt();
    EXPECT_EQ(issued, 9);
    // The drafts set PLN, yet the rows hold "zł". Six is the five sales invoices and the RR
    // invoice, which share the FAKTURY table.
    EXPECT_EQ(select(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE WALUTA = 'zł'"))
                      .value(0).value(0).toInt(),
              6);

    // Gives an empty text both for a leaf that is absent and for one without text; has() tells the
    // two apart.
    auto leaf = [&](const char *number, const char *name) {
        return byNumber.value(QLatin1String(number)).leaves.value(QLatin1String(name));
    };
    auto has = [&](const char *number, const char *name) {
        return byNumber.value(QLatin1String(number)).leaves.contains(QLatin1String(name));
    };
    EXPECT_EQ(leaf("3/01/2017", "P_5A"), QStringLiteral("DE"));
    // Buyers from Germany and Austria show their country only; P_5B must be absent, not empty.
    EXPECT_FALSE(has("3/01/2017", "P_5B"));
    EXPECT_EQ(leaf("4/01/2017", "P_5A"), QStringLiteral("AT"));
    EXPECT_FALSE(has("4/01/2017", "P_5B"));
    // The number stored as 123-456-32-18 is written as bare digits.
    EXPECT_EQ(leaf("2/01/2017", "P_5B"), QStringLiteral("1234563218"));
    EXPECT_EQ(leaf("2/01/2017", "P_5A"), QStringLiteral("PL"));
    // The two invoices have different buyers but the same seller, and this field must not vary
    // between them.
    EXPECT_EQ(leaf("1/01/2017", "P_4B"), leaf("2/01/2017", "P_4B"));

    // The tax on each payment received, not the order's: the tax of the
    // parts printed on the invoice.
    for (const char *number : {"Z/1/2017", "Z/2/2017"}) {
        const QList<Part> parts = printedParts.value(QLatin1String(number));
        // Fatal, since both parts are read by index in the next check.
        ASSERT_EQ(parts.size(), 2) << number;
        EXPECT_EQ(leaf(number, "ZALPodatek"), formatAmountDot(parts[0].vat + parts[1].vat, 2))
                << number;
    }
    EXPECT_EQ(leaf("Z/1/2017", "ZALZaplata"), QStringLiteral("534.78"));
    // The export invoice: a basic invoice with its net at 0 %.
    EXPECT_EQ(leaf("E/1/2017", "RodzajFaktury"), QStringLiteral("VAT"));
    EXPECT_EQ(leaf("E/1/2017", "P_13_6"), QStringLiteral("700.00"));
    EXPECT_EQ(leaf("E/1/2017", "P_15"), QStringLiteral("700.00"));
    EXPECT_EQ(leaf("E/1/2017", "P_18"), QStringLiteral("false"));
    // The American buyer has no tax number, and no country is stated for it.
    EXPECT_EQ(leaf("E/1/2017", "P_5A"), QString());
    QStringList exportLines;
    // Lines stand beside the invoices under the root, not inside them, and are matched through the
    // number in P_2B.
    for (const JpkFileElement &l : named(file, "FakturaWiersz")) {
        if (l.leaves.value(QStringLiteral("P_2B")) == QLatin1String("E/1/2017"))
            exportLines << l.leaves.value(QStringLiteral("P_7")) + QLatin1Char(' ')
                                   + l.leaves.value(QStringLiteral("P_11")) + QLatin1Char(' ')
                                   + l.leaves.value(QStringLiteral("P_12"));
    }
    EXPECT_EQ(exportLines, QStringList{QStringLiteral("Eksport 700.00 0")});

    // Every amount in its bucket: the buckets meet the gross except for the
    // amounts taxed abroad, which have none.
    const auto expected = expectedSales();
    for (const JpkFileElement &e : invoices) {
        const QString number = e.leaves.value(QStringLiteral("P_2A"));
        // The invoice file has no bucket for amounts taxed abroad, so they are taken from the
        // expected K_11. For 1/01/2017 the buckets hold 620.30 net and 35.97 tax, and with the
        // 30.00 from abroad they reach the gross of 686.27.
        const double abroad = expected.value(number).value(QStringLiteral("K_11"));
        const double buckets = sumOf(fieldsStarting(e, "P_13_")) + sumOf(fieldsStarting(e, "P_14_"));
        EXPECT_EQ(formatAmountDot(buckets + abroad, 2), e.leaves.value(QStringLiteral("P_15")))
                << number.toStdString();
    }
    // The 0 % line and the exempt line are both 200.00 and must land in separate fields; P_13_5
    // remains at zero.
    EXPECT_EQ(leaf("1/01/2017", "P_13_6"), QStringLiteral("200.00"));
    EXPECT_EQ(leaf("1/01/2017", "P_13_7"), QStringLiteral("200.00"));
    EXPECT_EQ(leaf("1/01/2017", "P_13_5"), QStringLiteral("0.00"));
    EXPECT_EQ(leaf("1/01/2017", "P_19"), QStringLiteral("true"));

    double gross = 0;
    for (const JpkFileElement &e : invoices)
        gross += e.leaves.value(QStringLiteral("P_15")).toDouble();
    const JpkFileElement control = named(file, "FakturaCtrl").value(0);
    // The control count is compared with the number found in the database, not with the length of
    // the list read from the file.
    EXPECT_EQ(control.leaves.value(QStringLiteral("LiczbaFaktur")), QString::number(issued));
    EXPECT_EQ(control.leaves.value(QStringLiteral("WartoscFaktur")), formatAmountDot(gross, 2));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

// Calls jpkTaxId() and jpkIsZloty() directly and stores no documents.
TEST_F(JpkStoredMonthTest, taxIdentifiersAreTakenApartAsTheSchemaAllows)
{
    // A country prefix in the number is recognised and cut from a Polish number, which alone
    // yields a `nip`. Greece is written EL whether the prefix says so or the country code is GR.
    // The American number gives neither a country nor a NIP.
    const struct
    {
        const char *number;
        const char *country;
        const char *wantedCountry;
        const char *wantedNip;
    } cases[] = {
        {"DE123456789", "DE", "DE", ""},
        {"ATU12345678", "AT", "AT", ""},
        {"123-456-32-18", "PL", "PL", "1234563218"},
        {"PL 123 456 32 18", "", "PL", "1234563218"},
        {"EL123456789", "GR", "EL", ""},
        {"123456789", "GR", "EL", ""},
        {"12-3456", "US", "", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        const JpkTaxId id = jpkTaxId(QString::fromUtf8(c.number), QString::fromUtf8(c.country));
        EXPECT_EQ(id.country, QString::fromUtf8(c.wantedCountry)) << c.number;
        EXPECT_EQ(id.nip, QString::fromUtf8(c.wantedNip)) << c.number;
    }
    // Both spellings of the currency count, and so does a lower-case code with spaces around it.
    for (const char *zloty : {"zł", "PLN", "", " pln "})
        EXPECT_TRUE(jpkIsZloty(QString::fromUtf8(zloty))) << zloty;
    EXPECT_FALSE(jpkIsZloty(QStringLiteral("EUR")));
}

TEST_F(JpkStoredMonthTest, advanceInvoicesAreDeclaredWithThePartsPrintedOnThem)
{
    // An order of 250,00 net at 23 % and 100,00 at 8 % (415,50 gross): an
    // advance of 100,00, then the final invoice over the remaining 315,50.
    struct Stage
    {
        // `paid` and `remaining` are given outright and not computed from the order, because the
        // final invoice covers what the first one left.
        const char *number;
        const char *previous;
        int stage;
        double paid;
        double remaining;
    };
    // 415.50 - 100.00 = 315.50 is open after the first stage. The second splits it into 115.50
    // paid and 200.00 remaining. The order of the array matters, since the second document names
    // the first.
    const Stage stages[] = {{"ZA/1/2017", "", 1, 100.00, 315.50},
                            {"ZA/2/2017", "ZA/1/2017", 2, 115.50, 200.00}};
    QMap<QString, QStringList> printed;
    for (const Stage &s : stages) {
        Draft draft(6, QStringLiteral("ACME"), QDate(2017, 1, 14),
                    {{"Meble", 1, 250, "23"}, {"Książki", 1, 100, "8"}});
        // The stage decides what is spread over the rates: 100.00 paid at stage 1, but paid plus
        // remaining, 315.50, at stage 2.
        draft.items.types().advanceStage = qint16(s.stage);
        draft.items.setPaid(s.paid);
        draft.items.setRemaining(s.remaining);
        // Must outlive the save, since the printed split is read from it below.
        advanceDocumentItems holder(&draft.items, 0);
        fakturaZal document(QString::fromLatin1(s.number), &holder, draft.seller, draft.buyer,
                            draft.sign, draft.header, nullptr, QString::fromLatin1(s.previous));
        ASSERT_TRUE(document.save(false)) << s.number;
        // The rows of rates the printout shows.
        const RowStore &spread = holder.spread();
        // Three texts per rate, so with two rates positions 0 and 3 hold the rate, 1 and 4 the
        // net, 2 and 5 the tax. The checks below rely on this layout and on 23 % coming first.
        QStringList parts;
        for (int row = 0; row < spread.rowCount(); ++row) {
            parts << spread.value(row, QStringLiteral("VAT")).toString()
                  << formatAmountDot(spread.value(row, QStringLiteral("NETTO")).toDouble(), 2)
                  << formatAmountDot(spread.value(row, QStringLiteral("KWOTAVAT")).toDouble(), 2);
        }
        printed.insert(QString::fromLatin1(s.number), parts);
    }
    // The 23 % lines are 307.50 of the 415.50 gross, so 100.00 x 307.50 / 415.50 = 74.01, which is
    // 60.17 + 13.84. The 8 % part is the other 25.99, as 24.06 + 1.93.
    EXPECT_EQ(printed.value(QStringLiteral("ZA/1/2017")),
              (QStringList{"23%", "60.17", "13.84", "8%", "24.06", "1.93"}));
    // 189.83 + 43.66 + 75.94 + 6.07 = 315.50, the amount that was open after the advance.
    EXPECT_EQ(printed.value(QStringLiteral("ZA/2/2017")),
              (QStringList{"23%", "189.83", "43.66", "8%", "75.94", "6.07"}));

    const QList<JpkFileElement> file = written<JpkVat>("vat.xml", jpkVatSchemaFile);
    for (const JpkFileElement &row : named(file, "SprzedazWiersz")) {
        const QString number = row.leaves.value(QStringLiteral("DowodSprzedazy"));
        const QStringList parts = printed.value(number);
        EXPECT_EQ(fieldsStarting(row, "K_"),
                  (QMap<QString, QString>{{"K_19", parts.value(1)}, {"K_20", parts.value(2)},
                                          {"K_17", parts.value(4)}, {"K_18", parts.value(5)}}))
                << number.toStdString();
    }
    // Makes sure the loop above really met both invoices; with no rows it would have checked
    // nothing.
    EXPECT_EQ(named(file, "SprzedazWiersz").size(), 2);

    // The register row adds up to what was received.
    rejestr sales(0, QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA"), QString());
    for (const QVariantMap &row : registerRows(sales)) {
        const QString number = row.value(QStringLiteral("NR_FAKTURY")).toString();
        const QStringList parts = printed.value(number);
        // The rate texts are put in as constants so that the list has the same six-part layout as
        // the printed one.
        EXPECT_EQ((QStringList{"23%",
                               formatAmountDot(row.value("KWOTA_NETTO_STAWKA_23").toDouble(), 2),
                               formatAmountDot(row.value("KWOTA_VAT_STAWKA_23").toDouble(), 2),
                               "8%",
                               formatAmountDot(row.value("KWOTA_NETTO_STAWKA_8").toDouble(), 2),
                               formatAmountDot(row.value("KWOTA_VAT_STAWKA_8").toDouble(), 2)}),
                  parts)
                << number.toStdString();
        double sum = 0;
        // Skips positions 0 and 3, which hold the rate texts. The sums are 100.00 and 315.50.
        for (int i : {1, 2, 4, 5})
            sum += parts.value(i).toDouble();
        EXPECT_EQ(formatAmountDot(row.value("KWOTA_BRUTTO").toDouble(), 2),
                  formatAmountDot(sum, 2));
    }
}

// Forints are quoted per 100: the audit file converts each forint document
// with its quote (1,3885 zł / 100 HUF), not with the rate per unit rounded to
// four places that KURS keeps (0,0139 zł), and agrees with the sales register.
TEST_F(JpkStoredMonthTest, forintDocumentsAreDeclaredInZlotyAsTheyWereIssued)
{
    // The figures tell the two ways of converting apart: 20000 HUF make 277.70 zł by the quote but
    // 278.00 zł by the rounded 0.0139.
    storeForintMonth();
    const QList<JpkFileElement> file = written<JpkVat>("vat-huf.xml", jpkVatSchemaFile);
    // Keyed by document number, then by field, with the amounts as the file spells them.
    QMap<QString, QMap<QString, QString>> declared;
    for (const JpkFileElement &row : named(file, "SprzedazWiersz"))
        declared.insert(row.leaves.value(QStringLiteral("DowodSprzedazy")),
                        fieldsStarting(row, "K_"));
    // 20000 HUF = 277,70 zł; 10000 HUF = 138,85 zł with 2300 HUF = 31,94 zł of tax.
    EXPECT_EQ(declared.value(QStringLiteral("H/1/2017")),
              (QMap<QString, QString>{{"K_10", "277.70"}, {"K_19", "138.85"},
                                      {"K_20", "31.94"}}));
    // The correction adds 10000 HUF exempt.
    EXPECT_EQ(declared.value(QStringLiteral("H/1/2017/K")).value(QStringLiteral("K_10")),
              QStringLiteral("138.85"));
    // By the rounded rate the 40000 HUF would come to 556.00.
    EXPECT_EQ(declared.value(QStringLiteral("HE/1/2017")),
              (QMap<QString, QString>{{"K_22", "555.40"}}));

    rejestr sales(0, QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA"), QString());
    double registerTax = 0;
    for (const QVariantMap &row : registerRows(sales))
        registerTax += row.value(QStringLiteral("KWOTA_VAT")).toDouble();
    // The invoice's 31.94 is all the tax there is: the correction leaves its taxed line alone and
    // the export is at 0 %.
    EXPECT_EQ(formatAmountDot(registerTax, 2),
              named(file, "SprzedazCtrl").value(0).leaves.value(QStringLiteral("PodatekNalezny")));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

// The sales register views over a stored January and February of every
// kind of sale (each rate, exempt and untaxed lines, "oo", several lines of
// one rate, gross and net bases, forints and euro, corrections up and down,
// advance invoices, an export, an RR invoice): every row's gross is the sum
// of its rate buckets and its VAT the sum of the VAT ones, whatever the
// document's header says.
TEST_F(JpkStoredMonthTest, salesRegisterRowsAreTheSumsOfTheirRateBuckets)
{
    // The three sets use different document numbers, so they can be stored side by side. The views
    // are read without limiting seller or period, so both months are covered.
    storeMonth();
    storeForintMonth();
    storeFebruary();

    // Seven net buckets. The VAT sum below has four terms, because 0 %, exempt and not-subject
    // amounts have no tax column in it.
    const QString nets = QStringLiteral(
            "KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 + KWOTA_NETTO_STAWKA_5"
            " + KWOTA_NETTO_STAWKA_0 + KWOTA_NETTO_ZWOLNIENIE + KWOTA_NETTO_NIEDOTYCZY"
            " + KWOTA_NETTO_STAWKA_X");
    const QString vats = QStringLiteral("KWOTA_VAT_STAWKA_23 + KWOTA_VAT_STAWKA_8"
                                        " + KWOTA_VAT_STAWKA_5 + KWOTA_VAT_STAWKA_X");
    for (const char *view : {"V_REJESTR_FAKTUR_VAT_SUMAN", "V_REJESTR_FAKTUR_ZAL_SUMAN",
                             "V_REJESTR_FKTR_KOR_SUMN", "V_REJESTR_FAKTUR_EXP_SUMA",
                             "V_REJESTR_FAKTUR_ALL_SUMAN"}) {
        SCOPED_TRACE(view);
        // Guards against a check that passes because the view is empty. Two is what the advance
        // and the export views are sure to hold: two advances, and one export each in złoty and
        // forints.
        EXPECT_GE(rowsOf(QLatin1String(view)).size(), 2);
        // Selects the rows that break the rule, so an empty result is a pass. The comparison is
        // done in SQL without a tolerance; %3 stands in the text twice because the tax belongs to
        // the gross as well.
        const QList<QVariantList> wrong = select(
                QStringLiteral("SELECT NR_FAKTURY, KWOTA_BRUTTO, KWOTA_VAT FROM %1"
                               " WHERE KWOTA_BRUTTO <> %2 + %3 OR KWOTA_VAT <> %3")
                        .arg(QLatin1String(view), nets, vats));
        // Names each offending document, so one run shows all of them.
        for (const QVariantList &row : wrong)
            ADD_FAILURE() << row.value(0).toString().toStdString();
    }

    // The buckets that are easy to get wrong hold what the lines hold: the
    // gross bill's "oo" line among the other rates, its "np." line as not
    // subject, the euro invoice's two lines of 8 % in one sum.
    const auto bucket = [&](const char *number, const char *column) {
        // The column name is placed in the text, as it cannot be bound, while the document number
        // is.
        return select(QStringLiteral("SELECT %1 FROM V_REJESTR_FAKTUR_ALL_SUMAN "
                                     "WHERE NR_FAKTURY = ?").arg(QLatin1String(column)),
                      {QLatin1String(number)})
                .value(0)
                .value(0)
                .toDouble();
    };
    // The reverse-charge line goes to the X bucket with its full 450, since it bears no tax.
    EXPECT_DOUBLE_EQ(bucket("B/1/2017", "KWOTA_NETTO_STAWKA_X"), 450);
    EXPECT_DOUBLE_EQ(bucket("B/1/2017", "KWOTA_NETTO_NIEDOTYCZY"), 99.99);
    EXPECT_DOUBLE_EQ(bucket("B/1/2017", "KWOTA_NETTO_STAWKA_5"), 0);
    // The correction lowers this line from 450 to 400, and the register shows the change.
    EXPECT_DOUBLE_EQ(bucket("B/1/2017/K", "KWOTA_NETTO_STAWKA_X"), -50);
    // Two of three cables come back, so the tax at 23 % has to fall; only the sign is checked.
    EXPECT_LT(bucket("B/1/2017/K", "KWOTA_VAT_STAWKA_23"), 0);
    // 3 x 19,99 + 5,01 = 64,98 EUR at 4,3117.
    EXPECT_DOUBLE_EQ(bucket("E/2/2017", "KWOTA_NETTO_STAWKA_8"), 280.17);
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}

namespace {

// The amounts a VAT summary prints, by the invoice file's field.
QMap<QString, QString> printedFields(const IdocumentItems &items)
{
    // Pairs each taxed rate with its net and tax fields. The rates without tax, "0" and "zw.",
    // have just a net field and are handled separately in the loop.
    const std::pair<const char *, std::pair<const char *, const char *>> fields[] = {
        {"23", {"P_13_1", "P_14_1"}}, {"8", {"P_13_2", "P_14_2"}}, {"5", {"P_13_3", "P_14_3"}}};
    // These ten fields are expected even when unused, as 0.00. P_13_6 and P_13_7 are not among
    // them, so an invoice without a 0 % or exempt line must lack them in the file too, because
    // whole maps are compared.
    QMap<QString, QString> printed = {{"P_13_1", "0.00"}, {"P_14_1", "0.00"},
                                      {"P_13_2", "0.00"}, {"P_14_2", "0.00"},
                                      {"P_13_3", "0.00"}, {"P_14_3", "0.00"},
                                      {"P_13_4", "0.00"}, {"P_14_4", "0.00"},
                                      {"P_13_5", "0.00"}, {"P_14_5", "0.00"}};
    for (const VatRate &rate : items.vatRates()) {
        for (const auto &[text, names] : fields) {
            if (rate.getVat() == QLatin1String(text)) {
                // Taken in the document's own currency, with no rate applied.
                printed[QLatin1String(names.first)] = formatAmountDot(rate.getNetto(), 2);
                printed[QLatin1String(names.second)] = formatAmountDot(rate.getKwotaVat(), 2);
            }
        }
        if (rate.getVat() == QLatin1String("0"))
            printed[QStringLiteral("P_13_6")] = formatAmountDot(rate.getNetto(), 2);
        if (rate.getVat() == QLatin1String("zw."))
            printed[QStringLiteral("P_13_7")] = formatAmountDot(rate.getNetto(), 2);
    }
    printed[QStringLiteral("P_15")] = formatAmountDot(items.grossTotal(false), 2);
    return printed;
}

// A multiplier of 1 means the rate is quoted for a single euro, unlike the forint quote for 100.
void inEuro(IdocumentItems &items)
{
    currency &money = items.getCurrency();
    money.setCode(QStringLiteral("EUR"));
    money.setRate(4.3117);
    money.setMultiplier(1);
}

} // namespace

// A file in euro states each euro invoice as it was issued and printed: its
// amounts per rate and its gross in euro, not converted to złoty; the file in
// złoty leaves them out.
TEST_F(JpkStoredMonthTest, euroFileStatesTheEuroFiguresPrintedOnEachInvoice)
{
    // Supplies invoices in złoty that the euro file has to leave out.
    storeMonth();
    QMap<QString, QMap<QString, QString>> printed;
    {
        // One line at each of five treatments on a net basis, so all the fields that
        // printedFields() fills are used by this one invoice.
        Draft net(0, QStringLiteral("NIEMIEC"), QDate(2017, 1, 16),
                  {{"Kabel", 3, 19.99, "23"}, {"Książka", 1, 5.01, "8"}, {"Chleb", 7, 1.13, "5"},
                   {"Szkolenie", 1, 120, "zw."}, {"Usługa", 1, 40, "0"}});
        inEuro(net.items);
        StoredInvoice invoice(QStringLiteral("EU/1/2017"), &net.items, net.seller, net.buyer,
                              net.sign, net.header, nullptr, false);
        ASSERT_TRUE(invoice.save(false));
        // Read after the save from the same item list, so the expectation is what the document
        // itself would print.
        printed.insert(QStringLiteral("EU/1/2017"), printedFields(net.items));

        Draft gross(0, QStringLiteral("NIEMIEC"), QDate(2017, 1, 17), {});
        // As in storeFebruary(), the basis is set before the lines and the remaining amount after
        // them, because the draft starts empty.
        gross.items.setCalculationBasis(1);
        for (const Line &line : {Line{"Kabel", 3, 12.31, "23"}, Line{"Wtyk", 7, 0.99, "23"},
                                 Line{"Książka", 1, 10.01, "8"}})
            Draft::add(gross.items, line, true);
        inEuro(gross.items);
        gross.items.setRemaining(gross.items.grossTotal(false));
        StoredInvoice grossInvoice(QStringLiteral("EU/2/2017"), &gross.items, gross.seller,
                                   gross.buyer, gross.sign, gross.header, nullptr, false);
        ASSERT_TRUE(grossInvoice.save(false));
        printed.insert(QStringLiteral("EU/2/2017"), printedFields(gross.items));

        Draft exported(12, QStringLiteral("USA"), QDate(2017, 1, 19), {{"Eksport", 2, 60, "0"}});
        inEuro(exported.items);
        StoredExport document(QStringLiteral("EE/1/2017"), &exported.items, exported.seller,
                              exported.buyer, exported.sign, exported.header, nullptr, QString(),
                              QString());
        ASSERT_TRUE(document.save(false));
        printed.insert(QStringLiteral("EE/1/2017"), printedFields(exported.items));
    }
    // 2 x 60 = 120.00 in euro; a conversion at 4.3117 would have given 517.40. The check pins the
    // expectation itself before the file is compared with it.
    EXPECT_EQ(printed.value(QStringLiteral("EE/1/2017")).value(QStringLiteral("P_15")),
              QStringLiteral("120.00"));

    // The steps of writeJanuary() are spelled out here, because that helper asks for PLN.
    JpkFa writer;
    const QString path = env.path(QStringLiteral("fa-eur.xml"));
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                          QStringLiteral("EUR"));
    Vendor seller;
    ASSERT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
    ASSERT_TRUE(writer.generateSubject(seller));
    ASSERT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
    ASSERT_TRUE(writer.save(path));
    EXPECT_EQ(validate(path, jpkFaSchemaFile).toStdString(), "");
    const QList<JpkFileElement> file = readFile(path);

    QMap<QString, QMap<QString, QString>> declared;
    for (const JpkFileElement &e : named(file, "Faktura")) {
        // Collects the net fields, the tax fields and the gross, the same set that printedFields()
        // builds, so that the maps can be compared whole.
        QMap<QString, QString> fields = fieldsStarting(e, "P_13_");
        fields.insert(fieldsStarting(e, "P_14_"));
        fields.insert(QStringLiteral("P_15"), e.leaves.value(QStringLiteral("P_15")));
        declared.insert(e.leaves.value(QStringLiteral("P_2A")), fields);
    }
    // The file lists the three euro documents and nothing else, so no invoice in złoty has slipped
    // in.
    EXPECT_EQ(declared.keys(), printed.keys());
    for (auto it = printed.constBegin(); it != printed.constEnd(); ++it)
        EXPECT_EQ(declared.value(it.key()), it.value()) << it.key().toStdString();
    // The control total is in euro as well, summed from the printed gross amounts.
    double gross = 0;
    for (const QMap<QString, QString> &fields : printed)
        gross += fields.value(QStringLiteral("P_15")).toDouble();
    EXPECT_EQ(named(file, "FakturaCtrl").value(0).leaves.value(QStringLiteral("WartoscFaktur")),
              formatAmountDot(gross, 2));

    // The same stored data written again in złoty, under another file name; none of the euro
    // numbers may occur in it.
    const QList<JpkFileElement> zloty = written<JpkFa>("fa-pln.xml", jpkFaSchemaFile);
    for (const JpkFileElement &e : named(zloty, "Faktura"))
        EXPECT_FALSE(printed.contains(e.leaves.value(QStringLiteral("P_2A"))));
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join('\n').toStdString();
}
