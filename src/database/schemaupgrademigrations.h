#pragma once

class SchemaUpgrade;

// The one-time rewrites of stored data that the upgrade runs at fixed
// versions. Each runs inside the transaction that records it
// (SchemaUpgrade::runOnce), so none reconnects, and values read from the
// database go into the statements as bound values.

// Documents naming a hidden version row of a purchaser or seller (an ident
// with the 19-character time stamp of its hiding appended) are moved onto the
// party's current ident and keep the version in their ...2 column.
bool relinkPartyVersions(SchemaUpgrade &upgrade);
// Discounts were stored with the opposite sign; false at the first failure.
bool negateDiscounts(SchemaUpgrade &upgrade);
// Moves every visible seller's main and foreign account out of the seller row
// into KONTO_BANKOWE and links the rows; false at the first failure.
bool migrateBankAccounts(SchemaUpgrade &upgrade);
