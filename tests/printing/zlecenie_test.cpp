#include "printoutworld.h"

#include <printing/zlecenie.h>

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>

#include <gtest/gtest.h>

// An exempt line of a service order prints its rate as "zw.", a taxed one with
// "%"; every price of the line prints at the item font of its neighbours.
TEST(ServiceOrderPrintout, ExemptRateAndOneFontAcrossTheLine)
{
    PrintoutWorld world;
    world.items->types().kind = 13;
    world.addLine(QStringLiteral("Wymiana oleju"), 1, 100, QStringLiteral("23"));
    world.addLine(QStringLiteral("Przegląd gwarancyjny"), 1, 50, QStringLiteral("zw."));
    world.finishLines();
    PreparedPages shown;
    world.host.setPreviewer([&shown](const PreparedPages &pages, const QString &, const QString &) {
        shown = pages;
    });
    OrderTexts texts;
    texts.title = QStringLiteral("Zlecenie naprawy");
    zlecenie(world.data(QStringLiteral("1/03/2017/ZL"), QStringLiteral("ABC")), texts)
            .prepare(ReportPreview);
    ASSERT_FALSE(shown.empty());

    QStringList rates;
    for (const PreparedItem &item : shown.front().items) {
        if (item.name == QLatin1String("cVAT"))
            rates << item.text();
    }
    EXPECT_EQ(rates, (QStringList{QStringLiteral("23%"), QStringLiteral("zw.")}));

    const PreparedItem *net = shown.front().find(QStringLiteral("cCenaNetto"));
    const PreparedItem *gross = shown.front().find(QStringLiteral("cCenaBrutto"));
    ASSERT_TRUE(net && gross);
    EXPECT_DOUBLE_EQ(net->font.pointSizeF(), gross->font.pointSizeF());
}
