#pragma once

class Purchaser;
class TFormReports;
class Vendor;

// Fills the report host's "Sprzedawcy" and "Kontrahenci" datasets with the
// one seller and buyer a printout of an auxiliary document reads.
void fillPartyDatasets(TFormReports &host, const Vendor &seller, const Purchaser &buyer);
