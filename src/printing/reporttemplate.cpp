/*
 * Reads a report template from JSON into bands, objects and column sets, and lets a printout look
 * up and change them before output. load() reads the file and passes its bytes to fromJson(),
 * which goes down through readBand() and readObject(). Reading is lenient: a missing key or a
 * value of the wrong type falls back to a default, while an unknown band or object type rejects
 * the whole template with a message. widenPage() works later on the finished template, using the
 * column sets to spread the layout over a wider page.
 */
#include "reporttemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

// Returns the first object of that name, or null. The pointer leads to the band's own object, so
// changes through it alter the template.
ReportObject *ReportBand::findObject(const QString &objectName)
{
    for (ReportObject &object : objects) {
        if (object.name == objectName)
            return &object;
    }
    return nullptr;
}

ReportBand *ReportTemplate::findBand(const QString &bandName)
{
    for (ReportBand &band : bands) {
        if (band.name == bandName)
            return &band;
    }
    return nullptr;
}

// Searches band by band in template order, so if two bands use the same name, the object in the
// earlier band is found.
ReportObject *ReportTemplate::findObject(const QString &objectName)
{
    for (ReportBand &band : bands) {
        if (ReportObject *object = band.findObject(objectName))
            return object;
    }
    return nullptr;
}

// Any other text, a missing style included, means a solid line.
static Qt::PenStyle penStyle(const QString &text)
{
    if (text == QLatin1String("dot"))
        return Qt::DotLine;
    if (text == QLatin1String("dash"))
        return Qt::DashLine;
    return Qt::SolidLine;
}

// Accepts two forms: a plain string of sides, such as "lb" for left and bottom or "all", which
// keeps the default width, style and colour, or an object that names these as well.
static ReportFrame readFrame(const QJsonValue &value)
{
    ReportFrame frame;
    if (value.isString()) {
        const QString sides = value.toString();
        // Compared as a whole word, since the letter test alone would see just the "l" in "all".
        const bool all = sides == QLatin1String("all");
        frame.left = all || sides.contains(QLatin1Char('l'));
        frame.top = all || sides.contains(QLatin1Char('t'));
        frame.right = all || sides.contains(QLatin1Char('r'));
        frame.bottom = all || sides.contains(QLatin1Char('b'));
        return frame;
    }
    const QJsonObject o = value.toObject();
    const QString sides = o.value(QLatin1String("sides")).toString();
    // The nested call handles the string form and returns a fresh frame, so width, style and
    // colour must be set after it.
    frame = readFrame(QJsonValue(sides));
    frame.width = o.value(QLatin1String("width")).toDouble(1);
    frame.style = penStyle(o.value(QLatin1String("style")).toString());
    // Set only when given, because a QColor made from an empty string is invalid and would replace
    // the default black.
    if (o.contains(QLatin1String("color")))
        frame.color = QColor(o.value(QLatin1String("color")).toString());
    return frame;
}

// Reports an unknown name through ok; the Text returned with it is a filler that the caller must
// not use.
static ReportObjectKind objectKind(const QString &text, bool *ok)
{
    static const std::map<QString, ReportObjectKind> kinds = {
        {QStringLiteral("text"), ReportObjectKind::Text},
        {QStringLiteral("picture"), ReportObjectKind::Picture},
        {QStringLiteral("line"), ReportObjectKind::Line},
        {QStringLiteral("rect"), ReportObjectKind::Rectangle},
        {QStringLiteral("chart"), ReportObjectKind::Chart}};
    const auto it = kinds.find(text);
    *ok = it != kinds.end();
    return *ok ? it->second : ReportObjectKind::Text;
}

static ReportSumScope sumScope(const QString &text)
{
    if (text == QLatin1String("page"))
        return ReportSumScope::Page;
    if (text == QLatin1String("carried"))
        return ReportSumScope::Carried;
    if (text == QLatin1String("running"))
        return ReportSumScope::Running;
    if (text == QLatin1String("total"))
        return ReportSumScope::Total;
    return ReportSumScope::None;
}

// A value that is no array gives an empty list, and an entry that is no string becomes an empty
// text, so the positions of the others stay the same.
static QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

// Fills a freshly made object. Where a fallback is the object's own current value, as with font
// and gaps, the defaults declared in ReportObject apply. error must point to a string, as it is
// written without a check.
static bool readObject(const QJsonObject &o, ReportObject *object, QString *error)
{
    bool ok = false;
    // A missing type means a text object; only a type that is given but unknown is refused.
    object->kind = objectKind(o.value(QLatin1String("type")).toString(QStringLiteral("text")), &ok);
    object->name = o.value(QLatin1String("name")).toString();
    if (!ok) {
        *error = QStringLiteral("unknown object type of \"%1\"").arg(object->name);
        return false;
    }
    object->left = o.value(QLatin1String("left")).toDouble();
    object->top = o.value(QLatin1String("top")).toDouble();
    object->width = o.value(QLatin1String("width")).toDouble();
    object->height = o.value(QLatin1String("height")).toDouble();
    object->visible = o.value(QLatin1String("visible")).toBool(true);
    object->visibleIf = o.value(QLatin1String("visibleIf")).toString();
    object->text = o.value(QLatin1String("text")).toString();
    object->format = o.value(QLatin1String("format")).toString();
    // A missing "font" reads as an empty object, so each lookup below simply takes its fallback.
    // The picture, sum and chart groups work the same way.
    const QJsonObject font = o.value(QLatin1String("font")).toObject();
    object->fontFamily = font.value(QLatin1String("family")).toString(object->fontFamily);
    object->fontSize = font.value(QLatin1String("size")).toDouble(object->fontSize);
    // The style is a set of letters in any order: "bu" is bold and underlined.
    const QString style = font.value(QLatin1String("style")).toString();
    object->bold = style.contains(QLatin1Char('b'));
    object->italic = style.contains(QLatin1Char('i'));
    object->underline = style.contains(QLatin1Char('u'));
    object->fontSizeVariable = o.value(QLatin1String("fontSizeVar")).toString();
    Qt::Alignment h = Qt::AlignLeft;
    const QString halign = o.value(QLatin1String("halign")).toString();
    if (halign == QLatin1String("center"))
        h = Qt::AlignHCenter;
    else if (halign == QLatin1String("right"))
        h = Qt::AlignRight;
    Qt::Alignment v = Qt::AlignTop;
    const QString valign = o.value(QLatin1String("valign")).toString();
    if (valign == QLatin1String("center"))
        v = Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom"))
        v = Qt::AlignBottom;
    // Both parts start from left and top, so the result holds exactly one horizontal and one
    // vertical flag, which the painter relies on.
    object->alignment = h | v;
    object->wordWrap = o.value(QLatin1String("wordWrap")).toBool(true);
    object->stretch = o.value(QLatin1String("stretch")).toBool(false);
    object->fillBand = o.value(QLatin1String("fillBand")).toBool(false);
    object->breakWords = o.value(QLatin1String("breakWords")).toBool(false);
    object->gapX = o.value(QLatin1String("gapX")).toDouble(object->gapX);
    object->gapY = o.value(QLatin1String("gapY")).toDouble(object->gapY);
    if (o.contains(QLatin1String("color")))
        object->color = QColor(o.value(QLatin1String("color")).toString());
    // Without a "fill" key the colour stays invalid, which the painter takes as no background.
    if (o.contains(QLatin1String("fill")))
        object->fill = QColor(o.value(QLatin1String("fill")).toString());
    if (o.contains(QLatin1String("frame")))
        object->frame = readFrame(o.value(QLatin1String("frame")));
    // For lines and rectangles the pen is kept in the frame too. The line keys are read after
    // "frame" and win over it: a frame width of 1 with a lineWidth of 2 gives 2.
    if (object->kind == ReportObjectKind::Line || object->kind == ReportObjectKind::Rectangle) {
        if (o.contains(QLatin1String("lineWidth")))
            object->frame.width = o.value(QLatin1String("lineWidth")).toDouble();
        if (o.contains(QLatin1String("lineStyle")))
            object->frame.style = penStyle(o.value(QLatin1String("lineStyle")).toString());
        if (o.contains(QLatin1String("lineColor")))
            object->frame.color = QColor(o.value(QLatin1String("lineColor")).toString());
    }
    // One word selects the role, so at most one of the three flags is set.
    const QString grey = o.value(QLatin1String("grey")).toString();
    object->greyBar = grey == QLatin1String("bar");
    object->greyRule = grey == QLatin1String("rule");
    object->greyFill = grey == QLatin1String("fill");
    object->follows = o.value(QLatin1String("follows")).toString();
    const QJsonObject picture = o.value(QLatin1String("picture")).toObject();
    object->pictureDataset = picture.value(QLatin1String("dataset")).toString();
    object->pictureField = picture.value(QLatin1String("field")).toString();
    object->pictureFileVariable = picture.value(QLatin1String("fileVar")).toString();
    object->pictureFile = picture.value(QLatin1String("file")).toString();
    object->keepAspect = picture.value(QLatin1String("keepAspect")).toBool(true);
    object->centerPicture = picture.value(QLatin1String("center")).toBool(false);
    const QJsonObject sum = o.value(QLatin1String("sum")).toObject();
    object->sumDataset = sum.value(QLatin1String("dataset")).toString();
    object->sumField = sum.value(QLatin1String("field")).toString();
    object->sumIf = sum.value(QLatin1String("if")).toString();
    object->sumScope = sumScope(sum.value(QLatin1String("scope")).toString());
    const QJsonObject chart = o.value(QLatin1String("chart")).toObject();
    object->chartDataset = chart.value(QLatin1String("dataset")).toString();
    object->chartValue = chart.value(QLatin1String("value")).toString();
    object->chartLabelField = chart.value(QLatin1String("labelField")).toString();
    object->chartLabels = stringList(chart.value(QLatin1String("labels")));
    object->chartValueFormat = chart.value(QLatin1String("valueFormat")).toString();
    return true;
}

// Leaves kind untouched when the name is unknown.
static bool bandKind(const QString &text, ReportBandKind *kind)
{
    static const std::map<QString, ReportBandKind> kinds = {
        {QStringLiteral("reportTitle"), ReportBandKind::ReportTitle},
        {QStringLiteral("pageHeader"), ReportBandKind::PageHeader},
        {QStringLiteral("dataHeader"), ReportBandKind::DataHeader},
        {QStringLiteral("masterData"), ReportBandKind::MasterData},
        {QStringLiteral("dataFooter"), ReportBandKind::DataFooter},
        {QStringLiteral("child"), ReportBandKind::Child},
        {QStringLiteral("summary"), ReportBandKind::Summary},
        {QStringLiteral("pageFooter"), ReportBandKind::PageFooter}};
    const auto it = kinds.find(text);
    if (it == kinds.end())
        return false;
    *kind = it->second;
    return true;
}


// Fills a fresh band, stopping at the first object that cannot be read. Links to other bands, such
// as child and master, are stored as names and not looked up here, so they may point to bands that
// come later in the file.
static bool readBand(const QJsonObject &o, ReportBand *band, QString *error)
{
    band->name = o.value(QLatin1String("name")).toString();
    // Unlike an object, a band has no default type: leaving it out is an error as well.
    if (!bandKind(o.value(QLatin1String("type")).toString(), &band->kind)) {
        *error = QStringLiteral("unknown band type of \"%1\"").arg(band->name);
        return false;
    }
    band->height = o.value(QLatin1String("height")).toDouble();
    band->visible = o.value(QLatin1String("visible")).toBool(true);
    band->visibleIf = o.value(QLatin1String("visibleIf")).toString();
    band->dataset = o.value(QLatin1String("dataset")).toString();
    // One row unless the file gives a whole number.
    band->rowCount = o.value(QLatin1String("rowCount")).toInt(1);
    band->master = o.value(QLatin1String("master")).toString();
    band->reprintOnNewPage = o.value(QLatin1String("reprintOnNewPage")).toBool(false);
    band->printIfEmpty = o.value(QLatin1String("printIfEmpty")).toBool(false);
    band->child = o.value(QLatin1String("child")).toString();
    band->printChildIfInvisible = o.value(QLatin1String("printChildIfInvisible")).toBool(false);
    band->startNewPage = o.value(QLatin1String("startNewPage")).toBool(false);
    band->printOnFirstPage = o.value(QLatin1String("printOnFirstPage")).toBool(true);
    band->titlePage = o.value(QLatin1String("titlePage")).toBool(false);
    for (const QJsonValue &value : o.value(QLatin1String("objects")).toArray()) {
        ReportObject object;
        if (!readObject(value.toObject(), &object, error))
            return false;
        band->objects.push_back(object);
    }
    for (const QJsonValue &value : o.value(QLatin1String("flowGroups")).toArray()) {
        const QJsonObject g = value.toObject();
        ReportFlowGroup group;
        group.name = g.value(QLatin1String("name")).toString();
        group.shrinkBand = g.value(QLatin1String("shrinkBand")).toBool(true);
        // Each row is itself a list of names, which makes "rows" an array of arrays.
        for (const QJsonValue &row : g.value(QLatin1String("rows")).toArray())
            group.rows.push_back(stringList(row));
        band->flowGroups.push_back(group);
    }
    return true;
}

// Builds the template in a local result and returns it only when all of it has been read, so a
// caller never gets half a template. On failure error must point to a string to receive the
// message.
std::optional<ReportTemplate> ReportTemplate::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    ReportTemplate result;
    result.name = root.value(QLatin1String("name")).toString();
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    result.page.landscape = page.value(QLatin1String("orientation")).toString()
            == QLatin1String("landscape");
    // The built-in size is turned before the file's own is read. A width or height given in the
    // file is therefore taken as it stands and must already suit the orientation.
    if (result.page.landscape)
        std::swap(result.page.width, result.page.height);
    result.page.width = page.value(QLatin1String("width")).toDouble(result.page.width);
    result.page.height = page.value(QLatin1String("height")).toDouble(result.page.height);
    // "margin" serves all four sides, and a side's own key overrides it: a margin of 40 with a
    // leftMargin of 60 gives 60 on the left and 40 elsewhere.
    const qreal margin = page.value(QLatin1String("margin")).toDouble(37.8);
    result.page.leftMargin = page.value(QLatin1String("leftMargin")).toDouble(margin);
    result.page.topMargin = page.value(QLatin1String("topMargin")).toDouble(margin);
    result.page.rightMargin = page.value(QLatin1String("rightMargin")).toDouble(margin);
    result.page.bottomMargin = page.value(QLatin1String("bottomMargin")).toDouble(margin);
    result.page.backgroundFileVariable = page.value(QLatin1String("backgroundVar")).toString();
    result.greyBarSwitch = root.value(QLatin1String("greyBarSwitch")).toString();
    for (const QJsonValue &value : root.value(QLatin1String("bands")).toArray()) {
        ReportBand band;
        if (!readBand(value.toObject(), &band, error))
            return std::nullopt;
        result.bands.push_back(band);
    }
    for (const QJsonValue &value : root.value(QLatin1String("columnSets")).toArray()) {
        const QJsonObject c = value.toObject();
        ReportColumnSet set;
        set.name = c.value(QLatin1String("name")).toString();
        set.elastic = c.value(QLatin1String("elastic")).toString();
        set.columns = stringList(c.value(QLatin1String("columns")));
        result.columnSets.push_back(set);
    }
    return result;
}

// A file that cannot be opened and one that cannot be parsed both give nullopt; the text in error
// tells them apart.
std::optional<ReportTemplate> ReportTemplate::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

// Goes one size up per call: an upright A4 page is turned to landscape, a landscape A4 page
// becomes landscape A3, and at A3 width it returns false and changes nothing. The extra width goes
// to the elastic column of each column set.
bool ReportTemplate::widenPage()
{
    // A3 in 1/96 inch: the long side of A4's twice.
    static constexpr qreal s_a3Long = 1587.4;
    // These pointers lead into the bands' objects, so no object may be added or removed before
    // they are used below.
    std::vector<ReportObject *> elastics;
    for (const ReportColumnSet &set : columnSets) {
        if (ReportObject *elastic = findObject(set.elastic))
            elastics.push_back(elastic);
    }
    // With no column to take up the extra width, the page keeps its size.
    if (elastics.empty())
        return false;
    qreal width = page.width;
    qreal height = page.height;
    if (!page.landscape) {
        std::swap(width, height);
    } else if (page.width < s_a3Long - 1) {
        // The old width becomes the new height: 1122.5 x 793.7 turns into 1587.4 x 1122.5.
        width = s_a3Long;
        height = page.width;
    } else {
        return false;
    }
    // Taken before the page size is overwritten. Turning 793.7 x 1122.5 adds 328.8.
    const qreal added = width - page.width;
    page.width = width;
    page.height = height;
    page.landscape = true;
    // The right edge of each column set: what stands right of it moves right
    // with it, what reaches it from the left (a title, a rule) widens with it.
    QList<qreal> edges;
    // The names of all columns are gathered here so that the loop over the objects can pass over
    // them.
    QStringList columns;
    for (const ReportColumnSet &set : columnSets) {
        // The edges have to be measured before the elastic columns grow, since the other objects
        // are still at their old places.
        qreal edge = 0;
        for (const QString &name : set.columns) {
            if (const ReportObject *column = findObject(name))
                edge = qMax(edge, column->left + column->width);
        }
        edges << edge;
        columns << set.columns;
    }
    for (ReportObject *elastic : elastics)
        elastic->width += added;
    for (ReportBand &band : bands) {
        for (ReportObject &object : band.objects) {
            // The columns and the cells under them are placed by their column set.
            if (columns.contains(object.name) || columns.contains(object.follows))
                continue;
            // Stopping at the first edge that applies means an object is moved or widened once,
            // even when it lies beyond the edges of several sets.
            for (qreal edge : edges) {
                // With an edge at 750 and 328.8 added, an object at 760 moves to 1088.8. The half
                // unit absorbs rounding in the stored positions.
                if (object.left >= edge - 0.5) {
                    object.left += added;
                    break;
                }
                // This object starts left of the edge and reaches it: from 40 with a width of 710
                // it ends at 750, so it keeps its left side and becomes 1038.8 wide. One that ends
                // earlier stays as it is unless another edge applies.
                if (object.left + object.width >= edge - 0.5) {
                    object.width += added;
                    break;
                }
            }
        }
    }
    return true;
}
