#include "jpkvat.h"

#include "jpkrows.h"

#include <database/databasetransaction.h>
#include <database/viewamounts.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <masterdata/dbcontext.h>
#include <masterdata/purchaser.h>

#include <QHash>
#include <QSet>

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

QString amountText(double value)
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
    QStringList net;
    QStringList vat;
    const QStringList &columns = ViewAmounts::registerBucketColumns();
    for (int i = 0; i < int(columns.size()); ++i)
        (i < 7 ? net : vat) << QStringLiteral("COALESCE(%1.%2, 0)").arg(alias, columns.at(i));
    const QString storedVat = cast2(vat.join(QLatin1String(" + ")));
    const QString storedGross = cast2(net.join(QLatin1String(" + ")) + QLatin1String(" + ")
                                      + vat.join(QLatin1String(" + ")));
    return {storedGross + QLatin1String(" - ") + storedVat, storedVat};
}

// Those amounts, or where the document has none stored, of its header
// converted.
QString storedOrHeaderAmounts(const QString &alias, const QString &header)
{
    const StoredAmounts stored = storedAmounts(alias);
    const QString missing = alias + QLatin1String(".NR_DOK IS NULL");
    const QString headerNet = caseWhen(
            QStringLiteral("%1.LICZOD = 'brutto'").arg(header),
            ViewAmounts::converted(header, QStringLiteral("BRUTTO")) + QLatin1String(" - ")
                    + ViewAmounts::converted(header, QStringLiteral("WARTOSCVAT")),
            ViewAmounts::converted(header, QStringLiteral("NETTO")));
    const QString headerVat = ViewAmounts::converted(header, QStringLiteral("WARTOSCVAT"));
    return caseWhen(missing, headerNet, stored.net) + QLatin1String(" AS KWOTA_NETTO, ")
           + caseWhen(missing, headerVat, stored.vat) + QLatin1String(" AS KWOTA_VAT");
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

// The engine compares numbers and identifiers without their trailing spaces.
QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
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
    QStringList net;
    QStringList vat;
    const QStringList &columns = ViewAmounts::registerBucketColumns();
    for (int i = 0; i < int(columns.size()); ++i)
        (i < 7 ? net : vat) << QStringLiteral("C.") + columns.at(i);
    const QString rrCorrections = part(
            QStringLiteral("H.NR_F_KORYG, H.DATA_WYST, %1, D.ZDARZENIE, %2 AS KWOTA_NETTO,"
                           " %3 AS KWOTA_VAT, NULL")
                    .arg(ViewAmounts::purchaserVersion(QStringLiteral("D")), cast2(net.join(QLatin1String(" + "))),
                         cast2(vat.join(QLatin1String(" + ")))),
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
    return {QStringLiteral("SELECT %1 FROM %2 H%3 WHERE H.NR_FAKTURY = ?")
                    .arg(storedOrHeaderAmounts(QStringLiteral("Q"), QStringLiteral("H")), table,
                         storedRow(QStringLiteral("Q"), kind.toLatin1().constData(),
                                   QStringLiteral("H.NR_FAKTURY"), true)),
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
        // A party that could not be read fails the file: it is never written
        // with "brak" in place of parties that are stored.
        if (!fillPartyLeaves()) {
            logFailure("JpkVat::generateContent",
                       QStringLiteral("the month's parties could not be read"));
            return false;
        }
        // A read that failed within the month's transaction fails its end: no file is
        // written from part of the month.
        if (reads && !reads->commit()) {
            logFailure("JpkVat::generateContent", reads->errorText());
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        m_partyLeaves.clear();
        logFailure("JpkVat::generateContent", QString::fromUtf8(e.what()));
        return false;
    }
}

QHash<QString, int> JpkVat::correctedKinds(const QStringList &correctionNumbers) const
{
    // A correction of an invoice takes its kind; one of an advance invoice
    // is a domestic sale. The month's corrections are looked up by their
    // numbers twenty to a statement (the last list filled up with its last
    // number again), one statement prepared for them all.
    QHash<QString, int> kinds;
    const int chunk = 20;
    if (correctionNumbers.isEmpty())
        return kinds;
    QVariantList values;
    const QString sql = QStringLiteral("SELECT COR.NR_F_KORYG, INV.RODZAJ FROM FAKTURY_KORYG COR"
                                       " JOIN FAKTURY INV ON INV.NR_FAKTURY = COR.NR_FAKTURY"
                                       " WHERE COR.RODZAJ_KOR IN ('F', 'False')"
                                       " AND COR.NR_F_KORYG IN (%1)")
                                .arg(QStringList(chunk, QStringLiteral("?")).join(QLatin1Char(',')));
    for (qsizetype first = 0; first < correctionNumbers.size(); first += chunk) {
        values.clear();
        for (int i = 0; i < chunk; ++i)
            values << correctionNumbers.at(std::min(first + i, correctionNumbers.size() - 1));
        JpkRows corrected(sql, values);
        while (corrected.next()) {
            const QString number = withoutTrailingSpaces(corrected.text(QStringLiteral("NR_F_KORYG")));
            if (!kinds.contains(number))
                kinds.insert(number, corrected.integer(QStringLiteral("RODZAJ")));
        }
    }
    return kinds;
}

JpkVat::Party JpkVat::partyOf(const Purchaser &purchaser)
{
    return {purchaser.getNip(),
            purchaser.getCompany().isEmpty() ? purchaser.getPersonName() : purchaser.getCompany(),
            purchaser.getAddress()->getText(false)};
}

std::optional<JpkVat::Party> JpkVat::joinedParty(const JpkRows &rows, const QString &ident)
{
    static const QString joinedIdent = QStringLiteral("P_IDENT");
    if (!rows.has(joinedIdent))
        return std::nullopt;
    static const QStringList joined = [] {
        QStringList names;
        for (const QString &column : Purchaser::nameAndAddressColumns())
            names << QLatin1String("P_") + column;
        return names;
    }();
    if (ident.isEmpty())
        return Party();
    if (rows.text(joinedIdent).isEmpty()) {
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

void JpkVat::addParty(JpkElement *row, const QString &ident, const std::optional<Party> &joined,
                      const char *nip, const char *name, const char *address)
{
    if (!joined) {
        addPartyLeaves(row, ident, nip, name, address);
        return;
    }
    row->setChildText(QLatin1String(nip), jpkRequiredText(joined->nip));
    row->setChildText(QLatin1String(name), jpkRequiredText(joined->name));
    row->setChildText(QLatin1String(address), jpkRequiredText(joined->address));
}

void JpkVat::addPartyLeaves(JpkElement *row, const QString &ident, const char *nip,
                            const char *name, const char *address)
{
    PartyLeaves leaves;
    leaves.ident = ident;
    leaves.nip = row->appendChild(QLatin1String(nip));
    leaves.name = row->appendChild(QLatin1String(name));
    leaves.address = row->appendChild(QLatin1String(address));
    m_partyLeaves.push_back(leaves);
}

bool JpkVat::fillPartyLeaves()
{
    auto key = withoutTrailingSpaces;
    QStringList idents;
    QSet<QString> wanted;
    for (const PartyLeaves &leaves : m_partyLeaves) {
        if (!leaves.ident.isEmpty() && !wanted.contains(leaves.ident)) {
            wanted.insert(leaves.ident);
            idents << leaves.ident;
        }
    }
    QHash<QString, Party> parties;
    const bool read = Purchaser::loadEachNameAndAddress(idents, [&](const Purchaser &purchaser) {
        parties.insert(key(purchaser.getIdent()), partyOf(purchaser));
    });
    if (!read) {
        m_partyLeaves.clear();
        return false;
    }
    for (const PartyLeaves &leaves : m_partyLeaves) {
        Party party;
        if (!leaves.ident.isEmpty()) {
            const auto found = parties.constFind(key(leaves.ident));
            if (found != parties.constEnd())
                party = *found;
            else
                Purchaser::exists(leaves.ident, true);
        }
        leaves.nip->setText(jpkRequiredText(party.nip));
        leaves.name->setText(jpkRequiredText(party.name));
        leaves.address->setText(jpkRequiredText(party.address));
    }
    m_partyLeaves.clear();
    return true;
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
    // The kind of the invoice a correction corrects, where its read gives it.
    std::optional<int> correctedKind;
    // The party, where the read joins the records.
    std::optional<JpkVat::Party> party;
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
    static const QString correctedKindColumn = QStringLiteral("RODZAJ_KORYGOWANEJ");
    const bool kindsRead = rows.has(correctedKindColumn);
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
        if (kindsRead && sale.registerKind == s_correctionKind) {
            const QString kind = rows.text(correctedKindColumn);
            sale.correctedKind = kind.isEmpty() ? s_correctionKind
                                                : rows.integer(correctedKindColumn);
        }
        sales.push_back(sale);
    }
    // A read without the corrected kinds (the registers' views) looks them up.
    QStringList correctionNumbers;
    for (const SaleRow &sale : sales) {
        if (sale.registerKind == s_correctionKind && !sale.correctedKind)
            correctionNumbers << sale.number;
    }
    const QHash<QString, int> corrected = correctedKinds(correctionNumbers);
    for (SaleRow &sale : sales) {
        if (sale.registerKind != s_correctionKind)
            sale.kind = sale.registerKind;
        else if (sale.correctedKind)
            sale.kind = *sale.correctedKind;
        else
            sale.kind = corrected.value(withoutTrailingSpaces(sale.number), s_correctionKind);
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
        addParty(row, sale.ident, sale.party, "NrKontrahenta", "NazwaKontrahenta",
                 "AdresKontrahenta");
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
    control->setChildText(QStringLiteral("tns:PodatekNalezny"), amountText(outputTax));
}

void JpkVat::generateZakupWiersz(JpkRows &rows)
{
    JpkElement *root = rootElement();
    int count = 0;
    double inputTax = 0.0;
    // The header reads of the rows without stored amounts, one statement per kind.
    static const QString fallback = QStringLiteral("BEZ_KWOT");
    const bool fallsBack = rows.has(fallback);
    std::map<QString, std::unique_ptr<JpkRows>> headerReads;
    while (rows.next()) {
        ++count;
        JpkElement *row = root->appendChild(QStringLiteral("tns:ZakupWiersz"));
        row->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        row->setChildText(QStringLiteral("LpZakupu"), QString::number(count));
        const QString supplier = rows.text(QStringLiteral("ID_KONTRAHENTA_DANE"));
        addParty(row, supplier, joinedParty(rows, supplier), "NrDostawcy", "NazwaDostawcy",
                 "AdresDostawcy");
        row->setChildText(QStringLiteral("DowodZakupu"), rows.text(QStringLiteral("NR_FAKTURY")));
        row->setChildText(QStringLiteral("DataZakupu"),
                          formatDateIso(rows.date(QStringLiteral("DATA_WYST"))));
        const bool fixedAssets =
                rows.text(QStringLiteral("ZDARZENIE")).contains(QStringLiteral("trwały"));
        double net = rows.amount(QStringLiteral("KWOTA_NETTO"));
        double tax = rows.amount(QStringLiteral("KWOTA_VAT"));
        const QString kind = fallsBack ? rows.text(fallback).trimmed() : QString();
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
                          amountText(net));
        row->setChildText(fixedAssets ? QStringLiteral("K_44") : QStringLiteral("K_46"),
                          amountText(tax));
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
    control->setChildText(QStringLiteral("tns:PodatekNaliczony"), amountText(inputTax));
}
