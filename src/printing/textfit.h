#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;
struct ReportObject;

// Sets a text object's text into its cell: the font size it prints at and its
// lines. Widths in 1/96 inch.
class TextFit
{
public:
    // Below this size a printed page is no longer readable: amounts never go
    // smaller, they take another line instead.
    static constexpr qreal readableSize = 7;
    // The widest amount a column is laid out for at the cell's own size.
    static QString widestAmount();

    // Text is measured on a 96 dpi device, so one pixel is one template unit.
    static QPaintDevice *measuringDevice();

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
