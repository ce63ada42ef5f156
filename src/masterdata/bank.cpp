/*
 * Reads, inserts, updates and removes rows of KONTO_BANKOWE and formats an account as text. The
 * loaded identifier ties the steps together: read() sets it from the row, save() inserts when it
 * is empty and updates otherwise, and update() compares it with the current identifier to notice a
 * rename. Updates and removals are handed to RecordUpdate and RecordRemoval, with callbacks for
 * the work on referring tables. Failures of the database are logged here, and the user is told by
 * numbered messages.
 */
#include "bank.h"

#include "choicelist.h"
#include "listfill.h"
#include "recordremoval.h"
#include "recordupdate.h"
#include "rowmerge.h"
#include "rowvalues.h"
#include "writescope.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString table = QStringLiteral("KONTO_BANKOWE");
const QString keyColumn = QStringLiteral("ID_BANKU");
const QString source = QStringLiteral("CommonCode\\classDb\\ClassBank ");
const QString bullet = QStringLiteral(" \u2022 ");
const QString lineBreak = QStringLiteral("\r\n");

// These values are passed to showMessage() as message numbers, so they must stay in step with its
// texts. The question number below belongs to askQuestion().
enum Message {
    IdentifierEmpty = 44,
    NotFound = 67,
    HiddenSellerUses = 68,
    OthersUse = 69,
    IdentifierTaken = 70,
    SaveFailed = 71,
    LoadFailed = 72,
};
constexpr unsigned removeQuestion = 10;

// Only writes the log; telling the user is left to the caller.
void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

} // namespace

// Without a loadedId the account counts as new, and save() will insert it.
Bank::Bank(const QString &id, const QString &name, const QString &number, const QString &swift,
           const QString &address, const QString &loadedId)
    : m_id(id), m_name(name), m_number(number), m_swift(swift), m_address(address),
      m_loadedId(loadedId)
{
}

bool Bank::equals(const Bank &other) const
{
    return m_id == other.m_id && m_name == other.m_name && m_number == other.m_number
           && m_swift == other.m_swift && m_address == other.m_address;
}

bool Bank::exists(const QString &id, bool report, const DbContext &context)
{
    QString error;
    // An empty identifier is answered without a query. hasRow() gives false for a failed statement
    // as well, so only the error text tells a failure from a missing row.
    const bool found = !id.isEmpty()
                       && context.hasRow(QStringLiteral("SELECT ID_BANKU FROM KONTO_BANKOWE "
                                                        "WHERE ID_BANKU = ?"),
                                         {id}, &error);
    if (!error.isEmpty())
        logFailure("Bank::exists", error);
    if (!found && report)
        showMessage(NotFound);
    return found;
}

bool Bank::load(const QString &id, bool report, const DbContext &context)
{
    try {
        if (read(id, context))
            return true;
    } catch (const ReadFailure &failure) {
        // A failed read is logged and told whatever report says; report only governs the message
        // for an account that is not there.
        logFailure("Bank::load", failure.error().text());
        tellFailedRead(failure.error(), LoadFailed);
        return false;
    }
    if (report)
        showMessage(NotFound);
    return false;
}

bool Bank::read(const QString &id, const DbContext &context)
{
    // Cleared before anything can fail, so a missing row or a thrown ReadFailure leaves an empty
    // account and not the previous one.
    clear();
    if (id.isEmpty())
        return false;
    // One statement: a row that is not there is an account that does not exist.
    QSqlQuery query;
    QString error;
    if (!context.exec(query, QStringLiteral("SELECT * FROM KONTO_BANKOWE WHERE ID_BANKU = ?"),
                      {id}, &error))
        throw ReadFailure(context.failure(query));
    // next() is false both at the end of the rows and on a fetch error; only the error state
    // separates a missing account from a failed read.
    if (!query.next()) {
        if (query.lastError().isValid())
            throw ReadFailure(query.lastError());
        return false;
    }
    const QSqlRecord row = query.record();
    m_id = RowReader::text(row, QStringLiteral("ID_BANKU"));
    // Marks the account as stored. It keeps the identifier the row has in the table while setId()
    // may change m_id.
    m_loadedId = m_id;
    m_name = RowReader::text(row, QStringLiteral("NAZWA"));
    m_number = RowReader::text(row, QStringLiteral("NUMER"));
    m_swift = RowReader::text(row, QStringLiteral("SWIFT"));
    m_address = RowReader::text(row, QStringLiteral("ADRES"));
    return true;
}

bool Bank::save(const Bank &read, const DbContext &context)
{
    if (m_id.isEmpty()) {
        showMessage(IdentifierEmpty);
        return false;
    }
    return m_loadedId.isEmpty() ? insert(context) : update(read, context);
}

bool Bank::insert(const DbContext &context)
{
    // Looked up beforehand so that a taken identifier gets its own message and not the general one
    // for a failed save.
    if (exists(m_id, false, context)) {
        showMessage(IdentifierTaken);
        return false;
    }
    // The statement and the bound values come from the same object, which keeps placeholders and
    // values in the same order.
    const RowValues row = rowValues();
    QString error;
    if (!context.exec(row.insertSql(table), row.values(), &error)) {
        logFailure("Bank::post", error);
        showMessage(SaveFailed);
        return false;
    }
    return true;
}

// update() passes the values of the account as read as a bare list without column names. Both
// sides are built here, so their fields line up by position; keep one fixed order and leave no
// field out conditionally.
RowValues Bank::rowValues() const
{
    RowValues row;
    row.setText(keyColumn, m_id);
    row.setText(QStringLiteral("NAZWA"), m_name);
    row.setText(QStringLiteral("NUMER"), m_number);
    row.setText(QStringLiteral("SWIFT"), m_swift);
    row.setText(QStringLiteral("ADRES"), m_address);
    return row;
}

bool Bank::update(const Bank &read, const DbContext &context)
{
    // Looked up only on a rename, since an unchanged identifier would find the account's own row.
    if (m_id != m_loadedId && exists(m_id, false, context)) {
        showMessage(IdentifierTaken);
        return false;
    }
    // Another desk's change met meanwhile: the row is read again and only the
    // fields changed here are written over it.
    RecordUpdate update;
    update.table = table;
    update.keyColumn = keyColumn;
    // The row still carries the old identifier, so it is sought by the loaded one while
    // rowValues() brings the new one.
    update.key = m_loadedId;
    update.whose = QStringLiteral("rachunku bankowego");
    update.missingMessage = NotFound;
    update.failedMessage = SaveFailed;
    update.log = [](const QString &text) { logFailure("Bank::post", text); };
    // The references are changed on the context handed in, so that they share the fate of the
    // account's row. The error argument stays unused because updateReferences() logs its own
    // failures.
    update.alongside = [this](const DbContext &joined, QString *) {
        return updateReferences(joined);
    };
    // Only the stored account's row as read may stand for what the user saw.
    QVariantList readRow;
    // If A1 is stored and read is an empty account, the loaded identifiers differ and readRow
    // stays empty, so foreign values are never compared with the row of A1.
    if (read.m_loadedId == m_loadedId)
        readRow = read.rowValues().values();
    return update.save(context, &readRow, rowValues());
}

bool Bank::updateReferences(const DbContext &context) const
{
    if (m_id == m_loadedId)
        return true;
    // Each statement binds the new identifier first and the old one second: renaming A1 to B2 sets
    // B2 where A1 stood. Hidden sellers are included, as there is no condition on WIDOCZNY.
    static const char *const statements[] = {
        "UPDATE SPRZEDAWCY SET ID_BANK_POD = ? WHERE ID_BANK_POD = ?",
        "UPDATE SPRZEDAWCY SET ID_BANK_ZAG = ? WHERE ID_BANK_ZAG = ?",
        "UPDATE KONTRAHENCI SET DOMYSLNE_KONTO = ? WHERE DOMYSLNE_KONTO = ?",
    };
    for (const char *statement : statements) {
        QString error;
        if (!context.exec(QLatin1String(statement), {m_id, m_loadedId}, &error)) {
            logFailure("Bank::updateReferences", error);
            // Statements already run are not undone here; that is left to the transaction around
            // the call.
            return false;
        }
    }
    return true;
}

bool Bank::remove(const QString &sellerId, const DbContext &context)
{
    if (!askQuestion(removeQuestion))
        return false;
    // The account as the dialog showed it.
    RowValues chosen;
    chosen.set(QStringLiteral("ID_BANKU"), m_id);
    chosen.set(QStringLiteral("NAZWA"), m_name);
    chosen.set(QStringLiteral("NUMER"), m_number);
    chosen.set(QStringLiteral("SWIFT"), m_swift);
    chosen.set(QStringLiteral("ADRES"), m_address);
    RecordRemoval removal(QStringLiteral("KONTO_BANKOWE"), QStringLiteral("ID_BANKU"), m_id,
                          chosen, QStringLiteral("rachunku bankowego"));
    removal.missingMessage = NotFound;
    // The sellers and purchasers that name the account, looked for with its row
    // locked: a party saved at another desk naming it locks the row too.
    int refusal = 0;
    // Hidden sellers are looked for first, because isUsedByOthers() does not filter on visibility
    // and would report most of them under the less specific message.
    removal.check = [&](const DbContext &joined, QString *) {
        if (isUsedByHiddenSeller(m_id, joined))
            refusal = HiddenSellerUses;
        else if (isUsedByOthers(m_id, sellerId, joined))
            refusal = OthersUse;
        return refusal ? RecordRemoval::Verdict::Keep : RecordRemoval::Verdict::Delete;
    };
    // Reads the number that the check stored; both callbacks hold refusal by reference, so it must
    // outlive the call of remove().
    removal.tellKept = [&refusal] { showMessage(refusal); };
    removal.log = [](const QString &text) { logFailure("Bank::remove", text); };
    if (removal.remove(context) != RecordRemoval::Outcome::Deleted)
        return false;
    // Emptied only after a real deletion; after any other outcome the account keeps its values.
    clear();
    return true;
}

bool Bank::isUsedByHiddenSeller(const QString &id, const DbContext &context)
{
    QString error;
    // Takes no seller to leave out: a hidden row blocks the removal even if it is the seller being
    // edited.
    const bool used = context.hasRow(
        QStringLiteral("SELECT IDENT FROM SPRZEDAWCY WHERE (ID_BANK_POD = ? OR ID_BANK_ZAG = ?) "
                       "AND WIDOCZNY = 0"),
        {id, id}, &error);
    if (!error.isEmpty())
        logFailure("Bank::isUsedByHiddenSeller", error);
    return used || !error.isEmpty();
}

bool Bank::isUsedByOthers(const QString &id, const QString &sellerId, const DbContext &context)
{
    QString error;
    bool used = context.hasRow(
        QStringLiteral("SELECT IDENT FROM SPRZEDAWCY WHERE (ID_BANK_POD = ? OR ID_BANK_ZAG = ?) "
                       "AND IDENT <> ?"),
        {id, id, sellerId}, &error);
    // Purchasers are asked only if no seller was found and the first look-up did not fail. They
    // have no exception like the one for sellerId.
    if (!used && error.isEmpty())
        used = context.hasRow(
            QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE DOMYSLNE_KONTO = ?"), {id},
            &error);
    if (!error.isEmpty())
        logFailure("Bank::isUsedByOthers", error);
    return used || !error.isEmpty();
}

void Bank::fillComboBox(IChoiceList &list, const QString &select, const DbContext &context)
{
    list.clear();
    list.addItem(QString());
    list.setCurrentIndex(0);
    // An identifier that is not in the list leaves the empty first item selected.
    fillListFromTable(list, QStringLiteral("KONTO_BANKOWE"), QStringLiteral("ID_BANKU"), select,
                      context);
}

QString Bank::formatAccountNumber(const QString &number)
{
    QString digits = number;
    digits.remove(QLatin1Char(' '));
    digits = trimText(digits);
    // The length is measured without spaces. A number that is empty or longer than 28 is returned
    // as it came, its own spaces included.
    if (digits.isEmpty() || digits.size() > 28)
        return number;
    // A digit in either of the first two places means no country prefix. Then spaces go in at
    // indexes 2, 7, 12 and so on, otherwise at 4, 9, 14; the step of 5 is four characters plus the
    // space just inserted.
    const bool shortFirst = digits.at(0).isDigit() || (digits.size() > 1 && digits.at(1).isDigit());
    for (int position = shortFirst ? 3 : 5; position < digits.size(); position += 5)
        digits.insert(position - 1, QLatin1Char(' '));
    return digits;
}

QString Bank::toText(bool withSwift) const
{
    QString text = m_name;
    // A name of up to 16 characters shares the line with the number, a longer one gets its own. No
    // separator is added unless both are present.
    if (!m_name.isEmpty() && !m_number.isEmpty())
        text += m_name.size() <= 16 ? bullet : lineBreak;
    text += formatAccountNumber(m_number);
    // The address follows the SWIFT code on its line after a bullet. When SWIFT is not wanted or
    // is empty, the address takes a line of its own.
    if (withSwift && !m_swift.isEmpty()) {
        text += lineBreak + m_swift;
        if (!m_address.isEmpty())
            text += bullet + m_address;
    } else if (!m_address.isEmpty()) {
        text += lineBreak + m_address;
    }
    return text;
}

QString Bank::getShortText() const
{
    if (m_name.isEmpty() && m_number.isEmpty())
        return QString();
    // Trimming removes the joining space when name or number is empty. The number is not grouped
    // here.
    return trimText(m_name + QLatin1Char(' ') + m_number);
}
