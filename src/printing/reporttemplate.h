#pragma once

#include "reportband.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Item columns that close up: captions in left-to-right order; the elastic
// column takes the width of every hidden one. Columns are laid edge to edge
// from the leftmost caption's left edge, in the order of their current left
// edges, so code that moves a caption moves its column.
struct ReportColumnSet
{
    QString name;
    QString elastic;
    QStringList columns;
};

// Paper and margins in 1/96 inch (A4 portrait 793.7 x 1122.5).
struct ReportPage
{
    qreal width = 793.7;
    qreal height = 1122.5;
    qreal leftMargin = 37.8;
    qreal topMargin = 37.8;
    qreal rightMargin = 37.8;
    qreal bottomMargin = 37.8;
    bool landscape = false;
    // Variable naming a picture file printed under every page.
    QString backgroundFileVariable;
};

// A declarative report template: page, bands, column sets and the grey-bar switch.
// Loaded from our own JSON form (see resources/reports/README.md).
class ReportTemplate
{
public:
    QString name;
    ReportPage page;
    std::vector<ReportBand> bands;
    std::vector<ReportColumnSet> columnSets;
    QString greyBarSwitch; // object whose visibility the grey-bar style follows

    // Parses a template; nullopt with *error set when the text is not a template.
    static std::optional<ReportTemplate> fromJson(const QByteArray &json, QString *error);
    static std::optional<ReportTemplate> load(const QString &path, QString *error);

    ReportBand *findBand(const QString &bandName);
    ReportObject *findObject(const QString &objectName);

    // Lays the template out on the next wider paper: a portrait page turns to
    // landscape, a landscape A4 page becomes A3. The added width goes to the
    // elastic column of each column set: what stands right of the set moves
    // right, what reaches the set's right edge from the left (a title, a rule)
    // widens. False when the page is as wide as it gets, or the template has no
    // elastic column to widen.
    bool widenPage();
};
