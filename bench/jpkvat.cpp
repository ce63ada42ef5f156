// The JPK_VAT file of a month of 5,000 documents (4,000 sales bills of the main
// benchmark's mix: one to six lines at 23, 8, 5, 0 % and exempt, simplified and
// VAT RR invoices, gross-price and cash-method ones, one in twenty in euro, one in
// fifty corrected, with the main benchmark's purchase invoice for every ten bills;
// and 1,000 purchases of 500 purchasers), compared with the
// plainest way of writing the same XML: the month's invoices and corrections with
// their lines summed per rate and converted at their rate, and the purchases with
// the VAT RR invoices read from the tables in one SELECT each, the purchasers in
// one more, written with QXmlStreamWriter and saved. Both sides run once to warm
// up, then seven rounds of ours and the plain way in turn; the ratio is the median
// of the rounds' ratios.
//
//     jpkvat_bench [documents]

#include "benchdata.h"
#include "benchtiming.h"

#include <scaffolding/temporarydatamodule.h>
#include <frame/amounts.h>
#include <frame/startuperrorstate.h>
#include <jpk/jpkvat.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// A failure is printed with the driver's message and returned as false, which main() turns into
// exit code 1.
static bool run(const QSqlDatabase &database, const QString &sql)
{
    // The query's own transaction commits when the query ends.
    QSqlQuery query(database);
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    return false;
}

// Both days belong to the month, as the queries compare with >= and <=. The block of purchases in
// main() spells out its first day and its 31 days itself, so another month has to be set there
// too.
static const QDate s_from(2017, 1, 1);
static const QDate s_to(2017, 1, 31);

// The same file written straight from the tables.
static void writePlain(const QSqlDatabase &database, const QString &path)
{
    // The document is built whole in memory and reaches the disk in a single write at the end.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    // The prefixes are part of the names, and their namespaces are declared as plain attributes.
    // Attributes must come straight after their start element, before any child is written.
    xml.writeStartElement(QStringLiteral("tns:JPK"));
    xml.writeAttribute(QStringLiteral("xmlns:etd"), JpkDocument::typesNamespace());
    xml.writeAttribute(QStringLiteral("xmlns:tns"), JpkVat::structureNamespace());
    xml.writeStartElement(QStringLiteral("tns:Naglowek"));
    xml.writeTextElement(QStringLiteral("tns:KodFormularza"), QStringLiteral("JPK_VAT"));
    xml.writeEndElement();
    // The purchasers once, by identifier.
    struct Party
    {
        QString nip, name, address;
    };
    // Read once up front, so each document costs a hash lookup instead of a join. An identifier
    // that is not in the table yields an empty Party, and its three elements are written empty.
    QHash<QString, Party> parties;
    {
        QSqlQuery q(database);
        // Forward-only lets the driver skip caching rows already passed; it has to be set before
        // the query is run.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT IDENT, NIP, FIRMA, NAZWISKO, ULICA, NR_DOMU, KOD, "
                              "MIEJSCOWOSC FROM KONTRAHENCI"));
        while (q.next()) {
            const QString company = q.value(2).toString();
            parties.insert(q.value(0).toString(),
                           {q.value(1).toString(), company.isEmpty() ? q.value(3).toString() : company,
                            q.value(4).toString() + QLatin1Char(' ') + q.value(5).toString()
                                    + QStringLiteral(", ") + q.value(6).toString()
                                    + QLatin1Char(' ') + q.value(7).toString()});
        }
    }
    auto partyLeaves = [&](const QString &ident, const char *nip, const char *name,
                           const char *address) {
        const Party p = parties.value(ident);
        xml.writeTextElement(QLatin1String(nip), p.nip);
        xml.writeTextElement(QLatin1String(name), p.name);
        xml.writeTextElement(QLatin1String(address), p.address);
    };
    // The month's invoices but the VAT RR ones, then its corrections, each with its
    // lines summed per rate and converted at its rate: one row per document and
    // rate, in the documents' order.
    const QString salesSql[] = {
        QStringLiteral("SELECT INV.NR_FAKTURY, INV.DATA_WYST, INV.ID_KONTRAHENTA, INV.KURS, "
                       "P.VAT, SUM(P.NETTO), SUM(P.KWOTAVAT) FROM FAKTURY INV "
                       "JOIN WYST_POZYCJE P ON P.NR_FAKTURY = INV.NR_FAKTURY "
                       "WHERE INV.DATA_WYST >= ? AND INV.DATA_WYST <= ? AND INV.ID_SPRZEDAWCY = ? "
                       "AND INV.RODZAJ NOT IN (5, 9) "
                       "GROUP BY INV.DATA_WYST, INV.NR_FAKTURY, INV.ID_KONTRAHENTA, INV.KURS, P.VAT "
                       "ORDER BY INV.DATA_WYST, INV.NR_FAKTURY"),
        QStringLiteral("SELECT K.NR_F_KORYG, K.DATA_WYST, INV.ID_KONTRAHENTA, K.KURS, "
                       "P.VAT, SUM(P.NETTO), SUM(P.KWOTAVAT) FROM FAKTURY_KORYG K "
                       "JOIN FAKTURY INV ON INV.NR_FAKTURY = K.NR_FAKTURY "
                       "JOIN WYST_POZYCJE_KORYG P ON P.NR_F_KORYG = K.NR_F_KORYG "
                       "WHERE K.DATA_WYST >= ? AND K.DATA_WYST <= ? AND INV.ID_SPRZEDAWCY = ? "
                       "AND INV.RODZAJ NOT IN (5, 9) "
                       "GROUP BY K.DATA_WYST, K.NR_F_KORYG, INV.ID_KONTRAHENTA, K.KURS, P.VAT "
                       "ORDER BY K.DATA_WYST, K.NR_F_KORYG")};
    // The counter and the tax sum run on through invoices and corrections, and are set back to
    // zero before the purchases use them again.
    int count = 0;
    double tax = 0;
    // Collects the rates of one document until the next begins; an empty number means nothing is
    // held. The map sorts by the text of the rate, so the elements come as 0, 23, 5, 8, zw.
    struct Invoice
    {
        QString number, purchaser;
        QDate issued;
        QMap<QString, std::pair<double, double>> rates;
    } invoice;
    auto writeInvoice = [&] {
        if (invoice.number.isEmpty())
            return;
        xml.writeStartElement(QStringLiteral("tns:SprzedazWiersz"));
        xml.writeAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        xml.writeTextElement(QStringLiteral("tns:LpSprzedazy"), QString::number(++count));
        partyLeaves(invoice.purchaser, "tns:NrKontrahenta", "tns:NazwaKontrahenta",
                    "tns:AdresKontrahenta");
        xml.writeTextElement(QStringLiteral("tns:DowodSprzedazy"), invoice.number);
        xml.writeTextElement(QStringLiteral("tns:DataWystawienia"),
                             invoice.issued.toString(Qt::ISODate));
        for (auto rate = invoice.rates.cbegin(); rate != invoice.rates.cend(); ++rate) {
            // The dot is taken out of the rate for the element name: "zw." gives tns:K_Nzw and
            // tns:K_Vzw.
            const QString name = rate.key().trimmed().remove(QLatin1Char('.'));
            xml.writeTextElement(QStringLiteral("tns:K_N") + name,
                                 formatAmountDot(rate.value().first, 2));
            xml.writeTextElement(QStringLiteral("tns:K_V") + name,
                                 formatAmountDot(rate.value().second, 2));
            tax += rate.value().second;
        }
        xml.writeEndElement();
    };
    for (const QString &sql : salesSql) {
        QSqlQuery sales(database);
        sales.setForwardOnly(true);
        sales.prepare(sql);
        sales.addBindValue(s_from);
        sales.addBindValue(s_to);
        sales.addBindValue(QStringLiteral("FIRMA"));
        if (!sales.exec())
            std::fprintf(stderr, "%s\n", qPrintable(sales.lastError().text()));
        while (sales.next()) {
            const QString number = sales.value(0).toString();
            // A new number means the document held so far is complete. With rows A 23, A 8, B 23,
            // the first writes nothing, the third writes A with both rates, and the call after the
            // loop writes B.
            if (number != invoice.number) {
                writeInvoice();
                invoice = Invoice{number, sales.value(2).toString(), sales.value(1).toDate(), {}};
            }
            const double rate = sales.value(3).toDouble();
            // insert() would replace an earlier entry of the same rate, which is enough here as
            // the grouping gives one row per rate. Amounts are multiplied by the document's rate:
            // 100.00 in euro at 4.3123 becomes 431.23, and a PLN document has a rate of 1.
            invoice.rates.insert(sales.value(4).toString(), {sales.value(5).toDouble() * rate,
                                                             sales.value(6).toDouble() * rate});
        }
        writeInvoice();
        // Without this the first correction would find the last invoice still held and write it a
        // second time.
        invoice = Invoice();
    }
    xml.writeStartElement(QStringLiteral("tns:SprzedazCtrl"));
    xml.writeTextElement(QStringLiteral("tns:LiczbaWierszySprzedazy"), QString::number(count));
    // The sum is kept unrounded and cut to two places only here, so it may differ by a grosz from
    // the sum of the amounts as printed.
    xml.writeTextElement(QStringLiteral("tns:PodatekNalezny"), formatAmountDot(tax, 2));
    xml.writeEndElement();
    QSqlQuery purchases(database);
    purchases.setForwardOnly(true);
    // The second half brings in the invoices of kinds 5 and 9 that the sales statements leave out,
    // so no invoice is listed on both sides. The sort names columns by position, 2 for the date
    // and 1 for the number, as it applies to the union.
    purchases.prepare(QStringLiteral(
            "SELECT NR_FAKTURY, DATA_WYST, ID_KONTRAHENTA, NETTO * KURS, WARTOSCVAT * KURS "
            "FROM ZAKUPOWE WHERE DATA_WYST >= ? AND DATA_WYST <= ? AND ID_SPRZEDAWCY = ? "
            "UNION ALL SELECT NR_FAKTURY, DATA_WYST, ID_KONTRAHENTA, NETTO * KURS, "
            "WARTOSCVAT * KURS FROM FAKTURY WHERE DATA_WYST >= ? AND DATA_WYST <= ? "
            "AND ID_SPRZEDAWCY = ? AND RODZAJ IN (5, 9) ORDER BY 2, 1"));
    // The statement has six placeholders, the same three for each half, and they are filled in the
    // order in which they stand.
    for (int i = 0; i < 2; ++i) {
        purchases.addBindValue(s_from);
        purchases.addBindValue(s_to);
        purchases.addBindValue(QStringLiteral("FIRMA"));
    }
    if (!purchases.exec())
        std::fprintf(stderr, "%s\n", qPrintable(purchases.lastError().text()));
    count = 0;
    tax = 0;
    while (purchases.next()) {
        xml.writeStartElement(QStringLiteral("tns:ZakupWiersz"));
        xml.writeAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        xml.writeTextElement(QStringLiteral("tns:LpZakupu"), QString::number(++count));
        partyLeaves(purchases.value(2).toString(), "tns:NrDostawcy", "tns:NazwaDostawcy",
                    "tns:AdresDostawcy");
        xml.writeTextElement(QStringLiteral("tns:DowodZakupu"), purchases.value(0).toString());
        xml.writeTextElement(QStringLiteral("tns:DataZakupu"),
                             purchases.value(1).toDate().toString(Qt::ISODate));
        const double vat = purchases.value(4).toDouble();
        xml.writeTextElement(QStringLiteral("tns:K_45"),
                             formatAmountDot(purchases.value(3).toDouble(), 2));
        xml.writeTextElement(QStringLiteral("tns:K_46"), formatAmountDot(vat, 2));
        tax += vat;
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("tns:ZakupCtrl"));
    xml.writeTextElement(QStringLiteral("tns:LiczbaWierszyZakupow"), QString::number(count));
    xml.writeTextElement(QStringLiteral("tns:PodatekNaliczony"), formatAmountDot(tax, 2));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves the former file alone. A failure is only printed and does not change the exit code.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least five documents, which makes four bills and one purchase. Text that is no number
    // gives 0 from atoi() and so ends up at five as well.
    const int documents = argc > 1 ? std::max(5, atoi(argv[1])) : 5000;
    const int sales = documents * 4 / 5;
    QTemporaryDir folder;
    // Set before the data module is created, so that code looking up its folders through these
    // variables finds the temporary one, which is removed when folder goes out of scope.
    qputenv("PUBLIC", folder.path().toUtf8());
    qputenv("HOME", folder.path().toUtf8());
    qputenv("TEMP", folder.path().toUtf8());
    resetErrors();
    TemporaryDataModule data;
    if (!data.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(data.error()));
        return 1;
    }
    const QSqlDatabase database = data.module()->mainDatabase();
    // The identifier has to be FIRMA: the generated bills and purchases name it as their seller,
    // and both sides select by it.
    Vendor *seller = new Vendor(
        QStringLiteral("FIRMA"), QStringLiteral("standard"), QStringLiteral("1234563218"),
        Address(QStringLiteral("Polna"), QStringLiteral("5"), QString(), QStringLiteral("00-950"),
                QStringLiteral("Warszawa"), QStringLiteral("Warszawa"),
                QStringLiteral("warszawski"), QStringLiteral("mazowieckie"),
                QStringLiteral("Polska"), QStringLiteral("PL"), false, QString()),
        IdentityCard(), QString(), QString(), QString(), QString(),
        QStringLiteral("Firma Sp. z o.o."), QString(), QString(), QString(),
        QStringLiteral("012345678"), QString(), QString(), QString(), 0, QImage(), false,
        QImage(), false, false, QString(), QString(), QString(), QString(), QString(),
        QString(), QString(), QString(), QString(), false, Bank(), Bank(), false, QString(),
        QString(), QString());
    if (!seller->insert())
        return 1;
    seller->release();
    // K0 to K499 are the parties of the purchases inserted further down. The generated bills use
    // the 500 that fillBenchDatabase() makes, so the plain side loads a thousand.
    for (int i = 0; i < 500; ++i) {
        Purchaser *buyer = new Purchaser(
            QStringLiteral("K%1").arg(i), QStringLiteral("526%1").arg(1000000 + i),
            Address(QStringLiteral("Długa"), QString::number(i), QString(),
                    QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                    QStringLiteral("Polska"), QStringLiteral("PL")),
            IdentityCard(), QString(), QStringLiteral("Nabywca %1 Sp. z o.o.").arg(i), QString(),
            QString(), QString(), QString(), QString(), QString(), 0, QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString());
        if (!buyer->insert())
            return 1;
        buyer->release();
    }
    const QString day = QStringLiteral("DATEADD(MOD(:I, 31) DAY TO DATE '2017-01-01')");
    // The month's bills as the main benchmark generates them, with purchasers of
    // their own.
    BenchDataSize mix;
    mix.bills = sales;
    mix.purchasers = 500;
    mix.firstDay = s_from;
    mix.lastDay = s_to;
    QString error;
    if (!fillBenchDatabase(database, mix, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The loop runs in the database, one statement for all rows. Its numbers, FZ/1 and on, carry
    // no year and so do not clash with the generated FZ/1/2017.
    if (!run(database,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) "
                                   "DO BEGIN INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, "
                                   "ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, KURS, "
                                   "LICZOD, ZDARZENIE, ZAPLACONA, POZOSTALO, WALUTA) VALUES "
                                   "('FZ/' || :I, 'FIRMA', 'K' || MOD(:I, 500), 1000, 230, 1230, "
                                   "%2, 1, 'netto', 'Zakup towarów handlowych i materiałów', 1, "
                                   "0, 'PLN'); I = I + 1; END END")
                            .arg(documents - sales)
                            .arg(day)))
        return 1;

    Vendor firm;
    // Loaded once ahead of the rounds, so reading the seller is not part of the measured time.
    firm.load(QStringLiteral("FIRMA"), false);
    const QString oursPath = folder.filePath(QStringLiteral("ours.xml"));
    const QString plainPath = folder.filePath(QStringLiteral("plain.xml"));
    bool written = true;
    // A new writer for each round, so that its construction is timed and nothing is carried over.
    // A step that fails skips the ones after it, and written, once false, stays so through later
    // rounds.
    auto ours = [&] {
        JpkVat writer;
        writer.generateHeader(s_from, s_to, QStringLiteral("1471"), QStringLiteral("PLN"));
        written = writer.generateSubject(firm) && writer.generateContent(QStringLiteral("FIRMA"))
                && writer.save(oursPath) && written;
    };
    auto plain = [&] { writePlain(database, plainPath); };
    // Seven timed rounds after the warm-up, so each side runs eight times and writes over its own
    // file; the sizes printed below are those of the last round.
    const Paired paired = measurePair(7, ours, plain);
    const double plainMs = paired.bound;
    const double oursMs = paired.ours;
    // These counts leave out what the generator adds to the month: with 4,000 bills, 400 purchase
    // invoices and 40 RR purchases, besides the corrections. The time per document is divided by
    // the same count.
    std::printf("documents                          %d (%d sales, %d purchases)\n", documents,
                sales, documents - sales);
    std::printf("file sizes: ours %lld bytes, plain %lld bytes%s\n",
                QFile(oursPath).size(), QFile(plainPath).size(), written ? "" : " (ours FAILED)");
    std::printf("plain SELECT + QXmlStreamWriter    %9.2f ms\n", plainMs);
    std::printf("JPK_VAT writer                     %9.2f ms (%.3f ms per document)\n", oursMs,
                oursMs / documents);
    std::printf("ratio (goal <= 3)                  %9.2f (rounds %.2f to %.2f)\n",
                paired.ratio, paired.low, paired.high);
    // Only a failure of the measured writer gives 1 here. A ratio above the goal is printed but
    // does not fail the run.
    return written ? 0 : 1;
}
