#pragma once

#include <QString>

class QSqlRecord;
class RowValues;

// The identity card of a party that is a private person: number, issue date
// (text "yyyy-MM-dd", empty for none) and issuer.
class IdentityCard
{
public:
    IdentityCard() = default;
    IdentityCard(const QString &number, const QString &date, const QString &issuer);

    QString getNumber() const { return m_number; }
    QString getDate() const { return m_date; }
    QString getIssuer() const { return m_issuer; }

    void clear();
    void assign(const IdentityCard &other);
    // True when any of the three texts differs (case-sensitive).
    bool differs(const IdentityCard &other) const;

    // Throws std::runtime_error for a missing column or a date text that is
    // not "yyyy-MM-dd".
    void load(const QSqlRecord &row);
    void post(RowValues &row) const;

    // One line in the print language (0 Polish ... 5 Slovak); empty without a
    // number. "Numer dowodu osobistego: X wydany przez: Y dnia: 12.03.2015"
    QString getText(int language) const;

private:
    QString m_number;
    QString m_date;
    QString m_issuer;
};
