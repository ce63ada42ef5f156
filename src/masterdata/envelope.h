#pragma once

#include <QByteArray>
#include <QString>

// The address records an envelope prints, filled by the purchaser and seller
// records and read by the envelope printout.
namespace Envelope {

// The six lines of an addressee, in print order.
struct Person
{
    QString company;
    QString personName;
    QString streetLine;
    QString postCode;
    QString town;
    QString country;
};

// The sender: its lines and its logo picture (the whole picture file).
struct Sender : Person
{
    QByteArray logo;
};

} // namespace Envelope
