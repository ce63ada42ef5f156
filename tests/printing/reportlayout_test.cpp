/*
 * Checks the geometry of prepared pages: columns that hide, widen or move, rows that grow, flowing
 * lines, pictures, and text fitted to its cell. Most tests load a small template kept next to
 * them, set variables or objects, call prepare and then look items up by name on the page.
 * Settings on the report last from one prepare to the next, while the pages are made anew, so
 * items have to be looked up again after each run. Widths are measured with PdfMetrics, and one
 * test also paints a page to an image to see where the ink falls.
 */
#include "amountcells.h"
#include "jsonreport.h"

#include <printing/report.h>
#include <printing/reportoutput.h>
#include <printing/reportpainter.h>
#include <printing/textfit.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>

#include <cmath>

#include <gtest/gtest.h>

// Columns: Lp 30 | Nazwa 250 (elastic) | PKWiU 80 | Rabat 50 | Ilość 60 | Wartość 100.
static const char s_columns[] = R"({
  "name": "Kolumny",
  "columnSets": [{"name": "items", "elastic": "lblNazwa",
    "columns": ["lblLp", "lblNazwa", "lblPKWiU", "lblRabat", "lblIlosc", "lblWartosc"]}],
  "bands": [
    {"type": "dataHeader", "name": "Header", "height": 20, "objects": [
      {"name": "lblLp", "left": 0, "width": 30, "height": 20, "text": "Lp."},
      {"name": "lblNazwa", "left": 30, "width": 250, "height": 20, "text": "Nazwa"},
      {"name": "lblPKWiU", "left": 280, "width": 80, "height": 20, "text": "[sPkwiu]"},
      {"name": "lblRabat", "left": 360, "width": 50, "height": 20, "text": "Rabat"},
      {"name": "lblIlosc", "left": 410, "width": 60, "height": 20, "text": "Ilość"},
      {"name": "lblWartosc", "left": 470, "width": 100, "height": 20, "text": "Wartość"}]},
    {"type": "masterData", "name": "Rows", "dataset": "pozycje", "height": 20, "objects": [
      {"name": "cLp", "follows": "lblLp", "left": 0, "width": 30, "height": 20,
       "text": "[pozycje.\"LP\"]"},
      {"name": "cNazwa", "follows": "lblNazwa", "left": 30, "width": 250, "height": 20,
       "text": "[pozycje.\"NAZWA\"]", "fontSizeVar": "iCzcionka"},
      {"name": "cOpis", "follows": "lblNazwa", "left": 30, "top": 20, "width": 250,
       "height": 0, "stretch": true, "text": "[pozycje.\"OPIS\"]", "font": {"style": "i"}},
      {"name": "cPKWiU", "follows": "lblPKWiU", "left": 280, "width": 80, "height": 20,
       "text": "[pozycje.\"PKWIU\"]"},
      {"name": "cRabat", "follows": "lblRabat", "left": 360, "width": 50, "height": 20,
       "text": "[pozycje.\"RABATPR\"]%"},
      {"name": "cIlosc", "follows": "lblIlosc", "left": 410, "width": 60, "height": 20,
       "text": "[pozycje.\"ILOSC\"]"},
      {"name": "cWartosc", "follows": "lblWartosc", "left": 470, "width": 100, "height": 20,
       "text": "[pozycje.\"BRUTTO\"]", "format": "#,##0.00", "halign": "right"},
      {"name": "cBelow", "left": 40, "top": 20, "width": 30, "height": 10, "text": "x"}]}
  ]
})";

// Gives each test a fresh report from s_columns with a single row, already registered but not yet
// prepared. A test first changes captions, variables or rows and then calls prepare itself.
struct ColumnsFixture : ::testing::Test
{
    void SetUp() override
    {
        report = reportFromJson(s_columns);
        ASSERT_TRUE(report);
        rows.addRow({{"LP", 1}, {"NAZWA", "Usługa"}, {"PKWIU", "62.01"}, {"RABATPR", 5},
                     {"ILOSC", 2}, {"BRUTTO", 1234.5}, {"OPIS", ""}});
        // The report gets the address of the member, so a test can clear and refill rows without
        // registering them again.
        report->setDataset("pozycje", &rows);
    }
    // Finds an item on the first page, so prepare must have run before. A missing name fails the
    // test but still returns a reference, to an empty item, so the checks that follow do not run
    // into a null pointer. The reference leads into the current pages and must not be used after
    // another prepare.
    const PreparedItem &item(const char *name)
    {
        static PreparedItem none;
        const PreparedItem *found = report->pages().at(0).find(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found ? *found : none;
    }

    std::unique_ptr<Report> report;
    ReportDataset rows{"pozycje"};
};

// The base case for the tests below: with nothing hidden or moved, the elastic column keeps its
// 250 units and each cell checked stands under its caption.
TEST_F(ColumnsFixture, allColumnsKeepTheirDesign)
{
    ASSERT_TRUE(report->prepare());
    EXPECT_DOUBLE_EQ(item("lblNazwa").rect.width(), 250);
    EXPECT_DOUBLE_EQ(item("cPKWiU").rect.left(), item("lblPKWiU").rect.left());
    EXPECT_EQ(item("cWartosc").text(), QStringLiteral("1 234,50"));
    EXPECT_EQ(item("cRabat").text(), QStringLiteral("5%"));
}

TEST_F(ColumnsFixture, hiddenColumnsWidenTheElasticOneAndCellsFollowCaptions)
{
    // Only the captions are hidden here; the cells that name them in "follows" disappear with
    // them. Hiding a column therefore takes one switch, not one for each band.
    report->findObject("lblPKWiU")->visible = false;
    report->findObject("lblRabat")->visible = false;
    // Only cNazwa names this variable in "fontSizeVar", so it prints at 12 pt while cLp beside it
    // stays at 9.
    report->setVariable("iCzcionka", 12);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);
    EXPECT_FALSE(page.find("lblPKWiU"));
    EXPECT_FALSE(page.find("cPKWiU"));
    EXPECT_FALSE(page.find("cRabat"));
    // The elastic column takes over the widths of both hidden ones: 250 + 80 + 50 = 380. The
    // description below the name follows the same caption and widens too, although its text is
    // empty.
    EXPECT_DOUBLE_EQ(item("lblNazwa").rect.width(), 250 + 80 + 50);
    EXPECT_DOUBLE_EQ(item("cNazwa").rect.width(), 250 + 80 + 50);
    EXPECT_DOUBLE_EQ(item("cOpis").rect.width(), 250 + 80 + 50);
    // The columns to the right keep their place: the elastic one took the room.
    for (const char *pair : {"Ilosc", "Wartosc", "Lp", "Nazwa"}) {
        const QString caption = QStringLiteral("lbl") + QLatin1String(pair);
        const QString cell = QStringLiteral("c") + QLatin1String(pair);
        EXPECT_DOUBLE_EQ(page.find(cell)->rect.left(), page.find(caption)->rect.left()) << pair;
        EXPECT_DOUBLE_EQ(page.find(cell)->rect.width(), page.find(caption)->rect.width()) << pair;
    }
    // The design has the two captions at 410 and 30, which is also 380 apart, so the columns right
    // of the gap have not moved.
    EXPECT_DOUBLE_EQ(item("lblIlosc").rect.left() - item("lblNazwa").rect.left(), 380);
    EXPECT_DOUBLE_EQ(item("cNazwa").font.pointSizeF(), 12);
    EXPECT_DOUBLE_EQ(item("cLp").font.pointSizeF(), 9);
}

TEST_F(ColumnsFixture, movedCaptionMovesItsColumn)
{
    // Moving a caption left of another reorders the columns; widths stay.
    report->findObject("lblWartosc")->left = 300;
    ASSERT_TRUE(report->prepare());
    // The caption's and the constant terms cancel out, so this compares the left edge of the cell
    // with that of its own caption.
    EXPECT_DOUBLE_EQ(item("cWartosc").rect.left(), item("lblPKWiU").rect.left() + 80 - 80 + 0
                     + (item("lblWartosc").rect.left() - item("lblPKWiU").rect.left()));
    EXPECT_LT(item("lblWartosc").rect.left(), item("lblRabat").rect.left());
    // lblIlosc is now the last column. The widths in their new order, 30 + 250 + 80 + 100 + 50 +
    // 60, end at 570, and the page margin of 37.8 comes on top.
    EXPECT_DOUBLE_EQ(item("lblIlosc").rect.right(), 37.8 + 570);
}

TEST_F(ColumnsFixture, stretchingTextGrowsTheRowAndPushesObjectsDown)
{
    rows.clear();
    // The 300 characters need several lines in a cell 250 units wide. The text also ends in a
    // blank, which must not lead to an empty last line.
    const QString longText = QString("opis ").repeated(60);
    // These rows leave out fields that other cells print, such as PKWIU and BRUTTO; prepare still
    // succeeds.
    rows.addRow({{"LP", 1}, {"NAZWA", "A"}, {"OPIS", longText}});
    rows.addRow({{"LP", 2}, {"NAZWA", "B"}, {"OPIS", ""}});
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);
    // Both rows use the same item names, and find gives back just one item, so the items are
    // collected in page order: index 0 belongs to the first row, index 1 to the second. The
    // pointers hold until the pages are prepared again.
    std::vector<const PreparedItem *> lps, descriptions, below;
    for (const PreparedItem &i : page.items) {
        if (i.name == "cLp")
            lps.push_back(&i);
        if (i.name == "cOpis")
            descriptions.push_back(&i);
        if (i.name == "cBelow")
            below.push_back(&i);
    }
    ASSERT_EQ(lps.size(), 2u);
    ASSERT_EQ(descriptions.size(), 2u);
    EXPECT_GT(descriptions[0]->lines.size(), 3);
    for (const QString &line : descriptions[0]->lines)
        EXPECT_FALSE(line.isEmpty());
    // The description starts at 20 with no height of its own, so the row is 20 units high by
    // design. The second row must start below the grown text, not at its designed place.
    EXPECT_GE(lps[1]->rect.top(), descriptions[0]->rect.bottom() - 0.01);
    // cBelow sits under the description's column and moves down with it.
    EXPECT_GE(below[0]->rect.top(), descriptions[0]->rect.bottom() - 0.01);
}

static const char s_flow[] = R"({
  "name": "Flow",
  "greyBarSwitch": "grbSprzedawca",
  "bands": [
    {"type": "reportTitle", "name": "Bars", "height": 30, "objects": [
      {"type": "rect", "name": "grbSprzedawca", "left": 0, "width": 300, "height": 20,
       "fill": "#d3d3d3", "grey": "bar"},
      {"type": "line", "name": "LiniaSprzedawca", "left": 0, "top": 20, "width": 300,
       "grey": "rule"},
      {"type": "rect", "name": "grbNabywca", "left": 350, "width": 300, "height": 20,
       "fill": "#d3d3d3", "grey": "bar"},
      {"name": "mRazem", "left": 0, "top": 0, "width": 100, "height": 20, "text": "Razem",
       "fill": "#d3d3d3", "grey": "fill"}]},
    {"type": "summary", "name": "Payment", "height": 100,
     "flowGroups": [{"name": "rows", "rows": [["lblSlownie", "mSlownie"], ["mKonto"],
                                             ["mKonto2"], ["mZlecenie"]]}],
     "objects": [
      {"name": "lblSlownie", "left": 0, "top": 0, "width": 80, "height": 18,
       "text": "Słownie:", "visibleIf": "sSlownie"},
      {"name": "mSlownie", "left": 80, "top": 0, "width": 400, "height": 18,
       "text": "[sSlownie]", "visibleIf": "sSlownie"},
      {"name": "mKonto", "left": 0, "top": 20, "width": 400, "height": 18,
       "text": "Konto: [sKonto]", "visibleIf": "sKonto"},
      {"name": "mKonto2", "left": 0, "top": 40, "width": 400, "height": 18,
       "text": "[sKonto2]", "visibleIf": "sKonto2"},
      {"name": "mZlecenie", "left": 0, "top": 60, "width": 400, "height": 18,
       "text": "Zlecenie: [sZamowienie]"},
      {"name": "mStamp", "left": 500, "top": 0, "width": 100, "height": 20,
       "text": "ZAPŁACONA", "visibleIf": "bZaplacona", "frame": "all"},
      {"name": "mNotStamp", "left": 500, "top": 30, "width": 100, "height": 20,
       "text": "x", "visibleIf": "!bZaplacona"}]},
    {"type": "pageFooter", "name": "Foot", "height": 20, "objects": [
      {"name": "mAfter", "left": 0, "top": 0, "width": 100, "height": 20, "text": "koniec"}]}
  ]
})";

// Prepares the same report twice with different variables. The flowing lines are designed at 0,
// 20, 40 and 60; each hidden one moves those below it up by 20.
TEST(ReportLayout, hiddenFlowRowsMoveTheRestUpAndTheBandShrinks)
{
    auto report = reportFromJson(s_flow);
    ASSERT_TRUE(report);
    report->setVariable("sSlownie", "\"jeden złoty\"");
    // A value of two quotes counts as empty, as a null string does further down, so visibleIf
    // hides mKonto in this run.
    report->setVariable("sKonto", "\"\"");
    report->setVariable("sKonto2", "\"PL 12\"");
    report->setVariable("sZamowienie", "Z/1");
    report->setVariable("bZaplacona", true);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);
    // Kept as a number, not as a reference to the item, so it can still be compared after the
    // second prepare. It marks the place of the first flowing line.
    const qreal top = page.find("mSlownie")->rect.top();
    EXPECT_FALSE(page.find("mKonto"));
    // With mKonto gone, mKonto2 moves from 40 to 20 and mZlecenie from 60 to 40.
    EXPECT_DOUBLE_EQ(page.find("mKonto2")->rect.top() - top, 20);
    EXPECT_DOUBLE_EQ(page.find("mZlecenie")->rect.top() - top, 40);
    EXPECT_EQ(page.find("mSlownie")->text(), QStringLiteral("jeden złoty"));
    EXPECT_TRUE(page.find("mStamp"));
    EXPECT_FALSE(page.find("mNotStamp"));

    report->setVariable("sSlownie", QString());
    report->setVariable("bZaplacona", false);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &again = report->pages().at(0);
    EXPECT_FALSE(again.find("lblSlownie"));
    // Now the first line is hidden too, label and value together, so mKonto2 takes its place at
    // the top and mZlecenie follows 20 below.
    EXPECT_DOUBLE_EQ(again.find("mKonto2")->rect.top(), top);
    EXPECT_DOUBLE_EQ(again.find("mZlecenie")->rect.top() - top, 20);
    EXPECT_FALSE(again.find("mStamp"));
    EXPECT_TRUE(again.find("mNotStamp"));
}

// The visibility of grbSprzedawca decides for the whole report. While it is visible, bars and
// fills print and the rules are left out; once it is hidden, the rules take over.
TEST(ReportLayout, greyBarSwitchShowsBarsOrRulesAndDropsFills)
{
    auto report = reportFromJson(s_flow);
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &bars = report->pages().at(0);
    EXPECT_TRUE(bars.find("grbNabywca"));
    EXPECT_FALSE(bars.find("LiniaSprzedawca"));
    EXPECT_TRUE(bars.find("mRazem")->fill.isValid());

    // Only this one object is changed, yet the checks expect grbNabywca to vanish as well. The
    // text of mRazem still prints, without its background.
    report->findObject("grbSprzedawca")->visible = false;
    ASSERT_TRUE(report->prepare());
    const PreparedPage &rules = report->pages().at(0);
    EXPECT_FALSE(rules.find("grbSprzedawca"));
    EXPECT_FALSE(rules.find("grbNabywca"));
    EXPECT_TRUE(rules.find("LiniaSprzedawca"));
    EXPECT_FALSE(rules.find("mRazem")->fill.isValid());
}

// Four ways to get a picture onto the page: a field of a dataset, a file named by a variable, an
// image set in code, and a background behind the page that is also named by a variable.
static const char s_pictures[] = R"({
  "name": "Obrazy",
  "page": {"backgroundVar": "sTlo"},
  "bands": [
    {"type": "reportTitle", "name": "T", "height": 100, "objects": [
      {"type": "picture", "name": "picLogo", "left": 0, "width": 100, "height": 50,
       "picture": {"dataset": "Sprzedawcy", "field": "LOGO"}, "visibleIf": "bLogo"},
      {"type": "picture", "name": "picFile", "left": 100, "width": 100, "height": 50,
       "picture": {"fileVar": "sPlik"}},
      {"type": "picture", "name": "picCode", "left": 200, "width": 100, "height": 50}]}
  ]
})";

TEST(ReportLayout, picturesComeFromBlobsFilesAndCode)
{
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    // The buffer writes straight into png, so after the save the array holds an encoded picture,
    // the way a blob field delivers it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The folder and its file are removed at the end of the test, so the path given to the report
    // is valid only up to then.
    QTemporaryDir dir;
    const QString file = dir.filePath("tlo.png");
    ASSERT_TRUE(red.save(file));

    auto report = reportFromJson(s_pictures);
    ASSERT_TRUE(report);
    ReportDataset seller("Sprzedawcy");
    seller.addRow({{"LOGO", png}});
    report->setDataset("Sprzedawcy", &seller);
    report->setVariable("bLogo", true);
    // The path is put in quotes, as report string values are; it must be found without them.
    report->setVariable("sPlik", QString("\"%1\"").arg(file));
    report->setVariable("sTlo", QString("\"%1\"").arg(file));
    report->findObject("picCode")->picture = red;
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);
    // The item holds the picture at its own 20 by 10 pixels, although the cell measures 100 by 50;
    // the layout does not scale it.
    EXPECT_EQ(page.find("picLogo")->image.size(), QSize(20, 10));
    EXPECT_EQ(page.find("picFile")->image.size(), QSize(20, 10));
    EXPECT_EQ(page.find("picCode")->image.size(), QSize(20, 10));
    EXPECT_FALSE(page.background.isNull());

    // No picture: nothing printed, and a broken blob is no picture.
    seller.clear();
    seller.addRow({{"LOGO", QByteArray("not an image")}});
    // The variables are emptied on the same report, so this run also shows that no picture or
    // background is left over from the one before.
    report->setVariable("sPlik", QString());
    report->setVariable("sTlo", QString());
    ASSERT_TRUE(report->prepare());
    EXPECT_FALSE(report->pages().at(0).find("picLogo"));
    EXPECT_FALSE(report->pages().at(0).find("picFile"));
    EXPECT_TRUE(report->pages().at(0).background.isNull());
}

// A label and value row over a narrow amount cell and a wrapping value.
static const char s_fit[] = R"({
  "name": "Dopasowanie",
  "bands": [
    {"type": "reportTitle", "name": "Title", "height": 60,
     "flowGroups": [{"name": "rows", "shrinkBand": false,
                     "rows": [["lblForma", "mForma"], ["lblData", "mData"]]}],
     "objects": [
      {"name": "lblForma", "left": 0, "top": 0, "width": 100, "height": 16, "text": "Forma:"},
      {"name": "mForma", "left": 100, "top": 0, "width": 90, "height": 16,
       "text": "[sForma]", "font": {"size": 8, "style": "b"}},
      {"name": "lblData", "left": 0, "top": 16, "width": 100, "height": 16, "text": "Data:"},
      {"name": "mData", "left": 100, "top": 16, "width": 90, "height": 16, "text": "[sData]"},
      {"name": "mKwota", "left": 200, "top": 0, "width": 40, "height": 16, "wordWrap": false,
       "halign": "right", "text": "[sKwota]", "format": "#,##0.00"}]}
  ]
})";

// No value is clipped: a one-line value takes a smaller font down to 7 pt, an
// amount still too wide goes smaller still rather than break inside itself, a
// wrapping value grows its cell and the rows after it move down, labels too.
TEST(ReportLayout, valuesPrintWholeShrinkingOrGrowing)
{
    // The template has two label and value lines in one flow group, and beside them an amount cell
    // of 40 units with wrapping turned off. The first run uses values too long for their cells,
    // the second short ones.
    auto report = reportFromJson(s_fit);
    ASSERT_TRUE(report);
    report->setVariable("sForma", "przelewem, zgodnie z umową");
    report->setVariable("sData", "01.03.2017");
    report->setVariable("sKwota", 20000.0);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);

    const PreparedItem *amount = page.find("mKwota");
    ASSERT_TRUE(amount);
    // Too wide even at 7 pt, the amount stays whole on its line at a smaller size.
    EXPECT_EQ(amount->lines, QStringList{QStringLiteral("20 000,00")});
    // The amount starts from 9 pt. Its size may fall below the 7 pt that other texts stop at, but
    // here not below 5.
    EXPECT_LT(amount->font.pointSizeF(), 7);
    EXPECT_GE(amount->font.pointSizeF(), 5);
    EXPECT_TRUE(fitsItsCell(*amount));

    const PreparedItem *form = page.find("mForma");
    ASSERT_TRUE(form);
    EXPECT_GE(form->lines.size(), 2);
    // Joining the lines with blanks must give the original text back, so no word is lost or cut at
    // a line break.
    EXPECT_EQ(form->lines.join(' '), QStringLiteral("przelewem, zgodnie z umową"));
    EXPECT_GE(form->rect.height(), form->lines.size() * form->lineHeight);
    // mData is designed at 16, directly below the value that has grown, and must move down by that
    // growth. Its label belongs to the same flow row and has to stay level with it.
    EXPECT_GE(page.find("mData")->rect.top(), form->rect.bottom() - 0.5);
    EXPECT_DOUBLE_EQ(page.find("lblData")->rect.top(), page.find("mData")->rect.top());
    EXPECT_DOUBLE_EQ(page.find("lblForma")->rect.top(), form->rect.top());

    // Short values keep the design: one line, the template's font and height.
    report->setVariable("sForma", "gotówką");
    report->setVariable("sKwota", 5.0);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &plain = report->pages().at(0);
    EXPECT_DOUBLE_EQ(plain.find("mKwota")->font.pointSizeF(), 9);
    EXPECT_DOUBLE_EQ(plain.find("mForma")->rect.height(), 16);
    EXPECT_DOUBLE_EQ(plain.find("mData")->rect.top() - plain.find("mForma")->rect.top(), 16);
}

// Measures with the metrics the layout is made for. Screen font metrics may differ slightly, which
// would make the comparisons with cell widths unreliable.
static qreal advance(const QFont &font, const QString &text)
{
    return PdfMetrics(font).advance(text);
}

// Name 300 (elastic) | Wartość 40 at 9 pt: too narrow for a million.
static const char s_amounts[] = R"({
  "name": "Kwoty",
  "columnSets": [{"name": "items", "elastic": "lblNazwa",
    "columns": ["lblNazwa", "lblWartosc"]}],
  "bands": [
    {"type": "dataHeader", "name": "Header", "height": 20, "objects": [
      {"name": "lblNazwa", "left": 0, "width": 300, "height": 20, "text": "Nazwa"},
      {"name": "lblWartosc", "left": 300, "width": 40, "height": 20, "text": "Wartość"}]},
    {"type": "masterData", "name": "Rows", "dataset": "pozycje", "height": 20, "objects": [
      {"name": "cNazwa", "follows": "lblNazwa", "left": 0, "width": 300, "height": 20,
       "text": "[pozycje.\"NAZWA\"]", "frame": "all"},
      {"name": "cWartosc", "follows": "lblWartosc", "left": 300, "width": 40, "height": 20,
       "text": "[pozycje.\"BRUTTO\"]", "format": "#,##0.00", "halign": "right",
       "wordWrap": false, "font": {"size": 9}, "frame": "all"}]}
  ]
})";

// An amount column is laid out for 9 999 999,99 at its own size and for each of
// its values at the readable 7 pt, taking the room from the name column.
TEST(ReportLayout, amountColumnsTakeTheRoomTheirAmountsNeedFromTheNameColumn)
{
    auto report = reportFromJson(s_amounts);
    ASSERT_TRUE(report);
    ReportDataset rows{"pozycje"};
    // The first amount has as many digits as the 9 999 999,99 the column is laid out for; the
    // second has two more and may need a smaller font.
    rows.addRow({{"NAZWA", "Koparka"}, {"BRUTTO", 1234567.89}});
    rows.addRow({{"NAZWA", "Dźwig"}, {"BRUTTO", 987654321.5}});
    report->setDataset("pozycje", &rows);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);

    // The font has to be the one the amount cells print with, here 9 pt, or the width below would
    // be measured for another text.
    QFont nine(QStringLiteral("DejaVu Sans"));
    nine.setPointSizeF(9);
    const PreparedItem *caption = page.find("lblWartosc");
    const PreparedItem *name = page.find("lblNazwa");
    ASSERT_TRUE(caption && name);
    EXPECT_GE(caption->rect.width(), advance(nine, QStringLiteral("9 999 999,99")));
    // The columns only trade room: 300 + 40 = 340 before and after, and they still touch. The
    // table as a whole gets no wider.
    EXPECT_DOUBLE_EQ(name->rect.width() + caption->rect.width(), 340);
    EXPECT_DOUBLE_EQ(caption->rect.left(), name->rect.right());

    int amounts = 0;
    for (const PreparedItem &item : page.items) {
        if (item.name != QLatin1String("cWartosc"))
            continue;
        ++amounts;
        EXPECT_DOUBLE_EQ(item.rect.left(), caption->rect.left());
        EXPECT_GE(item.font.pointSizeF(), 7) << item.text().toStdString();
        // The text has to fit between the gaps on both sides of the cell, not just between its
        // borders.
        EXPECT_LE(advance(item.font, item.text()), item.rect.width() - 2 * item.gapX);
        // This amount is covered by the width reserved at full size, so it must not shrink just
        // because a longer one stands in the same column.
        if (item.text() == QStringLiteral("1 234 567,89")) {
            EXPECT_DOUBLE_EQ(item.font.pointSizeF(), 9);
        }
    }
    // Without this count the loop would also pass if no amount had been printed at all.
    EXPECT_EQ(amounts, 2);
}

// One text of several words in 60 units, and one single word in 42. The first can wrap at its
// blanks; the second has no blank to break at and can only become smaller.
static const char s_words[] = R"({
  "name": "Slowa",
  "bands": [
    {"type": "reportTitle", "name": "Title", "height": 40, "objects": [
      {"name": "mKwota", "left": 0, "width": 60, "height": 16, "text": "[sSlownie]",
       "font": {"size": 9}},
      {"name": "mNaglowek", "left": 100, "width": 42, "height": 16, "text": "Amount",
       "font": {"size": 9}}]}
  ]
})";

// A wrapping text breaks between words only; a word wider than its cell takes a
// smaller font instead of being cut in two.
TEST(ReportLayout, wrappedTextsBreakBetweenWordsAndShrinkAWordTooWide)
{
    auto report = reportFromJson(s_words);
    ASSERT_TRUE(report);
    const QString words = QStringLiteral("fünfhundert Euro und zehn Cent");
    report->setVariable("sSlownie", words);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);

    const PreparedItem *amount = page.find("mKwota");
    ASSERT_TRUE(amount);
    EXPECT_GE(amount->lines.size(), 2);
    // The joined lines give the whole sentence, and each word of each line is a word of that
    // sentence. A word cut in two would leave pieces that are not in the list.
    EXPECT_EQ(amount->lines.join(QLatin1Char(' ')), words);
    for (const QString &line : amount->lines) {
        for (const QString &word : line.split(QLatin1Char(' ')))
            EXPECT_TRUE(words.split(QLatin1Char(' ')).contains(word)) << word.toStdString();
    }

    const PreparedItem *caption = page.find("mNaglowek");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->lines, QStringList{QStringLiteral("Amount")});
    // The size must be really smaller than the designed 9 pt, so the cell is known to be too
    // narrow for the word, but still at the readable 7 pt or above.
    EXPECT_LT(caption->font.pointSizeF(), 9);
    EXPECT_GE(caption->font.pointSizeF(), 7);
    EXPECT_LE(advance(caption->font, QStringLiteral("Amount")), caption->rect.width());
}

// Both lists read the same dataset and each has its own header. Apart from names and captions the
// headers differ only in printIfEmpty, so that flag alone decides which one prints.
static const char s_emptyList[] = R"({
  "name": "Zestawienie",
  "bands": [
    {"type": "dataHeader", "name": "Naglowki", "master": "Dane", "height": 20,
     "printIfEmpty": true, "objects": [
      {"name": "lblNazwa", "left": 0, "width": 200, "height": 20, "text": "Nazwa"}]},
    {"type": "masterData", "name": "Dane", "dataset": "ReportData", "height": 20, "objects": [
      {"name": "cNazwa", "left": 0, "width": 200, "height": 20,
       "text": "[ReportData.\"NAZWA\"]"}]},
    {"type": "dataHeader", "name": "Inne", "master": "Drugie", "height": 20, "objects": [
      {"name": "lblInne", "left": 0, "width": 200, "height": 20, "text": "Inne"}]},
    {"type": "masterData", "name": "Drugie", "dataset": "ReportData", "height": 20}
  ]
})";

TEST(ReportLayout, anEmptyListPrintsTheColumnCaptionsItsHeaderAsksFor)
{
    auto report = reportFromJson(s_emptyList);
    ASSERT_TRUE(report);
    ReportDataset empty{"ReportData"};
    // The dataset is registered but has no rows. That is enough for a page with the captions of
    // lblNazwa, while the band for the rows prints nothing.
    report->setDataset("ReportData", &empty);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);
    EXPECT_TRUE(page.find("lblNazwa"));
    EXPECT_FALSE(page.find("cNazwa"));
    EXPECT_FALSE(page.find("lblInne"));
}

// A register's row: cells as tall as the row beside two lines of cells, amounts
// in columns with no room to take, and a page footer of page sums.
static const char s_registerRows[] = R"({
  "name": "Rejestr",
  "bands": [
    {"type": "masterData", "name": "Rows", "dataset": "wpisy", "height": 28, "objects": [
      {"name": "cLp", "left": 0, "width": 30, "height": 28, "text": "[wpisy.\"LP\"]",
       "frame": "all", "wordWrap": false, "font": {"size": 7}},
      {"name": "cNumer", "left": 30, "width": 100, "height": 14, "text": "[wpisy.\"NR\"]",
       "frame": "ltr", "wordWrap": false, "font": {"size": 7}},
      {"name": "cData", "left": 30, "top": 14, "width": 100, "height": 14,
       "text": "2017-10-02", "frame": "lbr", "wordWrap": false, "font": {"size": 7}},
      {"name": "cNetto", "left": 130, "width": 60, "height": 14, "text": "[wpisy.\"NETTO\"]",
       "format": "%2.2n", "halign": "right", "frame": "ltr", "wordWrap": false,
       "font": {"size": 7}},
      {"name": "cVat", "left": 130, "top": 14, "width": 60, "height": 14,
       "text": "[wpisy.\"VAT\"]", "format": "%2.2n", "halign": "right", "frame": "lbr",
       "wordWrap": false, "font": {"size": 7}},
      {"name": "cUwagi", "left": 190, "width": 60, "height": 28,
       "text": "[wpisy.\"UWAGI\"]", "frame": "all", "font": {"size": 7}}]},
    {"type": "pageFooter", "name": "Footer", "height": 56, "objects": [
      {"name": "linSumy", "type": "line", "left": 0, "top": 0, "width": 250, "height": 0},
      {"name": "lblSuma", "left": 0, "top": 2, "width": 130, "height": 16,
       "text": "Suma strony:", "wordWrap": false, "font": {"size": 7}},
      {"name": "sNetto", "left": 130, "top": 2, "width": 60, "height": 16, "text": "[Sum#]",
       "format": "%2.2n", "halign": "right", "wordWrap": false, "frame": "b",
       "font": {"size": 7}, "sum": {"dataset": "wpisy", "field": "NETTO", "scope": "page"}},
      {"name": "sVat", "left": 190, "top": 2, "width": 60, "height": 16, "text": "[Sum#]",
       "format": "%2.2n", "halign": "right", "wordWrap": false, "frame": "b",
       "font": {"size": 7}, "sum": {"dataset": "wpisy", "field": "VAT", "scope": "page"}},
      {"name": "lblRazem", "left": 0, "top": 20, "width": 130, "height": 16, "text": "Razem:",
       "wordWrap": false, "font": {"size": 7, "style": "b"}},
      {"name": "sRazemNetto", "left": 130, "top": 20, "width": 60, "height": 16,
       "text": "[Sum#]", "format": "%2.2n", "halign": "right", "wordWrap": false,
       "font": {"size": 7, "style": "b"},
       "sum": {"dataset": "wpisy", "field": "NETTO", "scope": "running"}},
      {"name": "sRazemVat", "left": 190, "top": 20, "width": 60, "height": 16,
       "text": "[Sum#]", "format": "%2.2n", "halign": "right", "wordWrap": false,
       "font": {"size": 7, "style": "b"},
       "sum": {"dataset": "wpisy", "field": "VAT", "scope": "running"}},
      {"name": "mStrona", "left": 0, "top": 40, "width": 250, "height": 14,
       "text": "Strona [Page#]", "wordWrap": false, "font": {"size": 7}}]}
  ]
})";

// Prints 90 rows of at least 28 units, 2520 in all, so the list runs over several pages. Each page
// is then checked for cells that are uneven, crossed, overlapping or too small to read, and for
// rows that reach into the footer.
TEST(ReportLayout, aGrowingRowGrowsAsOneAndAmountsTooWideForTheirColumnStayWhole)
{
    auto report = reportFromJson(s_registerRows);
    ASSERT_TRUE(report);
    ReportDataset rows{"wpisy"};
    // Every fourth row's amount is too wide for its column at 7 pt and its remark
    // takes more lines than the row holds.
    for (int i = 1; i <= 90; ++i) {
        // Rows 4, 8 and so on up to 88 get the wide amount and the long remark, 22 in total. They
        // stand between normal rows, so a grown row always has neighbours it could run into.
        rows.addRow({{"LP", i}, {"NR", QStringLiteral("%1/10/2017").arg(i)},
                     {"NETTO", i % 4 == 0 ? 1234567.89 : 12.5}, {"VAT", 283950.61},
                     {"UWAGI", i % 4 == 0 ? QStringLiteral("zwrot towaru wraz z fakturą")
                                          : QStringLiteral("uwagi")}});
    }
    report->setDataset("wpisy", &rows);
    ASSERT_TRUE(report->prepare());
    const PreparedPages &pages = report->pages();
    ASSERT_GE(pages.size(), 2u);
    // By design the first set of cells shares the top edge of the row and the second its bottom
    // edge: cData and cVat end at 14 + 14 = 28, like cLp and cUwagi. When the remark grows, both
    // edges must stay common. Comparing with an empty text makes a failure print what was found.
    EXPECT_EQ(listed(misalignedRows(pages, {"cLp", "cNumer", "cNetto", "cUwagi"},
                                    {"cLp", "cData", "cVat", "cUwagi"})),
              "");
    // The cells of the footer's sum lines all have the same top and height, so the same names
    // stand for both edges.
    EXPECT_EQ(listed(misalignedRows(pages, {"lblSuma", "sNetto", "sVat"},
                                    {"lblSuma", "sNetto", "sVat"})),
              "");
    EXPECT_EQ(listed(misalignedRows(pages, {"lblRazem", "sRazemNetto", "sRazemVat"},
                                    {"lblRazem", "sRazemNetto", "sRazemVat"})),
              "");
    EXPECT_EQ(listed(crossedTexts(pages)), "");
    EXPECT_EQ(listed(overlappingTexts(pages)), "");
    // Amounts have a floor of their own, since they may get smaller than other texts before they
    // would be broken into lines.
    EXPECT_EQ(listed(unreadableAmounts(pages, TextFit::smallestAmountSize)), "");
    EXPECT_EQ(listed(splitAmounts(pages)), "");
    EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
    int printed = 0;
    bool grownRow = false;
    for (const PreparedPage &page : pages) {
        qreal lowest = 0;
        for (const PreparedItem &item : page.items) {
            if (item.name == QLatin1String("cLp")) {
                ++printed;
                // cLp is as tall as its row, so its bottom edge is the end of the row, even of a
                // grown one.
                lowest = qMax(lowest, item.rect.bottom());
                // The design height is 28; the extra half unit keeps a rounding difference from
                // counting as growth.
                grownRow = grownRow || item.rect.height() > 28.5;
            }
        }
        // The rows end above the footer's rule, the footer within the margin.
        EXPECT_LE(lowest, page.find("linSumy")->rect.top() + 0.5);
        // The template sets no margin, so the default of 37.8 applies at the bottom of the page. A
        // footer that had grown too far would end below it.
        EXPECT_LE(page.find("mStrona")->rect.bottom(), page.height - 37.8 + 0.5);
    }
    EXPECT_EQ(printed, 90);
    // At least one row must have grown, or the checks above would have seen only rows in their
    // designed form.
    EXPECT_TRUE(grownRow);
    // The last page's total of every row's VAT.
    EXPECT_EQ(pages.back().find("sRazemVat")->lines.join(' '), QStringLiteral("25 555 554,90"));
}

// The raw string needs a delimiter of its own, because the caption ends in a bracket followed by a
// quote, which would close a plain R"( string. [WIDTH] stands where a number belongs, so the text
// becomes valid JSON only once the test has replaced it.
static const char s_tightCaption[] = R"json({
  "name": "Podpis",
  "page": {"width": 400, "height": 100, "margin": 0},
  "bands": [
    {"type": "reportTitle", "name": "Title", "height": 40, "objects": [
      {"name": "mPodpis", "left": 20, "width": [WIDTH], "height": 20, "gapX": 0,
       "text": "(Zur Ausstellung einer Rechnung berechtigte Person)", "wordWrap": false,
       "font": {"size": 10}}]}
  ]
})json";

// A printer of 300 dpi sets 10 pt text about 1 % wider than the PDF the layout is
// measured for: a line that fills its cell in the PDF is narrowed to the cell on
// that printer, and no glyph prints beyond it.
TEST(ReportLayout, aPrinterThatSetsTextWiderKeepsItInItsCell)
{
    const QString caption = QStringLiteral("(Zur Ausstellung einer Rechnung berechtigte Person)");
    // The font is set up without hinting and shaping so that its measured width matches the one
    // the layout works with; the cell is then made to fit that width.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Leaves between half a unit and one and a half units to spare, so the caption just fits in
    // the PDF, and a font about 1 % wider no longer does. The gap of 0 in the template gives the
    // text the whole cell.
    const qreal width = std::ceil(PdfMetrics(font).advance(caption) + 0.5);
    auto report = reportFromJson(
            QByteArray(s_tightCaption).replace("[WIDTH]", QByteArray::number(width)).constData());
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->prepare());
    const PreparedPage &page = report->pages().at(0);
    const PreparedItem *item = page.find("mPodpis");
    ASSERT_TRUE(item);
    // The layout itself must have left the caption whole and at 10 pt. Had it wrapped or shrunk
    // the text, the painting below would have nothing to narrow.
    ASSERT_EQ(item->lines, QStringList{caption});
    ASSERT_DOUBLE_EQ(item->font.pointSizeF(), 10);

    const qreal dpi = 300;
    // Page units are 1/96 inch, so one unit is 300 / 96 = 3.125 pixels, and the page of 400 by 100
    // units becomes an image of 1250 by 313 pixels.
    const qreal scale = dpi / 96;
    // The dark pixels right of the cell when the page is painted at 300 dpi.
    const auto inkBeyond = [&](const PreparedPage &painted) {
        QImage image(qCeil(painted.width * scale), qCeil(painted.height * scale),
                     QImage::Format_RGB32);
        // Point sizes are turned into pixels by the resolution of the image, so it has to be set
        // before anything is measured or painted. 300 / 0.0254 gives 11811 dots per metre.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        // The device itself sets the caption wider than its cell.
        EXPECT_GT(QFontMetricsF(item->font, &image).horizontalAdvance(caption),
                  item->rect.width() * scale + 2);
        {
            // The painter lives in a block of its own, so it has finished with the image before
            // the pixels are read.
            QPainter painter(&image);
            ReportPainter(dpi).paint(painter, painted);
        }
        // Starts a pixel beyond the edge, which leaves room for the soft border of a glyph that
        // ends exactly there.
        const int right = qCeil(item->rect.right() * scale) + 1;
        int inked = 0;
        for (int y = qFloor(item->rect.top() * scale); y < qCeil(item->rect.bottom() * scale);
             ++y) {
            for (int x = right; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return inked;
    };
    EXPECT_EQ(inkBeyond(page), 0);
    // Nor is the line cut at the cell's edge: given more room, it still ends there.
    PreparedPage roomy = page;
    for (PreparedItem &text : roomy.items)
        text.rect.setWidth(text.rect.width() + 100);
    EXPECT_EQ(inkBeyond(roomy), 0);
}

// Texts of every kind in cells far too narrow for them: none goes under the
// smallest size (a text designed smaller keeps its own size), and every line
// fits its cell as the PDF sets it; what has no room takes more lines.
TEST(TextFitFloor, noTextGoesUnderTheSmallestSizeAndEveryLineFits)
{
    // Each case pairs a text with the settings that decide how it may be fitted: an amount format,
    // wrapping or not, and the starting size. The texts range from amounts to a single long word
    // and an identifier in groups.
    const struct
    {
        const char *name;
        const char *text;
        const char *format;
        bool wordWrap;
        qreal size;
    } cases[] = {
            {"amount", "299 999 999 999,70", "%2.2n", false, 7},
            {"amountWithCurrency", "9 999 999 999,99 zł", "#,##0.00", false, 9},
            {"caption", "Koszty uboczne zakupu", "", false, 7},
            {"captionWord", "Wynagrodzenia", "", true, 7},
            {"value", "FV/2017/03/000123/KOREKTA", "", false, 8},
            {"identifier", "PL 61 1090 1014 0000 0712 1981 2874", "", true, 8},
            {"address", "Marszałka Józefa Piłsudskiego-Konstantynowskiego 123A/45/7", "", true, 7},
            {"designedSmaller", "Reprezentacja i reklama", "", true, 4},
    };
    for (const auto &c : cases) {
        // Both widths are far below what these texts need on one line, so each case has to shrink,
        // take more lines, or both.
        for (qreal width : {20.0, 40.0}) {
            // Adds the case and the width to each failure message, since the checks are the same
            // for all of them.
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(int(width)));
            // Only the format and the wrapping are set on the object; the width and the font go to
            // fit directly, so no template or page is needed.
            ReportObject object;
            object.format = QLatin1String(c.format);
            object.wordWrap = c.wordWrap;
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSizeF(c.size);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setStyleStrategy(QFont::PreferNoShaping);
            // fit returns the lines and changes font to the size it settled on. The checks below
            // must therefore use this font, not the size the case started with.
            const QStringList lines = TextFit::fit(object, QString::fromUtf8(c.text), width, font);
            // The lower of the two sizes is the limit: a text designed at 4 pt may stay at 4,
            // while a larger one must stop at smallestSize. The tiny allowance covers
            // floating-point error.
            EXPECT_GE(font.pointSizeF(), qMin(c.size, TextFit::smallestSize) - 1e-6);
            const PdfMetrics metrics(font);
            for (const QString &line : lines)
                EXPECT_LE(metrics.advance(line), width + 0.5) << line.toStdString();
            // A line break may take the place of a blank, so blanks are removed on both sides
            // before comparing. What remains must match character by character: nothing dropped,
            // repeated or added, such as a hyphen.
            EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')),
                      QString::fromUtf8(c.text).remove(QLatin1Char(' ')));
        }
    }
}
