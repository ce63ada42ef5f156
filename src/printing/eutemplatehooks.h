#pragma once

class Report;

// The layout switches of the bilingual templates while they prepare:
// 1 "FakturaE" (export invoice), 4 "FakturaKU" (EU invoice correction) and
// 6 "FakturaU" (EU invoice).
void installFakturaEHooks(Report &report);
void installFakturaKuHooks(Report &report);
void installFakturaUHooks(Report &report);
