#pragma once

#include <QDate>
#include <QString>

// The header data of one audit file: the structure's constants, its currency
// and its period. The content writers read the period and currency from here.
class JpkHeader
{
public:
    JpkHeader(const QString &formCode, const QString &schemaVersion,
              const QString &systemCodeVariant, const QString &formVariant);

    void setCurrency(const QString &currency) { m_currency = currency; }
    void setPeriod(const QDate &from, const QDate &to);

    QString getFormCode() const { return m_formCode; }
    QString getSchemaVersion() const { return m_schemaVersion; }
    QString getFormVariant() const { return m_formVariant; }
    QString getCurrency() const { return m_currency; }
    QDate getDateFrom() const { return m_dateFrom; }
    QDate getDateTo() const { return m_dateTo; }
    // "JPK_VAT (2)"
    QString getSystemCode() const;

private:
    QString m_formCode;
    QString m_schemaVersion;
    QString m_systemCodeVariant;
    QString m_formVariant;
    QString m_currency;
    QDate m_dateFrom;
    QDate m_dateTo;
};
