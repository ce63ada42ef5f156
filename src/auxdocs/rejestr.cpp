/*
 * Prints a register of invoices for one company and a range of dates. prepare() checks the input,
 * then describes the job to a SummaryOutput: statement, values and callbacks that fill the seller,
 * the variables and each line. statement() and values() are built separately but test the same
 * party field, so a change to the conditions of one has to be made in the other.
 */
#include "rejestr.h"

#include "printouthelpers.h"
#include "summaryoutput.h"

#include <frame/dateconversions.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/textconversions.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/report.h>
#include <printing/tformreports.h>

namespace {

const int s_template = 19; // "RejestrFaktur"

// The party's name (the person's when there is no company name) and address
// as the register prints them, and the line number.
std::function<void(QVariantMap &)> registerRow()
{
    // The line number lives inside the returned function object and grows with each row it
    // handles. A new object starts again at 1, which is why prepare() asks for a fresh one each
    // time.
    return [line = 0](QVariantMap &row) mutable {
        const QString company = row.value(QStringLiteral("FIRMA")).toString().trimmed();
        // A party missing from the join has null fields, which read as empty texts, so NAZWA is
        // then empty rather than absent.
        row.insert(QStringLiteral("NAZWA"),
                   company.isEmpty() ? row.value(QStringLiteral("NAZWISKO")).toString().trimmed()
                                     : company);
        addressLine(row);
        row.insert(QStringLiteral("LP"), ++line);
    };
}

} // namespace

rejestr::rejestr(int kind, const QDate &dateFrom, const QDate &dateTo,
                 const QString &sellerIdent, const QString &purchaserIdent)
    : m_kind(kind)
    , m_sellerIdent(sellerIdent)
    , m_purchaserIdent(purchaserIdent)
    , m_dateFrom(dateFrom)
    , m_dateTo(dateTo)
{
}

bool rejestr::validate() const
{
    // Equal dates pass and give the register of a single day.
    if (m_dateFrom > m_dateTo) {
        showNotice(30);
        return false;
    }
    if (m_kind == 0) {
        if (m_sellerIdent.isEmpty()) {
            showMessage(50);
            return false;
        }
        if (!Vendor::exists(m_sellerIdent, true))
            return false;
        // An empty party stands for all parties, so there is nothing to look up.
        return m_purchaserIdent.isEmpty() || Purchaser::exists(m_purchaserIdent, true);
    }
    // The purchase register: the company buys from the party.
    if (m_sellerIdent.isEmpty()) {
        showMessage(51);
        return false;
    }
    // Here the lookups are made with false and the messages shown by this method, since company
    // and party have swapped roles and need other wording than in the sales register.
    if (!Vendor::exists(m_sellerIdent, false)) {
        showMessage(78);
        return false;
    }
    if (!m_purchaserIdent.isEmpty() && !Purchaser::exists(m_purchaserIdent, false)) {
        showMessage(74);
        return false;
    }
    return true;
}

QString rejestr::statement() const
{
    const QString view = m_kind == 1 ? QStringLiteral("V_REJESTR_FAKTUR_ZAK_ALL")
                                     : QStringLiteral("V_REJESTR_FAKTUR_ALL_SUMAN");
    // The left join keeps documents whose party has no row in KONTRAHENCI. The view's columns come
    // first, and copyRows keeps the first of two equal names, so a column found in both places
    // prints the view's value.
    QString sql = QStringLiteral("SELECT %1.*, KONTRAHENCI.FIRMA, KONTRAHENCI.NAZWISKO, "
                                 "KONTRAHENCI.ULICA, KONTRAHENCI.NR_DOMU, KONTRAHENCI.NR_LOKALU, "
                                 "KONTRAHENCI.KOD, KONTRAHENCI.MIEJSCOWOSC, KONTRAHENCI.NIP "
                                 "FROM %1 LEFT JOIN KONTRAHENCI ON "
                                 "%1.IDENT_KONTRAHENTA_DANE = KONTRAHENCI.IDENT")
                          .arg(view);
    sql += QStringLiteral(" WHERE ID_SPRZEDAWCY = ? ");
    // The party condition sits between the company and the dates; values() inserts its value at
    // the same place.
    if (!m_purchaserIdent.isEmpty())
        sql += QStringLiteral(" AND IDENT_KONTRAHENTA = ? ");
    // By issue date, then shorter numbers first: 9/2017 before 10/2017.
    sql += QStringLiteral(" AND DATA_WYST >= ? AND DATA_WYST <= ? "
                          "ORDER BY DATA_WYST, char_length(trim(NR_FAKTURY)), NR_FAKTURY");
    return sql;
}

QVariantList rejestr::values() const
{
    // With a party the list is company, party, from, to for four placeholders; without one it is
    // company, from, to for three.
    QVariantList values{m_sellerIdent};
    if (!m_purchaserIdent.isEmpty())
        values << m_purchaserIdent;
    values << m_dateFrom << m_dateTo;
    return values;
}

std::pair<bool, QString> rejestr::prepare(int mode)
{
    // The checks have already shown their message, so the empty answer needs no further notice.
    if (!validate())
        return {false, QString()};
    Vendor company;
    company.load(m_sellerIdent, false);

    SummaryOutput output;
    output.templateIndex = s_template;
    output.fileName = QStringLiteral("Rejestr");
    output.errorSource = QStringLiteral("BrindelCode\\reports\\RepRejestr rejestr::prepare");
    output.failureNotice = 8;
    output.sql = statement();
    output.values = values();
    // The lambda holds the local company by reference, which is valid because run() is called
    // before this method returns. The output object must not be kept for later use.
    output.beforeQuery = [&company](Report &) {
        if (TFormReports *host = getFormReports())
            fillSellerDataset(*host, company);
    };
    output.variables = [this](Report &report) {
        // The numbers are set as they are, while the dates are texts and need report quoting.
        report.setVariable(QStringLiteral("bType"), m_kind);
        report.setVariable(QStringLiteral("dSuma"), 0.0);
        report.setVariable(QStringLiteral("Od"), quoteReportText(formatDatePl(m_dateFrom)));
        report.setVariable(QStringLiteral("Do"), quoteReportText(formatDatePl(m_dateTo)));
    };
    output.row = registerRow();
    return output.run(mode);
}
