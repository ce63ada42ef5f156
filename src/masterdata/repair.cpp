/*
 * Describes where repairs are stored and passes their five own values on as a list and back. The
 * number and the owner go to the ServiceRecord base. The list's order is a contract between
 * fields, setFields and the column names in table.
 */
#include "repair.h"

Repair::Repair(const QString &number, const QString &owner, const QString &name,
               const QString &producer, const QString &model, const QString &serialNumber,
               const QString &productionYear)
    : ServiceRecord(number, owner)
    , m_name(name)
    , m_producer(producer)
    , m_model(model)
    , m_serialNumber(serialNumber)
    , m_productionYear(productionYear)
{
}

const ServiceTable &Repair::table()
{
    // Built once, at the first call. The sort expressions follow the grid, not the column list
    // above them: index 5 sorts by serial number and 6 by production year, while the columns name
    // the year first.
    static const ServiceTable table{
        QStringLiteral("SERWIS"),
        QStringLiteral("NR"),
        {QStringLiteral("NR"), QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("NAZWA"),
         QStringLiteral("PRODUCENT"), QStringLiteral("MODEL"), QStringLiteral("ROK_PRODUKCJI"),
         QStringLiteral("NUMER_SERYJNY")},
        // By the grid's columns; texts by their lower-case text.
        {QStringLiteral("NR"), QStringLiteral("LOWER(ID_KONTRAHENTA)"),
         QStringLiteral("LOWER(NAZWA)"), QStringLiteral("LOWER(PRODUCENT)"),
         QStringLiteral("LOWER(MODEL)"), QStringLiteral("NUMER_SERYJNY"),
         QStringLiteral("ROK_PRODUKCJI")},
        6,
        QStringLiteral("CommonCode\\classDb\\ClassRepairService Repair::save ")};
    return table;
}

QStringList Repair::fields() const
{
    // In the order of the table's columns after NR and ID_KONTRAHENTA: the year comes before the
    // serial number, the reverse of the constructor's arguments.
    return {m_name, m_producer, m_model, m_productionYear, m_serialNumber};
}

// Takes the order that fields gives. A list that is too short empties the remaining fields, as
// value() returns an empty text past the end.
void Repair::setFields(const QStringList &values)
{
    m_name = values.value(0);
    m_producer = values.value(1);
    m_model = values.value(2);
    m_productionYear = values.value(3);
    m_serialNumber = values.value(4);
}
