#pragma once

#include <QRegularExpression>
#include <QString>

// A test's literal with Polish letters.
inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Whether the text (a printout's, a window's) holds a match of the regular expression.
inline bool matches(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).hasMatch();
}
