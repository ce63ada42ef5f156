#pragma once

#include "documentprintout.h"

#include <QDate>
#include <QString>

// What the foreign-language printouts show beyond the Polish printout data:
// the parties' address blocks, the payment form and term and the seller's
// bank for the document currency, all in the print language.
struct ForeignPrintoutTexts
{
    QString sellerDetails;
    QString buyerDetails;
    QString paymentForm;   // translated, without the " - " separator
    QString paymentTerm;   // translated, or the payment date
    QDate paymentDate;
    QString bankName;
    QString bankAccount;   // grouped in fours
    QString bankAddress;
};

// The base of the British, Irish and German invoice printouts (kind 31):
// the parties, the remarks and the payment information they share.
class ForeignPrintout : public DocumentPrintout
{
public:
    ForeignPrintout(PrintoutData data, ForeignPrintoutTexts texts);

    const ForeignPrintoutTexts &texts() const { return m_texts; }

    // A VAT rate as the English and German lines print it: "zw.", "np." and "nd."
    // in the words of the print language ("exempt", "out of scope", "not
    // applicable"), any other rate as stored.
    static QString printedRate(const QString &rate, int language);

protected:
    // Shows or hides the template object of that name, when there is one.
    static void show(Report &report, const char *name, bool visible);
    // lblNotice follows the remarks; lblPaymentInfo, lblBankAccount and
    // lblBankAddress follow the bank's name, number and address.
    void showNoticeAndBank(Report &report, const QString &notice) const;
    // The parties' names and blocks, logo and background, currency word,
    // remarks and bank variables.
    void setCommonVariables(Report &report, const QString &notice) const;

    ForeignPrintoutTexts m_texts;
};
