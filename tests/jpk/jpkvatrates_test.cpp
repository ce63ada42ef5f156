#include "correctionledgerfixture.h"
#include "lawfigures.h"

#include <documents/fakturazak.h>
#include <frame/amounts.h>
#include <frame/vatratetexts.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/kinds/eudocuments.h>
#include <support/jpkschemacheck.h>

#include <QFile>
#include <QFileInfo>

// JPK_VAT over every rate the program stores a line at, on every kind of
// document it books: each sale in the field the schema gives its rate and
// procedure, each purchase as input tax, the control totals equal to the
// registers', and a rate the schema has no field for named, never dropped.

namespace {

using ledger::Parts;
using ledger::StoredInvoice;
using ledger::StoredRrInvoice;

// The sales fields of JPK_VAT (2), written from the schema's documentation
// of each element: the text it is documented with, the rates (in hundredths)
// or rate texts it takes, and whether it holds a supply of an intra-EU (8)
// or an export (12) invoice or a domestic one (0).
struct SchemaField
{
    const char *net;
    const char *tax; // nullptr: a net amount alone
    const char *documented;
    QStringList rates;
    int procedure;
};

const SchemaField s_fields[] = {
    {"K_10", nullptr,
     "Dostawa towarów oraz świadczenie usług na terytorium kraju, zwolnione od podatku",
     {"zw."}, 0},
    {"K_11", nullptr, "Dostawa towarów oraz świadczenie usług poza terytorium kraju",
     {"np.", "nd."}, 0},
    {"K_13", nullptr,
     "Dostawa towarów oraz świadczenie usług na terytorium kraju, opodatkowane stawką 0%",
     {"0"}, 0},
    {"K_15", "K_16",
     "Dostawa towarów oraz świadczenie usług na terytorium kraju, opodatkowane stawką 5%",
     {"5"}, 0},
    {"K_17", "K_18",
     "Dostawa towarów oraz świadczenie usług na terytorium kraju, opodatkowane stawką 7% albo 8%",
     {"7", "8"}, 0},
    {"K_19", "K_20",
     "Dostawa towarów oraz świadczenie usług na terytorium kraju, opodatkowane stawką 22% albo "
     "23%",
     {"22", "23"}, 0},
    {"K_21", nullptr, "Wewnątrzwspólnotowa dostawa towarów", {"0"}, 8},
    {"K_22", nullptr, "Eksport towarów", {"0"}, 12},
};

// The field a sale at `rate` on a document of `procedure` goes to; null
// when the schema has none. On an intra-EU or export invoice only the 0 %
// supply is that supply: any other rate is a sale in the country.
const SchemaField *fieldOf(const QString &rate, int procedure)
{
    for (const SchemaField &field : s_fields) {
        if (field.procedure == procedure && field.rates.contains(rate))
            return &field;
    }
    for (const SchemaField &field : s_fields) {
        if (field.procedure == 0 && field.rates.contains(rate))
            return &field;
    }
    return nullptr;
}

// The documentation of element `name` in the schema's text.
QString documentationOf(const QString &schema, const char *name)
{
    const int at = schema.indexOf(QStringLiteral("name=\"%1\"").arg(QLatin1String(name)));
    if (at < 0)
        return QString();
    const int open = schema.indexOf(QStringLiteral("<xsd:documentation>"), at);
    const int close = schema.indexOf(QStringLiteral("</xsd:documentation>"), open);
    return schema.mid(open + 19, close - open - 19);
}

enum class Sale { Invoice, Bill, Eu, Export };

struct SaleKind
{
    Sale sale;
    const char *name;
    int procedure;
};

const SaleKind s_saleKinds[] = {{Sale::Invoice, "F", 0},
                                {Sale::Bill, "R", 0},
                                {Sale::Eu, "U", 8},
                                {Sale::Export, "E", 12}};

class JpkVatRatesTest : public CorrectionLedgerTest
{
protected:
    // A document of one line of `quantity` × `price` at each rate given,
    // in the currency at the quote, saved as the issuing tab saves it.
    bool sale(Sale kind, const QString &number, const QDate &issued,
              const QList<std::pair<QString, double>> &lines, const char *code = "PLN",
              double quote = 1)
    {
        Parts parts(QStringLiteral("ACME"), issued);
        documentItems items;
        items.types().kind = qint16(kind == Sale::Bill ? 4 : kind == Sale::Eu ? 8
                                                            : kind == Sale::Export ? 12 : 0);
        items.types().printLanguage = 1;
        currency &money = items.getCurrency();
        money.setCode(QLatin1String(code));
        money.setRate(quote);
        money.setMultiplier(1);
        for (const auto &[rate, price] : lines) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(1);
            item->setNettoJedn(price);
            item->setVat(rate);
            items.addLine(item);
        }
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
        if (kind == Sale::Export) {
            ExportInvoiceDocument document(number, &items, parts.seller, parts.buyer, parts.sign,
                                           parts.header, nullptr, QString(), QString());
            return document.save(false);
        }
        StoredInvoice document(number, &items, parts.seller, parts.buyer, parts.sign,
                               parts.header, nullptr, false);
        return document.save(false);
    }
    // A purchase invoice (kind 11) or an RR invoice of one line of 100,00.
    bool purchase(bool rr, const QString &number, const QDate &issued, const QString &rate)
    {
        Parts parts(rr ? QStringLiteral("ROLNIK") : QStringLiteral("BETA"), issued);
        documentItems items;
        items.types().kind = qint16(rr ? 32 : 11);
        items.getCurrency().setCode(QStringLiteral("PLN"));
        Iitem *item = items.newLine();
        item->setNazwa(QStringLiteral("Towar"));
        item->setJm(QStringLiteral("szt."));
        item->setIlosc(1);
        item->setNettoJedn(100);
        item->setVat(rate);
        items.addLine(item);
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
        if (rr) {
            StoredRrInvoice document(number, &items, parts.seller, parts.buyer, parts.header);
            return document.save(false);
        }
        fakturaZak document(number, &items, parts.seller, parts.buyer, parts.header);
        return document.save(false);
    }

    // The JPK_VAT of FIRMA for the period, saved whatever it found; the
    // problem the writer names goes to `problem`.
    QList<JpkFileElement> vatFile(const QDate &from, const QDate &to, QString *problem,
                                  const QString &name)
    {
        JpkVat writer;
        writer.generateHeader(from, to, QStringLiteral("1471"), QStringLiteral("PLN"));
        Vendor seller;
        EXPECT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
        EXPECT_TRUE(writer.generateSubject(seller));
        EXPECT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
        *problem = writer.contentProblem();
        const QString path = env.path(name);
        EXPECT_TRUE(writer.save(path));
        EXPECT_EQ(validate(path, jpkVatSchemaFile).toStdString(), "");
        return readFile(path);
    }

    // The VAT a register printout books for the period, in grosze.
    qint64 registerTax(int kind, const QDate &from, const QDate &to)
    {
        rejestr printout(kind, from, to, QStringLiteral("FIRMA"), QString());
        qint64 tax = 0;
        for (const Amounts &row : rowsOf(printout.statement(), printout.values(), &ofTotals))
            tax += row.vat;
        return tax;
    }

    static QMap<QString, QString> kFields(const JpkFileElement &row)
    {
        QMap<QString, QString> fields;
        for (auto it = row.leaves.constBegin(); it != row.leaves.constEnd(); ++it) {
            if (it.key().startsWith(QLatin1String("K_")))
                fields.insert(it.key(), it.value());
        }
        return fields;
    }
    static QMap<QString, QMap<QString, QString>> rowsByNumber(const QList<JpkFileElement> &file,
                                                              const char *element,
                                                              const char *number)
    {
        QMap<QString, QMap<QString, QString>> rows;
        for (const JpkFileElement &e : named(file, element))
            rows.insert(e.leaves.value(QLatin1String(number)), kFields(e));
        return rows;
    }
};

QString text(qint64 grosze)
{
    return formatAmountDot(double(grosze) / 100, 2);
}

// The tax of 100,00 at a rate, in grosze: the rate in hundredths of a percent.
qint64 taxOfHundred(const QString &rate)
{
    return law::hundredths(rate);
}

// Every rate the program stores a line at: the rate list's, the VAT cell's
// and 22 %, which rate lists of earlier years hold.
QStringList everyRate()
{
    QStringList rates = knownVatRates();
    for (const QString &rate : vatPickList() + QStringList{QStringLiteral("22")}) {
        if (!rates.contains(rate))
            rates << rate;
    }
    return rates;
}

} // namespace

TEST_F(JpkVatRatesTest, theFieldTableIsTheSchemasOwnDocumentation)
{
    QFile file(QStringLiteral(KORTUM_JPK_SCHEMAS "/") + jpkVatSchemaFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString schema = QString::fromUtf8(file.readAll());
    for (const SchemaField &field : s_fields) {
        EXPECT_TRUE(documentationOf(schema, field.net).contains(QString::fromUtf8(field.documented)))
                << field.net;
        if (field.tax) {
            EXPECT_TRUE(documentationOf(schema, field.tax)
                                .contains(QString::fromUtf8(field.documented)))
                    << field.tax;
        }
    }
    // The output tax is the sum of the tax fields.
    EXPECT_TRUE(documentationOf(schema, "PodatekNalezny").contains(QStringLiteral("K_16, K_18, K_20")));
}

// A document of 100,00 at every rate of the rate table and the VAT cell, on
// every kind of sale and purchase. January holds the rates the schema has a
// field for, February those it has none for.
TEST_F(JpkVatRatesTest, everyRateOnEveryKindIsDeclaredInItsFieldOrNamed)
{
    const QStringList rates = everyRate();
    ASSERT_TRUE(rates.contains(QStringLiteral("7")));
    ASSERT_TRUE(rates.contains(QStringLiteral("22")));
    QMap<QString, QMap<QString, QString>> expected;
    QStringList withoutField;
    qint64 outputTax = 0;
    int n = 0;
    for (const QString &rate : rates) {
        for (const SaleKind &kind : s_saleKinds) {
            const SchemaField *field = fieldOf(rate, kind.procedure);
            const QString number = QStringLiteral("%1/%2/2017").arg(QLatin1String(kind.name)).arg(++n);
            const QDate issued = field ? QDate(2017, 1, 10) : QDate(2017, 2, 10);
            ASSERT_TRUE(sale(kind.sale, number, issued, {{rate, 100}}))
                    << number.toStdString() << " at " << rate.toStdString();
            if (!field) {
                withoutField << number;
                continue;
            }
            QMap<QString, QString> &leaves = expected[number];
            leaves.insert(QLatin1String(field->net), QStringLiteral("100.00"));
            if (field->tax) {
                leaves.insert(QLatin1String(field->tax), text(taxOfHundred(rate)));
                outputTax += taxOfHundred(rate);
            }
        }
    }
    QMap<QString, QMap<QString, QString>> purchased;
    qint64 inputTax = 0;
    for (const QString &rate : rates) {
        for (bool rr : {false, true}) {
            const QString number = QStringLiteral("%1/%2/2017").arg(rr ? "RR" : "FZ").arg(++n);
            ASSERT_TRUE(purchase(rr, number, QDate(2017, 1, 12), rate)) << number.toStdString();
            purchased.insert(number, {{"K_45", "100.00"}, {"K_46", text(taxOfHundred(rate))}});
            inputTax += taxOfHundred(rate);
        }
    }

    QString problem;
    const QList<JpkFileElement> january =
            vatFile(QDate(2017, 1, 1), QDate(2017, 1, 31), &problem, QStringLiteral("january.xml"));
    EXPECT_EQ(problem.toStdString(), "");
    EXPECT_EQ(rowsByNumber(january, "SprzedazWiersz", "DowodSprzedazy"), expected);
    EXPECT_EQ(rowsByNumber(january, "ZakupWiersz", "DowodZakupu"), purchased);
    const QString declaredOutput =
            named(january, "SprzedazCtrl").value(0).leaves.value(QStringLiteral("PodatekNalezny"));
    EXPECT_EQ(declaredOutput.toStdString(), text(outputTax).toStdString());
    EXPECT_EQ(declaredOutput.toStdString(),
              text(registerTax(0, QDate(2017, 1, 1), QDate(2017, 1, 31))).toStdString());
    const QString declaredInput =
            named(january, "ZakupCtrl").value(0).leaves.value(QStringLiteral("PodatekNaliczony"));
    EXPECT_EQ(declaredInput.toStdString(), text(inputTax).toStdString());
    EXPECT_EQ(declaredInput.toStdString(),
              text(registerTax(1, QDate(2017, 1, 1), QDate(2017, 1, 31))).toStdString());

    // February: every document at a rate without a field is named, and what
    // the file holds for them is no amount of theirs.
    ASSERT_FALSE(withoutField.isEmpty());
    const QList<JpkFileElement> february =
            vatFile(QDate(2017, 2, 1), QDate(2017, 2, 28), &problem, QStringLiteral("february.xml"));
    QString list = problem.mid(problem.lastIndexOf(QLatin1String(": ")) + 2);
    list.truncate(list.indexOf(QLatin1String(". ")));
    QStringList listed = list.split(QLatin1String(", "));
    listed.sort();
    withoutField.sort();
    EXPECT_EQ(listed, withoutField) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("JPK_VAT"))) << problem.toStdString();
    for (const auto &fields : rowsByNumber(february, "SprzedazWiersz", "DowodSprzedazy"))
        EXPECT_TRUE(fields.isEmpty());
}

// The dialog's road: a month with a sale at a rate without a field gives
// the writer's words and no file, and no "success".
TEST_F(JpkVatRatesTest, aRateWithoutAFieldStopsTheFileWithTheDocumentsNumber)
{
    ASSERT_TRUE(sale(Sale::Invoice, QStringLiteral("1/2017"), QDate(2017, 1, 5),
                     {{QStringLiteral("23"), 100}, {QStringLiteral("19"), 50}}));
    ASSERT_TRUE(sale(Sale::Invoice, QStringLiteral("2/2017"), QDate(2017, 1, 6),
                     {{QStringLiteral("23"), 100}}));
    const JpkGenerator::Request request = januaryRequest();
    const QString path = env.path(QStringLiteral("refused.xml"));
    EXPECT_FALSE(JpkGenerator::generate(request, [&](const QString &) { return path; }));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(env.presenter().count(), 1);
    const QString told = env.presenter().last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("1/2017"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("2/2017"))) << told.toStdString();
}

// The documents users met: an invoice at 23 and 7 %, an export and an
// intra-EU invoice in euro with a line at 23 %, and a euro advance invoice
// with a 7 % line, each in a month of its own.
TEST_F(JpkVatRatesTest, reportedDocumentsDeclareTheTaxTheRegisterBooks)
{
    ASSERT_TRUE(sale(Sale::Invoice, QStringLiteral("1/01/2017"), QDate(2017, 1, 5),
                     {{QStringLiteral("23"), 100}, {QStringLiteral("7"), 100}}));
    ASSERT_TRUE(sale(Sale::Export, QStringLiteral("E/1/2017"), QDate(2017, 2, 5),
                     {{QStringLiteral("0"), 1000}, {QStringLiteral("23"), 100}}, "EUR", 4.0));
    ASSERT_TRUE(sale(Sale::Eu, QStringLiteral("U/1/2017"), QDate(2017, 3, 5),
                     {{QStringLiteral("0"), 1000}, {QStringLiteral("23"), 100}}, "EUR", 4.0));
    {
        // Paid whole: its register row is the order, 10,00 EUR at 7 % =
        // 44,00 zł with 3,08 zł of tax beside 100 EUR at 23 %.
        Parts parts(QStringLiteral("ACME"), QDate(2017, 4, 5));
        documentItems items;
        items.types().kind = 6;
        currency &money = items.getCurrency();
        money.setCode(QStringLiteral("EUR"));
        money.setRate(4.4);
        money.setMultiplier(1);
        for (const auto &[rate, price] : {std::pair<const char *, double>{"23", 100},
                                          std::pair<const char *, double>{"7", 10}}) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(1);
            item->setNettoJedn(price);
            item->setVat(QLatin1String(rate));
            items.addLine(item);
        }
        items.buildVatRates(false);
        items.setPaid(items.grossTotal(false));
        items.setRemaining(0);
        advanceDocumentItems holder(&items, 0);
        fakturaZal document(QStringLiteral("Z/1/2017"), &holder, parts.seller, parts.buyer,
                            parts.sign, parts.header, nullptr, QString());
        ASSERT_TRUE(document.save(false));
    }
    const struct
    {
        int month;
        const char *number;
        QMap<QString, QString> fields;
        const char *outputTax;
    } cases[] = {
        {1, "1/01/2017",
         {{"K_17", "100.00"}, {"K_18", "7.00"}, {"K_19", "100.00"}, {"K_20", "23.00"}},
         "30.00"},
        {2, "E/1/2017", {{"K_19", "400.00"}, {"K_20", "92.00"}, {"K_22", "4000.00"}}, "92.00"},
        {3, "U/1/2017", {{"K_19", "400.00"}, {"K_20", "92.00"}, {"K_21", "4000.00"}}, "92.00"},
        {4, "Z/1/2017",
         {{"K_17", "44.00"}, {"K_18", "3.08"}, {"K_19", "440.00"}, {"K_20", "101.20"}},
         "104.28"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const QDate from(2017, c.month, 1);
        const QDate to = from.addMonths(1).addDays(-1);
        QString problem;
        const QList<JpkFileElement> file =
                vatFile(from, to, &problem, QStringLiteral("m%1.xml").arg(c.month));
        EXPECT_EQ(problem.toStdString(), "");
        EXPECT_EQ(rowsByNumber(file, "SprzedazWiersz", "DowodSprzedazy"),
                  (QMap<QString, QMap<QString, QString>>{{QLatin1String(c.number), c.fields}}));
        const QString declared =
                named(file, "SprzedazCtrl").value(0).leaves.value(QStringLiteral("PodatekNalezny"));
        EXPECT_EQ(declared.toStdString(), c.outputTax);
        EXPECT_EQ(declared.toStdString(), text(registerTax(0, from, to)).toStdString());
    }
}
