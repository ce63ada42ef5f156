/*
 * Prints a foreign invoice in the language and layout of its country. print joins the common
 * printout data with the texts from foreignTexts and picks one of three printouts; printLanguage
 * picks the language of those texts. Both choices read the same country code from the lines'
 * types, so a new country has to be added to both to get matching text and layout.
 */
#include "foreigninvoicedocument.h"

#include "billdocument.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/printlanguagetexts.h>
#include <frame/dateconversions.h>
#include <masterdata/bank.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/invoicegb.h>
#include <printing/invoiceie.h>
#include <printing/rechnung.h>

// These codes must agree with foreignClass in the factory, where 1 gives Rechnung and 2 gives
// InvoiceIe. Code 0 needs no constant, as it falls to the default below.
static constexpr int s_germany = 1;
static constexpr int s_ireland = 2;

// Country and language codes are separate numberings: country 1 prints in language 2, countries 0
// and 2 in language 1.
int ForeignInvoiceDocument::printLanguage() const
{
    return items()->types().foreignCountry == s_germany ? 2 : 1;
}

ForeignPrintoutTexts ForeignInvoiceDocument::foreignTexts() const
{
    const int language = printLanguage();
    ForeignPrintoutTexts texts;
    texts.sellerDetails = seller()->getForeignDetailsText(language);
    texts.buyerDetails = buyer()->getForeignDetailsText(language);
    texts.paymentForm = paymentFormText(header()->getPaymentForm(), language, false);
    // The English and Irish invoices write every date as yyyy/mm/dd, the term's too.
    texts.paymentTerm = header()->paymentTermText(
            true, language, language == 2 ? nullptr : formatDateYmdSlash);
    texts.paymentDate = header()->getPaymentDate().date();
    const QString code = items()->getCurrency().getCode(true);
    // The bank account follows the invoice currency. An empty currency code is looked up as "zł",
    // so the search is not made with an empty key.
    const Bank bank =
        seller()->getBankForCurrency(code.isEmpty() ? QStringLiteral("zł") : code);
    texts.bankName = bank.getName();
    texts.bankAccount = Bank::formatAccountNumber(bank.getNumber());
    texts.bankAddress = bank.getAddress();
    return texts;
}

std::pair<bool, QString> ForeignInvoiceDocument::print(int mode)
{
    PrintoutData data = printoutDataOf(*this);
    ForeignPrintoutTexts texts = foreignTexts();
    // Any code other than 1 and 2 prints in the invoiceGb layout, which matches the English that
    // printLanguage gives it.
    switch (items()->types().foreignCountry) {
    case s_germany:
        return rechnung(std::move(data), std::move(texts)).prepare(mode);
    case s_ireland:
        return invoiceIe(std::move(data), std::move(texts)).prepare(mode);
    default:
        return invoiceGb(std::move(data), std::move(texts)).prepare(mode);
    }
}
