#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

struct ReportObject;

// Sets a text object's text into its cell: the font size it prints at and its
// lines. Widths in 1/96 inch, measured as the PDF writer sets the text.
class TextFit
{
public:
    // Below this size a printed page is no longer comfortably readable: texts
    // take another line instead of going smaller.
    static constexpr qreal readableSize = 7;
    // No text prints smaller than this (the size of the tax book's column
    // captions). An amount is never broken inside itself: where its cell has no
    // room for it at the readable size it goes smaller, down to this size, and
    // the layout gives its column the room for it at this size.
    static constexpr qreal smallestSize = 5;
    static constexpr qreal smallestAmountSize = smallestSize;
    // The widest amount a column is laid out for at the cell's own size.
    static QString widestAmount();

    static bool isAmountFormat(const QString &format);

    // The lines of `text` in a cell `width` wide; `font` comes in at the
    // object's size and leaves at the size the text prints at.
    static QStringList fit(const ReportObject &object, const QString &text, qreal width,
                           QFont &font);

    // Lines break between words (a word wider than the cell is broken), or
    // only at the text's own line ends when `wrap` is false.
    static QStringList wrap(const QString &text, const QFont &font, qreal width, bool wrap);

    // Lines of a text in words (an amount in words): broken at blanks; a word
    // longer than a line (a number written as one word) is broken between its
    // components, with a hyphen at the line's end.
    static QStringList wrapWords(const QString &text, const QFont &font, qreal width);

    // Whether a text holds digit groups written apart (a bank account, a tax
    // number), and those runs: they are never broken.
    static bool holdsIdentifier(const QString &text);
    static QStringList identifiersOf(const QString &text);
};
