// What sellers keep apart from purchasers in storage: the documents that name
// them and the records that follow a change of identifier.
#include "vendor.h"



using PartyVersions::PartyColumn;

namespace {

const int billsEdition = 1;

int edition()
{
    return PartyVersions::runningEdition();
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

bool carryLinks(const QString &newIdent, const QString &oldIdent, const DbContext &context,
                QString *error)
{
    return PartyVersions::rename(namingRecords(), newIdent, oldIdent, context, error);
}

} // namespace

const PartyKind &Vendor::kind()
{
    static const PartyKind sellers = {QStringLiteral("SPRZEDAWCY"),
                                      QStringLiteral("Vendor"),
                                      QStringLiteral("seller"),
                                      QStringLiteral("CommonCode\\classDb\\ClassVendor "),
                                      MasterLists::Sellers,
                                      true,
                                      74,
                                      76,
                                      77,
                                      75,
                                      documents,
                                      carryLinks,
                                      QString()};
    return sellers;
}
