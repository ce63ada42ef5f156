#include "jpkvat.h"

#include "jpkrows.h"

#include <database/databasetransaction.h>
#include <database/viewamounts.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <masterdata/dbcontext.h>
#include <masterdata/purchaser.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

QString vatAmountText(double value)
{
    return formatAmountDot(value, 2);
}

using ViewAmounts::caseWhen;
using ViewAmounts::cast2;

// The period of a part of a month's read: its headers (alias) issued within
// it by the given seller column, found through their date index.
QString inPeriod(const QString &alias, const QString &seller)
{
    return QStringLiteral(" WHERE %1.DATA_WYST >= ? AND %1.DATA_WYST <= ? AND %2 = ?")
            .arg(alias, seller);
}

// The stored register buckets of alias, each to the grosz.
QString bucketsOf(const QString &alias)
{
    QStringList values;
    for (const QString &column : ViewAmounts::registerBucketColumns())
        values << cast2(alias + QLatin1Char('.') + column) + QLatin1String(" AS ") + column;
    return values.join(QLatin1String(", "));
}

QString storedRow(const QString &alias, const char *kind, const QString &number,
                  bool outer = false)
{
    return QStringLiteral(" %1JOIN KWOTY_DOKUMENTOW %2 ON %2.RODZAJ_DOK = '%3' AND %2.NR_DOK = %4")
            .arg(outer ? QStringLiteral("LEFT ") : QString(), alias, QLatin1String(kind), number);
}

// The net and VAT of the stored register buckets of alias: the purchase
// statement's amounts of a document that has them stored.
struct StoredAmounts
{
    QString net;
    QString vat;
};

StoredAmounts storedAmounts(const QString &alias)
{
    const QString net = ViewAmounts::bucketNet(alias, true);
    const QString vat = ViewAmounts::bucketVat(alias, true);
    const QString storedVat = cast2(vat);
    return {cast2(net + QLatin1String(" + ") + vat) + QLatin1String(" - ") + storedVat,
            storedVat};
}

// The header tables of the documents whose purchase statement amounts fall
// back to their header, by the kind of their stored rows.
QString headerTableOf(const QString &kind)
{
    if (kind == QLatin1String("Q"))
        return QStringLiteral("ZAKUPOWE");
    if (kind == QLatin1String("F"))
        return QStringLiteral("FAKTURY");
    return QString();
}

// A month's read: its parts put together and sorted in the register's order,
// each row with the record of the party it names (partyKey) joined after the
// parts, its columns prefixed with P_ (P_IDENT empty where no record has the
// party). The parties are joined to the whole rather than to each part, so
// each row's party is found once. The read names its columns: keys, then
// the party's.
JpkVat::Read monthRead(const QStringList &parts, const QString &keys, const QString &partyKey,
                       const QVariantList &period)
{
    QStringList columns;
    QStringList names;
    for (const QString &key : keys.split(QLatin1Char(',')))
        names << key.trimmed();
    for (const QString &column : Purchaser::nameAndAddressColumns()) {
        columns << QStringLiteral("P.%1 AS P_%1").arg(column);
        names << QLatin1String("P_") + column;
    }
    QVariantList values;
    for (int i = 0; i < int(parts.size()); ++i)
        values << period;
    return {QStringLiteral("SELECT INV.*, %1 FROM (\n%2\n) INV (%3)\n"
                           " LEFT JOIN KONTRAHENCI P ON P.IDENT = INV.%4\n"
                           " ORDER BY INV.DATA_WYST, INV.NR_FAKTURY")
                    .arg(columns.join(QLatin1String(", ")),
                         parts.join(QLatin1String("\n UNION ALL\n")), keys, partyKey),
            values, names};
}

// The kind the sales register gives a correction.
const int s_correctionKind = 254;

} // namespace

JpkVat::Read JpkVat::salesRead(const QVariantList &period) const
{
    // The sales register's rows, each from its header and its stored figures:
    // the invoices, bills and receipts (not the VAT RR invoices, which are
    // purchases), the corrections with the seller and party of the document
    // they correct (its change as stored), the advance invoices (what was
    // received on them) and the export invoices since 2017.
    // Each row also carries the kind of the invoice a correction corrects.
    const QString keys = QStringLiteral("NR_FAKTURY, RODZAJ, DATA_WYST, DATA_SPRZEDAZY,"
                                        " IDENT_KONTRAHENTA_DANE, %1, RODZAJ_KORYGOWANEJ")
                                 .arg(ViewAmounts::registerBucketColumns().join(
                                         QLatin1String(", ")));
    const QString noKind = QStringLiteral("CAST(NULL AS INTEGER)");
    auto part = [](const QString &values, const QString &from) {
        return QStringLiteral(" SELECT %1\n FROM %2").arg(values, from);
    };
    const QString invoices = part(
            QStringLiteral("H.NR_FAKTURY, H.RODZAJ, H.DATA_WYST, H.DATA_SP, %1, %2, %3")
                    .arg(ViewAmounts::purchaserVersion(QStringLiteral("H")),
                         bucketsOf(QStringLiteral("Q")), noKind),
            QStringLiteral("FAKTURY H") + storedRow(QStringLiteral("Q"), "F",
                                                    QStringLiteral("H.NR_FAKTURY"))
                    + inPeriod(QStringLiteral("H"), QStringLiteral("H.ID_SPRZEDAWCY"))
                    + QStringLiteral(" AND (H.RODZAJ IS NULL OR H.RODZAJ NOT IN (5, 9))"));
    // A correction of an invoice is filed in the fields of the invoice's kind
    // (an invoice without one gives 0); one of an advance invoice as a
    // domestic sale.
    auto corrections = [&](const char *documents, const char *number, const char *kind,
                           const char *correctionKinds, const QString &correctedKind) {
        return part(QStringLiteral("H.NR_F_KORYG, 254, H.DATA_WYST, H.DATA_WYST, %1, %2, %3")
                            .arg(ViewAmounts::purchaserVersion(QStringLiteral("D")),
                                 bucketsOf(QStringLiteral("C")), correctedKind),
                    QStringLiteral("FAKTURY_KORYG H")
                            + storedRow(QStringLiteral("C"), "C", QStringLiteral("H.NR_F_KORYG"),
                                        true)
                            + QStringLiteral(" JOIN %1 D ON D.%2 = H.NR_FAKTURY")
                                      .arg(QLatin1String(documents), QLatin1String(number))
                            + storedRow(QStringLiteral("DQ"), kind,
                                        QStringLiteral("D.") + QLatin1String(number))
                            + inPeriod(QStringLiteral("H"), QStringLiteral("D.ID_SPRZEDAWCY"))
                            + QStringLiteral(" AND H.RODZAJ_KOR IN %1")
                                      .arg(QLatin1String(correctionKinds)));
    };
    const QString advances = part(
            QStringLiteral("H.NR_F_ZAL, 6, H.DATA_WYST, H.DATA_SP, %1, %2, %3")
                    .arg(ViewAmounts::purchaserVersion(QStringLiteral("H")),
                         bucketsOf(QStringLiteral("Q")), noKind),
            QStringLiteral("FAKTURY_ZAL H")
                    + storedRow(QStringLiteral("Q"), "P", QStringLiteral("H.NR_F_ZAL"))
                    + inPeriod(QStringLiteral("H"), QStringLiteral("H.ID_SPRZEDAWCY")));
    const QString exports = part(
            QStringLiteral("H.NR_F_EXPO, 12, H.DATA_WYST, H.DATA_SP, %1, %2, %3")
                    .arg(ViewAmounts::purchaserVersion(QStringLiteral("H")),
                         bucketsOf(QStringLiteral("Q")), noKind),
            QStringLiteral("FAKTURY_EXPO H")
                    + storedRow(QStringLiteral("Q"), "E", QStringLiteral("H.NR_F_EXPO"))
                    + inPeriod(QStringLiteral("H"), QStringLiteral("H.ID_SPRZEDAWCY"))
                    + QStringLiteral(" AND H.DATA_WYST >= '2017-01-01'"));
    const QStringList parts = {invoices,
                               corrections("FAKTURY", "NR_FAKTURY", "F", "('F', 'False')",
                                           QStringLiteral("COALESCE(D.RODZAJ, 0)")),
                               corrections("FAKTURY_ZAL", "NR_F_ZAL", "Z", "('T', 'True')",
                                           noKind),
                               advances, exports};
    return monthRead(parts, keys, QStringLiteral("IDENT_KONTRAHENTA_DANE"), period);
}

JpkVat::Read JpkVat::purchasesRead(const QVariantList &period) const
{
    // The purchase statement's rows: the purchase invoices, the VAT RR
    // invoices kept with the sales, and the corrections of the RR purchases
    // (their change as stored) with the supplier and event of the purchase
    // they correct; each with its stored amounts.
    // A document with no stored row (none that the program's roads leave)
    // names the kind its row would have in BEZ_KWOT: its amounts are then
    // those of its header converted (headerAmountsRead), read apart so that
    // the month's statement is not made to work them out for every row.
    const QString keys = QStringLiteral("NR_FAKTURY, DATA_WYST, ID_KONTRAHENTA_DANE, ZDARZENIE,"
                                        " KWOTA_NETTO, KWOTA_VAT, BEZ_KWOT");
    auto part = [](const QString &values, const QString &from) {
        return QStringLiteral(" SELECT %1\n FROM %2").arg(values, from);
    };
    // A purchase invoice and a VAT RR invoice give the same columns of their header.
    const StoredAmounts stored = storedAmounts(QStringLiteral("Q"));
    auto ofHeader = [&](const char *kind) {
        return QStringLiteral("H.NR_FAKTURY, H.DATA_WYST, %1, H.ZDARZENIE, %2, %3, "
                              "CASE WHEN Q.NR_DOK IS NULL THEN '%4' END")
                .arg(ViewAmounts::purchaserVersion(QStringLiteral("H")), stored.net, stored.vat,
                     QLatin1String(kind));
    };
    const QString purchases = part(
            ofHeader("Q"),
            QStringLiteral("ZAKUPOWE H")
                    + storedRow(QStringLiteral("Q"), "Q", QStringLiteral("H.NR_FAKTURY"), true)
                    + inPeriod(QStringLiteral("H"), QStringLiteral("H.ID_SPRZEDAWCY")));
    const QString rrInvoices = part(
            ofHeader("F"),
            QStringLiteral("FAKTURY H")
                    + storedRow(QStringLiteral("Q"), "F", QStringLiteral("H.NR_FAKTURY"), true)
                    + inPeriod(QStringLiteral("H"), QStringLiteral("H.ID_SPRZEDAWCY"))
                    + QStringLiteral(" AND H.RODZAJ IN (5, 9)"));
    const QString rrCorrections = part(
            QStringLiteral("H.NR_F_KORYG, H.DATA_WYST, %1, D.ZDARZENIE, %2 AS KWOTA_NETTO,"
                           " %3 AS KWOTA_VAT, NULL")
                    .arg(ViewAmounts::purchaserVersion(QStringLiteral("D")),
                         cast2(ViewAmounts::bucketNet(QStringLiteral("C"))),
                         cast2(ViewAmounts::bucketVat(QStringLiteral("C")))),
            QStringLiteral("FAKTURY_KORYG_RR H JOIN ZAKUPOWE D ON D.NR_FAKTURY = H.NR_FAKTURY")
                    + storedRow(QStringLiteral("C"), "S", QStringLiteral("H.NR_F_KORYG"), true)
                    + inPeriod(QStringLiteral("H"), QStringLiteral("D.ID_SPRZEDAWCY")));
    return monthRead({purchases, rrInvoices, rrCorrections}, keys,
                     QStringLiteral("ID_KONTRAHENTA_DANE"), period);
}

JpkVat::Read JpkVat::headerAmountsRead(const QString &kind, const QString &number) const
{
    const QString table = headerTableOf(kind);
    if (table.isEmpty())
        throw std::runtime_error("No header table for the stored rows of kind "
                                 + kind.toStdString());
    const QString header = QStringLiteral("H");
    return {QStringLiteral("SELECT %1 AS KWOTA_NETTO, %2 AS KWOTA_VAT FROM %3 H"
                           " WHERE H.NR_FAKTURY = ?")
                    .arg(ViewAmounts::headerNet(header), ViewAmounts::headerVat(header), table),
            {number},
            {QStringLiteral("KWOTA_NETTO"), QStringLiteral("KWOTA_VAT")}};
}

JpkVat::JpkVat()
{
    setHeader(std::make_unique<JpkHeader>(QStringLiteral("JPK_VAT"), QStringLiteral("1-0"),
                                          QStringLiteral("2"), QStringLiteral("2")));
    rootElement()->declareNamespace(QStringLiteral("tns"), structureNamespace());
}

QString JpkVat::structureNamespace()
{
    return QStringLiteral("http://jpk.mf.gov.pl/wzor/2016/10/26/10261/");
}

QString JpkVat::sourceName() const
{
    return QStringLiteral("CommonCode\\jpk\\JpkVat");
}

bool JpkVat::generateContent(const QString &vendorIdent)
{
    try {
        // The month's reads share one transaction: the end of each one of its own
        // (the driver's description of every numeric column is one) waits for the disk.
        // A closed database fails the first read, which tells why.
        const QSqlDatabase database = DbContext::main().database();
        std::optional<DatabaseTransaction> reads;
        if (database.isOpen())
            reads.emplace(database);
        const QVariantList values = {header().getDateFrom(), header().getDateTo(), vendorIdent};
        {
            const Read read = salesRead(values);
            JpkRows sales(read.sql, read.values, read.columns);
            generateSprzedazWiersz(sales);
        }
        const Read read = purchasesRead(values);
        JpkRows purchases(read.sql, read.values, read.columns);
        generateZakupWiersz(purchases);
        // A read that failed within the month's transaction fails its end: no file is
        // written from part of the month.
        if (reads && !reads->commit()) {
            logFailure("JpkVat::generateContent", reads->errorText());
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        logFailure("JpkVat::generateContent", QString::fromUtf8(e.what()));
        return false;
    }
}

JpkVat::Party JpkVat::partyOf(const Purchaser &purchaser)
{
    return {purchaser.getNip(), purchaser.getCompanyOrPersonName(),
            purchaser.getAddress()->getText(false)};
}

JpkVat::Party JpkVat::joinedParty(const JpkRows &rows, const QString &ident)
{
    static const QStringList joined = [] {
        QStringList names;
        for (const QString &column : Purchaser::nameAndAddressColumns())
            names << QLatin1String("P_") + column;
        return names;
    }();
    if (ident.isEmpty())
        return Party();
    if (rows.text(QStringLiteral("P_IDENT")).isEmpty()) {
        // A party no record has: told once per row, its leaves "brak".
        Purchaser::exists(ident, true);
        return Party();
    }
    QStringList values;
    values.reserve(joined.size());
    for (const QString &column : joined)
        values << rows.text(column);
    return partyOf(Purchaser::fromNameAndAddress(values));
}

void JpkVat::addParty(JpkElement *row, const Party &party, const char *nip, const char *name,
                      const char *address)
{
    row->setChildText(QLatin1String(nip), jpkRequiredText(party.nip));
    row->setChildText(QLatin1String(name), jpkRequiredText(party.name));
    row->setChildText(QLatin1String(address), jpkRequiredText(party.address));
}

namespace {

qint64 grosze(double amount)
{
    return std::llround(amount * 100);
}

QString groszeText(qint64 value)
{
    return formatAmountDot(double(value) / 100, 2);
}

// The family of documents a sales register row's kind stands for, as the
// other-rates view names it: a correction, an advance invoice, an export
// invoice or an invoice of FAKTURY.
QString familyOf(int registerKind)
{
    switch (registerKind) {
    case s_correctionKind:
        return QStringLiteral("K");
    case 6:
        return QStringLiteral("Z");
    case 12:
        return QStringLiteral("E");
    default:
        return QStringLiteral("F");
    }
}

// The register's other rates of one row split by the field they are
// declared in: net and VAT of 23/22 %, 8/7 %, 5 %, the net of reverse
// charge, and net and VAT of the rates the file has no field for.
struct OtherRates
{
    enum { N19, V19, N17, V17, N15, V15, N31, NX, VX, Count };
    std::array<qint64, Count> amounts{};
};

// Splits the register's other-rates net and VAT as the rates' own rows
// give them, each rate converted apart. The register converts their sum
// once: the grosz that gains or loses over the rates apart stays in the row,
// with the rates without a field when there are any (the file is then not
// written anyway), else with the largest part; amounts no row explains go to
// the rates without a field, so that nothing the register books is lost.
OtherRates splitOther(qint64 net, qint64 vat, const OtherRates *rates)
{
    OtherRates split;
    if (rates)
        split = *rates;
    auto settle = [&](qint64 total, std::initializer_list<int> parts, int none) {
        qint64 given = split.amounts[size_t(none)];
        int largest = -1;
        for (int part : parts) {
            given += split.amounts[size_t(part)];
            if (split.amounts[size_t(part)] != 0
                && (largest < 0
                    || std::llabs(split.amounts[size_t(part)])
                               > std::llabs(split.amounts[size_t(largest)])))
                largest = part;
        }
        const bool withoutField =
                split.amounts[OtherRates::NX] != 0 || split.amounts[OtherRates::VX] != 0;
        split.amounts[size_t(withoutField || largest < 0 ? none : largest)] += total - given;
    };
    settle(net, {OtherRates::N19, OtherRates::N17, OtherRates::N15, OtherRates::N31},
           OtherRates::NX);
    settle(vat, {OtherRates::V19, OtherRates::V17, OtherRates::V15}, OtherRates::VX);
    return split;
}

// One sales row as the register books it, in grosze.
struct SaleRow
{
    QString ident;
    QString number;
    QDate issued;
    QDate sold;
    int kind = 0;
    int registerKind = 0;
    JpkVat::Party party;
    qint64 net23 = 0, net8 = 0, net5 = 0, net0 = 0, exempt = 0, abroad = 0, netOther = 0;
    qint64 vat23 = 0, vat8 = 0, vat5 = 0, vatOther = 0;
};

} // namespace

QHash<QString, JpkVat::OtherRatesRow> JpkVat::otherRates() const
{
    QHash<QString, OtherRatesRow> rows;
    static const char *columns[] = {"N19", "V19", "N17", "V17", "N15", "V15", "N31", "NX", "VX"};
    QStringList named = {QStringLiteral("RODZINA"), QStringLiteral("NR_FAKTURY")};
    for (const char *column : columns)
        named << QLatin1String(column);
    JpkRows read(QStringLiteral("SELECT %1 FROM V_JPK_VAT_STAWKI_INNE"
                                " WHERE DATA_WYST >= ? AND DATA_WYST <= ?")
                         .arg(named.join(QLatin1String(", "))),
                 {header().getDateFrom(), header().getDateTo()}, named);
    while (read.next()) {
        OtherRatesRow row{};
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = grosze(read.amount(QLatin1String(columns[i])));
        rows.insert(read.text(QStringLiteral("RODZINA")) + QLatin1Char(' ')
                            + read.text(QStringLiteral("NR_FAKTURY")).trimmed(),
                    row);
    }
    return rows;
}

void JpkVat::generateSprzedazWiersz(JpkRows &rows)
{
    std::vector<SaleRow> sales;
    bool anyOther = false;
    while (rows.next()) {
        SaleRow sale;
        sale.ident = rows.text(QStringLiteral("IDENT_KONTRAHENTA_DANE"));
        sale.party = joinedParty(rows, sale.ident);
        sale.number = rows.text(QStringLiteral("NR_FAKTURY"));
        sale.issued = rows.date(QStringLiteral("DATA_WYST"));
        sale.sold = rows.date(QStringLiteral("DATA_SPRZEDAZY"));
        sale.registerKind = rows.integer(QStringLiteral("RODZAJ"));
        auto amount = [&](const char *column) { return grosze(rows.amount(QLatin1String(column))); };
        sale.net23 = amount("KWOTA_NETTO_STAWKA_23");
        sale.net8 = amount("KWOTA_NETTO_STAWKA_8");
        sale.net5 = amount("KWOTA_NETTO_STAWKA_5");
        sale.net0 = amount("KWOTA_NETTO_STAWKA_0");
        sale.exempt = amount("KWOTA_NETTO_ZWOLNIENIE");
        sale.abroad = amount("KWOTA_NETTO_NIEDOTYCZY");
        sale.netOther = amount("KWOTA_NETTO_STAWKA_X");
        sale.vat23 = amount("KWOTA_VAT_STAWKA_23");
        sale.vat8 = amount("KWOTA_VAT_STAWKA_8");
        sale.vat5 = amount("KWOTA_VAT_STAWKA_5");
        sale.vatOther = amount("KWOTA_VAT_STAWKA_X");
        anyOther = anyOther || sale.netOther != 0 || sale.vatOther != 0;
        // A correction is filed in the fields of the kind of the invoice it
        // corrects; one of an advance invoice (no such kind) as a domestic sale.
        sale.kind = sale.registerKind;
        if (sale.registerKind == s_correctionKind
            && !rows.text(QStringLiteral("RODZAJ_KORYGOWANEJ")).isEmpty())
            sale.kind = rows.integer(QStringLiteral("RODZAJ_KORYGOWANEJ"));
        sales.push_back(sale);
    }
    // The rates among the other rates are read only for a month that books any.
    const QHash<QString, OtherRatesRow> other = anyOther ? otherRates()
                                                         : QHash<QString, OtherRatesRow>();

    JpkElement *root = rootElement();
    int count = 0;
    qint64 outputTax = 0;
    for (const SaleRow &sale : sales) {
        ++count;
        JpkElement *row = root->appendChild(QStringLiteral("tns:SprzedazWiersz"));
        row->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        row->setChildText(QStringLiteral("LpSprzedazy"), QString::number(count));
        addParty(row, sale.party, "NrKontrahenta", "NazwaKontrahenta", "AdresKontrahenta");
        row->setChildText(QStringLiteral("DowodSprzedazy"), sale.number);
        const QString issued = formatDateIso(sale.issued);
        const QString sold = formatDateIso(sale.sold);
        row->setChildText(QStringLiteral("DataWystawienia"), issued);
        addNode(row, QStringLiteral("DataSprzedazy"), sold != issued ? sold : QString());

        const auto found = other.constFind(familyOf(sale.registerKind) + QLatin1Char(' ')
                                           + sale.number.trimmed());
        OtherRates given;
        if (found != other.constEnd()) {
            std::copy(found->begin(), found->end(), given.amounts.begin());
        }
        const OtherRates split = splitOther(sale.netOther, sale.vatOther,
                                            found != other.constEnd() ? &given : nullptr);
        auto part = [&](int which) { return split.amounts[size_t(which)]; };
        if (part(OtherRates::NX) != 0 || part(OtherRates::VX) != 0)
            m_withoutField << sale.number.trimmed();

        // Each amount once, in the field of its rate and procedure: only the
        // 0 % supply of an intra-EU or export invoice is that supply; a
        // Polish rate on it is a domestic supply with its tax.
        auto amountNode = [&](const char *leaf, qint64 value) {
            addNode(row, QLatin1String(leaf), groszeText(value));
        };
        // A net amount and its tax go together or not at all.
        auto pair = [&](const char *netLeaf, const char *taxLeaf, qint64 net, qint64 tax) {
            if (net == 0 && tax == 0)
                return;
            row->setChildText(QLatin1String(netLeaf), groszeText(net));
            row->setChildText(QLatin1String(taxLeaf), groszeText(tax));
            outputTax += tax;
        };
        amountNode("K_10", sale.exempt);
        amountNode("K_11", sale.abroad);
        if (sale.kind != 8 && sale.kind != 12)
            amountNode("K_13", sale.net0);
        pair("K_15", "K_16", sale.net5 + part(OtherRates::N15),
             sale.vat5 + part(OtherRates::V15));
        pair("K_17", "K_18", sale.net8 + part(OtherRates::N17),
             sale.vat8 + part(OtherRates::V17));
        pair("K_19", "K_20", sale.net23 + part(OtherRates::N19),
             sale.vat23 + part(OtherRates::V19));
        if (sale.kind == 8)
            amountNode("K_21", sale.net0);
        if (sale.kind == 12)
            amountNode("K_22", sale.net0);
        amountNode("K_31", part(OtherRates::N31));
    }
    generateSprzedazCtrl(count, double(outputTax) / 100);
}

QString JpkVat::contentProblem() const
{
    const QString problem = JpkDocument::contentProblem();
    if (!problem.isEmpty() || m_withoutField.isEmpty())
        return problem;
    return QStringLiteral("Plik JPK_VAT nie ma pola na sprzedaż w tej stawce VAT (deklaruje "
                          "stawki 23 i 22 %, 8 i 7 %, 5 %, 0 %, zwolnioną, poza krajem i "
                          "odwrotne obciążenie). Popraw stawkę na %1: %2. Plik nie został "
                          "zapisany.")
            .arg(m_withoutField.size() == 1 ? QStringLiteral("dokumencie")
                                            : QStringLiteral("dokumentach"),
                 m_withoutField.join(QLatin1String(", ")));
}

void JpkVat::generateSprzedazCtrl(int count, double outputTax)
{
    if (count == 0)
        return;
    JpkElement *control = rootElement()->appendChild(QStringLiteral("tns:SprzedazCtrl"));
    control->setChildText(QStringLiteral("tns:LiczbaWierszySprzedazy"), QString::number(count));
    control->setChildText(QStringLiteral("tns:PodatekNalezny"), vatAmountText(outputTax));
}

void JpkVat::generateZakupWiersz(JpkRows &rows)
{
    JpkElement *root = rootElement();
    int count = 0;
    double inputTax = 0.0;
    // The header reads of the rows without stored amounts, one statement per kind.
    std::map<QString, std::unique_ptr<JpkRows>> headerReads;
    while (rows.next()) {
        ++count;
        JpkElement *row = root->appendChild(QStringLiteral("tns:ZakupWiersz"));
        row->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        row->setChildText(QStringLiteral("LpZakupu"), QString::number(count));
        addParty(row, joinedParty(rows, rows.text(QStringLiteral("ID_KONTRAHENTA_DANE"))),
                 "NrDostawcy", "NazwaDostawcy", "AdresDostawcy");
        row->setChildText(QStringLiteral("DowodZakupu"), rows.text(QStringLiteral("NR_FAKTURY")));
        row->setChildText(QStringLiteral("DataZakupu"),
                          formatDateIso(rows.date(QStringLiteral("DATA_WYST"))));
        const bool fixedAssets =
                rows.text(QStringLiteral("ZDARZENIE")).contains(QStringLiteral("trwały"));
        double net = rows.amount(QStringLiteral("KWOTA_NETTO"));
        double tax = rows.amount(QStringLiteral("KWOTA_VAT"));
        const QString kind = rows.text(QStringLiteral("BEZ_KWOT")).trimmed();
        if (!kind.isEmpty()) {
            const Read read = headerAmountsRead(kind, rows.text(QStringLiteral("NR_FAKTURY")));
            std::unique_ptr<JpkRows> &headers = headerReads[kind];
            if (headers)
                headers->execAgain(read.values);
            else
                headers = std::make_unique<JpkRows>(read.sql, read.values, read.columns);
            if (!headers->next())
                throw std::runtime_error("A purchase of the month is no longer stored");
            net = headers->amount(QStringLiteral("KWOTA_NETTO"));
            tax = headers->amount(QStringLiteral("KWOTA_VAT"));
        }
        row->setChildText(fixedAssets ? QStringLiteral("K_43") : QStringLiteral("K_45"),
                          vatAmountText(net));
        row->setChildText(fixedAssets ? QStringLiteral("K_44") : QStringLiteral("K_46"),
                          vatAmountText(tax));
        inputTax += tax;
    }
    generateZakupCtrl(count, inputTax);
}

void JpkVat::generateZakupCtrl(int count, double inputTax)
{
    if (count == 0)
        return;
    JpkElement *control = rootElement()->appendChild(QStringLiteral("tns:ZakupCtrl"));
    control->setChildText(QStringLiteral("tns:LiczbaWierszyZakupow"), QString::number(count));
    control->setChildText(QStringLiteral("tns:PodatekNaliczony"), vatAmountText(inputTax));
}
