#pragma once

class Report;

// Template 5 "FakturaR": the mirrored header, the heading line, the pro-forma
// number, the rate of each line and summary row, the fund row's statement
// and width, the order row's caption by the rules of the kind, the remarks
// and the signature picture's side.
void installRrInvoiceHooks(Report &report);
// Template 3 "FakturaKR", over the hooks of the correction templates: the
// mirrored header and the order row's caption by the rules of the kind.
void installRrCorrectionHooks(Report &report);
