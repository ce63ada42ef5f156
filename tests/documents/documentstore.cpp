/*
 * Builds the database state that the document tests start from and reads it back after a save.
 * SetUp switches stock keeping on and inserts the numbering, account, seller, purchaser and goods
 * rows through exec, and TearDown switches stock keeping off again. The tests then compare tables,
 * counters and stock through scalar, rows, counter and stock, which query the stored data and not
 * the objects that were saved.
 */
#include "documentstore.h"

#include <masterdata/towar.h>

void DocumentStore::SetUp()
{
    ASSERT_TRUE(m_data.isValid()) << m_data.error().toStdString();
    towar::setWarehouseMode(true);
    // Each counter starts at 1, so a test that stores one new document expects 2 in its family.
    exec(QStringLiteral("INSERT INTO NUMERACJE (ID_NUMERACJI, FORMAT, NRFAKTURYEXPO, "
                        "NRFAKTURYWEW, NRFAKTURYZAL, NRFAKTURYPR, NRFAKTURYKOR, NRNOTYKOR, "
                        "NR_NK, AKTUALNY_NUMER, NR_RRFUN, NRPARAGONU) VALUES "
                        "('standard', '#N/#MM/#YYYY', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    exec(QStringLiteral("INSERT INTO KONTO_BANKOWE (ID_BANKU, NAZWA, NUMER) VALUES (?, ?, ?)"),
         {QStringLiteral("K1"), QStringLiteral("PKO"),
          QStringLiteral("12345678901234567890123456")});
    exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, WIDOCZNY, USUNIETY, "
                        "ID_NUMERACJI, ID_BANK_POD) VALUES ('S1', 'Firma', 1, 0, 'standard', "
                        "'K1')"));
    exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, WIDOCZNY, USUNIETY) VALUES "
                        "('K1', 'Klient', '1234563218', 1, 0)"));
    exec(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN, MINIMUM) VALUES "
                        "('T1', 'Kabel', 10, 0)"));
    exec(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN, MINIMUM) VALUES "
                        "('T2', 'Wtyk', 5, 0)"));
}

void DocumentStore::TearDown()
{
    towar::setWarehouseMode(false);
}

// Values bind to the question marks in list order. A failed ASSERT returns from this helper alone,
// so the caller goes on with its next statement.
void DocumentStore::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db());
    ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
    for (const QVariant &value : values)
        query.addBindValue(value);
    ASSERT_TRUE(query.exec()) << sql.toStdString();
}

QVariant DocumentStore::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Counts by stepping through the result; a statement that does not run counts as 0.
int DocumentStore::rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    int count = 0;
    if (query.exec()) {
        while (query.next())
            ++count;
    }
    return count;
}

QStringList DocumentStore::shownTexts()
{
    QStringList texts;
    for (const MessageRequest &request : m_world.env.presenter().requests())
        texts.append(request.text);
    return texts;
}

int DocumentStore::counter(CounterFamily family)
{
    Numeration scheme;
    return scheme.load(QStringLiteral("standard")) ? scheme.counter(family) : -1;
}

double DocumentStore::stock(const char *ident)
{
    return scalar(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = ?"),
                  {QString::fromLatin1(ident)})
        .toDouble();
}
