#pragma once

#include "service.h"

// A device left for repair: one row of SERWIS under its factory number (NR).
class Repair : public ServiceRecord<Repair>
{
public:
    Repair() = default;
    Repair(const QString &number, const QString &owner, const QString &name,
           const QString &producer, const QString &model, const QString &serialNumber,
           const QString &productionYear);

    QString getName() const { return m_name; }
    QString getProducer() const { return m_producer; }
    QString getModel() const { return m_model; }
    QString getSerialNumber() const { return m_serialNumber; }
    QString getProductionYear() const { return m_productionYear; }

    // Question 6 before overwriting a stored factory number; the grid's sort columns
    // are 0..6.
    static const ServiceTable &table();

private:
    QStringList fields() const override;
    void setFields(const QStringList &values) override;

    QString m_name;
    QString m_producer;
    QString m_model;
    QString m_serialNumber;
    QString m_productionYear;
};
