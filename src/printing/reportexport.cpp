/*
 * Turns prepared pages into the bytes of a CSV, HTML, RTF, XML spreadsheet or XLSX file. The pages
 * hold placed items and no table, so pageRows rebuilds rows from the positions of the texts.
 * reportRows joins those rows over the pages for CSV and the two spreadsheet formats, RTF calls
 * pageRows page by page, and HTML places the items directly. writeReportExport picks the writer,
 * and the finished bytes reach the target path through writeWholeFile.
 */
#include "reportexport.h"

#include <frame/wholefilewriter.h>
#include <platform/folders.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Items printed on one line of the paper differ in their top edge by a unit or two
// (fonts of other sizes, frames); rows are further apart than this.
constexpr qreal s_rowTolerance = 3.0;

struct PlacedText
{
    QRectF rect;
    QString text;
};

// Sorts the texts by top edge, cuts that sequence into rows and orders each row from left to
// right. Only texts make cells: a gap on the paper leaves no empty cell, so the same cell number
// in two rows need not mean the same printed column.
QList<QStringList> pageRows(const PreparedPage &page)
{
    std::vector<PlacedText> texts;
    for (const PreparedItem &item : page.items) {
        if (item.kind != ReportObjectKind::Text)
            continue;
        const QString text = item.text().trimmed();
        if (!text.isEmpty())
            texts.push_back({item.rect, text});
    }
    // Stable, so texts with equal top edges keep the order of the page's items. The grouping below
    // relies on tops that never decrease.
    std::stable_sort(texts.begin(), texts.end(), [](const PlacedText &a, const PlacedText &b) {
        return a.rect.top() < b.rect.top();
    });
    QList<QStringList> rows;
    std::vector<PlacedText> row;
    const auto flush = [&rows, &row] {
        if (row.empty())
            return;
        std::stable_sort(row.begin(), row.end(), [](const PlacedText &a, const PlacedText &b) {
            return a.rect.left() < b.rect.left();
        });
        QStringList cells;
        for (const PlacedText &text : row)
            cells.append(text.text);
        rows.append(cells);
        row.clear();
    };
    for (const PlacedText &text : texts) {
        // Measured from the row's first, topmost text and not from the previous one, so small
        // steps can't chain into one long row: tops 100, 102 and 104 give a row of the first two,
        // and 104 opens the next because 4 exceeds the tolerance of 3.
        if (!row.empty() && text.rect.top() - row.front().rect.top() > s_rowTolerance)
            flush();
        row.push_back(text);
    }
    flush();
    return rows;
}

// "1 234,50" or "-12,5" as a number; none for any other text.
std::optional<double> amountOf(const QString &cell)
{
    // A plain or no-break space is accepted only before a group of exactly three digits, so "1 23"
    // stays text, as do dates such as "2024-01-05" and numbers with a decimal point. Ungrouped
    // digits as in "1234,5" match the second alternative.
    static const QRegularExpression amount(
            QStringLiteral("^-?(\\d{1,3}(?:[ \\x{00A0}]\\d{3})+|\\d+)(?:,\\d+)?$"));
    if (!amount.match(cell).hasMatch())
        return std::nullopt;
    QString plain = cell;
    plain.remove(QLatin1Char(' '));
    plain.remove(QChar(0x00A0));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Writes a decimal point whatever the user's locale, as both spreadsheet formats need. Fifteen
// significant digits hide the binary tail of a double, so 0.1 stays 0.1.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// Quotes a cell only where its content would be read as structure, and doubles the quotes inside:
// a"b;c becomes "a""b;c". The empty row that separates pages becomes a blank line.
QByteArray csvText(const QList<QStringList> &rows)
{
    QString out;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row) {
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"'))
                || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
                QString quoted = cell;
                quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                cells.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
            } else {
                cells.append(cell);
            }
        }
        out += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The byte-order mark tells spreadsheet programs the text is UTF-8.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QString cssColor(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// Each page is a relatively positioned box with absolutely positioned items inside, so the item
// rectangles serve as they are, rounded to whole pixels. A picture without an image and a text
// without lines leave nothing in the output.
QByteArray htmlText(const PreparedPages &pages)
{
    QString out = QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<style>\n.page { position: relative; margin: 0 0 16px 0; "
            "border: 1px solid #999; background: #fff; }\n"
            ".item { position: absolute; overflow: hidden; white-space: pre-wrap; }\n"
            "</style>\n</head>\n<body>\n");
    for (const PreparedPage &page : pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1px;height:%2px\">\n")
                       .arg(qRound(page.width))
                       .arg(qRound(page.height));
        for (const PreparedItem &item : page.items) {
            const QString box = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                                        .arg(qRound(item.rect.left()))
                                        .arg(qRound(item.rect.top()))
                                        .arg(qRound(item.rect.width()))
                                        .arg(qRound(item.rect.height()));
            if (item.kind == ReportObjectKind::Picture && !item.image.isNull()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.image.save(&buffer, "PNG");
                out += QStringLiteral("<img class=\"item\" style=\"%1\" src=\"data:image/png;"
                                      "base64,%2\" alt=\"\">\n")
                               .arg(box, QString::fromLatin1(png.toBase64()));
            } else if (item.kind == ReportObjectKind::Text && !item.lines.isEmpty()) {
                QString style = box;
                // pointSizeF() is -1 for a font sized in pixels; 9pt is used for it then.
                style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                                 .arg(item.font.family())
                                 .arg(item.font.pointSizeF() > 0 ? item.font.pointSizeF() : 9)
                                 .arg(cssColor(item.color));
                if (item.font.bold())
                    style += QStringLiteral("font-weight:bold;");
                if (item.font.italic())
                    style += QStringLiteral("font-style:italic;");
                // A fully transparent fill has to be skipped here, because cssColor drops the
                // alpha channel and would write it as a solid colour.
                if (item.fill.isValid() && item.fill.alpha() > 0)
                    style += QStringLiteral("background:%1;").arg(cssColor(item.fill));
                if (item.alignment & Qt::AlignRight)
                    style += QStringLiteral("text-align:right;");
                else if (item.alignment & Qt::AlignHCenter)
                    style += QStringLiteral("text-align:center;");
                QStringList lines;
                // Escaped line by line before joining; escaping the joined text would turn the
                // line-break tags into visible characters.
                for (const QString &line : item.lines)
                    lines.append(line.toHtmlEscaped());
                out += QStringLiteral("<div class=\"item\" style=\"%1\">%2</div>\n")
                               .arg(style, lines.join(QStringLiteral("<br>")));
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

// RTF is 7-bit: other characters go as \uN with an escaped "?" for readers without
// Unicode (a bare "?" after the number trips some readers).
QString rtfEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (code < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1\\'3f").arg(short(code));
        }
    }
    return out;
}

QByteArray rtfText(const PreparedPages &pages)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1"
                                 "{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\fs18\n");
    bool firstPage = true;
    for (const PreparedPage &page : pages) {
        if (!firstPage)
            out += QStringLiteral("\\page\n");
        firstPage = false;
        // Takes pageRows and not reportRows, because \page already separates the pages and an
        // empty separator row would add a blank paragraph.
        for (const QStringList &row : pageRows(page)) {
            QStringList cells;
            for (const QString &cell : row)
                cells.append(rtfEscaped(cell));
            out += QStringLiteral("\\pard ") + cells.join(QStringLiteral("\\tab "))
                   + QStringLiteral("\\par\n");
        }
    }
    out += QStringLiteral("}\n");
    return out.toLatin1();
}

// The mso-application instruction marks the .xml file as one for Excel. Rows and cells carry no
// position, their order alone places them, so an empty row must be written too or the gap between
// pages would vanish.
QByteArray spreadsheetXml(const QList<QStringList> &rows)
{
    QString out = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<?mso-application progid=\"Excel.Sheet\"?>\n"
            "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
            "<Worksheet ss:Name=\"Raport\">\n<Table>\n");
    for (const QStringList &row : rows) {
        out += QStringLiteral("<Row>");
        for (const QString &cell : row) {
            const std::optional<double> amount = amountOf(cell);
            if (amount)
                out += QStringLiteral("<Cell><Data ss:Type=\"Number\">%1</Data></Cell>")
                               .arg(numberText(*amount));
            else
                out += QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>")
                               .arg(cell.toHtmlEscaped());
        }
        out += QStringLiteral("</Row>\n");
    }
    out += QStringLiteral("</Table>\n</Worksheet>\n</Workbook>\n");
    return out.toUtf8();
}

// "A", …, "Z", "AA", … for a column counted from 0.
QString columnName(int column)
{
    // Base 26 without a zero digit, built from the last letter forward. Column 25 gives n = 26 and
    // "Z", then n = 25 / 26 = 0 ends the loop; column 26 gives n = 27 and "A", then n = 26 / 26 =
    // 1 and another "A", so "AA".
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// Rows and cells state their place, counted from 1: the second cell of the first row is B1. Texts
// are stored inline in their cells, which spares the workbook a shared-strings part.
QByteArray sheetXml(const QList<QStringList> &rows)
{
    QString out = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetData>");
    for (int r = 0; r < rows.size(); ++r) {
        out += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString reference = columnName(c) + QString::number(r + 1);
            const QString &cell = rows.at(r).at(c);
            const std::optional<double> amount = amountOf(cell);
            if (amount) {
                out += QStringLiteral("<c r=\"%1\"><v>%2</v></c>")
                               .arg(reference, numberText(*amount));
            } else {
                out += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                      "%2</t></is></c>")
                               .arg(reference, cell.toHtmlEscaped());
            }
        }
        out += QStringLiteral("</row>");
    }
    out += QStringLiteral("</sheetData></worksheet>\n");
    return out.toUtf8();
}

// Deleter for an archive that is abandoned: zip_discard frees it without writing its changes,
// which covers the early returns of writeXlsx.
struct ZipCloser
{
    void operator()(zip_t *archive) const
    {
        if (archive)
            zip_discard(archive);
    }
};

// An Office Open XML workbook of one sheet: the smallest set of parts readers require.
bool writeXlsx(const QList<QStringList> &rows, const QString &path, QString *error)
{
    // The parts refer to each other by path and id: the root relationships lead to
    // xl/workbook.xml, its sheet names rId1, and workbook.xml.rels resolves rId1 to
    // worksheets/sheet1.xml, relative to xl. Renaming a part or an id means changing these places
    // and the Override entries together.
    const QList<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Raport\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml(rows)},
    };
    // Zipped in a folder inside the run's private one, then put in place whole like every
    // file the program writes.
    const auto folder = newScopedPrivateFolder(QStringLiteral("xlsx"));
    if (!folder) {
        if (error)
            *error = QStringLiteral("no private folder in ") + temporaryFolder();
        return false;
    }
    const QString zipPath = folder->filePath(QStringLiteral("workbook.xlsx"));
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
            zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        if (error)
            *error = QStringLiteral("zip_open %1").arg(code);
        return false;
    }
    for (const auto &[name, bytes] : parts) {
        // The archive reads the buffers when it is closed; `parts` outlives that.
        zip_source_t *source = zip_source_buffer(archive.get(), bytes.constData(),
                                                 zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive.get(), name, source, ZIP_FL_ENC_UTF_8) < 0) {
            // A successful zip_file_add hands the source over to the archive; after a failure it
            // still belongs to this function and has to be freed here.
            if (source)
                zip_source_free(source);
            if (error)
                *error = QString::fromUtf8(zip_strerror(archive.get()));
            return false;
        }
    }
    // libzip writes the file at this point, so errors such as a full disk show up only now. On
    // failure the archive stays allocated: its error text can still be read, and ZipCloser then
    // discards it.
    if (zip_close(archive.get()) != 0) {
        if (error)
            *error = QString::fromUtf8(zip_strerror(archive.get()));
        return false;
    }
    // zip_close has already freed the archive; without this release the deleter would free it a
    // second time.
    archive.release();
    QFile zipped(zipPath);
    if (!zipped.open(QIODevice::ReadOnly)) {
        if (error)
            *error = zipped.errorString();
        return false;
    }
    // The target path is first touched here, so a failure in any step above leaves an existing
    // file there as it was.
    return writeWholeFile(path, zipped.readAll(), error);
}

} // namespace

// A page without texts still gets its separator: if the second of three pages is empty, two empty
// rows stand in sequence.
QList<QStringList> reportRows(const PreparedPages &pages)
{
    QList<QStringList> rows;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            rows.append(QStringList());
        rows += pageRows(pages.at(i));
    }
    return rows;
}

QString reportExportFilter(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Csv: return QStringLiteral("CSV (*.csv *.CSV)");
    case ReportExportFormat::Html: return QStringLiteral("HTML (*.html *.htm *.HTML *.HTM)");
    case ReportExportFormat::Rtf: return QStringLiteral("RTF (*.rtf *.RTF)");
    case ReportExportFormat::XmlSpreadsheet:
        return QStringLiteral("Arkusz XML (*.xml *.XML)");
    case ReportExportFormat::Xlsx: return QStringLiteral("Arkusz Excel (*.xlsx *.XLSX)");
    }
    return QString();
}

QString reportExportSuffix(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Csv: return QStringLiteral("csv");
    case ReportExportFormat::Html: return QStringLiteral("html");
    case ReportExportFormat::Rtf: return QStringLiteral("rtf");
    case ReportExportFormat::XmlSpreadsheet: return QStringLiteral("xml");
    case ReportExportFormat::Xlsx: return QStringLiteral("xlsx");
    }
    return QString();
}

// CSV and the spreadsheets get one list of rows, in which page limits survive only as empty rows;
// HTML and RTF get the pages themselves. A value outside the enum returns false and leaves *error
// unset.
bool writeReportExport(const PreparedPages &pages, ReportExportFormat format,
                       const QString &path, QString *error)
{
    switch (format) {
    case ReportExportFormat::Csv: return writeWholeFile(path, csvText(reportRows(pages)), error);
    case ReportExportFormat::Html: return writeWholeFile(path, htmlText(pages), error);
    case ReportExportFormat::Rtf: return writeWholeFile(path, rtfText(pages), error);
    case ReportExportFormat::XmlSpreadsheet:
        return writeWholeFile(path, spreadsheetXml(reportRows(pages)), error);
    case ReportExportFormat::Xlsx: return writeXlsx(reportRows(pages), path, error);
    }
    return false;
}
