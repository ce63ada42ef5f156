/*
 * Describes how a vehicle is stored: table() names the table, key, columns and sort expressions,
 * while fields() and setFields() move the six vehicle values out and in as a list. Position is the
 * only link between them, so all three must change together.
 */
#include "vehicle.h"

Vehicle::Vehicle(const QString &number, const QString &owner, const QString &make,
                 const QString &year, const QString &engine, const QString &body,
                 const QString &capacity, const QString &mileage)
    : ServiceRecord(number, owner)
    , m_make(make)
    , m_year(year)
    , m_engine(engine)
    , m_body(body)
    , m_capacity(capacity)
    , m_mileage(mileage)
{
}

// The column list starts with the number and owner, followed by the six in fields() order. The
// sort list has its own order: sort column 4 is POJEMNOSC, stored column 4 is SILNIK.
const ServiceTable &Vehicle::table()
{
    static const ServiceTable table{
        QStringLiteral("SAMOCHODY"),
        QStringLiteral("NR_REJ"),
        {QStringLiteral("NR_REJ"), QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("MARKA"),
         QStringLiteral("ROCZNIK"), QStringLiteral("SILNIK"), QStringLiteral("NADWOZIE"),
         QStringLiteral("POJEMNOSC"), QStringLiteral("PRZEBIEG")},
        {QStringLiteral("NR_REJ"), QStringLiteral("LOWER(ID_KONTRAHENTA)"),
         QStringLiteral("LOWER(MARKA)"), QStringLiteral("ROCZNIK"), QStringLiteral("POJEMNOSC"),
         QStringLiteral("PRZEBIEG"), QStringLiteral("SILNIK"), QStringLiteral("NADWOZIE")},
        5,
        QStringLiteral("CommonCode\\classDb\\ClassVehicleService Vehicle::save ")};
    return table;
}

QStringList Vehicle::fields() const
{
    return {m_make, m_year, m_engine, m_body, m_capacity, m_mileage};
}

// A list that is too short is harmless: value() gives an empty text for a missing position.
void Vehicle::setFields(const QStringList &values)
{
    m_make = values.value(0);
    m_year = values.value(1);
    m_engine = values.value(2);
    m_body = values.value(3);
    m_capacity = values.value(4);
    m_mileage = values.value(5);
}
