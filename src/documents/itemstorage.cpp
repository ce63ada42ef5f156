/*
 * Writes the lines of an item list into one of ten stored tables and reads them back. A table name
 * is first looked up in a fixed list, and the spelling from that list goes into the SQL text,
 * since a table name cannot be bound. Saving works out the columns once from the kind descriptor
 * and the stored rows, prepares one INSERT and runs it line by line inside a transaction. Loading
 * selects by document number, builds in-memory lines and hands them to the list. Values are bound
 * by position, so columns and values must be put together in the same order.
 */
#include "itemstorage.h"
#include "documentsql.h"
#include "documenttypes.h"
#include "idocumentitems.h"
#include "iitem.h"
#include "item.h"
#include "storedline.h"

#include <database/statementcolumns.h>
#include <frame/amounts.h>
#include <frame/money.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace {

// One stored table and the column that holds its document number. loadItems selects by this
// column, while saveItems writes the one numberColumnFor picks from the kind, so the two must
// agree for a saved list to be found again.
struct ItemTable
{
    const char *name;
    const char *numberColumn;
};

const ItemTable itemTables[] = {
    {"WYST_POZYCJE", "NR_FAKTURY"},
    {"WYST_POZYCJE_ZAL", "NR_F_ZAL"},
    {"WYST_POZYCJE_PROFORMA", "NR_F_PROFORMA"},
    {"WYST_POZYCJE_EXPO", "NR_F_EXPO"},
    {"WYST_POZYCJE_KORYG", "NR_F_KORYG"},
    {"WYST_POZYCJE_KORYG_RR", "NR_F_KORYG"},
    {"WYST_POZYCJE_ZAGR", "NR_FAKTURY"},
    {"POZYCJE_ZAK", "NR_FAKTURY"},
    {"POZYCJE_ZLECENIA", "NR_FAKTURY"},
    {"POZYCJE_ZBIORCZE", "NR_FAKTURY"},
};

// The pointer leads into the static array and stays valid for the whole run; nullptr means that
// the name is not listed.
const ItemTable *findTable(const QString &name)
{
    for (const ItemTable &table : itemTables) {
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

// The number column a list of this kind is saved under.
const char *numberColumnFor(const documentTypes &types)
{
    // The order of the tests matters, since a list can meet more than one: a correction of kind 12
    // is saved under NR_F_KORYG, not NR_F_EXPO, and a pro forma of kind 6 under NR_F_PROFORMA, not
    // NR_F_ZAL. A pro forma of kind 31 or 7 is let past its own test and ends at NR_FAKTURY.
    if (types.correctionTarget != 0)
        return "NR_F_KORYG";
    if (types.proForma && types.kind != 31 && types.kind != 7)
        return "NR_F_PROFORMA";
    if (types.kind == 12)
        return "NR_F_EXPO";
    if (types.kind == 6)
        return "NR_F_ZAL";
    return "NR_FAKTURY";
}

// Decides by kind alone; saveItems and loadItems each add their own condition on the correction
// target.
bool writesIssueMark(const documentTypes &types)
{
    const int kind = types.kind;
    return kind != 16 && kind != 11 && kind != 12 && kind != 13;
}

void setError(QString *error, const QString &text)
{
    // A caller that needs only the true or false answer may pass a null pointer.
    if (error)
        *error = text;
}

// Uses the caller's transaction when one is open, else opens one of its own.
class OwnTransaction
{
public:
    // A false answer from transaction() is taken to mean that the caller has one open; then
    // neither commit nor rollback is issued here.
    explicit OwnTransaction(QSqlDatabase &db) : m_db(db), m_own(db.transaction()) {}
    ~OwnTransaction()
    {
        // Each return before commit() ends here and undoes the rows inserted so far, but only in a
        // transaction of its own; ending the caller's is left to the caller.
        if (m_own && !m_done)
            m_db.rollback();
    }
    bool commit()
    {
        m_done = true;
        return !m_own || m_db.commit();
    }

private:
    QSqlDatabase &m_db;
    bool m_own;
    bool m_done = false;
};

} // namespace

bool isItemTable(const QString &table)
{
    return findTable(table) != nullptr;
}

bool saveItems(IdocumentItems &list, QSqlDatabase db, const QString &table,
               const QString &number, QString *error)
{
    const ItemTable *target = findTable(table);
    if (!target) {
        setError(error, QStringLiteral("saving lines: %1 is no item table").arg(table));
        return false;
    }
    const documentTypes &types = list.types();
    const int kind = types.kind;

    // The number and LP must stay at positions 0 and 1, because the loop that restores stored
    // values starts at 2 to leave them alone. The optional columns below have to be added in the
    // same order and under the same flags as their values further down.
    QStringList columns = {QString::fromLatin1(numberColumnFor(types)),
                           QStringLiteral("LP"), QStringLiteral("NAZWA"),
                           QStringLiteral("ILOSC"), QStringLiteral("VAT"),
                           QStringLiteral("JM"), QStringLiteral("NETTO"),
                           QStringLiteral("NETTO_JEDN"), QStringLiteral("KWOTAVAT"),
                           QStringLiteral("BRUTTO"), QStringLiteral("BRUTTO_JEDN")};
    // These flags decide the shape of the INSERT. Kind 0 without a correction target, saved to
    // WYST_POZYCJE, gets 11 + 2 + 1 + 1 + 1 = 16 columns; kind 12 loses the classification,
    // discount and issue mark but gains the two customs columns, 11 + 1 + 2 = 14.
    const bool classification = kind != 12;
    const bool discount = classification && types.correctionTarget == 0;
    const bool description = kind != 11;
    const bool issueMark = writesIssueMark(types) && types.correctionTarget == 0;
    // A pro forma keeps the customs columns of the lines whatever its kind.
    const bool export_ =
            kind == 12 || QLatin1String(target->name) == QLatin1String("WYST_POZYCJE_PROFORMA");
    if (classification)
        columns << QStringLiteral("PKWIU") << QStringLiteral("KLASA");
    if (discount)
        columns << QStringLiteral("RABATPR");
    if (description)
        columns << QStringLiteral("OPIS");
    if (issueMark)
        columns << QStringLiteral("WYDANO");
    if (export_)
        columns << QStringLiteral("KODTARYFY") << QStringLiteral("KRAJ");

    // A line read back from this table under this number keeps the columns of
    // its stored row that the list does not write (an issue mark, a column of
    // another version) and, where it writes an empty text, the row's NULL or
    // ''. The tab shows both alike, so an unchanged save would otherwise turn
    // one into the other.
    const QString ownNumberColumn = QString::fromLatin1(target->numberColumn);
    // A line taken over from another table or another number yields nothing here, so the extra
    // columns of its old row do not travel into this document.
    const auto storedOf = [&](const Iitem &line) -> std::optional<StoredLine> {
        const QVariant carried = line.storedRow();
        if (!carried.canConvert<StoredLine>())
            return std::nullopt;
        StoredLine stored = carried.value<StoredLine>();
        if (!stored.readFrom(QLatin1String(target->name), number))
            return std::nullopt;
        return stored;
    };
    // The border between two groups: columns before this index get their value from the line,
    // those from it onwards only from a stored row.
    const int written = columns.size();
    for (Iitem *line = list.first(); line; line = list.next()) {
        const std::optional<StoredLine> stored = storedOf(*line);
        if (!stored)
            continue;
        // Names are gathered over the whole list, each one once, so that a single prepared INSERT
        // fits every line. The table's own number column is never taken as an extra one, even when
        // the list saves under a different column.
        for (int i = 0; i < stored->row.count(); ++i) {
            const QString name = stored->row.fieldName(i).toUpper();
            if (!columns.contains(name, Qt::CaseInsensitive)
                && name.compare(ownNumberColumn, Qt::CaseInsensitive) != 0)
                columns << name;
        }
    }

    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(target->name), columns.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')));

    // Declared before the query, so on an early return the query is destroyed first and the
    // rollback comes after it.
    OwnTransaction transaction(db);
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        setError(error, QStringLiteral("saving lines of %1 into %2: %3")
                            .arg(number, QLatin1String(target->name), query.lastError().text()));
        return false;
    }
    // An empty list skips this loop and goes on to the commit without writing a row.
    for (Iitem *line = list.first(); line; line = list.next()) {
        QVariantList values = {number,
                               line->getLp(),
                               line->getNazwa(),
                               roundMoney(line->getIlosc(), 4),
                               line->getVat(),
                               line->getJm(),
                               roundMoney(line->getNetto(), 4),
                               roundMoney(line->getNettoJedn(), 4),
                               roundMoney(line->getKwotaVat(), 4),
                               roundMoney(line->getBrutto(), 4),
                               roundMoney(line->getBruttoJedn(), 4)};
        if (classification)
            values << line->getPkwiu() << line->getKlasa();
        if (discount)
            values << roundMoney(line->getRabatPr(), 4);
        if (description)
            values << line->getOpis();
        // The mark is cut, not rounded: 1.9 goes in as 1 and -1.9 as -1.
        if (issueMark)
            values << int(std::trunc(line->getWydano()));
        if (export_)
            values << line->getKodTaryfy() << line->getKraj();
        if (const std::optional<StoredLine> stored = storedOf(*line)) {
            const QSqlRecord &row = stored->row;
            for (int i = 2; i < written; ++i) {
                // The stored row has its own column order, so the position is looked up by name; a
                // column it lacks leaves the line's value as it is.
                const int at = row.indexOf(columns.at(i));
                if (at < 0)
                    continue;
                // Takes an empty OPIS as an example: a stored NULL is bound as NULL again and a
                // stored '' as ''. If the row held "abc", neither branch applies and the user's
                // emptied text goes in as the getter gave it.
                const QVariant &value = values.at(i);
                if (columns.at(i) == QLatin1String("WYDANO")) {
                    // The tab does not hold the mark of goods issued.
                    values[i] = row.value(at);
                } else if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) {
                    // An emptied text is written as given.
                    if (row.isNull(at))
                        values[i] = QVariant(QMetaType::fromType<QString>());
                    else if (row.value(at).toString().isEmpty())
                        values[i] = QVariant(QStringLiteral(""));
                }
            }
            // Looked up by name, since the extra columns were gathered from all lines; a name this
            // row lacks gives an invalid QVariant, which is bound as NULL.
            for (int i = written; i < columns.size(); ++i)
                values << row.value(columns.at(i));
        } else {
            // A line without a stored row must still fill every placeholder. The explicit NULL
            // also means that a default defined for the column does not apply.
            for (int i = written; i < columns.size(); ++i)
                values << QVariant();
        }
        QString unfit;
        // Checked before the INSERT runs, so that the message can name the line. One unfit value
        // stops the whole save, not just this line.
        if (!valuesFitNumericColumns(values, &unfit)) {
            setError(error, QStringLiteral("saving line %1 of %2: %3")
                                .arg(line->getLp())
                                .arg(number, unfit));
            return false;
        }
        // Each line yields exactly as many values as there are columns, so every binding left from
        // the previous line is replaced.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec()) {
            setError(error, QStringLiteral("saving line %1 of %2 into %3: %4")
                                .arg(line->getLp())
                                .arg(number, QLatin1String(target->name),
                                     query.lastError().text()));
            return false;
        }
    }
    if (!transaction.commit()) {
        setError(error,
                 QStringLiteral("saving lines of %1: %2").arg(number, db.lastError().text()));
        return false;
    }
    return true;
}

namespace {

// Reads a column of the current row by name; a column the result lacks reads
// as empty or 0. The columns are described once for the statement: the
// driver's own description reads the catalogue anew each time.
class RowReader
{
public:
    // Keeps only a reference to the query, which must therefore outlive the reader; calling next()
    // on the query moves the reader to the next row as well.
    RowReader(const QSqlDatabase &db, const QString &sql, const QSqlQuery &query)
        : m_query(query)
        , m_record(statementColumns(db, sql, query))
    {
    }

    QString text(const char *column) const
    {
        const int index = m_record.indexOf(QLatin1String(column));
        return index < 0 ? QString() : m_query.value(index).toString();
    }
    double number(const char *column) const
    {
        const int index = m_record.indexOf(QLatin1String(column));
        // A NULL reads as 0.0 too, so a caller that must tell the two apart has to ask isNull
        // first.
        return index < 0 ? 0.0 : m_query.value(index).toDouble();
    }
    // True also for a column the result lacks.
    bool isNull(const char *column) const
    {
        const int index = m_record.indexOf(QLatin1String(column));
        return index < 0 || m_query.isNull(index);
    }
    int integer(const char *column) const
    {
        const int index = m_record.indexOf(QLatin1String(column));
        return index < 0 ? 0 : m_query.value(index).toInt();
    }

private:
    const QSqlQuery &m_query;
    QSqlRecord m_record;
};

} // namespace

bool loadItems(IdocumentItems &list, QSqlDatabase db, const QString &table,
               const QString &number, QString *error)
{
    // Emptied before the table name is checked, so the old lines are gone after either kind of
    // failure.
    list.clear();
    const ItemTable *source = findTable(table);
    if (!source) {
        setError(error, QStringLiteral("reading lines: %1 is no item table").arg(table));
        return false;
    }
    QSqlQuery query(db);
    // The rows are visited once, from first to last, so the driver need not keep them for going
    // back.
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                                .arg(QLatin1String(source->name),
                                     QLatin1String(source->numberColumn));
    query.prepare(sql);
    query.addBindValue(number);
    if (!query.exec()) {
        setError(error, QStringLiteral("reading lines of %1 from %2: %3")
                            .arg(number, QLatin1String(source->name), query.lastError().text()));
        return false;
    }

    const documentTypes &types = list.types();
    const int kind = types.kind;
    const bool correction = types.correctionTarget != 0;
    const RowReader row(db, sql, query);
    // The stored LP only sets the order of the rows; it is not copied to the line, because the
    // list gives its own number on adding.
    while (query.next()) {
        std::unique_ptr<Iitem> line = newItem();
        line->setNazwa(row.text("NAZWA"));
        line->setIlosc(row.number("ILOSC"));
        line->setVat(row.text("VAT"));
        line->setJm(row.text("JM"));
        line->setNetto(row.number("NETTO"));
        line->setNettoJedn(row.number("NETTO_JEDN"));
        line->setKwotaVat(row.number("KWOTAVAT"));
        // Quantity and gross must both be on the line before the unit price is settled, as the
        // derivation reads them back: a gross of 123 for a quantity of 4 gives 30.75.
        line->setBrutto(row.number("BRUTTO"));
        // The gross unit price as stored; a line stored without one gets it from its
        // gross, and a line without quantity has none to derive.
        if (row.isNull("BRUTTO_JEDN"))
            line->setBruttoJedn(line->getIlosc() != 0 ? line->getBrutto() / line->getIlosc() : 0);
        else
            line->setBruttoJedn(row.number("BRUTTO_JEDN"));
        // For kind 12 saveItems does not write these columns from the line, so they stay empty
        // here too.
        if (kind != 12) {
            line->setPkwiu(row.text("PKWIU"));
            line->setKlasa(row.text("KLASA"));
            if (correction)
                line->setRabatPr(row.number("RABATPR"));
        }
        if (kind != 11)
            line->setOpis(row.text("OPIS"));
        if (writesIssueMark(types) && correction)
            line->setWydano(row.integer("WYDANO"));
        if (kind == 12) {
            line->setKodTaryfy(row.text("KODTARYFY"));
            line->setKraj(row.text("KRAJ"));
        }
        // The stored unit price already contains the stored discount; saying
        // so keeps the next renumber from applying it a second time.
        line->setRabatOld(line->getRabatPr());
        // Ownership passes to the list. The line has to be complete by now, because adding it also
        // computes it.
        list.addLine(std::move(line));
    }
    return true;
}
