#include "issuingwindowfixture.h"

#include <documents/currencies.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <mainwindow/ui/issuinglowerpages.h>

#include <QFile>
#include <QLabel>
#include <QSqlRecord>

namespace {

// The invoicing edition on a desk whose rate tables are the caches written
// into its data folder before the window starts.
class StoredCurrencyWindowTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(0);
    }

    // The central bank's and the other bank's cache: "PLN" and one more code.
    void startWithTable(const QByteArray &code, const QByteArray &rate)
    {
        const QByteArray table = "[Ogolne]\nIlosc=2\nTabela=020/A/NBP/2017\nData=2017-01-31\n"
                                 "[0]\nKod=PLN\nPrzelicznik=1\nKurs=1\n[1]\nKod="
                                 + code + "\nPrzelicznik=1\nKurs=" + rate + "\n";
        for (int bank : {currencies::Nbp, currencies::Ecb}) {
            QFile cache(configuration->dataFolder() + currencies::fileName(bank));
            ASSERT_TRUE(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cache.write(table);
        }
        openWindow(0);
    }

    void showCurrencyPage()
    {
        QTabWidget *pages = page->lowerPages();
        clickTab(pages, pages->indexOf(find<QWidget>("tsWaluty")));
        ASSERT_TRUE(find<QComboBox>("CB_Waluta")->isVisible());
    }

    // Every column of the invoice's row and of its lines, NULL told apart.
    QStringList storedInvoice(const QString &number)
    {
        QStringList rows;
        for (const char *sql : {"SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?",
                                "SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ? ORDER BY LP"}) {
            QSqlQuery query(data.module()->mainDatabase());
            query.prepare(QLatin1String(sql));
            query.addBindValue(number);
            if (!query.exec())
                return {QStringLiteral("<failed> ") + QLatin1String(sql)};
            while (query.next()) {
                const QSqlRecord record = query.record();
                QStringList values;
                for (int i = 0; i < record.count(); ++i) {
                    const QVariant value = record.value(i);
                    values.append(record.fieldName(i) + QLatin1Char('=')
                                  + (value.isNull() ? QStringLiteral("<NULL>")
                                                    : value.toString()));
                }
                rows.append(values.join(QLatin1Char(' ')));
            }
        }
        return rows;
    }
};

} // namespace

// A euro invoice issued on a desk that had euro in its table; the desk's table
// now lists dollars alone. "Popraw dokument" shows the invoice in euro at its
// stored rate, and "Zapisz" without a change keeps its row and lines.
TEST_F(StoredCurrencyWindowTest, AnEuroInvoiceReloadsInEuroWhereTheTableHasNoEuro)
{
    startWithTable("EUR", "4,3012");
    showCurrencyPage();
    chooseEntry("CB_Waluta", QStringLiteral("EUR"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012"));
    compose();
    const QString number = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    const QStringList before = storedInvoice(number);
    ASSERT_EQ(before.size(), 3) << before.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(before.first().contains(QLatin1String("WALUTA=EUR")))
            << before.first().toStdString();

    startWithTable("USD", "4,0081");
    showCurrencyPage();
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->findText(QStringLiteral("EUR")), -1);
    showPage(PageFaktury);
    clickRow(find<QTableView>("dbgrdFaktury0"), 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    showCurrencyPage();
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012"));
    EXPECT_EQ(form->issuingTab()->items().getCurrency().getCode(), QStringLiteral("EUR"));
    EXPECT_EQ(find<QLabel>("ED_BruttoWaluta")->text(), QStringLiteral("EUR"));

    press("btnZapisz");
    EXPECT_EQ(storedInvoice(number), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);

    // The next new document offers the table's codes alone.
    press("btnNowa");
    showCurrencyPage();
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->findText(QStringLiteral("EUR")), -1);
}
