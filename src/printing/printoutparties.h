#pragma once

#include "printoutdata.h"

#include <QPair>
#include <QString>

class Purchaser;
class Vendor;

// The printout parts of the master-data records, in Polish.

// The seller with its pictures, background and the grouped number of its
// account for the currency ("zł" for PLN) that the transfer form prints.
PrintoutSeller printoutSeller(const Vendor &seller, const QString &currencyWord);
// A buyer or receiver; withSwift is print flag 7. Empty texts for a
// purchaser without identifier.
PrintoutParty printoutParty(const Purchaser &party, bool withSwift);
// The bank-account blocks (sKonto, sKonto2): the seller's account the buyer
// was assigned, when it still loads; otherwise the seller's accounts for
// the currency.
QPair<QString, QString> printoutAccounts(const Vendor &seller, const Purchaser &buyer,
                                         const QString &currencyWord, bool withSwift);
