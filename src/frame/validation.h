#pragma once

#include <QString>

// Checks of Polish tax and personal numbers and of e-mail addresses.

// NIP: trimmed; the first character a digit or "P" (a "PL" prefix); exactly
// ten digits in all, blanks and dashes between them allowed; weights
// 6 5 7 2 3 4 5 6 7, sum mod 11 equal to the tenth digit.
bool isValidNip(const QString &text);
// PESEL: trimmed, exactly 11 digits, with the weighted check digit.
bool isValidPesel(const QString &text);
// Syntax only: the last "." after the last "@" and not the last character;
// the empty text passes (callers that need an address test emptiness).
bool isValidEmail(const QString &text);
// Fills server and port ("465") for an address at a known public mail
// provider (exact, case-sensitive domain); leaves both alone otherwise.
void guessSmtpServer(const QString &address, QString &server, QString &port);
