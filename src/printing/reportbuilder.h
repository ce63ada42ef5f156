#pragma once

#include "preparedpage.h"

#include <QFont>
#include <QHash>
#include <QMap>
#include <QRectF>
#include <QString>

#include <map>

class Report;
struct ReportBand;
struct ReportObject;
class ReportTemplate;

// One layout pass of a report: stacks the bands onto pages, breaks pages,
// substitutes texts, closes up hidden columns and rows, counts page sums.
// `totalPages` is what "[TotalPages#]" prints (0 in a counting pass).
class ReportBuilder
{
public:
    ReportBuilder(Report &report, int totalPages);

    PreparedPages run();

    // The left edge and width of every shown column of a column set as the
    // layout will place them (hidden columns closed up, amount columns as wide
    // as their amounts need), for hooks that place objects under a column.
    static QHash<QString, QRectF> columnLayout(Report &report, const QString &setName);

private:
    struct Column
    {
        bool visible = true;
        qreal left = 0;
        qreal width = 0;
    };
    struct Sum
    {
        QString dataset; // lower case
        QString field;
        QString condition; // a field that must not be zero, or empty
        double page = 0;
        double before = 0;
    };
    struct BandLayout
    {
        qreal height = 0;
        std::vector<PreparedItem> items;
    };

    void startPage();
    void endPage();
    void printBand(ReportBand &band, int row, bool mayBreak = true);
    void printChild(const ReportBand &band, int row);
    void printMaster(ReportBand &master);
    BandLayout layoutBand(ReportBand &band);
    void place(const BandLayout &layout, qreal y);
    qreal footerHeight();
    qreal limitWith(const ReportBand &band, int row);
    bool framesPage(const ReportBand &band) const;
    void fillChart(const ReportObject &object, PreparedItem &item) const;

    bool passes(const QString &visibleIf) const;
    bool isShown(const ReportObject &object) const;
    void computeColumns();
    void measureAmountColumns();
    void widenAmountBlocks();
    qreal captionWordWidth(const ReportObject &caption) const;
    QFont objectFont(const ReportObject &object) const;
    QString substitute(const ReportObject &object) const;
    QVariant fieldValue(const QString &datasetName, const QString &field) const;
    double sumValue(const ReportObject &object) const;
    QImage pictureOf(const ReportObject &object) const;
    void countRow(const QString &datasetName, int row);

    Report &m_report;
    ReportTemplate &m_template;
    int m_totalPages = 0;
    PreparedPages m_pages;
    int m_pageNumber = 0;
    qreal m_y = 0;
    qreal m_limit = 0;
    bool m_pageHasContent = false;
    bool m_inPageFrame = false;
    bool m_titlePage = false;
    ReportBand *m_reprintHeader = nullptr;
    QMap<QString, int> m_currentRow;
    std::map<QString, Sum> m_sums; // "dataset.FIELD" or "dataset.FIELD?CONDITION"
    QMap<QString, Column> m_columns;
    // The width each amount column needs, by column name; measured once.
    QHash<QString, qreal> m_amountWidths;
    // The width what a column prints needs at the readable size, served first.
    QHash<QString, qreal> m_amountNeeds;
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
    // Objects of amount blocks moved left or widened: left edge and width.
    QHash<const ReportObject *, QPair<qreal, qreal>> m_widened;
    bool m_blocksWidened = false;
    QImage m_background;
};
