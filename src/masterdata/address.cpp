/*
 * Keeps a postal address as plain text members, copies it between a database row and the object,
 * and composes one-line or multi-line texts from it. load() and post() share the same two column
 * sets, split by fullSet, so a column added to one belongs in the other on the same side of the
 * early return. The text methods build on getStreetLine(), which lets the town replace an empty
 * street; getText() and getForeignText() then add post code, town and country.
 */
#include "address.h"

#include "rowvalues.h"

#include <frame/dictionary.h>
#include <frame/textconversions.h>

namespace {

constexpr int german = 2;

// Passes the language explicitly, so the label is asked for in German whichever caller needs it;
// term is the number of the dictionary entry.
QString germanLabel(int term)
{
    return dictionaryText(term, german) + QStringLiteral(": ");
}

} // namespace

// The members of the full set stay empty and the alternative-town flag false, so getTown(true)
// still gives the plain town.
Address::Address(const QString &street, const QString &houseNumber, const QString &flatNumber,
                 const QString &postCode, const QString &town, const QString &country,
                 const QString &countryCode)
    : m_street(street), m_houseNumber(houseNumber), m_flatNumber(flatNumber),
      m_postCode(postCode), m_town(town), m_country(country), m_countryCode(countryCode)
{
}

Address::Address(const QString &street, const QString &houseNumber, const QString &flatNumber,
                 const QString &postCode, const QString &town, const QString &commune,
                 const QString &county, const QString &voivodeship, const QString &country,
                 const QString &countryCode, bool alternativeTown,
                 const QString &alternativeTownText)
    : m_street(street), m_houseNumber(houseNumber), m_flatNumber(flatNumber),
      m_postCode(postCode), m_town(town), m_commune(commune), m_county(county),
      m_voivodeship(voivodeship), m_country(country), m_countryCode(countryCode),
      m_isAlternativeTown(alternativeTown), m_alternativeTown(alternativeTownText)
{
}

QString Address::getTown(bool alternative) const
{
    // The flag alone decides: once it is set, the alternative text is returned even when it is
    // empty.
    return alternative && m_isAlternativeTown ? m_alternativeTown : m_town;
}

void Address::clear()
{
    *this = Address();
}

void Address::assign(const Address &other)
{
    *this = other;
}

int Address::differs(const Address &other) const
{
    // Tested first, so a change in both groups gives 1: a new street together with a new
    // alternative town is 1, the alternative town alone is 2.
    if (m_street != other.m_street || m_houseNumber != other.m_houseNumber
        || m_flatNumber != other.m_flatNumber || m_postCode != other.m_postCode
        || m_town != other.m_town || m_commune != other.m_commune
        || m_county != other.m_county || m_voivodeship != other.m_voivodeship
        || m_country != other.m_country || m_countryCode != other.m_countryCode)
        return 1;
    if (m_isAlternativeTown != other.m_isAlternativeTown
        || m_alternativeTown != other.m_alternativeTown)
        return 2;
    return 0;
}

void Address::load(const QSqlRecord &row, bool fullSet)
{
    m_street = RowReader::text(row, QStringLiteral("ulica"));
    m_houseNumber = RowReader::text(row, QStringLiteral("nr_domu"));
    m_flatNumber = RowReader::text(row, QStringLiteral("nr_lokalu"));
    m_postCode = RowReader::text(row, QStringLiteral("kod"));
    m_town = RowReader::text(row, QStringLiteral("miejscowosc"));
    m_country = RowReader::text(row, QStringLiteral("kraj"));
    m_countryCode = RowReader::text(row, QStringLiteral("COUNTRY_CODE"));
    // A row selected without the columns below can be loaded only with fullSet false, because a
    // missing column throws. A throw part-way leaves the members read before it already
    // overwritten.
    if (!fullSet)
        return;
    m_commune = RowReader::text(row, QStringLiteral("gmina"));
    m_county = RowReader::text(row, QStringLiteral("powiat"));
    m_voivodeship = RowReader::text(row, QStringLiteral("wojewodztwo"));
    m_isAlternativeTown = RowReader::flag(row, QStringLiteral("bAlternatywnaMiejscowosc"));
    m_alternativeTown = RowReader::text(row, QStringLiteral("sAlternatywnaMiejscowosc"));
}

void Address::post(RowValues &row, bool fullSet) const
{
    row.setText(QStringLiteral("ULICA"), m_street);
    row.setText(QStringLiteral("NR_DOMU"), m_houseNumber);
    row.setText(QStringLiteral("NR_LOKALU"), m_flatNumber);
    row.setText(QStringLiteral("KOD"), m_postCode);
    row.setText(QStringLiteral("MIEJSCOWOSC"), m_town);
    row.setText(QStringLiteral("KRAJ"), m_country);
    row.setText(QStringLiteral("COUNTRY_CODE"), m_countryCode);
    // A short post makes no entry for the remaining members, so their columns are not handed on as
    // empty text.
    if (!fullSet)
        return;
    row.setText(QStringLiteral("GMINA"), m_commune);
    row.setText(QStringLiteral("POWIAT"), m_county);
    row.setText(QStringLiteral("WOJEWODZTWO"), m_voivodeship);
    row.setFlag(QStringLiteral("BALTERNATYWNAMIEJSCOWOSC"), m_isAlternativeTown);
    row.setText(QStringLiteral("SALTERNATYWNAMIEJSCOWOSC"), m_alternativeTown);
}

QString Address::getStreetLine() const
{
    // An empty street, town Zalesie, house 5 and flat 2 give "Zalesie 5/2". Each number brings its
    // own separator, so an empty one leaves no stray sign.
    QString line = m_street.isEmpty() ? m_town : m_street;
    if (!m_houseNumber.isEmpty())
        line += QLatin1Char(' ') + m_houseNumber;
    if (!m_flatNumber.isEmpty())
        line += QLatin1Char('/') + m_flatNumber;
    return line;
}

QString Address::getText(bool withCountry) const
{
    // With an empty street the town appears twice, in the street line and after the post code:
    // "Zalesie 5, 05-080 Zalesie".
    QString text = getStreetLine();
    if (!m_postCode.isEmpty())
        text += QStringLiteral(", ") + m_postCode;
    if (!m_town.isEmpty())
        text += QLatin1Char(' ') + m_town;
    if (withCountry && !m_country.isEmpty())
        text += QStringLiteral(", ") + m_country;
    return text;
}

QString Address::getForeignText(int mode) const
{
    // Every mode other than 1 and 2, not just 0, gets the one-line text.
    if (mode != 1 && mode != 2)
        return getText(true);
    const bool labelled = mode == 2;
    QString text;
    // The town already stands in the street line here, so that line takes the town's label (50)
    // and the town is not added a second time.
    if (m_street.isEmpty()) {
        const QString line = getStreetLine();
        if (labelled && !line.isEmpty())
            text += germanLabel(50);
        text += line;
    } else {
        // No test for an empty line is needed: the street has text, so the line has too.
        if (labelled)
            text += germanLabel(49);
        text += getStreetLine();
        if (!m_town.isEmpty()) {
            appendNewLine(text);
            if (labelled)
                text += germanLabel(50);
            text += m_town;
        }
    }
    if (!m_postCode.isEmpty()) {
        appendNewLine(text);
        if (labelled)
            text += QStringLiteral("PLZ: ");
        text += m_postCode;
    }
    if (!m_country.isEmpty()) {
        appendNewLine(text);
        if (labelled)
            text += germanLabel(10);
        text += m_country;
    }
    return text;
}
