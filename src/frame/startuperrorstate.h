#pragma once

#include <QString>

// The verdict of start-up and connection on the database: one process-wide
// error kind and a code stored with it. A lower kind is the graver one:
//   0 no database server found                   code 0
//   1 opening the server's service failed        code: the system's error code
//   2 access to the server's service was denied  code 0
//   3 the connection failed                      code 0
//   4 the schema upgrade stopped                 code: the schema version reached
//   5 opening the tables failed                  code 0
//   6 reading a settings value failed            code 0
//   7 no error (initial state)                   code 0
// Main thread only.

// Records kind and code when kind is not above the current kind (an equal
// kind replaces the code); a milder kind never overwrites a graver one.
void setError(int kind, int code);
int getErrorKind();
int getErrorCode();
// Back to kind 7, code 0, no detail.
void resetErrors();
// What the start-up message tells in place of its kind's words, where the
// failure knows better (another desk upgrading the database); empty for none.
void setErrorDetail(const QString &text);
QString getErrorDetail();
// True for kinds 6 and 7: the database may be used.
bool isDatabaseUsable();
