#pragma once

#include <QByteArray>
#include <QString>

// Small text reshaping helpers shared by every part of the program. None of
// them keeps state, shows anything or writes to the log.
//
// "Trimming" removes every leading and trailing character whose code is 32 or
// lower (blanks and control characters).

QString trimText(const QString &text);
// The text as the database compares a CHAR value: without its trailing
// blanks (spaces only).
QString withoutTrailingBlanks(const QString &text);

// Appends "\r\n" unless the text is blank after trimming.
void appendNewLine(QString &text);
// Appends the line (untrimmed), preceded by "\r\n" when the text is not empty;
// a line that is blank after trimming changes nothing.
void appendLine(QString &text, const QString &line);
// The first n characters, or the whole text when it is shorter; "" for n <= 0.
QString leftText(const QString &text, int n);
// Trimmed, then every "-" removed.
QString removeDashes(const QString &text);
// Only the digits 0 to 9, not the other scripts' digits QChar::isDigit takes.
bool isAsciiDigit(QChar c);
// Every blank, tab, carriage return and line feed removed; not trimmed.
QString removeWhitespace(const QString &text);
// Trimmed, then every "#" removed.
QString removeHashes(const QString &text);
// "23" -> "23%"; texts starting with "nd", "zw" or "np" stay as they are.
QString vatRateText(const QString &rate);
// Straight double quotes become „ and ” alternately, starting with „.
QString toTypographicQuotes(const QString &text);
// The value of a text report variable: typographic quotes, and a text without
// a line feed wrapped in straight double quotes ("a\"b" -> "\"a„b\"").
QString quoteReportText(const QString &text);
// Inserts "-" so that it becomes the character at the 1-based position;
// nothing happens when the text is shorter than the position.
void insertDashAt(QString &text, int position);
// Style 0: 1234567890 -> 123-456-78-90; style 1: 123-45-67-890; any other
// style inserts only the first dash.
QString formatNip(const QString &text, int style);
// Dashes and white space removed, and a two-letter country prefix dropped
// from a number longer than 11 characters ("PL 12-34" style input).
QString normalizeAccountNumber(const QString &text);
// Trimmed, then reversed.
QString reverseText(const QString &text);
// Trimmed; / \ : * ? " | < > and ' become "_", CR and LF become blanks.
QString sanitizeFileName(const QString &text);
QString escapeBackslashes(const QString &text);
// Each " becomes \"
QString escapeQuotes(const QString &text);
// Each apostrophe doubled.
QString escapeSql(const QString &text);
QString dashesToDots(const QString &text);
QString boolText(bool value);
// True when part occurs in text (exact, case-sensitive).
bool containsText(const QString &text, const QString &part);
// The first four characters (fewer when the text is shorter).
QString firstFour(const QString &text);

// Decodes bytes in code page 1250 (the Polish Windows code page). Bytes the
// code page leaves undefined become U+FFFD.
QString decodeWindows1250(const QByteArray &bytes);
