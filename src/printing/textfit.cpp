#include "textfit.h"

#include "reportobject.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>

// The smallest font a word of a wrapping caption takes before it is broken.
static constexpr qreal s_smallestWordSize = 5;

QString TextFit::widestAmount()
{
    return QStringLiteral("9 999 999,99");
}

QPaintDevice *TextFit::measuringDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &image;
}

bool TextFit::isAmountFormat(const QString &format)
{
    return format == QLatin1String("%2.2n") || format == QLatin1String("%2.2f")
            || format.endsWith(QLatin1String("0.00"));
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
        QTextLayout layout(paragraph, font, measuringDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(qMax<qreal>(width, 1));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

static qreal widestLine(const QFont &font, const QStringList &lines)
{
    const QFontMetricsF metrics(font, TextFit::measuringDevice());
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
        // A little below the exact ratio: the printer's metrics may differ by a hair.
        font.setPointSizeF(qMax(smallest, font.pointSizeF() * width / widest * 0.98));
    }
}

static QStringList wordsOf(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

QStringList TextFit::fit(const ReportObject &object, const QString &text, qreal width,
                         QFont &font)
{
    const qreal readable = qMin(readableSize, font.pointSizeF());
    // A text in words keeps its size and breaks a word too long for the cell.
    if (object.breakWords)
        return wrap(text, font, width, true);
    // A wrapping caption shrinks a word wider than the cell, first down to the
    // readable size, then (a caption already that small) down to the smallest
    // a word is printed at, before the word is broken.
    if (object.wordWrap) {
        const QStringList words = wordsOf(text);
        shrinkUntil(font, words, width, readable);
        shrinkUntil(font, words, width, qMin(s_smallestWordSize, font.pointSizeF()));
        return wrap(text, font, width, true);
    }
    // One line stays one line: a value that must not be broken gets a smaller
    // font until it fits.
    const QStringList lines = text.split(QLatin1Char('\n'));
    shrinkUntil(font, lines, width, readable);
    if (widestLine(font, lines) <= width)
        return lines;
    // An amount stays at the readable size and continues on another line
    // after a thousands' blank.
    if (isAmountFormat(object.format)) {
        const QStringList broken = wrap(text, font, width, true);
        if (widestLine(font, wordsOf(text)) <= width)
            return broken;
    }
    // Anything else goes smaller still, as a clipped value would be worse.
    shrinkUntil(font, lines, width, 2);
    return lines;
}
