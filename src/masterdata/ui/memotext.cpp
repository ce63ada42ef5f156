/*
 * Converts a memo's text between LF and CR LF and limits its length in the CR LF form, where each
 * line break counts as two characters.
 */
#include "memotext.h"

#include <QPlainTextEdit>
#include <QTextCursor>

QString memoText(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(plain);
}

void limitMemo(QPlainTextEdit *memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        if (memoText(memo).size() <= maxLength)
            return;
        QString text = memoText(memo).left(maxLength);
        // The cut can split a line break: with a limit of 3, "ab" CR LF becomes "ab" CR, and the
        // lone CR goes too.
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // This fires textChanged again; the second pass finds the text short enough and returns.
        setMemoText(memo, text);
        memo->moveCursor(QTextCursor::End);
    });
}
