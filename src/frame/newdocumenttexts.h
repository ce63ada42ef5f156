#pragma once

#include <QString>

// The texts of the new-document dialog. wordKind 1 words them for bills, any other value
// for invoices.

// "Nowy rachunek" or "Nowa faktura".
QString newDocumentCaption(int wordKind);
// "Czy wystawić " and the Polish form for the count: one, two to four, or any other
// count (0, 5 and more); the second line names the chosen rows.
QString newDocumentQuestion(int wordKind, int count);
