/*
 * Checks how prepared pages turn into table rows and into CSV, spreadsheet XML and RTF files. The
 * items are built by hand, without a template or a layout run, so a test decides exactly where
 * each text lies. reportRows is checked for grouping and order, writeReportExport for what ends up
 * in the file.
 */
#include <printing/reportexport.h>

#include <support/testenvironment.h>

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Builds a text item of a fixed 80 by 14 units, already split into lines as the layout would leave
// it. Only the position and the text vary, so items with nearly the same top belong to one row.
PreparedItem text(qreal left, qreal top, const QString &value)
{
    PreparedItem item;
    item.kind = ReportObjectKind::Text;
    item.rect = QRectF(left, top, 80, 14);
    item.lines = value.split(QLatin1Char('\n'));
    return item;
}

// A file that cannot be opened gives an empty text, so a search for expected content then fails
// instead of crashing.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ReportExport, TextsFormRowsByTheirLineOnThePaperAndPagesAreSetApart)
{
    PreparedPage first;
    // Written in another order than printed; a bold caption sits two units lower.
    first.items = {text(300, 100, QStringLiteral("1 500,00")), text(20, 100,
                   QStringLiteral("Usługa")), text(200, 102, QStringLiteral("2")),
                   text(20, 40, QStringLiteral("Rachunek nr 1/01/2017")),
                   text(20, 120, QStringLiteral("  ")), text(20, 130, QStringLiteral("Razem"))};
    PreparedItem line;
    line.kind = ReportObjectKind::Line;
    line.rect = QRectF(0, 100, 500, 1);
    first.items.push_back(line);
    PreparedPage second;
    second.items = {text(20, 40, QStringLiteral("Strona 2"))};

    // The items at top 100 and 102 form one row, sorted by their left edges 20, 200 and 300. The
    // text of blanks at 120 and the line object give no row, and an empty row separates the two
    // pages.
    const QList<QStringList> rows = reportRows({first, second});
    const QList<QStringList> expected = {{"Rachunek nr 1/01/2017"},
                                         {"Usługa", "2", "1 500,00"},
                                         {"Razem"},
                                         {},
                                         {"Strona 2"}};
    EXPECT_EQ(rows, expected);
}

TEST(ReportExport, CellsAreQuotedWhereTheFormatNeedsItAndAmountsBecomeNumbers)
{
    TestEnvironment env;
    PreparedPage page;
    page.items = {text(20, 10, QStringLiteral("Firma \"Alfa\"; oddział")),
                  text(200, 10, QStringLiteral("1 234,50")),
                  text(20, 30, QStringLiteral("1/01/2017")), text(200, 30, QStringLiteral("-5")),
                  text(300, 30, QStringLiteral("23%")), text(400, 30, QStringLiteral("<b>&"))};
    const PreparedPages pages{page};

    const QString csv = env.path(QStringLiteral("r.csv"));
    ASSERT_TRUE(writeReportExport(pages, ReportExportFormat::Csv, csv));
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The first cell is quoted because it holds the separator and quotes, which are doubled; the
    // blank and the comma in 1 234,50 need no quotes. The file starts with the UTF-8 byte order
    // mark, and lines end with CR LF.
    EXPECT_EQ(written.readAll(),
              QByteArray("\xEF\xBB\xBF")
                      + QStringLiteral("\"Firma \"\"Alfa\"\"; oddział\";1 234,50\r\n"
                                       "1/01/2017;-5;23%;<b>&\r\n").toUtf8());

    const QString xml = env.path(QStringLiteral("r.xml"));
    ASSERT_TRUE(writeReportExport(pages, ReportExportFormat::XmlSpreadsheet, xml));
    const QString sheet = fileText(xml);
    // In the spreadsheet 1 234,50 is stored as the number 1234.5, so it can be calculated with. A
    // date-like text and a percentage stay strings, since turning them into numbers would change
    // what the cell shows.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<Data ss:Type=\"Number\">1234.5</Data>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<Data ss:Type=\"Number\">-5</Data>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<Data ss:Type=\"String\">1/01/2017</Data>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<Data ss:Type=\"String\">23%</Data>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<Data ss:Type=\"String\">&lt;b&gt;&amp;</Data>")));

    const QString rtf = env.path(QStringLiteral("r.rtf"));
    ASSERT_TRUE(writeReportExport(pages, ReportExportFormat::Rtf, rtf));
    // Seven-bit text with the letters as Unicode escapes.
    const QString rtfText = fileText(rtf);
    // The letter ł is U+0142, 322 in decimal; the \'3f after it is the question mark that a reader
    // without Unicode support shows instead.
    EXPECT_TRUE(rtfText.contains(QStringLiteral("oddzia\\u322\\'3f")));
    EXPECT_FALSE(rtfText.contains(QRegularExpression(QStringLiteral("[^\\x{0}-\\x{7f}]"))));

    // A folder that cannot be written leaves no file and says why.
    QString error;
    EXPECT_FALSE(writeReportExport(pages, ReportExportFormat::Xlsx,
                                   env.path(QStringLiteral("brak/r.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("brak/r.xlsx"))));
}
