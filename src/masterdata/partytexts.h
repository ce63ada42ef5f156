#pragma once

#include <QString>

class Address;
class IdentityCard;

// The parts of the printed party blocks that purchasers and sellers share.
namespace PartyTexts {

struct Fields
{
    const Address *address = nullptr;
    const IdentityCard *identityCard = nullptr;
    QString nip;
    QString regon;
    QString pesel;
    QString phone;
    QString fax;
    QString email;
    QString www;
};

extern const QString separator; // " • "
extern const QString lineBreak; // "\r\n"

// Address with country, register line, identity card, contact line, e-mail
// and web page, each on its own line.
QString documentText(const Fields &fields, int language);
// The block of the English (mode 1) and German (mode 2) invoices.
QString foreignDetailsText(const Fields &fields, int mode);

} // namespace PartyTexts
