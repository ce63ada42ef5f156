#pragma once

#include <QString>
#include <QStringList>

#include <map>

// Two-letter country codes (as addresses store them) and the Polish country
// names the party editors show: 249 entries, fixed.
class CountriesCodes
{
public:
    CountriesCodes();

    void fill();
    // The code of the name, upper-cased first (not trimmed); "--" when none.
    QString codeOf(const QString &name) const;
    // The name of the code (exact); empty when the table has no such code.
    QString nameOf(const QString &code) const;
    int count() const { return int(m_codes.size()); }
    // The names in the table's own order (as the editors' country combos list them).
    QStringList names() const { return m_names; }

private:
    std::map<QString, QString> m_codes;
    QStringList m_names;
};

// The one table of the program.
const CountriesCodes &countriesCodes();
QString countryCodeOf(const QString &name);
QString countryNameOf(const QString &code);
QStringList countryNames();
