// What purchasers keep apart from sellers in storage: the documents that name
// them and the records that follow a change of identifier.
#include "purchaser.h"

#include "group.h"



using PartyVersions::PartyColumn;

namespace {

const int billsEdition = 1;

int edition()
{
    return PartyVersions::runningEdition();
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

const PartyKind &Purchaser::kind()
{
    static const PartyKind purchasers = {
            QStringLiteral("KONTRAHENCI"),
            QStringLiteral("Purchaser"),
            QStringLiteral("purchaser"),
            QStringLiteral("CommonCode\\classDb\\ClassPurchaser "),
            MasterLists::Purchasers,
            false,
            78,
            80,
            81,
            79,
            documents,
            carryLinks,
            QStringLiteral("DELETE FROM GRUPY_KONTR WHERE ID_KONTRAHENTA = ?")};
    return purchasers;
}
