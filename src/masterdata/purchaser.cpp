/*
 * Implements the purchaser as a Party with its own bank, discount and payment columns. readColumns
 * and writeColumns translate between a row and the members and have to stay in step, while
 * differs() grades an edit by what it touches. Purchasers are read singly by load, or in bulk by
 * loadEach and loadEachNameAndAddress, which share the chunked query in loadEachOf and hand each
 * result to a callback. The remaining methods format the members for documents and display.
 */
#include "purchaser.h"

#include "partytexts.h"
#include "rowvalues.h"

#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/messages.h>
#include <frame/textconversions.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

namespace {

// One value for the whole program, not one per purchaser; it is empty until setDefault is called.
QString s_default;

} // namespace

Purchaser::Purchaser() : Party(kind()) {}

// Nearly all parameters are QStrings, so two exchanged arguments still compile; check the
// positions at every call. The first argument of Bank is left empty here, as it is in readColumns.
Purchaser::Purchaser(const QString &ident, const QString &nip, const Address &address,
                     const IdentityCard &identityCard, const QString &personName,
                     const QString &company, const QString &phone, const QString &fax,
                     const QString &email, const QString &regon, const QString &bankName,
                     const QString &accountNumber, double discount, const QString &comments,
                     const QString &registrationNumber, const QString &swift,
                     const QString &bankAddress, const QString &www, const QString &skype,
                     const QString &paymentForm, const QString &paymentTerm,
                     const QString &documentKind, const QString &currency,
                     const QString &pesel, const QString &email2, const QString &note,
                     const QString &defaultAccount, const QString &loadedIdent)
    : Party(kind(), ident, nip, address, identityCard, personName, company, phone, fax, email,
            regon, www, pesel, note, loadedIdent),
      m_bank(QString(), bankName, accountNumber, swift, bankAddress), m_skype(skype),
      m_comments(comments), m_registrationNumber(registrationNumber),
      m_paymentForm(paymentForm), m_paymentTerm(paymentTerm), m_documentKind(documentKind),
      m_currency(currency), m_email2(email2), m_defaultAccount(defaultAccount),
      m_discount(discount)
{
}

void Purchaser::clear()
{
    *this = Purchaser();
}

bool Purchaser::exists(const QString &ident, bool reportNotFound, const DbContext &context)
{
    return Party::exists(kind(), ident, reportNotFound, context);
}

bool Purchaser::isUsed(const QString &ident, const DbContext &context)
{
    return Party::isUsed(kind(), ident, context);
}

// Calls found once for each row read, in the order the database returns them, which need not be
// the order of idents. An identifier without a row gives no call and no error. The purchaser lives
// only during the call, so found must copy what it wants to keep. A false result can follow calls
// already made for earlier rows.
bool Purchaser::loadEach(const QStringList &idents,
                         const std::function<void(const Purchaser &)> &found,
                         const DbContext &context)
{
    return loadEachOf(idents, QStringLiteral("*"),
                      [&](const QSqlRecord &row) {
                          Purchaser purchaser;
                          purchaser.readRow(row, context);
                          found(purchaser);
                      },
                      context);
}

// The order is a contract with the enum in fromNameAndAddress, which picks the values by position.
// A column added or moved here must be added or moved there as well.
const QStringList &Purchaser::nameAndAddressColumns()
{
    // Only the columns of the party's name, tax number and address: the rest
    // of a purchaser's row is most of its reading.
    static const QStringList columns = {
            QStringLiteral("IDENT"),     QStringLiteral("NIP"),     QStringLiteral("NAZWISKO"),
            QStringLiteral("FIRMA"),     QStringLiteral("ULICA"),   QStringLiteral("NR_DOMU"),
            QStringLiteral("NR_LOKALU"), QStringLiteral("KOD"),     QStringLiteral("MIEJSCOWOSC"),
            QStringLiteral("KRAJ"),      QStringLiteral("COUNTRY_CODE")};
    return columns;
}

// Expects one value for each of the eleven columns. Everything else stays empty and the discount
// is 0, so the result serves for showing a name and address and must not be saved as a full
// purchaser: writeColumns would take the bank, payment and other columns from the empty members.
Purchaser Purchaser::fromNameAndAddress(const QStringList &values)
{
    // In the order of nameAndAddressColumns().
    enum { Ident, Nip, PersonName, Company, Street, House, Flat, PostCode, Town, Country, Code };
    const Address address(values.at(Street), values.at(House), values.at(Flat),
                          values.at(PostCode), values.at(Town), values.at(Country),
                          values.at(Code));
    return Purchaser(values.at(Ident), values.at(Nip), address, IdentityCard(),
                     values.at(PersonName), trimText(values.at(Company)), {}, {}, {}, {}, {}, {},
                     0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, values.at(Ident));
}

bool Purchaser::loadEachNameAndAddress(const QStringList &idents,
                                       const std::function<void(const Purchaser &)> &found,
                                       const DbContext &context)
{
    const QStringList &columns = nameAndAddressColumns();
    return loadEachOf(idents, columns.join(QLatin1String(", ")),
                      [&](const QSqlRecord &row) {
                          QStringList values;
                          // Collects the values in the order of the column list, on which
                          // fromNameAndAddress depends.
                          for (const QString &column : columns)
                              values << RowReader::text(row, column);
                          found(fromNameAndAddress(values));
                      },
                      context);
}

// Runs one prepared SELECT for each group of twenty identifiers and passes each row to read. The
// column text goes into the SQL as it stands, so it must come from code. An identifier repeated
// within one group yields its row once, but repeated in two groups it yields the row twice. The
// callback runs inside the try block, so a standard exception it throws also ends the reading and
// is reported as a failed load.
bool Purchaser::loadEachOf(const QStringList &idents, const QString &columns,
                           const std::function<void(const QSqlRecord &)> &read,
                           const DbContext &context)
{
    // The engine's cost of one IN list grows faster than its length (a month's
    // 270 purchasers cost 175 ms in one list, 30 ms in lists of twenty). Every
    // list has twenty places, the last one filled up with its last identifier
    // again, so that one statement is prepared and described for them all.
    const int chunk = 20;
    // Nothing to read counts as success, without touching the database. The filling-up below also
    // relies on this, since it needs a last identifier.
    if (idents.isEmpty())
        return true;
    try {
        if (!context.isOpen())
            throw std::runtime_error("Brak połączenia z bazą danych.");
        QSqlQuery query(context.database());
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE IDENT IN (%3)")
                                   .arg(columns, kind().table,
                                        QStringList(chunk, QStringLiteral("?"))
                                                .join(QLatin1Char(',')))))
            throw std::runtime_error(query.lastError().text().toStdString());
        // The driver describes the columns anew (a catalogue read in a transaction
        // of its own for each numeric column) at every record(): the rows are read
        // into one description.
        QSqlRecord row;
        bool described = false;
        for (qsizetype first = 0; first < idents.size(); first += chunk) {
            // With 45 identifiers there are three runs. The last binds numbers 40 to 44 (counted
            // from 0) and then number 44 fifteen more times, which adds no rows because IN matches
            // a row once.
            for (int i = 0; i < chunk; ++i)
                query.bindValue(i, idents.at(std::min(first + i, idents.size() - 1)));
            if (!query.exec())
                throw std::runtime_error(query.lastError().text().toStdString());
            if (!described) {
                row = query.record();
                described = true;
            }
            while (query.next()) {
                // The same record is overwritten for every row, so read must take its values
                // before it returns.
                for (int i = 0; i < row.count(); ++i)
                    row.setValue(i, query.value(i));
                read(row);
            }
            // next() returns false both at the end of the rows and on a failed fetch. Without this
            // test a list cut short by an error would pass as complete.
            if (query.lastError().isValid())
                throw std::runtime_error(query.lastError().text().toStdString());
        }
        return true;
    } catch (const std::exception &failure) {
        // The user sees the general message of the party kind, while the cause goes to the log.
        showMessage(kind().loadFailed);
        logPartyFailure(kind(), "load", QString::fromStdString(failure.what()));
        return false;
    }
}

bool Purchaser::load(const QString &ident, bool reportNotFound, const DbContext &context)
{
    return loadRow(ident, reportNotFound, context);
}

void Purchaser::readColumns(const QSqlRecord &row, const DbContext &)
{
    using namespace RowReader;
    // m_ident must already hold the row's identifier when this runs. The copy keeps the stored
    // key, so the row can still be found after m_ident has been edited.
    m_loadedIdent = m_ident;
    m_bank = Bank(QString(), text(row, QStringLiteral("BANK")),
                  text(row, QStringLiteral("NR_RKU3")), text(row, QStringLiteral("SWIFT")),
                  text(row, QStringLiteral("ADRES_BANKU")));
    // A discount of 100 or more is read as none: 99.5 stays 99.5, while 100 becomes 0. Saving the
    // purchaser afterwards writes that 0 back to RABAT.
    const double discount = number(row, QStringLiteral("RABAT"));
    m_discount = discount >= 100 ? 0 : discount;
    m_comments = text(row, QStringLiteral("UWAGI"));
    m_registrationNumber = text(row, QStringLiteral("NR_REJ"));
    m_skype = text(row, QStringLiteral("SKYPE"));
    m_paymentForm = text(row, QStringLiteral("FORMA"));
    m_paymentTerm = text(row, QStringLiteral("TERMIN"));
    m_documentKind = text(row, QStringLiteral("RODZAJ"));
    m_currency = text(row, QStringLiteral("WALUTA"));
    m_pesel = text(row, QStringLiteral("PESEL"));
    m_email2 = text(row, QStringLiteral("EMAIL2"));
    m_defaultAccount = text(row, QStringLiteral("DOMYSLNE_KONTO"));
}

// Pairs the DOMYSLNE_KONTO column, which writeColumns fills, with the table, key column and value
// of the account row it names.
QList<std::pair<QString, NamedRow>> Purchaser::namedRows() const
{
    return {{QStringLiteral("DOMYSLNE_KONTO"),
             NamedRow{QStringLiteral("KONTO_BANKOWE"), QStringLiteral("ID_BANKU"),
                      m_defaultAccount, 67}}};
}

void Purchaser::writeColumns(RowValues &row) const
{
    row.setText(QStringLiteral("BANK"), m_bank.getName());
    row.setText(QStringLiteral("NR_RKU3"), m_bank.getNumber());
    // Rounding happens only on the way to the row. differs() compares m_discount as it stands, so
    // a value with more digits than are stored can differ from its own saved copy.
    row.set(QStringLiteral("RABAT"), roundMoney(m_discount, 4));
    row.setText(QStringLiteral("UWAGI"), m_comments);
    row.setText(QStringLiteral("NR_REJ"), m_registrationNumber);
    row.setText(QStringLiteral("SWIFT"), m_bank.getSwift());
    row.setText(QStringLiteral("ADRES_BANKU"), m_bank.getAddress());
    row.setText(QStringLiteral("SKYPE"), m_skype);
    row.setText(QStringLiteral("FORMA"), m_paymentForm);
    row.setText(QStringLiteral("TERMIN"), m_paymentTerm);
    row.setText(QStringLiteral("RODZAJ"), m_documentKind);
    row.setText(QStringLiteral("WALUTA"), m_currency);
    row.setText(QStringLiteral("PESEL"), m_pesel);
    row.setText(QStringLiteral("EMAIL2"), m_email2);
    row.setText(QStringLiteral("DOMYSLNE_KONTO"), m_defaultAccount);
}

// Returns 0 for no change, 1 when the party's identity, contact, bank or register data changed,
// and 2 when only lesser data did. The order of the tests gives 1 precedence: a new phone number
// together with a new comment returns 1, the comment alone 2. A new member has to be added to one
// of the two groups, or editing it returns 0. The company is compared trimmed, so "ACME " equals
// "ACME".
int Purchaser::differs(const Purchaser &edited) const
{
    const int addressDiff = m_address.differs(edited.m_address);
    if (addressDiff == 1 || m_identityCard.differs(edited.m_identityCard)
        || m_ident != edited.m_ident || m_nip != edited.m_nip
        || m_personName != edited.m_personName
        || trimText(m_company) != trimText(edited.m_company) || m_phone != edited.m_phone
        || m_fax != edited.m_fax || m_email != edited.m_email || m_regon != edited.m_regon
        || !m_bank.equals(edited.m_bank) || m_registrationNumber != edited.m_registrationNumber
        || m_www != edited.m_www || m_pesel != edited.m_pesel
        || m_defaultAccount != edited.m_defaultAccount)
        return 1;
    // An address difference graded 2 must wait until the whole first group has been compared, or
    // it would hide a change that counts as 1.
    if (addressDiff == 2)
        return 2;
    if (m_skype != edited.m_skype || m_discount != edited.m_discount
        || m_comments != edited.m_comments || m_paymentForm != edited.m_paymentForm
        || m_paymentTerm != edited.m_paymentTerm || m_documentKind != edited.m_documentKind
        || m_currency != edited.m_currency || m_email2 != edited.m_email2
        || m_note != edited.m_note)
        return 2;
    return 0;
}

bool Purchaser::L_locate(const QString &ident, bool looseMatch, bool reportNotFound)
{
    return locate(kind(), ident, looseMatch, reportNotFound);
}

void Purchaser::setDefault(const QString &ident)
{
    // The identifier is taken as given, without checking that such a purchaser exists.
    s_default = ident;
}

QString Purchaser::getDefault()
{
    return s_default;
}

// Printed texts

QString Purchaser::getDocumentText(bool withSwift, int language) const
{
    // An empty identifier stands for no purchaser chosen, so not even the address is printed.
    if (m_ident.isEmpty())
        return QString();
    QString text = PartyTexts::documentText(textFields(), language);
    if (!m_registrationNumber.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("Nr rejestracyjny: ") + m_registrationNumber;
    }
    const QString bankName = m_bank.getName();
    // The bank name decides about the whole block: without it, the account number, SWIFT code and
    // bank address are left out even when they are filled in.
    if (!bankName.isEmpty()) {
        appendNewLine(text);
        text += bankName;
        // A short name shares its line with the account number: 16 characters still fit, while 17
        // move the number to the next line.
        text += bankName.size() <= 16 ? PartyTexts::separator : PartyTexts::lineBreak;
        text += Bank::formatAccountNumber(m_bank.getNumber());
        // With both a code and an address, the two share one line and the "SWIFT: " label is
        // dropped. When the code is empty or not wanted, the address is still printed, labelled
        // "Bank: ".
        if (withSwift && !m_bank.getSwift().isEmpty()) {
            appendNewLine(text);
            if (m_bank.getAddress().isEmpty())
                text += QStringLiteral("SWIFT: ") + m_bank.getSwift();
            else
                text += m_bank.getSwift() + PartyTexts::separator + m_bank.getAddress();
        } else if (!m_bank.getAddress().isEmpty()) {
            appendNewLine(text);
            text += QStringLiteral("Bank: ") + m_bank.getAddress();
        }
    }
    return text;
}

QString Purchaser::getPayerText() const
{
    QString text = QStringLiteral("Nazwa i adres wpłacającego:\r\n");
    // The company stands for the payer, and the person's name is used only when there is no
    // company. Unlike getDisplayName, this does not test the identifier, so the heading is
    // returned even for an empty purchaser.
    text += m_company.isEmpty() ? m_personName : m_company;
    appendNewLine(text);
    return text + m_address.getText(false);
}

QString Purchaser::getDisplayName() const
{
    if (m_ident.isEmpty())
        return QString();
    return m_company.isEmpty() ? m_personName : m_company;
}

QString Purchaser::getBankText(bool withSwift) const
{
    return m_bank.toText(withSwift);
}
