#include "amountcells.h"
#include "printoutworld.h"

#include <printing/preparedpage.h>
#include <printing/report.h>
#include <printing/reportoutput.h>
#include <printing/textfit.h>
#include <printing/tformreports.h>

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

// Every template of the report host's catalogue filled as full as a printout
// can fill it: 30 rows in every dataset it reads, every amount 9 999 999 999,99
// (so that a page's sums run into hundreds of billions in every amount column
// at once: the tax book's sales, purchases and wages, every rate of a VAT
// register), every other field and variable a long name and address, every
// flag on. Measured as the PDF sets the text: no text prints under the
// smallest size, no amount column ends narrower than designed, no text prints
// beyond its cell and no amount is broken.

namespace {

const double s_amount = 9999999999.99;
const int s_rows = 30;
const QString s_longText = QStringLiteral(
        "Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe „Wielkopolska” Kowalski i Wspólnicy "
        "Spółka komandytowo-akcyjna, ul. Marszałka Józefa Piłsudskiego 123/45, "
        "00-950 Warszawa-Śródmieście");

// What a template reads: the fields of each dataset, and the variables, each
// with whether it is printed as an amount or a date.
struct Reads
{
    enum Kind { Text, Amount, Date };
    QHash<QString, QHash<QString, Kind>> fields; // dataset -> field
    QHash<QString, Kind> variables;
};

Reads::Kind kindOf(const QString &format)
{
    if (TextFit::isAmountFormat(format))
        return Reads::Amount;
    if (format.contains(QLatin1String("yy")))
        return Reads::Date;
    return Reads::Text;
}

void note(QHash<QString, Reads::Kind> &known, const QString &name, Reads::Kind kind)
{
    // An amount anywhere makes the value an amount everywhere.
    if (!known.contains(name) || kind != Reads::Text)
        known.insert(name, kind);
}

Reads readsOf(Report &report)
{
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression field(
            QStringLiteral("^<?\\s*([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]+)\"\\s*>?$"));
    static const QRegularExpression variable(
            QStringLiteral("^<?\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*>?$"));
    Reads reads;
    for (const ReportBand &band : report.layout().bands) {
        for (const ReportObject &object : band.objects) {
            const Reads::Kind kind = kindOf(object.format);
            auto it = bracket.globalMatch(object.text);
            while (it.hasNext()) {
                const QString inner = it.next().captured(1).trimmed();
                if (const auto f = field.match(inner); f.hasMatch())
                    note(reads.fields[f.captured(1)], f.captured(2), kind);
                else if (const auto v = variable.match(inner); v.hasMatch())
                    note(reads.variables, v.captured(1), kind);
            }
            if (!object.sumDataset.isEmpty()) {
                note(reads.fields[object.sumDataset], object.sumField, Reads::Amount);
                if (!object.sumIf.isEmpty())
                    note(reads.fields[object.sumDataset], object.sumIf, Reads::Amount);
            }
            if (!object.chartDataset.isEmpty())
                note(reads.fields[object.chartDataset], object.chartValue,
                     Reads::Amount);
            for (QString flag : {object.visibleIf, band.visibleIf}) {
                flag.remove(QLatin1Char('!'));
                if (!flag.isEmpty())
                    note(reads.variables, flag, Reads::Text);
            }
            if (!object.fontSizeVariable.isEmpty())
                reads.variables.remove(object.fontSizeVariable);
        }
    }
    // The size of the printed text is the user's setting, set by the host.
    reads.variables.remove(QStringLiteral("iCzcionka"));
    return reads;
}

QVariant valueOf(Reads::Kind kind, int row)
{
    switch (kind) {
    case Reads::Amount:
        return s_amount;
    case Reads::Date:
        return QDate(2017, 12, 1 + row % 28);
    default:
        return s_longText;
    }
}

class EveryTemplate : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(EveryTemplate, printsNoTextUnderTheSmallestSizeAndNoAmountColumnNarrowerThanDesigned)
{
    PrintoutWorld world;
    PreparedPages pages;
    world.host.setPreviewer(
            [&pages](const PreparedPages &prepared, const QString &, const QString &) {
                pages = prepared;
            });
    std::unique_ptr<Report> report = world.host.getReport(GetParam());
    ASSERT_TRUE(report) << TFormReports::templateName(GetParam()).toStdString();
    const Reads reads = readsOf(*report);
    for (auto dataset = reads.fields.cbegin(); dataset != reads.fields.cend(); ++dataset) {
        ReportDataset *data = world.host.dataset(dataset.key());
        if (!data)
            continue;
        data->clear();
        for (int row = 0; row < s_rows; ++row) {
            QVariantMap values;
            for (auto field = dataset->cbegin(); field != dataset->cend(); ++field)
                values.insert(field.key(), valueOf(field.value(), row));
            data->addRow(values);
        }
    }
    for (auto variable = reads.variables.cbegin(); variable != reads.variables.cend(); ++variable)
        report->setVariable(variable.key(), valueOf(variable.value(), 0));

    world.host.outputReport(ReportPreview, report.get(), QStringLiteral("Wydruk"));
    ASSERT_FALSE(pages.empty());
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        writeReportPdf(pages, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/')
                                      + TFormReports::templateName(GetParam())
                                      + QStringLiteral(".pdf"));
    EXPECT_EQ(listed(textsUnder(pages, TextFit::smallestSize)), "");
    EXPECT_EQ(listed(columnsNarrowed(pages, designedAmountColumns(*report))), "");
    EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
    EXPECT_EQ(listed(splitAmounts(pages)), "");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryTemplate,
                         ::testing::Range(0, TFormReports::templateCount),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return TFormReports::templateName(info.param).toStdString();
                         });
