#include "correctionledgerfixture.h"
#include "lawfigures.h"
#include "../printing/pdftext.h"

#include <documents/fakturazak.h>
#include <issuing/kinds/eudocuments.h>
#include <issuing/kinds/foreigninvoicedocument.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <iostream>

// 5 000 documents drawn from a fixed seed, each stored through the document
// classes the issuing tab saves with, and every figure of each worked out
// by the law (lawfigures.h), apart from the program: invoices, bills,
// intra-EU and export invoices (some with Polish rates beside their 0 %
// supply), advance invoices paid in part and final invoices, RR invoices,
// purchase invoices and foreign invoices, at every rate of the rate table,
// the VAT cell and 22 %, on both bases, in złoty, euro, forint and yen per
// 100, quantities and unit prices with up to four places, issued across
// 2017 and corrected (up to three times, at other quotes) in the same month
// or the next two. For each document: the tab after "Popraw dokument" (its
// lines' unit prices and values, its totals), the stored header, the
// register row and its printout, the statements, the tax book, JPK_VAT and
// JPK_FA of every month, each month filed and compared.

namespace {

using namespace law;
using ledger::Parts;
using ledger::StoredCorrection;
using ledger::StoredInvoice;
using ledger::StoredRrCorrection;
using ledger::StoredRrInvoice;

// A figure as a reader gives it (a double of a NUMERIC column, a shown
// text) in grosze.
Int grosze(double value)
{
    return std::llround(value * 100);
}

// A shown amount ("1 234,56", "-0,5") in grosze; -1 for an unreadable one.
Int shownGrosze(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::llround(value * 100) : -1;
}

QDate monthOf(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

// The documents a problem text names: the list after its colon.
QStringList namedDocuments(const QString &problem)
{
    const int colon = int(problem.lastIndexOf(QLatin1String(": ")));
    if (colon < 0)
        return {};
    QString list = problem.mid(colon + 2);
    const int stop = int(list.indexOf(QLatin1String(". ")));
    if (stop >= 0)
        list.truncate(stop);
    QStringList names = list.split(QLatin1String(", "));
    names.sort();
    return names;
}

struct Row
{
    Buckets buckets{};
    Int gross = 0;
    Int vat = 0;
};

} // namespace

class DocumentLaw : public CorrectionLedgerTest, public ::testing::WithParamInterface<int>
{
protected:
    static constexpr int s_perCase = 50;
    static constexpr quint32 s_seed = 20260201;

    void SetUp() override
    {
        CorrectionLedgerTest::SetUp();
        openTab(ledger::Kind::Invoice);
    }

    static int kindCode(law::Kind kind)
    {
        switch (kind) {
        case law::Kind::Bill: return 4;
        case law::Kind::Eu: return 8;
        case law::Kind::Export: return 12;
        case law::Kind::Advance:
        case law::Kind::Final: return 6;
        case law::Kind::Rr: return 32;
        case law::Kind::Foreign: return 31;
        case law::Kind::Purchase: return 11;
        default: return 0;
        }
    }

    void fill(documentItems &items, const Doc &doc, size_t k, int kind)
    {
        items.types().kind = qint16(kind);
        items.types().printLanguage = 1;
        items.setCalculationBasis(doc.basis);
        currency &money = items.getCurrency();
        money.setCode(QLatin1String(doc.currency->code));
        money.setRate(double(doc.states[k].quote) / 10000);
        money.setMultiplier(doc.currency->units);
        for (const Line &l : doc.states[k].lines) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(double(l.quantity) / 10000);
            if (doc.basis == 0)
                item->setNettoJedn(double(l.price) / 10000);
            else
                item->setBruttoJedn(double(l.price) / 10000);
            item->setVat(l.rate);
            items.addLine(item);
        }
        items.buildVatRates(false);
    }

    bool store(const Doc &doc)
    {
        const QString party = doc.kind == law::Kind::Rr ? QStringLiteral("ROLNIK")
                                                        : QStringLiteral("ACME");
        {
            Parts parts(party, doc.states[0].day);
            documentItems items;
            fill(items, doc, 0, kindCode(doc.kind));
            bool saved = false;
            switch (doc.kind) {
            case law::Kind::Invoice:
            case law::Kind::Bill:
            case law::Kind::Eu: {
                items.setRemaining(items.grossTotal(false));
                StoredInvoice document(doc.number, &items, parts.seller, parts.buyer, parts.sign,
                                       parts.header, nullptr, false);
                saved = document.save(false);
                break;
            }
            case law::Kind::Export: {
                ExportInvoiceDocument document(doc.number, &items, parts.seller, parts.buyer,
                                               parts.sign, parts.header, nullptr, QString(),
                                               QString());
                saved = document.save(false);
                break;
            }
            case law::Kind::Foreign: {
                ForeignInvoiceDocument document(doc.number, &items, parts.seller, parts.buyer,
                                                parts.sign, parts.header);
                saved = document.save(false);
                break;
            }
            case law::Kind::Rr: {
                items.setRemaining(items.grossTotal(false));
                StoredRrInvoice document(doc.number, &items, parts.seller, parts.buyer,
                                         parts.header);
                saved = document.save(false);
                break;
            }
            case law::Kind::Purchase: {
                fakturaZak document(doc.number, &items, parts.seller, parts.buyer, parts.header);
                saved = document.save(false);
                break;
            }
            case law::Kind::Advance:
            case law::Kind::Final: {
                const bool final = doc.kind == law::Kind::Final;
                const Int gross = total(rateFigures(doc.states[0], doc.basis)).gross();
                items.types().advanceStage = final ? 2 : 0;
                items.setPaid(final ? 0 : double(doc.paid) / 100);
                items.setRemaining(double(final ? gross : gross - doc.paid) / 100);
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
        const bool advance = doc.kind == law::Kind::Advance || doc.kind == law::Kind::Final;
        const int target = doc.kind == law::Kind::Rr ? 3 : advance ? 2 : 1;
        const int kind = advance ? 0 : kindCode(doc.kind);
        for (size_t k = 1; k < doc.states.size(); ++k) {
            Parts parts(party, doc.states[k].day);
            documentItems after;
            documentItems before;
            fill(after, doc, k, kind);
            fill(before, doc, k - 1, kind);
            for (documentItems *items : {&after, &before})
                items->types().correctionTarget = qint16(target);
            const QString &number = doc.corrections.at(int(k) - 1);
            bool saved = false;
            if (doc.kind == law::Kind::Rr) {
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
        if (doc.unlinked) {
            // The shape earlier versions stored, which no road of this one
            // makes: the corrections without the link to the one before.
            QSqlQuery q(data.module()->mainDatabase());
            if (!q.prepare(QStringLiteral("UPDATE %1 SET NR_KOREKTY_POPRZ = NULL WHERE NR_FAKTURY = ?")
                                   .arg(doc.kind == law::Kind::Rr ? QStringLiteral("FAKTURY_KORYG_RR")
                                                                  : QStringLiteral("FAKTURY_KORYG"))))
                return false;
            q.addBindValue(doc.number);
            if (!q.exec())
                return false;
        }
        return true;
    }

    QMap<QString, Row> registerRows(const QString &sql, const QVariantList &values,
                                    const char *numberColumn)
    {
        static const char *columns[] = {
                "KWOTA_NETTO_STAWKA_23", "KWOTA_NETTO_STAWKA_8", "KWOTA_NETTO_STAWKA_5",
                "KWOTA_NETTO_STAWKA_0",  "KWOTA_NETTO_ZWOLNIENIE", "KWOTA_NETTO_NIEDOTYCZY",
                "KWOTA_NETTO_STAWKA_X",  "KWOTA_VAT_STAWKA_23",  "KWOTA_VAT_STAWKA_8",
                "KWOTA_VAT_STAWKA_5",    "KWOTA_VAT_STAWKA_X"};
        QMap<QString, Row> rows;
        QSqlQuery q(data.module()->mainDatabase());
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        const QSqlRecord record = q.record();
        std::vector<int> at;
        for (const char *column : columns)
            at.push_back(record.indexOf(QLatin1String(column)));
        const int number = record.indexOf(QLatin1String(numberColumn));
        const int date = record.indexOf(QStringLiteral("DATA_WYST"));
        const int gross = record.indexOf(QStringLiteral("KWOTA_BRUTTO"));
        const int vat = record.indexOf(QStringLiteral("KWOTA_VAT"));
        while (q.next()) {
            Row &row = rows[key(q.value(number).toString(), q.value(date).toDate())];
            for (int i = 0; i < Columns; ++i)
                row.buckets[size_t(i)] += grosze(q.value(at[size_t(i)]).toDouble());
            row.gross += grosze(q.value(gross).toDouble());
            row.vat += grosze(q.value(vat).toDouble());
        }
        return rows;
    }

    QMap<QString, Leaves> fileRows(const QString &path, const char *element, const char *number,
                                   const QStringList &prefixes, QMap<QString, QString> *control,
                                   const char *controlElement)
    {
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
                        leaves[it.key()] = it.value();
                }
            }
            const QString n = e.leaves.value(QLatin1String(number));
            EXPECT_FALSE(rows.contains(n)) << n.toStdString();
            rows.insert(n, leaves);
        }
        return rows;
    }

    // The document loaded back with "Popraw dokument": what the tab shows
    // against the law's figures; empty when they agree.
    std::string tabDiffers(const Doc &doc)
    {
        bool loaded = false;
        switch (doc.kind) {
        case law::Kind::Invoice:
        case law::Kind::Bill:
        case law::Kind::Eu: loaded = loader->loadInvoice(doc.number); break;
        case law::Kind::Export:
            // The export header keeps no basis: whatever basis the tab was left
            // on, the export is read back on the net basis it was issued on.
            tab->calculationBasisChanged(QStringLiteral("brutto"));
            loaded = loader->loadExport(doc.number);
            break;
        case law::Kind::Advance:
        case law::Kind::Final: loaded = loader->loadAdvance(doc.number); break;
        default: return std::string();
        }
        if (!loaded)
            return "not loaded";
        std::ostringstream out;
        const State &state = doc.states[0];
        const Figure whole = total(rateFigures(state, doc.basis));
        const IssuingTotals &shown = tab->totals();
        auto compare = [&](const char *what, const QString &text, Int expected) {
            if (shownGrosze(text) != expected)
                out << what << ' ' << text.toStdString() << " expected "
                    << dotted(expected).toStdString() << "; ";
        };
        compare("net", shown.net, whole.net);
        compare("VAT", shown.vat, whole.vat);
        compare("gross", shown.gross, whole.gross());
        const RowStore &lines = tab->positions();
        if (lines.rowCount() != int(state.lines.size())) {
            out << lines.rowCount() << " lines; ";
        } else {
            const QString value = doc.basis == 0 ? QStringLiteral("NETTO") : QStringLiteral("BRUTTO");
            const QString unit = doc.basis == 0 ? QStringLiteral("NETTO_JEDN")
                                                : QStringLiteral("BRUTTO_JEDN");
            for (int i = 0; i < lines.rowCount(); ++i) {
                const Line &l = state.lines[size_t(i)];
                const Int price = std::llround(lines.value(i, unit).toDouble() * 10000);
                if (price != l.price)
                    out << "line " << i + 1 << " unit price "
                        << lines.value(i, unit).toString().toStdString() << " expected "
                        << decimalText(l.price).toStdString() << "; ";
                if (grosze(lines.value(i, value).toDouble()) != lineValue(l))
                    out << "line " << i + 1 << " value "
                        << lines.value(i, value).toString().toStdString() << " expected "
                        << dotted(lineValue(l)).toStdString() << "; ";
            }
        }
        if (printed(doc))
            out << printoutDiffers(doc, printout());
        actions->newDocument();
        return out.str();
    }

    static bool printed(const Doc &doc)
    {
        return doc.kind == law::Kind::Invoice || doc.kind == law::Kind::Bill
               || doc.kind == law::Kind::Eu;
    }

    // The loaded document printed to PDF by the tab's "PDF" road (without
    // saving it again): the text of the file, which is removed.
    QString printout()
    {
        if (!actions->runDocumentAction(ActionPdf))
            return QStringLiteral("<not printed>");
        const QStringList files = QDir(env.root()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (files.size() != 1)
            return QStringLiteral("<%1 files>").arg(files.size());
        const QString text = pdfText(env.path(files.first()));
        QFile::remove(env.path(files.first()));
        return text;
    }

    // The figures the printout must show: each line's unit price to the
    // grosz and its value where the line states them as typed (the basis'
    // price and value on an invoice; on a bill, which prints gross, on the
    // gross basis), each rate's net, VAT and gross on an invoice, the total
    // and "Do zapłaty" in the document's currency; empty when all are there.
    static std::string printoutDiffers(const Doc &doc, const QString &printedText)
    {
        const QString text = printedText.simplified();
        std::ostringstream out;
        // A figure stands on its own: after no digit, or after a space that
        // follows no digit or ends another decimal (the columns of the
        // lines come one space apart, a long quantity wrapped before the
        // price), and before no digit.
        auto shows = [&](const QString &figure) {
            return text.contains(QRegularExpression(
                    QStringLiteral("(?:^|(?<=[^0-9 ,])|(?<=[^0-9 ,] )|(?<=,[0-9] )|(?<=,[0-9]{2} )|(?<=,[0-9]{3} )|(?<=,[0-9]{4} ))%1(?![0-9])")
                            .arg(QRegularExpression::escape(figure))));
        };
        auto expect = [&](const char *what, Int grosze) {
            if (!shows(shownAmount(grosze)))
                out << "printout without " << what << ' ' << shownAmount(grosze).toStdString() << "; ";
        };
        const State &state = doc.states[0];
        const bool bill = doc.kind == law::Kind::Bill;
        if (!bill || doc.basis == 1) {
            for (const Line &l : state.lines) {
                if (!bill && doc.basis == 0)
                    expect("the unit price", divide(l.price, 100));
                if (bill)
                    expect("the unit price", divide(l.price, 100));
                expect("the line value", lineValue(l));
            }
        }
        const std::map<QString, Figure> rates = rateFigures(state, doc.basis);
        if (!bill) {
            for (const auto &[rate, f] : rates) {
                expect("a rate's net", f.net);
                expect("a rate's VAT", f.vat);
                expect("a rate's gross", f.gross());
            }
        }
        const Int gross = total(rates).gross();
        expect("the total", gross);
        const QString code = doc.currency->units == 1 && QLatin1String(doc.currency->code)
                                     == QLatin1String("PLN")
                ? QStringLiteral("zł")
                : QLatin1String(doc.currency->code);
        if (!text.contains(QRegularExpression(
                    QStringLiteral("Do zapłaty:(?: Total Due:)? %1 %2")
                            .arg(QRegularExpression::escape(shownAmount(gross)), code))))
            out << "printout without \"Do zapłaty: " << shownAmount(gross).toStdString() << ' '
                << code.toStdString() << "\"; ";
        return out.str();
    }

    // The stored header's net, VAT and gross in the document's currency
    // against the law's; empty when they agree.
    std::string headerDiffers(const Doc &doc)
    {
        QString sql;
        switch (doc.kind) {
        case law::Kind::Invoice:
        case law::Kind::Bill:
        case law::Kind::Eu:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY WHERE NR_FAKTURY = ?");
            break;
        case law::Kind::Export:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_EXPO WHERE NR_F_EXPO = ?");
            break;
        case law::Kind::Advance:
        case law::Kind::Final:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?");
            break;
        case law::Kind::Rr:
        case law::Kind::Purchase:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM ZAKUPOWE WHERE NR_FAKTURY = ?");
            break;
        default: return std::string();
        }
        const QList<QVariantList> rows = select(sql, {doc.number});
        if (rows.size() != 1)
            return "no stored header";
        const Figure whole = total(rateFigures(doc.states[0], doc.basis));
        const Int got[] = {grosze(rows[0].value(0).toDouble()), grosze(rows[0].value(1).toDouble()),
                           grosze(rows[0].value(2).toDouble())};
        if (got[0] == whole.net && got[1] == whole.vat && got[2] == whole.gross())
            return std::string();
        std::ostringstream out;
        out << "stored " << dotted(got[0]).toStdString() << ' ' << dotted(got[1]).toStdString()
            << ' ' << dotted(got[2]).toStdString() << " expected " << dotted(whole.net).toStdString()
            << ' ' << dotted(whole.vat).toStdString() << ' ' << dotted(whole.gross()).toStdString();
        return out.str();
    }

    void check(const std::vector<Doc> &docs);
};

void DocumentLaw::check(const std::vector<Doc> &docs)
{
    int failures = 0;
    auto fail = [&](const Doc &doc, const std::string &what) {
        if (++failures > 30)
            return;
        ADD_FAILURE() << "first seed " << s_seed << ", " << describe(doc) << "\n  " << what;
    };

    // The tab and the stored header of every document, before anything is
    // read elsewhere.
    for (const Doc &doc : docs) {
        const std::string header = headerDiffers(doc);
        if (!header.empty())
            fail(doc, header);
        const std::string shown = tabDiffers(doc);
        if (!shown.empty())
            fail(doc, "after \"Popraw dokument\": " + shown);
    }

    // Every month a document or a correction falls in is read and filed on
    // its own; the currencies its sales were issued in.
    QMap<QDate, QSet<QString>> months;
    for (const Doc &doc : docs) {
        for (const State &s : doc.states) {
            QSet<QString> &codes = months[monthOf(s.day)];
            if (doc.kind != law::Kind::Rr && doc.kind != law::Kind::Foreign
                && doc.kind != law::Kind::Purchase)
                codes.insert(QLatin1String(doc.currency->code));
        }
    }
    const QString period = QStringLiteral(" WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?");
    QMap<QString, Row> sales, purchases, salesPrinted, purchasesPrinted;
    QMap<QString, ledger::Amounts> salesStatement, purchaseStatement, taxBook;
    QMap<QString, Leaves> vatSales, vatPurchases;
    QMap<QDate, QMap<QString, QString>> salesControls, purchaseControls;
    QMap<QDate, QString> problems;
    QMap<QDate, Int> registerTax;
    QMap<QString, QMap<QString, Leaves>> invoiceFiles;
    QMap<QDate, QMap<QString, QMap<QString, QString>>> invoiceControls;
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
        const QDate to = from.addMonths(1).addDays(-1);
        const std::string when = from.toString(QStringLiteral("yyyy-MM")).toStdString();
        const QVariantList values = {QStringLiteral("FIRMA"), from, to};
        const QMap<QString, Row> monthSales = registerRows(
                QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN") + period, values,
                "NR_FAKTURY");
        for (const Row &row : monthSales)
            registerTax[from] += row.vat;
        sales.insert(monthSales);
        purchases.insert(registerRows(
                QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ZAK_ALL") + period, values, "IDENT"));
        rejestr salesPrintout(0, from, to, QStringLiteral("FIRMA"), QString());
        salesPrinted.insert(
                registerRows(salesPrintout.statement(), salesPrintout.values(), "NR_FAKTURY"));
        rejestr purchasePrintout(1, from, to, QStringLiteral("FIRMA"), QString());
        purchasesPrinted.insert(
                registerRows(purchasePrintout.statement(), purchasePrintout.values(), "IDENT"));
        salesStatement.insert(
                rowsOf(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ALL") + period, values,
                       &ofTotals));
        purchaseStatement.insert(
                rowsOf(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAK") + period, values,
                       &ofTotals));
        taxBook.insert(rowsOf(
                QStringLiteral("SELECT * FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ? AND "
                               "DATA_WYSTAWIENIA BETWEEN ? AND ?"),
                values, [](const QVariantMap &row) {
                    return ledger::Amounts{
                            grosze(row.value(QStringLiteral("KWOTA_NETTO")).toDouble()), 0, 0};
                }));

        JpkVat vatWriter;
        const QString vatPath = env.path(QStringLiteral("jpk_vat.xml"));
        QFile::remove(vatPath);
        EXPECT_TRUE(write(vatWriter, vatPath, QStringLiteral("PLN"), from, to, &problems[from]))
                << when;
        EXPECT_EQ(validate(vatPath, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(), "")
                << when;
        vatSales.insert(fileRows(vatPath, "SprzedazWiersz", "DowodSprzedazy",
                                 {QStringLiteral("K_")}, &salesControls[from], "SprzedazCtrl"));
        vatPurchases.insert(fileRows(vatPath, "ZakupWiersz", "DowodZakupu", {QStringLiteral("K_")},
                                     &purchaseControls[from], "ZakupCtrl"));
        for (const Currency &money : s_currencies) {
            const QString code = QLatin1String(money.code);
            if (!month.value().contains(code))
                continue;
            JpkFa writer;
            const QString path = env.path(QStringLiteral("jpk_fa_%1.xml").arg(code));
            QFile::remove(path);
            QString problem;
            EXPECT_TRUE(write(writer, path, code, from, to, &problem))
                    << when << ' ' << money.code << errorLines().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(problem.toStdString(), "") << when << ' ' << money.code;
            EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(), "")
                    << when << ' ' << money.code;
            invoiceFiles[code].insert(fileRows(path, "Faktura", "P_2A",
                                               {QStringLiteral("P_13_"), QStringLiteral("P_14_"),
                                                QStringLiteral("P_15")},
                                               &invoiceControls[from][code], "FakturaCtrl"));
        }
    }

    QMap<QDate, Int> outputTax, inputTax;
    QMap<QDate, QStringList> withoutFieldDocs;
    QMap<QDate, QMap<QString, Int>> invoiceFileGross;
    QMap<QDate, QMap<QString, int>> invoiceFileCount;
    for (const Doc &doc : docs) {
        const bool rr = doc.kind == law::Kind::Rr;
        const bool purchase = doc.kind == law::Kind::Purchase;
        const bool bought = rr || purchase;
        const QString code = QLatin1String(doc.currency->code);
        const QMap<QString, Row> &reg = bought ? purchases : sales;
        const QMap<QString, Row> &printed = bought ? purchasesPrinted : salesPrinted;
        for (size_t k = 0; k < doc.states.size(); ++k) {
            const QString number = k == 0 ? doc.number : doc.corrections.at(int(k) - 1);
            const QDate day = doc.states[k].day;
            const QDate month = monthOf(day);
            const QString at = key(bought ? doc.number : number, day);
            const QString byNumber = key(number, day);
            const std::string where = number.toStdString() + ": ";
            if (doc.kind == law::Kind::Foreign) {
                if (sales.contains(at) || salesStatement.contains(byNumber)
                    || taxBook.contains(byNumber) || vatSales.contains(number)
                    || invoiceFiles[code].contains(number))
                    fail(doc, where + "a foreign invoice is booked");
                continue;
            }
            const Booked figures = booked(doc, k);
            const Buckets expected = buckets(figures.zloty);
            const ledger::Amounts totals{netOf(expected), vatOf(expected),
                                         netOf(expected) + vatOf(expected)};
            if (!reg.contains(at)) {
                fail(doc, where + "no register row");
                continue;
            }
            const Row row = reg.value(at);
            if (row.buckets != expected)
                fail(doc, where + "register " + show(row.buckets) + "expected " + show(expected));
            if (row.gross != totals.gross || row.vat != totals.vat)
                fail(doc, where + "register gross " + std::to_string(row.gross) + " VAT "
                                  + std::to_string(row.vat) + " expected "
                                  + std::to_string(totals.gross) + " "
                                  + std::to_string(totals.vat));
            const Row print = printed.value(at);
            if (print.buckets != expected || print.gross != totals.gross || print.vat != totals.vat)
                fail(doc, where + "register printout " + show(print.buckets) + "expected "
                                  + show(expected));
            // The statements: invoices, bills and intra-EU invoices with
            // their corrections among the sales; RR and purchase invoices
            // among the purchases.
            const bool inSalesStatement = doc.kind == law::Kind::Invoice
                    || doc.kind == law::Kind::Bill || doc.kind == law::Kind::Eu;
            if (inSalesStatement || bought) {
                const ledger::Amounts stated =
                        (bought ? purchaseStatement : salesStatement).value(byNumber);
                if (!(stated == totals))
                    fail(doc, where + "statement net " + std::to_string(stated.net) + " VAT "
                                      + std::to_string(stated.vat) + " gross "
                                      + std::to_string(stated.gross) + " expected net "
                                      + std::to_string(totals.net) + " VAT "
                                      + std::to_string(totals.vat));
            }
            // The tax book: every document but an advance invoice before its
            // final one and an export; a final invoice at its whole order's
            // net in złoty.
            if (doc.kind != law::Kind::Advance && doc.kind != law::Kind::Export) {
                Int income = totals.net;
                if (k == 0 && doc.kind == law::Kind::Final)
                    income = netOf(buckets(inZloty(rateFigures(doc.states[0], doc.basis),
                                                   doc.states[0].quote, doc.currency->units)));
                if (taxBook.value(byNumber).net != income)
                    fail(doc, where + "tax book " + std::to_string(taxBook.value(byNumber).net)
                                      + " expected " + std::to_string(income));
            }
            if (bought) {
                const Leaves wanted = {{QStringLiteral("K_45"), dotted(totals.net)},
                                       {QStringLiteral("K_46"), dotted(totals.vat)}};
                inputTax[month] += totals.vat;
                const Leaves filed = vatPurchases.value(number);
                if (filed != wanted)
                    fail(doc, where + "JPK_VAT " + show(filed) + "\n  expected " + show(wanted));
                continue;
            }
            const int kind = doc.kind == law::Kind::Eu ? 8 : doc.kind == law::Kind::Export ? 12 : 0;
            const VatFigures fields = vatFigures(figures.zloty);
            if (withoutField(fields))
                withoutFieldDocs[month] << number;
            const Leaves wanted = vatFileLeaves(fields, kind);
            outputTax[month] += fields[K16] + fields[K18] + fields[K20];
            const Leaves filed = vatSales.value(number);
            if (filed != wanted)
                fail(doc, where + "JPK_VAT " + show(filed) + "\n  expected " + show(wanted));
            // (A correction of an advance invoice that is not final: its
            // row in the invoice file is left out of the comparison.)
            if (k > 0 && doc.kind == law::Kind::Advance) {
                const auto filed = invoiceFiles[code].value(number);
                if (filed.count(QStringLiteral("P_15"))) {
                    invoiceFileGross[month][code] += shownGrosze(filed.at(QStringLiteral("P_15")));
                    invoiceFileCount[month][code] += 1;
                }
                continue;
            }
            const Leaves invoiceWanted = invoiceFileLeaves(invoiceFields(figures.own));
            const Leaves invoiceFiled = invoiceFiles[code].value(number);
            invoiceFileGross[month][code] += shownGrosze(invoiceWanted.at(QStringLiteral("P_15")));
            invoiceFileCount[month][code] += 1;
            if (invoiceFiled != invoiceWanted)
                fail(doc, where + "JPK_FA " + show(invoiceFiled) + "\n  expected "
                                  + show(invoiceWanted));
        }
    }
    for (auto month = months.constBegin(); month != months.constEnd(); ++month) {
        const QDate from = month.key();
        SCOPED_TRACE(from.toString(QStringLiteral("yyyy-MM")).toStdString());
        QStringList withoutFieldHere = withoutFieldDocs.value(from);
        withoutFieldHere.sort();
        const QString problem = problems.value(from);
        if (withoutFieldHere.isEmpty()) {
            EXPECT_EQ(problem.toStdString(), "");
            if (!salesControls[from].isEmpty()) {
                EXPECT_EQ(salesControls[from].value(QStringLiteral("PodatekNalezny")).toStdString(),
                          dotted(outputTax.value(from)).toStdString());
                EXPECT_EQ(outputTax.value(from), registerTax.value(from));
            }
        } else {
            EXPECT_EQ(namedDocuments(problem), withoutFieldHere) << problem.toStdString();
        }
        if (purchaseControls[from].isEmpty()) {
            EXPECT_EQ(inputTax.value(from), 0);
        } else {
            EXPECT_EQ(purchaseControls[from].value(QStringLiteral("PodatekNaliczony")).toStdString(),
                      dotted(inputTax.value(from)).toStdString());
        }
        for (const QString &code : month.value()) {
            EXPECT_EQ(invoiceControls[from][code].value(QStringLiteral("WartoscFaktur")).toStdString(),
                      dotted(invoiceFileGross[from].value(code)).toStdString())
                    << code.toStdString();
            EXPECT_EQ(invoiceControls[from][code].value(QStringLiteral("LiczbaFaktur")).toInt(),
                      invoiceFileCount[from].value(code))
                    << code.toStdString();
        }
    }
    EXPECT_EQ(failures, 0) << "documents whose figures differ from the law's (the first 30 above)";
}

// 5 000 documents in a hundred databases of 50, from seed 20260201 onwards
// (document i from seed 20260201 + i); each database's months are read and
// filed one by one.
TEST_P(DocumentLaw, everyDocumentsTabHeaderRegistersBookAndFilesCarryTheLawsFigures)
{
    std::vector<Doc> docs;
    // Advance invoices corrected before their final invoice and correction
    // chains stored without links (lawfigures.h, `Draws`) are drawn always.
    Draws draws;
    draws.correctedAdvanceInvoices = true;
    draws.unlinkedCorrections = true;
    for (int i = 0; i < s_perCase; ++i) {
        const int index = GetParam() * s_perCase + i;
        docs.push_back(generate(s_seed + quint32(index), index, draws));
        ASSERT_TRUE(store(docs.back())) << describe(docs.back());
    }
    check(docs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentLaw, ::testing::Range(0, 100));
