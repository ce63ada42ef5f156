#pragma once

#include <QString>

namespace GusI {

// What the company register tells about one company, as the party editors
// take it over. The contact fields stay empty unless the register names them.
struct GusData
{
    // nip: the editor's NIP text; blanks and control characters at both ends
    // are dropped. Every other field starts empty.
    explicit GusData(const QString &nip = QString());

    // Every field but the NIP emptied.
    void clearResult();

    QString nip;
    QString nazwa;
    QString miejscowosc;
    QString ulica;
    QString nrDomu;
    QString nrLokalu;
    QString kodPocztowy;
    QString regon;
    QString gmina;
    QString powiat;
    QString wojewodztwo;
    QString telefon;
    QString faks;
    QString email;
    QString www;
};

} // namespace GusI
