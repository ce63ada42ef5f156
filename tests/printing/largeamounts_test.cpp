#include "amountcells.h"
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/faktura.h>
#include <printing/fakturakoryg.h>
#include <printing/fakturau.h>
#include <printing/fakturaunijnakoryg.h>
#include <printing/fakturazalprintout.h>
#include <printing/preparedpage.h>
#include <printing/reportoutput.h>

#include <documents/advancedocumentitems.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>


#include <functional>

#include <gtest/gtest.h>

namespace {

// A document of 8 130 081,29 net at 23%, 9 999 999,99 gross: six lines of
// 1 234 567,89 and one of 722 673,95.
void fillLargeDocument(IdocumentItems &list)
{
    for (int i = 0; i < 7; ++i) {
        Iitem *line = list.newLine();
        line->setNazwa(QStringLiteral("Linia technologiczna nr %1").arg(i + 1));
        line->setIlosc(1);
        line->setJm(QStringLiteral("szt."));
        line->setNettoJedn(i < 6 ? 1234567.89 : 722673.95);
        line->setVat(QStringLiteral("23"));
        list.addLine(line);
    }
    list.renumber(true);
    list.buildVatRates(false);
}

struct LargeAmounts : ::testing::Test
{
    void SetUp() override
    {
        world.host.setPreviewer([this](const PreparedPages &pages, const QString &,
                                       const QString &) { previewed = pages; });
        world.items->types().kind = 0;
        fillLargeDocument(*world.items);
    }
    PrintoutData data() { return world.data(QStringLiteral("12/03/2017"), QStringLiteral("ABC")); }
    void expectReadable(const std::function<void()> &preview)
    {
        previewed.clear();
        preview();
        ASSERT_FALSE(previewed.empty());
        EXPECT_EQ(unreadableAmounts(previewed), QStringList());
        EXPECT_TRUE(reportTextDump(previewed).contains(QStringLiteral("9 999 999,99"))
                    || reportTextDump(previewed).contains(QStringLiteral("9 999\n999,99")))
                << reportTextDump(previewed).toStdString();
    }
    CorrectionPrintoutData correctionOf(IdocumentItems &before)
    {
        CorrectionPrintoutData correction;
        correction.itemsBefore = &before;
        correction.correctedNumber = QStringLiteral("11/03/2017");
        correction.correctedIssueDate = QDate(2017, 3, 1);
        correction.reason = QStringLiteral("Zwrot");
        correction.settlementAmount = 9999999.99;
        correction.settlementLabel = QStringLiteral("Do zwrotu:");
        return correction;
    }

    PrintoutWorld world;
    PreparedPages previewed;
};

} // namespace

TEST_F(LargeAmounts, invoiceAndProFormaPrintEveryAmountReadable)
{
    expectReadable([this] { faktura(data()).prepare(ReportPreview); });
    world.items->types().proForma = true;
    expectReadable([this] { faktura(data()).prepare(ReportPreview); });
}

TEST_F(LargeAmounts, euInvoiceInEveryLanguagePrintsEveryAmountReadable)
{
    world.items->types().kind = 8;
    for (int language = 0; language <= 5; ++language) {
        SCOPED_TRACE(language);
        world.items->types().printLanguage = language;
        expectReadable([this] { fakturaU(data()).prepare(ReportPreview); });
    }
}

TEST_F(LargeAmounts, advanceAndFinalInvoicesPrintEveryAmountReadable)
{
    world.items->types().kind = 6;
    world.items->setPaid(9999999.99);
    world.items->setRemaining(0);
    advanceDocumentItems advance(world.items.get(), 0);
    expectReadable([&] {
        fakturaZalPrintout(data(), &advance, {}).prepare(ReportPreview);
    });
    world.items->types().advanceStage = 2;
    advanceDocumentItems final(world.items.get(), 7654321.09);
    expectReadable([&] {
        fakturaZalPrintout(data(), &final,
                           {{QStringLiteral("2/2017"), QDate(2017, 2, 1), 7654321.09}})
                .prepare(ReportPreview);
    });
}

TEST_F(LargeAmounts, correctionsPrintEveryAmountReadable)
{
    // The whole invoice of 9 999 999,99 taken back: every difference is that large.
    auto before = newDocumentItems();
    before->getCurrency().setCode(QStringLiteral("PLN"));
    fillLargeDocument(*before);
    auto after = newDocumentItems();
    after->getCurrency().setCode(QStringLiteral("PLN"));
    for (IdocumentItems *list : {before.get(), after.get()}) {
        list->types().kind = 0;
        list->types().correctionTarget = 1;
    }
    Iitem *line = after->newLine();
    line->setNazwa(QStringLiteral("Linia technologiczna nr 1"));
    line->setIlosc(0);
    line->setJm(QStringLiteral("szt."));
    line->setNettoJedn(1234567.89);
    line->setVat(QStringLiteral("23"));
    after->addLine(line);
    after->renumber(true);
    after->buildVatRates(false);
    world.items = std::move(after);

    expectReadable([&] {
        fakturaKoryg(data(), correctionOf(*before)).prepare(ReportPreview);
    });
    for (IdocumentItems *list : {before.get(), world.items.get()})
        list->types().kind = 8;
    for (int language : {1, 2}) {
        for (IdocumentItems *list : {before.get(), world.items.get()})
            list->types().printLanguage = language;
        expectReadable([&] {
            fakturaUnijnaKoryg(data(), correctionOf(*before)).prepare(ReportPreview);
        });
    }
}

TEST_F(LargeAmounts, germanAmountInWordsKeepsItsSizeAndWraps)
{
    world.items = newDocumentItems();
    world.items->getCurrency().setCode(QStringLiteral("PLN"));
    world.items->types().kind = 8;
    world.items->types().printLanguage = 2;
    world.addLine(QStringLiteral("Maschinenpark"), 1, 12345678.90, QStringLiteral("0"));
    world.finishLines();
    previewed.clear();
    fakturaU(data()).prepare(ReportPreview);
    ASSERT_FALSE(previewed.empty());
    const PreparedItem *words = previewed.front().find(QStringLiteral("mSlownie"));
    ASSERT_TRUE(words);
    EXPECT_DOUBLE_EQ(words->font.pointSizeF(), 8);
    // At 8 pt bold the words are some 590 units wide against the cell's 256.
    EXPECT_EQ(words->lines.size(), 3) << words->lines.join('|').toStdString();
    EXPECT_GE(words->rect.height(), 3 * words->lineHeight);
    EXPECT_EQ(words->lines.join(QString()).remove(' ').toStdString(),
              QStringLiteral("zwölfMillionendreihundertfünfundvierzigtausendsechshundert"
                             "achtundsiebzigzł90/100").toStdString());
    EXPECT_EQ(unreadableAmounts(previewed), QStringList());
}
