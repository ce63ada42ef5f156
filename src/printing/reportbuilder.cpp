/*
 * Fills the bands of a report template with data and sets them out as items on pages. Nearly all
 * bands take one path: the band hook runs, visibility is tested, the band is laid out relative to
 * its own top, a page break is made if it does not fit, and its items are copied to the page at
 * the running height. A break closes the page, which prints the footer and turns the page sums
 * into carried ones, and then opens the next with its headers. The steps share the running height,
 * page number, current row of each dataset, sums and column geometry, so their order matters: a
 * row is counted after it has been placed, and columns are worked out before visibility is asked.
 */
#include "reportbuilder.h"

#include "printfontmetrics.h"
#include "report.h"
#include "reportformat.h"
#include "textfit.h"

#include <QRegularExpression>

#include <algorithm>

// Objects that ask for the same dataset, field and condition share one running sum, whatever their
// scope. Dataset "Lines", field "Net" and condition "Paid" give "lines.NET?PAID", so differences
// in letter case do not split a sum.
static QString sumKey(const ReportObject &object)
{
    QString key = object.sumDataset.toLower() + QLatin1Char('.') + object.sumField.toUpper();
    if (!object.sumIf.isEmpty())
        key += QLatin1Char('?') + object.sumIf.toUpper();
    return key;
}

ReportBuilder::ReportBuilder(Report &report, int totalPages)
    : m_report(report)
    , m_template(report.m_template)
    , m_totalPages(totalPages)
{
    // Sums are registered from all bands before anything prints, because countRow() adds to
    // existing entries only. sumValue() gives 0 for a key that was not registered here.
    for (const ReportBand &band : m_template.bands) {
        for (const ReportObject &object : band.objects) {
            if (object.sumScope != ReportSumScope::None) {
                Sum &sum = m_sums[sumKey(object)];
                sum.dataset = object.sumDataset.toLower();
                sum.field = object.sumField;
                sum.condition = object.sumIf;
            }
        }
    }
    m_background = report.background();
    const QString &variable = m_template.page.backgroundFileVariable;
    // An image set on the report wins; the file named by the variable is tried only when there is
    // none.
    if (m_background.isNull() && !variable.isEmpty() && report.isVariableTrue(variable)) {
        QString path = report.variableText(variable);
        // Each doubled backslash in the variable becomes a single one before the path is opened. A
        // file that cannot be read leaves a null background.
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        m_background = QImage(path);
    }
}

// The first title, page header and summary in the template are used and further ones ignored,
// while all master bands print in template order. The pages are moved out at the end and the page
// number and sums are not reset, so a builder serves one run.
PreparedPages ReportBuilder::run()
{
    ReportBand *title = nullptr;
    ReportBand *pageHeader = nullptr;
    ReportBand *summary = nullptr;
    std::vector<ReportBand *> masters;
    for (ReportBand &band : m_template.bands) {
        switch (band.kind) {
        case ReportBandKind::ReportTitle:
            if (!title)
                title = &band;
            break;
        case ReportBandKind::PageHeader:
            if (!pageHeader)
                pageHeader = &band;
            break;
        case ReportBandKind::Summary:
            if (!summary)
                summary = &band;
            break;
        case ReportBandKind::MasterData:
            masters.push_back(&band);
            break;
        default:
            break;
        }
    }

    // Whether there is a title page must be settled before startPage(), which reserves room for
    // the footer according to it. The hook runs here so that it can still hide the band;
    // printBand() calls it for the title a second time.
    if (title && title->titlePage) {
        if (m_report.m_bandHook)
            m_report.m_bandHook(m_report, *title, -1);
        m_titlePage = title->visible && passes(title->visibleIf);
    }
    startPage();
    if (m_titlePage) {
        // The title page holds the title alone; the report proper starts on the next one.
        m_inPageFrame = true;
        printBand(*title, -1, false);
        m_inPageFrame = false;
        endPage();
        startPage();
    } else if (title) {
        printBand(*title, -1);
    }
    // On the first page the header stands below the title, so it is printed here; on later pages
    // startPage() puts it at the top.
    if (!m_titlePage && pageHeader && pageHeader->printOnFirstPage) {
        m_inPageFrame = true;
        printBand(*pageHeader, -1, false);
        m_inPageFrame = false;
    }
    for (ReportBand *master : masters)
        printMaster(*master);
    if (summary)
        printBand(*summary, -1);
    // The last footer prints after the summary, when all rows have been counted.
    endPage();
    return std::move(m_pages);
}

// The data header goes with the master band it names, else with the next
// master band in template order; the data footer with the one it names, else
// with the previous one.
void ReportBuilder::printMaster(ReportBand &master)
{
    ReportBand *header = nullptr;
    ReportBand *footer = nullptr;
    ReportBand *lastMaster = nullptr;
    ReportBand *pendingHeader = nullptr;
    // A header that names this master wins wherever it stands in the template. Of several unnamed
    // headers in front of the master, the last one is taken.
    for (ReportBand &band : m_template.bands) {
        if (band.kind == ReportBandKind::DataHeader) {
            if (band.master == master.name)
                header = &band;
            else if (band.master.isEmpty())
                pendingHeader = &band;
        } else if (band.kind == ReportBandKind::MasterData) {
            if (&band == &master && !header)
                header = pendingHeader;
            // Cleared at each master band, so an unnamed header serves just the next one: in the
            // order header, M1, M2, the band M2 gets no header.
            pendingHeader = nullptr;
            lastMaster = &band;
        } else if (band.kind == ReportBandKind::DataFooter) {
            if (band.master == master.name || (band.master.isEmpty() && lastMaster == &master))
                footer = &band;
        }
    }

    int rows = master.rowCount;
    const ReportDataset *data = nullptr;
    if (!master.dataset.isEmpty()) {
        data = m_report.dataset(master.dataset);
        // A dataset that is named but not set counts as empty, and does not fall back to rowCount.
        rows = data ? data->rowCount() : 0;
    }
    if (rows <= 0) {
        // An empty list prints at most its header, with row -1, and no data footer.
        if (header && header->printIfEmpty)
            printBand(*header, -1);
        return;
    }

    const QString key = master.dataset.toLower();
    // Set before the header prints, so its fields read the first row. An earlier master band over
    // the same dataset would have left the position on its last row.
    m_currentRow[key] = 0;
    // On a page that holds nothing but its headers no break is made, as it would leave that page
    // empty.
    if (master.startNewPage && m_pageHasContent) {
        endPage();
        startPage();
    }
    if (header) {
        printBand(*header, 0);
        // Registered after the header has printed. Were it set earlier, a page break caused by the
        // header itself would print it twice on the new page.
        if (header->reprintOnNewPage)
            m_reprintHeader = header;
    }
    for (int row = 0; row < rows; ++row) {
        m_currentRow[key] = row;
        printBand(master, row);
        // Counted after printing, since printBand() may break the page first. If row 11 does not
        // fit, the footer of the old page must show the sum of rows 1 to 10, and row 11 belongs to
        // the new page.
        countRow(master.dataset, row);
    }
    // Cleared before the footer, so a break caused by the footer or by later bands does not repeat
    // the column captions above no rows.
    m_reprintHeader = nullptr;
    if (footer)
        printBand(*footer, rows - 1);
}

void ReportBuilder::countRow(const QString &datasetName, int row)
{
    const ReportDataset *data = m_report.dataset(datasetName);
    if (!data)
        return;
    const QString name = datasetName.toLower();
    for (auto &entry : m_sums) {
        Sum &sum = entry.second;
        if (sum.dataset != name)
            continue;
        // The condition is a field of the same row, read as a number: 0, or a value that does not
        // convert, leaves the row out of the sum.
        if (!sum.condition.isEmpty() && data->value(row, sum.condition).toDouble() == 0)
            continue;
        // Rows go to the page part alone; endPage() moves it to the carried part, so nothing is
        // held in both.
        sum.page += data->value(row, sum.field).toDouble();
    }
}

// Room kept free for the first page footer band at its template height, or 0 when it does not
// print on this page. Growth of the footer is dealt with by limitWith() and endPage().
qreal ReportBuilder::footerHeight()
{
    for (ReportBand &band : m_template.bands) {
        if (band.kind == ReportBandKind::PageFooter)
            return band.visible && framesPage(band) ? band.height : 0;
    }
    return 0;
}

// The first page has no page header or footer when it is a title page, or
// when the band does not print on the first page.
bool ReportBuilder::framesPage(const ReportBand &band) const
{
    return m_pageNumber > 1 || (!m_titlePage && band.printOnFirstPage);
}

void ReportBuilder::startPage()
{
    PreparedPage page;
    page.width = m_template.page.width;
    page.height = m_template.page.height;
    page.landscape = m_template.page.landscape;
    page.background = m_background;
    m_pages.push_back(page);
    // Raised before the footer height is asked for and the headers print, because framesPage() and
    // "[Page#]" read it.
    ++m_pageNumber;
    m_y = m_template.page.topMargin;
    // With a page height of 1123, a bottom margin of 38 and a footer of 40, bands may reach down
    // to 1045.
    m_limit = m_template.page.height - m_template.page.bottomMargin - footerHeight();
    m_pageHasContent = false;
    // The first page's header is left to run(), which prints the title before it. The bands here
    // print with mayBreak false, so a header taller than the page does not start another page from
    // within startPage().
    if (m_pageNumber > 1) {
        m_inPageFrame = true;
        for (ReportBand &band : m_template.bands) {
            if (band.kind == ReportBandKind::PageHeader) {
                printBand(band, -1, false);
                break;
            }
        }
        if (m_reprintHeader)
            printBand(*m_reprintHeader, -1, false);
        m_inPageFrame = false;
    }
}

void ReportBuilder::endPage()
{
    for (ReportBand &band : m_template.bands) {
        if (band.kind != ReportBandKind::PageFooter)
            continue;
        if (!framesPage(band))
            break;
        if (m_report.m_bandHook)
            m_report.m_bandHook(m_report, band, -1);
        if (band.visible) {
            // A footer whose page sums took another line stands that much higher.
            const BandLayout layout = layoutBand(band);
            place(layout, m_template.page.height - m_template.page.bottomMargin
                                  - qMax(band.height, layout.height));
        }
        break;
    }
    // Done after the footer has been laid out, so that it still sees this page's sums. With rows
    // worth 100 on page one and 50 on page two, the second footer finds 50 for the page, 100
    // carried and 150 in total.
    for (auto &entry : m_sums) {
        entry.second.before += entry.second.page;
        entry.second.page = 0;
    }
}

// The lowest a band may reach on this page: above the page footer as tall as
// it prints with the band's row counted into the page sums.
qreal ReportBuilder::limitWith(const ReportBand &band, int row)
{
    ReportBand *footer = nullptr;
    for (ReportBand &candidate : m_template.bands) {
        if (candidate.kind == ReportBandKind::PageFooter) {
            footer = &candidate;
            break;
        }
    }
    if (!footer || !framesPage(*footer))
        return m_limit;
    // Counting a row can change the footer's height only through its sums; without them the trial
    // layout below is skipped.
    bool sums = false;
    for (const ReportObject &object : footer->objects)
        sums = sums || object.sumScope != ReportSumScope::None;
    if (!sums)
        return m_limit;
    // The row is counted on trial, the footer laid out, and the sums put back. Without restoring
    // them the row would be added twice, as printMaster() counts it again once it is placed.
    const std::map<QString, Sum> saved = m_sums;
    if (band.kind == ReportBandKind::MasterData && !band.dataset.isEmpty() && row >= 0)
        countRow(band.dataset, row);
    // The hook may change the footer, so it has to run before the measuring. It is therefore
    // called for the footer more often than a footer prints, and should not count its calls.
    if (m_report.m_bandHook)
        m_report.m_bandHook(m_report, *footer, -1);
    const qreal height = footer->visible ? layoutBand(*footer).height : 0;
    m_sums = saved;
    // A footer that turns out lower than its template height does not raise the limit: the smaller
    // value holds.
    return qMin(m_limit, m_template.page.height - m_template.page.bottomMargin - height);
}

void ReportBuilder::printChild(const ReportBand &band, int row)
{
    // A band that names itself as its child would print itself without end. A child gets the row
    // of its parent.
    if (band.child.isEmpty() || band.child == band.name)
        return;
    if (ReportBand *child = m_template.findBand(band.child))
        printBand(*child, row);
}

void ReportBuilder::printBand(ReportBand &band, int row, bool mayBreak)
{
    // Runs before visibility and layout are read, so what the hook changes in the band or the
    // variables takes effect for this very print.
    if (m_report.m_bandHook)
        m_report.m_bandHook(m_report, band, row);
    if (!band.visible || !passes(band.visibleIf)) {
        if (band.printChildIfInvisible)
            printChild(band, row);
        return;
    }
    BandLayout layout = layoutBand(band);
    // The content test lets a band taller than a whole page print on a fresh page, running past
    // the limit, instead of leaving a blank page before it. The 0.01 absorbs rounding when a band
    // fits exactly.
    if (mayBreak && m_pageHasContent && m_y + layout.height > limitWith(band, row) + 0.01) {
        endPage();
        startPage();
        // Texts may hold the page number: lay out again on the new page.
        layout = layoutBand(band);
    }
    place(layout, m_y);
    m_y += layout.height;
    // Page headers and repeated column headers are not content, so a page that holds only these is
    // not broken again.
    if (!m_inPageFrame)
        m_pageHasContent = true;
    printChild(band, row);
}

void ReportBuilder::place(const BandLayout &layout, qreal y)
{
    PreparedPage &page = m_pages.back();
    // Each item is copied, as its rectangle is still relative to the band's top and the left
    // margin and is shifted to page coordinates here.
    for (PreparedItem item : layout.items) {
        item.rect.translate(m_template.page.leftMargin, y);
        page.items.push_back(item);
    }
}

bool ReportBuilder::passes(const QString &visibleIf) const
{
    if (visibleIf.isEmpty())
        return true;
    // A leading "!" turns the test round: "!bRabat" passes while bRabat is not true.
    const bool negate = visibleIf.startsWith(QLatin1Char('!'));
    return m_report.isVariableTrue(negate ? visibleIf.mid(1) : visibleIf) != negate;
}

bool ReportBuilder::isShown(const ReportObject &object) const
{
    if (!object.visible)
        return false;
    if (!passes(object.visibleIf))
        return false;
    // Grey bars and the rules that replace them exclude each other: with the switch object visible
    // the bars show and the rules are dropped, with it hidden the reverse. A switch name that
    // matches no object counts as visible.
    if ((object.greyBar || object.greyRule) && !m_template.greyBarSwitch.isEmpty()) {
        const ReportObject *bar = m_template.findObject(m_template.greyBarSwitch);
        const bool barShown = !bar || bar->visible;
        if (object.greyBar != barShown)
            return false;
    }
    // An object that follows a column disappears with it, which relies on computeColumns() having
    // filled m_columns. If the followed name is not a column, the visibility of that object
    // decides; an object following itself is left out of this, as the call would not end.
    if (!object.follows.isEmpty()) {
        const auto it = m_columns.constFind(object.follows);
        if (it != m_columns.cend() && !it->visible)
            return false;
        if (it == m_columns.cend()) {
            const ReportObject *caption = m_template.findObject(object.follows);
            if (caption && caption != &object && !isShown(*caption))
                return false;
        }
    }
    return true;
}

// Gives the geometry of one column set without printing anything or calling hooks. Hidden columns
// are left out, and only the left edge and width of each rectangle carry meaning.
QHash<QString, QRectF> ReportBuilder::columnLayout(Report &report, const QString &setName)
{
    ReportBuilder builder(report, 0);
    builder.computeColumns();
    QHash<QString, QRectF> geometry;
    for (const ReportColumnSet &set : builder.m_template.columnSets) {
        if (set.name != setName)
            continue;
        for (const QString &name : set.columns) {
            const auto it = builder.m_columns.constFind(name);
            if (it != builder.m_columns.cend() && it->visible)
                geometry.insert(name, QRectF(it->left, 0, it->width, 0));
        }
    }
    return geometry;
}

// Closes the gaps of hidden columns. Take A, B and C at 0, 50 and 150 with widths 50, 100 and 50,
// leaving aside any widening by m_amounts. With C hidden and B elastic, B grows to 150 and still
// ends at 200. With B hidden, C closes up to 50 and then A and C move right by 100, so the right
// edge stays at 200 as well.
void ReportBuilder::computeColumns()
{
    m_columns.clear();
    for (const ReportColumnSet &set : m_template.columnSets) {
        struct Member
        {
            QString name;
            const ReportObject *object;
        };
        std::vector<Member> members;
        for (const QString &name : set.columns) {
            if (const ReportObject *object = m_template.findObject(name))
                members.push_back({name, object});
        }
        if (members.empty())
            continue;
        // Columns are placed by their position in the template, not by their order in the set; the
        // stable sort keeps the set's order for equal positions.
        std::stable_sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
            return a.object->left < b.object->left;
        });
        qreal hidden = 0;
        bool elasticShown = false;
        for (const Member &m : members) {
            const bool visible = m.object->visible
                    && (m.object->visibleIf.isEmpty() || isShown(*m.object));
            if (!visible)
                hidden += m.object->width;
            else if (m.name == set.elastic)
                elasticShown = true;
            m_columns[m.name] = Column{visible, m.object->left, m.object->width};
        }
        if (elasticShown) {
            QStringList names;
            for (const Member &m : members)
                names << m.name;
            m_amounts.widenColumns(names, set.elastic, hidden);
        }
        // Starts at the leftmost member even when that one is hidden. Shown columns are then put
        // edge to edge, so spaces between them in the template are not kept.
        qreal x = members.front().object->left;
        for (const Member &m : members) {
            Column &column = m_columns[m.name];
            if (!column.visible)
                continue;
            column.left = x;
            if (m.name == set.elastic)
                column.width += hidden;
            x += column.width;
        }
        // Without a visible elastic column the shown columns keep to the right.
        if (!elasticShown) {
            for (const Member &m : members) {
                if (m_columns[m.name].visible)
                    m_columns[m.name].left += hidden;
            }
        }
    }
}

QVariant ReportBuilder::fieldValue(const QString &datasetName, const QString &field) const
{
    const ReportDataset *data = m_report.dataset(datasetName);
    if (!data)
        return QVariant();
    // A dataset that no master band has run over yet is read at row 0.
    return data->value(m_currentRow.value(datasetName.toLower(), 0), field);
}

// The carried part covers closed pages and the page part the rows placed so far on this one: after
// 100 carried and 30 here the scopes give 30, 100 and, for any other scope, 130. Since rows are
// counted after printing, a sum inside a master row does not include that row.
double ReportBuilder::sumValue(const ReportObject &object) const
{
    const auto it = m_sums.find(sumKey(object));
    if (it == m_sums.end())
        return 0;
    switch (object.sumScope) {
    case ReportSumScope::Page:
        return it->second.page;
    case ReportSumScope::Carried:
        return it->second.before;
    default:
        return it->second.before + it->second.page;
    }
}

// "[name]", "[<name>]", "[ds."FIELD"]", "[<ds."FIELD">]", "[Page#]",
// "[TotalPages#]" and "[Sum#]" are replaced; anything else in brackets stays.
// Substituted values are not scanned again.
QString ReportBuilder::substitute(const ReportObject &object) const
{
    // The class excludes brackets, so of nested ones the innermost pair matches: "[a[b]]" yields
    // "[b]" and the outer signs stay as text.
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression variable(
            QStringLiteral("^<?\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*>?$"));
    static const QRegularExpression field(
            QStringLiteral("^<?\\s*([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]+)\"\\s*>?$"));
    const QString &text = object.text;
    // Most texts are plain words: nothing to look for.
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    int last = 0;
    auto it = bracket.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString inner = match.captured(1).trimmed();
        if (inner == QLatin1String("Page#")) {
            out += QString::number(m_pageNumber);
        } else if (inner == QLatin1String("TotalPages#")) {
            // Without a known total, the number of the current page stands in for it.
            out += QString::number(m_totalPages > 0 ? m_totalPages : m_pageNumber);
        } else if (inner == QLatin1String("Sum#")) {
            out += formatReportNumber(sumValue(object), object.format);
        } else if (const auto f = field.match(inner); f.hasMatch()) {
            out += formatReportValue(fieldValue(f.captured(1), f.captured(2)), object.format);
        } else if (const auto v = variable.match(inner); v.hasMatch()) {
            out += formatReportValue(m_report.variable(v.captured(1)), object.format);
        } else {
            out += match.captured(0);
        }
    }
    out += text.mid(last);
    return out;
}

// The first source that is set decides: the object's own image, then the dataset field, then the
// file. A named file variable replaces pictureFile even when its text is empty, which gives no
// picture.
QImage ReportBuilder::pictureOf(const ReportObject &object) const
{
    if (!object.picture.isNull())
        return object.picture;
    if (!object.pictureDataset.isEmpty()) {
        const QVariant value = fieldValue(object.pictureDataset, object.pictureField);
        // The field may hold a ready image or the bytes of an image file; bytes that cannot be
        // decoded give a null image.
        if (value.typeId() == QMetaType::QImage)
            return value.value<QImage>();
        return QImage::fromData(value.toByteArray());
    }
    QString path = object.pictureFile;
    if (!object.pictureFileVariable.isEmpty()) {
        path = m_report.variableText(object.pictureFileVariable);
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    }
    return path.isEmpty() ? QImage() : QImage(path);
}

void ReportBuilder::fillChart(const ReportObject &object, PreparedItem &item) const
{
    QFont font(object.fontFamily);
    font.setPointSizeF(object.fontSize);
    font.setBold(object.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    item.font = font;
    item.lineHeight = PrintFontMetrics(font).lineSpacing();
    const ReportDataset *data = m_report.dataset(object.chartDataset);
    const int rows = data ? data->rowCount() : 0;
    // Each row adds one value, one value text and one label, so the three lists stay in step by
    // index. An unset dataset leaves them empty.
    for (int row = 0; row < rows; ++row) {
        const double value = data->value(row, object.chartValue).toDouble();
        item.chartValues.push_back(value);
        item.chartValueTexts << formatReportNumber(value, object.chartValueFormat);
        if (!object.chartLabelField.isEmpty())
            item.chartLabels << formatReportValue(data->value(row, object.chartLabelField),
                                                  QString());
        else
            item.chartLabels << object.chartLabels.value(row);
    }
}

QFont ReportBuilder::objectFont(const ReportObject &object) const
{
    QFont font(object.fontFamily);
    qreal size = object.fontSize;
    if (!object.fontSizeVariable.isEmpty() && m_report.hasVariable(object.fontSizeVariable)) {
        // A value that converts to 0 or less, such as a word, keeps the object's own size, because
        // a font needs a positive one.
        const int wanted = m_report.variable(object.fontSizeVariable).toInt();
        if (wanted > 0)
            size = wanted;
    }
    font.setPointSizeF(size);
    font.setBold(object.bold);
    font.setItalic(object.italic);
    font.setUnderline(object.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Plain letters, no ligatures: a PDF's text copies and searches as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Works relative to the band and neither adds to a page nor counts rows, so a band can be laid out
// on trial or again after a break. Objects first get their template or column position, hidden
// rows close up, texts are fitted, and then cells grow. The vectors built along the way share one
// index, that of the object in "shown"; "itemOf" leads from it to the item.
ReportBuilder::BandLayout ReportBuilder::layoutBand(ReportBand &band)
{
    // Repeated for each layout, as a hook may have shown or hidden a column since the last one. It
    // comes before the loop because isShown() reads the result.
    computeColumns();
    m_amounts.widenBlocks();
    BandLayout layout;
    std::vector<const ReportObject *> shown;
    std::vector<QRectF> rects;
    for (const ReportObject &object : band.objects) {
        if (!isShown(object))
            continue;
        QRectF rect(object.left, object.top, object.width, object.height);
        // An object that follows a column takes over its left edge and width; otherwise its own
        // name is looked up, which finds the columns themselves.
        const QString column = !object.follows.isEmpty() ? object.follows : object.name;
        const auto it = m_columns.constFind(column);
        if (it != m_columns.cend()) {
            rect.moveLeft(it->left);
            rect.setWidth(it->width);
        } else if (const auto widened = m_amounts.widened().constFind(&object);
                   widened != m_amounts.widened().cend()) {
            rect.moveLeft(widened->first);
            rect.setWidth(widened->second);
        }
        shown.push_back(&object);
        rects.push_back(rect);
    }

    // Rows of a flow group whose objects are all hidden close up.
    qreal shrink = 0;
    for (const ReportFlowGroup &group : band.flowGroups) {
        std::vector<qreal> tops;
        std::vector<bool> visible;
        for (const QStringList &row : group.rows) {
            // The large value marks a row in which no object was found. Hidden objects are looked
            // at as well, since the distance to the next row is measured from their positions.
            qreal top = 1e9;
            bool any = false;
            for (const QString &name : row) {
                const ReportObject *object = band.findObject(name);
                if (!object)
                    continue;
                top = qMin(top, object->top);
                any = any || isShown(*object);
            }
            tops.push_back(top);
            visible.push_back(any);
        }
        // With rows at 0, 20 and 40 and the middle one hidden, the shift becomes 20: the third row
        // moves up to 20 and the band may lose 20 in height.
        qreal shift = 0;
        for (size_t r = 0; r < group.rows.size(); ++r) {
            if (visible[r]) {
                for (size_t i = 0; i < shown.size(); ++i) {
                    if (group.rows[r].contains(shown[i]->name))
                        rects[i].translate(0, -shift);
                }
                continue;
            }
            qreal step = 0;
            if (r + 1 < group.rows.size() && tops[r + 1] < 1e9 && tops[r] < 1e9) {
                step = tops[r + 1] - tops[r];
            } else {
                // The last row has no next one to measure against, so its tallest object gives the
                // distance.
                for (const QString &name : group.rows[r]) {
                    if (const ReportObject *object = band.findObject(name))
                        step = qMax(step, object->height);
                }
            }
            // Rows listed out of order would give a negative distance, which is not allowed to
            // push later rows down.
            shift += qMax<qreal>(step, 0);
        }
        if (group.shrinkBand)
            shrink += shift;
    }

    // The flow-group row of every shown object: when an object grows, the later
    // rows of its group move down with it, labels beside their values included.
    struct RowPlace
    {
        int group = -1;
        int row = -1;
    };
    std::vector<RowPlace> rowOf(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        // An object listed in several groups belongs to the first of them; -1 stands for none.
        for (size_t g = 0; g < band.flowGroups.size() && rowOf[i].group < 0; ++g) {
            const auto &rows = band.flowGroups[g].rows;
            for (size_t r = 0; r < rows.size(); ++r) {
                if (rows[r].contains(shown[i]->name)) {
                    rowOf[i] = RowPlace{int(g), int(r)};
                    break;
                }
            }
        }
    }

    const ReportObject *switchObject = m_template.greyBarSwitch.isEmpty()
            ? nullptr : m_template.findObject(m_template.greyBarSwitch);
    // All texts are filled in before any is fitted, because blocks() must know whether the
    // neighbours of a cell are empty.
    std::vector<QString> texts(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->kind == ReportObjectKind::Text)
            texts[i] = substitute(*shown[i]);
    }
    // Whether an object to the right of a cell keeps it from taking room there.
    auto blocks = [&](size_t j) {
        const ReportObject &other = *shown[j];
        return other.kind != ReportObjectKind::Text || !texts[j].isEmpty() || other.frame.any()
                || other.fill.isValid();
    };
    const qreal contentWidth =
            m_template.page.width - m_template.page.leftMargin - m_template.page.rightMargin;

    // Every item at its place, with the height its text needs.
    std::vector<PreparedItem> items;
    std::vector<int> itemOf(shown.size(), -1);
    std::vector<qreal> needed(shown.size(), 0);
    for (size_t i = 0; i < shown.size(); ++i) {
        const ReportObject &object = *shown[i];
        PreparedItem item;
        item.kind = object.kind;
        item.name = object.name;
        item.rect = rects[i];
        item.color = object.color;
        item.fill = object.fill;
        // With the switch object hidden the object still prints, but without its grey fill.
        if (object.greyFill && switchObject && !switchObject->visible)
            item.fill = QColor();
        item.frame = object.frame;
        item.alignment = object.alignment;
        item.gapX = object.gapX;
        item.gapY = object.gapY;
        if (object.kind == ReportObjectKind::Chart) {
            fillChart(object, item);
        } else if (object.kind == ReportObjectKind::Picture) {
            item.image = pictureOf(object);
            item.keepAspect = object.keepAspect;
            item.centerPicture = object.centerPicture;
            // An empty picture without a frame yields no item. Its entry in itemOf stays -1, which
            // the loops further down test before using it.
            if (item.image.isNull() && !object.frame.any())
                continue;
        } else if (object.kind == ReportObjectKind::Text) {
            QFont font = objectFont(object);
            const QString &text = texts[i];
            // An amount in words or a bank account wider than its cell takes
            // the free room to its right, up to the page's margin.
            if ((object.breakWords || (object.wordWrap && TextFit::holdsIdentifier(text)))
                && !text.isEmpty()) {
                const PrintFontMetrics metrics(font);
                qreal natural = 0;
                for (const QString &paragraph : text.split(QLatin1Char('\n')))
                    natural = qMax(natural, metrics.horizontalAdvance(paragraph));
                natural += 2 * object.gapX + 2;
                if (natural > rects[i].width()) {
                    // A cell from 100 to 180 whose text needs 150 would like to reach 250. If a
                    // blocking object on the same lines starts at 220, the cell ends at 216, 4
                    // short of it.
                    qreal right = qMin(contentWidth, rects[i].left() + natural);
                    for (size_t j = 0; j < shown.size(); ++j) {
                        if (j == i || !blocks(j) || rects[j].left() < rects[i].right() - 0.5)
                            continue;
                        if (rects[j].top() < rects[i].bottom() - 0.5
                            && rects[j].bottom() > rects[i].top() + 0.5)
                            right = qMin(right, rects[j].left() - 4);
                    }
                    if (right > rects[i].right())
                        item.rect.setRight(right);
                }
            }
            const qreal textWidth = item.rect.width() - 2 * object.gapX;
            const QStringList lines = TextFit::fit(object, text, textWidth, font);
            item.font = font;
            item.lineHeight = PrintFontMetrics(font).lineSpacing();
            // An empty stretching text takes no lines, so it does not grow its band.
            if (!(object.stretch && text.isEmpty()))
                item.lines = lines;
            item.source = text;
            // No text loses a line: one that needs more room than its cell grows,
            // as a stretching one does.
            if (object.stretch || !text.isEmpty())
                needed[i] = item.lines.size() * item.lineHeight + 2 * object.gapY;
        }
        // Cells handled later, and the growing below, must see the width the cell really takes.
        rects[i].setWidth(item.rect.width());
        itemOf[i] = static_cast<int>(items.size());
        items.push_back(item);
    }

    // Cells that need more room grow, the highest row first. A cell that shares
    // its row with others grows as a row: every cell that reaches down to its
    // bottom grows with it (captions, rules and frames of the row included), and
    // everything below the row across the row's width moves down. A cell alone
    // in its row moves down what stands below it. Either way the later rows of
    // its flow group move down with it, labels beside their values included.
    std::vector<QRectF> now = rects;
    std::vector<bool> moved(shown.size(), false);
    std::vector<size_t> growing;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (needed[i] > rects[i].height() + 0.5)
            growing.push_back(i);
    }
    std::stable_sort(growing.begin(), growing.end(), [&](size_t a, size_t b) {
        return rects[a].bottom() < rects[b].bottom();
    });
    // Cells that start above the line and reach it or pass it stretch with the row; pictures do
    // not, as that would change their proportions or place.
    auto spans = [&](size_t j, qreal line) {
        return shown[j]->kind != ReportObjectKind::Picture && rects[j].top() < line - 0.5
                && rects[j].bottom() >= line - 0.5;
    };
    for (size_t i : growing) {
        // Measured against the height reached so far. Two cells of 20 in one row that need 35 and
        // 50 grow together by 15 and then by 15 more; in the other order the first step of 30
        // already covers both.
        const qreal grow = needed[i] - now[i].height();
        if (grow <= 0.5)
            continue;
        // Neighbours are judged by the positions before any growth, kept in "rects", while "now"
        // takes the changes. Otherwise a cell moved by an earlier step could drop out of its row.
        const QRectF cell = rects[i];
        const qreal line = cell.bottom();
        qreal left = cell.left();
        qreal right = cell.right();
        bool row = false;
        for (size_t j = 0; j < shown.size(); ++j) {
            if (j != i && spans(j, line) && rects[j].bottom() > cell.top() + 0.5) {
                row = true;
                left = qMin(left, rects[j].left());
                right = qMax(right, rects[j].right());
            }
        }
        // The cells edge to edge beside it on its lines (a caption's value, a
        // value's caption) stay beside it: what stands under them moves too.
        qreal besideLeft = cell.left();
        qreal besideRight = cell.right();
        // Repeats until no cell joins, as each one may bring a further neighbour to the edge.
        // Cells narrower than 0.5 are left out because they could match the same edge again and
        // again.
        for (bool extended = !row; extended;) {
            extended = false;
            for (size_t j = 0; j < shown.size(); ++j) {
                const QRectF &other = rects[j];
                if (j == i || shown[j]->kind != ReportObjectKind::Text || other.width() < 0.5
                    || other.top() >= cell.bottom() - 0.5 || other.bottom() <= cell.top() + 0.5)
                    continue;
                if (qAbs(other.left() - besideRight) < 0.5) {
                    besideRight = other.right();
                    extended = true;
                } else if (qAbs(other.right() - besideLeft) < 0.5) {
                    besideLeft = other.left();
                    extended = true;
                }
            }
        }
        for (size_t j = 0; j < shown.size(); ++j) {
            // The 0.1 keeps cells that merely touch the row's side edge out of it.
            const bool across = rects[j].left() < right - 0.1 && rects[j].right() > left + 0.1;
            const bool under = rects[j].left() < besideRight && rects[j].right() > besideLeft;
            const bool inScope = j == i || (row ? across : under);
            const bool laterRow = rowOf[i].group >= 0 && rowOf[j].group == rowOf[i].group
                    && rowOf[j].row > rowOf[i].row;
            if (j == i || (inScope && spans(j, line))) {
                now[j].setHeight(now[j].height() + grow);
            } else if ((inScope && rects[j].top() >= line - 0.5) || laterRow) {
                now[j].translate(0, grow);
            } else {
                continue;
            }
            moved[j] = true;
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        if (itemOf[i] >= 0)
            items[itemOf[i]].rect = now[i];
    }
    layout.items = std::move(items);
    // A band grows to hold the objects that stretched or moved down.
    layout.height = qMax<qreal>(0, band.height - shrink);
    // Only objects that grew or moved count, so one that already stands out below the band in the
    // template does not make the band higher.
    for (size_t i = 0; i < shown.size(); ++i) {
        if (moved[i] && itemOf[i] >= 0)
            layout.height = qMax(layout.height, layout.items[itemOf[i]].rect.bottom());
    }
    // Comes last, as it needs the final height; it lengthens a rectangle down to the band's bottom
    // but does not shorten one.
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->fillBand && itemOf[i] >= 0) {
            QRectF &rect = layout.items[itemOf[i]].rect;
            rect.setBottom(qMax(rect.bottom(), layout.height));
        }
    }
    return layout;
}
