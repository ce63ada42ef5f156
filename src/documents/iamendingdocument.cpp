#include "iamendingdocument.h"

#include "amendingtables.h"
#include "currency.h"
#include "documentheader.h"
#include "documentsql.h"
#include "documenttypes.h"
#include "fakturazal.h"
#include "idocumentitems.h"
#include "iitem.h"
#include "itemstorage.h"
#include "kindtables.h"
#include "numeration.h"
#include "signature.h"
#include "storedrate.h"

#include <database/databasetransaction.h>
#include <database/statementcolumns.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <iterator>

const QString IAmendingDocument::toPayLabel = QStringLiteral("Do doplaty:");
const QString IAmendingDocument::refundLabel = QStringLiteral("Do zwrotu:");

using namespace AmendingTables;

namespace {

bool sameAmount(const QVariant &stored, double value)
{
    return qAbs(stored.toDouble() - roundMoney(value, 4)) < 0.00005;
}

// Whether the stored correction's lines after, its currency and its rate are
// those of the list: what a later correction was measured against. Answers
// true when they cannot be read, so that the save itself meets and tells the
// failure.
bool sameStoredAmounts(QSqlDatabase db, const QString &headerTable, const QString &itemTable,
                       const QString &number, IdocumentItems &after)
{
    QSqlQuery lines(db);
    lines.setForwardOnly(true);
    QString error;
    if (!runStatement(lines,
                      QStringLiteral("SELECT ILOSC, VAT, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO "
                                     "FROM %1 WHERE NR_F_KORYG = ? ORDER BY LP")
                          .arg(itemTable),
                      {number}, &error)) {
        logFailure("IAmendingDocument::sameStoredAmounts", error);
        return true;
    }
    for (Iitem *line = after.first(); line; line = after.next()) {
        if (!lines.next() || !sameAmount(lines.value(0), line->getIlosc())
            || lines.value(1).toString().trimmed() != line->getVat().trimmed()
            || !sameAmount(lines.value(2), line->getNettoJedn())
            || !sameAmount(lines.value(3), line->getNetto())
            || !sameAmount(lines.value(4), line->getKwotaVat())
            || !sameAmount(lines.value(5), line->getBrutto()))
            return false;
    }
    if (lines.next())
        return false;
    QSqlQuery head(db);
    if (!runStatement(head,
                      QStringLiteral("SELECT WALUTA, KURS, KURS_WALUTY, PRZELICZNIK FROM %1 "
                                     "WHERE NR_F_KORYG = ?")
                          .arg(headerTable),
                      {number}, &error)) {
        logFailure("IAmendingDocument::sameStoredAmounts", error);
        return true;
    }
    if (!head.next())
        return true;
    const currency &money = after.getCurrency();
    if (head.value(0).toString() != money.getCode(true))
        return false;
    // A row stored before the quote was kept took the corrected document's
    // rate when it was loaded: there is no rate of its own to compare.
    if (head.value(QStringLiteral("KURS_WALUTY")).isNull())
        return true;
    for (const auto &column : storedRateColumns(money)) {
        const QVariant stored = head.value(column.first);
        if (!stored.isNull() && qAbs(stored.toDouble() - column.second.toDouble()) >= 0.00005)
            return false;
    }
    return true;
}

} // namespace

IAmendingDocument::IAmendingDocument(const QString &number, const QString &correctedNumber,
                                     IdocumentItems *itemsAfter, IdocumentItems *itemsBefore,
                                     documentHeader *header, Vendor *seller, Purchaser *buyer,
                                     Purchaser *receiver, signature *sign, const QString &reason)
    : IMainDocument(number, itemsAfter, header, seller, buyer, receiver, sign)
    , m_correctedNumber(correctedNumber)
    , m_reason(reason)
    , m_itemsBefore(itemsBefore)
{
    locateOriginal(correctedNumber);
}

IAmendingDocument::~IAmendingDocument() = default;

int IAmendingDocument::correctionTarget() const
{
    return items() ? items()->types().correctionTarget : 0;
}

bool IAmendingDocument::locate(const QString &headerTable, const QString &number,
                               bool showMessage)
{
    if (!isHeaderTable(headerTable))
        return false;
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query,
             QStringLiteral("SELECT NR_F_KORYG FROM %1 WHERE NR_F_KORYG = ?").arg(headerTable),
             {number}, &error)) {
        logFailure("IAmendingDocument::locate", error);
        ::showMessage(61);
        return false;
    }
    const bool found = query.next();
    if (!found && showMessage)
        ::showMessage(61);
    return found;
}

bool IAmendingDocument::isAmendingDocumentExist(const QString &headerTable,
                                                const QString &correctedNumber)
{
    if (!isHeaderTable(headerTable))
        return false;
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query,
             QStringLiteral("SELECT NR_F_KORYG FROM %1 WHERE NR_FAKTURY = ?").arg(headerTable),
             {correctedNumber}, &error)) {
        logFailure("IAmendingDocument::isAmendingDocumentExist", error);
        return false;
    }
    return query.next();
}

QStringList IAmendingDocument::correctionsOf(int target, const QString &correctedNumber)
{
    QString sql;
    switch (target) {
    case 1:
    case 2:
        sql = QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG WHERE NR_FAKTURY = ? AND "
                             "RODZAJ_KOR IN %1 ORDER BY DATA_WYST, NR_F_KORYG")
                      .arg(target == 2 ? QStringLiteral("('T', 'True')")
                                       : QStringLiteral("('F', 'False')"));
        break;
    case 3:
        sql = QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG_RR WHERE NR_FAKTURY = ? "
                             "ORDER BY DATA_WYST, NR_F_KORYG");
        break;
    default:
        return {};
    }
    QSqlQuery query(documentDatabase());
    query.setForwardOnly(true);
    QString error;
    if (!runStatement(query, sql, {correctedNumber}, &error)) {
        logFailure("IAmendingDocument::correctionsOf", error);
        return {};
    }
    QStringList numbers;
    while (query.next())
        numbers.append(query.value(0).toString().trimmed());
    return numbers;
}

QString IAmendingDocument::correctedDocumentText(const QString &number,
                                                 const QStringList &corrections)
{
    return QStringLiteral("Do dokumentu %1 wystawiono korekty: %2.\nWystawionego dokumentu, "
                          "do którego są korekty, nie można już zmienić: zmienia go tylko "
                          "kolejna faktura korygująca (art. 106j ustawy o VAT). Dokument można "
                          "obejrzeć i wydrukować; zmian nie zapisano.")
            .arg(number.trimmed(), corrections.join(QStringLiteral(", ")));
}

QString IAmendingDocument::followingCorrection(const QString &headerTable,
                                               const QString &number)
{
    if (!isHeaderTable(headerTable))
        return QString();
    QSqlQuery query(documentDatabase());
    QString error;
    if (!runStatement(query,
                      QStringLiteral("SELECT NR_F_KORYG FROM %1 WHERE NR_KOREKTY_POPRZ = ? "
                                     "ORDER BY DATA_WYST, NR_F_KORYG")
                          .arg(headerTable),
                      {number}, &error)) {
        logFailure("IAmendingDocument::followingCorrection", error);
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

bool IAmendingDocument::locateOriginal(const QString &correctedNumber)
{
    m_originalIssueDate = QDate();
    const OriginalTable *original = originalTable(correctionTarget());
    if (!original)
        return false;
    QSqlQuery query(documentDatabase());
    QString error;
    const QString sql = QStringLiteral("SELECT DATA_WYST FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(original->table),
                                 QLatin1String(original->numberColumn));
    if (!runStatement(query, sql, {correctedNumber}, &error)) {
        logFailure("IAmendingDocument::locateOriginal", error);
        ::showMessage(61);
        return false;
    }
    if (!query.next()) {
        ::showMessage(61);
        return false;
    }
    m_originalIssueDate = query.value(0).toDate();
    return true;
}

// What was paid on the corrected advance invoice and on the advance invoices
// before it in its chain (NR_POD names the previous one). A chain that comes
// back to an invoice already counted stops there.
double IAmendingDocument::advanceChainPaid() const
{
    QSqlDatabase db = documentDatabase();
    double paid = 0;
    QSet<QString> seen;
    QString number = m_correctedNumber;
    while (!number.isEmpty() && !seen.contains(number)) {
        seen.insert(number);
        QSqlQuery query(db);
        QString error;
        if (!runStatement(query,
                 QStringLiteral("SELECT WPLACONO, NR_POD FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"),
                 {number}, &error)) {
            logFailure("IAmendingDocument::computeSettlement", error);
            break;
        }
        if (!query.next())
            break;
        paid += query.value(0).toDouble();
        number = query.value(1).toString();
    }
    return paid;
}

// What the buyer has settled on the chain of the corrected advance invoice
// before this correction. A correction of an advance invoice that is not the
// final one changes the order's value: it leaves to pay (or to refund) the
// order as corrected less the money received along the chain, whatever
// earlier corrections of that invoice said. The final invoice settled the
// whole order, so each of its corrections settles by the money: what was
// received along the chain and what its earlier corrections left to pay or
// refund, that is the way from its stored value (net or gross) to the value
// this correction starts from.
double IAmendingDocument::settledBefore(bool net, double valueBefore) const
{
    double settled = advanceChainPaid();
    const std::optional<QSqlRecord> corrected = fakturaZal::locateRow(m_correctedNumber, false);
    if (!corrected || corrected->value(QStringLiteral("KONCOWA")).toInt() == 0)
        return settled;
    const QVariant stored =
            corrected->value(net ? QStringLiteral("NETTO") : QStringLiteral("BRUTTO"));
    if (!stored.isNull())
        settled += valueBefore - stored.toDouble();
    return settled;
}

void IAmendingDocument::computeSettlement()
{
    IdocumentItems *after = items();
    IdocumentItems *before = m_itemsBefore;
    const double grossBefore = before ? before->grossTotal(false) : 0.0;
    const double netBefore = before ? before->netTotal(false) : 0.0;
    const double dGross = after->grossTotal(false) - grossBefore;
    const double dNet = after->netTotal(false) - netBefore;
    const bool reverseCharge = after->types().vatProcedure == 7;
    m_settlementLabel = toPayLabel;

    switch (correctionTarget()) {
    case 1:
    case 3: {
        double amount = reverseCharge && correctionTarget() == 1 ? dNet : dGross;
        if (amount < 0) {
            amount = -amount;
            m_settlementLabel = refundLabel;
        }
        m_settlementAmount = amount;
        if (correctionTarget() == 1)
            m_paidBefore = 0;
        break;
    }
    case 2: {
        // What the correction leaves to pay or to refund: the state after it
        // less what the buyer has settled on the chain before it.
        m_paidBefore = advanceChainPaid();
        const double valueBefore = reverseCharge ? netBefore : grossBefore;
        // The amounts carry four places at most: their difference is exact.
        double amount = (Money::fromDouble(reverseCharge ? after->netTotal(false)
                                                         : after->grossTotal(false),
                                           4)
                         - Money::fromDouble(settledBefore(reverseCharge, valueBefore), 4))
                                .rounded(2)
                                .toDouble();
        if (amount < 0) {
            amount = -amount;
            m_settlementLabel = refundLabel;
        }
        m_settlementAmount = amount;
        break;
    }
    default:
        break;
    }
}

bool IAmendingDocument::load(const QString &headerTable, const QString &number,
                             bool showMessage)
{
    if (!locate(headerTable, number, showMessage))
        return false;
    m_number = number;
    return true;
}

bool IAmendingDocument::save(const QString &headerTable, const QString &itemTable, bool ask)
{
    if (!isHeaderTable(headerTable) || !isItemTable(itemTable))
        return false;
    if (sellerNeedsCheck() && !Vendor::exists(seller()->getIdent(), true))
        return false;
    if (buyerNeedsCheck() && !Purchaser::exists(buyer()->getIdent(), true))
        return false;

    const bool stored = locate(headerTable, m_number, false);
    // A correction opened as a new one whose number another desk's save took
    // meanwhile: where that save corrected this document, the state it was
    // opened from is gone, and that is what the user hears (no offer of
    // another number).
    if (stored && m_openedFrom && bookedStateMoved(headerTable).value_or(false)) {
        showMessageText(MessageType::Warning, movedMeanwhileText(m_correctedNumber));
        return false;
    }
    // A later correction was measured against this one's lines after: they
    // stay as they are while it exists.
    if (stored) {
        const QString following = followingCorrection(headerTable, m_number);
        if (!following.isEmpty()
            && !sameStoredAmounts(documentDatabase(), headerTable, itemTable, m_number,
                                  *items())) {
            showMessageText(MessageType::Warning,
                            QStringLiteral("Korekta %2 została wystawiona po korekcie %1 i liczy "
                                           "zmianę od jej stanu po korekcie: ilości, ceny, "
                                           "stawki VAT, waluty ani kursu korekty %1 nie można "
                                           "zmienić. Aby je zmienić, najpierw usuń korektę %2.")
                                .arg(m_number, following));
            return false;
        }
    }
    if (stored && ask && !askOverwriteStored())
        return false;

    QSqlDatabase db = documentDatabase();
    QString error;
    DatabaseTransaction transaction(db);
    bool ok = transaction.isActive();
    if (!ok)
        error = transaction.errorText();
    // A new correction is measured against the state the registers book for
    // its document: the one it was opened from must still be that state
    // (another desk's correction, one dated before the last, a document
    // stored anew would each have moved it).
    bool moved = false;
    if (ok && !stored) {
        const std::optional<bool> changed = bookedStateMoved(headerTable);
        if (!changed) {
            ok = false;
            error = QStringLiteral("booked state");
        } else if (*changed) {
            ok = false;
            moved = true;
        }
    }
    if (ok && !stored) {
        const QList<StockLine> before =
            m_itemsBefore ? stockLinesOf(*m_itemsBefore) : QList<StockLine>();
        const QList<StockLine> after = stockLinesOf(*items());
        // A sold document took its goods off stock: its correction puts the
        // lines before back and takes those after off. A purchase-side one
        // brought them in, so its correction moves them the other way.
        const bool purchaseSide = correctionTarget() == 3;
        if (!towar::updateStockAfterCorrection(purchaseSide ? after : before,
                                               purchaseSide ? before : after,
                                               DbContext(db, true))) {
            ok = false;
            error = QStringLiteral("stock");
        }
        Numeration numeration;
        if (ok && numeration.load(seller()->getNumerationId())
            && !numeration.advance(items()->types(), header()->getIssueDate().date())) {
            ok = false;
            error = QStringLiteral("numbering");
        }
    }
    ok = ok && post(db, headerTable, itemTable, !stored, &error);
    if (ok && !transaction.commit()) {
        ok = false;
        error = transaction.errorText();
    }
    if (!ok) {
        transaction.rollback();
        if (moved) {
            showMessageText(MessageType::Warning, movedMeanwhileText(m_correctedNumber));
        } else {
            logFailure("IAmendingDocument::post", error);
            showMessage(62);
        }
    }
    return ok;
}

std::optional<bool> IAmendingDocument::bookedStateMoved(const QString &headerTable) const
{
    if (!originalTable(correctionTarget()))
        return false;
    const std::optional<BookedState> now =
            bookedState(headerTable, m_correctedNumber, correctionTarget());
    if (!now)
        return std::nullopt;
    const BookedState openedFrom = m_openedFrom ? *m_openedFrom
            : m_itemsBefore                     ? stateOfLines(*m_itemsBefore)
                                                : BookedState();
    return !now->sameAs(openedFrom);
}

QString IAmendingDocument::movedMeanwhileText(const QString &correctedNumber)
{
    return QStringLiteral("Dokument %1 został w międzyczasie skorygowany lub zapisany ponownie. "
                          "Ta korekta liczyłaby zmianę od stanu dokumentu, którego już nie ma, "
                          "dlatego nie została zapisana.\nOtwórz korektę dokumentu %1 "
                          "ponownie: zacznie od stanu zapisanego teraz.")
            .arg(correctedNumber);
}

bool IAmendingDocument::post(QSqlDatabase &db, const QString &headerTable,
                             const QString &itemTable, bool inserting, QString *error)
{
    IdocumentItems &after = *items();
    const currency &money = after.getCurrency();
    const documentTypes &types = after.types();
    documentHeader &head = *header();
    signature &sign = *getSignature();
    const double netBefore = m_itemsBefore ? m_itemsBefore->netTotal(false) : 0.0;
    const double vatBefore = m_itemsBefore ? m_itemsBefore->vatTotal(false) : 0.0;
    const double grossBefore = m_itemsBefore ? m_itemsBefore->grossTotal(false) : 0.0;


    ColumnValues columns = {
        {QStringLiteral("NR_F_KORYG"), m_number},
        {QStringLiteral("NR_FAKTURY"), m_correctedNumber},
        {QStringLiteral("NETTO"), roundMoney(after.netTotal(false) - netBefore, 4)},
        {QStringLiteral("WARTOSCVAT"), roundMoney(after.vatTotal(false) - vatBefore, 4)},
        {QStringLiteral("BRUTTO"), roundMoney(after.grossTotal(false) - grossBefore, 4)},
        {QStringLiteral("LICZOD"), calculationBasisName(after.calculationBasis())},
        {QStringLiteral("ITYP"), int(types.vatProcedure)},
        {QStringLiteral("JEZYK"), types.printLanguage},
        // A boolean in the text column, as the data layer writes one.
        {QStringLiteral("RODZAJ_KOR"),
         types.correctionTarget != 1 ? QStringLiteral("True") : QStringLiteral("False")},
        {QStringLiteral("DATA_WYST"), head.getIssueDate().date()},
        {QStringLiteral("DATA_PL"), head.getPaymentDate().date()},
        {QStringLiteral("DATA_SP"), head.getSaleDate().date()},
        {QStringLiteral("FORMA_PL"), head.getPaymentForm()},
        {QStringLiteral("PRZYCZ_KOR"), m_reason},
        {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        {QStringLiteral("WALUTA"), money.getCode(true)},
        {QStringLiteral("DODATKOWYTEKST"), head.getAdditionalText()},
        {QStringLiteral("ZAMOWIENIE"), head.getOrderNumber()},
        {QStringLiteral("IN_SPRZED"), sign.sellerPerson},
        {QStringLiteral("IN_NAB"), sign.getInNab()},
        {QStringLiteral("DRUKUJ_KURS"), money.printRate() ? 1 : 0},
        {QStringLiteral("DRUKUJ_TABELE"), money.printTable() ? 1 : 0},
        {QStringLiteral("PRZELICZ_WALUTE"), money.convert() ? 1 : 0},
        {QStringLiteral("PODSTAWA_ZWOLNIENIA"), after.exemptionBasis()},
        {QStringLiteral("TYP_ZWOLNIENIA"), after.exemptionType()},
    };
    columns += storedRateColumns(money);
    appendRemarks(columns, sign);
    // A new correction names the latest one before it (its lines started from
    // the state the registers book, which is that one's lines wherever the
    // stored corrections are linked); a stored one keeps what it named.
    if (inserting) {
        const QString previous =
                latestCorrection(headerTable, m_correctedNumber, types.correctionTarget);
        columns.append({QStringLiteral("NR_KOREKTY_POPRZ"),
                        previous.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                           : QVariant(previous)});
    }

    if (!writeDocumentRow(db, headerTable, QStringLiteral("NR_F_KORYG"), columns, inserting,
                          error))
        return false;
    QSqlQuery lines(db);
    if (!runStatement(lines,
                      QStringLiteral("DELETE FROM %1 WHERE NR_F_KORYG = ?").arg(itemTable),
                      {m_number}, error))
        return false;
    return saveItems(after, db, itemTable, m_number, error);
}
