#include "jpkvat.h"

#include "jpkrows.h"

#include <database/databasetransaction.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <masterdata/dbcontext.h>
#include <masterdata/purchaser.h>

#include <QHash>
#include <QSet>

#include <exception>
#include <optional>

namespace {

QString amountText(double value)
{
    return formatAmountDot(value, 2);
}

// Rows of one seller issued within the header's period, in the order of the
// register: issue date, then number.
const QString s_condition = QStringLiteral(
        " WHERE INV.DATA_WYST >= ? AND INV.DATA_WYST <= ? AND ID_SPRZEDAWCY = ?"
        " ORDER BY INV.DATA_WYST, INV.NR_FAKTURY");

// The kind the sales register gives a correction.
const int s_correctionKind = 254;

} // namespace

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
            JpkRows sales(QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN INV ")
                                  + s_condition,
                          values);
            generateSprzedazWiersz(sales);
        }
        JpkRows purchases(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAK INV ")
                                  + s_condition,
                          values);
        generateZakupWiersz(purchases);
        fillPartyLeaves();
        if (reads)
            reads->commit();
        return true;
    } catch (const std::exception &e) {
        m_partyLeaves.clear();
        logFailure("JpkVat::generateContent", QString::fromUtf8(e.what()));
        return false;
    }
}

int JpkVat::correctedKind(const QString &correctionNumber) const
{
    // A correction of an invoice takes its kind; one of an advance invoice
    // is a domestic sale.
    JpkRows corrected(QStringLiteral("SELECT INV.RODZAJ FROM FAKTURY_KORYG COR"
                                     " JOIN FAKTURY INV ON INV.NR_FAKTURY = COR.NR_FAKTURY"
                                     " WHERE COR.NR_F_KORYG = ? AND COR.RODZAJ_KOR IN"
                                     " ('F', 'False')"),
                      {correctionNumber});
    return corrected.next() ? corrected.integer(QStringLiteral("RODZAJ")) : s_correctionKind;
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

void JpkVat::fillPartyLeaves()
{
    // The engine compares identifiers without their trailing spaces.
    auto key = [](QString ident) {
        while (ident.endsWith(QLatin1Char(' ')))
            ident.chop(1);
        return ident;
    };
    struct Party
    {
        QString nip;
        QString name;
        QString address;
    };
    QStringList idents;
    QSet<QString> wanted;
    for (const PartyLeaves &leaves : m_partyLeaves) {
        if (!leaves.ident.isEmpty() && !wanted.contains(leaves.ident)) {
            wanted.insert(leaves.ident);
            idents << leaves.ident;
        }
    }
    QHash<QString, Party> parties;
    const bool read = Purchaser::loadEach(idents, [&](const Purchaser &purchaser) {
        parties.insert(key(purchaser.getIdent()),
                       {purchaser.getNip(),
                        purchaser.getCompany().isEmpty() ? purchaser.getPersonName()
                                                         : purchaser.getCompany(),
                        purchaser.getAddress()->getText(false)});
    });
    for (const PartyLeaves &leaves : m_partyLeaves) {
        Party party;
        if (!leaves.ident.isEmpty()) {
            const auto found = parties.constFind(key(leaves.ident));
            if (found != parties.constEnd())
                party = *found;
            else if (read)
                Purchaser::exists(leaves.ident, true);
        }
        leaves.nip->setText(jpkRequiredText(party.nip));
        leaves.name->setText(jpkRequiredText(party.name));
        leaves.address->setText(jpkRequiredText(party.address));
    }
    m_partyLeaves.clear();
}

void JpkVat::generateSprzedazWiersz(JpkRows &rows)
{
    JpkElement *root = rootElement();
    int count = 0;
    double outputTax = 0.0;
    // A net amount and its tax go together or not at all.
    auto pair = [&](JpkElement *row, const char *netLeaf, const char *taxLeaf, double net,
                    double tax) {
        const QString netText = amountText(net);
        const QString taxText = amountText(tax);
        if (netText == QLatin1String("0.00") && taxText == QLatin1String("0.00"))
            return;
        row->setChildText(QLatin1String(netLeaf), netText);
        row->setChildText(QLatin1String(taxLeaf), taxText);
        outputTax += tax;
    };
    while (rows.next()) {
        ++count;
        JpkElement *row = root->appendChild(QStringLiteral("tns:SprzedazWiersz"));
        row->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        row->setChildText(QStringLiteral("LpSprzedazy"), QString::number(count));
        addPartyLeaves(row, rows.text(QStringLiteral("IDENT_KONTRAHENTA_DANE")),
                       "NrKontrahenta", "NazwaKontrahenta", "AdresKontrahenta");
        row->setChildText(QStringLiteral("DowodSprzedazy"), rows.text(QStringLiteral("NR_FAKTURY")));
        const QString issued = formatDateIso(rows.date(QStringLiteral("DATA_WYST")));
        const QString sold = formatDateIso(rows.date(QStringLiteral("DATA_SPRZEDAZY")));
        row->setChildText(QStringLiteral("DataWystawienia"), issued);
        addNode(row, QStringLiteral("DataSprzedazy"), sold != issued ? sold : QString());

        const double net0 = rows.amount(QStringLiteral("KWOTA_NETTO_STAWKA_0"));
        const double notSubject = rows.amount(QStringLiteral("KWOTA_NETTO_NIEDOTYCZY"));
        const double net5 = rows.amount(QStringLiteral("KWOTA_NETTO_STAWKA_5"));
        const double net8 = rows.amount(QStringLiteral("KWOTA_NETTO_STAWKA_8"));
        const double net23 = rows.amount(QStringLiteral("KWOTA_NETTO_STAWKA_23"));
        // A supply taxed outside the country is declared in K_11 whatever
        // the document; everything else once, in the field of its procedure.
        addNode(row, QStringLiteral("K_10"),
                amountText(rows.amount(QStringLiteral("KWOTA_NETTO_ZWOLNIENIE"))));
        addNode(row, QStringLiteral("K_11"), amountText(notSubject));
        int kind = rows.integer(QStringLiteral("RODZAJ"));
        if (kind == s_correctionKind)
            kind = correctedKind(rows.text(QStringLiteral("NR_FAKTURY")));
        if (kind == 8 || kind == 12) {
            const double supply = net0 + net5 + net8 + net23
                    + rows.amount(QStringLiteral("KWOTA_NETTO_STAWKA_X"));
            addNode(row, kind == 8 ? QStringLiteral("K_21") : QStringLiteral("K_22"),
                    amountText(supply));
            continue;
        }
        addNode(row, QStringLiteral("K_13"), amountText(net0));
        pair(row, "K_15", "K_16", net5, rows.amount(QStringLiteral("KWOTA_VAT_STAWKA_5")));
        pair(row, "K_17", "K_18", net8, rows.amount(QStringLiteral("KWOTA_VAT_STAWKA_8")));
        pair(row, "K_19", "K_20", net23, rows.amount(QStringLiteral("KWOTA_VAT_STAWKA_23")));
    }
    generateSprzedazCtrl(count, outputTax);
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
    while (rows.next()) {
        ++count;
        JpkElement *row = root->appendChild(QStringLiteral("tns:ZakupWiersz"));
        row->setAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        row->setChildText(QStringLiteral("LpZakupu"), QString::number(count));
        addPartyLeaves(row, rows.text(QStringLiteral("ID_KONTRAHENTA_DANE")), "NrDostawcy",
                       "NazwaDostawcy", "AdresDostawcy");
        row->setChildText(QStringLiteral("DowodZakupu"), rows.text(QStringLiteral("NR_FAKTURY")));
        row->setChildText(QStringLiteral("DataZakupu"),
                          formatDateIso(rows.date(QStringLiteral("DATA_WYST"))));
        const bool fixedAssets =
                rows.text(QStringLiteral("ZDARZENIE")).contains(QStringLiteral("trwały"));
        const double tax = rows.amount(QStringLiteral("KWOTA_VAT"));
        row->setChildText(fixedAssets ? QStringLiteral("K_43") : QStringLiteral("K_45"),
                          amountText(rows.amount(QStringLiteral("KWOTA_NETTO"))));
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
