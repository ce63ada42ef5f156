#include "registerqueries.h"

#include "gridselection.h"
#include "registerbinding.h"
#include "registermodel.h"

#include <database/mainschema.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>
#include <platform/clock.h>

#include <QHash>
#include <QStringList>

namespace {

// A search text longer than this is cut: nobody types more into a search box,
// and the pattern must fit its parameter.
constexpr int maxSearchLength = 200;

// The pattern parameter of a LIKE: wide enough for any search text whatever
// the compared column's length, in the connection's character set.
const QString likePattern = QStringLiteral("CAST(? AS VARCHAR(1000) CHARACTER SET UTF8)");
const QString likeEscape = QStringLiteral(" ESCAPE '\\'");

// True when every character of text exists in code page 1250, the character
// set of the database's texts.
bool fitsDatabase(const QString &text)
{
    static const QString upperHalf = [] {
        QByteArray bytes;
        for (int code = 0x80; code <= 0xFF; ++code)
            bytes.append(char(code));
        return decodeWindows1250(bytes);
    }();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && (c == QChar(0xFFFD) || !upperHalf.contains(c)))
            return false;
    }
    return true;
}

// "expression LIKE pattern" with the pattern bound; upper compares both in
// upper case. A text the database cannot hold is found nowhere: the
// condition is then one no row meets (comparing it would fail).
RegisterStatement likeCondition(const QString &expression, const QString &pattern,
                                bool upper = false)
{
    if (!fitsDatabase(pattern))
        return {QStringLiteral("1 = 0"), {}};
    const QString condition = upper
            ? QStringLiteral("UPPER(%1) LIKE UPPER(%2)").arg(expression, likePattern)
            : QStringLiteral("%1 LIKE %2").arg(expression, likePattern);
    return {condition + likeEscape, {pattern}};
}

const QList<RegisterList> &lists()
{
    static const QList<RegisterList> all{
        {0, QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"),
         QStringLiteral("WYST_POZYCJE")},
        {1, QStringLiteral("ZBIORCZE"), QStringLiteral("NR_FAKTURY"),
         QStringLiteral("POZYCJE_ZBIORCZE")},
        {2, QStringLiteral("FAKTURY_PROFORMA"), QStringLiteral("NR_F_PROFORMA"),
         QStringLiteral("WYST_POZYCJE_PROFORMA")},
        {3, QStringLiteral("ZAKUPOWE"), QStringLiteral("NR_FAKTURY"),
         QStringLiteral("POZYCJE_ZAK")},
        {4, QStringLiteral("FAKTURY_KORYG"), QStringLiteral("NR_F_KORYG"),
         QStringLiteral("WYST_POZYCJE_KORYG")},
        {5, QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL"),
         QStringLiteral("WYST_POZYCJE_ZAL")},
        {6, QStringLiteral("FAKTURY_EXPO"), QStringLiteral("NR_F_EXPO"),
         QStringLiteral("WYST_POZYCJE_EXPO")},
        {7, QStringLiteral("FAKTURY_ZAGR"), QStringLiteral("NR_FAKTURY"),
         QStringLiteral("WYST_POZYCJE_ZAGR")},
        {8, QStringLiteral("ZLECENIA"), QStringLiteral("NR_FAKTURY"), QString()},
        {9, QStringLiteral("FAKTURY_KORYG_RR"), QStringLiteral("NR_F_KORYG"),
         QStringLiteral("WYST_POZYCJE_KORYG_RR")},
        {kasaListId, QStringLiteral("KP"), QStringLiteral("ID"), QString()},
    };
    return all;
}

bool partyExists(const QString &table, const QString &ident)
{
    // The table name is one of two fixed names.
    return isEntryExists(QStringLiteral("SELECT Ident FROM %1 WHERE Ident = ?").arg(table),
                         {ident});
}

bool isTableColumn(const QString &table, const QString &column)
{
    const TableDefinition *definition = MainSchema::table(table);
    if (!definition)
        return false;
    return definition->columnNames().contains(column, Qt::CaseInsensitive);
}

QString byNumber(const QString &dateColumn, const QString &numberReference)
{
    return QStringLiteral("extract (year from %1), extract (month from %1), "
                          "char_length(trim(%2)), trim(%2)")
            .arg(dateColumn, numberReference);
}

// The search part of a document register's statement: replaces or extends
// statement and answers the joiner of the filter condition.
QString appendSearch(RegisterStatement &statement, const sortConfig &record,
                     const QString &numberColumn, const QString &itemsTable,
                     const QString &purchaserSelect)
{
    if (record.searchText.isEmpty())
        return QStringLiteral(" WHERE ");
    const QString byKey = QStringLiteral(" WHERE FKT.%1 = ?").arg(numberColumn);
    statement.rowsByKeySql = statement.sql + byKey;
    switch (record.searchMode) {
    case 1:
        // Every condition is on the purchaser, so a document without one is
        // found by no join: an inner join finds the same rows and lets the
        // engine look through the purchasers first and reach their documents
        // by the index on the purchaser, instead of every document.
        if (purchaserSelect.isEmpty()) {
            statement.rowsByKeySql.clear();
            return QStringLiteral(" WHERE ");
        }
        statement = RegisterStatement{purchaserSelect, {}};
        statement.rowsByKeySql = purchaserSelect.trimmed() + byKey;
        statement.append(sortPurchaserSearch(record.searchText));
        break;
    case 2:
        if (!itemsTable.isEmpty()) {
            // A document with several matching lines shows once: its lines
            // are looked through by its key until one matches, so the rows
            // stay the documents' own and need no merging.
            statement.append(QStringLiteral(" WHERE EXISTS (SELECT 1 FROM %1 WHERE %1.%2 = FKT.%2"
                                            " AND ")
                                     .arg(itemsTable, numberColumn))
                    .append(likeCondition(itemsTable + QStringLiteral(".NAZWA"),
                                          containsPattern(record.searchText)))
                    .append(QStringLiteral(")"));
            break;
        }
        statement.rowsByKeySql.clear();
        return QStringLiteral(" WHERE ");
    default:
        statement.append(QStringLiteral(" WHERE "))
                .append(likeCondition(numberColumn, containsPattern(record.searchText)));
        break;
    }
    statement.search = true;
    return QStringLiteral(" AND ");
}

// The count of a statement whose rows are unique (every table has a primary
// key, and the purchaser join meets at most one row): the same FROM and WHERE
// under COUNT(*).
QString countOf(const RegisterStatement &statement)
{
    const int from = int(statement.sql.indexOf(QLatin1String(" FROM ")));
    return from < 0 ? QString() : QStringLiteral("SELECT COUNT(*)") + statement.sql.mid(from);
}

// The terms of an ORDER BY list, split at the commas outside parentheses.
QStringList orderTerms(const QString &ordering)
{
    QStringList terms;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < ordering.size(); ++i) {
        const QChar c = ordering.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            terms.append(ordering.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    terms.append(ordering.mid(start).trimmed());
    return terms;
}

// Ends a statement of the documents of table (aliased FKT) with its order.
// When keyColumn is the table's primary key, the key ends the order, so that
// no two rows tie and every read of the statement gives the same order; the
// statement then also gets the reading of its last rows (lastRowsSql): the
// keys of its rows sorted the other way round, with their count, and the
// first of them joined back to their rows in the statement's order. Sorting
// the narrow keys costs a fraction of sorting the rows, and the count comes
// from the same pass.
void appendOrder(RegisterStatement &statement, const QString &orderBy, const QString &table,
                 const QString &keyColumn)
{
    const TableDefinition *definition = MainSchema::table(table);
    const bool keyed = definition && definition->primaryKey.size() == 1
            && keyColumn.compare(QLatin1String(definition->primaryKey.front()),
                                 Qt::CaseInsensitive) == 0;
    if (!keyed) {
        statement.rowsByKeySql.clear();
        statement.append(orderBy);
        return;
    }
    const QString key = QStringLiteral("FKT.") + keyColumn;
    if (!statement.rowsByKeySql.isEmpty())
        statement.keyField = keyColumn.toUpper();
    const QString orderPrefix = QStringLiteral(" ORDER BY ");
    QStringList terms = orderTerms(orderBy.mid(orderPrefix.size()));
    terms.append(key);
    const QString ordered = orderPrefix + terms.join(QStringLiteral(", "));
    const int from = int(statement.sql.indexOf(QLatin1String(" FROM ")));
    const QString select = QStringLiteral("SELECT ");
    if (!statement.search && from > 0 && statement.sql.startsWith(select)) {
        QStringList reversed;
        for (const QString &term : terms)
            reversed.append(term + QStringLiteral(" DESC"));
        // Table and columns are names in code; the values are the statement's
        // own, then the number of rows.
        statement.lastRowsSql =
                select + statement.sql.mid(select.size(), from - select.size())
                + QStringLiteral(", REGISTER_KEYS.REGISTER_COUNT FROM (SELECT %1 AS REGISTER_KEY,"
                                 " COUNT(*) OVER () AS REGISTER_COUNT")
                          .arg(key)
                + statement.sql.mid(from) + orderPrefix + reversed.join(QStringLiteral(", "))
                + QStringLiteral(" ROWS 1 TO ?) REGISTER_KEYS JOIN %1 FKT ON %2 ="
                                 " REGISTER_KEYS.REGISTER_KEY")
                          .arg(table, key)
                + ordered;
    }
    statement.append(ordered);
}

} // namespace

RegisterStatement &RegisterStatement::append(const QString &text, const QVariantList &more)
{
    sql += text;
    values += more;
    return *this;
}

RegisterStatement &RegisterStatement::append(const RegisterStatement &other)
{
    return append(other.sql, other.values);
}

const RegisterList *registerList(int listId)
{
    for (const RegisterList &list : lists()) {
        if (list.listId == listId)
            return &list;
    }
    return nullptr;
}

QString containsPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text.left(maxSearchLength)) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

RegisterStatement sortWhere(const sortConfig &record, int listId)
{
    // A register whose table lacks a filter's column (the corrections keep no
    // parties or paid flag of their own) leaves that filter out rather than
    // failing its statement.
    const RegisterList *list = registerList(listId);
    const QString table = list ? list->table : QStringLiteral("FAKTURY");
    auto has = [&table](const char *column) {
        return isTableColumn(table, QLatin1String(column));
    };
    RegisterStatement where;
    const QString dateColumn = record.bySaleDate ? QStringLiteral("FKT.Data_sp")
                                                 : QStringLiteral("FKT.Data_wyst");
    where.append(QStringLiteral(" %1 >= ? AND %1 <= ?").arg(dateColumn),
                 {record.dateFrom, record.dateTo});
    if (record.transferOnly && has("FORMA_PL"))
        where.append(QStringLiteral(" AND FKT.FORMA_PL = 'przelewem'"));
    if (record.unpaidOnly && has("ZAPLACONA"))
        where.append(QStringLiteral(" AND COALESCE(FKT.Zaplacona, 1) <> 0"));
    if (record.overdueOnly && has("ZAPLACONA"))
        where.append(QStringLiteral(" AND FKT.Data_pl < ? AND COALESCE(FKT.Zaplacona, 1) <> 0"),
                     {currentDate()});
    if (record.finalOnly && has("KONCOWA"))
        where.append(QStringLiteral(" AND FKT.KONCOWA = 1"));
    if (record.checkKind && record.kind != 255 && has("RODZAJ"))
        where.append(QStringLiteral(" AND FKT.RODZAJ = ?"), {record.kind});
    if (!record.seller.isEmpty() && (listId != 0 || record.checkSeller) && has("ID_SPRZEDAWCY")
            && partyExists(QStringLiteral("sprzedawcy"), record.seller))
        where.append(QStringLiteral(" AND FKT.id_sprzedawcy = ?"), {record.seller});
    if (!record.purchaser.isEmpty() && (listId != 0 || record.checkPurchaser)
            && has("ID_KONTRAHENTA")
            && partyExists(QStringLiteral("kontrahenci"), record.purchaser))
        where.append(QStringLiteral(" AND FKT.id_kontrahenta = ?"), {record.purchaser});
    return where;
}

QString sortOrderBy(const QString &column, const QString &numberReference, const QString &table)
{
    static const QStringList numberColumns{
        QStringLiteral("NR_FAKTURY"), QStringLiteral("NR_F_PROFORMA"), QStringLiteral("NR_F_KORYG"),
        QStringLiteral("NR_F_ZAL"), QStringLiteral("NR_F_EXPO")};
    static const QStringList upperColumns{QStringLiteral("ID_SPRZEDAWCY"),
                                          QStringLiteral("ID_NABYWCY"), QStringLiteral("MIEJSCE")};
    QString ordering;
    if (column == QLatin1String("ID")) {
        ordering = byNumber(QStringLiteral("data"), numberReference);
    } else if (column == QLatin1String("DATA") || column == QLatin1String("DATA_WYST")) {
        ordering = column + QStringLiteral(", char_length(trim(%1)), trim(%1)").arg(numberReference);
    } else if (upperColumns.contains(column)) {
        ordering = QStringLiteral("UPPER(%1)").arg(column);
    } else if (column.isEmpty()) {
        ordering = QStringLiteral("NOTATKA");
    } else if (!numberColumns.contains(column) && isTableColumn(table, column)) {
        ordering = column.toUpper();
    } else {
        // The number columns, and a stored name that is no column of the table.
        ordering = byNumber(QStringLiteral("data_wyst"), numberReference);
    }
    return QStringLiteral(" ORDER BY ") + ordering;
}

RegisterStatement sortPurchaserSearch(const QString &text)
{
    const QString pattern = containsPattern(text);
    const RegisterStatement conditions[] = {
        likeCondition(QStringLiteral("KNT.Ident"), pattern, true),
        likeCondition(QStringLiteral("KNT.Firma"), pattern, true),
        likeCondition(QStringLiteral("KNT.Nazwisko"), pattern, true),
        likeCondition(QStringLiteral("UPPER(KNT.NIP)"), containsPattern(formatNip(text, 0))),
        likeCondition(QStringLiteral("UPPER(KNT.NIP)"), containsPattern(formatNip(text, 1))),
        likeCondition(QStringLiteral("UPPER(KNT.NIP)"), pattern),
        likeCondition(QStringLiteral("KNT.NIP"), pattern),
    };
    RegisterStatement search{QStringLiteral("WHERE  ("), {}};
    bool first = true;
    for (const RegisterStatement &condition : conditions) {
        if (!first)
            search.append(QStringLiteral(" OR "));
        search.append(condition);
        first = false;
    }
    search.append(QStringLiteral(") "));
    return search;
}

RegisterStatement sortSqlInvoices(const sortConfig &record)
{
    static const QString columns = QStringLiteral(
            "FKT.nr_faktury, FKT.id_sprzedawcy, FKT.id_kontrahenta, FKT.netto, "
            "FKT.wartoscvat, FKT.brutto, FKT.data_wyst, FKT.data_pl, FKT.zaplacona, "
            "FKT.wplacono, FKT.pozostalo, FKT.waluta, FKT.kurs, FKT.notatka, FKT.rodzaj, "
            "FKT.wplacono_kp");
    RegisterStatement statement{QStringLiteral("SELECT ") + columns
                                        + QStringLiteral(" FROM FAKTURY FKT"),
                                {}};
    const QString joiner = appendSearch(
            statement, record, QStringLiteral("NR_FAKTURY"), QStringLiteral("WYST_POZYCJE"),
            QStringLiteral("SELECT ") + columns
                    + QStringLiteral(", KNT.usuniety, KNT.ident, KNT.firma, KNT.nazwisko, "
                                     "KNT.nip FROM FAKTURY FKT JOIN KONTRAHENCI KNT ON "
                                     "FKT.ID_KONTRAHENTA = KNT.IDENT "));
    if (record.filterOn)
        statement.append(joiner).append(sortWhere(record, 0));
    statement.countSql = countOf(statement);
    const QString table = QStringLiteral("FAKTURY");
    appendOrder(statement, sortOrderBy(record.order, QStringLiteral("FKT.nr_faktury"), table),
                table, QStringLiteral("NR_FAKTURY"));
    return statement;
}

RegisterStatement sortSqlDocuments(int listId, const QString &table, const QString &numberColumn,
                                   const QString &itemsTable)
{
    const sortConfig record = sortGetConfig(listId);
    RegisterStatement statement{QStringLiteral("SELECT FKT.%1, FKT.* FROM %2 FKT")
                                        .arg(numberColumn, table),
                                {}};
    // A table without purchasers has no purchaser search.
    const QString purchaserSelect = isTableColumn(table, QStringLiteral("ID_KONTRAHENTA"))
            ? QStringLiteral("SELECT FKT.*, KNT.ident, KNT.firma, KNT.nazwisko, KNT.nip FROM %1 "
                             "FKT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT ")
                      .arg(table)
            : QString();
    const QString joiner = appendSearch(statement, record, numberColumn, itemsTable,
                                        purchaserSelect);
    if (record.filterOn)
        statement.append(joiner).append(sortWhere(record, listId));
    statement.countSql = countOf(statement);
    appendOrder(statement, sortOrderBy(record.order, QStringLiteral("FKT.") + numberColumn, table),
                table, numberColumn);
    return statement;
}

static RegisterStatement documentsOf(int listId)
{
    const RegisterList *list = registerList(listId);
    return sortSqlDocuments(listId, list->table, list->numberColumn, list->itemsTable);
}

RegisterStatement sortSqlCollective() { return documentsOf(1); }
RegisterStatement sortSqlProforma() { return documentsOf(2); }
RegisterStatement sortSqlPurchase() { return documentsOf(3); }
RegisterStatement sortSqlCorrective() { return documentsOf(4); }
RegisterStatement sortSqlAdvance() { return documentsOf(5); }
RegisterStatement sortSqlExport() { return documentsOf(6); }
RegisterStatement sortSqlForeign() { return documentsOf(7); }
RegisterStatement sortSqlCorrectiveRR() { return documentsOf(9); }

RegisterStatement sortSqlOrders(const sortConfig &record)
{
    RegisterStatement statement{
            QStringLiteral("SELECT NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, BRUTTO, DATA_WYST, "
                           "DATA_PL, ZAPLACONA, WPLACONO, POZOSTALO, INFOSPRZEDAWCA, TYTUL, "
                           "NOTATKA FROM ZLECENIA FKT"),
            {}};
    if (record.filterOn)
        statement.append(QStringLiteral(" WHERE ")).append(sortWhere(record, 8));
    statement.countSql = countOf(statement);
    const QString table = QStringLiteral("ZLECENIA");
    appendOrder(statement, sortOrderBy(record.order, QStringLiteral("FKT.NR_FAKTURY"), table),
                table, QStringLiteral("NR_FAKTURY"));
    return statement;
}

RegisterStatement sortSqlKasa(sortKasa &record)
{
    RegisterStatement statement{QStringLiteral("SELECT * FROM KP"), {}};
    if (record.filterOn) {
        static const char *const comparisons[] = {"<", "=", ">"};
        const int cmp = record.amountCmp >= 0 && record.amountCmp <= 2 ? record.amountCmp : 1;
        bool ok = false;
        const double amount = sanitizeNumber(record.amount, true)
                                      .replace(QLatin1Char(','), QLatin1Char('.'))
                                      .toDouble(&ok);
        statement.append(QStringLiteral(" WHERE Data >= ? AND Data <= ? AND KWOTA %1 ?")
                                 .arg(QLatin1String(comparisons[cmp])),
                         {record.dateFrom, record.dateTo, ok ? amount : 0.0});
        if (!record.invoiceText.isEmpty())
            statement.append(QStringLiteral(" AND ("))
                    .append(likeCondition(QStringLiteral("UPPER(FAKTURA)"),
                                          containsPattern(record.invoiceText.toUpper())))
                    .append(QStringLiteral(")"));
    }
    static const QStringList kept{QStringLiteral("MIEJSCE"), QStringLiteral("KWOTA"),
                                  QStringLiteral("DATA"), QStringLiteral("FAKTURA")};
    if (!kept.contains(record.order))
        record.order = QStringLiteral("ID");
    statement.countSql = countOf(statement);
    statement.append(sortOrderBy(record.order, QStringLiteral("ID"), QStringLiteral("KP")));
    return statement;
}

RegisterStatement sortStatement(int listId)
{
    switch (listId) {
    case 0:
        return sortSqlInvoices(sortGetConfig(0));
    case 8:
        return sortSqlOrders(sortGetConfig(8));
    case kasaListId:
        return sortSqlKasa(sortGetKasa());
    default:
        break;
    }
    if (listId >= 1 && listId <= 9)
        return documentsOf(listId);
    return {};
}

bool sortRefresh(int listId, RegisterModel &model, GridSelection *selection)
{
    if (!isDatabaseUsable())
        return false;
    const RegisterStatement statement = sortStatement(listId);
    if (statement.sql.isEmpty())
        return false;
    if (selection)
        selection->clear();
    model.setStatement(statement.sql, statement.values, statement.countSql);
    model.setCountedByReading(statement.search);
    model.setLastRowsStatement(statement.lastRowsSql);
    model.setRowsByKey(statement.rowsByKeySql, statement.keyField);
    const bool ok = model.open();
    if (model.rowCount() > 0) {
        model.setCurrentRow(model.rowCount() - 1);
        if (selection)
            selection->selectCurrent();
    }
    return ok;
}

QColor sortRowColor(const RegisterModel &model, int row)
{
    if (!sortColorRows())
        return QColor();
    if (isPaidFlag(model.value(row, QStringLiteral("ZAPLACONA"))))
        return QColor(Qt::black);
    const QDate due = model.value(row, QStringLiteral("DATA_PL")).toDate();
    if (!due.isValid() || due < currentDate())
        return QColor(0xFF, 0x00, 0x00);
    return QColor(0x00, 0x80, 0x00);
}
