#include "jpkfa.h"

#include "jpkrows.h"

#include <database/databasetransaction.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <frame/messages.h>
#include <frame/textconversions.h>
#include <masterdata/dbcontext.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <exception>

namespace {

QString amountText(double value)
{
    return formatAmountDot(value, 2);
}

const QString s_zero = QStringLiteral("0.00");

// Invoices of one seller in one currency issued within the period. The
// documents store the złoty as "zł" (older rows "PLN" or nothing): a file in
// złoty takes them all. Rows without a kind of invoice stay out.
QString condition(bool zloty)
{
    return QStringLiteral(" WHERE INV.DATA_WYST >= ? AND INV.DATA_WYST <= ?")
           + (zloty ? QStringLiteral(" AND (INV.WALUTA IS NULL OR TRIM(INV.WALUTA) IN"
                                     " ('', 'PLN', 'pln', 'zł', 'ZŁ'))")
                    : QStringLiteral(" AND INV.WALUTA = ?"))
           + QStringLiteral(" AND INV.ID_SPRZEDAWCY = ? AND INV.RODZAJ_FAKTURY IS NOT NULL");
}

// The rate of a line as the schema's list names it ("zw." as "zw"); empty
// for a rate the list does not hold.
QString lineRate(const QString &stored)
{
    const QString rate = stored.trimmed();
    if (rate == QLatin1String("zw.") || rate == QLatin1String("zw"))
        return QStringLiteral("zw");
    for (const char *known : {"23", "22", "8", "7", "5", "3", "0"}) {
        if (rate == QLatin1String(known))
            return rate;
    }
    return QString();
}

// "Polna 5/12, 00-950 Warszawa"
QString addressLine(const Address *address)
{
    return address->getText(false);
}

} // namespace

JpkFa::JpkFa()
{
    setHeader(std::make_unique<JpkHeader>(QStringLiteral("JPK_FA"), QStringLiteral("1-0"),
                                          QStringLiteral("1"), QStringLiteral("1")));
    rootElement()->declareNamespace(QStringLiteral("tns"), structureNamespace());
    rootElement()->declareNamespace(QString(), structureNamespace());
}

QString JpkFa::structureNamespace()
{
    return QStringLiteral("http://jpk.mf.gov.pl/wzor/2016/03/09/") + QStringLiteral("03095/");
}

QString JpkFa::sourceName() const
{
    return QStringLiteral("CommonCode\\jpk\\JpkFa");
}

bool JpkFa::generateContent(const QString &vendorIdent)
{
    try {
        // The month's reads share one transaction, as JPK_VAT's do: the end of
        // each one of its own (every party loaded, the driver's description of
        // every numeric column) waits for the disk.
        const QSqlDatabase database = DbContext::main().database();
        std::optional<DatabaseTransaction> reads;
        if (database.isOpen())
            reads.emplace(database);
        const bool zloty = jpkIsZloty(header().getCurrency());
        QVariantList values = {header().getDateFrom(), header().getDateTo()};
        if (!zloty)
            values << header().getCurrency();
        values << vendorIdent;
        // The month's invoices are read once: their buyers, read before any
        // is written, and their lines are found from them.
        JpkRows invoices(QStringLiteral("SELECT * FROM V_JPK_FA INV") + condition(zloty)
                                 + QStringLiteral(" ORDER BY INV.DATA_WYST, INV.NR_FAKTURY,"
                                                  " INV.RODZAJ_FAKTURY"),
                         values);
        invoices.keep();
        // A failed read of the buyers has told the user; no file is written.
        if (!loadBuyers(invoices))
            return false;
        invoices.rewind();
        if (!generateFaktura(invoices))
            return false;
        generateStawkiPodatku();
        invoices.rewind();
        const bool lines = generateFakturaWiersz(invoices);
        // A read that failed within the month's transaction fails its end: no file is
        // written from part of the month.
        if (reads && !reads->commit()) {
            logFailure("JpkFa::generateContent", reads->errorText());
            return false;
        }
        return lines;
    } catch (const std::exception &e) {
        logFailure("JpkFa::generateContent", QString::fromUtf8(e.what()));
        return false;
    }
}

bool JpkFa::generateFaktura(JpkRows &rows)
{
    int count = 0;
    // In grosze, so that the total is the sum of the rows as written.
    qint64 grossSum = 0;
    while (rows.next()) {
        ++count;
        JpkElement *invoice = rootElement()->appendChild(QStringLiteral("tns:Faktura"));
        invoice->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        grossSum += std::llround(rows.amount(QStringLiteral("KWOTA_BRUTTO")) * 100);
        writeInvoice(invoice, rows);
    }
    if (count == 0) {
        showMessage(86);
        return false;
    }
    generateFakturaCtrl(count, double(grossSum) / 100);
    return true;
}

namespace {

// The engine compares identifiers without their trailing spaces.
QString partyKey(const QString &ident)
{
    return withoutTrailingBlanks(ident);
}

template <typename Party>
JpkFa::PartyText partyText(const Party &party)
{
    return {party.getCompany(),
            party.getCompanyOrPersonName(),
            addressLine(party.getAddress()), party.getNip(),
            party.getAddress()->getCountryCode()};
}

} // namespace

bool JpkFa::loadBuyers(JpkRows &invoices)
{
    // Each buyer read once for the month, a few to a statement, instead of
    // one statement for each invoice.
    m_buyers.clear();
    QStringList idents;
    QSet<QString> wanted;
    while (invoices.next()) {
        QString ident = invoices.text(QStringLiteral("ID_KONTRAHENTA2"));
        if (ident.isEmpty())
            ident = invoices.text(QStringLiteral("ID_KONTRAHENTA"));
        if (!ident.isEmpty() && !wanted.contains(partyKey(ident))) {
            wanted.insert(partyKey(ident));
            idents << ident;
        }
    }
    return Purchaser::loadEachNameAndAddress(idents, [&](const Purchaser &purchaser) {
        m_buyers.insert(partyKey(purchaser.getIdent()), partyText(purchaser));
    });
}

JpkFa::PartyText JpkFa::buyer(const QString &ident)
{
    const auto found = m_buyers.constFind(partyKey(ident));
    if (found != m_buyers.constEnd())
        return *found;
    // Not among those read: loaded alone, which tells a missing one.
    Purchaser party;
    party.load(ident, true);
    return partyText(party);
}

JpkFa::PartyText JpkFa::seller(const QString &ident)
{
    const auto found = m_sellers.constFind(partyKey(ident));
    if (found != m_sellers.constEnd())
        return *found;
    Vendor party;
    const bool loaded = party.load(ident, true);
    const PartyText text = partyText(party);
    if (loaded)
        m_sellers.insert(partyKey(ident), text);
    return text;
}

void JpkFa::writeInvoice(JpkElement *invoice, const JpkRows &rows)
{
    auto either = [&](const char *version, const char *party) {
        const QString value = rows.text(QLatin1String(version));
        return value.isEmpty() ? rows.text(QLatin1String(party)) : value;
    };
    const PartyText buyer = this->buyer(either("ID_KONTRAHENTA2", "ID_KONTRAHENTA"));
    const PartyText seller = this->seller(either("ID_SPRZEDAWCY2", "ID_SPRZEDAWCY"));
    const int procedure = rows.integer(QStringLiteral("TYP"));
    const QString kind = rows.text(QStringLiteral("RODZAJ_FAKTURY"));

    invoice->setChildText(QStringLiteral("P_1"),
                          formatDateIso(rows.date(QStringLiteral("DATA_WYST"))));
    invoice->setChildText(QStringLiteral("P_2A"), rows.text(QStringLiteral("NR_FAKTURY")));
    addNode(invoice, QStringLiteral("P_3A"), buyer.name);
    addNode(invoice, QStringLiteral("P_3B"), buyer.address);
    invoice->setChildText(QStringLiteral("P_3C"), seller.company);
    invoice->setChildText(QStringLiteral("P_3D"), seller.address);
    // The schema takes a member state's prefix and a Polish NIP only: a
    // foreign number has no field of its own.
    const JpkTaxId sellerId = jpkTaxId(seller.nip, seller.country);
    addNode(invoice, QStringLiteral("P_4A"), sellerId.country);
    addNode(invoice, QStringLiteral("P_4B"), sellerId.nip);
    const JpkTaxId buyerId = jpkTaxId(buyer.nip, buyer.country);
    addNode(invoice, QStringLiteral("P_5A"), buyerId.country);
    addNode(invoice, QStringLiteral("P_5B"), buyerId.nip);
    addNode(invoice, QStringLiteral("P_6"), formatDateIso(rows.date(QStringLiteral("DATA_SP"))));

    auto amount = [&](const char *column) {
        return amountText(rows.amount(QLatin1String(column)));
    };
    if (procedure == 7) {
        invoice->setChildText(QStringLiteral("P_13_6"), amount("KWOTA_NETTO_STAWKA_0"));
        invoice->setChildText(QStringLiteral("P_13_7"), amount("KWOTA_NETTO_ZWOLNIENIE"));
    } else if (procedure < 3 || procedure > 6) {
        invoice->setChildText(QStringLiteral("P_13_1"), amount("KWOTA_NETTO_STAWKA_23"));
        invoice->setChildText(QStringLiteral("P_14_1"), amount("KWOTA_VAT_STAWKA_23"));
        invoice->setChildText(QStringLiteral("P_13_2"), amount("KWOTA_NETTO_STAWKA_8"));
        invoice->setChildText(QStringLiteral("P_14_2"), amount("KWOTA_VAT_STAWKA_8"));
        invoice->setChildText(QStringLiteral("P_13_3"), amount("KWOTA_NETTO_STAWKA_5"));
        invoice->setChildText(QStringLiteral("P_14_3"), amount("KWOTA_VAT_STAWKA_5"));
        // 22 % stands with 23 % and 7 % with 8 %, as the fields name them;
        // every other rate the program stores (4,8, 5,2, 6,5, 9, 13,5, 19,
        // 20 %) is sold at the third reduced rate's field, the schema's
        // reserve for a rate beside those. The fourth reduced rate is a
        // reserve left empty; supplies taxed outside the country have no field.
        invoice->setChildText(QStringLiteral("P_13_4"), amount("KWOTA_NETTO_STAWKA_INNA"));
        invoice->setChildText(QStringLiteral("P_14_4"), amount("KWOTA_VAT_STAWKA_INNA"));
        invoice->setChildText(QStringLiteral("P_13_5"), s_zero);
        invoice->setChildText(QStringLiteral("P_14_5"), s_zero);
        addNode(invoice, QStringLiteral("P_13_6"), amount("KWOTA_NETTO_STAWKA_0"));
        addNode(invoice, QStringLiteral("P_13_7"), amount("KWOTA_NETTO_ZWOLNIENIE"));
    }
    invoice->setChildText(QStringLiteral("P_15"), amount("KWOTA_BRUTTO"));
    invoice->setChildText(QStringLiteral("P_16"), boolText(procedure == 8));
    invoice->setChildText(QStringLiteral("P_17"), boolText(procedure == 9));
    invoice->setChildText(QStringLiteral("P_18"), boolText(procedure == 7));
    const bool exempt = amount("KWOTA_NETTO_ZWOLNIENIE") != s_zero;
    invoice->setChildText(QStringLiteral("P_19"), boolText(exempt));
    if (exempt) {
        invoice->setChildText(QStringLiteral("P_19A"), QStringLiteral("przepis ustawy albo aktu"));
        invoice->setChildText(QStringLiteral("P_19B"), QStringLiteral("dyrektywa 2006/112/WE"));
        invoice->setChildText(QStringLiteral("P_19C"), QStringLiteral("inna podstawa"));
    }
    invoice->setChildText(QStringLiteral("P_20"), boolText(false));
    invoice->setChildText(QStringLiteral("P_21"), boolText(false));
    invoice->setChildText(QStringLiteral("P_23"), boolText(false));
    invoice->setChildText(QStringLiteral("P_106E_2"), boolText(procedure == 3));
    invoice->setChildText(QStringLiteral("P_106E_3"), boolText(procedure >= 4 && procedure <= 6));
    switch (procedure) {
    case 4:
        invoice->setChildText(QStringLiteral("P_106E_3A"),
                              QStringLiteral("procedura marży - towary używane"));
        break;
    case 5:
        invoice->setChildText(QStringLiteral("P_106E_3A"),
                              QStringLiteral("procedura marży - dzieła sztuki"));
        break;
    case 6:
        invoice->setChildText(QStringLiteral("P_106E_3A"),
                              QStringLiteral("procedura marży - przedmioty kolekcjonerskie i "
                                             "antyki"));
        break;
    default:
        break;
    }
    // An export invoice is a basic VAT invoice with its net at 0 %.
    invoice->setChildText(QStringLiteral("RodzajFaktury"),
                          kind == QLatin1String("EKSPORT") ? QStringLiteral("VAT") : kind);
    if (kind == QLatin1String("KOREKTA")) {
        invoice->setChildText(QStringLiteral("PrzyczynaKorekty"),
                              jpkRequiredText(rows.text(QStringLiteral("PRZYCZYNA_KOREKTY"))));
        invoice->setChildText(QStringLiteral("NrFaKorygowanej"),
                              jpkRequiredText(rows.text(QStringLiteral("NR_KORYG"))));
        // The schema wants the period of the corrected invoice with its number:
        // the month it was issued in.
        const QDate corrected = rows.date(QStringLiteral("DATA_KORYG"));
        invoice->setChildText(QStringLiteral("OkresFaKorygowanej"),
                              corrected.isValid()
                                      ? formatDateIso(corrected).left(7)
                                      : jpkRequiredText(QString()));
    } else if (kind == QLatin1String("ZAL")) {
        invoice->setChildText(QStringLiteral("ZALZaplata"), amount("ZAL_ZAPLATA"));
        // The tax on the advance received, as its rows of rates hold it.
        double tax = 0.0;
        for (const char *column : {"KWOTA_VAT_STAWKA_23", "KWOTA_VAT_STAWKA_8",
                                   "KWOTA_VAT_STAWKA_5", "KWOTA_VAT_STAWKA_INNA"})
            tax += rows.amount(QLatin1String(column));
        invoice->setChildText(QStringLiteral("ZALPodatek"), amountText(tax));
    }
}

void JpkFa::generateFakturaCtrl(int count, double grossSum)
{
    JpkElement *control = rootElement()->appendChild(QStringLiteral("tns:FakturaCtrl"));
    control->setChildText(QStringLiteral("tns:LiczbaFaktur"), QString::number(count));
    control->setChildText(QStringLiteral("tns:WartoscFaktur"), amountText(grossSum));
}

void JpkFa::generateStawkiPodatku()
{
    JpkElement *rates = rootElement()->appendChild(QStringLiteral("tns:StawkiPodatku"));
    rates->setChildText(QStringLiteral("tns:Stawka1"), QStringLiteral("0.23"));
    rates->setChildText(QStringLiteral("tns:Stawka2"), QStringLiteral("0.08"));
    rates->setChildText(QStringLiteral("tns:Stawka3"), QStringLiteral("0.05"));
    rates->setChildText(QStringLiteral("tns:Stawka4"), s_zero);
    rates->setChildText(QStringLiteral("tns:Stawka5"), s_zero);
}

JpkRows JpkFa::linesOf(JpkRows &invoices)
{
    // A number is unique only within one kind of document: a line goes with
    // the invoice of its number and kind. The lines are found by their
    // invoices' numbers, twenty to a statement for each kind (the last list
    // filled up with its last number again), and put in the invoices' order,
    // a correction's lines of the state it corrects first, each part in the
    // order of its lines.
    const int chunk = 20;
    auto key = [](const QString &number, const QString &kind) {
        return partyKey(number) + QLatin1Char('\n') + kind.trimmed();
    };
    QHash<QString, QStringList> numbersOfKind;
    QStringList kinds;
    QStringList order;
    QSet<QString> listed;
    while (invoices.next()) {
        const QString number = invoices.text(QStringLiteral("NR_FAKTURY"));
        const QString kind = invoices.text(QStringLiteral("RODZAJ_FAKTURY"));
        order << key(number, kind);
        if (listed.contains(order.last()))
            continue;
        listed.insert(order.last());
        if (!numbersOfKind.contains(kind))
            kinds << kind;
        numbersOfKind[kind] << number;
    }
    std::vector<QVariantList> batches;
    for (const QString &kind : std::as_const(kinds)) {
        const QStringList &numbers = numbersOfKind[kind];
        for (qsizetype first = 0; first < numbers.size(); first += chunk) {
            QVariantList values = {kind};
            for (int i = 0; i < chunk; ++i)
                values << numbers.at(std::min(first + i, numbers.size() - 1));
            batches.push_back(values);
        }
    }
    // Without invoices the statement runs once and finds nothing.
    JpkRows lines(QStringLiteral("SELECT POS.* FROM V_JPK_FA_POSITIONS POS"
                                 " WHERE POS.RODZAJ_FAKTURY = ? AND POS.NR_FAKTURY IN (%1)")
                          .arg(QStringList(chunk, QStringLiteral("?")).join(QLatin1Char(','))),
                  batches.empty() ? QVariantList(chunk + 1) : batches.front());
    lines.keep();
    for (size_t batch = 1; batch < batches.size(); ++batch) {
        lines.execAgain(batches[batch]);
        lines.keep();
    }
    QHash<QString, std::vector<qsizetype>> linesOf;
    for (qsizetype at = 0; at < lines.keptCount(); ++at) {
        linesOf[key(lines.keptValue(at, QStringLiteral("NR_FAKTURY")).toString(),
                    lines.keptValue(at, QStringLiteral("RODZAJ_FAKTURY")).toString())]
                .push_back(at);
    }
    std::vector<qsizetype> ordered;
    ordered.reserve(size_t(lines.keptCount()));
    for (const QString &invoice : std::as_const(order)) {
        auto found = linesOf.find(invoice);
        if (found == linesOf.end())
            continue;
        std::vector<qsizetype> &its = *found;
        std::stable_sort(its.begin(), its.end(), [&](qsizetype a, qsizetype b) {
            const int partA = lines.keptValue(a, QStringLiteral("KOLEJNOSC")).toInt();
            const int partB = lines.keptValue(b, QStringLiteral("KOLEJNOSC")).toInt();
            if (partA != partB)
                return partA < partB;
            return lines.keptValue(a, QStringLiteral("LP")).toInt()
                    < lines.keptValue(b, QStringLiteral("LP")).toInt();
        });
        ordered.insert(ordered.end(), its.begin(), its.end());
    }
    lines.reorder(ordered);
    return lines;
}

bool JpkFa::generateFakturaWiersz(JpkRows &invoices)
{
    JpkRows rows = linesOf(invoices);
    int count = 0;
    double netSum = 0.0;
    while (rows.next()) {
        const double quantity = rows.amount(QStringLiteral("ILOSC"));
        const double unitNet = rows.amount(QStringLiteral("NET_UNIT"));
        // An invoice's line without quantity or price sells nothing and is
        // left out; a correction states every line of both its states, a line
        // cut to nothing included.
        if ((quantity == 0.0 || unitNet == 0.0)
            && rows.text(QStringLiteral("RODZAJ_FAKTURY")) != QLatin1String("KOREKTA"))
            continue;
        ++count;
        const int procedure = rows.integer(QStringLiteral("TYP"));
        const bool margin = procedure >= 3 && procedure <= 6;
        JpkElement *line = rootElement()->appendChild(QStringLiteral("tns:FakturaWiersz"));
        line->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        line->setChildText(QStringLiteral("P_2B"), rows.text(QStringLiteral("NR_FAKTURY")));
        // A line without a name or unit leaves the field out: the schema
        // takes no empty one.
        addNode(line, QStringLiteral("P_7"), rows.text(QStringLiteral("NAZWA_TOWARU")).trimmed());
        addNode(line, QStringLiteral("P_8A"), rows.text(QStringLiteral("MIARA")).trimmed());
        line->setChildText(QStringLiteral("P_8B"), amountText(quantity));
        line->setChildText(QStringLiteral("P_9A"), amountText(unitNet));
        line->setChildText(QStringLiteral("P_9B"),
                           amountText(rows.amount(QStringLiteral("GROSS_UNIT"))));
        if (!margin) {
            const double net = rows.amount(QStringLiteral("NET"));
            line->setChildText(QStringLiteral("P_10"), s_zero);
            line->setChildText(QStringLiteral("P_11"), amountText(net));
            netSum += net;
        }
        line->setChildText(QStringLiteral("P_11A"), amountText(rows.amount(QStringLiteral("GROSS"))));
        if (!margin) {
            // The schema names a line's rate only among 23, 22, 8, 7, 5, 3, 0
            // and exempt; a line outside the tax and a line at any other rate
            // (6,5 or 19 %) carry none, as the field is optional.
            const QString rate = lineRate(rows.text(QStringLiteral("STAWKA_VAT")));
            if (procedure != 7)
                addNode(line, QStringLiteral("P_12"), rate);
        }
    }
    // Invoices' lines without quantity or price are left out; with none left
    // the file would lack the lines the schema requires.
    if (count == 0) {
        showMessage(87);
        return false;
    }
    generateFakturaWierszCtrl(count, netSum);
    return true;
}

void JpkFa::generateFakturaWierszCtrl(int count, double netSum)
{
    JpkElement *control = rootElement()->appendChild(QStringLiteral("tns:FakturaWierszCtrl"));
    control->setChildText(QStringLiteral("tns:LiczbaWierszyFaktur"), QString::number(count));
    control->setChildText(QStringLiteral("tns:WartoscWierszyFaktur"), amountText(netSum));
}
