#pragma once

class Report;

// The layout switches of the foreign-language invoice templates while they
// prepare: 9 "InvoiceGB", 10 "InvoiceIE" and 18 "Rechnung".
void installInvoiceGbHooks(Report &report);
void installInvoiceIeHooks(Report &report);
void installRechnungHooks(Report &report);
