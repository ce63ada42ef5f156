#include "amountcells.h"
#include "printoutworld.h"

#include <printing/faktura.h>
#include <printing/fakturaeprintout.h>
#include <printing/fakturakoryg.h>
#include <printing/fakturarr.h>
#include <printing/fakturau.h>
#include <printing/fakturaunijnakoryg.h>
#include <printing/fakturazalprintout.h>
#include <printing/invoicegb.h>
#include <printing/invoiceie.h>
#include <printing/paragon.h>
#include <printing/rachunekkoryg.h>
#include <printing/zlecenie.h>
#include <printing/preparedpage.h>
#include <printing/rachunek.h>
#include <printing/rechnung.h>
#include <printing/reportoutput.h>

#include <documents/advancedocumentitems.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>

#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

// Every printout of a document laid out over a table of templates, print
// languages, amounts and VAT rate counts, measured as the PDF sets the text: no
// text prints over another or beyond its cell, none runs through a rule, no
// amount is broken over two lines, and every caption's value stands beside its
// own caption.

namespace {

struct Amount
{
    const char *name;
    double gross;
};
const Amount s_amounts[] = {
    {"one", 1.00}, {"million", 999999.99}, {"tenBillion", 9999999999.99}};

// One rate (23%) or three (23%, 8%, 5%); the lines' gross amounts add up to the amount.
const QStringList s_oneRate = {QStringLiteral("23")};
const QStringList s_threeRates = {QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("5")};

void fillLines(IdocumentItems &list, double gross, const QStringList &rates)
{
    for (int i = 0; i < rates.size(); ++i) {
        const double share = gross / rates.size();
        Iitem *line = list.newLine();
        line->setNazwa(QStringLiteral("Usługa księgowa nr %1").arg(i + 1));
        line->setIlosc(1);
        line->setJm(QStringLiteral("szt."));
        line->setNettoJedn(qRound64(share / (1 + rates[i].toDouble() / 100) * 100) / 100.0);
        line->setVat(rates[i]);
        list.addLine(line);
    }
    list.renumber(true);
    list.buildVatRates(false);
}

// A caption and the value printed beside it: the value starts on one of the
// caption's lines, to its right.
struct Beside
{
    const char *caption;
    const char *value;
};

struct Layout
{
    const char *name;
    int kind;
    int language;
    int procedure;
    std::function<void(PrintoutWorld &, IdocumentItems &before)> print;
    std::vector<Beside> beside;
};

PrintoutData dataOf(PrintoutWorld &world)
{
    return world.data(QStringLiteral("12/03/2017"), QStringLiteral("Durand SARL"));
}

CorrectionPrintoutData correctionOf(IdocumentItems &before)
{
    return PrintoutWorld::correctionOf(before);
}

ForeignPrintoutTexts foreignTexts()
{
    return PrintoutWorld::foreignTexts();
}

const std::vector<Beside> s_summaryCaption = {{"lblWTym", "cStawkaNetto"}};
const std::vector<Beside> s_correctionTotals = {{"lblWartPrzed", "mWartPrzed"},
                                                {"lblWartPo", "mWartPo"}};

std::vector<Layout> layouts()
{
    std::vector<Layout> all = {
        {"invoice", 0, 0, 0, [](PrintoutWorld &w, IdocumentItems &) { faktura(dataOf(w)).prepare(ReportPreview); },
         s_summaryCaption},
        {"proForma", 0, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &) {
             w.items->types().proForma = true;
             faktura(dataOf(w)).prepare(ReportPreview);
         },
         s_summaryCaption},
        {"advance", 6, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &) {
             advanceDocumentItems advance(w.items.get(), 0);
             fakturaZalPrintout(dataOf(w), &advance, {}).prepare(ReportPreview);
         },
         {}},
        {"final", 6, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &) {
             w.items->types().advanceStage = 2;
             const double paid = w.items->grossTotal(false) / 2;
             advanceDocumentItems final(w.items.get(), paid);
             fakturaZalPrintout(dataOf(w), &final,
                                {{QStringLiteral("2/2017"), QDate(2017, 2, 1), paid}})
                     .prepare(ReportPreview);
         },
         {}},
        {"receipt", 7, 0, 0, [](PrintoutWorld &w, IdocumentItems &) { paragon(dataOf(w)).prepare(ReportPreview); },
         s_summaryCaption},
        {"correction", 0, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &before) {
             fakturaKoryg(dataOf(w), correctionOf(before)).prepare(ReportPreview);
         },
         {}},
        {"bill", 4, 0, 0, [](PrintoutWorld &w, IdocumentItems &) { rachunek(dataOf(w)).prepare(ReportPreview); },
         {}},
        {"invoiceGb", 31, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &) { invoiceGb(dataOf(w), foreignTexts()).prepare(ReportPreview); },
         {}},
        {"invoiceIe", 31, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &) { invoiceIe(dataOf(w), foreignTexts()).prepare(ReportPreview); },
         {}},
        {"rechnung", 31, 0, 0,
         [](PrintoutWorld &w, IdocumentItems &) { rechnung(dataOf(w), foreignTexts()).prepare(ReportPreview); },
         {}},
    };
    for (int language = 0; language <= 5; ++language) {
        all.push_back({"eu", 8, language, 0,
                       [](PrintoutWorld &w, IdocumentItems &) { fakturaU(dataOf(w)).prepare(ReportPreview); },
                       s_summaryCaption});
        // Cash method: the VAT summary has its caption row.
        all.push_back({"euCashMethod", 8, language, 8,
                       [](PrintoutWorld &w, IdocumentItems &) { fakturaU(dataOf(w)).prepare(ReportPreview); },
                       s_summaryCaption});
        all.push_back({"euCorrection", 8, language, 0,
                       [](PrintoutWorld &w, IdocumentItems &before) {
                           fakturaUnijnaKoryg(dataOf(w), correctionOf(before)).prepare(ReportPreview);
                       },
                       s_correctionTotals});
        all.push_back({"export", 12, language, 0,
                       [](PrintoutWorld &w, IdocumentItems &) {
                           fakturaEPrintout(dataOf(w), {QStringLiteral("12 kg"), QStringLiteral("FCA Gdynia")})
                                   .prepare(ReportPreview);
                       },
                       {}});
    }
    return all;
}

// Every pair whose value does not start on one of its caption's lines, to its
// right, as "caption/value".
QStringList valuesAway(const PreparedPages &pages, const std::vector<Beside> &pairs)
{
    QStringList found;
    for (const Beside &pair : pairs) {
        const PreparedItem *caption = nullptr;
        const PreparedItem *value = nullptr;
        for (const PreparedPage &page : pages) {
            if (!caption)
                caption = page.find(QLatin1String(pair.caption));
            if (!value)
                value = page.find(QLatin1String(pair.value));
        }
        if (!caption || !value)
            continue;
        const QRectF captionText = textBlock(*caption);
        const QRectF valueText = textBlock(*value);
        const qreal firstLine = valueText.top() + value->lineHeight / 2;
        const bool onItsLines = firstLine > captionText.top() && firstLine < captionText.bottom();
        if (!onItsLines || valueText.left() < captionText.right() - 1)
            found << QStringLiteral("%1 [%2] / %3 [%4]")
                             .arg(caption->text(), QString::number(captionText.top()),
                                  value->text(), QString::number(valueText.top()));
    }
    return found;
}

// A clean world for one layout: its previews land in pages, and the lines and the lines
// before a correction are of the layout's kind, print language and procedure.
struct LayoutWorld
{
    explicit LayoutWorld(const Layout &layout)
    {
        world.host.setPreviewer(
                [this](const PreparedPages &prepared, const QString &, const QString &) {
                    pages = prepared;
                });
        before->getCurrency().setCode(QStringLiteral("PLN"));
        for (IdocumentItems *list : {world.items.get(), before.get()}) {
            list->types().kind = qint16(layout.kind);
            list->types().printLanguage = qint16(layout.language);
            list->types().vatProcedure = qint16(layout.procedure);
        }
    }

    PrintoutWorld world;
    PreparedPages pages;
    std::unique_ptr<IdocumentItems> before = newDocumentItems();
};

class PrintoutLayout : public ::testing::TestWithParam<std::tuple<int, int, int>>
{
};

} // namespace

TEST_P(PrintoutLayout, noItemOverlapsAnotherAndEveryValueStandsBesideItsCaption)
{
    static const std::vector<Layout> all = layouts();
    const auto [which, amountIndex, rateCount] = GetParam();
    const Layout &layout = all.at(std::size_t(which));
    const Amount &amount = s_amounts[amountIndex];
    const QStringList &rates = rateCount == 1 ? s_oneRate : s_threeRates;

    LayoutWorld laid(layout);
    PrintoutWorld &world = laid.world;
    const PreparedPages &pages = laid.pages;
    std::unique_ptr<IdocumentItems> &before = laid.before;
    fillLines(*world.items, amount.gross, rates);
    // The correction takes the first line back whole.
    fillLines(*before, amount.gross, rates);
    if (std::string(layout.name).find("orrection") != std::string::npos) {
        for (IdocumentItems *list : {world.items.get(), before.get()})
            list->types().correctionTarget = 1;
        world.items->first()->setIlosc(0);
        world.items->first()->calculate(0, rates.first());
        world.items->buildVatRates(false);
    }
    layout.print(world, *before);
    ASSERT_FALSE(pages.empty());
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        writeReportPdf(pages, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/')
                                      + QString::fromStdString(
                                              ::testing::UnitTest::GetInstance()
                                                      ->current_test_info()
                                                      ->name())
                                                .section(QLatin1Char('/'), -1)
                                      + QStringLiteral(".pdf"));
    EXPECT_EQ(listed(overlappingTexts(pages)), "") << reportTextDump(pages).toStdString();
    EXPECT_EQ(listed(crossedTexts(pages)), "");
    EXPECT_EQ(listed(valuesAway(pages, layout.beside)), "");
    EXPECT_EQ(listed(wordsBrokenInside(pages)), "");
    EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
    EXPECT_EQ(listed(splitAmounts(pages)), "");
}

static std::string layoutName(const ::testing::TestParamInfo<std::tuple<int, int, int>> &info)
{
    static const std::vector<Layout> all = layouts();
    const auto [which, amount, rates] = info.param;
    const Layout &layout = all.at(std::size_t(which));
    return std::string(layout.name) + (layout.kind == 8 || layout.kind == 12
                                               ? "Language" + std::to_string(layout.language)
                                               : std::string())
            + "_" + s_amounts[amount].name + "_" + std::to_string(rates) + "Rates";
}

INSTANTIATE_TEST_SUITE_P(Templates, PrintoutLayout,
                         ::testing::Combine(::testing::Range(0, int(layouts().size())),
                                            ::testing::Range(0, 3), ::testing::Values(1, 3)),
                         layoutName);

namespace {

// The lines of a document of the gross basis: the unit gross price as the seller typed
// it, and as every printout that prints lines states it (two places, grouped). Their
// net unit prices, net over quantity, are 20,00, 10,04, 5,79, 0,00 and 81,30.
struct TypedLine
{
    const char *name;
    double quantity;
    double grossPrice;
    const char *printed;
};
const TypedLine s_typedLines[] = {{"Tusz", 0.001, 33.3333, "33,33"},
                                  {"Wkład", -2.5, 12.34567, "12,35"},
                                  {"Klej", 1.5, 7.12345, "7,12"},
                                  {"Serwis", 0, 1000, "1000,00"},
                                  {"Papier", 1, 100, "100,00"}};

void fillTypedLines(IdocumentItems &list)
{
    list.setCalculationBasis(1);
    for (const TypedLine &typed : s_typedLines) {
        Iitem *line = list.newLine();
        line->setNazwa(QString::fromUtf8(typed.name));
        line->setIlosc(typed.quantity);
        line->setJm(QStringLiteral("szt."));
        line->setBruttoJedn(typed.grossPrice);
        line->setVat(QStringLiteral("23"));
        list.addLine(line);
    }
    list.renumber(true);
    list.buildVatRates(false);
}

// The texts of the items of those names a printout printed, in page order; amounts
// without their group blanks.
QStringList printed(const PreparedPages &pages, const QStringList &names, bool amounts)
{
    QStringList texts;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (names.contains(item.name)) {
                QString text = item.text();
                if (amounts)
                    text.remove(QRegularExpression(QStringLiteral("\\s")));
                texts << text;
            }
        }
    }
    return texts;
}

} // namespace

// Every printout that prints lines, in every layout and print language, on the gross
// basis: each line's unit price is the gross one the seller typed (a line of no quantity
// keeps its own), in both states of a correction; no caption names a net unit price;
// and the layout holds as on the net basis: nothing overlaps, runs out of its cell or
// is broken.
TEST(GrossBasisPrintouts, everyLayoutStatesTheTypedGrossUnitPriceInItsLanguage)
{
    std::vector<Layout> all = layouts();
    all.push_back({"order", 13, 0, 0,
                   [](PrintoutWorld &w, IdocumentItems &) {
                       OrderTexts texts;
                       texts.title = QStringLiteral("Zlecenie naprawy");
                       zlecenie(dataOf(w), texts).prepare(ReportPreview);
                   },
                   {}});
    all.push_back({"billCorrection", 4, 0, 0,
                   [](PrintoutWorld &w, IdocumentItems &before) {
                       rachunekKoryg(dataOf(w), correctionOf(before)).prepare(ReportPreview);
                   },
                   {}});
    const QStringList captions = {QStringLiteral("lblCenaNetto"), QStringLiteral("lblCenaBrutto"),
                                  QStringLiteral("lblCena")};
    const QStringList cells = {QStringLiteral("cCenaNetto"), QStringLiteral("cCenaBrutto"),
                               QStringLiteral("cPCenaNetto"), QStringLiteral("cPCenaBrutto"),
                               QStringLiteral("cCena"), QStringLiteral("cPCena")};
    static const QRegularExpression netWords(
            QStringLiteral("netto|\\bnet\\b|bez DPH|\\bHT\\b|^Rate$|^Unit Price$"),
            QRegularExpression::CaseInsensitiveOption);
    for (const Layout &layout : all) {
        SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(layout.language));
        LayoutWorld laid(layout);
        PrintoutWorld &world = laid.world;
        const PreparedPages &pages = laid.pages;
        std::unique_ptr<IdocumentItems> &before = laid.before;
        for (IdocumentItems *list : {world.items.get(), before.get()})
            fillTypedLines(*list);
        QStringList expected;
        for (const TypedLine &typed : s_typedLines)
            expected << QString::fromUtf8(typed.printed);
        const std::string name(layout.name);
        if (name.find("orrection") != std::string::npos) {
            // The correction takes the first line back whole: it keeps its price.
            for (IdocumentItems *list : {world.items.get(), before.get()})
                list->types().correctionTarget = 1;
            world.items->first()->setIlosc(0);
            world.items->first()->calculate(1, QStringLiteral("23"));
            world.items->buildVatRates(false);
            expected += expected;
        }
        layout.print(world, *before);
        ASSERT_FALSE(pages.empty());

        EXPECT_EQ(printed(pages, cells, true).join(QLatin1Char(' ')).toStdString(),
                  expected.join(QLatin1Char(' ')).toStdString())
                << reportTextDump(pages).toStdString();
        const QStringList shownCaptions = printed(pages, captions, false);
        EXPECT_FALSE(shownCaptions.isEmpty());
        for (const QString &caption : shownCaptions)
            EXPECT_FALSE(netWords.match(caption).hasMatch()) << caption.toStdString();
        EXPECT_EQ(listed(overlappingTexts(pages)), "") << reportTextDump(pages).toStdString();
        EXPECT_EQ(listed(crossedTexts(pages)), "");
        EXPECT_EQ(listed(wordsBrokenInside(pages)), "");
        EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
        EXPECT_EQ(listed(splitAmounts(pages)), "");
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            writeReportPdf(pages, qEnvironmentVariable("KORTUM_KEEP_SAMPLE")
                                          + QStringLiteral("/gross-%1-%2.pdf")
                                                    .arg(QLatin1String(layout.name))
                                                    .arg(layout.language));
    }
}
