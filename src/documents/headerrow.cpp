/*
 * Builds the column lists of stored document headers and carries a document through its save.
 * saveStoredDocument is the main path: it checks the seller and buyer, lets saveTargetOf decide
 * between a new row, an overwrite and no save, then hands the writing to writeInTransaction. The
 * helpers that write take the caller's connection and an error pointer and open no transaction
 * themselves, so a false from one of them makes writeInTransaction undo the earlier steps too. The
 * locate functions stand apart from saving and only report whether a number is stored.
 */
#include "headerrow.h"

#include "currency.h"
#include "documentheader.h"
#include "iamendingdocument.h"
#include "idocumentitems.h"
#include "imaindocument.h"
#include "itemstorage.h"
#include "kindtables.h"
#include "numeration.h"

#include <database/databasetransaction.h>
#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

QVariant storedAmount(double value)
{
    return roundMoney(value, 4);
}

HeaderColumns partyVersionColumns(const IMainDocument &document)
{
    const StoredPartyVersions &versions = document.storedPartyVersions();
    return {
        {QStringLiteral("ID_SPRZEDAWCY2"), versions.seller.keptFor(document.seller()->getIdent())},
        {QStringLiteral("ID_KONTRAHENTA2"), versions.buyer.keptFor(document.buyer()->getIdent())},
    };
}

QPair<QString, QVariant> recipientVersionColumn(const IMainDocument &document)
{
    // The receiver is the one party that may be null here; the column is then still listed, with
    // keptFor asked about an empty identifier.
    const QString recipient = document.receiver() ? document.receiver()->getIdent() : QString();
    return {QStringLiteral("ID_ODBIORCY2"),
            document.storedPartyVersions().receiver.keptFor(recipient)};
}

HeaderColumns partyDateAndTotalColumns(const IMainDocument &document)
{
    // Items, header, seller and buyer are dereferenced unchecked, so the document must have all
    // four before its columns are built.
    IdocumentItems &list = *document.items();
    documentHeader &head = *document.header();
    return HeaderColumns{
        {QStringLiteral("ID_SPRZEDAWCY"), document.seller()->getIdent()},
        {QStringLiteral("ID_KONTRAHENTA"), document.buyer()->getIdent()},
    } + partyVersionColumns(document) + HeaderColumns{
        {QStringLiteral("DATA_WYST"), head.getIssueDate().date()},
        {QStringLiteral("DATA_PL"), head.getPaymentDate().date()},
        {QStringLiteral("DATA_SP"), head.getSaleDate().date()},
        {QStringLiteral("TERMIN_PL"), head.paymentTermText(false, 0)},
        {QStringLiteral("FORMA_PL"), head.getPaymentForm()},
        {QStringLiteral("DODATKOWYTEKST"), head.getAdditionalText()},
        {QStringLiteral("NETTO"), storedAmount(list.netTotal(false))},
        {QStringLiteral("WARTOSCVAT"), storedAmount(list.vatTotal(false))},
        {QStringLiteral("BRUTTO"), storedAmount(list.grossTotal(false))},
        {QStringLiteral("ZAPLACONA"), list.zaplaconaFlag() ? 1 : 0},
    };
}

HeaderColumns commonHeaderColumns(const IMainDocument &document)
{
    IdocumentItems &list = *document.items();
    return partyDateAndTotalColumns(document) + HeaderColumns{
        {QStringLiteral("WPLACONO"), storedAmount(list.paid())},
        {QStringLiteral("POZOSTALO"), storedAmount(list.remaining())},
        {QStringLiteral("WALUTA"), list.getCurrency().getCode(true)},
        {QStringLiteral("LICZOD"), calculationBasisName(list.calculationBasis())},
    };
}

bool takeStockOf(const IMainDocument &document, QSqlDatabase &db, QString *error)
{
    // The stock change runs on the connection passed in, so it belongs to the caller's transaction
    // and is undone if a later step fails.
    if (towar::updateStock(stockLinesOf(*document.items()), 1, DbContext(db, true)))
        return true;
    *error = QStringLiteral("stock");
    return false;
}

bool saveSalesDocument(IMainDocument &document, bool ask, const QString &table,
                       const QString &keyColumn, const QString &logSource,
                       const std::function<bool(QSqlDatabase &db, bool inserting,
                                                QString *error)> &post)
{
    const auto takeStock = [&document](QSqlDatabase &db, QString *error) {
        return takeStockOf(document, db, error);
    };
    // The two trailing fields keep their defaults: an empty askOverwrite, so askOverwriteStored
    // puts the question, and correctionTarget 0, for which refuseCorrectedDocument answers false
    // without a query.
    return saveStoredDocument(document, ask, {table, keyColumn, logSource, takeStock, post});
}

bool writeHeaderAndLines(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                         const QString &number, const HeaderColumns &columns, bool inserting,
                         IdocumentItems &items, const QString &itemsTable, QString *error)
{
    // The lines are replaced only once the header row is written. If that second step fails the
    // header is already changed, so callers need to run this inside a transaction.
    return writeDocumentRow(db, table, keyColumn, number, columns, inserting, error)
           && replaceStoredLines(db, items, itemsTable, keyColumn, number, error);
}

bool headerRowExists(QSqlDatabase db, const QString &table, const QString &keyColumn,
                     const QString &number, bool *failed, QString *error)
{
    QSqlQuery query(db);
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // come from the program itself; only the number is bound. With FAKTURY_ZAL and NR_F_ZAL this
    // gives "SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?".
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(keyColumn, table);
    const bool ran = runStatement(query, sql, {number}, error);
    // A caller passing null for failed cannot tell a look-up that failed from a number that is not
    // stored, as both answer false.
    if (failed)
        *failed = !ran;
    return ran && query.next();
}

bool replaceStoredLines(QSqlDatabase &db, IdocumentItems &items, const QString &itemsTable,
                        const QString &itemsColumn, const QString &number, QString *error)
{
    QSqlQuery query(db);
    // Deleting first means a list that went from five lines to three leaves no old lines behind;
    // for a new number there is normally nothing to delete. itemsColumn steers only this delete,
    // since saveItems gets just the table and the number.
    if (!runStatement(query, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(itemsTable, itemsColumn),
                  {number}, error))
        return false;
    return saveItems(items, db, itemsTable, number, error);
}

bool locateHeaderRow(const QString &table, const QString &keyColumn, const QString &number,
                     bool showMessage, const QString &failureSource)
{
    bool failed = false;
    QString error;
    const bool found = headerRowExists(documentDatabase(), table, keyColumn, number, &failed,
                                       &error);
    // Tested before found, which is false in this case too. The message appears here even when
    // showMessage is false.
    if (failed) {
        getLogging().error(failureSource + QLatin1Char(' ') + error);
        ::showMessage(61);
        return false;
    }
    if (!found && showMessage)
        ::showMessage(61);
    return found;
}

bool locateListRow(ListQuery *list, const QString &keyColumn, const QString &number,
                   bool showMessage, const QString &failureSource)
{
    if (!list) {
        getLogging().error(failureSource + QStringLiteral(" no list"));
        ::showMessage(61);
        return false;
    }
    // locate answers a position, so 0 is a hit on the first row and only a negative value means
    // not found.
    const bool found = list->locate(keyColumn, number) >= 0;
    if (!found && showMessage)
        ::showMessage(61);
    return found;
}

namespace {

// What saving finds under a document's number.
enum class SaveTarget { NewRow, StoredRow, Declined };

// Before a save: a new number, a stored one to overwrite (after the question
// when ask is set), or no save (declined, or the look-up failed: logged with
// failureSource, message 61).
SaveTarget saveTargetOf(QSqlDatabase db, const QString &table, const QString &keyColumn,
                        const QString &number, bool ask,
                        const std::function<bool()> &askOverwrite,
                        const QString &failureSource, int correctionTarget)
{
    bool failed = false;
    QString error;
    const bool stored = headerRowExists(db, table, keyColumn, number, &failed, &error);
    if (failed) {
        getLogging().error(failureSource + QLatin1Char(' ') + error);
        ::showMessage(61);
        return SaveTarget::Declined;
    }
    if (!stored)
        return SaveTarget::NewRow;
    // Comes before the overwrite question, so the user is not asked to confirm a save that would
    // then be refused.
    if (refuseCorrectedDocument(correctionTarget, number))
        return SaveTarget::Declined;
    // With ask false neither question is put and the stored row is overwritten directly.
    if (ask && !(askOverwrite ? askOverwrite() : askOverwriteStored()))
        return SaveTarget::Declined;
    return SaveTarget::StoredRow;
}

} // namespace

bool refuseCorrectedDocument(int correctionTarget, const QString &number)
{
    if (correctionTarget == 0)
        return false;
    // The numbers come ordered by issue date and then by number, and the box names them in that
    // order.
    const QStringList corrections = IAmendingDocument::correctionsOf(correctionTarget, number);
    if (corrections.isEmpty())
        return false;
    ::showMessageText(MessageType::Warning,
                      IAmendingDocument::correctedDocumentText(number, corrections));
    return true;
}

bool writeInTransaction(QSqlDatabase db, const std::function<bool(QString *)> &write,
                        const QString &failureSource)
{
    QString error;
    DatabaseTransaction transaction(db);
    bool ok = transaction.isActive();
    if (!ok)
        error = transaction.errorText();
    // write receives only the error pointer, so it must itself hold the connection the transaction
    // was opened on. Copies of a QSqlDatabase refer to the same connection, so a captured copy
    // will do.
    ok = ok && write(&error);
    // A failed commit counts as a failed write; its error text is fetched before the rollback
    // below.
    if (ok && !transaction.commit()) {
        ok = false;
        error = transaction.errorText();
    }
    if (!ok) {
        transaction.rollback();
        getLogging().error(failureSource + QLatin1Char(' ') + error);
        ::showMessage(62);
    }
    return ok;
}

bool advanceSellerCounter(const QString &numerationId, const documentTypes &types,
                          const QDate &issueDate, QString *error)
{
    Numeration numeration;
    // When load fails, advance is not called and the answer is true; only a loaded scheme that
    // cannot advance stops the save.
    if (numeration.load(numerationId) && !numeration.advance(types, issueDate)) {
        if (error)
            *error = QStringLiteral("numbering");
        return false;
    }
    return true;
}

bool saveStoredDocument(IMainDocument &document, bool ask, const StoredDocumentSave &save)
{
    const QString sellerIdent = document.seller()->getIdent();
    // The empty test comes first, so Vendor::exists is not reached without an identifier; it is
    // also skipped when the document says its seller needs no check.
    if (sellerIdent.isEmpty()
        || (document.sellerNeedsCheck() && !Vendor::exists(sellerIdent, true)))
        return false;
    const QString buyerIdent = document.buyer()->getIdent();
    if (buyerIdent.isEmpty()
        || (document.buyerNeedsCheck() && !Purchaser::exists(buyerIdent, true)))
        return false;

    QSqlDatabase db = documentDatabase();
    // Any question to the user is answered here, before the transaction starts, so none is held
    // open while a box waits.
    const SaveTarget target = saveTargetOf(db, save.table, save.keyColumn, document.number(), ask,
                                           save.askOverwrite,
                                           save.logSource + QStringLiteral("::locate"),
                                           save.correctionTarget);
    // Returns without message 62, which belongs to writeInTransaction; saveTargetOf has already
    // dealt with the user.
    if (target == SaveTarget::Declined)
        return false;
    const bool inserting = target == SaveTarget::NewRow;
    return writeInTransaction(
        db,
        [&](QString *error) {
            // For a new row the order is prepareNew, the seller's counter, then post. An empty
            // prepareNew counts as success, and a failing one leaves the counter untouched.
            // Overwriting a stored row skips both, so saving the same number twice moves stock and
            // counter once.
            if (inserting
                && (!(save.prepareNew ? save.prepareNew(db, error) : true)
                    || !advanceSellerCounter(document.seller()->getNumerationId(),
                                             document.items()->types(),
                                             document.header()->getIssueDate().date(), error)))
                return false;
            // Called without a test for emptiness, unlike prepareNew and askOverwrite, so every
            // StoredDocumentSave must set post.
            return save.post(db, inserting, error);
        },
        save.logSource + QStringLiteral("::post"));
}
