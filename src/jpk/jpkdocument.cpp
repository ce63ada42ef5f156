/*
 * Builds the parts that the JPK audit files have in common and writes the finished file. A
 * JpkDocument holds one tree of JpkElement nodes under tns:JPK: generateHeader() and
 * generateSubject() append to it, contentProblem() checks it, and save() writes the bytes that
 * toXml() makes of it. Header and subject are appended when their methods are called, so the
 * header call must come first. Form codes and the address prefix come from m_header and
 * addressPrefix() and are not fixed here. Free functions clean tax numbers and choose the writer
 * for a kind.
 */
#include "jpkdocument.h"

#include "jpkfa.h"
#include "jpkfilecheck.h"
#include "jpkvat.h"

#include <documents/currency.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/textconversions.h>
#include <frame/wholefilewriter.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {

const QString s_zeroAmount = QStringLiteral("0.00");

// The member-state codes of the schemas' list (Greece is "EL").
const QStringList s_memberStates = {
    QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"),
    QStringLiteral("CZ"), QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("FI"),
    QStringLiteral("FR"), QStringLiteral("DE"), QStringLiteral("EL"), QStringLiteral("HR"),
    QStringLiteral("HU"), QStringLiteral("IE"), QStringLiteral("IT"), QStringLiteral("LV"),
    QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("MT"), QStringLiteral("NL"),
    QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"), QStringLiteral("SK"),
    QStringLiteral("SI"), QStringLiteral("ES"), QStringLiteral("SE"), QStringLiteral("GB"),
    QStringLiteral("IC"), QStringLiteral("XI"), QStringLiteral("XJ"), QStringLiteral("MC"),
};

} // namespace

// Splits a tax number into country and NIP. "pl 123-456-32-18" becomes "PL1234563218" after
// cleaning, then country PL and NIP 1234563218.
JpkTaxId jpkTaxId(const QString &number, const QString &countryCode)
{
    // Ten digits, the first not zero and the next two not both zero: 1014567890 matches,
    // 1004567890 does not. The check digit is not verified.
    static const QRegularExpression s_nip(
            QStringLiteral("^[1-9]((\\d[1-9])|([1-9]\\d))\\d{7}$"));
    QString text = number;
    text.remove(QLatin1Char('-'));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    text = text.toUpper();
    QString country = countryCode.trimmed().toUpper();
    // Two leading letters win over countryCode and are cut off even when they name no listed
    // country.
    if (text.size() > 2 && text.at(0).isLetter() && text.at(1).isLetter()) {
        country = text.left(2);
        text = text.mid(2);
    }
    // The list knows Greece only as "EL", so without this step a "GR" number would lose its
    // country.
    if (country == QLatin1String("GR"))
        country = QStringLiteral("EL");
    JpkTaxId id;
    // Country and NIP are settled independently: "US1234563218" fills the NIP but sets no country.
    if (s_memberStates.contains(country))
        id.country = country;
    if (s_nip.match(text).hasMatch())
        id.nip = text;
    return id;
}

bool jpkIsZloty(const QString &code)
{
    return isZlotyCode(code);
}

IJpkDocument *newJpkDocument(int kind)
{
    switch (kind) {
    case 0:
        return new JpkFa;
    case 1:
        return new JpkVat;
    default:
        return nullptr;
    }
}

// Text of spaces alone counts as empty; other text is returned as it is, not trimmed.
QString jpkRequiredText(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("brak") : text;
}

// Declared on the root so that the etd: elements added by generateSubject() have their prefix
// bound.
JpkDocument::JpkDocument() : m_root(std::make_unique<JpkElement>(QStringLiteral("tns:JPK")))
{
    m_root->declareNamespace(QStringLiteral("etd"), typesNamespace());
}

JpkDocument::~JpkDocument() = default;

QString JpkDocument::typesNamespace()
{
    return QStringLiteral("http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/"
                          "DefinicjeTypy/");
}

// For optional elements: an empty or "0.00" value creates no node. The comparison is by text, so
// "0" would be written. Elements that must appear whatever their value go through setChildText()
// directly.
void JpkDocument::addNode(JpkElement *parent, const QString &name, const QString &value)
{
    if (value.isEmpty() || value == s_zeroAmount)
        return;
    parent->setChildText(name, value);
}

void JpkDocument::generateHeader(const QDate &firstDay, const QDate &lastDay,
                                 const QString &taxOfficeCode, const QString &currency)
{
    // m_header must be set before this call, because the form code, schema version, system code
    // and variant are read from it.
    m_header->setPeriod(firstDay, lastDay);
    m_header->setCurrency(currency);
    JpkElement *header = m_root->appendChild(QStringLiteral("tns:Naglowek"));
    JpkElement *formCode = header->appendChild(QStringLiteral("tns:KodFormularza"));
    formCode->setText(m_header->getFormCode());
    formCode->setAttribute(QStringLiteral("wersjaSchemy"), m_header->getSchemaVersion());
    formCode->setAttribute(QStringLiteral("kodSystemowy"), m_header->getSystemCode());
    header->setChildText(QStringLiteral("tns:WariantFormularza"), m_header->getFormVariant());
    header->setChildText(QStringLiteral("tns:CelZlozenia"), QStringLiteral("1"));
    // The creation moment is the real UTC time, as its "Z" says.
    const QDateTime created = currentDateTime().toUTC();
    // Date and time are taken from the same UTC moment, so crossing midnight moves both: 00:30 in
    // Warsaw in summer is written as 22:30 of the day before.
    header->setChildText(QStringLiteral("tns:DataWytworzeniaJPK"),
                         formatDateIso(created.date()) + QLatin1Char('T')
                                 + created.time().toString(QStringLiteral("HH:mm:ss"))
                                 + QLatin1Char('Z'));
    header->setChildText(QStringLiteral("tns:DataOd"), formatDateIso(firstDay));
    header->setChildText(QStringLiteral("tns:DataDo"), formatDateIso(lastDay));
    header->setChildText(QStringLiteral("tns:DomyslnyKodWaluty"), currency);
    header->setChildText(QStringLiteral("tns:KodUrzedu"), taxOfficeCode);
}

bool JpkDocument::generateSubject(const Vendor &vendor)
{
    JpkElement *subject = m_root->appendChild(QStringLiteral("tns:Podmiot1"));
    if (!vendor.hasRequiredData()) {
        showMessage(85);
        return false;
    }
    JpkElement *identity = subject->appendChild(QStringLiteral("tns:IdentyfikatorPodmiotu"));
    identity->setChildText(QStringLiteral("etd:NIP"), normalizeAccountNumber(vendor.getNip()));
    // A longer company name is cut to 240 characters, not refused.
    identity->setChildText(QStringLiteral("etd:PelnaNazwa"), vendor.getCompany().left(240));
    addNode(identity, QStringLiteral("etd:REGON"), vendor.getRegon().trimmed());

    // Only the address elements take this prefix; the identity fields above are fixed to etd.
    const QString prefix = addressPrefix() + QLatin1Char(':');
    JpkElement *address = subject->appendChild(QStringLiteral("tns:AdresPodmiotu"));
    const Address *a = vendor.getAddress();
    // The schemas know no empty country; the sellers of a Polish audit file
    // without one are Polish.
    const QString country = a->getCountryCode().trimmed().toUpper();
    address->setChildText(prefix + QLatin1String("KodKraju"),
                          country.isEmpty() ? QStringLiteral("PL") : country);
    // Parts left blank by the seller are omitted by addNode(), while country and town are written
    // directly. The calls follow the element order of the schema's address type, so a new field
    // must go in at its place there.
    addNode(address, prefix + QLatin1String("Wojewodztwo"), a->getVoivodeship().trimmed());
    addNode(address, prefix + QLatin1String("Powiat"), a->getCounty().trimmed());
    addNode(address, prefix + QLatin1String("Gmina"), a->getCommune().trimmed());
    addNode(address, prefix + QLatin1String("Ulica"), a->getStreet().trimmed());
    addNode(address, prefix + QLatin1String("NrDomu"), a->getHouseNumber().trimmed());
    addNode(address, prefix + QLatin1String("NrLokalu"), a->getFlatNumber().trimmed());
    address->setChildText(prefix + QLatin1String("Miejscowosc"), a->getTown());
    addNode(address, prefix + QLatin1String("KodPocztowy"), a->getPostCode().trimmed());
    // The address has no separate post office here, so the town serves for it as well.
    addNode(address, prefix + QLatin1String("Poczta"), a->getTown().trimmed());
    return true;
}

QString JpkDocument::contentProblem() const
{
    return JpkFileCheck::rowsProblem(*m_root);
}

// The whole document is built in memory, so save() passes finished bytes to writeWholeFile() in
// one piece.
QByteArray JpkDocument::toXml() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    m_root->write(writer);
    writer.writeEndDocument();
    return bytes;
}

bool JpkDocument::save(const QString &fileName)
{
    QString error;
    if (writeWholeFile(fileName, toXml(), &error))
        return true;
    logFailure("JpkDocument::save", error);
    return false;
}

// The entry reads as source name, operation, then error text, so failures of different writers can
// be told apart by sourceName() although they share save().
void JpkDocument::logFailure(const char *operation, const QString &text) const
{
    getLogging().error(sourceName() + QLatin1Char(' ') + QLatin1String(operation)
                       + QLatin1Char(' ') + text);
}
