/*
 * Maps a seller to and from its row in SPRZEDAWCY and derives mail, bank, envelope and print data
 * from it. readColumns and writeColumns are the two directions for the seller's own columns and
 * must name the same ones. storeChecked runs ahead of the plain store: it refuses a seller without
 * a numbering scheme and creates the standard scheme when the database lacks it. differs grades a
 * change, and setNumeration passes that grade on as the save mode. The default seller's identifier
 * is shared by the whole process.
 */
#include "vendor.h"

#include "masterlists.h"
#include "partytexts.h"
#include "rowvalues.h"
#include "writescope.h"

#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/mailservicesenderdata.h>
#include <frame/messages.h>
#include <frame/textconversions.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMetaType>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassVendor ");
const QString zloty = QStringLiteral("zł");

// These numbers go to showMessage as they are, so a changed value brings up a different message.
enum Message { PictureUnreadable = 28, NumerationEmpty = 52, SaveFailed = 71 };

// One value for the whole process, held in memory only and empty until setDefault is called.
QString s_default;

// Joins the parts into one line, for example "CommonCode\classDb\ClassVendor Vendor::load the
// column LOGO cannot be read".
void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

// A null image gives an empty array, which writeColumns stores as NULL.
QByteArray bitmapOf(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// PESEL is kept as a number: "01234567890" is stored as 1234567890.
QVariant peselValue(const QString &pesel)
{
    // An empty text becomes a typed NULL, which peselText turns back into an empty text.
    if (pesel.isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    // Surrounding spaces are dropped and a decimal comma is read as a point. The cast below cuts
    // off a fraction, so "12,7" would become 12.
    QString text = trimText(pesel);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok);
    // The range is checked before the cast, because converting a double outside the range of
    // qint64 is undefined. The exception leaves through writeColumns, so callers of a save have to
    // expect it.
    if (!ok || number >= 9.2e18 || number <= -9.2e18)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value").arg(pesel).toStdString());
    return QVariant(qint64(number));
}

// Restores the leading zeros the number lost: 1234567890 has ten digits and comes back as
// "01234567890". NULL stays an empty text instead of eleven zeros.
QString peselText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    return QString::number(value.toLongLong()).rightJustified(11, QLatin1Char('0'));
}

} // namespace

Vendor::Vendor() : Party(kind()) {}

// Subjects and texts alternate in the parameter list but are kept in two arrays, where index 0
// holds number 1. The images are turned into BMP bytes here, so the object holds no QImage.
Vendor::Vendor(const QString &ident, const QString &numerationId, const QString &nip,
               const Address &address, const IdentityCard &identityCard,
               const QString &personName, const QString &personName2,
               const QString &personName3, const QString &personName4, const QString &company,
               const QString &phone, const QString &fax, const QString &email,
               const QString &regon, const QString &www, const QString &pesel,
               const QString &smtpServer, int smtpPort, const QImage &logo, bool logoPrinted,
               const QImage &signature, bool signaturePrinted, bool backgroundPrinted,
               const QString &senderName, const QString &mailSubject1,
               const QString &mailText1, const QString &mailSubject2,
               const QString &mailText2, const QString &mailSubject3,
               const QString &mailText3, const QString &mailSubject4,
               const QString &mailText4, bool foreignAccountAuto, const Bank &mainBank,
               const Bank &foreignBank, bool twoAccounts, const QString &defaultDocumentKind,
               const QString &note, const QString &loadedIdent)
    : Party(kind(), ident, nip, address, identityCard, personName, company, phone, fax, email,
            regon, www, pesel, note, loadedIdent),
      m_mainBank(mainBank), m_foreignBank(foreignBank), m_numerationId(numerationId),
      m_personName2(personName2), m_personName3(personName3), m_personName4(personName4),
      m_smtpServer(smtpServer), m_senderName(senderName),
      m_mailTexts{mailText1, mailText2, mailText3, mailText4},
      m_mailSubjects{mailSubject1, mailSubject2, mailSubject3, mailSubject4},
      m_defaultDocumentKind(defaultDocumentKind), m_logo(bitmapOf(logo)),
      m_signature(bitmapOf(signature)), m_smtpPort(smtpPort), m_logoPrinted(logoPrinted),
      m_signaturePrinted(signaturePrinted), m_backgroundPrinted(backgroundPrinted),
      m_foreignAccountAuto(foreignAccountAuto), m_twoAccounts(twoAccounts)
{
}

// Resets all fields except the two pictures, which are put aside first because the assignment
// would empty them.
void Vendor::clear()
{
    const QByteArray logo = m_logo;
    const QByteArray signature = m_signature;
    *this = Vendor();
    m_logo = logo;
    m_signature = signature;
}

bool Vendor::exists(const QString &ident, bool report, const DbContext &context)
{
    return Party::exists(kind(), ident, report, context);
}

bool Vendor::isUsed(const QString &ident, const DbContext &context)
{
    return Party::isUsed(kind(), ident, context);
}

bool Vendor::load(const QString &ident, bool report, const DbContext &context)
{
    return loadRow(ident, report, context);
}

// Takes over the columns a seller has beyond the common ones. m_ident must already name this row,
// since clearing an unreadable picture uses it as the key.
void Vendor::readColumns(const QSqlRecord &row, const DbContext &context)
{
    using namespace RowReader;
    m_numerationId = text(row, QStringLiteral("ID_NUMERACJI"));
    m_personName2 = text(row, QStringLiteral("NAZWISKO2"));
    m_personName3 = text(row, QStringLiteral("NAZWISKO3"));
    m_personName4 = text(row, QStringLiteral("NAZWISKO4"));
    m_pesel = peselText(value(row, QStringLiteral("PESEL")));
    m_smtpServer = text(row, QStringLiteral("SERWER"));
    m_smtpPort = integer(row, QStringLiteral("PORT"));
    m_senderName = text(row, QStringLiteral("MNADAWCA"));
    // The columns are numbered from 1 and the arrays from 0: MTRESC1 goes to index 0, MTRESC4 to
    // index 3.
    for (int i = 0; i < 4; ++i) {
        m_mailTexts[i] = text(row, QStringLiteral("MTRESC%1").arg(i + 1));
        m_mailSubjects[i] = text(row, QStringLiteral("MTEMAT%1").arg(i + 1));
    }
    m_defaultDocumentKind = text(row, QStringLiteral("DOMYSLNY_DOKUMENT"));
    m_foreignAccountAuto = flag(row, QStringLiteral("KONTOW"));
    // A failed read of an account fails the seller's load (told once there).
    m_mainBank.read(text(row, QStringLiteral("ID_BANK_POD")), context);
    m_foreignBank.read(text(row, QStringLiteral("ID_BANK_ZAG")), context);
    m_twoAccounts = flag(row, QStringLiteral("DWA_KONTA"));
    m_logoPrinted = flag(row, QStringLiteral("D_LOGO"));
    m_signaturePrinted = flag(row, QStringLiteral("D_PODPIS"));
    m_backgroundPrinted = flag(row, QStringLiteral("D_TLO"));

    // A picture that cannot be read is dropped; the rest of the seller loads.
    const struct {
        const char *column;
        QByteArray *picture;
    } pictures[] = {{"LOGO", &m_logo}, {"PODPIS", &m_signature}};
    for (const auto &picture : pictures) {
        const QString column = QLatin1String(picture.column);
        const int index = row.indexOf(column);
        const QVariant bytes = index < 0 ? QVariant() : row.value(index);
        // NULL is no failure and just means no picture. A missing column or a value that does not
        // convert to bytes is one: the picture is emptied in memory, cleared in the row, shown to
        // the user and logged, and the loop goes on to the next.
        if (index < 0 || (!bytes.isNull() && !bytes.canConvert<QByteArray>())) {
            picture.picture->clear();
            clearImage(m_ident, column, context);
            showMessage(PictureUnreadable);
            logFailure("Vendor::load",
                       QStringLiteral("the column %1 cannot be read").arg(column));
            continue;
        }
        *picture.picture = bytes.isNull() ? QByteArray() : bytes.toByteArray();
    }
}

// A column name cannot be bound as a parameter, so each accepted name has its own fixed statement.
// Names are compared without regard to case, and an unknown one answers false without touching the
// database.
bool Vendor::clearImage(const QString &ident, const QString &column, const DbContext &context)
{
    QString statement;
    if (column.compare(QLatin1String("LOGO"), Qt::CaseInsensitive) == 0)
        statement = QStringLiteral("UPDATE SPRZEDAWCY SET LOGO = NULL WHERE IDENT = ?");
    else if (column.compare(QLatin1String("PODPIS"), Qt::CaseInsensitive) == 0)
        statement = QStringLiteral("UPDATE SPRZEDAWCY SET PODPIS = NULL WHERE IDENT = ?");
    else
        return false;
    QString error;
    if (!context.exec(statement, {ident}, &error)) {
        logFailure("Vendor::clearImage", error);
        return false;
    }
    return true;
}

// Lists the rows of other tables this seller points to: its column first, then the table, key
// column and identifier looked for there. Both accounts refer to KONTO_BANKOWE, hence the shared
// helper.
QList<std::pair<QString, NamedRow>> Vendor::namedRows() const
{
    const auto account = [](const QString &id) {
        return NamedRow{QStringLiteral("KONTO_BANKOWE"), QStringLiteral("ID_BANKU"), id, 67};
    };
    return {{QStringLiteral("ID_NUMERACJI"),
             NamedRow{QStringLiteral("NUMERACJE"), QStringLiteral("ID_NUMERACJI"),
                      m_numerationId, 90}},
            {QStringLiteral("ID_BANK_POD"), account(m_mainBank.getId())},
            {QStringLiteral("ID_BANK_ZAG"), account(m_foreignBank.getId())}};
}

// A seller needs a numbering scheme. Only the standard one may be created on the way; with any
// other name the store runs directly.
bool Vendor::storeChecked(int mode, const DbContext &context)
{
    if (m_numerationId.isEmpty()) {
        showMessage(NumerationEmpty);
        return false;
    }
    if (m_numerationId == standardNumeration())
        return saveWithStandardNumeration(mode, context);
    return store(mode, context);
}

// A fresh database has no numbering scheme yet: the first seller brings the
// one it names.
bool Vendor::saveWithStandardNumeration(int mode, const DbContext &context)
{
    QString error;
    if (context.hasRow(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE "
                                      "WHERE ID_NUMERACJI = ?"),
                       {standardNumeration()}, &error))
        return store(mode, context);
    WriteScope scope(context);
    // The inner steps get a context of their own on the same database, so that their writes belong
    // to the scope opened above.
    const DbContext joined(context.database(), true);
    if (!scope.isActive() || !ensureStandardNumeration(joined, &error)) {
        logFailure("Vendor::save", error.isEmpty() ? scope.errorText() : error);
        showMessage(SaveFailed);
        return false;
    }
    // Returning here skips the commit, so the new scheme is not committed without its seller.
    if (!store(mode, joined))
        return false;
    if (!scope.commit()) {
        logFailure("Vendor::save", scope.errorText());
        showMessage(SaveFailed);
        return false;
    }
    // The list is reopened only after the commit. Within a caller's transaction it is left alone,
    // as the caller has yet to decide whether the rows stay.
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Sellers, m_ident);
    return true;
}

// The counterpart of readColumns: a column added to one belongs in the other. It can throw,
// because peselValue rejects a text that is not a number.
void Vendor::writeColumns(RowValues &row) const
{
    row.setText(QStringLiteral("ID_NUMERACJI"), m_numerationId);
    row.setText(QStringLiteral("NAZWISKO2"), m_personName2);
    row.setText(QStringLiteral("NAZWISKO3"), m_personName3);
    row.setText(QStringLiteral("NAZWISKO4"), m_personName4);
    row.set(QStringLiteral("PESEL"), peselValue(m_pesel));
    row.set(QStringLiteral("PORT"), m_smtpPort);
    row.setFlag(QStringLiteral("D_LOGO"), m_logoPrinted);
    row.setFlag(QStringLiteral("D_PODPIS"), m_signaturePrinted);
    row.setFlag(QStringLiteral("D_TLO"), m_backgroundPrinted);
    row.setFlag(QStringLiteral("KONTOW"), m_foreignAccountAuto);
    row.setFlag(QStringLiteral("DWA_KONTA"), m_twoAccounts);
    row.setText(QStringLiteral("DOMYSLNY_DOKUMENT"), m_defaultDocumentKind);
    row.setText(QStringLiteral("SERWER"), m_smtpServer);
    row.setText(QStringLiteral("MNADAWCA"), m_senderName);
    for (int i = 0; i < 4; ++i)
        row.setText(QStringLiteral("MTRESC%1").arg(i + 1), m_mailTexts[i]);
    for (int i = 0; i < 4; ++i)
        row.setText(QStringLiteral("MTEMAT%1").arg(i + 1), m_mailSubjects[i]);
    row.setText(QStringLiteral("ID_BANK_POD"), m_mainBank.getId());
    row.setText(QStringLiteral("ID_BANK_ZAG"), m_foreignBank.getId());
    // An empty picture is written as a typed NULL, not as zero bytes, and readColumns turns it
    // back into an empty array.
    row.set(QStringLiteral("LOGO"), m_logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                                     : QVariant(m_logo));
    row.set(QStringLiteral("PODPIS"), m_signature.isEmpty()
                                          ? QVariant(QMetaType(QMetaType::QByteArray))
                                          : QVariant(m_signature));
}

// Grades the difference: 1 if a field of the first group differs, 2 if only fields of the second
// group do, 0 if none of the compared ones does. The first group is tested first and wins: a new
// phone number and a new e-mail together give 1, the e-mail alone gives 2. Moving a field between
// the groups changes the mode setNumeration saves with. The company name is compared without
// surrounding spaces.
int Vendor::differs(const Vendor &other) const
{
    // The address has grades of its own, so its result is kept and serves both tests below.
    const int addressDiff = m_address.differs(other.m_address);
    if (addressDiff == 1 || m_identityCard.differs(other.m_identityCard)
        || m_ident != other.m_ident || m_nip != other.m_nip
        || trimText(m_company) != trimText(other.m_company) || m_phone != other.m_phone
        || m_fax != other.m_fax || m_regon != other.m_regon || m_www != other.m_www
        || m_pesel != other.m_pesel || m_logoPrinted != other.m_logoPrinted
        || m_signaturePrinted != other.m_signaturePrinted
        || m_foreignAccountAuto != other.m_foreignAccountAuto
        || m_twoAccounts != other.m_twoAccounts || !m_mainBank.equals(other.m_mainBank)
        || !m_foreignBank.equals(other.m_foreignBank))
        return 1;
    if (addressDiff == 2 || m_numerationId != other.m_numerationId
        || m_senderName != other.m_senderName || m_email != other.m_email
        || m_smtpServer != other.m_smtpServer || m_personName != other.m_personName
        || m_personName2 != other.m_personName2 || m_personName3 != other.m_personName3
        || m_personName4 != other.m_personName4
        || m_backgroundPrinted != other.m_backgroundPrinted
        || m_smtpPort != other.m_smtpPort
        || m_defaultDocumentKind != other.m_defaultDocumentKind || m_note != other.m_note)
        return 2;
    for (int i = 0; i < 4; ++i) {
        if (m_mailTexts[i] != other.m_mailTexts[i] || m_mailSubjects[i] != other.m_mailSubjects[i])
            return 2;
    }
    return 0;
}

bool Vendor::L_locate(const QString &ident, bool partial, bool report)
{
    return locate(kind(), ident, partial, report);
}

// Works on a copy, so the seller passed in stays as read. Only the scheme can differ, which makes
// the mode 2, or 0 when it is already the wanted one; then nothing is saved and the answer is
// true.
bool Vendor::setNumeration(const Vendor &read, const QString &numerationId,
                           const DbContext &context)
{
    Vendor edited(read);
    edited.m_numerationId = numerationId;
    // The copy is tied to the row it was read from, so that the save updates that seller.
    edited.m_loadedIdent = read.m_ident;
    const int mode = read.differs(edited);
    return mode == 0 || edited.save(mode, read, context);
}

void Vendor::setDefault(const QString &ident)
{
    s_default = ident;
}

QString Vendor::getDefault()
{
    return s_default;
}

bool Vendor::hasRequiredData() const
{
    return !m_nip.isEmpty() && !m_company.isEmpty() && !m_address.getTown(false).isEmpty();
}

// Templates count from 0, so number 0 takes MTEMAT1 and MTRESC1. A number outside 0 to 3 clears
// subject and text, so nothing is left over from an earlier use of data; the sender and server are
// filled in either way.
void Vendor::fillMailSenderData(MailServiceSenderData &data, int templateNumber) const
{
    data.senderEmail = m_email;
    data.senderName = m_senderName;
    data.smtpServer = m_smtpServer;
    data.port = quint16(m_smtpPort);
    if (templateNumber >= 0 && templateNumber < 4) {
        data.subject = m_mailSubjects[templateNumber];
        data.text = m_mailTexts[templateNumber];
    } else {
        data.subject.clear();
        data.text.clear();
    }
}

// Printed texts

QString Vendor::getDocumentText(int language) const
{
    return PartyTexts::documentText(textFields(), language);
}

QString Vendor::getIssuerText() const
{
    QString text = QStringLiteral("Nazwa i adres wystawcy:\r\n") + getDisplayName();
    appendNewLine(text);
    return text + m_address.getText(false);
}

// A seller without a company name appears under the person's name.
QString Vendor::getDisplayName() const
{
    return m_company.isEmpty() ? m_personName : m_company;
}

// The foreign account is chosen only when the automatic switch is on and the currency is not
// exactly "zł". With it on, "EUR" gives the foreign account and "zł" the main one; with it off,
// the main account serves every currency.
Bank Vendor::getBankForCurrency(const QString &currency) const
{
    return m_foreignAccountAuto && currency != zloty ? m_foreignBank : m_mainBank;
}

// Two texts come back only if both accounts are wanted and set and the switch has not picked the
// foreign one. With both set and the switch on, "zł" gives two texts, while "EUR" gives the
// foreign account and an empty second text.
QPair<QString, QString> Vendor::getAccountTexts(const QString &currency, bool withSwift) const
{
    if (m_twoAccounts && !m_mainBank.getId().isEmpty() && !m_foreignBank.getId().isEmpty()
        && (currency == zloty || !m_foreignAccountAuto))
        return {m_mainBank.toText(withSwift), m_foreignBank.toText(withSwift)};
    return {getBankForCurrency(currency).toText(withSwift), QString()};
}

void Vendor::fillEnvelopeSender(Envelope::Sender &sender) const
{
    fillEnvelopePerson(sender);
    // When the logo is not to be printed, sender.logo keeps what it held before.
    if (m_logoPrinted)
        sender.logo = m_logo;
}

// Answers an empty path unless the file lies directly in the data folder. The folder is joined
// without a separator, so dataFolder() has to end with one: "C:/data" would give
// "C:/databg_x.bmp", whose folder is "C:/", and the comparison below would reject it.
QString Vendor::backgroundFilePath(const QString &ident)
{
    const QString folder = getConfiguration()->dataFolder();
    const QString path = folder + QStringLiteral("bg_") + sanitizeFileName(ident)
                         + QStringLiteral(".bmp");
    // Both sides are made absolute and cleaned first, so a trailing slash or a ".." does not upset
    // the comparison.
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (file.absolutePath() != cleanFolder)
        return QString();
    return path;
}

// Empty when there is no such file. Only a report heeds the print switch, and it gets the path
// escaped and quoted for the report's text; other callers get the plain path even when printing is
// off.
QString Vendor::getBackgroundPath(bool forReport) const
{
    const QString path = backgroundFilePath(m_ident);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    if (!forReport)
        return path;
    return m_backgroundPrinted ? quoteReportText(escapeBackslashes(path)) : QString();
}
