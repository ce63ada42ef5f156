#pragma once

#include "gusdata.h"
#include "purchaser.h"
#include "vendor.h"

// What a party editor takes over from a company found in the register, when
// the user chose "Kopiuj dane". The identity and address fields are
// overwritten, also with empty texts; the contact fields only when the
// register named them; everything else stays as it was.

// NIP, company, street, house and flat number, post code, town and REGON;
// phone, fax, both e-mail addresses and web page when not empty.
Purchaser purchaserWithGusData(const Purchaser &purchaser, const GusI::GusData &data);
// As for a purchaser, and also commune, county and voivodeship; phone, fax,
// e-mail and web page when not empty.
Vendor vendorWithGusData(const Vendor &vendor, const GusI::GusData &data);
