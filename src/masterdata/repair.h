#pragma once

#include "service.h"

// A device left for repair: one row of SERWIS under its factory number (NR).
class Repair : public Service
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

    bool locate(const QString &number) override;
    bool load(const QString &number) override;
    // Question 6 before overwriting a stored factory number.
    bool save() override;

    // The register's sort column by the grid's column index (0..6); any
    // other index sorts by the factory number. Kept for the run.
    static void setSortColumn(int index);
    static int sortColumn();
    // The register's list for a number phrase and an owner (empty: all).
    static ServiceStatement filter(const QString &phrase, const QString &owner);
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
