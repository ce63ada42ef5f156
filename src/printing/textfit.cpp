#include "textfit.h"

#include "printfontmetrics.h"
#include "reportobject.h"

#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

static constexpr QChar s_noBreakSpace(0x00A0);

QString TextFit::widestAmount()
{
    return QStringLiteral("9 999 999,99");
}

bool TextFit::isAmountFormat(const QString &format)
{
    return format == QLatin1String("%2.2n") || format == QLatin1String("%2.2f")
            || format.endsWith(QLatin1String("0.00"));
}

// Groups of digits written apart ("PL 61 1090 1014 0000 0712 1981 2874",
// "123 456 78 90"): a bank account, a tax number or the like.
static const QRegularExpression &digitRun()
{
    static const QRegularExpression run(QStringLiteral("\\d+(?:[ \\x{00A0}]\\d+){2,}"));
    return run;
}

bool TextFit::holdsIdentifier(const QString &text)
{
    return digitRun().match(text).hasMatch();
}

QStringList TextFit::identifiersOf(const QString &text)
{
    QStringList found;
    auto it = digitRun().globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

// A figure written in groups of thousands ("1 999 999,98", "-12 345"), never
// broken between its groups.
static const QRegularExpression &groupedFigure()
{
    static const QRegularExpression figure(
            QStringLiteral("\\d{1,3}(?:[ \\x{00A0}]\\d{3})+(?:,\\d+)?"));
    return figure;
}

// The blanks inside the matches of `runs` become unbreakable.
static QString keepRunsWhole(QString text, const QRegularExpression &runs)
{
    auto it = runs.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        for (int i = match.capturedStart(); i < match.capturedEnd(); ++i) {
            if (text.at(i) == QLatin1Char(' '))
                text[i] = s_noBreakSpace;
        }
    }
    return text;
}

static QString keepDigitRunsWhole(const QString &text)
{
    return keepRunsWhole(text, digitRun());
}

QStringList TextFit::wrap(const QString &text, const QFont &font, qreal width, bool wrap)
{
    QStringList lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        paragraph.remove(QLatin1Char('\r'));
        if (!wrap || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font, PrintFontMetrics::device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(qMax<qreal>(width, 1) * PrintFontMetrics::scale);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            part.replace(s_noBreakSpace, QLatin1Char(' '));
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

// The places a number written as one word may be broken at, with a hyphen:
// after each thousand and each hundred ("eintausend-sechshundert-
// siebenundneunzig"), and, second choice, after the "und" of its tens.
static QList<int> componentEnds(const QString &word, bool minor)
{
    static const QRegularExpression major(QStringLiteral("(tausend|hundert|tisíc|sto)(?!$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tens(QStringLiteral("und(?!$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<int> ends;
    auto it = (minor ? tens : major).globalMatch(word);
    while (it.hasNext())
        ends << it.next().capturedEnd();
    return ends;
}

static bool isComponentEnd(const QString &word, int at)
{
    return componentEnds(word, false).contains(at) || componentEnds(word, true).contains(at);
}

// A word wider than `width` in pieces that fit, each but the last ending in a
// hyphen: broken between its components, else (no component fits) where the
// line is full.
static QStringList breakWord(const QString &word, const PrintFontMetrics &metrics, qreal width)
{
    QStringList pieces;
    QString rest = word;
    while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
        int cut = -1;
        for (bool minor : {false, true}) {
            for (int end : componentEnds(rest, minor)) {
                if (metrics.horizontalAdvance(rest.left(end) + QLatin1Char('-')) <= width)
                    cut = qMax(cut, end);
            }
            if (cut > 0)
                break;
        }
        if (cut < 0) {
            cut = 1;
            while (cut + 1 < rest.size()
                   && metrics.horizontalAdvance(rest.left(cut + 1) + QLatin1Char('-')) <= width)
                ++cut;
        }
        pieces << rest.left(cut) + QLatin1Char('-');
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces;
}

QStringList TextFit::wrapWords(const QString &text, const QFont &font, qreal width)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const PrintFontMetrics metrics(font);
    QStringList lines;
    for (QString paragraph : text.split(QLatin1Char('\n'))) {
        paragraph.remove(QLatin1Char('\r'));
        QString line;
        for (const QString &word : paragraph.split(blanks, Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            QString rest = word;
            if (!line.isEmpty()) {
                // A word too long for what is left of the line starts the next
                // one, unless one of its components still fits beside the words.
                const qreal left = width - metrics.horizontalAdvance(line + QLatin1Char(' '));
                const QStringList first = breakWord(word, metrics, left);
                const int cut = int(first.front().size()) - 1;
                if (first.size() > 1 && isComponentEnd(word, cut)) {
                    lines << line + QLatin1Char(' ') + first.front();
                    rest = word.mid(cut);
                } else {
                    lines << line;
                }
                line.clear();
            }
            const QStringList pieces = breakWord(rest, metrics, width);
            for (int i = 0; i + 1 < pieces.size(); ++i)
                lines << pieces.at(i);
            line = pieces.last();
        }
        lines << line;
    }
    return lines;
}

static qreal widestLine(const QFont &font, const QStringList &lines)
{
    const PrintFontMetrics metrics(font);
    qreal widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A smaller font until the widest line fits, down to `smallest`.
static void shrinkUntil(QFont &font, const QStringList &lines, qreal width, qreal smallest)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const qreal widest = widestLine(font, lines);
        if (widest <= width || font.pointSizeF() <= smallest)
            return;
        // A little below the exact ratio: a smaller size does not always set
        // the text narrower by the same ratio.
        font.setPointSizeF(qMax(smallest, font.pointSizeF() * width / widest * 0.98));
    }
}

static QStringList wordsOf(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// A text of words that may go onto more lines: no digit in it (a date, a number,
// an amount with its currency stays one line), more than one word.
static bool hasDigit(const QString &text)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return text.contains(digit);
}

static bool isCaption(const QString &text)
{
    return !hasDigit(text) && wordsOf(text).size() > 1;
}

QStringList TextFit::fit(const ReportObject &object, const QString &text, qreal width,
                         QFont &font)
{
    const qreal readable = qMin(readableSize, font.pointSizeF());
    // Nothing goes below the smallest size: what finds no room there takes
    // another line (the layout gives amounts their room before).
    const qreal smallest = qMin(smallestSize, font.pointSizeF());
    // A text in words keeps its size and breaks between words, a word too long
    // for the line between its components.
    if (object.breakWords)
        return wrapWords(text, font, width);
    // A wrapping text shrinks a word wider than the cell down to the readable
    // size and breaks it there; a word of a caption (no digits) and a bank
    // account or a tax number go smaller, down to the smallest size, rather
    // than break, and break only where that is not enough.
    if (object.wordWrap) {
        shrinkUntil(font, wordsOf(text), width, readable);
        if (!hasDigit(text))
            shrinkUntil(font, wordsOf(text), width, smallest);
        const QStringList identifiers = identifiersOf(text);
        if (!identifiers.isEmpty())
            shrinkUntil(font, identifiers, width, smallest);
        return wrap(keepDigitRunsWhole(text), font, width, true);
    }
    // One line stays one line: a value that must not be broken gets a smaller
    // font until it fits.
    const QStringList lines = text.split(QLatin1Char('\n'));
    shrinkUntil(font, lines, width, readable);
    if (widestLine(font, lines) <= width)
        return lines;
    // An amount never breaks inside itself: a text of several figures and words
    // breaks between them at the readable size, and a figure wider than its
    // cell goes smaller, down to the smallest size.
    if (isAmountFormat(object.format)) {
        const QString whole = keepRunsWhole(text, groupedFigure());
        const QStringList pieces = wordsOf(whole);
        if (widestLine(font, pieces) > width)
            shrinkUntil(font, pieces, width, smallest);
        if (widestLine(font, pieces) <= width) {
            if (widestLine(font, lines) <= width)
                return lines;
            return wrap(whole, font, width, true);
        }
    }
    // A caption keeps the readable size and takes another line; a word of it
    // wider than the cell goes smaller rather than break.
    if (isCaption(text)) {
        shrinkUntil(font, wordsOf(text), width, smallest);
        return wrap(text, font, width, true);
    }
    // Anything else goes smaller, down to the smallest size; what has no room
    // even there takes more lines rather than be clipped.
    shrinkUntil(font, lines, width, smallest);
    if (widestLine(font, lines) <= width)
        return lines;
    return wrap(text, font, width, true);
}
