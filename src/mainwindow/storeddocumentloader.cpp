/*
 * Puts a stored invoice back into the issuing tab by replaying its database row through the tab's
 * setters. loadSelected takes the number from the register grid and hands it to loadInvoice, which
 * starts a new document, reads the FAKTURY row, sets the header values in a deliberate order and
 * has loadLines append the positions before confirmItems runs. The statements go through
 * selectStored, which reports a failure by exception; loadInvoice turns that into a log entry and
 * a notice. In a batch the line precision follows the stored amounts.
 */
#include "storeddocumentloader.h"

#include "issuingactions.h"
#include "issuingtabcontroller.h"

#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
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
#include <stdexcept>

// A stored number as the process writes it: "12,345" for 12.345.
QString processNumberText(double value)
{
    // Works on four decimals and cuts from the right: 0.5 goes from "0.5000" to "0.5" and ends as
    // "0,5". For 100 the loop stops at "100.", so the zeros before the point survive and the
    // result is "100".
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
    // Has to be set before exec(). The caller can then only step forward with next() and cannot go
    // back to an earlier row.
    query.setForwardOnly(true);
    query.prepare(sql);
    // The number is bound, not pasted into the statement, so a quote or slash in it cannot change
    // the SQL.
    query.addBindValue(number);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    // The query is executed but still stands before its first row: next() must succeed before a
    // value is read.
    return query;
}

StoredDocumentLoader::StoredDocumentLoader(IssuingTabController &tab, IssuingActions &actions)
    : m_tab(tab)
    , m_actions(actions)
{
}

QString StoredDocumentLoader::selectedNumber(GridSelection &grid, const QString &numberColumn,
                                             bool interactive)
{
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
    // The fall-back to the first selected row is reached only after a count of 0 has returned
    // above. With rows 2 and 5 selected in a batch and row 5 current, row 5 is taken.
    const int row = model->currentRow() >= 0 ? model->currentRow() : grid.selectedRows().first();
    return model->value(row, numberColumn).toString();
}

bool StoredDocumentLoader::loadSelected(GridSelection &grid)
{
    const QString number = selectedNumber(grid, QStringLiteral("NR_FAKTURY"),
                                          m_actions.interactiveMode());
    // An empty number, whether after a notice or from an empty cell, ends here, and the issuing
    // tab is not touched.
    return !number.isEmpty() && loadInvoice(number);
}

bool StoredDocumentLoader::loadInvoice(const QString &number)
{
    const bool interactive = m_actions.interactiveMode();
    m_actions.setIssueDateLock(false);
    try {
        // The new document is started before the row is looked up, so it has already replaced the
        // former one when message 61 reports that the number is not stored.
        m_actions.newDocument();
        // From here the tab holds a stored document: nothing proposes a number.
        m_actions.setLoadedDocument(number);
        QSqlQuery header =
            selectStored(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"), number);
        if (!header.next()) {
            showMessage(61);
            return false;
        }
        const QSqlRecord row = header.record();
        // These readers turn NULL into an empty text, 0 or an invalid date without an error, so a
        // NULL in RODZAJ is handled as kind 0.
        const auto text = [&row](const char *column) {
            return row.value(QLatin1String(column)).toString();
        };
        const auto integer = [&row](const char *column) {
            return row.value(QLatin1String(column)).toInt();
        };
        const auto date = [&row](const char *column) {
            return row.value(QLatin1String(column)).toDate();
        };
        IdocumentItems &items = m_tab.items();
        const int kind = integer("RODZAJ");

        // The vendor is set only when its identifier is still found; otherwise loading goes on
        // without the setVendor call.
        if (Vendor::exists(text("ID_SPRZEDAWCY"), true))
            m_tab.setVendor(text("ID_SPRZEDAWCY"));
        // A receipt may have lost its purchaser: it loads without one, silently.
        if (Purchaser::exists(text("ID_KONTRAHENTA"), kind != 7))
            m_tab.setPurchaser(text("ID_KONTRAHENTA"));
        m_tab.setHeaderNumber(text("NR_FAKTURY"));
        m_tab.setHeaderKind(documentKindName(kind));
        items.types().kind = qint16(kind);
        items.setExemption(qint16(integer("TYP_ZWOLNIENIA")), text("PODSTAWA_ZWOLNIENIA"));
        // ITYP has two meanings, chosen by the kind: for kind 7 the value 1 turns on
        // printBuyerNip, for other kinds the same 1 is stored as the VAT procedure.
        if (kind == 7)
            items.types().printBuyerNip = integer("ITYP") == 1;
        else
            items.types().vatProcedure = qint16(integer("ITYP"));
        items.types().printLanguage = integer("JEZYK");
        m_tab.setRecipient(text("ID_ODBIORCY"));
        getPrintSettings()->miesiacDostawy = integer("MIES_SP") != 0;

        // Currency print options: -1 leaves the option as "Nowy" left it.
        currency &money = items.getCurrency();
        // Just an explicit -1 keeps the option. 0 switches it off, as does NULL, which integer()
        // reads as 0; other values switch it on.
        if (integer("PRZELICZ_WALUTE") != -1)
            money.setConvert(integer("PRZELICZ_WALUTE") != 0);
        if (integer("DRUKUJ_KURS") != -1)
            money.setPrintRate(integer("DRUKUJ_KURS") != 0);
        if (integer("DRUKUJ_TABELE") != -1)
            money.setPrintTable(integer("DRUKUJ_TABELE") != 0);
        // The rate is handed over as text with a decimal comma and at most four places: 4.25 goes
        // in as "4,25".
        m_tab.setCurrency(text("WALUTA"), processNumberText(row.value("KURS").toDouble()));
        // KURS is a rate per unit, whatever the table quotes the code for.
        money.setMultiplier(1);

        // Dates, payment, basis, place and the additional text.
        const QString form = text("FORMA_PL");
        QString term = text("TERMIN_PL");
        // The payment form and term run through their change handlers before the dates are set, so
        // whatever those do to the dates, the stored ones are written last.
        m_tab.paymentFormChanged(form);
        m_tab.paymentTermChanged(term);
        m_tab.setHeaderDates(date("DATA_WYST"), date("DATA_SP"), date("DATA_PL"));
        items.setCalculationBasis(isGrossBasis(text("LICZOD")) ? 1 : 0);
        m_tab.setPlaceOfIssue(text("MIEJSCE_WYST"));
        m_actions.setAdditionalText(text("DODATKOWYTEKST"));

        money.setTable(text("KURSZ"));
        money.setDate(text("KURS_DATA"));
        m_tab.setVendorSignature(text("IN_SPRZED"));
        m_tab.setPurchaserSignature(text("IN_NAB"), true);

        // Remarks: none, a picture ("Wczytano logo") or a text.
        const QString remarks = text("UWAGI");
        if (remarks.isEmpty()) {
            m_actions.documentSignature().remarksMode = 0;
        } else if (remarks == QLatin1String("Wczytano logo")) {
            QImage picture;
            // The format is recognised from the bytes themselves. Bytes that cannot be read leave
            // a null image, which is still passed on with mode 2.
            picture.loadFromData(row.value("UWAGI_OBRAZ").toByteArray());
            m_actions.showRemarksPicture(picture);
            m_actions.setRemarksMode(2);
        } else {
            m_actions.remarksTextChanged(remarks);
            m_actions.setRemarksMode(1);
        }

        loadLines(text("NR_FAKTURY"));
        m_tab.setPaidAmount(row.value("WPLACONO").toDouble());

        // A stored "Dzisiaj" of another day keeps its stored payment date.
        if (term.toLower() == QLatin1String("dzisiaj")
            && date("DATA_WYST") != currentDate())
            term = QStringLiteral("Wybierz datę");

        // The end of loading.
        m_tab.documentKindChanged(documentKindName(kind));
        // For a stored "Dzisiaj" of an earlier day the term is by now "Wybierz datę", and that is
        // what the handler gets here. A batch skips this step and stays with the term and dates
        // set above.
        if (interactive) {
            m_tab.paymentTermChanged(term);
            // The kind's handlers ran the stored term again; a chosen date is the stored one.
            if (m_tab.header().paymentDateEnabled)
                m_tab.paymentDatePicked(date("DATA_PL"));
        }
        // The earlier advances are set to 0 before confirmItems(), so that the confirmation does
        // not meet a sum from elsewhere.
        m_tab.setPreviousAdvances(0);
        m_tab.confirmItems();
    } catch (const std::exception &e) {
        // selectStored() wrote the database's message into the exception with toStdString(), which
        // gives UTF-8; reading it back as UTF-8 keeps the Polish letters.
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWczytajFaktureClick "
                                          "10070 ")
                           + QString::fromUtf8(e.what()));
        showNotice(16);
        return false;
    }
    return true;
}

int appendStoredPosition(IssuingTabController &tab, const QSqlRecord &line, bool raisePrecision,
                         int &places)
{
    // The names serve both as columns of the stored row and as columns of the positions, so a name
    // added here must exist under the same spelling in both. The list also decides the type: texts
    // are copied as strings, numbers as doubles.
    static const char *const texts[] = {"NAZWA", "VAT", "JM", "PKWIU", "KLASA", "OPIS"};
    static const char *const numbers[] = {"ILOSC", "NETTO", "NETTO_JEDN", "KWOTAVAT",
                                          "BRUTTO", "RABATPR"};
    RowStore &positions = tab.positions();
    const int row = positions.appendRow();
    positions.setValue(row, QStringLiteral("LP"), line.value("LP").toInt());
    for (const char *column : texts)
        positions.setValue(row, QLatin1String(column),
                           line.value(QLatin1String(column)).toString());
    for (const char *column : numbers)
        positions.setValue(row, QLatin1String(column),
                           line.value(QLatin1String(column)).toDouble());
    // processNumberText() drops trailing zeros, so its text shows the places an amount really
    // needs: 12.345 gives "12,345" with three, 12.50 gives "12,5" with one.
    if (raisePrecision)
        tab.raisePrecisionToValues(processNumberText(line.value("BRUTTO").toDouble()),
                                   processNumberText(line.value("NETTO").toDouble()),
                                   processNumberText(line.value("KWOTAVAT").toDouble()), places);
    // The stored discount counts as applied already.
    positions.setValue(row, QStringLiteral("RABATOLD"), line.value("RABATPR").toDouble());
    return row;
}

void StoredDocumentLoader::loadLines(const QString &number, const QString &table,
                                     const QString &numberColumn)
{
    const bool batch = !m_actions.interactiveMode();
    // Starts at two places and is carried through the lines of this call, so a later line with
    // fewer places still meets the largest count seen before it.
    int maxPlaces = 2;
    // Table and column names cannot be bound as values and are therefore put into the statement
    // text; they must come from code, not from input.
    QSqlQuery lines = selectStored(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP").arg(table, numberColumn),
        number);
    while (lines.next()) {
        const QSqlRecord line = lines.record();
        const int row = appendStoredPosition(m_tab, line, batch, maxPlaces);
        // The unit gross price is derived, not copied: a gross of 100 for a quantity of 3 gives
        // 33.33 at two places. The precision is read after appendStoredPosition(), which in a
        // batch may just have raised it.
        m_tab.positions().setValue(row, QStringLiteral("BRUTTO_JEDN"),
                                   roundTo(safeDivide(line.value("BRUTTO").toDouble(),
                                                      line.value("ILOSC").toDouble()),
                                           getPrecision()));
    }
}
