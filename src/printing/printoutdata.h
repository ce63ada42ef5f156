#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

class IdocumentItems;

// A party as the printouts show it: the texts the party records answer,
// already in the print language, and the address lines of the transfer form.
struct PrintoutParty
{
    QString ident;
    QString displayName;
    QString documentText;
    QString company;
    QString street;
    QString postCode;
    QString town;
    QString nip;

    bool isDefined() const { return !ident.isEmpty(); }
};

// The seller's parts of a printout beyond its texts.
struct PrintoutSeller : PrintoutParty
{
    QByteArray logo;
    bool logoPrinted = false;
    QByteArray signaturePicture;
    bool signaturePrinted = false;
    // The background picture for reports, already escaped and quoted; empty for none.
    QString backgroundPath;
    // The number of the account for the document currency, in groups of four.
    QString transferAccount;
};

// Persons and remarks printed at the bottom of a document.
struct PrintoutSignature
{
    int remarksType = 0; // 0 none, 1 text, 2 picture
    QString remarks;
    QByteArray remarksPicture;
    QString issuer;
    QString receiver;
    bool buyerSignature = false;
};

// The document header as printed (Polish).
struct PrintoutHeader
{
    QDate issueDate;
    QDate saleDate;
    // The sale date, or month and year when the month of delivery is printed.
    QString saleDateText;
    QString paymentTermText;
    QString place;
    QString paymentForm;
    QString order;
    QString additional;
};

// Everything a document printout reads, passed explicitly: the number, the
// item list (kind descriptor, currency, totals, paid and remaining amounts)
// and the printed texts of the parties, header and signature.
struct PrintoutData
{
    QString number;
    IdocumentItems *items = nullptr; // not owned; must outlive the printout
    PrintoutSeller seller;
    PrintoutParty buyer;
    PrintoutParty receiver;
    PrintoutHeader header;
    PrintoutSignature signature;
    // The bank-account blocks: the buyer's assigned account, else the seller's
    // first and second account for the document currency.
    QString account;
    QString account2;
    // The buyer's outstanding balance is printed (invoices only).
    bool showBalance = false;
    double balance = 0;
    // The kind to print (a large simplified invoice prints as kind 0); -1
    // takes the kind descriptor's kind.
    int printedKind = -1;
    // Whether the seller and buyer exist in their registers; `report` asks for
    // the register's message when not. Unset: the party counts as found.
    std::function<bool(bool report)> sellerExists;
    std::function<bool(bool report)> buyerExists;
};
