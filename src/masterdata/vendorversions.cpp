// The seller's document usage test, versioned update and identifier cascade.
#include "vendor.h"

#include "masterlists.h"
#include "partyversions.h"
#include "writescope.h"

#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>


using PartyVersions::PartyColumn;

namespace {

const QString source = QStringLiteral("CommonCode\\classDb\\ClassVendor ");

enum Message { SaveFailed = 71, NotFound = 74 };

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

PartyColumn seller(const char *table)
{
    return {QLatin1String(table), QStringLiteral("ID_SPRZEDAWCY"),
            QStringLiteral("ID_SPRZEDAWCY2")};
}

// The documents of the running edition; the tax book takes renames only and
// keeps naming the current row.
QList<PartyColumn> documents(bool withTaxBook)
{
    QList<PartyColumn> columns = {seller("FAKTURY"), seller("ZLECENIA"),
                                  seller("FAKTURY_PROFORMA")};
    if (edition() == billsEdition)
        return columns;
    columns += {seller("FAKTURY_EXPO"), seller("FAKTURY_ZAL"), seller("ZAKUPOWE"),
                seller("ZBIORCZE"), seller("FAKTURY_ZAGR")};
    if (withTaxBook)
        columns.append(seller("KSIEGA"));
    return columns;
}

// Accounting notes name their issuer without printing a version of it: they
// follow every change of identifier, whether documents use the seller or not.
QList<PartyColumn> namingRecords()
{
    return {{QStringLiteral("NOTYKSG"), QStringLiteral("WYSTAWCA"), {}}};
}

} // namespace

bool Vendor::isUsed(const QString &ident, const DbContext &context)
{
    QString error;
    const bool used = PartyVersions::isNamed(documents(true), ident, context, &error);
    if (!error.isEmpty())
        logFailure("Vendor::isUsed", error);
    return used;
}

bool Vendor::updateVersioned(const DbContext &context)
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
                PartyVersions::hideAsVersion(QStringLiteral("SPRZEDAWCY"), m_loadedIdent,
                                             versionIdent, joined, &deleted, &error);
        if (result == PartyVersions::HideResult::Missing) {
            // Removed meanwhile: write into no other row.
            showMessage(NotFound);
            return false;
        }
        done = result == PartyVersions::HideResult::Hidden;
    }
    if (!done) {
        logFailure("Vendor::update", error);
        showMessage(SaveFailed);
        return false;
    }
    if (!post(true, joined))
        return false;
    done = (!deleted
            || joined.exec(QStringLiteral("UPDATE SPRZEDAWCY SET USUNIETY = 1 WHERE IDENT = ?"),
                           {m_ident}, &error))
           && updateReferences(versionIdent, joined, &error);
    if (done)
        done = scope.commit();
    if (!done) {
        logFailure("Vendor::updateReferences", error.isEmpty() ? scope.errorText() : error);
        showMessage(SaveFailed);
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Sellers, m_ident);
    return true;
}

bool Vendor::updateReferences(const QString &versionIdent, const DbContext &context,
                              QString *error)
{
    if (m_ident != m_loadedIdent
        && (!PartyVersions::rename(documents(true), m_ident, m_loadedIdent, context, error)
            || !PartyVersions::rename(namingRecords(), m_ident, m_loadedIdent, context,
                                      error)))
        return false;
    return versionIdent == m_ident
           || PartyVersions::setVersion(documents(false), versionIdent, m_ident, context, error);
}

bool Vendor::updateRenamed(const DbContext &context)
{
    WriteScope scope(context);
    const DbContext joined(context.database(), true);
    if (!scope.isActive()) {
        logFailure("Vendor::update", scope.errorText());
        showMessage(SaveFailed);
        return false;
    }
    if (!updateInPlace(joined))
        return false;
    QString error;
    bool done = PartyVersions::rename(namingRecords(), m_ident, m_loadedIdent, joined, &error);
    if (done)
        done = scope.commit();
    if (!done) {
        logFailure("Vendor::update", error.isEmpty() ? scope.errorText() : error);
        showMessage(SaveFailed);
        return false;
    }
    if (!context.callerTransaction())
        MasterLists::reopen(MasterLists::Sellers, m_ident);
    return true;
}
