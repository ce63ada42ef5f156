#pragma once

#include <QString>

class QSqlRecord;
class RowValues;

// The postal address of a purchaser or a seller. Purchasers store the short
// column set (street, house and flat number, post code, town, country and its
// code); sellers the full set with commune, county, voivodeship and the
// alternative town a document may name as its place of issue.
class Address
{
public:
    Address() = default;
    Address(const QString &street, const QString &houseNumber, const QString &flatNumber,
            const QString &postCode, const QString &town, const QString &country,
            const QString &countryCode);
    Address(const QString &street, const QString &houseNumber, const QString &flatNumber,
            const QString &postCode, const QString &town, const QString &commune,
            const QString &county, const QString &voivodeship, const QString &country,
            const QString &countryCode, bool alternativeTown,
            const QString &alternativeTownText);

    QString getStreet() const { return m_street; }
    QString getHouseNumber() const { return m_houseNumber; }
    QString getFlatNumber() const { return m_flatNumber; }
    QString getPostCode() const { return m_postCode; }
    // The alternative town when asked for and its flag is set, else the town.
    QString getTown(bool alternative = false) const;
    QString getCommune() const { return m_commune; }
    QString getCounty() const { return m_county; }
    QString getVoivodeship() const { return m_voivodeship; }
    QString getCountry() const { return m_country; }
    QString getCountryCode() const { return m_countryCode; }
    QString getAlternativeTown() const { return m_alternativeTown; }
    bool isAlternativeTown() const { return m_isAlternativeTown; }

    void clear();
    void assign(const Address &other);
    // 1: a printed member differs; 2: only the alternative town or its flag;
    // 0: equal.
    int differs(const Address &other) const;

    // Reads the columns of the row; members outside the short set keep their
    // values unless fullSet. Throws std::runtime_error for a missing column.
    void load(const QSqlRecord &row, bool fullSet);
    void post(RowValues &row, bool fullSet) const;

    // "Polna 5/12"; the town stands in for an empty street.
    QString getStreetLine() const;
    // "Polna 5/12, 00-950 Warszawa[, Polska]"
    QString getText(bool withCountry) const;
    // Mode 0: getText with the country; 1 (English) and 2 (German, labelled):
    // one item per line.
    QString getForeignText(int mode) const;

private:
    QString m_street;
    QString m_houseNumber;
    QString m_flatNumber;
    QString m_postCode;
    QString m_town;
    QString m_commune;
    QString m_county;
    QString m_voivodeship;
    QString m_country;
    QString m_countryCode;
    bool m_isAlternativeTown = false;
    QString m_alternativeTown;
};
