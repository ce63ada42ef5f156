#include "amountcells.h"
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/faktura.h>
#include <printing/paragon.h>
#include <printing/rachunek.h>
#include <printing/reportoutput.h>

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The text items on the pages whose lines do not fit their cell: a line wider
// than the cell, or more lines than its height holds.
QStringList overflowing(const PreparedPages &pages)
{
    QStringList names;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.kind == ReportObjectKind::Text && !item.lines.isEmpty()
                && !fitsItsCell(item))
                names << item.name + QLatin1Char('=') + item.lines.join(QLatin1Char('|'));
        }
    }
    return names;
}

const PreparedItem *findItem(const PreparedPages &pages, const QString &name)
{
    for (const PreparedPage &page : pages) {
        if (const PreparedItem *item = page.find(name))
            return item;
    }
    return nullptr;
}

QString pdfTitle(const QString &path)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000))
        return QString();
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    }
    return QString();
}

// Renders page 1 of a PDF into KORTUM_KEEP_SAMPLE for a look by eye.
void keepPicture(const QString &pdf, const QString &name)
{
    if (!qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        return;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                   QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                   QDir(qEnvironmentVariable("KORTUM_KEEP_SAMPLE")).filePath(name)});
    process.waitForFinished(30000);
}

} // namespace

// Large amounts, quantities and line numbers, long names and header values on
// every document printout: each prints whole.
struct PrintoutFit : ::testing::Test
{
    void SetUp() override
    {
        world.host.setPreviewer([this](const PreparedPages &pages, const QString &,
                                       const QString &title) {
            previewed = pages;
            previewTitle = title;
        });
    }

    // A line of 1234,5 x 20 000,00 numbered 151 and a second small one.
    void bigLines(const QString &vat)
    {
        world.addLine(QStringLiteral("Koparka gąsienicowa"), 1234.5, 20000, vat);
        world.addLine(QStringLiteral("Transport"), 1, 99.5, vat);
        world.finishLines();
        Iitem *line = world.items->first();
        line->edit();
        line->setLp(151);
        line->post();
    }

    static void expectWhole(const QString &text, const QStringList &values)
    {
        for (const QString &value : values)
            EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
    }

    PrintoutWorld world;
    PreparedPages previewed;
    QString previewTitle;
};

TEST_F(PrintoutFit, invoiceAmountsQuantitiesAndLineNumbersPrintWhole)
{
    bigLines(QStringLiteral("23"));
    world.items->setRemaining(0);
    const PrintoutData data = world.data(QStringLiteral("151/03/2017"), QStringLiteral("ABC"));

    faktura(data).prepare(ReportPreview);
    ASSERT_FALSE(previewed.empty());
    EXPECT_EQ(previewTitle, QStringLiteral("151/03/2017"));
    EXPECT_EQ(overflowing(previewed), QStringList());
    const QString dump = reportTextDump(previewed);
    // 24 690 099,50 net, 30 368 822,39 gross.
    expectWhole(dump, {"|151|", "|1234,5|", "|20 000,00|", "|24 690 000,00|",
                       "|30 368 700,00|", "|30 368 822,39|"});

    const auto [written, path] = faktura(data).prepare(ReportPdf);
    ASSERT_TRUE(written);
    const QString text = pdfText(path);
    expectWhole(text, {"151", "1234,5", "20 000,00", "24 690 000,00", "30 368 822,39"});
    EXPECT_EQ(pdfTitle(path), QStringLiteral("151/03/2017"));
    keepPicture(path, QStringLiteral("faktura-duze-kwoty"));
}

TEST_F(PrintoutFit, billHeaderValuesAndALongNameWrapWithoutLosingText)
{
    world.items->types().kind = 4;
    world.items->types().printBillHeader = true;
    QString longName;
    while (longName.size() < 300)
        longName += QStringLiteral("Usługa remontowo-budowlana wraz z materiałem ");
    longName = longName.left(300).trimmed();
    world.addLine(longName, 1, 419.5, QStringLiteral("0"));
    world.addLine(QStringLiteral("Rusztowanie"), 1234.5, 20000, QStringLiteral("0"));
    world.finishLines();
    PrintoutData data = world.data(QStringLiteral("7/03/2017"), QStringLiteral("ABC"));
    data.header.paymentForm = QStringLiteral("gotówką");
    data.header.paymentTermText = QStringLiteral("zgodnie z umową");
    data.header.place = QStringLiteral("Kędzierzyn-Koźle");
    data.seller.documentText = QStringLiteral("ul. Filtrowa 5\nbiuro@firma-fińska.pl");

    rachunek(data).prepare(ReportPreview);
    ASSERT_FALSE(previewed.empty());
    EXPECT_EQ(overflowing(previewed), QStringList());
    const PreparedItem *form = findItem(previewed, QStringLiteral("mForma"));
    const PreparedItem *place = findItem(previewed, QStringLiteral("mDataWyst"));
    const PreparedItem *name = findItem(previewed, QStringLiteral("cNazwa"));
    ASSERT_TRUE(form && place && name);
    EXPECT_EQ(form->lines.join(' ').toStdString(), "gotówką, zgodnie z umową");
    EXPECT_EQ(place->lines.join(' ').toStdString(), "01.03.2017, Kędzierzyn-Koźle");
    EXPECT_GT(name->lines.size(), 1);
    // Lines break at blanks and after hyphens; nothing of the name is lost.
    EXPECT_EQ(name->lines.join(QString()).remove(' ').toStdString(),
              QString(longName).remove(' ').toStdString());
    // The line's cells reach down as far as its name does.
    const PreparedItem *value = findItem(previewed, QStringLiteral("cWartosc"));
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->rect.bottom(), name->rect.bottom());

    const auto [written, path] = rachunek(data).prepare(ReportPdf);
    ASSERT_TRUE(written);
    const QString text = pdfText(path);
    expectWhole(text, {"Rachunek", "gotówką, zgodnie z umową", "01.03.2017, Kędzierzyn-Koźle",
                       "1234,5", "20 000,00", "24 690 419,50 zł",
                       // Plain letters in the text layer, no "ﬁ" ligature.
                       "biuro@firma-fińska.pl", "ul. Filtrowa 5"});
    EXPECT_FALSE(text.contains(QChar(0xFB01)));
    EXPECT_FALSE(text.contains(QStringLiteral("VAT")));
    EXPECT_EQ(pdfTitle(path), QStringLiteral("7/03/2017"));
    keepPicture(path, QStringLiteral("rachunek-dlugie-teksty"));
}

TEST_F(PrintoutFit, receiptAmountsPrintWhole)
{
    world.items->types().kind = 7;
    bigLines(QStringLiteral("23"));
    const PrintoutData data = world.data(QStringLiteral("3/03/2017"), QString());

    paragon(data).prepare(ReportPreview);
    ASSERT_FALSE(previewed.empty());
    EXPECT_EQ(overflowing(previewed), QStringList());
    expectWhole(reportTextDump(previewed),
                {"|151|", "|1234,5|", "|20 000,00|", "|30 368 822,39|",
                 "|30 368 822,39 zł|"});

    const auto [written, path] = paragon(data).prepare(ReportPdf);
    ASSERT_TRUE(written);
    expectWhole(pdfText(path), {"151", "1234,5", "20 000,00", "30 368 822,39 zł"});
    keepPicture(path, QStringLiteral("paragon-duze-kwoty"));
}
