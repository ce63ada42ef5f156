/*
 * Turns a text order file into a new document in the issuing tab. Bytes are decoded to text, the
 * text is parsed into an OrderFile, and the VAT rates of its lines are checked and rewritten. The
 * tab is changed only after all of this has succeeded, so a refused file leaves its contents
 * alone. Errors travel inside the OrderFile as a line number and a reason, which importFile() logs
 * and shows. Seller and purchaser are looked up in the database while the order is applied.
 */
#include "orderfileimport.h"

#include <database/tformdatabase.h>
#include <documents/rowstore.h>
#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/textconversions.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/linevatrate.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace {

// importFile() writes the folder under this section and key and lastFolder() reads it back;
// renaming either loses the folder already stored.
const QString s_section = QStringLiteral("Tavrimo");
const QString s_folderKey = QStringLiteral("sciezka");

void logFailure(const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\moduly\\Tavrimo TavrimoOnClick ") + text);
}

// A number with "." or "," as the decimal separator.
bool parseNumber(QString text, double *value)
{
    // Dots become commas first, so "12.50" and "12,50" reach parseAmountText() as the same text.
    return parseAmountText(text.replace(QLatin1Char('.'), QLatin1Char(',')), value);
}

// An empty result stands alike for no database module, a failed query and no match; only the
// failed query is logged. ORDER BY makes the choice repeatable when several rows match. An empty
// nip would match every row that has a NIP, so callers must rule it out first, as apply() does.
QString firstIdentByNip(const char *table, const QString &nip)
{
    TFormDatabase *module = formDatabase();
    if (!module)
        return QString();
    QSqlQuery query(module->mainDatabase());
    // The table name comes from code only.
    query.prepare(QStringLiteral("SELECT FIRST 1 IDENT FROM %1 WHERE NIP STARTING WITH ? "
                                 "ORDER BY IDENT")
                          .arg(QLatin1String(table)));
    query.addBindValue(nip);
    if (!query.exec()) {
        logFailure(query.lastError().text());
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

QString decodeOrderFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // FF FE also begins the UTF-32 little-endian mark, so the encoding is determined from the
        // data and not assumed to be UTF-16.
        const auto encoding = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
        QString text = decoder.decode(bytes);
        // A mark left in front would become part of the seller's tax number, because trimmed()
        // does not remove it.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Ordering systems of today write UTF-8, often without a byte-order mark.
    return decodeOutsideText(bytes);
}

OrderFile parseOrderFile(const QString &text)
{
    OrderFile order;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    // value() gives an empty string for a line the file does not have, so a file shorter than
    // three lines still parses, with empty fields and no goods lines.
    order.sellerNip = lines.value(0).trimmed();
    order.purchaserNip = lines.value(1).trimmed();
    order.orderNumber = lines.value(2).trimmed();
    for (int index = 3; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        if (line.trimmed().isEmpty())
            continue;
        // Empty parts are kept, so field positions stay fixed: "Wkręt#10##2.5#23" gives five
        // fields with an empty unit. "Wkręt#10#szt#2.5#" also has five, so its empty last field
        // stays and goes to checkRates() as the VAT rate. Fields after the fifth are ignored.
        QStringList fields = line.split(QLatin1Char('#'));
        // "…#23#" ends its last field with a "#" as well.
        if (fields.size() > 5 && fields.last().isEmpty())
            fields.removeLast();
        OrderFileLine item;
        QString problem;
        if (fields.size() < 5)
            problem = QStringLiteral("za mało pól (potrzebne: nazwa#ilość#jm#cena netto#VAT)");
        else if (!parseNumber(fields.at(1).trimmed(), &item.quantity))
            problem = QStringLiteral("ilość \"%1\" nie jest liczbą").arg(fields.at(1));
        else if (!parseNumber(fields.at(3).trimmed(), &item.netUnitPrice))
            problem = QStringLiteral("cena \"%1\" nie jest liczbą").arg(fields.at(3));
        if (!problem.isEmpty()) {
            order.errorLine = index + 1;
            order.error = problem;
            order.lines.clear();
            return order;
        }
        item.name = fields.at(0);
        item.unit = fields.at(2);
        item.vat = fields.at(4);
        // Skipped empty lines still count here, so checkRates() can name the line as the user sees
        // it in the file.
        item.fileLine = index + 1;
        order.lines.append(item);
    }
    return order;
}

OrderFileImport::OrderFileImport(IssuingTabController &tab, IssuingActions &actions,
                                 IIniFile *ini)
    : m_tab(tab)
    , m_actions(actions)
    , m_ini(ini)
{
}

QString OrderFileImport::lastFolder() const
{
    return m_ini ? m_ini->getString(s_section, s_folderKey, QString()) : QString();
}

QString OrderFileImport::sellerByNip(const QString &nip)
{
    return firstIdentByNip("SPRZEDAWCY", nip);
}

QString OrderFileImport::purchaserByNip(const QString &nip)
{
    return firstIdentByNip("KONTRAHENCI", nip);
}

bool OrderFileImport::importFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logFailure(file.errorString());
        showMessageText(MessageType::Error,
                        QStringLiteral("Nie można odczytać pliku zamówienia %1: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    OrderFile order = parseOrderFile(decodeOrderFile(file.readAll()));
    // checkRates() runs only when parsing found no error, and fills the same error fields, so one
    // report below serves both cases.
    if (order.errorLine > 0 || !checkRates(order)) {
        logFailure(QStringLiteral("%1:%2 %3").arg(path).arg(order.errorLine).arg(order.error));
        QString reason = order.error;
        if (!reason.endsWith(QLatin1Char('.')))
            reason += QLatin1Char('.');
        showMessageText(MessageType::Error,
                        QStringLiteral("Błąd w linii %1 pliku zamówienia %2: %3\n"
                                       "Z tego pliku nie dodano nic.")
                                .arg(order.errorLine)
                                .arg(QFileInfo(path).fileName(), reason));
        return false;
    }
    apply(order);
    if (m_ini)
        m_ini->setString(s_section, s_folderKey,
                         QFileInfo(path).absolutePath() + QLatin1Char('/'));
    return true;
}

bool OrderFileImport::checkRates(OrderFile &order) const
{
    for (OrderFileLine &line : order.lines) {
        QString rate;
        QString refusal;
        if (!acceptLineVatRate(m_tab.edition(), line.vat, &rate, &refusal)) {
            // Number and reason are stored before clear(), which destroys the element that line
            // refers to; the loop must be left right after it.
            order.errorLine = line.fileLine;
            order.error = refusal;
            order.lines.clear();
            return false;
        }
        line.vat = rate;
    }
    return true;
}

// Expects an order that has passed checkRates(). An unknown seller or purchaser only brings a
// message, and the rest of the document is still filled in.
void OrderFileImport::apply(const OrderFile &order)
{
    // The file's document is computed from net: the tab's own basis is set aside with the
    // other own settings and comes back with "Nowy".
    m_actions.newDocumentMadeFromStored();
    m_tab.setCalculationBasis(0);
    if (!order.sellerNip.isEmpty()) {
        const QString ident = sellerByNip(order.sellerNip);
        if (ident.isEmpty())
            showMessage(74);
        else
            m_tab.setVendor(ident);
    }
    if (!order.purchaserNip.isEmpty()) {
        const QString ident = purchaserByNip(order.purchaserNip);
        if (ident.isEmpty())
            showMessage(78);
        else
            m_tab.setPurchaser(ident);
    }
    if (!order.orderNumber.isEmpty())
        m_tab.kindPanel().setOrderNumber(order.orderNumber);
    RowStore &positions = m_tab.positions();
    for (const OrderFileLine &line : order.lines) {
        const int row = positions.appendRow();
        // The row is already appended, so rowCount() is its own number counted from 1.
        positions.setValue(row, QStringLiteral("LP"), positions.rowCount());
        positions.setValue(row, QStringLiteral("NAZWA"), line.name);
        // A file's numbers are taken as the line's columns keep them.
        positions.setValue(row, QStringLiteral("ILOSC"), roundMoney(line.quantity, 4));
        positions.setValue(row, QStringLiteral("JM"), line.unit);
        positions.setValue(row, QStringLiteral("NETTO_JEDN"), roundMoney(line.netUnitPrice, 4));
        positions.setValue(row, QStringLiteral("VAT"), line.vat);
    }
    // Comes after the last row: the loop writes only the entered values and computes no line
    // totals.
    m_tab.confirmItems();
}
