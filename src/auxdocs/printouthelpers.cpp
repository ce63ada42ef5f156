/*
 * Shared steps behind the printed documents: handing seller and buyer to the report host, setting
 * quoted text variables, and running bound statements. Reads and writes alike go through runBound,
 * so a failure is always looked up in the query's lastError. writeNumberedRow joins the steps of
 * saving a document in a fixed order: start the transaction, lock the named rows, write the row,
 * advance the counter, run the caller's hook, commit.
 */
#include "printouthelpers.h"

#include <database/databasetransaction.h>
#include <documents/documentsql.h>
#include <documents/documenttypes.h>
#include <documents/numeration.h>
#include <frame/messages.h>
#include <frame/textconversions.h>

#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/printoutparties.h>
#include <printing/report.h>
#include <printing/tformreports.h>

#include <QSqlError>
#include <QSqlQuery>

// The fields sellers and buyers have in common, so both datasets answer to the same column names;
// the seller's row gets its two pictures added afterwards.
static QVariantMap partyRow(const PrintoutParty &party)
{
    return {{QStringLiteral("IDENT"), party.ident},
            {QStringLiteral("FIRMA"), party.company},
            {QStringLiteral("ULICA"), party.street},
            {QStringLiteral("KOD"), party.postCode},
            {QStringLiteral("MIEJSCOWOSC"), party.town},
            {QStringLiteral("NIP"), party.nip}};
}

void fillSellerDataset(TFormReports &host, const Vendor &seller)
{
    if (ReportDataset *sellers = host.dataset(QStringLiteral("Sprzedawcy"))) {
        // The host's dataset outlives one printout, so rows left by an earlier one must go before
        // the single new row is added.
        sellers->clear();
        const PrintoutSeller printed = printoutSeller(seller, QStringLiteral("zł"));
        QVariantMap row = partyRow(printed);
        row.insert(QStringLiteral("LOGO"), printed.logo);
        row.insert(QStringLiteral("PODPIS"), printed.signaturePicture);
        sellers->addRow(row);
    }
}

void fillPartyDatasets(TFormReports &host, const Vendor &seller, const Purchaser &buyer)
{
    fillSellerDataset(host, seller);
    if (ReportDataset *buyers = host.dataset(QStringLiteral("Kontrahenci"))) {
        buyers->clear();
        buyers->addRow(partyRow(printoutParty(buyer, false)));
    }
}

void setReportText(Report &report, const char *name, const QString &value)
{
    report.setVariable(QString::fromLatin1(name), quoteReportText(value));
}

QString printedCurrency(const QString &currency)
{
    const QString code = currency.trimmed();
    // The comparison is case-sensitive after trimming: " PLN " and an empty text give "zł", while
    // " EUR " gives "EUR".
    if (code.isEmpty() || code == QLatin1String("PLN"))
        return QStringLiteral("zł");
    return code;
}

QSqlDatabase auxDatabase()
{
    return documentDatabase();
}

bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    // Binding is by position, so values must follow the order of the question marks in sql.
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

bool readNumberedRow(QSqlQuery &row, const QString &sql, const QString &number, bool report,
                     const std::function<void(const QString &)> &logFailure)
{
    if (!runBound(row, sql, {number})) {
        logFailure(row.lastError().text());
        showMessage(61);
        return false;
    }
    if (row.next())
        return true;
    // An absent row may be an ordinary answer for the caller, so it stays silent unless report is
    // set; a failed statement above shows the message either way.
    if (report)
        showMessage(61);
    return false;
}

std::unique_ptr<Report> auxReport(int index, TFormReports **host)
{
    *host = getFormReports();
    return *host ? (*host)->getReport(index) : nullptr;
}

bool partiesExist(const Vendor &seller, const Purchaser &buyer)
{
    return Vendor::exists(seller.getIdent(), true) && Purchaser::exists(buyer.getIdent(), true);
}

bool writeNumberedRow(bool stored, const QString &updateSql, const QString &insertSql,
                      const QVariantList &values, const QString &number,
                      const QString &numerationId, int kind, const QDate &date,
                      const QList<NamedRow> &named, QString *error,
                      const std::function<void()> &beforeCommit)
{
    Numeration scheme;
    // A stored document already has its number, so the scheme is loaded for new rows only. When
    // loading fails the row is still written and only the counter step is left out.
    const bool schemeLoaded = !stored && scheme.load(numerationId);
    QSqlDatabase db = auxDatabase();
    DatabaseTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.errorText();
        return false;
    }
    NamedRow missing;
    // Locks come before the write, so a party or document named by the row cannot disappear
    // between the check and the commit.
    if (!lockNamedRows(DbContext(db, true), named, &missing, error)) {
        // A filled table name means a named row is gone. The user is told here and the error is
        // emptied, so a caller that shows non-empty errors does not report it twice.
        if (!missing.table.isEmpty()) {
            tellFailedWrite(missing, *error, 0);
            error->clear();
        }
        return false;
    }
    QSqlQuery write(db);
    // The update takes the number as its last placeholder, after all of values; the insert gets
    // values alone and must find the number among them if it stores one.
    if (!(stored ? runBound(write, updateSql, values + QVariantList{number})
                 : runBound(write, insertSql, values))) {
        *error = write.lastError().text();
        return false;
    }
    if (schemeLoaded) {
        documentTypes types;
        types.kind = kind;
        // The counter moves only after the row was accepted and before the commit, so a refused
        // row uses up no number.
        if (!scheme.advance(types, date)) {
            *error = QStringLiteral("the counter of kind %1 did not advance").arg(kind);
            return false;
        }
    }
    // The hook returns nothing, so it cannot call off the commit through a result.
    if (beforeCommit)
        beforeCommit();
    if (!transaction.commit()) {
        *error = transaction.errorText();
        return false;
    }
    return true;
}
