/*
 * Loads, saves and compares rows of TOWARY and keeps their stock. load() finds the stored
 * identifier through locate(), fills the fields with readRow() and notes the identifier in
 * m_loadedIdent, by which save() later tells a new row from a changed one. A change goes through
 * RecordUpdate, which is given the row as the user read it, a hook that reads and locks the stored
 * row, and the new values. Stock movements bypass save(): moveStock() writes MAGAZYN alone, inside
 * a WriteScope. Warehouse mode, default goods and group filter are static and shared by all
 * objects.
 */
#include "towar.h"

#include "masterlists.h"
#include "recordupdate.h"
#include "rowmerge.h"
#include "rowvalues.h"
#include "writescope.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <platform/messagepresenter.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString table = QStringLiteral("TOWARY");
const QString source = QStringLiteral("BrindelCode\\class\\classTowar ");
constexpr int identifierEmpty = 44;
constexpr int saveFailed = 71;
// These numbers go to showNotice(), while the constants above go to showMessage(). The two 71s are
// therefore separate texts and cannot replace each other.
enum Notice : unsigned {
    LoadFailed = 18,
    IdentifierTaken = 66,
    NotFound = 68,
    BelowZero = 71,
};

// While this is off, checkStock() lets any quantity through and the two stock updates succeed
// without touching the database.
bool s_warehouseMode = false;
QString s_default;
QString s_groupFilter = QStringLiteral("--wszystkie--");

void logFailure(const QString &operation, const QString &text)
{
    getLogging().error(source + operation + text);
}

// The shortest general form with the decimal comma: 5 -> "5", 2.5 -> "2,5".
QString generalNumber(double value)
{
    // Fifteen significant digits hide the binary remainder of sums: 0.1 + 0.2 gives "0,3". From
    // 1e15 on, the form switches to an exponent.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

void warn(const QString &text)
{
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.caption = QStringLiteral("Uwaga");
    request.text = text;
    messagePresenter().present(request);
}

// Returns the first column of the first row. A failed query is logged and then looks like no
// match, so locate() goes on to its next attempt.
QString firstIdent(const DbContext &context, const QString &sql, const QString &value)
{
    QSqlQuery query;
    QString error;
    if (!context.exec(query, sql, {value}, &error)) {
        logFailure(QStringLiteral("towar::locate "), error);
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

towar::towar(const QString &ident, const QString &nazwa, const QString &kod, const QString &jm,
             const QString &klasa, const QString &pkwiu, double magazyn, double minimum,
             double netto, double brutto, const QString &vat, const QString &opis, int zestaw,
             const QString &ident2, const QString &loadedIdent, bool usuniety)
    : m_ident(ident), m_nazwa(nazwa), m_kod(kod), m_jm(jm), m_klasa(klasa), m_pkwiu(pkwiu),
      m_magazyn(magazyn), m_minimum(minimum), m_netto(netto), m_brutto(brutto), m_vat(vat),
      m_opis(opis), m_zestaw(zestaw), m_ident2(ident2), m_loadedIdent(loadedIdent),
      m_usuniety(usuniety)
{
}

void towar::clear()
{
    *this = towar();
    // The VAT text is emptied separately, so cleared goods hold none, whatever a newly built
    // object starts with.
    m_vat.clear();
}

QString towar::getListText(int decimals) const
{
    return m_nazwa + QStringLiteral("   ") + generalNumber(roundTo(m_brutto, decimals));
}

// Compares the editable fields, numbers exactly and without rounding. The loaded identifier and
// the USUNIETY flag are left out, so goods differing only in these count as equal.
bool towar::equals(const towar &other) const
{
    return m_ident == other.m_ident && m_nazwa == other.m_nazwa && m_kod == other.m_kod
           && m_jm == other.m_jm && m_klasa == other.m_klasa && m_pkwiu == other.m_pkwiu
           && m_magazyn == other.m_magazyn && m_minimum == other.m_minimum
           && m_netto == other.m_netto && m_brutto == other.m_brutto && m_vat == other.m_vat
           && m_opis == other.m_opis && m_zestaw == other.m_zestaw
           && m_ident2 == other.m_ident2;
}

// Returns the identifier as the row spells it, or an empty text. The search goes from the exact
// identifier to one ignoring letter case and then to the name, and stops at the first hit.
QString towar::locate(const QString &ident, const QString &name, bool notify,
                      const DbContext &context)
{
    QString found;
    if (!ident.isEmpty()) {
        found = firstIdent(context, QStringLiteral("SELECT IDENT FROM TOWARY WHERE IDENT = ?"),
                           ident);
        // Trying the exact spelling first matters when both "ab1" and "AB1" are stored: each is
        // found by its own spelling. Otherwise the order by IDENT makes the choice among several
        // matches repeatable.
        if (found.isEmpty())
            found = firstIdent(context,
                               QStringLiteral("SELECT IDENT FROM TOWARY "
                                              "WHERE UPPER(IDENT) = UPPER(?) ORDER BY IDENT"),
                               ident);
    }
    // The name counts only when the identifier is empty or matched nothing.
    if (found.isEmpty() && !name.isEmpty())
        found = firstIdent(context,
                           QStringLiteral("SELECT IDENT FROM TOWARY "
                                          "WHERE UPPER(NAZWA) = UPPER(?) ORDER BY IDENT"),
                           name);
    if (found.isEmpty() && notify)
        showNotice(NotFound);
    return found;
}

bool towar::load(const QString &ident, bool notify, const DbContext &context)
{
    return load(ident, QString(), notify, context);
}

bool towar::load(const QString &ident, const QString &name, bool notify,
                 const DbContext &context)
{
    // From here on the stored spelling is used: "ab1" typed for the row "AB1" gives "AB1", which
    // the exact comparison below needs.
    const QString rowIdent = locate(ident, name, notify, context);
    if (rowIdent.isEmpty()) {
        clear();
        return false;
    }
    try {
        QSqlQuery query;
        QString error;
        if (!context.exec(query, QStringLiteral("SELECT * FROM TOWARY WHERE IDENT = ?"),
                          {rowIdent}, &error))
            throw std::runtime_error(error.toStdString());
        // The row was found a moment ago, but another desk may have removed it since. This case, a
        // failed query and a missing column all end in the handler below, which empties the object
        // so that no half-read goods remain.
        if (!query.next())
            throw std::runtime_error("the goods are gone");
        readRow(query.record());
        // Set only once the whole row has been read, as a filled m_loadedIdent makes save() update
        // instead of insert.
        m_loadedIdent = m_ident;
        return true;
    } catch (const std::exception &failure) {
        logFailure(QStringLiteral("towar::load 143"), QString::fromStdString(failure.what()));
        showNotice(LoadFailed);
        clear();
        return false;
    }
}

// Copies the columns into the fields and raises an exception for a missing one, so callers need a
// try block. It leaves m_loadedIdent alone; load() sets that itself.
void towar::readRow(const QSqlRecord &row)
{
    using namespace RowReader;
    m_ident = text(row, QStringLiteral("IDENT"));
    m_nazwa = text(row, QStringLiteral("NAZWA"));
    m_kod = text(row, QStringLiteral("KOD"));
    m_jm = text(row, QStringLiteral("JM"));
    m_klasa = text(row, QStringLiteral("KLASA"));
    m_pkwiu = text(row, QStringLiteral("PKWIU"));
    m_magazyn = number(row, QStringLiteral("MAGAZYN"));
    m_minimum = number(row, QStringLiteral("MINIMUM"));
    m_netto = number(row, QStringLiteral("NETTO"));
    m_brutto = number(row, QStringLiteral("BRUTTO"));
    m_vat = text(row, QStringLiteral("VAT"));
    m_opis = text(row, QStringLiteral("OPIS"));
    m_zestaw = integer(row, QStringLiteral("ZESTAW"));
    m_ident2 = text(row, QStringLiteral("IDENT2"));
    m_usuniety = flag(row, QStringLiteral("USUNIETY"));
}

bool towar::L_locate(const QString &ident, bool partial)
{
    switch (MasterLists::locate(MasterLists::Goods, ident, partial)) {
    case MasterLists::LocateResult::Found:
        return true;
    case MasterLists::LocateResult::NotFound:
        return false;
    case MasterLists::LocateResult::Failed:
        break;
    }
    // Failed returns false just like NotFound, but only a failure is logged and shown.
    logFailure(QStringLiteral("towar::L_locate 270"), QString());
    showNotice(LoadFailed);
    return false;
}

bool towar::save(const towar &read, const DbContext &context)
{
    if (m_ident.isEmpty()) {
        showMessage(identifierEmpty);
        return false;
    }
    // An empty loaded identifier marks goods that did not come from the database.
    const bool inserting = m_loadedIdent.isEmpty();
    // The check is needed only for a new or changed identifier, as an unchanged one would find its
    // own row. locate() ignores letter case, so new goods "ab1" are refused while "AB1" exists.
    if ((inserting || m_ident != m_loadedIdent)
        && !locate(m_ident, QString(), false, context).isEmpty()) {
        showNotice(IdentifierTaken);
        return false;
    }
    if (inserting)
        return insert(context);
    RecordUpdate update;
    update.table = table;
    update.keyColumn = QStringLiteral("IDENT");
    // The key is the identifier as loaded, not the one now in the field, so that renamed goods
    // still find their old row.
    update.key = m_loadedIdent;
    update.whose = QStringLiteral("towaru");
    update.tellMissing = [] { showNotice(NotFound); };
    update.failedMessage = saveFailed;
    update.log = [](const QString &text) { logFailure(QStringLiteral("towar::save "), text); };
    update.hooks.deletedFlag = QStringLiteral("USUNIETY");
    update.hooks.read = [this](const DbContext &joined, RowValues *stored, QString *error) {
        return readStored(joined, stored, error);
    };
    // The goods a package holds, named anew, are locked with the write: their
    // removal at another desk either sees the package or is seen here. A
    // changed identifier takes the packages and group links along.
    NamedRow missing;
    const bool contentsNamed = m_ident2 != read.m_ident2;
    // The steps run left to right and stop at the first failure: lock the named goods, then carry
    // the references over to the new identifier. With neither changed, this succeeds without a
    // query. The lambda may hold a reference to the local variable because update.save() runs
    // before this method ends.
    update.alongside = [this, contentsNamed, &missing](const DbContext &joined, QString *error) {
        return (!contentsNamed || lockNamedRows(joined, contents(), &missing, error))
               && (m_ident == m_loadedIdent
                   || renameReferences(m_ident, m_loadedIdent, joined, error));
    };
    update.failed = [&missing](const QString &error) {
        tellFailedWrite(missing, error, saveFailed);
    };
    // Only the stored row of the loaded identifier, as read, may stand for
    // what the user saw.
    QVariantList readRow;
    if (read.m_loadedIdent == m_loadedIdent)
        readRow = read.rowValues().values();
    if (!update.save(context, &readRow, rowValues()))
        return false;
    // Within a caller's transaction the list is left as it is, because the caller may still roll
    // the write back.
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Goods, m_ident);
    return true;
}

QList<NamedRow> towar::contents() const
{
    // Goods that name no content, or name themselves, have no other row to lock.
    if (m_ident2.isEmpty() || m_ident2 == m_ident)
        return {};
    return {NamedRow{table, QStringLiteral("IDENT"), m_ident2, NotFound, true}};
}

bool towar::insert(const DbContext &context)
{
    // The statement and its values come from the same object, so placeholders and bound values
    // agree in number and order.
    const RowValues row = rowValues();
    QString error;
    if (!context.exec(row.insertSql(table), row.values(), &error)) {
        logFailure(QStringLiteral("towar::post "), error);
        // exec() hands back only the error text, so an error object is rebuilt from it for the
        // test. A lost connection gets its own message instead of the general one for a failed
        // save.
        if (isConnectionLost(QSqlError(QString(), error, QSqlError::StatementError)))
            tellLostConnection();
        else
            showMessage(saveFailed);
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Goods, m_ident);
    return true;
}

RowMerge::Stored towar::readStored(const DbContext &context, RowValues *stored,
                                   QString *error) const
{
    // The stored row as a load reads it, locked until the write ends: a desk
    // that changed it after this transaction began makes the read fail as a
    // conflict.
    QSqlQuery query;
    if (!context.exec(query, QStringLiteral("SELECT * FROM TOWARY WHERE IDENT = ? WITH LOCK"),
                      {m_loadedIdent}, error))
        return RowMerge::Stored::Failed;
    if (!query.next()) {
        // next() returns false for a missing row as well as for an error while fetching, and only
        // lastError() tells them apart. Without this test, a fetch that failed on a conflict would
        // pass for deleted goods.
        if (query.lastError().isValid()) {
            *error = query.lastError().text();
            return RowMerge::Stored::Failed;
        }
        return RowMerge::Stored::Missing;
    }
    // Taking the stored row through a towar object gives it the same column order, rounding and
    // treatment of NULL as the read and the new values, so differences between them are real
    // changes.
    towar current;
    try {
        current.readRow(query.record());
    } catch (const std::exception &failure) {
        *error = QString::fromStdString(failure.what());
        return RowMerge::Stored::Failed;
    }
    *stored = current.rowValues();
    return RowMerge::Stored::Found;
}

// Lists the columns in a fixed order that has to stay the same for every row, since save() passes
// the row as read by its values alone, without names.
RowValues towar::rowValues() const
{
    RowValues row;
    row.setText(QStringLiteral("IDENT"), m_ident);
    row.setText(QStringLiteral("NAZWA"), m_nazwa);
    row.setText(QStringLiteral("KOD"), m_kod);
    row.setText(QStringLiteral("JM"), m_jm);
    row.setText(QStringLiteral("KLASA"), m_klasa);
    row.setText(QStringLiteral("PKWIU"), m_pkwiu);
    // Amounts are rounded to four places so that remainders of floating-point arithmetic are
    // neither stored nor taken for a change.
    row.set(QStringLiteral("MAGAZYN"), roundMoney(m_magazyn, 4));
    row.set(QStringLiteral("MINIMUM"), roundMoney(m_minimum, 4));
    row.set(QStringLiteral("NETTO"), roundMoney(m_netto, 4));
    row.set(QStringLiteral("BRUTTO"), roundMoney(m_brutto, 4));
    row.setText(QStringLiteral("VAT"), m_vat);
    row.setText(QStringLiteral("OPIS"), m_opis);
    row.set(QStringLiteral("ZESTAW"), m_zestaw);
    row.setText(QStringLiteral("IDENT2"), m_ident2);
    row.setFlag(QStringLiteral("USUNIETY"), m_usuniety);
    return row;
}

double towar::checkStock(double quantity, bool skip) const
{
    // The quantity passes unchecked outside warehouse mode, on the caller's request, or for goods
    // whose minimum is -1.
    if (!s_warehouseMode || skip || m_minimum == -1)
        return quantity;
    // An empty stock has a warning of its own and allows nothing; a quantity of 0 passes without
    // one.
    if (m_magazyn == 0 && quantity != 0) {
        warn(QStringLiteral("Brak towaru ( ") + m_nazwa + QStringLiteral(" ) w magazynie"));
        return 0;
    }
    // With 3 in stock and 5 asked for, the user is warned and 3 is returned. The object's stock is
    // not reduced here.
    if (quantity > m_magazyn) {
        warn(QStringLiteral("Brak wystarczającej ilości towaru ( ") + m_nazwa
             + QStringLiteral(" ) w magazynie !\nStan magazynu: ") + generalNumber(m_magazyn));
        return m_magazyn;
    }
    return quantity;
}

void towar::changeStock(double quantity, int mode)
{
    // Mode 0 puts the quantity into stock and mode 1 takes it out; another mode changes nothing.
    if (mode == 0)
        m_magazyn += quantity;
    else if (mode == 1)
        m_magazyn -= quantity;
    else
        return;
    // The stock never stays negative: taking 5 from 2 gives -3, which shows the notice and leaves
    // 0. This changes only the object; moveStock() writes the row.
    if (m_magazyn < 0) {
        showNotice(BelowZero);
        m_magazyn = 0;
    }
}

bool towar::moveStock(const QList<StockLine> &lines, int mode, const DbContext &context)
{
    for (const StockLine &line : lines) {
        // The goods are loaded anew for each line, so several lines of the same goods add up: from
        // a stock of 10, lines of 3 and 4 leave 7 and then 3.
        towar goods;
        // A line whose goods cannot be loaded, or keep no stock, is passed over and does not fail
        // the movement.
        if (!goods.load(line.ident, line.name, false, context) || !goods.isStockKept())
            continue;
        goods.changeStock(line.quantity, mode);
        QString error;
        // Only the stock changes: the other fields stay as the row holds them.
        if (!context.exec(QStringLiteral("UPDATE TOWARY SET MAGAZYN = ? WHERE IDENT = ?"),
                          {roundMoney(goods.m_magazyn, 4), goods.m_loadedIdent}, &error)) {
            logFailure(QStringLiteral("towar::updateStock "), error);
            return false;
        }
    }
    return true;
}

bool towar::updateStock(const QList<StockLine> &lines, int mode, const DbContext &context)
{
    if (!s_warehouseMode)
        return true;
    WriteScope scope(context);
    // commit() is reached only after moveStock() has succeeded, so a failed write leaves the scope
    // uncommitted.
    return scope.isActive() && moveStock(lines, mode, context) && scope.commit();
}

bool towar::updateStockAfterCorrection(const QList<StockLine> &before,
                                       const QList<StockLine> &after, const DbContext &context)
{
    if (!s_warehouseMode)
        return true;
    WriteScope scope(context);
    // The old quantities go back before the new ones are taken, as changeStock() stops at 0. With
    // 2 in stock, 5 before and 6 after, this gives 7 and then 1; the other way round would give 0
    // and then 5. Both movements share one scope, so they are committed together.
    return scope.isActive() && moveStock(before, 0, context) && moveStock(after, 1, context)
           && scope.commit();
}

bool towar::isInPackage(const QString &ident, const DbContext &context)
{
    towar goods;
    // Goods that cannot be loaded count as contained, the same cautious answer that a failed query
    // gives below.
    if (!goods.load(ident, false, context))
        return true;
    // Goods with a ZESTAW of 2 or more are answered at once, without looking for a row that names
    // them in IDENT2.
    if (goods.m_zestaw >= 2)
        return false;
    QString error;
    // The stored identifier is compared, not the one passed in, whose letter case may differ.
    const bool contained = context.hasRow(
        QStringLiteral("SELECT IDENT FROM TOWARY WHERE IDENT2 = ? AND ZESTAW > 1"),
        {goods.m_ident}, &error);
    if (!error.isEmpty())
        logFailure(QStringLiteral("towar::isInPackage "), error);
    return contained || !error.isEmpty();
}

void towar::setWarehouseMode(bool on)
{
    s_warehouseMode = on;
}

bool towar::isWarehouseMode()
{
    return s_warehouseMode;
}

void towar::setDefault(const QString &ident)
{
    // Kept in memory only; whether goods with this identifier exist is not checked here.
    s_default = ident;
}

QString towar::getDefault()
{
    return s_default;
}

void towar::setGroupFilter(const QString &group)
{
    // Until this is first called, the filter holds "--wszystkie--".
    s_groupFilter = group;
}

QString towar::getGroupFilter()
{
    return s_groupFilter;
}
