#include "amountcells.h"
#include "printoutworld.h"

#include <printing/fakturaeprintout.h>
#include <printing/fakturau.h>
#include <printing/fakturaunijnakoryg.h>
#include <printing/invoicegb.h>
#include <printing/invoiceie.h>
#include <printing/preparedpage.h>
#include <printing/rechnung.h>
#include <printing/reportoutput.h>

#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <frame/textconversions.h>
#include <frame/vatratetexts.h>
#include <printing/printlanguagecaptions.h>

#include <QHash>

#include <functional>

#include <gtest/gtest.h>

// A foreign or EU invoice with an exempt (zw.), a not-subject (np.), a
// not-applicable (nd.), a 0 % and a 23 % line: the rate column, and the VAT
// summary where the template has one, say what the exempt, not-subject and
// not-applicable supplies are in the print language, each in words of its own,
// so that only the 0 % line reads as a zero rate and no two summary rows read
// alike.

namespace {

const QStringList s_rates = {QStringLiteral("zw."), QStringLiteral("np."), QStringLiteral("nd."),
                             QStringLiteral("0"), QStringLiteral("23")};

struct RateWords
{
    const char *name;
    int kind;
    int language;
    // What the rate cells print for the five rates above, in their order.
    std::vector<const char *> printed;
    // The rate cells of the lines (the lines after a correction first) and the
    // summary's rate cell ("" without a summary of rates).
    std::vector<const char *> lineCells;
    const char *summaryCell;
    std::function<void(PrintoutWorld &, IdocumentItems &before)> print;
};

PrintoutData dataOf(PrintoutWorld &world)
{
    return world.data(QStringLiteral("12/03/2017"), QStringLiteral("Durand SARL"));
}

void fillLines(IdocumentItems &list, double quantity)
{
    for (const QString &rate : s_rates) {
        Iitem *line = list.newLine();
        line->setNazwa(QStringLiteral("Usługa %1").arg(rate));
        line->setIlosc(quantity);
        line->setJm(QStringLiteral("szt."));
        line->setNettoJedn(100);
        line->setVat(rate);
        list.addLine(line);
    }
    list.renumber(true);
    list.buildVatRates(false);
}

const std::vector<const char *> s_percent[] = {
        {"zw.", "np.", "nd.", "0%", "23%"},
        {"exempt", "out of scope", "not applicable", "0%", "23%"},
        {"steuerfrei", "nicht steuerbar", "entfällt", "0%", "23%"},
        {"osv.", "nepodléhá", "netýká se", "0%", "23%"},
        {"exonéré", "non soumis", "sans objet", "0%", "23%"},
        {"oslob.", "nepodlieha", "netýka sa", "0%", "23%"},
};

std::vector<RateWords> cases()
{
    std::vector<RateWords> all = {
        {"invoiceGb", 31, 1, {"exempt", "out of scope", "not applicable", "0", "23"}, {"cStawka"}, "",
         [](PrintoutWorld &w, IdocumentItems &) {
             w.items->types().vatVariant = 1;
             invoiceGb(dataOf(w), PrintoutWorld::foreignTexts()).prepare(ReportPreview);
         }},
        {"invoiceIe", 31, 1, {"exempt", "out of scope", "not applicable", "0", "23"}, {"cStawka"}, "",
         [](PrintoutWorld &w, IdocumentItems &) {
             invoiceIe(dataOf(w), PrintoutWorld::foreignTexts()).prepare(ReportPreview);
         }},
        {"rechnung", 31, 2, s_percent[2], {"cStawka"}, "cSatz",
         [](PrintoutWorld &w, IdocumentItems &) {
             rechnung(dataOf(w), PrintoutWorld::foreignTexts()).prepare(ReportPreview);
         }},
    };
    for (int language = 0; language <= 5; ++language) {
        all.push_back({"eu", 8, language, s_percent[language], {"cVAT"}, "cStawkaVAT",
                       [](PrintoutWorld &w, IdocumentItems &) {
                           fakturaU(dataOf(w)).prepare(ReportPreview);
                       }});
        all.push_back({"euCorrection", 8, language, s_percent[language], {"cVAT", "cPVAT"},
                       "cStawkaVAT", [](PrintoutWorld &w, IdocumentItems &before) {
                           fakturaUnijnaKoryg(dataOf(w), PrintoutWorld::correctionOf(before))
                                   .prepare(ReportPreview);
                       }});
        all.push_back({"export", 12, language, s_percent[language], {"cVAT"}, "",
                       [](PrintoutWorld &w, IdocumentItems &) {
                           fakturaEPrintout(dataOf(w), {QStringLiteral("12 kg"),
                                                        QStringLiteral("FCA Gdynia")})
                                   .prepare(ReportPreview);
                       }});
    }
    return all;
}

// The texts of the items of that name over the pages, in their order, each with
// its lines joined by a blank.
QStringList cellTexts(const PreparedPages &pages, const char *name)
{
    QStringList texts;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.name == QLatin1String(name))
                texts << item.lines.join(QLatin1Char(' '));
        }
    }
    return texts;
}

// The rate cells printed below the readable size, as "name=text@size".
QStringList smallRates(const PreparedPages &pages, const QStringList &names)
{
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (names.contains(item.name) && item.font.pointSizeF() < 7 - 1e-6)
                found << QStringLiteral("%1=%2@%3").arg(item.name, item.text()).arg(
                                 item.font.pointSizeF());
        }
    }
    return found;
}

class ExemptAndNotSubjectRates : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(ExemptAndNotSubjectRates, sayWhatTheyAreAndOnlyTheZeroRatePrintsZero)
{
    static const std::vector<RateWords> all = cases();
    const RateWords &which = all.at(std::size_t(GetParam()));

    PrintoutWorld world;
    PreparedPages pages;
    world.host.setPreviewer(
            [&pages](const PreparedPages &prepared, const QString &, const QString &) {
                pages = prepared;
            });
    auto before = newDocumentItems();
    before->getCurrency().setCode(QStringLiteral("EUR"));
    world.items->getCurrency().setCode(QStringLiteral("EUR"));
    for (IdocumentItems *list : {world.items.get(), before.get()}) {
        list->types().kind = qint16(which.kind);
        list->types().printLanguage = qint16(which.language);
    }
    // A correction doubles every line: each rate has its row of the difference.
    fillLines(*world.items, 2);
    fillLines(*before, 1);
    if (std::string(which.name) == "euCorrection") {
        for (IdocumentItems *list : {world.items.get(), before.get()})
            list->types().correctionTarget = 1;
    }
    which.print(world, *before);
    ASSERT_FALSE(pages.empty());
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        writeReportPdf(pages, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/')
                                      + QString::fromStdString(
                                              ::testing::UnitTest::GetInstance()
                                                      ->current_test_info()
                                                      ->name())
                                                .section(QLatin1Char('/'), -1)
                                      + QStringLiteral(".pdf"));

    QStringList expected;
    for (const char *text : which.printed)
        expected << QString::fromUtf8(text);
    QStringList names;
    for (const char *cell : which.lineCells) {
        EXPECT_EQ(cellTexts(pages, cell), expected) << cell;
        names << QLatin1String(cell);
    }
    if (*which.summaryCell) {
        QStringList summary = cellTexts(pages, which.summaryCell);
        summary.sort();
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(summary, sorted);
        names << QLatin1String(which.summaryCell);
    }
    // The words keep a readable size and stay inside their cells.
    EXPECT_EQ(listed(smallRates(pages, names)), "");
    EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
    EXPECT_EQ(listed(overlappingTexts(pages)), "");
}

static std::string rateWordsName(const ::testing::TestParamInfo<int> &info)
{
    static const std::vector<RateWords> all = cases();
    const RateWords &which = all.at(std::size_t(info.param));
    return std::string(which.name)
            + (which.kind == 31 ? std::string() : "Language" + std::to_string(which.language));
}

INSTANTIATE_TEST_SUITE_P(ForeignTemplates, ExemptAndNotSubjectRates,
                         ::testing::Range(0, int(cases().size())), rateWordsName);

// Every rate text the program knows prints in every print language as a text
// of its own: no two rates (a word and a number, or two words) read alike.
TEST(RateWords, everyKnownRateReadsDifferentlyInEveryPrintLanguage)
{
    for (int language = 0; language <= 5; ++language) {
        QHash<QString, QString> rateOf;
        for (const QString &rate : knownVatRates()) {
            const QString word = rateWord(rate, language);
            const QString printed = word.isNull() ? vatRateText(rate) : word;
            EXPECT_FALSE(printed.isEmpty()) << rate.toStdString();
            const QString other = rateOf.value(printed);
            EXPECT_TRUE(other.isNull())
                    << "language " << language << ": " << rate.toStdString() << " and "
                    << other.toStdString() << " both print " << printed.toStdString();
            rateOf.insert(printed, rate);
        }
    }
}
