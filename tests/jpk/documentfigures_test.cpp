/*
 * Stores documents with known lines and quotes, works out the figures they must give, and compares
 * these with every view, printout and audit file that books them. A test first calls store for
 * each document, which saves it and its chain of corrections, and then check, which reads all
 * months and afterwards compares document by document. What check read last stays in members, so a
 * test can assert single amounts by hand. The final test works differently: it puts the database
 * back into an earlier state, upgrades it, and compares complete dumps taken before and after.
 * Amounts are held as whole grosze and quotes as ten-thousandths.
 */
#include "correctionledgerfixture.h"
#include "documentfiguresoracle.h"

#include <database/jpkviews.h>
#include <database/mainschema.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <database/views.h>
#include <documents/fakturazak.h>
#include <frame/logging.h>
#include <issuing/kinds/eudocuments.h>
#include <issuing/kinds/foreigninvoicedocument.h>

#include <QFile>
#include <QSet>


// Documents users reported and the upgrade that gave stored documents their
// figures: each document stored through the document classes the issuing
// tab saves with, its figures computed here (the VAT of each rate from its
// sum, each rate's net and VAT converted apart at the quote over its units,
// rounded once to the grosz), and every view, printout and audit file must
// give them, month by month. The documents drawn from seeds are checked
// against the law's figures in documentlaw_test.cpp.

namespace {

using ledger::Parts;
using ledger::StoredCorrection;
using ledger::StoredInvoice;
using ledger::StoredRrCorrection;
using ledger::StoredRrInvoice;
using namespace figures;

} // namespace

// The fixture adds documents with several lines and rates to the single-line chains of its base. A
// document is a list of states: state 0 is the document, and each later state is a correction.
// check works with the documents' own dates and doesn't add m_months, so what it is given must be
// stored while m_months is 0.
class DocumentFiguresTest : public CorrectionLedgerTest
{
protected:

    // Builds the lines of one state. The same state is built again as the "before" side of the
    // next correction, so it has to give the same lines each time.
    void fill(documentItems &items, const Doc &doc, size_t k, int kind)
    {
        items.types().kind = qint16(kind);
        items.types().printLanguage = 1;
        items.setCalculationBasis(doc.basis);
        currency &money = items.getCurrency();
        money.setCode(QLatin1String(doc.money->code));
        // Quotes are kept as whole ten-thousandths: 43012 becomes 4.3012. It is the price of as
        // many units of the currency as the multiplier says.
        money.setRate(double(doc.states[k].quote) / 10000);
        money.setMultiplier(doc.money->units);
        for (const Line &l : doc.states[k].lines) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(l.quantity);
            // Prices are whole hundredths, so 10002 is 100.02. The basis decides which unit price
            // is given: 0 sets the net one, any other value the gross one.
            if (doc.basis == 0)
                item->setNettoJedn(double(l.price) / 100);
            else
                item->setBruttoJedn(double(l.price) / 100);
            item->setVat(l.rate);
            items.addLine(item);
        }
        // Runs once after the last line, since the sums per rate are taken over all lines.
        items.buildVatRates(false);
    }

    // The code a document is stored with. An ordinary invoice has no case of its own and takes the
    // default, 0.
    static int kindCode(DocKind kind)
    {
        switch (kind) {
        case DocKind::Bill: return 4;
        case DocKind::Eu: return 8;
        case DocKind::Export: return 12;
        case DocKind::Advance:
        case DocKind::Final: return 6;
        case DocKind::Rr: return 32;
        case DocKind::Foreign: return 31;
        default: return 0;
        }
    }

    // Saves the document and then one correction for each further state. It stops at the first
    // save that fails and answers false, which leaves the earlier ones stored, so callers assert
    // on the result.
    bool store(const Doc &doc)
    {
        const QString party = doc.kind == DocKind::Rr ? QStringLiteral("ROLNIK")
                                                   : QStringLiteral("ACME");
        {
            // The inner block ends the life of the document, its items and its parts before the
            // first correction is made. The corrections are tied to the stored document by its
            // number, not by these objects.
            Parts parts(party, doc.on(0).addMonths(m_months));
            documentItems items;
            fill(items, doc, 0, kindCode(doc.kind));
            bool saved = false;
            switch (doc.kind) {
            case DocKind::Invoice:
            case DocKind::Bill:
            case DocKind::Eu: {
                items.setRemaining(items.grossTotal(false));
                StoredInvoice document(doc.number, &items, parts.seller, parts.buyer, parts.sign,
                                       parts.header, nullptr, false);
                saved = document.save(false);
                break;
            }
            case DocKind::Export: {
                // Export and foreign invoices set no remaining amount here, unlike the other kinds
                // in this switch.
                ExportInvoiceDocument document(doc.number, &items, parts.seller, parts.buyer,
                                               parts.sign, parts.header, nullptr, QString(),
                                               QString());
                saved = document.save(false);
                break;
            }
            case DocKind::Foreign: {
                ForeignInvoiceDocument document(doc.number, &items, parts.seller, parts.buyer,
                                                parts.sign, parts.header);
                saved = document.save(false);
                break;
            }
            case DocKind::Rr: {
                items.setRemaining(items.grossTotal(false));
                StoredRrInvoice document(doc.number, &items, parts.seller, parts.buyer,
                                         parts.header);
                saved = document.save(false);
                break;
            }
            case DocKind::Advance:
            case DocKind::Final: {
                const bool final = doc.kind == DocKind::Final;
                // As paid and remaining share out the gross, a final invoice starts wholly unpaid
                // and an advance invoice wholly paid. check later reads the stored amounts back
                // instead of relying on these.
                items.types().advanceStage = final ? 2 : 0;
                items.setPaid(final ? 0 : items.grossTotal(false));
                items.setRemaining(final ? items.grossTotal(false) : 0);
                advanceDocumentItems holder(&items, 0);
                fakturaZal document(doc.number, &holder, parts.seller, parts.buyer, parts.sign,
                                    parts.header, nullptr, QString());
                saved = document.save(false);
                break;
            }
            }
            if (!saved)
                return false;
        }
        const bool advance = doc.kind == DocKind::Advance || doc.kind == DocKind::Final;
        const int target = doc.kind == DocKind::Rr ? 3 : advance ? 2 : 1;
        // Corrections of advance and final invoices use kind 0 and are told apart by target 2. The
        // other kinds pass their own code on to their corrections.
        const int kind = advance ? 0 : kindCode(doc.kind);
        // Starts at 1 because state 0 is already stored. A document with a single state has no
        // corrections and skips the loop.
        for (size_t k = 1; k < doc.states.size(); ++k) {
            Parts parts(party, doc.on(k).addMonths(m_months));
            documentItems after;
            documentItems before;
            fill(after, doc, k, kind);
            fill(before, doc, k - 1, kind);
            for (documentItems *items : {&after, &before})
                items->types().correctionTarget = qint16(target);
            // Correction k takes name k - 1, so a document with n states needs n - 1 correction
            // numbers.
            const QString &number = doc.corrections.at(int(k) - 1);
            bool saved = false;
            if (doc.kind == DocKind::Rr) {
                StoredRrCorrection correction(number, doc.number, &after, &before, parts.header,
                                              parts.seller, parts.buyer, nullptr, parts.sign,
                                              QStringLiteral("Zmiana ceny"));
                saved = correction.save(false);
            } else {
                StoredCorrection correction(number, doc.number, &after, &before, parts.header,
                                            parts.seller, parts.buyer, nullptr, parts.sign,
                                            QStringLiteral("Zmiana ceny"));
                saved = correction.save(false);
            }
            if (!saved)
                return false;
        }
        return true;
    }

    // Reads a register into rows that keep every rate column apart, where rowsOf would give only
    // the sums. An amount booked under the wrong rate is thus found even when the totals agree.
    QMap<QString, Row> registerRows(const QString &sql, const QVariantList &values,
                                    const char *numberColumn)
    {
        // The order matters: column i is added to bucket i, and the expected rows use the same
        // positions. The seven nets come first, then the four VAT columns.
        static const QStringList columns = {
            QStringLiteral("KWOTA_NETTO_STAWKA_23"), QStringLiteral("KWOTA_NETTO_STAWKA_8"),
            QStringLiteral("KWOTA_NETTO_STAWKA_5"),  QStringLiteral("KWOTA_NETTO_STAWKA_0"),
            QStringLiteral("KWOTA_NETTO_ZWOLNIENIE"), QStringLiteral("KWOTA_NETTO_NIEDOTYCZY"),
            QStringLiteral("KWOTA_NETTO_STAWKA_X"),  QStringLiteral("KWOTA_VAT_STAWKA_23"),
            QStringLiteral("KWOTA_VAT_STAWKA_8"),    QStringLiteral("KWOTA_VAT_STAWKA_5"),
            QStringLiteral("KWOTA_VAT_STAWKA_X")};
        QMap<QString, Row> rows;
        QSqlQuery q(data.module()->mainDatabase());
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        const QSqlRecord record = q.record();
        // Positions are looked up once, before the loop. A column missing from the statement gives
        // -1, whose value reads as zero, so its absence shows as a wrong amount and not as an
        // error.
        std::vector<int> at;
        for (const QString &column : columns)
            at.push_back(record.indexOf(column));
        const int number = record.indexOf(QLatin1String(numberColumn));
        const int date = record.indexOf(QStringLiteral("DATA_WYST"));
        const int gross = record.indexOf(QStringLiteral("KWOTA_BRUTTO"));
        const int vat = record.indexOf(QStringLiteral("KWOTA_VAT"));
        while (q.next()) {
            // Rows with the same number and date are summed into one, so a register that spreads a
            // document over several rows is compared by its sum.
            Row &row = rows[key(q.value(number).toString(), q.value(date).toDate())];
            for (int i = 0; i < figures::Columns; ++i)
                row.buckets[size_t(i)] += ledger::cents(q.value(at[size_t(i)]).toDouble());
            row.gross += ledger::cents(q.value(gross).toDouble());
            row.vat += ledger::cents(q.value(vat).toDouble());
        }
        return rows;
    }

    // Net, VAT and gross of each row of a statement or of the tax book.
    QMap<QString, ledger::Amounts> totals(const QString &sql, const QVariantList &values)
    {
        // Uses the default number column NR_FAKTURY, which the statements read through it must
        // have.
        return rowsOf(sql, values, &ofTotals);
    }

    // Each row element of a written file by its number leaf: its leaves.
    QMap<QString, Leaves> fileRows(const QString &path, const char *element, const char *number,
                                   const QStringList &prefixes, QMap<QString, QString> *control,
                                   const char *controlElement)
    {
        // Keeps only the leaves whose names start with a wanted prefix, so dates and party data
        // stay out of the comparison. The control element is copied whole, and when the file has
        // none, the caller's map stays as it was. That is how check recognises a file without a
        // control.
        QMap<QString, Leaves> rows;
        for (const JpkFileElement &e : readFile(path)) {
            if (e.name == QLatin1String(controlElement))
                *control = e.leaves;
            if (e.name != QLatin1String(element))
                continue;
            Leaves leaves;
            for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                for (const QString &prefix : prefixes) {
                    if (it.key().startsWith(prefix))
                        leaves.insert(it.key(), it.value());
                }
            }
            const QString n = e.leaves.value(QLatin1String(number));
            // A number may appear in one row only. A second row is reported here and then replaces
            // the first in the map.
            EXPECT_FALSE(rows.contains(n)) << n.toStdString();
            rows.insert(n, leaves);
        }
        return rows;
    }

    // Takes the documents by non-const reference because it fills in what was paid on advance and
    // final invoices, which the expected figures need.
    void check(std::vector<Doc> &docs);

    // The months after January the documents stored next are issued in.
    int m_months = 0;

    // The files of the last check, kept for a closer look.
    QMap<QString, Leaves> m_vatSales;
    // Filed invoice rows by currency code and then by document number, over all months read.
    QMap<QString, QMap<QString, Leaves>> m_invoiceFiles;
    // Control values by currency code, kept for January 2017 only.
    QMap<QString, QMap<QString, QString>> m_invoiceControls;
    // Register rows of the sales by number and date, in the form key() builds.
    QMap<QString, Row> m_sales;
};

namespace {

QDate monthOf(const QDate &day)
{
    // The first day stands for the whole month as a map key: 7 January and 17 January both give 1
    // January.
    return QDate(day.year(), day.month(), 1);
}

// The documents a problem text names: the list after its colon.
QStringList namedDocuments(const QString &problem)
{
    // The last colon is taken, so earlier ones in the text do no harm. From "text: A/1, B/2. More"
    // the part after it is "A/1, B/2. More".
    const int colon = problem.lastIndexOf(QLatin1String(": "));
    if (colon < 0)
        return {};
    QString list = problem.mid(colon + 2);
    // Cuts at the first period followed by a space, which leaves "A/1, B/2" of the example. A
    // period inside a number has no space after it and doesn't end the list.
    list.truncate(list.indexOf(QLatin1String(". ")) < 0 ? list.size()
                                                          : list.indexOf(QLatin1String(". ")));
    QStringList names = list.split(QLatin1String(", "));
    // Sorted because the caller sorts its own list too, so the order in the message doesn't
    // matter.
    names.sort();
    return names;
}

} // namespace

// Works in stages: complete the documents with their paid amounts, read every month into maps,
// compare each state of each document, then compare the totals of each month. The third stage also
// sums up the figures the last one needs.
void DocumentFiguresTest::check(std::vector<Doc> &docs)
{
    // The paid amount is read from the database, so this needs stored documents. A final invoice,
    // marked by KONCOWA = 1, also counts what remains to be paid; an advance invoice counts only
    // what was paid.
    for (Doc &doc : docs) {
        if (doc.kind == DocKind::Advance || doc.kind == DocKind::Final)
            doc.paid = ledger::cents(
                    select(QStringLiteral("SELECT WPLACONO + CASE WHEN KONCOWA = 1 THEN POZOSTALO"
                                          " ELSE 0 END FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"),
                           {doc.number})
                            .value(0)
                            .value(0)
                            .toDouble());
    }
    // Every month a document or a correction falls in is read and filed on
    // its own; the currencies each month's sales were issued in.
    QMap<QDate, QSet<QString>> months;
    // A correction can fall in a later month than its document, so each state is entered by its
    // own date. RR and foreign invoices open a month but add no currency, since the invoice file
    // of sales doesn't hold them.
    for (const Doc &doc : docs) {
        for (size_t k = 0; k < doc.states.size(); ++k) {
            QSet<QString> &codes = months[monthOf(doc.on(k))];
            if (doc.kind != DocKind::Rr && doc.kind != DocKind::Foreign)
                codes.insert(QLatin1String(doc.money->code));
        }
    }
    // Each statement this is added to takes the same three values in this order: seller, first
    // day, last day.
    const QString period = QStringLiteral(" WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?");
    // These maps grow over all months. Register keys include the date, while the file maps go by
    // number alone, so document and correction numbers must differ throughout the run.
    QMap<QString, Row> sales;
    QMap<QString, Row> purchases;
    QMap<QString, Row> salesPrinted;
    QMap<QString, Row> purchasesPrinted;
    QMap<QString, ledger::Amounts> salesStatement;
    QMap<QString, ledger::Amounts> purchaseStatement;
    QMap<QString, ledger::Amounts> taxBook;
    QMap<QString, Leaves> vatSales;
    QMap<QString, Leaves> vatPurchases;
    QMap<QDate, QMap<QString, QString>> salesControls;
    QMap<QDate, QMap<QString, QString>> purchaseControls;
    QMap<QDate, QString> problems;
    QMap<QDate, qint64> registerTax;
    QMap<QString, QMap<QString, Leaves>> invoiceFiles;
    QMap<QDate, QMap<QString, QMap<QString, QString>>> invoiceControls;
    // Does the steps of writeMonth for a given period and also hands back the writer's problem
    // text. A problem doesn't stop the file from being saved; each caller decides what text it
    // expects. When an early step fails, the text keeps its former value.
    auto write = [&](IJpkDocument &writer, const QString &path, const QString &code,
                     const QDate &from, const QDate &to, QString *problem) {
        writer.generateHeader(from, to, QStringLiteral("1471"), code);
        Vendor seller;
        if (!seller.load(QStringLiteral("FIRMA"), true) || !writer.generateSubject(seller)
            || !writer.generateContent(QStringLiteral("FIRMA")))
            return false;
        *problem = writer.contentProblem();
        return writer.save(path);
    };
    for (auto month = months.constBegin(); month != months.constEnd(); ++month) {
        const QDate from = month.key();
        // The day before the first of the next month, which is right for months of any length: 1
        // January gives 1 February and then 31 January.
        const QDate to = from.addMonths(1).addDays(-1);
        const std::string when = from.toString(QStringLiteral("yyyy-MM")).toStdString();
        const QVariantList values = {QStringLiteral("FIRMA"), from, to};
        // Held separately before merging, because the output tax is needed for this month alone.
        const QMap<QString, Row> monthSales = registerRows(
                QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN") + period, values,
                "NR_FAKTURY");
        for (const Row &row : monthSales)
            registerTax[from] += row.vat;
        sales.insert(monthSales);
        // In the purchase register the number is read from IDENT, where the sales register has
        // NR_FAKTURY.
        purchases.insert(registerRows(
                QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ZAK_ALL") + period, values,
                "IDENT"));
        // The printout builds its own statement and values. Reading it with the same function
        // gives rows that can be compared with the view's column by column.
        rejestr salesPrintout(0, from, to, QStringLiteral("FIRMA"), QString());
        salesPrinted.insert(
                registerRows(salesPrintout.statement(), salesPrintout.values(), "NR_FAKTURY"));
        rejestr purchasePrintout(1, from, to, QStringLiteral("FIRMA"), QString());
        purchasesPrinted.insert(
                registerRows(purchasePrintout.statement(), purchasePrintout.values(), "IDENT"));
        salesStatement.insert(
                totals(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ALL") + period, values));
        purchaseStatement.insert(
                totals(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAK") + period, values));
        taxBook.insert(rowsOf(
                QStringLiteral("SELECT * FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ? AND "
                               "DATA_WYSTAWIENIA BETWEEN ? AND ?"),
                values, [](const QVariantMap &row) {
                    // Only the net is taken from the tax book. The zeros for VAT and gross are
                    // placeholders and are never compared.
                    return ledger::Amounts{
                            ledger::cents(row.value(QStringLiteral("KWOTA_NETTO")).toDouble()), 0,
                            0};
                }));

        JpkVat vatWriter;
        // Each month writes to the same path, so the file must be read into the maps before the
        // next pass overwrites it.
        const QString vatPath = env.path(QStringLiteral("jpk_vat.xml"));
        // The problem text is only stored here. Whether the month should have one is known after
        // the expected rows are worked out.
        EXPECT_TRUE(write(vatWriter, vatPath, QStringLiteral("PLN"), from, to, &problems[from]))
                << when;
        EXPECT_EQ(validate(vatPath, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(),
                  "")
                << when;
        vatSales.insert(fileRows(vatPath, "SprzedazWiersz", "DowodSprzedazy",
                                 {QStringLiteral("K_")}, &salesControls[from], "SprzedazCtrl"));
        vatPurchases.insert(fileRows(vatPath, "ZakupWiersz", "DowodZakupu",
                                     {QStringLiteral("K_")}, &purchaseControls[from],
                                     "ZakupCtrl"));
        // A file for each currency the month's sales were issued in.
        for (const Money &money : s_monies) {
            const QString code = QLatin1String(money.code);
            // No file is asked for in a currency in which the month has no sales.
            if (!month.value().contains(code))
                continue;
            JpkFa writer;
            const QString path = env.path(QStringLiteral("jpk_fa_%1.xml").arg(code));
            QString problem;
            EXPECT_TRUE(write(writer, path, code, from, to, &problem))
                    << when << ' ' << money.code
                    << errorLines().join(QLatin1Char('\n')).toStdString();
            // Unlike the VAT file, the invoice file must never report a problem, whatever rates
            // the month holds.
            EXPECT_EQ(problem.toStdString(), "") << when << ' ' << money.code;
            EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(),
                      "")
                    << when << ' ' << money.code;
            // P_15 is read beside the net and VAT fields, so the gross of each invoice is compared
            // as well.
            invoiceFiles[code].insert(fileRows(path, "Faktura", "P_2A",
                                               {QStringLiteral("P_13_"), QStringLiteral("P_14_"),
                                                QStringLiteral("P_15")},
                                               &invoiceControls[from][code], "FakturaCtrl"));
        }
    }

    // The expected rows of the files, summed up for their controls, month
    // by month.
    QMap<QDate, qint64> outputTax;
    QMap<QDate, qint64> inputTax;
    // Numbers of sales that carry a rate without a field in the VAT file, by month, to be matched
    // with the names in the problem text.
    QMap<QDate, QStringList> withoutFieldDocs;
    QMap<QDate, QMap<QString, qint64>> invoiceFileGross;
    QMap<QDate, QMap<QString, int>> invoiceFileCount;
    int failures = 0;
    // Counts every failure but prints only the first 20, so one broken view doesn't bury the
    // output. For advance and final invoices it adds the stored header amounts, as their expected
    // figures depend on them.
    auto fail = [&](const Doc &doc, const std::string &what) {
        if (++failures > 20)
            return;
        std::string stored;
        if (doc.kind == DocKind::Advance || doc.kind == DocKind::Final) {
            for (const QVariant &v : select(QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO,"
                                                           " WPLACONO, POZOSTALO FROM FAKTURY_ZAL"
                                                           " WHERE NR_F_ZAL = ?"),
                                            {doc.number})
                                             .value(0))
                stored += ' ' + v.toString().toStdString();
        }
        ADD_FAILURE() << describe(doc) << "\n  " << what
                      << (stored.empty() ? std::string() : "\n  stored" + stored);
    };

    for (const Doc &doc : docs) {
        const bool rr = doc.kind == DocKind::Rr;
        const bool advance = doc.kind == DocKind::Advance || doc.kind == DocKind::Final;
        const bool foreign = doc.kind == DocKind::Foreign;
        const QString code = QLatin1String(doc.money->code);
        // RR invoices are bought from farmers and stand in the purchase register; all other kinds
        // are looked up among the sales.
        const QMap<QString, Row> &reg = rr ? purchases : sales;
        const QMap<QString, Row> &printed = rr ? purchasesPrinted : salesPrinted;
        // Sums the expected rows of the document and its corrections. After the loop this must
        // equal the last state converted to zlotys, which shows that the expected differences
        // themselves close the chain. The booked rows are tied to it by the comparison of each
        // row.
        Buckets chain{};
        for (size_t k = 0; k < doc.states.size(); ++k) {
            const QString number = k == 0 ? doc.number : doc.corrections.at(int(k) - 1);
            const QDate month = monthOf(doc.on(k));
            // An RR correction is listed in the register under its invoice's number with the
            // correction's date. Statements and the tax book list it under its own number, hence
            // the second key.
            const QString at = key(rr ? doc.number : number, doc.on(k));
            const QString byNumber = key(number, doc.on(k));
            const std::string where = number.toStdString() + ": ";
            if (foreign) {
                // Kept apart from the sales: in no register, statement, book or file.
                if (sales.contains(at) || salesStatement.contains(byNumber)
                    || taxBook.contains(byNumber) || vatSales.contains(number)
                    || invoiceFiles[code].contains(number))
                    fail(doc, where + "a foreign invoice is booked");
                // Nothing else applies to a foreign invoice. Skipping here also keeps it out of
                // the expected sums of the month.
                continue;
            }
            const Buckets expected = registerRow(doc, k);
            for (int i = 0; i < figures::Columns; ++i)
                chain[size_t(i)] += expected[size_t(i)];
            const ledger::Amounts total{netOf(expected), vatOf(expected),
                                        netOf(expected) + vatOf(expected)};
            // Without a register row the remaining checks of this state are skipped, and its
            // amounts don't enter the expected file totals. The month's controls can then differ
            // as well, as a consequence of this failure.
            if (!reg.contains(at)) {
                fail(doc, where + "no register row");
                continue;
            }
            const Row row = reg.value(at);
            if (row.buckets != expected)
                fail(doc, where + "register " + show(row.buckets) + "expected " + show(expected));
            // The gross and VAT columns of the row are checked against the row's own rate columns,
            // apart from the check against the expected figures. A row can have correct rates and
            // still carry a wrong total.
            if (row.gross != netOf(row.buckets) + vatOf(row.buckets) || row.vat != vatOf(row.buckets))
                fail(doc, where + "register gross " + std::to_string(row.gross) + " VAT "
                                  + std::to_string(row.vat) + " beside its columns "
                                  + show(row.buckets));
            // A row missing from the printout comes back as a default one and then differs from
            // the register's.
            const Row print = printed.value(at);
            if (print.buckets != row.buckets || print.gross != row.gross || print.vat != row.vat)
                fail(doc, where + "printout " + show(print.buckets) + "beside the register");

            // The statements: invoices, bills, EU invoices and their
            // corrections among the sales, RR invoices among the purchases.
            const bool inSalesStatement = doc.kind == DocKind::Invoice || doc.kind == DocKind::Bill
                    || doc.kind == DocKind::Eu;
            // Export, advance and final invoices aren't compared with a statement. For the others
            // the gross must be net plus VAT as summed from the rates, not a header total
            // converted on its own.
            if (inSalesStatement || rr) {
                const ledger::Amounts stated =
                        (rr ? purchaseStatement : salesStatement).value(byNumber);
                if (!(stated == total))
                    fail(doc, where + "statement net " + std::to_string(stated.net) + " VAT "
                                      + std::to_string(stated.vat) + " gross "
                                      + std::to_string(stated.gross) + ", register net "
                                      + std::to_string(total.net) + " VAT "
                                      + std::to_string(total.vat));
            }
            // The tax book: every document but an advance invoice before its
            // final one and an export; a final invoice at its order's net.
            if (doc.kind != DocKind::Advance && doc.kind != DocKind::Export) {
                // Only the final invoice itself is booked at the net of its whole order. Its
                // corrections, like those of all other kinds, are booked at their own net.
                const qint64 income = k == 0 && doc.kind == DocKind::Final
                        ? netOf(stateInZloty(doc, 0))
                        : total.net;
                if (taxBook.value(byNumber).net != income)
                    fail(doc, where + "tax book " + std::to_string(taxBook.value(byNumber).net)
                                      + " expected " + std::to_string(income));
            }
            // JPK_VAT.
            if (rr) {
                // Purchases from farmers use K_45 for the net and K_46 for the tax. The maps are
                // compared whole, so any further K_ field in the row is a failure too.
                Leaves wanted = {{QStringLiteral("K_45"), text(total.net)},
                                 {QStringLiteral("K_46"), text(total.vat)}};
                inputTax[month] += total.vat;
                if (vatPurchases.value(number) != wanted)
                    fail(doc, where + "JPK_VAT purchase row differs");
            } else {
                // The field a sale goes to depends on its kind: 8 for intra-EU invoices, 12 for
                // exports, 0 for all the rest, including bills and advance invoices.
                const int kind = doc.kind == DocKind::Eu ? 8 : doc.kind == DocKind::Export ? 12 : 0;
                const VatFigures fields = vatRow(doc, k);
                if (withoutField(fields))
                    withoutFieldDocs[month] << number;
                const Leaves wanted = vatFileLeaves(fields, kind);
                // The expected tax is summed from the file's own texts, so it holds what the file
                // can state. A field that isn't written reads as zero. Tax at a rate without a
                // field is left out here but still counted in registerTax.
                for (const char *tax : {"K_16", "K_18", "K_20"})
                    outputTax[month] += ledger::cents(wanted.value(QLatin1String(tax)).toDouble());
                const Leaves filed = vatSales.value(number);
                if (filed != wanted) {
                    std::string got;
                    for (auto it = filed.constBegin(); it != filed.constEnd(); ++it)
                        got += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char(' '))
                                       .toStdString();
                    std::string want;
                    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
                        want += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char(' '))
                                        .toStdString();
                    fail(doc, where + "JPK_VAT " + got + "\n  expected " + want);
                }
                // JPK_FA, in the document's currency.
                const FileFields invoiceFields = fileRow(doc, k);
                const Leaves invoiceWanted = invoiceFileLeaves(invoiceFields);
                const Leaves invoiceFiled = invoiceFiles[code].value(number);
                // Summed by month and currency, because each such pair has a file with its own
                // control values. Corrections enter with their sign and lower the total when the
                // price fell.
                invoiceFileGross[month][code] += ledger::cents(
                        invoiceWanted.value(QStringLiteral("P_15")).toDouble());
                invoiceFileCount[month][code] += 1;
                if (invoiceFiled != invoiceWanted) {
                    std::string got;
                    for (auto it = invoiceFiled.constBegin(); it != invoiceFiled.constEnd(); ++it)
                        got += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char(' '))
                                       .toStdString();
                    std::string want;
                    for (auto it = invoiceWanted.constBegin(); it != invoiceWanted.constEnd();
                         ++it)
                        want += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char(' '))
                                        .toStdString();
                    fail(doc, where + "JPK_FA " + got + "\n  expected " + want);
                }
            }
        }
        // A document and its corrections add up to its last state (an
        // advance invoice's first row holds what was paid on it).
        if (!foreign && !advance && chain != stateInZloty(doc, doc.states.size() - 1))
            fail(doc, "the chain " + show(chain) + "is not its last state "
                              + show(stateInZloty(doc, doc.states.size() - 1)));
    }
    for (auto month = months.constBegin(); month != months.constEnd(); ++month) {
        const QDate from = month.key();
        SCOPED_TRACE(from.toString(QStringLiteral("yyyy-MM")).toStdString());
        const QString declared = salesControls[from].value(QStringLiteral("PodatekNalezny"));
        // When the month's file has no sales control, no output tax may be expected either.
        // Otherwise the declared value must match to the grosz.
        if (salesControls[from].isEmpty()) {
            EXPECT_EQ(outputTax.value(from), 0);
        } else {
            EXPECT_EQ(declared.toStdString(), text(outputTax.value(from)).toStdString());
        }
        // The sales at rates the file has no field for are named, and only
        // they; a month without any declares the register's output tax.
        QStringList withoutFieldHere = withoutFieldDocs.value(from);
        // Brought into the same order as namedDocuments gives.
        withoutFieldHere.sort();
        const QString problem = problems.value(from);
        if (withoutFieldHere.isEmpty()) {
            EXPECT_EQ(problem.toStdString(), "");
            if (!salesControls[from].isEmpty()) {
                // The register's tax can be compared with the declared one only in a month where
                // every rate has a field. Otherwise the register also holds tax that the file
                // leaves out.
                EXPECT_EQ(declared.toStdString(), text(registerTax.value(from)).toStdString());
            }
        } else {
            EXPECT_EQ(namedDocuments(problem), withoutFieldHere) << problem.toStdString();
        }
        // A file without purchases has no purchase control.
        if (purchaseControls[from].isEmpty()) {
            EXPECT_EQ(inputTax.value(from), 0);
        } else {
            EXPECT_EQ(purchaseControls[from].value(QStringLiteral("PodatekNaliczony")).toStdString(),
                      text(inputTax.value(from)).toStdString());
        }
        // The months' currency sets drive this loop, so a currency with a document but no file
        // shows up here: its control is empty and its sum and count are not.
        for (const QString &code : month.value()) {
            EXPECT_EQ(invoiceControls[from][code].value(QStringLiteral("WartoscFaktur")).toStdString(),
                      text(invoiceFileGross[from].value(code)).toStdString())
                    << code.toStdString();
            EXPECT_EQ(invoiceControls[from][code].value(QStringLiteral("LiczbaFaktur")).toInt(),
                      invoiceFileCount[from].value(code))
                    << code.toStdString();
        }
    }
    EXPECT_EQ(failures, 0) << "documents whose figures differ (the first 20 shown above)";
    m_vatSales = vatSales;
    m_invoiceFiles = invoiceFiles;
    // The tests that look closer use January documents, so only that month's controls are kept.
    m_invoiceControls = invoiceControls.value(QDate(2017, 1, 1));
    m_sales = sales;
}

namespace {

// Builds a document by hand in the form the drawn ones have. The currency is held by pointer, so
// it must outlive the document. Corrections are named after the document: R/1/2017 with two states
// gets R/1/2017/K1.
Doc reported(const char *number, DocKind kind, const Money &money, int basis,
             std::vector<State> states)
{
    Doc doc;
    doc.seed = 0;
    doc.kind = kind;
    doc.money = &money;
    doc.basis = basis;
    doc.states = std::move(states);
    doc.number = QLatin1String(number);
    for (size_t k = 1; k < doc.states.size(); ++k)
        doc.corrections << QStringLiteral("%1/K%2").arg(doc.number).arg(k);
    return doc;
}

} // namespace

// Three documents users met: a correction at 7 % filed in the invoice file,
// a euro invoice whose rate columns add up to a grosz more than its
// converted header, and a gross-based euro invoice corrected in its 8 % line
// alone.
TEST_F(DocumentFiguresTest, reportedDocumentsBookEveryRateOnceInEveryViewAndFile)
{
    const Money &zloty = s_monies[0];
    const Money &euro = s_monies[1];
    // One piece at a price in hundredths: line("7", 5000) is a single item at 50.00.
    const auto line = [](const char *rate, qint64 price) {
        return Line{QLatin1String(rate), 1, price};
    };
    // R/2 shows the odd grosz. Its nets 100.02, 50.05 and 20.03 at 4.3012 give 430.21, 215.28 and
    // 86.15, together 731.64, while their sum 170.10 converted at once gives 731.63. Its
    // correction also changes the quote to 4.2000, so even the rates whose lines stay the same get
    // a difference in zlotys.
    std::vector<Doc> docs = {
        reported("R/1/2017", DocKind::Invoice, zloty, 0,
                 {{{line("23", 10000), line("7", 10000)}, 10000},
                  {{line("23", 10000), line("7", 5000)}, 10000}}),
        reported("R/2/2017", DocKind::Invoice, euro, 0,
                 {{{line("23", 10002), line("8", 5005), line("5", 2003)}, 43012},
                  {{line("23", 9002), line("8", 5005), line("5", 2003)}, 42000}}),
        reported("R/3/2017", DocKind::Invoice, euro, 1,
                 {{{line("23", 10002), line("8", 5000)}, 43012},
                  {{line("23", 10002), line("8", 4000)}, 43012}}),
    };
    for (const Doc &doc : docs)
        ASSERT_TRUE(store(doc)) << describe(doc);
    check(docs);

    // 100 at 7 % corrected to 50: -50,00 net and -3,50 VAT at the 7 % field.
    const Leaves correction = m_invoiceFiles[QStringLiteral("PLN")].value(
            QStringLiteral("R/1/2017/K1"));
    EXPECT_EQ(correction.value(QStringLiteral("P_13_2")).toStdString(), "-50.00");
    EXPECT_EQ(correction.value(QStringLiteral("P_14_2")).toStdString(), "-3.50");
    EXPECT_EQ(correction.value(QStringLiteral("P_15")).toStdString(), "-53.50");
    // The document is 100.00 + 23.00 at 23 % and 100.00 + 7.00 at 7 %, gross 230.00. With the
    // correction of -53.50 the file's control gives 176.50.
    EXPECT_EQ(m_invoiceControls[QStringLiteral("PLN")]
                      .value(QStringLiteral("WartoscFaktur"))
                      .toStdString(),
              "176.50");
    // 430,21 + 215,28 + 86,15 net and 98,93 + 17,20 + 4,30 VAT.
    EXPECT_EQ(m_sales.value(key(QStringLiteral("R/2/2017"), issuedOn(0))).gross, 85207);
    // The 23 % line was not touched: nothing at 23 % in the correction.
    const Row untouched = m_sales.value(key(QStringLiteral("R/3/2017/K1"), issuedOn(1)));
    // The quote is the same in both states, so the 23 % amounts before and after cancel exactly.
    // Had the quote changed, a difference would remain here.
    EXPECT_EQ(untouched.buckets[N23], 0);
    EXPECT_EQ(untouched.buckets[V23], 0);
    // A zero amount leaves the field out of the file altogether, so the test asks for the absence
    // of K_19 and not for a zero.
    EXPECT_FALSE(m_vatSales.value(QStringLiteral("R/3/2017/K1")).contains(QStringLiteral("K_19")));
}

// A euro invoice at 4,4950: 100,01 at 23 % is 449,544950 zł, booked 449,54
// (a product brought to four places first, 449,5450, would go a grosz up),
// and a purchase of 180,01 at the same quote, 809,14495 zł, booked 809,14.
// Every register, statement, the tax book and JPK_VAT give those figures.
TEST_F(DocumentFiguresTest, eachRateIsConvertedOnceInEveryViewAndFile)
{
    const Money &euro = s_monies[1];
    // One state only, so there is no correction. The net of 100.01 times 4.4950 falls just under
    // half a grosz, where rounding twice and rounding once differ.
    std::vector<Doc> docs = {reported("E/1/2017", DocKind::Invoice, euro, 0,
                                      {{{Line{QStringLiteral("23"), 1, 10001},
                                         Line{QStringLiteral("8"), 1, 5000}},
                                        44950}})};
    ASSERT_TRUE(store(docs.front())) << describe(docs.front());
    check(docs);
    const Row sale = m_sales.value(key(QStringLiteral("E/1/2017"), issuedOn(0)));
    // 449,54 + 103,39 (23,00 VAT) + 224,75 + 17,98 (4,00 VAT).
    EXPECT_EQ(sale.buckets[N23], 44954);
    // The VAT in euros is 23.0023, rounded to 23.00. Times 4.4950 that is 103.385, exactly half a
    // grosz, and is booked as 103.39.
    EXPECT_EQ(sale.buckets[V23], 10339);
    EXPECT_EQ(sale.buckets[N8], 22475);
    // The gross is the sum of the four rounded amounts: 449.54 + 103.39 + 224.75 + 17.98 = 795.66.
    EXPECT_EQ(sale.gross, 79566);
    EXPECT_EQ(m_vatSales.value(QStringLiteral("E/1/2017")).value(QStringLiteral("K_19")).toStdString(),
              "449.54");

    {
        // The purchase is built here directly, since store has no case for it. The block releases
        // the parts once the purchase is saved and before anything is read.
        Parts parts(QStringLiteral("ACME"), issuedOn(0));
        documentItems items;
        items.types().kind = 11;
        items.setCalculationBasis(0);
        items.getCurrency().setCode(QStringLiteral("EUR"));
        items.getCurrency().setRate(4.4950);
        items.getCurrency().setMultiplier(1);
        Iitem *item = items.newLine();
        item->setNazwa(QStringLiteral("Towar"));
        item->setJm(QStringLiteral("szt."));
        item->setIlosc(1);
        // 180.01 times 4.4950 is 809.14495. Rounded first to four places it would be 809.1450 and
        // then 809.15, so this price tells the two ways apart.
        item->setNettoJedn(180.01);
        item->setVat(QStringLiteral("23"));
        items.addLine(item);
        items.buildVatRates(false);
        fakturaZak document(QStringLiteral("Z/1/2017"), &items, parts.seller, parts.buyer,
                            parts.header);
        ASSERT_TRUE(document.save(false));
    }
    const QVariantList month = {QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31)};
    // Expects exactly one row in January and answers its amount in grosze. With no row it answers
    // -1, which equals none of the expected amounts, so the caller's check fails too instead of
    // reading past the list.
    auto amount = [&](const QString &sql) {
        const QList<QVariantList> rows = select(sql, month);
        EXPECT_EQ(rows.size(), 1) << sql.toStdString();
        return rows.isEmpty() ? -1 : ledger::cents(rows.front().value(0).toDouble());
    };
    EXPECT_EQ(amount(QStringLiteral("SELECT KWOTA_NETTO_STAWKA_23 FROM V_REJESTR_FAKTUR_ZAK_ALL"
                                    " WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?")),
              80914);
    EXPECT_EQ(amount(QStringLiteral("SELECT KWOTA_NETTO FROM V_ZESTAWIENIE_FAKTUR_ZAK"
                                    " WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?")),
              80914);
    // The tax book holds the sale of this test as well, so the number is named to get the purchase
    // alone. The two purchase views above need no such filter.
    EXPECT_EQ(amount(QStringLiteral("SELECT KWOTA_NETTO FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ?"
                                    " AND DATA_WYSTAWIENIA BETWEEN ? AND ?"
                                    " AND NR_FAKTURY = 'Z/1/2017'")),
              80914);
    JpkVat vatWriter;
    const QString vatPath = env.path(QStringLiteral("jpk_vat_purchase.xml"));
    ASSERT_TRUE(writeMonth(vatWriter, vatPath, QStringLiteral("PLN")));
    // fileRows needs a place for the control, though this test doesn't look at it.
    QMap<QString, QString> control;
    const QMap<QString, Leaves> purchases = fileRows(
            vatPath, "ZakupWiersz", "DowodZakupu", {QStringLiteral("K_")}, &control, "ZakupCtrl");
    EXPECT_EQ(purchases.value(QStringLiteral("Z/1/2017")).value(QStringLiteral("K_45")).toStdString(),
              "809.14");
}

namespace {

// The log lines of the schema statements, for a failure's message.
class KeptLog : public ILogging
{
public:
    // Errors and debug lines go into one list in the order they came, so a failure message shows
    // the statements that led up to the error.
    void error(const QString &text) override { lines << text; }
    void debug(const QString &text) override { lines << text; }

    QStringList lines;
};

// Every row of a statement, each as a line of its values (amounts to four
// places), the lines sorted: what a reader of the view gets, in any order.
QStringList rowTexts(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            const int type = v.typeId();
            // Numbers of the three listed types are all written with four places: an integer 100
            // and a double 100.0 both give 100.0000. A view that returns another of these types
            // after the upgrade still compares equal, and a NULL stays different from an empty
            // text.
            cells << (v.isNull() ? QStringLiteral("NULL")
                      : type == QMetaType::Double || type == QMetaType::LongLong
                                      || type == QMetaType::Int
                              ? QString::number(v.toDouble(), 'f', 4)
                              : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    // The statements have no ORDER BY, so the order of rows may change between reads. Sorting
    // makes the lists comparable and still keeps duplicates.
    rows.sort();
    return rows;
}

} // namespace

// A database of the version before the figures were stored, filled through
// the program's own document classes with every kind of document across
// three months (invoices, bills, intra-EU, export and foreign invoices,
// advance and final invoices, RR invoices, corrections of each and
// purchases, in four currencies at quotes with four places), is upgraded:
// every month's registers, statements, tax book, JPK_VAT and JPK_FA in
// each currency are the same to the grosz after the upgrade as before it.
TEST_F(DocumentFiguresTest, anUpgradeKeepsEveryMonthsRegistersTaxBookAndFilesAsBooked)
{
    // The plan is to fill the database, turn it into one of the earlier version, read everything,
    // upgrade it and read everything again. Nothing here is compared with computed figures; the
    // first reading is the measure for the second.
    std::vector<Doc> docs;
    for (int i = 0; i < 90; ++i) {
        // Must be set before store, which adds it to every date of the document and its
        // corrections. The 90 documents are shared out evenly, 30 to each offset.
        m_months = i % 3;
        // The seed depends on the index alone, so a failure can be repeated with the same
        // document.
        docs.push_back(generate(20260117 + quint32(i), i));
        ASSERT_TRUE(store(docs.back())) << describe(docs.back());
    }
    // Six purchases, two for each month offset. Net and gross basis alternate, and the currencies
    // go round the first four of the table.
    for (int i = 0; i < 6; ++i) {
        Parts parts(QStringLiteral("ACME"), issuedOn(0).addMonths(i % 3));
        documentItems items;
        items.types().kind = 11;
        items.setCalculationBasis(i % 2);
        items.getCurrency().setCode(QLatin1String(s_monies[i % 4].code));
        // Each purchase gets a quote of its own, in ten-thousandths: for i = 3 it is 3711 above
        // the currency's low quote, that is 0.3711 higher.
        items.getCurrency().setRate(double(s_monies[i % 4].lowQuote + 1237 * i) / 10000);
        items.getCurrency().setMultiplier(s_monies[i % 4].units);
        // The first three rates have register columns of their own. The fourth, 7, has none, so
        // the purchases also cover a rate outside those columns.
        for (const char *rate : {"23", "8", "5", "7"}) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(1 + i);
            // The price set has to match the basis chosen above. For i = 2 that is 206.75 net for
            // each of three pieces.
            if (i % 2 == 0)
                item->setNettoJedn(180.01 + 13.37 * i);
            else
                item->setBruttoJedn(599.09 + 7.77 * i);
            item->setVat(QLatin1String(rate));
            items.addLine(item);
        }
        items.buildVatRates(false);
        fakturaZak document(QStringLiteral("Z/%1/2017").arg(i + 1), &items, parts.seller,
                            parts.buyer, parts.header);
        ASSERT_TRUE(document.save(false));
    }
    QSqlDatabase db = data.module()->mainDatabase();

    // The database as the earlier version left it, a state no road of this
    // version makes, so it is made by raw statements: no stored figures and
    // no record of their one-time filling, the earlier version's views (kept
    // as that version made them) and its version number. (The empty table
    // and its upkeep stay; nothing is saved until the upgrade has run.)
    // Whatever the module's reads left open ends first: the statements below
    // run in transactions of their own.
    db.commit();
    {
        // The log and the connection live only in this block, so the reading that follows doesn't
        // share them.
        KeptLog log;
        SchemaConnection connection(db, log);
        // The views are dropped first, because the kept ones are created under names that may
        // still be taken.
        dropAllViews(connection);
        // Without this the upgrade would find figures already stored, and the test couldn't show
        // that it fills them from the documents.
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM KWOTY_DOKUMENTOW"), false,
                                          true))
                << log.lines.join('\n').toStdString();
        QFile file(QStringLiteral(KORTUM_JPK_TEST_DATA "/views-144.sql"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        int made = 0;
        // The file separates its views with a marker line of its own, so a semicolon within a view
        // doesn't split it.
        for (QString statement : text.split(QStringLiteral("\n-- end of view\n"))) {
            // Takes the comment lines off the front of each piece, one at a time, until the
            // statement itself comes first.
            while (statement.startsWith(QLatin1String("--")))
                statement = statement.mid(statement.indexOf(QLatin1Char('\n')) + 1);
            // What is left after the last marker holds no statement and is skipped, so it isn't
            // counted either.
            if (statement.trimmed().isEmpty())
                continue;
            ASSERT_TRUE(connection.execSql(statement)) << log.lines.join('\n').toStdString();
            ++made;
        }
        // A fixed count catches a kept file that was cut short or whose markers no longer split it
        // as expected.
        EXPECT_EQ(made, 38);
        // The audit files also read the other rates' split and the invoice file's
        // lines in their order, views that came after those kept above and read
        // the lines, not the booked figures: the split as the earlier version made
        // it (a correction measured against the one it names), the lines as this
        // version makes them.
        QFile split(QStringLiteral(KORTUM_JPK_TEST_DATA "/other-rates-148.sql"));
        ASSERT_TRUE(split.open(QIODevice::ReadOnly));
        QString splitView = QString::fromUtf8(split.readAll());
        while (splitView.startsWith(QLatin1String("--")))
            splitView = splitView.mid(splitView.indexOf(QLatin1Char('\n')) + 1);
        ASSERT_TRUE(connection.execSql(splitView)) << log.lines.join('\n').toStdString();
        // The view must go before it can be created again with this version's text.
        ASSERT_TRUE(connection.execSql(QStringLiteral("DROP VIEW V_JPK_FA_POSITIONS")))
                << log.lines.join('\n').toStdString();
        ASSERT_TRUE(connection.execSql(JpkViews::positions()))
                << log.lines.join('\n').toStdString();
        // With these records gone the one-time filling counts as not yet done, so the upgrade runs
        // it again.
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM MIGRACJE"), false, true));
        // The version number comes last in the block, after the views and tables match it. It is
        // where the upgrade below starts from.
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = 144"),
                                          true, true));
    }

    // Reads all books of the three months into texts under keys such as "1 V_PKPIR" or "2 JPK_FA
    // EUR". The same function runs before and after the upgrade, so any difference comes from the
    // data or the views.
    auto everything = [&] {
        QMap<QString, QStringList> books;
        for (int month = 0; month < 3; ++month) {
            const QDate from = QDate(2017, 1, 1).addMonths(month);
            const QDate to = from.addMonths(1).addDays(-1);
            const QVariantList period = {QStringLiteral("FIRMA"), from, to};
            const QString where = QStringLiteral(" WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?");
            const QString m = QString::number(month + 1) + QLatin1Char(' ');
            for (const char *view : {"V_REJESTR_FAKTUR_ALL_SUMAN", "V_REJESTR_FAKTUR_ZAK_ALL",
                                     "V_ZESTAWIENIE_FAKTUR_ALL", "V_ZESTAWIENIE_FAKTUR_ZAK"})
                books[m + QLatin1String(view)] = rowTexts(
                        db, QStringLiteral("SELECT * FROM ") + QLatin1String(view) + where, period);
            books[m + QStringLiteral("V_PKPIR")] = rowTexts(
                    db,
                    QStringLiteral("SELECT * FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ? AND "
                                   "DATA_WYSTAWIENIA BETWEEN ? AND ?"),
                    period);
            // Writes one audit file and keeps its elements as texts. They stay in file order,
            // unlike the rows of the views, so a changed order of rows in the file is a difference
            // too.
            auto file = [&](IJpkDocument &writer, const QString &code, const char *name) {
                const QString path = env.path(QStringLiteral("%1-%2-%3.xml")
                                                      .arg(QLatin1String(name), code)
                                                      .arg(month));
                writer.generateHeader(from, to, QStringLiteral("1471"), code);
                Vendor seller;
                EXPECT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
                EXPECT_TRUE(writer.generateSubject(seller));
                EXPECT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
                EXPECT_TRUE(writer.save(path));
                QStringList elements;
                for (const JpkFileElement &e : readFile(path)) {
                    QStringList leaves;
                    for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                        // The creation time differs between the two readings, so this leaf alone
                        // is left out.
                        if (it.key() != QLatin1String("DataWytworzeniaJPK"))
                            leaves << it.key() + QLatin1Char('=') + it.value();
                    }
                    elements << e.name + QLatin1Char(' ') + leaves.join(QLatin1Char(' '));
                }
                books[m + QLatin1String(name) + QLatin1Char(' ') + code] = elements;
            };
            JpkVat vat;
            file(vat, QStringLiteral("PLN"), "JPK_VAT");
            // All currencies are written for every month here, including those in which the month
            // may have no sales.
            for (const Money &money : s_monies) {
                JpkFa invoices;
                file(invoices, QLatin1String(money.code), "JPK_FA");
            }
        }
        return books;
    };
    // Must be read before the upgrade, while the earlier version's views are still in place.
    const QMap<QString, QStringList> before = everything();
    // Counts what was read, so that the test can't pass by comparing empty books. The limit is
    // checked at the end.
    int rows = 0;
    for (const QStringList &book : before)
        rows += int(book.size());
    // Something in every month's register, tax book and file.
    for (int month = 1; month <= 3; ++month) {
        EXPECT_FALSE(before.value(QStringLiteral("%1 V_REJESTR_FAKTUR_ALL_SUMAN").arg(month)).isEmpty());
        EXPECT_FALSE(before.value(QStringLiteral("%1 V_REJESTR_FAKTUR_ZAK_ALL").arg(month)).isEmpty());
        EXPECT_FALSE(before.value(QStringLiteral("%1 V_PKPIR").arg(month)).isEmpty());
    }

    {
        // A new connection and log, so a failure message holds only the lines of the upgrade.
        KeptLog log;
        SchemaConnection connection(db, log);
        ASSERT_TRUE(updateDatabase(connection, nullptr, nullptr, upgradeSteps()))
                << log.lines.join('\n').toStdString();
    }
    // Shows that the upgrade went all the way to this version and didn't stop at a step between.
    EXPECT_EQ(select(QStringLiteral("SELECT VERSION FROM VERSION")).value(0).value(0).toInt(),
              MainSchema::currentVersion);
    // The table was emptied above, so these rows come from the upgrade. There must be more of them
    // than the 90 drawn documents, as corrections and purchases are stored beside them.
    EXPECT_GT(select(QStringLiteral("SELECT COUNT(*) FROM KWOTY_DOKUMENTOW")).value(0).value(0).toInt(),
              90);
    const QMap<QString, QStringList> after = everything();
    // The keys are compared first, so a book that exists on only one side is reported as such.
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const QStringList now = after.value(it.key());
        // The key in the message names the month and the view or file that changed.
        EXPECT_EQ(now, it.value()) << it.key().toStdString();
    }
    EXPECT_GT(rows, 200);
}
