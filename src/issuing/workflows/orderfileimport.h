#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class IIniFile;
class IssuingActions;
class IssuingTabController;

// One goods line of an order file: "name#quantity#unit#net unit price#VAT".
struct OrderFileLine
{
    QString name;
    double quantity = 0;
    QString unit;
    double netUnitPrice = 0;
    QString vat;
    // The line of the file it was read from, from 1.
    int fileLine = 0;
};

// An order file as an outside ordering system writes it: the seller's and
// the purchaser's tax numbers, the order number and the goods lines (line 4
// on; empty lines skipped). errorLine is the file's line (from 1) that could
// not be read, 0 when every line was read.
struct OrderFile
{
    QString sellerNip;
    QString purchaserNip;
    QString orderNumber;
    QList<OrderFileLine> lines;
    int errorLine = 0;
    QString error;
};

// The text of an order file: UTF-16 when it starts with its byte-order mark, else
// line by line UTF-8 where valid and code page 1250 elsewhere.
QString decodeOrderFile(const QByteArray &bytes);
// Reads the whole file; a line that cannot be read stops with its number.
OrderFile parseOrderFile(const QString &text);

// Turns an order file into a new document of the issuing tab: "Nowy", the
// net basis, the seller and purchaser found by their tax numbers' beginning
// (messages 74 and 78 when not), the order number and the goods lines, then
// "Potwierdź zmianę". A file with a line that cannot be read, or whose VAT rate
// the VAT cell would refuse when typed, is reported with the line's number and
// adds nothing. The folder of an imported file is remembered ("Tavrimo"/"sciezka").
// The tab's own settings (its basis among them) wait aside for the next "Nowy".
class OrderFileImport
{
public:
    OrderFileImport(IssuingTabController &tab, IssuingActions &actions, IIniFile *ini);

    // The folder the file dialog opens in.
    QString lastFolder() const;
    // False when the file could not be read or had a bad line.
    bool importFile(const QString &path);
    // The rates of the lines checked as the VAT cell checks a typed one and written as
    // the rate list writes them; false, with the first refused line's number and the
    // reason in the order's error, when one is refused.
    bool checkRates(OrderFile &order) const;
    // The parsed, checked file put into the tab.
    void apply(const OrderFile &order);

    // The first seller or purchaser whose NIP begins with the text (case
    // counts); empty when none.
    static QString sellerByNip(const QString &nip);
    static QString purchaserByNip(const QString &nip);

private:
    IssuingTabController &m_tab;
    IssuingActions &m_actions;
    IIniFile *m_ini;
};
