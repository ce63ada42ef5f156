/*
 * Builds an advance invoice around a holder it owns and prints it only once the earlier advances
 * of its chain have been opened, with the same collected data as a bill.
 */
#include "advancedocument.h"

#include "billdocument.h"

#include <documents/documentheader.h>
#include <frame/messages.h>
#include <printing/fakturazalprintout.h>

// The base is initialised before the member, so advance.get() runs while the argument still owns
// the holder; the later move changes the owner, not the address the base was given.
AdvanceDocument::AdvanceDocument(std::unique_ptr<advanceDocumentItems> advance,
                                 const QString &number, Vendor *seller, Purchaser *buyer,
                                 signature *sign, documentHeader *header, Purchaser *recipient,
                                 const QString &previousNumber)
    : fakturaZal(number, advance.get(), seller, buyer, sign, header, recipient, previousNumber)
    , m_holder(std::move(advance))
{
}

std::pair<bool, QString> AdvanceDocument::print(int mode)
{
    if (!openAdvances()) {
        // Without what the earlier advance invoices booked a final invoice
        // would print other figures than its register: nothing is printed.
        showMessageText(MessageType::Error,
                        QStringLiteral("Błąd podczas przygotowania wydruku."));
        return {false, QString()};
    }
    // earlierAdvances() is read only here, after openAdvances() has succeeded.
    fakturaZalPrintout printout(printoutDataOf(*this), advance(), earlierAdvances());
    return printout.prepare(mode);
}
