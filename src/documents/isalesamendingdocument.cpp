/*
 * Ties the general correction handling of IAmendingDocument to the two sales correction tables.
 * Saving, reading and the table look-ups only add the table names and leave the work to the base
 * class. Q_locate() is the exception: it searches the open corrections list instead of the table.
 */
#include "isalesamendingdocument.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <frame/messages.h>

static const QString s_headerTable = QStringLiteral("FAKTURY_KORYG");
static const QString s_itemTable = QStringLiteral("WYST_POZYCJE_KORYG");

ISalesAmendingDocument::ISalesAmendingDocument(const QString &number,
                                               const QString &correctedNumber,
                                               IdocumentItems *itemsAfter,
                                               IdocumentItems *itemsBefore,
                                               documentHeader *header, Vendor *seller,
                                               Purchaser *buyer, Purchaser *receiver,
                                               signature *sign, const QString &reason)
    : IAmendingDocument(number, correctedNumber, itemsAfter, itemsBefore, header, seller, buyer,
                        receiver, sign, reason)
{
}

bool ISalesAmendingDocument::save(bool ask)
{
    // The base must be named: this class's save(bool) hides the overload that takes the tables.
    return IAmendingDocument::save(s_headerTable, s_itemTable, ask);
}

bool ISalesAmendingDocument::read(const QString &number, bool showMessage)
{
    return load(s_headerTable, number, showMessage);
}

bool ISalesAmendingDocument::locate(const QString &number, bool showMessage)
{
    return IAmendingDocument::locate(s_headerTable, number, showMessage);
}

bool ISalesAmendingDocument::Q_locate(const QString &number, bool showMessage)
{
    TFormDatabase *module = formDatabase();
    ListQuery *list = module ? module->Q_Faktury_koryg() : nullptr;
    // A missing module and a missing list both end here. The message appears even when showMessage
    // is false, since the search could not be made at all.
    if (!list) {
        getLogging().error(QStringLiteral("BrindelCode\\reports\\IAmendingDocument "
                                          "IAmendingDocument::Q_locate no corrections list"));
        ::showMessage(61);
        return false;
    }
    // The result is a row position, so 0 is a hit and only a negative value means not found.
    const bool found = list->locate(QStringLiteral("NR_F_KORYG"), number) >= 0;
    if (!found && showMessage)
        ::showMessage(61);
    return found;
}

bool ISalesAmendingDocument::isAmendingDocumentExist(const QString &correctedNumber)
{
    return IAmendingDocument::isAmendingDocumentExist(s_headerTable, correctedNumber);
}
