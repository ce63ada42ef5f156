#pragma once

#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

class PrintFontMetrics;
class ReportBuilder;
struct ReportObject;

// The room the amounts of a report need: the width each item column asks of its
// column set (for its amounts, page sums and caption words), and the blocks of
// amount cells outside the columns widened leftwards with their neighbours.
class AmountColumns
{
public:
    explicit AmountColumns(ReportBuilder &builder);

    // Measures the item columns once per layout pass.
    void measure();
    // Widens the shown columns of a column set (`members`) that their amounts need
    // with room of the elastic column; `hidden` is the width of the hidden ones.
    void widenColumns(const QStringList &members, const QString &elasticName, qreal hidden);
    // Widens the amount blocks once per layout pass; the columns are laid out first.
    void widenBlocks();
    // The widest word of a wrapping column caption, with the frame's rule and a hair.
    qreal captionWordWidth(const ReportObject &caption) const;
    // The width the printed amounts of a column set lacked at the smallest size
    // after every column of words gave its room, the most over the sets: more
    // than nothing means that the page has no room for them.
    qreal lacking() const { return m_lacking; }

    // The width each amount column needs, by column name.
    const QHash<QString, qreal> &widths() const { return m_amountWidths; }
    // Objects of amount blocks moved left or widened: left edge and width.
    const QHash<const ReportObject *, QPair<qreal, qreal>> &widened() const
    {
        return m_widened;
    }

private:
    qreal widestValue(const ReportObject &object, const QString &dataset,
                      const PrintFontMetrics &metrics);

    ReportBuilder &m_builder;
    QHash<QString, qreal> m_amountWidths;
    // The width each column's printed amounts need at the readable size, and at
    // the smallest size.
    QHash<QString, qreal> m_amountNeeds;
    QHash<QString, qreal> m_smallestNeeds;
    qreal m_lacking = 0;
    // The widest word of each column's wrapping captions.
    QHash<QString, qreal> m_captionNeeds;
    // The widest word of each column's captions at the smallest size.
    QHash<QString, qreal> m_captionLeast;
    bool m_amountWidthsMeasured = false;
    // The widest caption word of each wrapping caption, for the text and font it
    // was measured in: the columns are laid out again for every band printed.
    struct CaptionWords
    {
        QString text;
        QFont font;
        qreal width = 0;
    };
    mutable QHash<const ReportObject *, CaptionWords> m_captionWords;
    QHash<const ReportObject *, QPair<qreal, qreal>> m_widened;
    bool m_blocksWidened = false;
};
