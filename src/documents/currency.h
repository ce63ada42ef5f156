#pragma once

#include <QString>

// Whether a currency code names the zloty: empty, "PLN" or "zł" (as stored
// documents write it), in any case and with blanks around it.
bool isZlotyCode(const QString &code);

// One exchange rate of a foreign currency against the zloty: the entries of the
// rate tables, the rate of every item list and what the printouts read.
class currency
{
public:
    currency() = default;
    // Stores the values unchanged (no rule is applied to the rate here).
    currency(const QString &code, int multiplier, double rate, const QString &date);

    // Copies table number, code, multiplier, rate and date; keeps this
    // object's three print flags.
    void assign(const currency &other);

    QString getTable() const { return m_tableNo; }
    // Stores the text when it is empty or begins with a digit, else "".
    void setTable(const QString &tableNo);
    // The code; "zł" for exactly "PLN" when the local symbol is asked for.
    QString getCode(bool localSymbol = false) const;
    // Whether the code is the zloty's (see isZlotyCode): such a document is
    // always at rate 1.
    bool isZloty() const;
    void setCode(const QString &code) { m_code = code; }
    int getMultiplier() const { return m_multiplier; }
    void setMultiplier(int multiplier) { m_multiplier = multiplier; }
    double getRate() const { return m_rate; }
    // Stores a rate above 0; anything else stores 1.0.
    void setRate(double rate);
    // "yyyy-mm-dd"
    QString getDate() const { return m_date; }
    void setDate(const QString &date) { m_date = date; }

    bool printRate() const { return m_printRate; }
    void setPrintRate(bool on) { m_printRate = on; }
    bool printTable() const { return m_printTable; }
    void setPrintTable(bool on) { m_printTable = on; }
    bool convert() const { return m_convert; }
    void setConvert(bool on) { m_convert = on; }

    // The PLN value of one unit: the rate divided by the multiplier (a
    // multiplier below 1 counts as 1). Conversions into PLN multiply by it.
    double unitRate() const;

    // The rate text printed on documents: "4,2843 zł / 1 EUR", and with the
    // table flag "4,2843 zł / 1 EUR    tabela 020/A/NBP/2017   31.01.2017".
    QString describe() const;

private:
    QString m_tableNo;
    QString m_code;
    int m_multiplier = 1;
    double m_rate = 1.0;
    QString m_date;
    bool m_printRate = false;
    bool m_printTable = false;
    bool m_convert = false;
};
