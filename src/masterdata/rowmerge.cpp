/*
 * Compares three states of a row (as read, as edited, as stored) and writes only what the user
 * changed. writeChanged drives it inside the caller's transaction: it reads the stored row under a
 * lock, checks the removal flag, merges, and updates the changed columns or leaves reading and
 * writing to the hooks. It never commits or rolls back, so the caller must end the transaction
 * after every outcome. same decides each comparison, and the text functions at the end put
 * clashing columns into words for the user.
 */
#include "rowmerge.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace RowMerge {

namespace {

// Booleans are left out: two of them are compared by their text, while one against a number still
// compares as 1 or 0.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// An empty text or byte array is not a null QVariant, so each is tested by its type. A number is
// blank only when null; zero is a value.
bool isBlank(const QVariant &value)
{
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return false;
}

// Fills *stored with the columns in the order asked for, which writeChanged relies on when it
// hands the values back through *read. Needs an open transaction, as the lock lasts no longer than
// that.
Stored readLocked(const DbContext &context, const QString &table, const QString &keyColumn,
                  const QVariant &key, const QStringList &columns, RowValues *stored,
                  QString *error)
{
    QSqlQuery query;
    // Fetching the row locks it until the transaction ends: a desk that
    // changed it after the transaction began makes the read fail as a
    // conflict, so nothing is written from an older copy.
    if (!context.exec(query,
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? WITH LOCK")
                              .arg(columns.join(QStringLiteral(", ")), table, keyColumn),
                      {key}, error))
        return Stored::Failed;
    // next() returns false both for no row and for a fetch that failed, such as on a lock
    // conflict. Without the look at lastError a conflict would be told as a removed record and
    // never tried again.
    if (!query.next()) {
        if (query.lastError().isValid()) {
            *error = query.lastError().text();
            return Stored::Failed;
        }
        return Stored::Missing;
    }
    // Values are taken by position and named by the caller's columns, so the names match those of
    // `edited` whatever the driver calls the fields.
    for (int i = 0; i < columns.size(); ++i)
        stored->set(columns.at(i), query.value(i));
    return Stored::Found;
}

} // namespace

// The kinds are tried in a fixed order: blanks, then numbers, then bytes, then text. Blanks come
// first because a null converts to 0 or to an empty text and would pass for a real value further
// down.
bool same(const QVariant &left, const QVariant &right)
{
    // With one side blank, only a zero against NULL counts as the same. So 0 and NULL match, while
    // 0 and '' or 5 and NULL differ.
    if (isBlank(left) || isBlank(right))
        return (isBlank(left) && isBlank(right))
               || (isNumber(left) && left.toDouble() == 0 && right.isNull())
               || (isNumber(right) && right.toDouble() == 0 && left.isNull());
    // One number is enough to compare both as numbers, so the text "12.50" equals 12.5. The
    // tolerance hides rounding: 1.00004 equals 1, but 1.0001 does not.
    if (isNumber(left) || isNumber(right))
        return std::fabs(left.toDouble() - right.toDouble()) < 0.00005;
    // Compared before the text, since toString decodes bytes as UTF-8 and could make different
    // contents look alike.
    if (left.typeId() == QMetaType::QByteArray || right.typeId() == QMetaType::QByteArray)
        return left.toByteArray() == right.toByteArray();
    return left.toString() == right.toString();
}

// Works column by column. With "A" as read and "B" as edited, a stored "A" makes the column
// changed, a stored "C" makes it a clash, and a stored "B" leaves nothing to do. With "A" both
// read and edited, a stored "C" is another desk's change and stays.
Result merge(const QVariantList &read, const RowValues &edited, const RowValues &stored)
{
    Result result;
    const QStringList columns = edited.columns();
    const QVariantList values = edited.values();
    for (int i = 0; i < columns.size(); ++i) {
        const QString &column = columns.at(i);
        const QVariant &mine = values.at(i);
        // A column that `stored` lacks gives a null here and so compares as empty.
        const QVariant now = stored.value(column);
        // A column missing from the row as read counts as read empty: a
        // stored value then stands against the user's, never under it.
        const QVariant before = read.value(i);
        // Skips a column the user left alone and one that already holds the user's value; two
        // desks entering the same value do not clash.
        if (same(mine, before) || same(mine, now))
            continue;
        // The user's value differs from both others at this point, so the only question left is
        // whether the stored one moved since it was read.
        if (!same(now, before))
            result.clashes.append(column);
        else
            result.changed.set(column, mine);
    }
    // Built from the stored row's columns and order; a clashing column keeps its stored value
    // here. has is asked rather than value, because a column changed to NULL could not be told
    // from one that was not changed.
    const QStringList storedColumns = stored.columns();
    const QVariantList storedValues = stored.values();
    for (int i = 0; i < storedColumns.size(); ++i) {
        const QString &column = storedColumns.at(i);
        result.merged.set(column, result.changed.has(column) ? result.changed.value(column)
                                                             : storedValues.at(i));
    }
    return result;
}

// The steps depend on their order: the row is locked before it is compared, so it cannot change
// between the merge and the update. *read is touched only on a clash.
Outcome writeChanged(const DbContext &context, const QString &table, const QString &keyColumn,
                     const QVariant &key, QVariantList *read, const RowValues &edited,
                     QStringList *clashes, QString *error, const Hooks &hooks)
{
    const QStringList columns = edited.columns();
    if (read->size() != columns.size()) {
        // Without the row as the editor read it a stale copy would be
        // written over another desk's change.
        *error = QStringLiteral("the row as read has %1 columns, the edited one %2")
                         .arg(read->size())
                         .arg(columns.size());
        return Outcome::Failed;
    }
    RowValues stored;
    // A hook that reads the row itself must take the lock too and fill `stored` in the order of
    // edited's columns, as a clash copies those values into *read by position.
    switch (hooks.read ? hooks.read(context, &stored, error)
                       : readLocked(context, table, keyColumn, key, columns, &stored, error)) {
    case Stored::Missing:
        return Outcome::Missing;
    case Stored::Failed:
        return Outcome::Failed;
    case Stored::Found:
        break;
    }
    const QString &deletedFlag = hooks.deletedFlag;
    // -1 switches the removal check off, both for a record without a flag and for one whose flag
    // is not among the edited columns.
    const int flagAt = deletedFlag.isEmpty() ? -1 : columns.indexOf(deletedFlag);
    // Read as 0, stored as 1 and edited as 0 means another desk removed the row. If the user set
    // the flag as well, merge finds the same value on both sides and the other columns are still
    // saved. A row already flagged when it was read stays editable.
    if (flagAt >= 0 && read->value(flagAt).toInt() == 0
        && stored.value(deletedFlag).toInt() != 0
        && same(edited.values().at(flagAt), read->value(flagAt))) {
        // Flagged removed at another desk meanwhile: as good as gone.
        return Outcome::Missing;
    }
    const Result result = merge(*read, edited, stored);
    // A single clash stops the whole write, the columns without a clash included. With the stored
    // values in *read, a further save from that list takes them as the row the user has seen.
    if (!result.clashes.isEmpty()) {
        *clashes = result.clashes;
        *read = stored.values();
        return Outcome::Clash;
    }
    // Also reached when another desk already stored each value the user entered. updateSql must
    // not be called here, as its SET list would be empty.
    if (result.changed.isEmpty())
        return Outcome::Unchanged;
    // The hook gets the whole result, so it can write a full row from `merged` and not just the
    // changed columns.
    if (hooks.write)
        return hooks.write(context, result, error) ? Outcome::Written : Outcome::Failed;
    // The key goes last because updateSql puts the mark of its WHERE after those of the SET list.
    QVariantList values = result.changed.values();
    values.append(key);
    int rows = 0;
    if (!context.exec(result.changed.updateSql(table, keyColumn), values, error, &rows))
        return Outcome::Failed;
    // The update must meet exactly one row; with another count it fails, and the caller has to
    // roll back what was written.
    if (rows != 1) {
        *error = QStringLiteral("the row is gone");
        return Outcome::Failed;
    }
    return Outcome::Written;
}

// The table is built at the first call and searched by the exact name, upper case included. Some
// columns share a caption, such as MTEMAT1 to MTEMAT4, so a caption does not lead back to one
// column.
QString caption(const QString &column)
{
    static const QHash<QString, QString> captions{
            {QStringLiteral("IDENT"), QStringLiteral("Identyfikator")},
            {QStringLiteral("NIP"), QStringLiteral("NIP")},
            {QStringLiteral("NAZWISKO"), QStringLiteral("Imię i nazwisko")},
            {QStringLiteral("FIRMA"), QStringLiteral("Firma")},
            {QStringLiteral("ULICA"), QStringLiteral("Ulica")},
            {QStringLiteral("NR_DOMU"), QStringLiteral("Nr domu")},
            {QStringLiteral("NR_LOKALU"), QStringLiteral("Nr lokalu")},
            {QStringLiteral("KOD"), QStringLiteral("Kod")},
            {QStringLiteral("MIEJSCOWOSC"), QStringLiteral("Miejscowość")},
            {QStringLiteral("KRAJ"), QStringLiteral("Kraj")},
            {QStringLiteral("COUNTRY_CODE"), QStringLiteral("Kod kraju")},
            {QStringLiteral("TELEFON"), QStringLiteral("Telefon")},
            {QStringLiteral("FAKS"), QStringLiteral("Faks")},
            {QStringLiteral("EMAIL"), QStringLiteral("Adres e-mail")},
            {QStringLiteral("EMAIL2"), QStringLiteral("Adres e-mail - kontaktowy")},
            {QStringLiteral("REGON"), QStringLiteral("REGON")},
            {QStringLiteral("WWW"), QStringLiteral("Adres www")},
            {QStringLiteral("SKYPE"), QStringLiteral("Skype")},
            {QStringLiteral("PESEL"), QStringLiteral("PESEL")},
            {QStringLiteral("NOTATKA"), QStringLiteral("Notatka")},
            {QStringLiteral("USUNIETY"), QStringLiteral("Ukryty")},
            {QStringLiteral("ZAPLACONA"), QStringLiteral("Zapłacona")},
            {QStringLiteral("UWAGI"), QStringLiteral("Uwagi")},
            {QStringLiteral("NR_REJ"), QStringLiteral("Nr rejestracyjny")},
            {QStringLiteral("FORMA"), QStringLiteral("Domyślna forma płatności")},
            {QStringLiteral("TERMIN"), QStringLiteral("Domyślny termin płatności")},
            {QStringLiteral("RODZAJ"), QStringLiteral("Domyślny rodzaj faktury")},
            {QStringLiteral("WALUTA"), QStringLiteral("Domyślna waluta")},
            {QStringLiteral("DOMYSLNE_KONTO"), QStringLiteral("Domyślne konto bankowe")},
            {QStringLiteral("RABAT"), QStringLiteral("Rabat/Narzut")},
            {QStringLiteral("BANK"), QStringLiteral("Bank")},
            {QStringLiteral("NR_RKU3"), QStringLiteral("Numer rachunku bankowego")},
            {QStringLiteral("SWIFT"), QStringLiteral("SWIFT")},
            {QStringLiteral("ADRES_BANKU"), QStringLiteral("Adres banku")},
            {QStringLiteral("NR_DOWODU"), QStringLiteral("Nr dowodu osobistego")},
            {QStringLiteral("DOWOD_DATA"), QStringLiteral("Data wydania")},
            {QStringLiteral("DOWOD_WYDAWCA"), QStringLiteral("Wydany przez")},
            {QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
            {QStringLiteral("NUMER"), QStringLiteral("Numer rachunku")},
            {QStringLiteral("ADRES"), QStringLiteral("Adres banku")},
            {QStringLiteral("ID_BANKU"), QStringLiteral("Identyfikator")},
            {QStringLiteral("NETTO"), QStringLiteral("Cena netto")},
            {QStringLiteral("BRUTTO"), QStringLiteral("Cena brutto")},
            {QStringLiteral("JM"), QStringLiteral("Jednostka miary")},
            {QStringLiteral("KLASA"), QStringLiteral("Klasa lub jakość")},
            {QStringLiteral("PKWIU"), QStringLiteral("PKWiU")},
            {QStringLiteral("MAGAZYN"), QStringLiteral("Stan magazynu")},
            {QStringLiteral("MINIMUM"), QStringLiteral("Minimum")},
            {QStringLiteral("VAT"), QStringLiteral("Stawka VAT")},
            {QStringLiteral("OPIS"), QStringLiteral("Opis")},
            // The seller's own columns, as its editor names them.
            {QStringLiteral("ID_NUMERACJI"), QStringLiteral("ID Numeracji")},
            {QStringLiteral("NAZWISKO2"), QStringLiteral("Imię i nazwisko 2")},
            {QStringLiteral("NAZWISKO3"), QStringLiteral("Imię i nazwisko 3")},
            {QStringLiteral("NAZWISKO4"), QStringLiteral("Imię i nazwisko 4")},
            {QStringLiteral("GMINA"), QStringLiteral("Gmina")},
            {QStringLiteral("POWIAT"), QStringLiteral("Powiat")},
            {QStringLiteral("WOJEWODZTWO"), QStringLiteral("Województwo")},
            {QStringLiteral("BALTERNATYWNAMIEJSCOWOSC"),
             QStringLiteral("Alternatywne miejsce wystawienia")},
            {QStringLiteral("SALTERNATYWNAMIEJSCOWOSC"),
             QStringLiteral("Alternatywne miejsce wystawienia")},
            {QStringLiteral("SERWER"), QStringLiteral("Serwer poczty wychodzącej")},
            {QStringLiteral("PORT"), QStringLiteral("Port")},
            {QStringLiteral("MNADAWCA"), QStringLiteral("Nadawca")},
            {QStringLiteral("MTEMAT1"), QStringLiteral("Temat")},
            {QStringLiteral("MTEMAT2"), QStringLiteral("Temat")},
            {QStringLiteral("MTEMAT3"), QStringLiteral("Temat")},
            {QStringLiteral("MTEMAT4"), QStringLiteral("Temat")},
            {QStringLiteral("MTRESC1"), QStringLiteral("Treść")},
            {QStringLiteral("MTRESC2"), QStringLiteral("Treść")},
            {QStringLiteral("MTRESC3"), QStringLiteral("Treść")},
            {QStringLiteral("MTRESC4"), QStringLiteral("Treść")},
            {QStringLiteral("DOMYSLNY_DOKUMENT"), QStringLiteral("Domyślny rodzaj dokumentu")},
            {QStringLiteral("ID_BANK_POD"), QStringLiteral("Konto domyślne")},
            {QStringLiteral("ID_BANK_ZAG"), QStringLiteral("Konto dodatkowe")},
            {QStringLiteral("KONTOW"),
             QStringLiteral("Drukuj automatycznie konto dodatkowe na fakturach walutowych")},
            {QStringLiteral("DWA_KONTA"), QStringLiteral("Drukuj konto dodatkowe na dokumentach")},
            {QStringLiteral("D_LOGO"), QStringLiteral("Drukuj logo")},
            {QStringLiteral("D_PODPIS"), QStringLiteral("Drukuj podpis")},
            {QStringLiteral("D_TLO"), QStringLiteral("Drukuj tło")},
            {QStringLiteral("LOGO"), QStringLiteral("Logo")},
            {QStringLiteral("PODPIS"), QStringLiteral("Podpis")},
    };
    return captions.value(column, column);
}

// Begins with a space so that it can follow a word directly, and is empty for no columns so that
// the sentence closes up without a gap.
QString fieldsNamed(const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns) {
        const QString name = QStringLiteral("„") + caption(column) + QStringLiteral("”");
        // Repeats are dropped by caption, not by column: MTEMAT1 and MTEMAT2 give „Temat” once.
        if (!names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return QString();
    // Singular or plural goes by the captions left: MTEMAT1 with MTEMAT2 gives " (pole „Temat”)",
    // and FIRMA added to them gives " (pola „Temat”, „Firma”)".
    return (names.size() == 1 ? QStringLiteral(" (pole ") : QStringLiteral(" (pola "))
           + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The three texts are put in by one arg call, so a "%1" inside a record's name stays plain text.
// Chained calls would take it for a place to fill.
QString changedElsewhereText(const QString &whose, const QString &ident,
                             const QStringList &columns)
{
    return QStringLiteral("Dane %1 %2 zostały właśnie zmienione na innym stanowisku%3 "
                          "i tej zmiany nie zapisano.\nOtwórz je ponownie, aby zobaczyć "
                          "obecne dane, i wprowadź zmianę jeszcze raz.")
            .arg(whose, ident, fieldsNamed(columns));
}

} // namespace RowMerge
