#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

// A named in-memory table that a printout fills and a template reads through
// its master-data bands and `[name."FIELD"]` substitutions. Field names are
// compared without regard to case, as the database hands them out upper case.
class ReportDataset
{
public:
    ReportDataset() = default;
    explicit ReportDataset(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }

    void clear() { m_rows.clear(); }
    void addRow(const QVariantMap &row);
    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVariantMap &row(int index) const { return m_rows.at(index); }

    // The value of `field` in row `index`; an invalid QVariant when either is missing.
    QVariant value(int index, const QString &field) const;

private:
    QString m_name;
    QVector<QVariantMap> m_rows;
};
