#pragma once

#include <QString>

class QPlainTextEdit;

// Memos keep their line breaks as CR LF in the stored text, as typed on
// documents; the memo itself works with LF.
QString memoText(const QPlainTextEdit *memo);
void setMemoText(QPlainTextEdit *memo, const QString &text);
// Cuts what is typed beyond maxLength characters, as an edit's limit would.
void limitMemo(QPlainTextEdit *memo, int maxLength);
