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
    QHash<QString, qreal> m_amountNeeds;
    // The widest word of each column's wrapping captions.
    QHash<QString, qreal> m_captionNeeds;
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
