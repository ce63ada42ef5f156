#pragma once

#include "amountcolumns.h"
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
    friend class AmountColumns;

public:
    ReportBuilder(Report &report, int totalPages);

    PreparedPages run();
    // The width the printed amounts lacked at the smallest size (see AmountColumns).
    qreal lackingWidth() const { return m_amounts.lacking(); }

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
    AmountColumns m_amounts{*this};
    QImage m_background;
};
