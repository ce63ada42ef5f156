#pragma once

#include "reportobject.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class ReportBandKind {
    ReportTitle,
    PageHeader,
    DataHeader,
    MasterData,
    DataFooter,
    Child,
    Summary,
    PageFooter
};

// Rows of a band that close up: when every object of a row is hidden, the rows
// below it move up by the distance to the next row.
struct ReportFlowGroup
{
    QString name;
    std::vector<QStringList> rows; // object names, one list per row, top to bottom
    bool shrinkBand = true;
};

// A horizontal band of a template. Heights and positions in 1/96 inch.
struct ReportBand
{
    ReportBandKind kind = ReportBandKind::MasterData;
    QString name;
    qreal height = 0;
    bool visible = true;
    QString visibleIf;
    // Master data: the dataset it runs over; without one it prints rowCount times.
    QString dataset;
    int rowCount = 1;
    // Data header and footer: the master band they belong to.
    QString master;
    bool reprintOnNewPage = false;
    // Data header: printed also when its master band has no rows, so an empty
    // list still shows its column captions.
    bool printIfEmpty = false;
    // Child band printed right after this one.
    QString child;
    bool printChildIfInvisible = false;
    bool startNewPage = false;
    bool printOnFirstPage = true; // page header and page footer
    // Report title: printed alone on the first page, which has no page
    // header and no page footer (a title page).
    bool titlePage = false;
    std::vector<ReportObject> objects;
    std::vector<ReportFlowGroup> flowGroups;

    ReportObject *findObject(const QString &objectName);
};
