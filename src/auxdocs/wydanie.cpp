/*
 * Builds, stores and prints a goods issue, either a document of its own in ZBIORCZE or a selection
 * of lines from a stored invoice. For an invoice, loadInvoiceItems copies its lines into the item
 * list with WYDANO set on those still to be issued; prepare prints the rows so flagged, and
 * updateRecordsDB marks them issued in the invoice's table. save instead updates the stock and
 * writes the header row with its lines. The list's kind picks the invoice table, so it must be the
 * same when loading and when marking. Variant 1 prints the document under its own number and
 * order, while other variants refer to the invoice.
 */
#include "wydanie.h"

#include "printouthelpers.h"

#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentsql.h>
#include <documents/documenttypes.h>
#include <documents/headerrow.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <documents/storedrate.h>
#include <documents/rowstore.h>
#include <documents/signature.h>
#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/dateconversions.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/money.h>
#include <frame/questions.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <printing/documentprintout.h>
#include <printing/printoutparties.h>
#include <printing/report.h>
#include <printing/tformreports.h>

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {

const QString s_table = QStringLiteral("ZBIORCZE");
// The key of the ZBIORCZE row, and also the column by which save ties the POZYCJE_ZBIORCZE lines
// to it.
const QString s_number = QStringLiteral("NR_FAKTURY");
const QString s_source = QStringLiteral("BrindelCode\\reports\\RepWydanie wydanie");
constexpr int s_template = 21;
// loadSettings and saveSettings share this section and its keys "naglowek" and "ceny"; a name
// changed in one of them alone would lose the remembered choices.
const QString s_section = QStringLiteral("Wydanie");

// Where the invoice's lines live: an advance invoice's in WYST_POZYCJE_ZAL.
struct InvoiceLines
{
    QString table;
    QString numberColumn;
};

// Both names go into the SQL text, because a table or column name cannot be a bound parameter; the
// document number itself is bound. Any kind other than 6 falls to WYST_POZYCJE.
InvoiceLines invoiceLinesOf(const IdocumentItems &items)
{
    if (items.types().kind == 6)
        return {QStringLiteral("WYST_POZYCJE_ZAL"), QStringLiteral("NR_F_ZAL")};
    return {QStringLiteral("WYST_POZYCJE"), QStringLiteral("NR_FAKTURY")};
}

} // namespace

// loadInvoiceItems writes twelve of these columns by name, so a name changed here has to change
// there too. It gives no value to PKWIU, KLASA, RABATPR, OPIS, NETTOPR and RABATOLD.
QStringList goodsIssueLineColumns()
{
    return {QStringLiteral("IDENT"),      QStringLiteral("LP"),       QStringLiteral("NAZWA"),
            QStringLiteral("ILOSC"),      QStringLiteral("VAT"),      QStringLiteral("JM"),
            QStringLiteral("NETTO"),      QStringLiteral("NETTO_JEDN"),
            QStringLiteral("KWOTAVAT"),   QStringLiteral("BRUTTO"),   QStringLiteral("PKWIU"),
            QStringLiteral("KLASA"),      QStringLiteral("RABATPR"),  QStringLiteral("WYDANO"),
            QStringLiteral("OPIS"),       QStringLiteral("BRUTTO_JEDN"),
            QStringLiteral("NETTOPR"),    QStringLiteral("RABATOLD")};
}

// Takes the order number and issue date from the header; without one the order number is empty and
// the issue date is today. The invoice date is set to today as well, but prepare prints it only
// when the variant is not 1.
wydanie::wydanie(const QString &number, const QString &headerText, int variant,
                 IdocumentItems *items, Vendor *seller, Purchaser *buyer, signature *sign,
                 documentHeader *header, bool printPrices, const QString &additionalText)
    : IMainDocument(number, items, header, seller, buyer, nullptr, sign)
    , m_additionalText(additionalText)
    , m_headerText(headerText)
    , m_orderNumber(header ? header->getOrderNumber() : QString())
    , m_invoiceDate(currentDate())
    , m_issueDate(header ? header->getIssueDate().date() : currentDate())
    , m_variant(variant)
    , m_printPrices(printPrices)
{
}

// For the lines of an existing invoice: dates and order number come from the caller, and the base
// class gets no header. save reads its payment and sale data through header(), so it belongs to
// documents built with the other constructor.
wydanie::wydanie(const QString &number, const QDate &invoiceDate, const QDate &issueDate,
                 const QString &additionalText, const QString &headerText, int variant,
                 IdocumentItems *items, Vendor *seller, Purchaser *buyer, signature *sign,
                 bool printPrices, const QString &orderNumber)
    : IMainDocument(number, items, nullptr, seller, buyer, nullptr, sign)
    , m_additionalText(additionalText)
    , m_headerText(headerText)
    , m_orderNumber(orderNumber)
    , m_invoiceDate(invoiceDate)
    , m_issueDate(issueDate)
    , m_variant(variant)
    , m_printPrices(printPrices)
{
}

// Hands saveStoredDocument the table, its key and two steps to run: one for the stock, one for the
// rows. Each step reports failure by returning false with the error text filled in, so error must
// point to a string.
bool wydanie::save(bool ask)
{
    const auto takeStock = [this](QSqlDatabase &db, QString *error) {
        if (towar::updateStock(stockLinesOf(*items()), 1, DbContext(db, true)))
            return true;
        *error = QStringLiteral("stock");
        return false;
    };
    const auto post = [this](QSqlDatabase &db, bool inserting, QString *error) {
        IdocumentItems &list = *items();
        documentHeader &head = *header();
        signature &sign = *getSignature();
        ColumnValues columns = {
            {s_number, m_number},
            {QStringLiteral("ID_SPRZEDAWCY"), seller()->getIdent()},
            {QStringLiteral("ID_KONTRAHENTA"), buyer()->getIdent()},
        };
        // A goods issue has no recipient of its own: a new one stores none, a
        // stored one keeps what its row holds.
        if (inserting)
            columns.append({QStringLiteral("ID_ODBIORCY"), receiver()->getIdent()});
        columns += partyVersionColumns(*this);
        columns += ColumnValues{
            {QStringLiteral("NETTO"), storedAmount(list.netTotal(false))},
            {QStringLiteral("WARTOSCVAT"), storedAmount(list.vatTotal(false))},
            {QStringLiteral("BRUTTO"), storedAmount(list.grossTotal(false))},
            {QStringLiteral("DATA_WYST"), m_issueDate},
            {QStringLiteral("DATA_PL"), head.getPaymentDate().date()},
            {QStringLiteral("DATA_SP"), head.getSaleDate().date()},
            {QStringLiteral("TERMIN_PL"), head.paymentTermText(false, 0).toLower()},
            {QStringLiteral("FORMA_PL"), head.getPaymentForm()},
            {QStringLiteral("ZAMOWIENIE"), m_orderNumber},
            {QStringLiteral("LICZOD"), calculationBasisName(list.calculationBasis())},
            {QStringLiteral("ZAPLACONA"), list.zaplaconaFlag() ? 1 : 0},
            {QStringLiteral("WPLACONO"), storedAmount(list.paid())},
            {QStringLiteral("POZOSTALO"), storedAmount(list.remaining())},
            {QStringLiteral("MIEJSCE_WYST"), head.getPlaceOfIssue()},
        };
        // Without a configuration the edition counts as 1, so SP_WYSYLKI is left out of the
        // columns. Only editions 2 and 3 write it.
        const int edition = getConfiguration() ? getConfiguration()->editionType() : 1;
        if (edition == 2 || edition == 3)
            columns.append({QStringLiteral("SP_WYSYLKI"), head.getRegistration()});
        columns.append({QStringLiteral("WALUTA"), list.getCurrency().getCode(true)});
        columns += storedRateColumns(list.getCurrency());
        columns.append({QStringLiteral("ZDARZENIE"), head.getEconomicEvent()});
        columns.append({QStringLiteral("KOL"), head.getTaxBookColumn()});
        columns.append({QStringLiteral("ITYP"), int(list.types().vatProcedure)});
        columns.append({QStringLiteral("DODATKOWYTEKST"), m_additionalText});
        columns.append({QStringLiteral("IN_SPRZED"), sign.sellerPerson});
        columns.append({QStringLiteral("IN_NAB"), sign.getInNab()});
        appendRemarks(columns, sign);
        columns.append({QStringLiteral("IRODZAJ"), m_variant});
        columns.append({QStringLiteral("NAGLOWEK"), m_headerText});
        // The header row goes first, and a failure there skips the lines, so error keeps the
        // message of the step that failed.
        return writeDocumentRow(db, s_table, s_number, m_number, columns, inserting, error)
               && replaceStoredLines(db, list, QStringLiteral("POZYCJE_ZBIORCZE"), s_number,
                                     m_number, error);
    };
    return saveStoredDocument(*this, ask,
                              {s_table, s_number, s_source, takeStock, post,
                               [] { return askConfirmation(2); }});
}

bool wydanie::locate(const QString &number, bool report)
{
    return locateHeaderRow(s_table, s_number, number, report,
                           s_source + QStringLiteral("::locate"));
}

// Searches the list query of the database module, where locate searches the table itself. With no
// module a null query is passed on.
bool wydanie::Q_locate(const QString &number, bool report)
{
    TFormDatabase *module = formDatabase();
    return locateListRow(module ? module->Q_Faktury_zbiorcze() : nullptr, s_number, number,
                         report, s_source + QStringLiteral("::Q_locate"));
}

// Returns true when issued lines were left out of the list. With five lines, two of them issued,
// and all false, 5 are read and 3 taken, giving true; with all true it is 5 and 5, giving false. A
// failed query also returns false, with the list already emptied, so false alone does not mean
// that nothing was issued before.
bool wydanie::loadInvoiceItems(bool all)
{
    IdocumentItems &list = *items();
    list.clear();
    const InvoiceLines source = invoiceLinesOf(list);
    // The columns in the order of the statement, read by their place: reading a
    // value by name asks the driver for the statement's description, which on
    // Firebird reads the catalogue in a transaction of its own for every numeric
    // column, at every line.
    enum Column {
        // These count from 0 and must follow the SELECT list below exactly: Lp is 0 and Number,
        // the column put in for %1, is 11. A column added to one needs the same place in the
        // other.
        Lp, Name, Unit, Quantity, Rate, UnitNet, Net, Gross, Vat, Issued, UnitGross, Number
    };
    QSqlQuery query(auxDatabase());
    // The rows are read once from first to last, so the driver need not keep those already passed.
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT LP, NAZWA, JM, ILOSC, VAT, NETTO_JEDN, NETTO, "
                                       "BRUTTO, KWOTAVAT, WYDANO, BRUTTO_JEDN, %1 FROM %2 "
                                       "WHERE %1 = ? ORDER BY LP")
                            .arg(source.numberColumn, source.table);
    if (!runBound(query, sql, {m_number})) {
        getLogging().error(s_source + QStringLiteral("::loadInvoiceItems ")
                           + query.lastError().text());
        return false;
    }
    RowStore *rows = list.dataSet();
    int read = 0;
    int taken = 0;
    while (query.next()) {
        ++read;
        // A NULL in WYDANO converts to 0, so such a line counts as not issued yet.
        const bool issued = query.value(Issued).toInt() != 0;
        if (issued && !all)
            continue;
        ++taken;
        const int row = rows->appendRow();
        const double quantity = query.value(Quantity).toDouble();
        const double gross = query.value(Gross).toDouble();
        // IDENT receives the invoice's number, the same in each row; what tells the lines apart is
        // LP, which updateRecordsDB uses to find them again.
        rows->setValue(row, QStringLiteral("IDENT"), query.value(Number));
        rows->setValue(row, QStringLiteral("LP"), query.value(Lp).toInt());
        // Only the first pair spells out its type and the bare braces after it take theirs from
        // it, so the first entry must keep the type if the list is reordered.
        for (const auto &[column, at] : {std::pair<const char *, int>{"NAZWA", Name},
                                         {"JM", Unit}, {"VAT", Rate}})
            rows->setValue(row, QLatin1String(column), query.value(at).toString());
        for (const auto &[column, at] : {std::pair<const char *, int>{"ILOSC", Quantity},
                                         {"NETTO_JEDN", UnitNet}, {"NETTO", Net},
                                         {"BRUTTO", Gross}, {"KWOTAVAT", Vat}})
            rows->setValue(row, QLatin1String(column), query.value(at).toDouble());
        // The flag turns round here: in the table 1 means already issued, in the list 1 means to
        // be issued now. A stored 0 therefore arrives ticked, and a line issued earlier, loaded
        // only when all is true, arrives unticked.
        rows->setValue(row, QStringLiteral("WYDANO"), issued ? 0 : 1);
        // The gross unit price as the invoice stored it; a line stored without one
        // (before the invoices kept it) has its gross over its quantity.
        const QVariant unitGross = query.value(UnitGross);
        // The test is for NULL and not for zero, so a stored price of 0 is kept. Otherwise a gross
        // of 24.60 over a quantity of 4 gives 6.15, and a quantity of 0 takes the gross itself,
        // which avoids a division by zero.
        rows->setValue(row, QStringLiteral("BRUTTO_JEDN"),
                       !unitGross.isNull() ? unitGross.toDouble()
                       : quantity == 0     ? gross
                                           : Money::quotient(Money::fromDouble(gross, 4),
                                                             Money::fromDouble(quantity, 4), 4)
                                                     .toDouble());
    }
    return read != taken;
}

// Changes the flags in the list only; the invoice's table stays as it was until updateRecordsDB
// runs. Lines issued earlier are ticked too when they were loaded.
void wydanie::setAllIssued(bool issued)
{
    RowStore *rows = items()->dataSet();
    for (int row = 0; row < rows->rowCount(); ++row)
        rows->setValue(row, QStringLiteral("WYDANO"), issued ? 1 : 0);
}

// Marks the ticked lines as issued in the invoice, one statement per line. It only ever sets 1: an
// unticked line is skipped, so one issued earlier stays issued, and a repeated call writes the
// same value again. A failed statement is logged and the loop goes on, so the caller learns
// nothing of it and some lines may be marked while others are not.
void wydanie::updateRecordsDB()
{
    const InvoiceLines target = invoiceLinesOf(*items());
    RowStore *rows = items()->dataSet();
    const QString sql = QStringLiteral("UPDATE %1 SET WYDANO = 1 WHERE %2 = ? AND LP = ?")
                            .arg(target.table, target.numberColumn);
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->value(row, QStringLiteral("WYDANO")).toInt() != 1)
            continue;
        QSqlQuery query(auxDatabase());
        if (!runBound(query, sql, {m_number, rows->value(row, QStringLiteral("LP")).toInt()}))
            getLogging().error(s_source + QStringLiteral("::updateRecordsDB ")
                               + query.lastError().text());
    }
}

QString wydanie::defaultHeaderText(int edition)
{
    return edition == 1 ? QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)")
                        : QStringLiteral("WZ (WYDANIE ZEWNĘTRZNE)");
}

// Replaces the heading and price choice given to the constructor. The edition matters only when no
// heading has been stored; prices are off until a choice is saved.
void wydanie::loadSettings(IIniFile &ini, int edition)
{
    m_headerText = ini.getString(s_section, QStringLiteral("naglowek"),
                                 defaultHeaderText(edition));
    m_printPrices = ini.getBool(s_section, QStringLiteral("ceny"), false);
}

void wydanie::saveSettings(IIniFile &ini) const
{
    ini.setString(s_section, QStringLiteral("naglowek"), m_headerText);
    ini.setBool(s_section, QStringLiteral("ceny"), m_printPrices);
}

QString wydanie::fileName() const
{
    return DocumentPrintout::fileName(QStringLiteral("Wydanie_towaru_"), m_number,
                                      buyer()->getCompany());
}

// Adjusts the template's objects, fills the datasets and variables, and only then hands the report
// to the host for output in the given mode. A template that does not load, or a seller or buyer
// that no longer exists, ends it with false and an empty string; otherwise the host's own result
// is returned.
std::pair<bool, QString> wydanie::prepare(int mode)
{
    TFormReports *host = nullptr;
    std::unique_ptr<Report> report = auxReport(s_template, &host);
    if (!report)
        return {false, QString()};
    // The seller is checked first, and when it is missing the buyer is not looked up.
    if (!Vendor::exists(seller()->getIdent(), true)
        || !Purchaser::exists(buyer()->getIdent(), true))
        return {false, QString()};

    IdocumentItems &list = *items();
    const QString code = list.getCurrency().getCode();
    // The condition covers both tests: an empty code and PLN print as "zł", while EUR prints as
    // "EUR".
    const QString word = code.isEmpty() || code == QLatin1String("PLN") ? QStringLiteral("zł")
                                                                         : code;
    // Each template object is checked before use, so a template without it still prints.
    if (ReportObject *value = report->findObject(QStringLiteral("lblWartosc")))
        value->visible = m_printPrices;
    // On the gross basis the invoice's gross unit price is the one typed; its net one is
    // only the line's net over its quantity: the gross one is stated alone.
    if (list.calculationBasis() == 1) {
        if (ReportObject *netPrice = report->findObject(QStringLiteral("lblCenaNetto")))
            netPrice->visible = false;
    }
    const int edition = getConfiguration() ? getConfiguration()->editionType() : 1;
    if (ReportObject *label = report->findObject(QStringLiteral("lblNumer"))) {
        // Variant 1 carries a number of its own, while the others print the invoice's, so the
        // label has to say which one it is. Without a configuration the edition is 1, which gives
        // the "faktury" wording.
        if (m_variant == 1)
            label->text = QStringLiteral("Numer dokumentu: ");
        else
            label->text = edition == 4 ? QStringLiteral("Do rachunku nr:")
                                       : QStringLiteral("Do faktury nr:");
    }
    for (const char *name : {"lblZDnia", "mZDnia"}) {
        if (ReportObject *object = report->findObject(QLatin1String(name)))
            object->visible = m_variant != 1;
    }
    // Order number and invoice date exclude each other: variant 1 shows the order when there is
    // one, the others show the date. The sZamowienie and sData3 values set further down follow the
    // same split.
    for (const char *name : {"lblZamowienie", "mZamowienie"}) {
        if (ReportObject *object = report->findObject(QLatin1String(name)))
            object->visible = m_variant == 1 && !m_orderNumber.isEmpty();
    }

    // The window's goods issue lists only what leaves now.
    if (ReportDataset *lines = host->dataset(QStringLiteral("PozycjeWydanie"))) {
        // Rows are appended below, so any still in the dataset would be printed along with them.
        lines->clear();
        RowStore *rows = list.dataSet();
        // Only a list with a WYDANO column is filtered, and never in variant 1, which prints its
        // lines whole. In another variant, of three rows flagged 1, 0 and 1 the first and third
        // are printed, with the LP they have in the invoice.
        const bool ticked = m_variant != 1 && rows->hasColumn(QStringLiteral("WYDANO"));
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            if (ticked && rows->value(row, QStringLiteral("WYDANO")).toInt() != 1)
                continue;
            QVariantMap values;
            for (const char *column : {"LP", "NAZWA", "ILOSC", "JM", "BRUTTO", "BRUTTO_JEDN",
                                       "NETTO_JEDN", "WYDANO"}) {
                // A column the list lacks is left out of the printed row altogether, not added as
                // an empty value.
                if (rows->hasColumn(QLatin1String(column)))
                    values.insert(QLatin1String(column), rows->value(row, QLatin1String(column)));
            }
            lines->addRow(values);
        }
    }
    fillPartyDatasets(*host, *seller(), *buyer());

    const signature &sign = *getSignature();
    const PrintoutSeller printedSeller = printoutSeller(*seller(), word);
    const PrintoutParty printedBuyer = printoutParty(*buyer(), getPrintSettings()->swift);
    report->setVariable(QStringLiteral("iRodzaj"), m_variant);
    report->setVariable(QStringLiteral("bLogo"), printedSeller.logoPrinted);
    setReportText(*report, "sNumer", m_number);
    setReportText(*report, "sNaglowek1", m_headerText);
    setReportText(*report, "dData1", formatDatePl(m_issueDate));
    setReportText(*report, "sDodatkowy", m_additionalText);
    report->setVariable(QStringLiteral("bCeny"), m_printPrices);
    report->setVariable(QStringLiteral("bPodpis"), printedSeller.signaturePrinted);
    report->setVariable(QStringLiteral("sBrutto"), list.grossTotal(false));
    setReportText(*report, "sWaluta", word);
    setReportText(*report, "sSprzedawca", sign.sellerPerson);
    setReportText(*report, "sKontrahent", sign.buyerPerson);
    report->setVariable(QStringLiteral("bKontrahent"), sign.buyerSignature);
    setReportText(*report, "sBoldNaglSprzedawca", printedSeller.displayName);
    setReportText(*report, "sNaglSprzedawca", printedSeller.documentText);
    setReportText(*report, "sBoldNaglKontrahent", printedBuyer.displayName);
    setReportText(*report, "sNaglKontrahent", printedBuyer.documentText);
    setReportText(*report, "sZamowienie", m_variant == 1 ? m_orderNumber : QString());
    // Set only where the date's objects were left visible above; in variant 1 m_invoiceDate may be
    // merely the day the object was made.
    if (m_variant != 1)
        setReportText(*report, "sData3", formatDatePl(m_invoiceDate));
    report->setDocumentTitle(m_number);
    return host->outputReport(mode, report.get(), fileName());
}
