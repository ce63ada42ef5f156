/*
 * Stores, finds and prints service orders. save checks the parties, asks locate whether the number
 * is already stored, then moves the counter and calls post within one transaction; post writes the
 * header row and replaces the lines. Printing joins a bill's printout data with the order's own
 * texts, some of them read from the database. The running edition decides whether the registration
 * is stored and which tables those texts come from.
 */
#include "orderdocument.h"

#include "billdocument.h"

#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentsql.h>
#include <documents/documenttypes.h>
#include <documents/headerrow.h>
#include <documents/idocumentitems.h>
#include <documents/itemstorage.h>
#include <documents/kindtables.h>
#include <documents/signature.h>
#include <documents/storedrate.h>
#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <masterdata/dbcontext.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\reports\\RepZlecenie %1 %2")
                           .arg(QLatin1String(operation), text));
}

// Without the database module this gives a default-constructed connection, which Qt treats as
// invalid, instead of following a null pointer.
QSqlDatabase mainDatabase()
{
    TFormDatabase *module = formDatabase();
    return module ? module->mainDatabase() : QSqlDatabase();
}

// Without a configuration the edition counts as 1. The code here tests only for 2 and 3, so the
// vehicle and device parts are then left out.
int runningEdition()
{
    return getConfiguration() ? getConfiguration()->editionType() : 1;
}

} // namespace

// The base class takes the header ahead of the parties, while this constructor takes it after
// them.
OrderDocument::OrderDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                             Purchaser *buyer, Purchaser *recipient, documentHeader *header,
                             signature *sign, const QString &infoKlient,
                             const QString &infoSprzedawca, const QString &tytul)
    : IMainDocument(number, items, header, seller, buyer, recipient, sign)
    , m_infoKlient(infoKlient)
    , m_infoSprzedawca(infoSprzedawca)
    , m_tytul(tytul)
{
}

bool OrderDocument::locate(const QString &number, bool ask)
{
    QSqlQuery query;
    QString error;
    if (!DbContext::main().exec(query,
                                QStringLiteral("SELECT NR_FAKTURY FROM ZLECENIA WHERE "
                                               "NR_FAKTURY = ?"),
                                {number}, &error)) {
        // A failed query gives the same false as an absent number; only the log entry tells them
        // apart. The notice appears here even when ask is false.
        logFailure("zlecenie::locate", error);
        showNotice(75);
        return false;
    }
    const bool found = query.next();
    if (!found && ask)
        showNotice(75);
    return found;
}

bool OrderDocument::save(bool ask)
{
    const QString sellerIdent = seller()->getIdent();
    const QString buyerIdent = buyer()->getIdent();
    // An empty identifier fails at once, without a lookup. Otherwise the database is asked only
    // when the party needs a check, and the buyer is looked at only after the seller has passed.
    if (sellerIdent.isEmpty() || (sellerNeedsCheck() && !Vendor::exists(sellerIdent, true)))
        return false;
    if (buyerIdent.isEmpty() || (buyerNeedsCheck() && !Purchaser::exists(buyerIdent, true)))
        return false;

    // Asks without a notice, because a missing number is the normal case for a new order. The
    // answer decides three things below: the overwrite question, the counter and whether the row
    // is inserted or updated.
    const bool stored = locate(m_number, false);
    // The question comes before the transaction starts, so no transaction stays open while the
    // user decides. With ask false a stored order is overwritten without a question.
    if (stored && ask && !askOverwriteStored())
        return false;

    QSqlDatabase db = mainDatabase();
    return writeInTransaction(
        db,
        [&](QString *error) {
            // Only a new number moves the counter; saving a stored order again leaves it alone.
            // The step belongs inside the transaction so that a failing post takes the counter
            // back with it.
            if (!stored
                && !advanceSellerCounter(seller()->getNumerationId(), items()->types(),
                                         header()->getIssueDate().date(), error))
                return false;
            return post(db, !stored, error);
        },
        QStringLiteral("BrindelCode\\reports\\RepZlecenie zlecenie::post"));
}

bool OrderDocument::post(QSqlDatabase &db, bool inserting, QString *error)
{
    IdocumentItems &list = *items();
    const currency &money = list.getCurrency();
    documentHeader &head = *header();
    const signature &sign = *getSignature();

    // The recipient is optional; without one the column gets an empty identifier.
    const QString recipient = receiver() ? receiver()->getIdent() : QString();
    ColumnValues columns = {
        {QStringLiteral("NR_FAKTURY"), m_number},
        {QStringLiteral("ID_ODBIORCY"), recipient},
        recipientVersionColumn(*this),
        {QStringLiteral("ZAMOWIENIE"), head.getOrderNumber()},
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        {QStringLiteral("INFOKLIENT"), m_infoKlient},
        {QStringLiteral("INFOSPRZEDAWCA"), m_infoSprzedawca},
        {QStringLiteral("TYTUL"), m_tytul},
    };
    columns += commonHeaderColumns(*this);
    columns += storedRateColumns(money);
    const int edition = runningEdition();
    // In editions 2 and 3 SP_WYSYLKI carries the registration that getRejestracja looks up for the
    // printout. In other editions the column is not passed on at all.
    if (edition == 2 || edition == 3)
        columns.append({QStringLiteral("SP_WYSYLKI"), head.getRegistration()});
    appendRemarks(columns, sign);

    if (!writeDocumentRow(db, QStringLiteral("ZLECENIA"), QStringLiteral("NR_FAKTURY"), columns,
                          inserting, error))
        return false;
    // The lines are replaced as a whole: the stored ones go first, then the current list is
    // written, so a line the user removed does not linger. The delete runs on the connection
    // passed in, which keeps it in the transaction opened by save.
    if (!DbContext(db, true).exec(QStringLiteral("DELETE FROM POZYCJE_ZLECENIA WHERE "
                                                 "NR_FAKTURY = ?"),
                                  {m_number}, error))
        return false;
    return saveItems(list, db, QStringLiteral("POZYCJE_ZLECENIA"), m_number, error);
}

QString OrderDocument::getRejestracja() const
{
    const int edition = runningEdition();
    if (edition != 2 && edition != 3)
        return QString();
    const QString number = header()->getRegistration();
    QSqlQuery query;
    QString error;
    // The two queries return different columns, one for edition 3 and two for edition 2, and the
    // reading at the end of the method must follow the same split.
    const QString sql = edition == 3
            ? QStringLiteral("SELECT NR FROM SERWIS WHERE NR = ?")
            : QStringLiteral("SELECT MARKA, NR_REJ FROM SAMOCHODY WHERE NR_REJ = ?");
    if (!DbContext::main().exec(query, sql, {number}, &error)) {
        logFailure("zlecenie::getRejestracja", error);
        return QString();
    }
    if (!query.next())
        return QString();
    if (edition == 3)
        return query.value(0).toString();
    return query.value(0).toString() + QStringLiteral("   ") + query.value(1).toString();
}

QString OrderDocument::getWarunkiSerwisu()
{
    if (runningEdition() != 3)
        return QString();
    QSqlQuery query;
    QString error;
    if (!DbContext::main().exec(
                query,
                QStringLiteral("SELECT P1, P2, P3, P4, P5, P6, P7, P8, P9, P10 FROM WARUNKI_SERWISU"),
                {}, &error)) {
        logFailure("zlecenie::getWarunkiSerwisu", error);
        return QString();
    }
    QString terms;
    if (!query.next())
        return terms;
    // Only the first row of the table is read. Column indexes start at 0, hence i - 1, while the
    // printed number stays that of the paragraph: with P1 and P3 filled and P2 empty the text
    // holds "1. " and "3. ", not "1. " and "2. ". Each paragraph starts with a line break, so a
    // non-empty result does too.
    for (int i = 1; i <= 10; ++i) {
        const QString text = query.value(i - 1).toString();
        if (!text.isEmpty())
            terms += QStringLiteral("\r\n") + QString::number(i) + QStringLiteral(". ") + text;
    }
    return terms;
}

// The bill is a short-lived helper over the order's own parts and is never saved. Its constructor
// takes the signature before the header, the reverse of this class.
PrintoutData OrderDocument::printoutData() const
{
    // The parties, header and remarks print as on a bill.
    BillDocument parts(m_number, items(), seller(), buyer(), receiver(), getSignature(),
                       header());
    return parts.printoutData();
}

// The seller's information is left out of these texts, though post stores it. In editions 2 and 3
// each call queries the database again, so the texts show what is registered at the time of
// printing.
OrderTexts OrderDocument::printoutTexts() const
{
    OrderTexts texts;
    texts.title = m_tytul;
    texts.clientInfo = m_infoKlient;
    texts.registrationLine = getRejestracja();
    texts.serviceTerms = getWarunkiSerwisu();
    return texts;
}

std::pair<bool, QString> OrderDocument::print(int mode)
{
    zlecenie printout(printoutData(), printoutTexts());
    return printout.prepare(mode);
}
