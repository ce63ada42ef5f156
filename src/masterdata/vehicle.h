#pragma once

#include "service.h"

// A customer's vehicle: one row of SAMOCHODY under its registration (NR_REJ).
class Vehicle : public ServiceRecord<Vehicle>
{
public:
    Vehicle() = default;
    Vehicle(const QString &number, const QString &owner, const QString &make,
            const QString &year, const QString &engine, const QString &body,
            const QString &capacity, const QString &mileage);

    QString getMake() const { return m_make; }
    QString getYear() const { return m_year; }
    QString getEngine() const { return m_engine; }
    QString getBody() const { return m_body; }
    QString getCapacity() const { return m_capacity; }
    QString getMileage() const { return m_mileage; }

    // Question 5 before overwriting a stored registration; the grid's sort columns
    // are 0..7.
    static const ServiceTable &table();

private:
    QStringList fields() const override;
    void setFields(const QStringList &values) override;

    QString m_make;
    QString m_year;
    QString m_engine;
    QString m_body;
    QString m_capacity;
    QString m_mileage;
};
