/*
 * Prints a seller's tax book by giving SummaryOutput a query, a callback that reshapes each row
 * and a callback that sets the report variables. prepare reads the seller first, since its texts
 * are needed as variables, and only then builds the output and runs it in the requested mode. The
 * row callback spreads an entry's single amount over the book's column cells and numbers the
 * lines.
 */
#include "ksiega.h"

#include <auxdocs/summaryoutput.h>
#include <frame/dateconversions.h>
#include <frame/textconversions.h>
#include <masterdata/vendor.h>
#include <printing/report.h>

ksiega::ksiega(const QString &sellerIdent, const QDate &dateFrom, const QDate &dateTo,
               bool titlePage)
    : m_sellerIdent(sellerIdent)
    , m_dateFrom(dateFrom)
    , m_dateTo(dateTo)
    , m_titlePage(titlePage)
{
}

QString ksiega::statement() const
{
    // The LEFT JOIN keeps an entry whose purchaser is not in KONTRAHENCI; its name and address are
    // then null. Sorting by length before text puts F/9 ahead of F/10, which plain text order
    // would reverse.
    return QStringLiteral(
            "SELECT V_PKPIR.*, KONTRAHENCI.FIRMA, KONTRAHENCI.ULICA, KONTRAHENCI.KOD, "
            "KONTRAHENCI.MIEJSCOWOSC FROM V_PKPIR LEFT JOIN KONTRAHENCI ON "
            "V_PKPIR.IDENT_KONTRAHENTA_DANE = KONTRAHENCI.IDENT "
            "WHERE V_PKPIR.IDENT_SPRZEDAWCY = ? AND V_PKPIR.DATA_WYSTAWIENIA >= ? "
            "AND V_PKPIR.DATA_WYSTAWIENIA <= ? ORDER BY V_PKPIR.DATA_WYSTAWIENIA, "
            "char_length(trim(V_PKPIR.NR_FAKTURY)), trim(V_PKPIR.NR_FAKTURY)");
}

void ksiega::spreadIntoColumns(QVariantMap &row, int lineNumber)
{
    // Only the entry's own column and its total show a value; the other cells stay empty.
    static const char *const columns[] = {"07", "08", "10", "11", "12", "13", "14"};
    // With KOL "12" and a net of 250.0, K12 and K15 hold 250.0 and the other cells stay empty; KOL
    // "10" fills K10 alone, as it belongs to neither total. A padded "12 " would match no column
    // without the trimming.
    const QString column = row.value(QStringLiteral("KOL")).toString().trimmed();
    const QVariant amount = row.value(QStringLiteral("KWOTA_NETTO")).toDouble();
    for (const char *name : columns) {
        row.insert(QStringLiteral("K") + QLatin1String(name),
                   column == QLatin1String(name) ? amount : QVariant());
    }
    const QStringList revenue = {QStringLiteral("07"), QStringLiteral("08")};
    const QStringList expenses = {QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")};
    row.insert(QStringLiteral("K09"), revenue.contains(column) ? amount : QVariant());
    row.insert(QStringLiteral("K15"), expenses.contains(column) ? amount : QVariant());
    row.insert(QStringLiteral("LP"), lineNumber);
    addressLine(row);
}

std::pair<bool, QString> ksiega::prepare(int mode)
{
    if (m_sellerIdent.isEmpty())
        return {false, QString()};
    Vendor *seller = new Vendor;
    if (!seller->load(m_sellerIdent, true)) {
        seller->release();
        return {false, QString()};
    }
    // Both texts are taken before release(), because the seller must not be used after it.
    const QString sellerName = seller->getDisplayName();
    const QString sellerText = seller->getDocumentText(0);
    seller->release();

    // The callbacks below capture locals by reference, so run() has to be called before prepare
    // returns. The counter is raised before it is passed on, which gives the first row LP 1.
    int lineNumber = 0;
    SummaryOutput output;
    output.templateIndex = 12;
    output.fileName = QStringLiteral("Ksiega");
    output.errorSource = QStringLiteral("BrindelCode\\reports\\RepKsiega ksiega::prepare");
    output.failureNotice = 3;
    output.sql = statement();
    // The order follows the placeholders in statement(): seller, first day, last day.
    output.values = {m_sellerIdent, m_dateFrom, m_dateTo};
    output.row = [&lineNumber](QVariantMap &row) { spreadIntoColumns(row, ++lineNumber); };
    output.variables = [&](Report &report) {
        report.setVariable(QStringLiteral("bVisible"), m_titlePage);
        report.setVariable(QStringLiteral("Od"), quoteReportText(formatDatePl(m_dateFrom)));
        report.setVariable(QStringLiteral("Do"), quoteReportText(formatDatePl(m_dateTo)));
        report.setVariable(QStringLiteral("dKwota"), 0.0);
        report.setVariable(QStringLiteral("sprzedawca1"), quoteReportText(sellerName));
        report.setVariable(QStringLiteral("sprzedawca2"), quoteReportText(sellerText));
    };
    return output.run(mode);
}
