#include "purchaser.h"

#include "masterlists.h"
#include "partytexts.h"
#include "rowvalues.h"

#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/textconversions.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString table = QStringLiteral("KONTRAHENCI");
const QString source = QStringLiteral("CommonCode\\classDb\\ClassPurchaser ");

enum Message {
    IdentifierEmpty = 44,
    SaveFailed = 71,
    NotFound = 78,
    LoadFailed = 80,
    IdentifierTaken = 81,
};

QString s_default;

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

} // namespace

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
    : m_bank(QString(), bankName, accountNumber, swift, bankAddress), m_address(address),
      m_identityCard(identityCard), m_ident(ident), m_loadedIdent(loadedIdent), m_nip(nip),
      m_personName(personName), m_company(company), m_phone(phone), m_fax(fax),
      m_email(email), m_regon(regon), m_www(www), m_skype(skype), m_pesel(pesel),
      m_note(note), m_comments(comments), m_registrationNumber(registrationNumber),
      m_paymentForm(paymentForm), m_paymentTerm(paymentTerm), m_documentKind(documentKind),
      m_currency(currency), m_email2(email2), m_defaultAccount(defaultAccount),
      m_discount(discount)
{
}

void Purchaser::clear()
{
    m_bank.clear();
    m_address.clear();
    m_identityCard.clear();
    for (QString *text : {&m_ident, &m_loadedIdent, &m_nip, &m_personName, &m_company,
                          &m_phone, &m_fax, &m_email, &m_regon, &m_www, &m_skype, &m_pesel,
                          &m_note, &m_comments, &m_registrationNumber, &m_paymentForm,
                          &m_paymentTerm, &m_documentKind, &m_currency, &m_email2,
                          &m_defaultAccount})
        text->clear();
    m_discount = 0;
    m_visible = true;
}

bool Purchaser::exists(const QString &ident, bool reportNotFound, const DbContext &context)
{
    if (ident.isEmpty())
        return false;
    QString error;
    const bool found = context.hasRow(
        QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE IDENT = ?"), {ident}, &error);
    if (!error.isEmpty())
        logFailure("Purchaser::exists", error);
    if (!found && reportNotFound)
        showMessage(NotFound);
    return found;
}

bool Purchaser::load(const QString &ident, bool reportNotFound, const DbContext &context)
{
    if (!exists(ident, reportNotFound, context)) {
        clear();
        return false;
    }
    try {
        QSqlQuery query;
        QString error;
        if (!context.exec(query, QStringLiteral("SELECT * FROM KONTRAHENCI WHERE IDENT = ?"),
                          {ident}, &error))
            throw std::runtime_error(error.toStdString());
        if (!query.next())
            throw std::runtime_error("the purchaser is gone");
        const QSqlRecord row = query.record();
        using namespace RowReader;
        m_address.load(row, false);
        m_identityCard.load(row);
        m_ident = text(row, QStringLiteral("IDENT"));
        m_loadedIdent = m_ident;
        m_nip = text(row, QStringLiteral("NIP"));
        m_personName = text(row, QStringLiteral("NAZWISKO"));
        m_company = trimText(text(row, QStringLiteral("FIRMA")));
        m_phone = text(row, QStringLiteral("TELEFON"));
        m_fax = text(row, QStringLiteral("FAKS"));
        m_email = text(row, QStringLiteral("EMAIL"));
        m_regon = text(row, QStringLiteral("REGON"));
        m_bank = Bank(QString(), text(row, QStringLiteral("BANK")),
                      text(row, QStringLiteral("NR_RKU3")), text(row, QStringLiteral("SWIFT")),
                      text(row, QStringLiteral("ADRES_BANKU")));
        const double discount = number(row, QStringLiteral("RABAT"));
        m_discount = discount >= 100 ? 0 : discount;
        m_comments = text(row, QStringLiteral("UWAGI"));
        m_registrationNumber = text(row, QStringLiteral("NR_REJ"));
        m_www = text(row, QStringLiteral("WWW"));
        m_skype = text(row, QStringLiteral("SKYPE"));
        m_paymentForm = text(row, QStringLiteral("FORMA"));
        m_paymentTerm = text(row, QStringLiteral("TERMIN"));
        m_documentKind = text(row, QStringLiteral("RODZAJ"));
        m_currency = text(row, QStringLiteral("WALUTA"));
        m_pesel = text(row, QStringLiteral("PESEL"));
        m_email2 = text(row, QStringLiteral("EMAIL2"));
        m_note = text(row, QStringLiteral("NOTATKA"));
        m_defaultAccount = text(row, QStringLiteral("DOMYSLNE_KONTO"));
        m_visible = flag(row, QStringLiteral("WIDOCZNY"));
        return true;
    } catch (const std::exception &failure) {
        showMessage(LoadFailed);
        logFailure("Purchaser::load", QString::fromStdString(failure.what()));
        clear();
        return false;
    }
}

bool Purchaser::save(int mode, const DbContext &context)
{
    if (m_ident.isEmpty()) {
        showMessage(IdentifierEmpty);
        return false;
    }
    return m_loadedIdent.isEmpty() ? insert(context) : update(mode, context);
}

bool Purchaser::insert(const DbContext &context)
{
    if (exists(m_ident, false, context)) {
        showMessage(IdentifierTaken);
        return false;
    }
    return post(true, context);
}

bool Purchaser::update(int mode, const DbContext &context)
{
    if (m_ident != m_loadedIdent && exists(m_ident, false, context)) {
        showMessage(IdentifierTaken);
        return false;
    }
    if (mode == 1 && isUsed(m_loadedIdent, context))
        return updateVersioned(context);
    if (m_ident != m_loadedIdent)
        return updateRenamed(context);
    return updateInPlace(context);
}

bool Purchaser::updateInPlace(const DbContext &context)
{
    if (!exists(m_loadedIdent, false, context)) {
        // Removed meanwhile: write into no other row.
        showMessage(NotFound);
        return false;
    }
    return post(false, context);
}

bool Purchaser::post(bool inserting, const DbContext &context)
{
    QString error;
    try {
        RowValues row;
        m_address.post(row, false);
        m_identityCard.post(row);
        row.setText(QStringLiteral("IDENT"), m_ident);
        row.setText(QStringLiteral("NIP"), m_nip);
        row.setText(QStringLiteral("NAZWISKO"), m_personName);
        row.setText(QStringLiteral("FIRMA"), m_company);
        row.setText(QStringLiteral("TELEFON"), m_phone);
        row.setText(QStringLiteral("FAKS"), m_fax);
        row.setText(QStringLiteral("EMAIL"), m_email);
        row.setText(QStringLiteral("REGON"), m_regon);
        row.setText(QStringLiteral("BANK"), m_bank.getName());
        row.setText(QStringLiteral("NR_RKU3"), m_bank.getNumber());
        row.set(QStringLiteral("RABAT"), roundTo(m_discount, 4));
        row.setText(QStringLiteral("UWAGI"), m_comments);
        row.setText(QStringLiteral("NR_REJ"), m_registrationNumber);
        row.setText(QStringLiteral("SWIFT"), m_bank.getSwift());
        row.setText(QStringLiteral("ADRES_BANKU"), m_bank.getAddress());
        row.setText(QStringLiteral("WWW"), m_www);
        row.setText(QStringLiteral("SKYPE"), m_skype);
        row.setText(QStringLiteral("FORMA"), m_paymentForm);
        row.setText(QStringLiteral("TERMIN"), m_paymentTerm);
        row.setText(QStringLiteral("RODZAJ"), m_documentKind);
        row.setText(QStringLiteral("WALUTA"), m_currency);
        row.setText(QStringLiteral("PESEL"), m_pesel);
        row.setText(QStringLiteral("EMAIL2"), m_email2);
        row.setText(QStringLiteral("NOTATKA"), m_note);
        row.setText(QStringLiteral("DOMYSLNE_KONTO"), m_defaultAccount);
        row.setFlag(QStringLiteral("WIDOCZNY"), m_visible);
        bool written = false;
        if (inserting) {
            row.set(QStringLiteral("USUNIETY"), 0);
            written = context.exec(row.insertSql(table), row.values(), &error);
        } else {
            QVariantList values = row.values();
            values.append(m_loadedIdent);
            int changed = 0;
            written = context.exec(row.updateSql(table, QStringLiteral("IDENT")), values, &error,
                                   &changed)
                      && changed == 1;
            if (written == false && error.isEmpty())
                error = QStringLiteral("the purchaser row is gone");
        }
        if (!written)
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception &failure) {
        logFailure("Purchaser::post", QString::fromStdString(failure.what()));
        showMessage(SaveFailed);
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Purchasers, m_ident);
    return true;
}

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
    switch (MasterLists::locate(MasterLists::Purchasers, ident, looseMatch)) {
    case MasterLists::LocateResult::Found:
        return true;
    case MasterLists::LocateResult::NotFound:
        if (reportNotFound)
            showMessage(NotFound);
        return false;
    case MasterLists::LocateResult::Failed:
        break;
    }
    showMessage(NotFound);
    logFailure("Purchaser::L_locate", QStringLiteral("the purchaser list is not open"));
    return false;
}

void Purchaser::setDefault(const QString &ident)
{
    s_default = ident;
}

QString Purchaser::getDefault()
{
    return s_default;
}

// Printed texts

namespace {

PartyTexts::Fields fieldsOf(const Purchaser &purchaser)
{
    PartyTexts::Fields fields;
    fields.address = purchaser.getAddress();
    fields.identityCard = purchaser.getIdentityCard();
    fields.nip = purchaser.getNip();
    fields.regon = purchaser.getRegon();
    fields.pesel = purchaser.getPesel();
    fields.phone = purchaser.getPhone();
    fields.fax = purchaser.getFax();
    fields.email = purchaser.getEmail();
    fields.www = purchaser.getWww();
    return fields;
}

} // namespace

QString Purchaser::getDocumentText(bool withSwift, int language) const
{
    if (m_ident.isEmpty())
        return QString();
    QString text = PartyTexts::documentText(fieldsOf(*this), language);
    if (!m_registrationNumber.isEmpty()) {
        appendNewLine(text);
        text += QStringLiteral("Nr rejestracyjny: ") + m_registrationNumber;
    }
    const QString bankName = m_bank.getName();
    if (!bankName.isEmpty()) {
        appendNewLine(text);
        text += bankName;
        text += bankName.size() <= 16 ? PartyTexts::separator : PartyTexts::lineBreak;
        text += Bank::formatAccountNumber(m_bank.getNumber());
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

QString Purchaser::getForeignDetailsText(int mode) const
{
    return PartyTexts::foreignDetailsText(fieldsOf(*this), mode);
}

QString Purchaser::getPayerText() const
{
    QString text = QStringLiteral("Nazwa i adres wpłacającego:\r\n");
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

QString Purchaser::getNameAndAddress() const
{
    return m_company + QStringLiteral(", ") + m_address.getText(false);
}

QString Purchaser::getBankText(bool withSwift) const
{
    return m_bank.toText(withSwift);
}

void Purchaser::fillEnvelopePerson(Envelope::Person &person) const
{
    person.company = m_company;
    person.personName = m_personName;
    person.streetLine = m_address.getStreetLine();
    person.postCode = m_address.getPostCode();
    person.town = m_address.getTown(false);
    person.country = m_address.getCountry();
}
