/*
 * Reads stored documents back into the issuing tab. A register row gives a number and a road; the
 * road supplies a SELECT and a fill function, and loadStored runs them in one frame of
 * transaction, signal hold, fresh document, header row and error report. The fill pushes header
 * columns through the tab's setters, appends the lines, sets the paid amount and ends in
 * finishLoading, which recomputes the totals. That order matters, since change handlers overwrite
 * values set too early and the paid amount is measured against the lines.
 */
#include "storeddocumentloader.h"

#include "storedheaderrow.h"

#include <database/databasetransaction.h>
#include <database/serverroad.h>
#include <database/statementcolumns.h>
#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/imaindocument.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <documents/storedline.h>
#include <documents/storedrate.h>
#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/money.h>
#include <frame/notices.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

// A stored number as the process writes it: "12,345" for 12.345.
QString processNumberText(double value)
{
    // Four places are written first and then trimmed: 100 becomes "100.0000", the loop stops at
    // the dot with "100.", and the dot goes last, so the zeros of the whole part stay. Anything
    // beyond the fourth place is rounded away.
    QString text = QString::number(value, 'f', 4);
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QSqlQuery selectStored(const QString &sql, const QString &number)
{
    QSqlQuery query(formDatabase()->mainDatabase());
    // The rows can be walked once, from first to last; a caller cannot step back or start again on
    // the same query.
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(number);
    // The driver's message travels in the exception as UTF-8, which is how reportFailure reads it
    // back for the log.
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    return query;
}

// The query must have run before its columns can be described, and members are initialised in the
// order the class declares them, so m_query has to stay declared ahead of m_record.
StoredRows::StoredRows(const QString &sql, const QString &number)
    : m_query(selectStored(sql, number))
    , m_record(statementColumns(formDatabase()->mainDatabase(), sql, m_query))
{
}

// Refills the one record in place, so a reference taken from record() shows the new row after this
// call. At the end of the rows the record is left alone and still holds the last row read.
bool StoredRows::next()
{
    if (!m_query.next())
        return false;
    takeCurrentRow(m_record, m_query);
    return true;
}

StoredReads::StoredReads()
{
    // Without a database form there is no transaction and the object does nothing, neither here
    // nor when it is destroyed.
    if (TFormDatabase *module = formDatabase())
        m_transaction = std::make_unique<DatabaseTransaction>(module->mainDatabase());
}

StoredReads::~StoredReads()
{
    // This also runs while an exception unwinds a load, so a failed load commits as well. A
    // failing commit is logged and not thrown, because an exception leaving a destructor would end
    // the program. A transaction that is no longer active is left as it is.
    if (m_transaction && m_transaction->isActive() && !m_transaction->commit())
        getLogging().error(QStringLiteral("BrindelCode\\issuing\\StoredReads ")
                           + m_transaction->errorText());
}

StoredDocumentLoader::StoredDocumentLoader(IssuingTabController &tab, IssuingActions &actions)
    : m_tab(tab)
    , m_actions(actions)
{
}

namespace {

// The header row the statement (one bound number) finds; message 61 when none.
std::optional<HeaderRow> readHeader(const QString &sql, const QString &number)
{
    // One row is taken, the first; the number is expected to identify a single document, and
    // further rows would be ignored without a message.
    StoredRows header(sql, number);
    if (!header.next()) {
        showMessage(61);
        return std::nullopt;
    }
    return HeaderRow(header.record());
}

// The list column holding the document number of each road's register.
QString numberColumnOf(ArchiveRoad road)
{
    // Purchase, foreign and goods issue registers share NR_FAKTURY with the basic one, so a new
    // road falls to that column unless it is named here.
    if (road == ArchiveRoad::Export)
        return QStringLiteral("NR_F_EXPO");
    return road == ArchiveRoad::ProForma ? QStringLiteral("NR_F_PROFORMA")
                                         : QStringLiteral("NR_FAKTURY");
}

} // namespace

QString StoredDocumentLoader::selectedNumber(GridSelection &grid, const QString &numberColumn,
                                             bool interactive)
{
    // The count is tested before the current row is looked at, so a current row with nothing
    // selected still ends in notice 39. The call of first() further down relies on this test.
    const int count = grid.selectedCount();
    if (count == 0) {
        showNotice(39);
        return QString();
    }
    if (count > 1 && interactive) {
        showNotice(38);
        return QString();
    }
    RegisterModel *model = grid.model();
    // The current row wins over the selection: with rows 3 and 5 selected and row 5 current, a
    // batch gets the number of row 5. A current row of -1 falls back to the first selected one.
    const int row = model->currentRow() >= 0 ? model->currentRow() : grid.selectedRows().first();
    return model->value(row, numberColumn).toString();
}

bool StoredDocumentLoader::loadSelected(GridSelection &grid, ArchiveRoad road)
{
    // The number serves only as a test here. A row whose number is empty also stops the load,
    // without a notice, since selectedNumber shows one just for a wrong selection.
    if (selectedNumber(grid, numberColumnOf(road), m_actions.interactiveMode()).isEmpty())
        return false;
    // Nothing of the tab changes while the server does not answer.
    if (!mainServerAnswersForRoad())
        return false;
    RegisterModel *model = grid.model();
    // The same choice of row as in selectedNumber, made again because loadRow needs the row
    // itself: a purchase invoice takes more than its number from it. The two must stay alike, or
    // the number tested would belong to another row than the one loaded.
    const int row = model->currentRow() >= 0 ? model->currentRow() : grid.selectedRows().first();
    return loadRow(*model, row, road);
}

bool StoredDocumentLoader::loadRow(const RegisterModel &model, int row, ArchiveRoad road)
{
    const QString number = model.value(row, numberColumnOf(road)).toString();
    switch (road) {
    case ArchiveRoad::ProForma:
        return loadProForma(number);
    case ArchiveRoad::Purchase:
        // The paid amount and the kind come from the list row and not from the header that
        // loadPurchase reads, so the model must carry both columns.
        return loadPurchase(number, model.value(row, QStringLiteral("WPLACONO")).toDouble(),
                            model.value(row, QStringLiteral("RODZAJ")).toInt());
    case ArchiveRoad::Foreign:
        return loadForeign(number);
    case ArchiveRoad::GoodsIssue:
        return loadGoodsIssue(number);
    case ArchiveRoad::Export:
        return loadExport(number);
    case ArchiveRoad::Basic:
        break;
    }
    return loadInvoice(number);
}

// Has to run before any stored value is set, because it starts a new document and runs handlers
// that would overwrite what a road had already put in. Both loadStored and loadAdvance call it
// ahead of looking for the header, which is why they start another new document when no row is
// found.
void StoredDocumentLoader::beginLoading(const QString &number)
{
    // The tab's own settings are set aside as the user left them; from here the tab
    // holds a stored document: nothing proposes a number.
    m_actions.newDocumentForStored(number);
    m_actions.setIssueDateLock(false);
    // A pro forma shown before does not make the next document one.
    if (m_tab.kindPanel().state().proforma)
        m_tab.kindPanel().proformaClicked(false);
    // A stored invoice shown for correction prints without the buyer's balance.
    if (m_actions.interactiveMode())
        m_actions.setShowBalance(false);
}

void StoredDocumentLoader::loadParties(const HeaderRow &row, bool buyerMayBeMissing)
{
    // The seller the new document has just read exists; another one is looked up.
    const QString vendor = row.text("ID_SPRZEDAWCY");
    // An identifier equal to the current vendor's skips the look-up. When the look-up finds
    // nothing, setStoredVendor is not called and the vendor of the new document stays in the tab.
    if ((!vendor.isEmpty() && m_tab.currentVendor().getIdent() == vendor)
        || Vendor::exists(vendor, true))
        m_tab.setStoredVendor(vendor);
    // The second argument decides whether a missing purchaser is reported; it is false for a
    // receipt, which then loads without a word. In either case a purchaser that is not found is
    // not set.
    if (Purchaser::exists(row.text("ID_KONTRAHENTA"), !buyerMayBeMissing))
        m_tab.setPurchaser(row.text("ID_KONTRAHENTA"));
}

void StoredDocumentLoader::loadCurrencyFields(const HeaderRow &row)
{
    loadCurrencyOptions(row);
    loadRate(row);
}

void StoredDocumentLoader::loadCurrencyOptions(const HeaderRow &row)
{
    // Each option has three states: -1 keeps what the new document set, 0 turns it off, another
    // value turns it on. With PRZELICZ_WALUTE 1, DRUKUJ_KURS 0 and DRUKUJ_TABELE -1, conversion is
    // on, the rate is not printed and the table option is untouched.
    currency &money = m_tab.items().getCurrency();
    if (row.integer("PRZELICZ_WALUTE") != -1)
        money.setConvert(row.integer("PRZELICZ_WALUTE") != 0);
    if (row.integer("DRUKUJ_KURS") != -1)
        money.setPrintRate(row.integer("DRUKUJ_KURS") != 0);
    if (row.integer("DRUKUJ_TABELE") != -1)
        money.setPrintTable(row.integer("DRUKUJ_TABELE") != 0);
}

void StoredDocumentLoader::loadRate(const HeaderRow &row)
{
    // The rate as the document was issued with, for as many units as it was
    // quoted for.
    setStoredRate(m_tab, row.text("WALUTA"), storedRate(row.record()));
}

void setStoredRate(IssuingTabController &tab, const QString &code, const StoredRate &stored)
{
    // The currency goes in first, because isZloty() below asks about the code just set. A stored
    // multiplier of 100 is kept for a foreign currency and becomes 1 for zloty.
    tab.setCurrency(code, rateFieldText(stored.rate));
    currency &money = tab.items().getCurrency();
    money.setMultiplier(money.isZloty() ? 1 : stored.multiplier);
}

StoredPartyVersions storedPartyVersions(const QSqlRecord &row)
{
    // Not every header table has all six columns. A missing column, like a null one, gives an
    // empty string, so one function serves all the roads.
    const auto text = [&row](const char *column) {
        const int index = row.indexOf(QLatin1String(column));
        return index >= 0 ? row.value(index).toString() : QString();
    };
    return {{text("ID_SPRZEDAWCY"), text("ID_SPRZEDAWCY2")},
            {text("ID_KONTRAHENTA"), text("ID_KONTRAHENTA2")},
            {text("ID_ODBIORCY"), text("ID_ODBIORCY2")}};
}

void StoredDocumentLoader::loadDateFields(const HeaderRow &row)
{
    // Form and term go through change handlers, so the stored dates are set after them and have
    // the last word. finishLoading runs the term once more and then restores the payment date for
    // the same reason.
    m_tab.paymentFormChanged(row.text("FORMA_PL"));
    m_tab.paymentTermChanged(row.text("TERMIN_PL"));
    m_tab.setHeaderDates(row.date("DATA_WYST"), row.date("DATA_SP"), row.date("DATA_PL"));
    // The basis must be known before the lines are recomputed; the roads here call this function,
    // or set the basis themselves, ahead of loadLines.
    m_tab.items().setCalculationBasis(isGrossBasis(row.text("LICZOD")) ? 1 : 0);
    m_tab.setPlaceOfIssue(row.text("MIEJSCE_WYST"));
    m_actions.setAdditionalText(row.text("DODATKOWYTEKST"));
    m_tab.kindPanel().setOrderNumber(row.text("ZAMOWIENIE"));
    m_actions.setStoredPartyVersions(storedPartyVersions(row.record()));
}

// The vehicle or device number, kept by the workshop and service editions only.
void StoredDocumentLoader::loadRegistration(const HeaderRow &row)
{
    // With no configuration the edition counts as 1, so the registration is left alone.
    const int edition = getConfiguration() ? getConfiguration()->editionType() : 1;
    if (edition == 2 || edition == 3)
        m_tab.setRegistration(row.text("SP_WYSYLKI"));
}

void StoredDocumentLoader::loadTaxExemptionFields(const HeaderRow &row)
{
    const QString basis = row.text("PODSTAWA_ZWOLNIENIA");
    IssuingKindPanel &kind = m_tab.kindPanel();
    // An empty basis leaves the panel's type and basis as they were and just unticks the box,
    // while the items still receive the stored type. With TYP_ZWOLNIENIA 2 and no basis, the items
    // hold type 2 with an empty text and the panel shows no exemption.
    if (!basis.isEmpty()) {
        kind.setExemptionType(row.integer("TYP_ZWOLNIENIA"));
        kind.setExemptionBasis(basis);
    }
    kind.exemptionVisibilityClicked(!basis.isEmpty());
    m_tab.items().setExemption(qint16(row.integer("TYP_ZWOLNIENIA")), basis);
}

void StoredDocumentLoader::loadRemarksPicture(const HeaderRow &row)
{
    // Remarks: none, a picture ("Wczytano logo") or a text.
    const QString remarks = row.text("UWAGI");
    if (remarks.isEmpty()) {
        // The box is emptied and unticked; the tab's own remarks come back after it.
        m_actions.remarksTextChanged(QString());
        m_actions.setRemarksMode(0);
    } else if (remarks == QLatin1String("Wczytano logo")) {
        QImage picture;
        // Bytes that are not a readable image leave the picture null; no exception follows and the
        // mode still becomes 2.
        picture.loadFromData(row.bytes("UWAGI_OBRAZ"));
        m_actions.showRemarksPicture(picture);
        m_actions.setRemarksMode(2);
    } else {
        m_actions.remarksTextChanged(remarks);
        m_actions.setRemarksMode(1);
    }
}

void StoredDocumentLoader::keepPaidMark(const HeaderRow &row)
{
    // Reads the paid amount back from the items, so the road must have called setPaidAmount before
    // this, and confirmItems must come after it for the recomputation to respect the mark. A table
    // without ZAPLACONA has no mark to keep.
    const QSqlRecord &record = row.record();
    if (!record.contains(QStringLiteral("ZAPLACONA")))
        return;
    // An export invoice keeps no paid or remaining amount: its mark stays
    // while the amounts stay as they are recomputed at the end of loading.
    std::optional<double> remaining;
    // No value means the table has no such column, which differs from a stored 0, where nothing is
    // left to pay.
    if (record.contains(QStringLiteral("POZOSTALO")))
        remaining = row.number("POZOSTALO");
    m_tab.keepLoadedPaidMark(record.value(QStringLiteral("ZAPLACONA")), m_tab.items().paid(),
                             remaining);
}

// The last step of a road, after the lines and the paid amount. The kind's handlers come first
// because they disturb the term and the payment date, which are put back next; the paid mark is
// kept just before the items are confirmed, so that the recomputed totals respect it.
void StoredDocumentLoader::finishLoading(int kind, QString term, const QDate &issueDate,
                                         const QDate &paymentDate, const HeaderRow *markedRow)
{
    // A stored "Dzisiaj" of another day keeps its stored payment date.
    if (term.toLower() == QLatin1String("dzisiaj") && issueDate != currentDate())
        term = QStringLiteral("Wybierz datę");
    m_tab.documentKindChanged(documentKindName(kind));
    // In a batch neither the term nor the payment date is set again here, so the change of
    // "Dzisiaj" above has an effect in interactive mode only. There, an invoice issued yesterday
    // gets the term for a chosen date and then its stored payment date.
    if (m_actions.interactiveMode()) {
        m_tab.paymentTermChanged(term);
        // The kind's handlers ran the stored term again; a chosen date is the stored one.
        if (m_tab.header().paymentDateEnabled)
            m_tab.paymentDatePicked(paymentDate);
    }
    // Clears any sum left from a document shown before. loadAdvance sets its own sum after this
    // function for that reason.
    m_tab.setPreviousAdvances(0);
    if (markedRow)
        keepPaidMark(*markedRow);
    m_tab.confirmItems();
}

void StoredDocumentLoader::reportFailure(const std::exception &e)
{
    // By the time this runs the unwinding has already ended the signal hold and committed the
    // reads, so the notice appears with no transaction of the load left open. The values already
    // set in the tab are not taken back.
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWczytajFaktureClick "
                                      "10070 ")
                       + QString::fromUtf8(e.what()));
    showNotice(16);
}

bool StoredDocumentLoader::loadStored(const QString &sql, const QString &number,
                                      const std::function<void(const HeaderRow &)> &fill)
{
    try {
        // Declared before the hold and therefore destroyed after it: whatever the tab does when
        // the hold ends still falls inside the transaction.
        const StoredReads reads;
        // The tab shows the document once, when it is read whole.
        const IssuingTabController::SignalHold hold(m_tab);
        beginLoading(number);
        const std::optional<HeaderRow> header = readHeader(sql, number);
        if (!header) {
            // Nothing was read into the tab: it is a new document, numbered.
            m_actions.newDocument();
            return false;
        }
        // The content is remembered after the fill, so it includes the totals recomputed by
        // finishLoading and not just the raw header values.
        fill(*header);
        m_actions.rememberLoadedContent();
    } catch (const std::exception &e) {
        reportFailure(e);
        return false;
    }
    return true;
}

bool StoredDocumentLoader::loadInvoice(const QString &number)
{
    // The kind comes from RODZAJ and steers the rest: how a missing purchaser is treated, the fund
    // box, and the meaning of ITYP. The header row is passed on to finishLoading so that the
    // stored paid mark survives the recomputation.
    return loadStored(
        QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"), number,
        [&](const HeaderRow &row) {
            IdocumentItems &items = m_tab.items();
            const int kind = row.integer("RODZAJ");

            // A receipt may have lost its purchaser: it loads without one, silently.
            loadParties(row, kind == 7);
            m_tab.setHeaderNumber(row.text("NR_FAKTURY"));
            m_tab.setHeaderKind(documentKindName(kind));
            items.types().kind = qint16(kind);
            // An RR invoice of the old rules: "fundusz" tells kind 9 from kind 5.
            if (kind == 5 || kind == 9)
                m_tab.kindPanel().fundClicked(kind == 9);
            // Goes straight to the items; unlike loadTaxExemptionFields, this road does not touch
            // the exemption fields of the panel.
            items.setExemption(qint16(row.integer("TYP_ZWOLNIENIA")),
                               row.text("PODSTAWA_ZWOLNIENIA"));
            // ITYP has two meanings. On kind 7 a 1 switches on printBuyerNip; on the other kinds
            // the number is the VAT procedure itself.
            if (kind == 7)
                items.types().printBuyerNip = row.integer("ITYP") == 1;
            else
                items.types().vatProcedure = qint16(row.integer("ITYP"));
            items.types().printLanguage = row.integer("JEZYK");
            m_tab.setRecipient(row.text("ID_ODBIORCY"));
            // Written to the print settings and not to the tab, so the value outlasts this load.
            getPrintSettings()->miesiacDostawy = row.integer("MIES_SP") != 0;
            loadCurrencyFields(row);
            loadDateFields(row);
            loadRegistration(row);
            m_tab.kindPanel().setEconomicEvent(row.text("ZDARZENIE"));
            m_tab.kindPanel().setTaxBookColumn(row.text("KOL"));

            // Table and date follow loadCurrencyFields, because setting the currency can bring in
            // the tab's own; the stored ones must come last.
            currency &money = items.getCurrency();
            money.setTable(row.text("KURSZ"));
            money.setDate(row.text("KURS_DATA"));
            m_tab.setVendorSignature(row.text("IN_SPRZED"));
            m_tab.setPurchaserSignature(row.text("IN_NAB"), true);
            loadRemarksPicture(row);

            loadLines(QStringLiteral("WYST_POZYCJE"), QStringLiteral("NR_FAKTURY"), row.text("NR_FAKTURY"),
                      LineColumns{false});
            // Must follow loadLines, since the amount is cut to what the lines add up to and an
            // empty tab would leave nothing.
            m_tab.setPaidAmount(row.number("WPLACONO"));
            finishLoading(kind, row.text("TERMIN_PL"), row.date("DATA_WYST"), row.date("DATA_PL"),
                          &row);
        });
}

bool StoredDocumentLoader::loadProForma(const QString &number)
{
    // beginLoading has unticked a pro forma shown before, so the tick is always made anew here.
    // The kind is the one in RODZAJ; being a pro forma is a property of the panel on top of it.
    return loadStored(
        QStringLiteral("SELECT * FROM FAKTURY_PROFORMA WHERE NR_F_PROFORMA = ?"), number,
        [&](const HeaderRow &row) {
            IdocumentItems &items = m_tab.items();
            const int kind = row.integer("RODZAJ");
            const QString kindName = documentKindName(kind);

            loadParties(row, false);
            m_tab.setRecipient(row.text("ID_ODBIORCY"));
            m_tab.setHeaderKind(kindName);
            items.types().kind = qint16(kind);
            // Ticking "pro-forma" runs its handler; the kind is chosen once more after it.
            m_tab.kindPanel().proformaClicked(true);
            m_tab.setHeaderKind(kindName);
            m_tab.setHeaderNumber(row.text("NR_F_PROFORMA"));
            loadDateFields(row);
            loadRegistration(row);
            getPrintSettings()->miesiacDostawy = row.integer("MIES_SP") != 0;
            m_tab.kindPanel().setParcelWeight(row.text("WAGA"));
            m_tab.kindPanel().setDeliveryTerms(row.text("WARUNKI"));
            items.getCurrency().setDate(row.text("KURS_DATA"));
            loadCurrencyFields(row);
            loadTaxExemptionFields(row);
            items.types().vatProcedure = qint16(row.integer("ITYP"));
            m_tab.setVendorSignature(row.text("IN_SPRZED"));
            m_tab.setPurchaserSignature(row.text("IN_NAB"), true);
            loadRemarksPicture(row);
            // This road asks for the tariff code and country columns as well; loadLines copies
            // each one only where the table has it.
            loadLines(QStringLiteral("WYST_POZYCJE_PROFORMA"), QStringLiteral("NR_F_PROFORMA"), row.text("NR_F_PROFORMA"),
                      LineColumns{true});
            m_tab.setPaidAmount(row.number("WPLACONO"));
            finishLoading(kind, row.text("TERMIN_PL"), row.date("DATA_WYST"), row.date("DATA_PL"),
                          &row);
        });
}

bool StoredDocumentLoader::loadPurchase(const QString &number, double paid, int listKind)
{
    // Two values do not come from the header: the paid amount and the kind that decides the fund
    // box, both handed over from the register's list row.
    return loadStored(
        QStringLiteral("SELECT * FROM ZAKUPOWE WHERE NR_FAKTURY = ?"), number,
        [&](const HeaderRow &row) {
            IdocumentItems &items = m_tab.items();
            const int kind = row.integer("RODZAJ");

            loadParties(row, false);
            loadDateFields(row);
            m_tab.setHeaderNumber(row.text("NR_FAKTURY"));
            loadCurrencyFields(row);
            // The rate's table and date as stored, not those of the tab's
            // tables (nor of the document shown before).
            items.getCurrency().setTable(row.text("KURSZ"));
            items.getCurrency().setDate(row.text("KURS_DATA"));
            getPrintSettings()->miesiacDostawy = row.integer("MIES_SP") != 0;
            // The remarks text only: the remarks mode stays as it is.
            m_actions.remarksTextChanged(row.text("UWAGI"));
            m_tab.setHeaderKind(documentKindName(kind));
            items.types().kind = qint16(kind);
            // Tests the list's kind, not RODZAJ: a row listed as 33 ticks the box whatever kind
            // its header holds.
            if (listKind == 33)
                m_tab.kindPanel().fundClicked(true);
            loadTaxExemptionFields(row);
            m_tab.kindPanel().setEconomicEvent(row.text("ZDARZENIE"));
            m_tab.kindPanel().setTaxBookColumn(row.text("KOL"));
            m_tab.kindPanel().setOrderNumber(row.text("ZAMOWIENIE"));
            loadLines(QStringLiteral("POZYCJE_ZAK"), QStringLiteral("NR_FAKTURY"), number,
                      LineColumns{false});
            m_tab.setPaidAmount(paid);
            // The kind is read back from the items instead of using the local constant, so a
            // change made there by the fund box or a later setter reaches the kind's handlers.
            finishLoading(items.types().kind, row.text("TERMIN_PL"), row.date("DATA_WYST"),
                          row.date("DATA_PL"), &row);
        });
}

bool StoredDocumentLoader::loadGoodsIssue(const QString &number)
{
    return loadStored(
        QStringLiteral("SELECT * FROM ZBIORCZE WHERE NR_FAKTURY = ?"), number,
        [&](const HeaderRow &row) {
            IdocumentItems &items = m_tab.items();

            loadParties(row, false);
            m_tab.setRecipient(row.text("ID_ODBIORCY"));
            m_tab.setHeaderNumber(row.text("NR_FAKTURY"));
            // The kind is fixed at 16 for this register; RODZAJ is not read.
            m_tab.setHeaderKind(documentKindName(16));
            items.types().kind = 16;
            m_tab.kindPanel().goodsIssueTitleChanged(row.text("NAGLOWEK"));
            loadDateFields(row);
            loadCurrencyFields(row);
            loadRegistration(row);
            m_tab.setVendorSignature(row.text("IN_SPRZED"));
            m_tab.setPurchaserSignature(row.text("IN_NAB"), true);
            loadRemarksPicture(row);
            m_tab.kindPanel().setEconomicEvent(row.text("ZDARZENIE"));
            m_tab.kindPanel().setTaxBookColumn(row.text("KOL"));
            items.types().vatProcedure = qint16(row.integer("ITYP"));
            loadLines(QStringLiteral("POZYCJE_ZBIORCZE"), QStringLiteral("NR_FAKTURY"), number,
                      LineColumns{false});
            m_tab.setPaidAmount(row.number("WPLACONO"));
            finishLoading(16, row.text("TERMIN_PL"), row.date("DATA_WYST"), row.date("DATA_PL"),
                          &row);
            // The kind as the edition's list spells it ("WZ").
            for (const QString &choice : m_tab.kindChoices()) {
                // Has to follow finishLoading, which announces the kind under its general name and
                // would replace the edition's spelling. With no matching choice the general name
                // stays.
                if (documentKindOf(choice) == 16)
                    m_tab.setHeaderKind(choice);
            }
        });
}

bool StoredDocumentLoader::loadForeign(const QString &number)
{
    return loadStored(
        QStringLiteral("SELECT * FROM FAKTURY_ZAGR WHERE NR_FAKTURY = ?"), number,
        [&](const HeaderRow &row) {
            IdocumentItems &items = m_tab.items();
            constexpr int kind = 31;

            // The parties as stored, without the look-ups' messages.
            m_tab.setStoredVendor(row.text("ID_SPRZEDAWCY"));
            m_tab.setPurchaser(row.text("ID_KONTRAHENTA"));
            m_tab.setHeaderNumber(row.text("NR_FAKTURY"));
            m_tab.setHeaderKind(documentKindName(kind));
            items.types().kind = kind;
            // Form, term and dates are set one by one, in the same order as in loadDateFields,
            // which would also set the place of issue and the order number.
            m_tab.paymentFormChanged(row.text("FORMA_PL"));
            m_tab.paymentTermChanged(row.text("TERMIN_PL"));
            m_tab.setHeaderDates(row.date("DATA_WYST"), row.date("DATA_SP"), row.date("DATA_PL"));
            getPrintSettings()->miesiacDostawy = row.integer("MIES_SP") != 0;
            items.getCurrency().setTable(row.text("KURSZ"));

            IssuingKindPanel &panel = m_tab.kindPanel();
            // The country decides which list of names ITYPGB is looked up in: 0 uses the British
            // one, 2 the Irish one, and for other countries the column is ignored. The country is
            // announced before the variant.
            const int country = row.integer("KRAJ");
            panel.countryChanged(foreignCountryName(country));
            // The variant is stored for the British and Irish layouts only.
            if (country == 0)
                panel.gbVariantChanged(vatVariantName(row.integer("ITYPGB")));
            else if (country == 2)
                panel.ieVariantChanged(irelandVariantName(row.integer("ITYPGB")));

            m_actions.setAdditionalText(row.text("DODATKOWYTEKST"));
            m_tab.setVendorSignature(row.text("IN_SPRZED"));
            m_tab.setPurchaserSignature(row.text("IN_NAB"), true);
            m_actions.setStoredPartyVersions(storedPartyVersions(row.record()));
            loadRemarksPicture(row);
            items.setCalculationBasis(isGrossBasis(row.text("LICZOD")) ? 1 : 0);
            // The rate alone is loaded; the three print options of loadCurrencyOptions keep what
            // the new document gave them.
            loadRate(row);
            loadLines(QStringLiteral("WYST_POZYCJE_ZAGR"), QStringLiteral("NR_FAKTURY"), row.text("NR_FAKTURY"),
                      LineColumns{false});
            // Against the lines: set before them, it would be cut to nothing.
            m_tab.setPaidAmount(row.number("WPLACONO"));
            finishLoading(kind, row.text("TERMIN_PL"), row.date("DATA_WYST"), row.date("DATA_PL"),
                          &row);
        });
}

bool storedGrossUnitPrice(const QSqlRecord &line, double *price)
{
    // A stored 0 is a price and answers true. A missing column or a null answers false and leaves
    // *price as the caller set it.
    const int column = line.indexOf(QStringLiteral("BRUTTO_JEDN"));
    if (column < 0 || line.isNull(column))
        return false;
    *price = line.value(column).toDouble();
    return true;
}

int appendStoredPosition(IssuingTabController &tab, const QSqlRecord &line, bool raisePrecision,
                         int &places, const QString &table, const QString &number)
{
    static const char *const texts[] = {"NAZWA", "VAT", "JM", "PKWIU", "KLASA", "OPIS"};
    static const char *const numbers[] = {"ILOSC", "NETTO", "NETTO_JEDN", "KWOTAVAT",
                                          "BRUTTO", "RABATPR"};
    // The columns are copied by name, so a name in the two lists must exist both in the item table
    // and in the tab's positions. Nulls arrive as empty texts and zeros.
    RowStore &positions = tab.positions();
    const int row = positions.appendRow();
    positions.setValue(row, QStringLiteral("LP"), line.value("LP").toInt());
    for (const char *column : texts)
        positions.setValue(row, QLatin1String(column),
                           line.value(QLatin1String(column)).toString());
    for (const char *column : numbers)
        positions.setValue(row, QLatin1String(column),
                           line.value(QLatin1String(column)).toDouble());
    // The amounts are passed as trimmed text, so padding zeros do not count as places: 10.1250
    // goes in as "10,125" with three places, 12.50 as "12,5" with one.
    if (raisePrecision)
        tab.raisePrecisionToValues(processNumberText(line.value("BRUTTO").toDouble()),
                                   processNumberText(line.value("NETTO").toDouble()),
                                   processNumberText(line.value("KWOTAVAT").toDouble()), places);
    // The stored discount counts as applied already.
    positions.setValue(row, QStringLiteral("RABATOLD"), line.value("RABATPR").toDouble());
    // An empty table name marks a line taken into another document; such a line gets no stored
    // row.
    if (!table.isEmpty() && positions.hasColumn(QStringLiteral("STORED_ROW")))
        positions.setValue(row, QStringLiteral("STORED_ROW"),
                           QVariant::fromValue(StoredLine{table, number, line}));
    return row;
}

void StoredDocumentLoader::loadLines(const QString &number, const QString &table,
                                     const QString &numberColumn)
{
    // Here the number comes first, in the private overload the table does. All three are strings,
    // so a swapped pair still compiles; the fourth argument is what selects the overload. No
    // failure is caught on this path: a statement that fails throws to the caller.
    loadLines(table, numberColumn, number, LineColumns{false});
}

namespace {

// A stored line's gross over its quantity, rounded once to the precision (its gross
// itself without a quantity): the gross unit price of a line stored without one.
double grossOverQuantity(const QSqlRecord &line)
{
    // A gross of 10 over a quantity of 3 at precision 2 gives 3.33; with a quantity of 0 the
    // result is 10, which avoids the division.
    const Money gross = Money::fromDouble(line.value("BRUTTO").toDouble(), 4);
    const Money quantity = Money::fromDouble(line.value("ILOSC").toDouble(), 4);
    return (quantity.isZero() ? gross.rounded(getPrecision())
                              : Money::quotient(gross, quantity, getPrecision()))
            .toDouble();
}

} // namespace

void StoredDocumentLoader::appendLines(const QList<QSqlRecord> &lines)
{
    const bool batch = !m_actions.interactiveMode();
    // Starts at two places and is shared by all the lines, so a later line with fewer places does
    // not lower what an earlier one required.
    int maxPlaces = 2;
    RowStore &positions = m_tab.positions();
    for (const QSqlRecord &line : lines) {
        // Called without table and number, so the positions carry no link to the rows they were
        // read from.
        const int row = appendStoredPosition(m_tab, line, batch, maxPlaces);
        // Both unit prices as stored (a line of no quantity keeps them too);
        // a line stored without its gross one derives it from its gross.
        double price = 0;
        if (!storedGrossUnitPrice(line, &price))
            price = grossOverQuantity(line);
        positions.setValue(row, QStringLiteral("BRUTTO_JEDN"), price);
    }
}

void StoredDocumentLoader::loadLines(const QString &table, const QString &numberColumn,
                                     const QString &number, LineColumns columns)
{
    const bool batch = !m_actions.interactiveMode();
    int maxPlaces = 2;
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be constants from the code; the number is bound. LP gives the lines their stored order.
    StoredRows lines(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP")
                             .arg(table, numberColumn),
                     number);
    RowStore &positions = m_tab.positions();
    // Every road shows the lines' descriptions: a save writes them back.
    while (lines.next()) {
        const QSqlRecord &line = lines.record();
        // Comes before the unit price is derived, so that in a batch any raise of the precision
        // for this line is made before grossOverQuantity rounds.
        const int row = appendStoredPosition(m_tab, line, batch, maxPlaces, table, number);
        if (columns.exportColumns) {
            for (const char *column : {"KODTARYFY", "KRAJ"}) {
                // A column the table lacks is skipped, so the position keeps its default there.
                if (line.indexOf(QLatin1String(column)) >= 0)
                    positions.setValue(row, QLatin1String(column),
                                       line.value(QLatin1String(column)).toString());
            }
        }
        // The gross unit price as stored: the line is computed again from it to what was
        // stored. A line stored without one derives it from its gross.
        double price = 0;
        if (!storedGrossUnitPrice(line, &price))
            price = grossOverQuantity(line);
        positions.setValue(row, QStringLiteral("BRUTTO_JEDN"), price);
    }
}
