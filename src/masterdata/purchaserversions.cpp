// The purchaser's document usage test, versioned update and identifier
// cascade.
#include "purchaser.h"

#include "group.h"
#include "masterlists.h"
#include "partyversions.h"
#include "writescope.h"

#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>


using PartyVersions::PartyColumn;

namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassPurchaser ");

enum Message { SaveFailed = 71, NotFound = 78 };

const int billsEdition = 1;

void logFailure(const char *operation, const QString &text)
{
    getLogging().error(source + QLatin1String(operation) + QLatin1Char(' ') + text);
}

int edition()
{
    IConfiguration *configuration = getConfiguration();
    return configuration ? configuration->editionType() : billsEdition;
}

PartyColumn buyer(const char *table)
{
    return {QLatin1String(table), QStringLiteral("ID_KONTRAHENTA"),
            QStringLiteral("ID_KONTRAHENTA2")};
}

PartyColumn recipient(const char *table)
{
    return {QLatin1String(table), QStringLiteral("ID_ODBIORCY"), QStringLiteral("ID_ODBIORCY2")};
}

// The documents of every edition.
QList<PartyColumn> commonDocuments()
{
    return {buyer("FAKTURY"),          recipient("FAKTURY"),
            buyer("ZLECENIA"),         recipient("ZLECENIA"),
            buyer("FAKTURY_PROFORMA"), recipient("FAKTURY_PROFORMA")};
}

// The documents the bills edition does not issue.
QList<PartyColumn> otherDocuments(bool withTaxBook)
{
    QList<PartyColumn> columns = {buyer("FAKTURY_EXPO"), recipient("FAKTURY_EXPO"),
                                  buyer("FAKTURY_ZAL"),  recipient("FAKTURY_ZAL"),
                                  buyer("ZBIORCZE"),     recipient("ZBIORCZE"),
                                  buyer("ZAKUPOWE"),     buyer("FAKTURY_ZAGR")};
    if (withTaxBook)
        columns.append(buyer("KSIEGA"));
    return columns;
}

// The documents of the running edition; the tax book takes renames only and
// keeps naming the current row.
QList<PartyColumn> documents(bool withTaxBook)
{
    QList<PartyColumn> columns = commonDocuments();
    if (edition() != billsEdition)
        columns += otherDocuments(withTaxBook);
    return columns;
}

// Records that name a purchaser without printing it: they follow every change
// of identifier, whether documents use the purchaser or not.
QList<PartyColumn> namingRecords()
{
    QList<PartyColumn> columns = {{QStringLiteral("NOTYKSG"), QStringLiteral("ODBIORCA"), {}}};
    if (edition() == 2)
        columns.append({QStringLiteral("SAMOCHODY"), QStringLiteral("ID_KONTRAHENTA"), {}});
    else if (edition() == 3)
        columns.append({QStringLiteral("SERWIS"), QStringLiteral("ID_KONTRAHENTA"), {}});
    return columns;
}

bool carryLinks(const QString &newIdent, const QString &oldIdent, const DbContext &context,
                QString *error)
{
    return PartyVersions::rename(namingRecords(), newIdent, oldIdent, context, error)
           && Group::renameMember(*getGroupSettings(PurchaserGroups), newIdent, oldIdent,
                                  context, error);
}

} // namespace

bool Purchaser::isUsed(const QString &ident, const DbContext &context)
{
    QString error;
    const bool used = PartyVersions::isNamed(documents(true), ident, context, &error);
    if (!error.isEmpty())
        logFailure("Purchaser::isUsed", error);
    return used;
}

bool Purchaser::updateVersioned(const DbContext &context)
{
    const QString versionIdent = PartyVersions::versionIdentifier(m_loadedIdent);
    WriteScope scope(context);
    const DbContext joined(context.database(), true);
    QString error = scope.errorText();
    bool deleted = false;
    bool done = scope.isActive();
    if (done) {
        // The old row keeps the old data as the hidden version row.
        const auto result =
                PartyVersions::hideAsVersion(QStringLiteral("KONTRAHENCI"), m_loadedIdent,
                                             versionIdent, joined, &deleted, &error);
        if (result == PartyVersions::HideResult::Missing) {
            // Removed meanwhile: write into no other row.
            showMessage(NotFound);
            return false;
        }
        done = result == PartyVersions::HideResult::Hidden;
    }
    if (!done) {
        logFailure("Purchaser::update", error);
        showMessage(SaveFailed);
        return false;
    }
    if (!post(true, joined))
        return false;
    done = (!deleted
            || joined.exec(QStringLiteral("UPDATE KONTRAHENCI SET USUNIETY = 1 WHERE IDENT = ?"),
                           {m_ident}, &error))
           && updateReferences(versionIdent, joined, &error);
    if (done)
        done = scope.commit();
    if (!done) {
        logFailure("Purchaser::updateReferences", error.isEmpty() ? scope.errorText() : error);
        showMessage(SaveFailed);
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Purchasers, m_ident);
    return true;
}

bool Purchaser::updateReferences(const QString &versionIdent, const DbContext &context,
                                 QString *error)
{
    if (m_ident != m_loadedIdent
        && (!PartyVersions::rename(documents(true), m_ident, m_loadedIdent, context, error)
            || !carryLinks(m_ident, m_loadedIdent, context, error)))
        return false;
    return versionIdent == m_ident
           || PartyVersions::setVersion(documents(false), versionIdent, m_ident, context, error);
}

bool Purchaser::updateRenamed(const DbContext &context)
{
    WriteScope scope(context);
    const DbContext joined(context.database(), true);
    if (!scope.isActive()) {
        logFailure("Purchaser::update", scope.errorText());
        showMessage(SaveFailed);
        return false;
    }
    if (!updateInPlace(joined))
        return false;
    QString error;
    bool done = carryLinks(m_ident, m_loadedIdent, joined, &error);
    if (done)
        done = scope.commit();
    if (!done) {
        logFailure("Purchaser::update", error.isEmpty() ? scope.errorText() : error);
        showMessage(SaveFailed);
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Purchasers, m_ident);
    return true;
}
