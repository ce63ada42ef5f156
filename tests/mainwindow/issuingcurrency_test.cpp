#include "issuingwindowfixture.h"
#include "januaryjpk.h"
#include "../printing/pdftext.h"

#include <database/tformdatabase.h>
#include <documents/currencies.h>
#include <documents/currency.h>
#include <documents/idocumentitems.h>
#include <frame/messages.h>
#include <frame/amounts.h>
#include <frame/notices.h>
#include <auxdocs/rejestr.h>
#include <jpk/jpkvat.h>
#include <issuing/controller/issuingcurrency.h>
#include <mainwindow/ui/issuinglowerpages.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>
#include <support/loopbackhttpserver.h>
#include <support/ratetablesamples.h>

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QTabBar>
#include <QTcpServer>

namespace {

using namespace RateTableSamples;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bills window with both banks' servers on loopback, named in the ini
// file the window reads its download addresses from.
class IssuingCurrencyTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        IssuingWindowTest::SetUp();
        m_server.answer("/kursy/KursyA.html", nbpCurrentPage(), 200, "text/html");
        m_server.answer("/kursy/xml/a020z170131.xml", nbpTableA());
        m_server.answer("/Kursy/xml/dir.txt", nbpYearList(), 200, "text/plain");
        m_server.answer("/stats/eurofxref/eurofxref-daily.xml", ecbDaily());
        m_server.answer("/stats/eurofxref/eurofxref-hist-90d.xml", ecbNinetyDays());
        pointAt(m_server.address());
        group().tables().setInternetCheck([] { return true; });
        showCurrencyPage();
    }

    void pointAt(const QString &address)
    {
        ini->setString(QStringLiteral("Kursy"), QStringLiteral("NbpAddress"), address);
        ini->setString(QStringLiteral("Kursy"), QStringLiteral("EcbAddress"), address);
        ini->setInt(QStringLiteral("Kursy"), QStringLiteral("TimeoutMs"), 5000);
    }
    IssuingCurrency &group() { return form->issuingTab()->currencyGroup(); }
    // The lower page "Waluty" of the issuing tab, clicked open.
    void showCurrencyPage()
    {
        QTabWidget *pages = page->lowerPages();
        const int index = pages->indexOf(find<QWidget>("tsWaluty"));
        ASSERT_GE(index, 0);
        QTabBar *bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_TRUE(find<QComboBox>("CB_Waluta")->isVisible());
    }
    QString cache(int table) const
    {
        return configuration->dataFolder() + currencies::fileName(table);
    }
    // Picks the entry from the combo's drop-down list as a user does.
    void choose(const char *comboName, const QString &text)
    {
        QComboBox *combo = find<QComboBox>(comboName);
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view->viewport(), Qt::Key_Return);
        ASSERT_EQ(combo->currentText(), text);
    }
    // "Faktura korygująca" of the invoices register's first row: the issuing tab shows the
    // correction.
    void correctFirstInvoice()
    {
        showPage(PageFaktury);
        clickRow(find<QTableView>("dbgrdFaktury0"), 0);
        QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    }
    // Types the correction's reason.
    void typeReason(const QString &text)
    {
        QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
        reason->setFocus();
        QTest::keyClicks(reason, text);
    }
    // Types the rate into the field and leaves it with Tab.
    void typeRate(const QString &text)
    {
        QLineEdit *rate = find<QLineEdit>("ED_Kurs");
        rate->setFocus();
        rate->selectAll();
        QTest::keyClicks(rate, text);
        QTest::keyClick(rate, Qt::Key_Tab);
    }
    void click(const char *name)
    {
        QAbstractButton *button = find<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString label() { return find<QLabel>("lblTabelaWalut")->text(); }
    QColor codeColour() { return find<QComboBox>("CB_Waluta")->palette().color(QPalette::Text); }
    const currency &linesCurrency() { return form->issuingTab()->items().getCurrency(); }
    QStringList boxTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    QVariant storedValue(const QString &number, const char *column)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?"));
        query.addBindValue(number);
        if (!query.exec() || !query.next())
            return QVariant();
        return query.record().value(QLatin1String(column));
    }
    // "Popraw dokument" on the only stored bill of the register.
    void loadTheStoredBill()
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PageFaktury).center());
        QTableView *grid = find<QTableView>("dbgrdFaktury0");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        const QRect rect = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        showCurrencyPage();
    }
    QString writePdf(const QString &pattern)
    {
        press("sbtnDrukujPDF");
        const QStringList files = QDir(env.root()).entryList({pattern}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
        return files.isEmpty() ? QString() : pdfText(env.path(files.first())).simplified();
    }

    // The rate field, the multiplier of the lines and their gross in PLN.
    void expectRate(const QString &rate, int multiplier, double grossInPln)
    {
        EXPECT_EQ(shown("ED_Kurs"), rate);
        EXPECT_EQ(linesCurrency().getMultiplier(), multiplier);
        EXPECT_DOUBLE_EQ(form->issuingTab()->items().grossTotal(true), grossInPln);
    }
    // The window of another edition, reading its tables from the same servers.
    void reopen(int edition)
    {
        openWindow(edition);
        group().tables().setInternetCheck([] { return true; });
        showCurrencyPage();
    }
    // Forints of the central bank's table for the document being written:
    // 1,3885 zł for 100 HUF.
    void chooseForints()
    {
        click("btnPobierzWaluty");
        choose("CB_Waluta", QStringLiteral("HUF"));
        ASSERT_EQ(shown("ED_Kurs"), QStringLiteral("1,3885"));
    }
    // A document of the kind in the invoicing edition's window: one line of
    // 1000 HUF for ACME.
    void writeInForints(const QString &kind, const QString &line)
    {
        reopen(0);
        chooseEntry("comboRodzaj", kind);
        chooseForints();
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(line, "1", "1000");
    }
    // The rate columns of the only row of a table: "KURS KURS_WALUTY PRZELICZNIK"
    // ("0.0139 1.3885 100").
    QString storedRate(const char *table)
    {
        QSqlQuery query(data.module()->mainDatabase());
        if (!query.exec(QStringLiteral("SELECT KURS, KURS_WALUTY, PRZELICZNIK FROM %1")
                                .arg(QLatin1String(table)))
            || !query.next())
            return query.lastError().text();
        return QStringLiteral("%1 %2 %3")
                .arg(query.value(0).toDouble())
                .arg(query.value(1).toDouble())
                .arg(query.value(2).toInt());
    }
    // An amount of the view's row of the number, with two decimals: "13.89".
    QString viewValue(const char *view, const char *column, const char *key,
                      const QString &number)
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(QLatin1String(column), QLatin1String(view),
                                   QLatin1String(key)));
        query.addBindValue(number);
        if (!query.exec())
            return query.lastError().text();
        return query.next() ? amountText(query.value(0).toDouble()) : QStringLiteral("<none>");
    }
    void clearRates(const char *table)
    {
        QSqlQuery query(data.module()->mainDatabase());
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE %1 SET KURS_WALUTY = NULL, "
                                              "PRZELICZNIK = NULL")
                                       .arg(QLatin1String(table))));
    }
    // The amount as the database gives it: 13.89 for 13,89.
    static QString amountText(double value) { return QString::number(value, 'f', 2); }

    LoopbackHttpServer m_server;
};

} // namespace

TEST_F(IssuingCurrencyTest, downloadedTablesFillTheGroupAndTheTypedRateIsCleaned)
{
    // A fresh data folder has no rates yet: PLN alone.
    QComboBox *code = find<QComboBox>("CB_Waluta");
    ASSERT_EQ(code->count(), 1);
    EXPECT_EQ(code->currentText(), QStringLiteral("PLN"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1"));
    // Before any download the label names no table.
    EXPECT_EQ(label(), QString());
    EXPECT_TRUE(find<QRadioButton>("rbNbp")->isChecked());
    EXPECT_FALSE(find<QDateEdit>("dataWalut")->isEnabled());
    EXPECT_EQ(find<QPushButton>("btnPobierzWaluty")->text(),
              QStringLiteral("Pobierz aktualne kursy"));

    click("btnPobierzWaluty");
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(label(), QStringLiteral("Z dnia: 2017-01-31, tabela 020/A/NBP/2017"));
    ASSERT_GE(code->count(), 12);
    EXPECT_EQ(code->itemText(1), QStringLiteral("EUR"));
    EXPECT_EQ(code->currentText(), QStringLiteral("PLN"));
    EXPECT_EQ(codeColour(), QColor(Qt::black));
    EXPECT_EQ(group().state().symbol, QStringLiteral("zł"));

    choose("CB_Waluta", QStringLiteral("EUR"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012"));
    EXPECT_EQ(codeColour(), QColor(0, 128, 0));
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("currencypage.png")));
    EXPECT_EQ(group().state().symbol, QStringLiteral("EUR"));
    EXPECT_EQ(linesCurrency().getCode(), QStringLiteral("EUR"));
    EXPECT_EQ(linesCurrency().getTable(), QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(linesCurrency().getDate(), QStringLiteral("2017-01-31"));

    typeRate(QStringLiteral("4.2131"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,2131"));
    EXPECT_DOUBLE_EQ(linesCurrency().getRate(), 4.2131);
    for (const char *nothing : {"0", "-3", "abc"}) {
        typeRate(QLatin1String(nothing));
        EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1")) << nothing;
    }

    // The ECB's euro; the ECB table lacks IDR, so its first entry stands in.
    click("rbEcb");
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3135"));
    choose("CB_Waluta", QStringLiteral("IDR"));
    EXPECT_EQ(linesCurrency().getCode(), QStringLiteral("PLN"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1"));
    click("rbNbp");
    EXPECT_EQ(linesCurrency().getCode(), QStringLiteral("IDR"));
    EXPECT_EQ(linesCurrency().getMultiplier(), 10000);

    choose("CB_Waluta", QStringLiteral("PLN"));
    EXPECT_EQ(codeColour(), QColor(Qt::black));
    EXPECT_EQ(group().state().symbol, QStringLiteral("zł"));
    typeRate(QStringLiteral("2"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(linesCurrency().getRate(), 1.0);

    // The chosen currency and bank are kept for the next start.
    choose("CB_Waluta", QStringLiteral("USD"));
    click("rbEcb");
    form->close();
    openWindow(1);
    showCurrencyPage();
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->currentText(), QStringLiteral("USD"));
    EXPECT_TRUE(find<QRadioButton>("rbEcb")->isChecked());
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("3,9981"));
    EXPECT_EQ(label(), QStringLiteral("Z dnia: 2017-01-31, tabela 020/A/NBP/2017"));
}

TEST_F(IssuingCurrencyTest, failedDownloadsChangeNeitherTheGroupNorTheCaches)
{
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("EUR"));
    const QByteArray nbp = fileBytes(cache(currencies::Nbp));
    const QByteArray ecb = fileBytes(cache(currencies::Ecb));
    ASSERT_FALSE(nbp.isEmpty());
    const QString shownLabel = label();

    // A Saturday in the archive.
    click("chkArchiwalneWaluty");
    QDateEdit *date = find<QDateEdit>("dataWalut");
    EXPECT_TRUE(date->isEnabled());
    EXPECT_EQ(find<QPushButton>("btnPobierzWaluty")->text(),
              QStringLiteral("Pobierz archiwalne kursy"));
    date->setFocus();
    date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(date, QStringLiteral("28"));
    ASSERT_EQ(date->date(), QDate(2017, 1, 28));
    env.presenter().clear();
    click("btnPobierzWaluty");
    ASSERT_EQ(boxTexts(), QStringList({"Nie znaleziono tablicy z dnia 2017-01-28"}));
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(label(), shownLabel);
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012"));

    // Untick: back to today's rates.
    click("chkArchiwalneWaluty");
    EXPECT_EQ(date->date(), QDate(2017, 1, 31));
    EXPECT_FALSE(date->isEnabled());

    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString box;
    };
    const QByteArray table = nbpTableA();
    const QByteArray daily = ecbDaily();
    const Case cases[] = {
            {"server unreachable",
             [&] {
                 QTcpServer probe;
                 probe.listen(QHostAddress::LocalHost, 0);
                 const quint16 port = probe.serverPort();
                 probe.close();
                 pointAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
             },
             messageOf(6).text},
            {"truncated download",
             [&] {
                 pointAt(m_server.address());
                 m_server.answerCutOff("/kursy/xml/a020z170131.xml", table, table.size() / 2);
                 m_server.answer("/stats/eurofxref/eurofxref-daily.xml", daily.left(300));
             },
             noticeOf(72).text},
    };
    for (const Case &c : cases) {
        c.arrange();
        env.presenter().clear();
        click("btnPobierzWaluty");
        ASSERT_FALSE(boxTexts().isEmpty()) << c.name;
        EXPECT_EQ(boxTexts().first(), c.box) << c.name;
        EXPECT_EQ(fileBytes(cache(currencies::Nbp)), nbp) << c.name;
        EXPECT_EQ(fileBytes(cache(currencies::Ecb)), ecb) << c.name;
        EXPECT_EQ(label(), shownLabel) << c.name;
        EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012")) << c.name;
    }
}

// A bill in euro at a typed rate goes into FAKTURY with its currency, comes
// back through the register and prints its rate and the zloty amount.
TEST_F(IssuingCurrencyTest, euroBillSavedLoadedAndPrintedWithItsRate)
{
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("EUR"));
    typeRate(QStringLiteral("4,3012"));
    click("checkDrukujKurs");
    click("checkTabelaKursy");
    compose();
    EXPECT_EQ(shown("ED_Netto"), QStringLiteral("399,50"));
    press("btnZapisz");
    showCurrencyPage();
    const QString number = QStringLiteral("1/01/2017");
    EXPECT_EQ(storedValue(number, "WALUTA").toString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(storedValue(number, "KURS").toDouble(), 4.3012);
    EXPECT_EQ(storedValue(number, "KURSZ").toString(), QStringLiteral("020/A/NBP/2017"));
    EXPECT_EQ(storedValue(number, "KURS_DATA").toString(), QStringLiteral("2017-01-31"));
    EXPECT_EQ(storedValue(number, "DRUKUJ_KURS").toInt(), 1);
    EXPECT_EQ(storedValue(number, "DRUKUJ_TABELE").toInt(), 1);

    // "Nowy" emptied the page; the currency choice stays with the window.
    choose("CB_Waluta", QStringLiteral("PLN"));
    loadTheStoredBill();
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012"));
    EXPECT_EQ(codeColour(), QColor(0, 128, 0));
    EXPECT_DOUBLE_EQ(linesCurrency().getRate(), 4.3012);
    EXPECT_EQ(linesCurrency().getTable(), QStringLiteral("020/A/NBP/2017"));
    EXPECT_TRUE(find<QCheckBox>("checkDrukujKurs")->isChecked());

    // 399,50 EUR * 4,3012 = 1718,33 PLN
    const QString text = writePdf(QStringLiteral("Rachunek_1_01_2017*.pdf"));
    for (const char *expected :
         {"Do zapłaty: 399,50 EUR", "Wartość po przeliczeniu (PLN) 1 718,33",
          "Kurs: 4,3012 zł / 1 EUR tabela 020/A/NBP/2017 31.01.2017"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
}

// The central bank quotes forints per 100: the bill converts per unit and
// prints the quote as it stands. The stored rate per unit (what every stored
// amount is converted with) rounds to 0,0139, so the bill also keeps the quote
// and its multiplier: read back, it converts and prints as it did when issued.
TEST_F(IssuingCurrencyTest, forintsQuotedPerHundredReloadAsTheyWerePrinted)
{
    click("btnPobierzWaluty");
    find<QCheckBox>("checkCzysc")->click();
    choose("CB_Waluta", QStringLiteral("HUF"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1,3885"));
    click("checkDrukujKurs");
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Tłumaczenie"), "1", "1000");
    showCurrencyPage();

    // 1000 HUF * 1,3885 / 100 = 13,885 -> 13,89 PLN
    const QStringList expected = {QStringLiteral("Do zapłaty: 1 000,00 HUF"),
                                  QStringLiteral("Wartość po przeliczeniu (PLN) 13,89"),
                                  QStringLiteral("Kurs: 1,3885 zł / 100 HUF")};
    const QString issued = writePdf(QStringLiteral("Rachunek_1_01_2017*.pdf"));
    for (const QString &line : expected)
        EXPECT_TRUE(issued.contains(line)) << line.toStdString() << "\n" << issued.toStdString();
    const QString number = QStringLiteral("1/01/2017");
    EXPECT_EQ(storedValue(number, "WALUTA").toString(), QStringLiteral("HUF"));
    EXPECT_DOUBLE_EQ(storedValue(number, "KURS").toDouble(), 0.0139);
    EXPECT_DOUBLE_EQ(storedValue(number, "KURS_WALUTY").toDouble(), 1.3885);
    EXPECT_EQ(storedValue(number, "PRZELICZNIK").toInt(), 100);
    const double issuedGross = form->issuingTab()->items().grossTotal(true);
    EXPECT_DOUBLE_EQ(issuedGross, 13.89);

    press("btnNowa");
    loadTheStoredBill();
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->currentText(), QStringLiteral("HUF"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("1,3885"));
    EXPECT_EQ(linesCurrency().getMultiplier(), 100);
    EXPECT_DOUBLE_EQ(form->issuingTab()->items().grossTotal(true), issuedGross);

    for (const QString &file :
         QDir(env.root()).entryList({QStringLiteral("Rachunek_1_01_2017*.pdf")}, QDir::Files))
        QFile::remove(env.path(file));
    const QString reloaded = writePdf(QStringLiteral("Rachunek_1_01_2017*.pdf"));
    for (const QString &line : expected)
        EXPECT_TRUE(reloaded.contains(line)) << line.toStdString() << "\n"
                                             << reloaded.toStdString();
}

// A slip in the rate (12 zł for 100 forints where 1,2 was meant) on a bill of
// eight billion forints gives 960 000 000,00 zł, a tenth of the limit: the
// bill is stored, and the sales register, its sum, the VAT register printout
// and the month's JPK_VAT read it to the grosz (amount times quote alone,
// 96 000 000 000 with eight decimals, is more than the engine's exact
// arithmetic holds).
TEST_F(IssuingCurrencyTest, aForintBillAtAMistypedRateIsReadToTheGroszEverywhere)
{
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("HUF"));
    typeRate(QStringLiteral("12"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Dostawa"), "1", "8000000000");
    env.presenter().clear();
    press("btnZapisz");
    EXPECT_EQ(boxTexts(), QStringList());
    const QString number = QStringLiteral("1/01/2017");
    ASSERT_EQ(storedValue(number, "PRZELICZNIK").toInt(), 100);

    EXPECT_EQ(viewValue("V_REJESTR_FAKTUR_ALL_SUMAN", "KWOTA_BRUTTO", "NR_FAKTURY", number),
              QStringLiteral("960000000.00"));
    QSqlQuery sum(data.module()->mainDatabase());
    ASSERT_TRUE(sum.exec(QStringLiteral(
            "SELECT CAST(SUM(KWOTA_BRUTTO) AS VARCHAR(32)), CAST(SUM(KWOTA_NETTO_STAWKA_23 + "
            "KWOTA_NETTO_STAWKA_8 + KWOTA_NETTO_STAWKA_5 + KWOTA_NETTO_STAWKA_0 + "
            "KWOTA_NETTO_ZWOLNIENIE + KWOTA_NETTO_NIEDOTYCZY + KWOTA_NETTO_STAWKA_X) AS "
            "VARCHAR(32)) FROM V_REJESTR_FAKTUR_ALL_SUMAN WHERE ID_SPRZEDAWCY = 'FIRMA'")))
            << sum.lastError().text().toStdString();
    ASSERT_TRUE(sum.next()) << sum.lastError().text().toStdString();
    EXPECT_EQ(sum.value(0).toString(), QStringLiteral("960000000.00"));
    EXPECT_EQ(sum.value(1).toString(), QStringLiteral("960000000.00"));
    sum = QSqlQuery();

    const auto printout = rejestr(0, QDate(2017, 1, 1), QDate(2017, 1, 31),
                                  QStringLiteral("FIRMA"), QString())
                                  .prepare(2);
    ASSERT_TRUE(printout.first) << boxTexts().join(' ').toStdString();
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QFile::copy(printout.second, QDir(folder).filePath(QStringLiteral("hufregister.pdf")));
    const QString text = pdfText(printout.second);
    EXPECT_TRUE(text.contains(QStringLiteral("960 000 000,00"))) << text.toStdString();

    JpkVat writer;
    const QString xml = januaryFile(writer, env.path(QStringLiteral("jpk-vat.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral(">960000000.00<"))) << xml.toStdString();
}

// At the limit: the largest amount at a quote per hundred units and the
// largest rate are stored and read as they are; a document whose value in
// zloty, as the registers reckon it, reaches 10 000 000 000,00 is refused at
// "Zapisz" with the limit's message, also where the unrounded product stays
// just below it.
TEST_F(IssuingCurrencyTest, theLargestAmountAndRateAreReadAndOneGroszMoreIsRefused)
{
    click("btnPobierzWaluty");
    const struct
    {
        const char *rate;
        const char *price;
        const char *registered; // KWOTA_BRUTTO, or nullptr for a refused bill
    } cases[] = {
        {"100", "9999999999,99", "9999999999.99"},
        {"9999999999,9999", "1", "100000000.00"},
        {"120", "8333333333,32", "9999999999.98"},
        // 9 999 999 999,996 before rounding: 10 000 000 000,00 zł.
        {"120", "8333333333,33", nullptr},
        {"100,0001", "9999999999,99", nullptr},
        // A rate itself beyond the limit.
        {"10000000000", "0,0001", nullptr},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.price);
        press("btnNowa");
        showCurrencyPage();
        choose("CB_Waluta", QStringLiteral("HUF"));
        typeRate(QString::fromLatin1(c.rate));
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Dostawa"), "1", c.price);
        env.presenter().clear();
        const QString number = shown("edtWystawNumerDokumentu");
        press("btnZapisz");
        if (!c.registered) {
            EXPECT_EQ(boxTexts(), QStringList{amountLimitText()});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), stored);
            continue;
        }
        ++stored;
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(viewValue("V_REJESTR_FAKTUR_ALL_SUMAN", "KWOTA_BRUTTO", "NR_FAKTURY",
                            number),
                  QLatin1String(c.registered));
    }
    QSqlQuery sum(data.module()->mainDatabase());
    ASSERT_TRUE(sum.exec(QStringLiteral("SELECT CAST(SUM(KWOTA_BRUTTO) AS VARCHAR(32)) FROM "
                                        "V_REJESTR_FAKTUR_ALL_SUMAN")));
    ASSERT_TRUE(sum.next());
    EXPECT_EQ(sum.value(0).toString(), QStringLiteral("20099999999.97"));
}

// A bill stored before the quote was kept has its rate per unit alone: it is
// read back for one unit.
TEST_F(IssuingCurrencyTest, billWithoutItsQuoteReloadsWithTheRatePerUnit)
{
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("HUF"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Tłumaczenie"), "1", "1000");
    press("btnZapisz");
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral(
            "UPDATE FAKTURY SET KURS_WALUTY = NULL, PRZELICZNIK = NULL")));

    loadTheStoredBill();
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->currentText(), QStringLiteral("HUF"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("0,0139"));
    EXPECT_EQ(linesCurrency().getMultiplier(), 1);
    EXPECT_DOUBLE_EQ(form->issuingTab()->items().grossTotal(true), 13.9);
}

// A forint bill corrected from the register: the correction keeps the quote
// and its multiplier as the bill does, the statement of documents takes its
// PLN change as the printout shows it (after minus before), and "Popraw dokument"
// reads it back with its own rate. A correction stored before the quote was
// kept (KURS the quote itself) reads as it did.
TEST_F(IssuingCurrencyTest, forintCorrectionEntersTheRegistersAsItWasPrinted)
{
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("HUF"));
    click("checkDrukujKurs");
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Tłumaczenie"), "1", "1000");
    press("btnZapisz");

    ASSERT_NO_FATAL_FAILURE(correctFirstInvoice());
    typeReason(QStringLiteral("Dodatkowe strony"));
    typeIntoCell(0, "ILOSC", QStringLiteral("3"));
    press("btnZapisz");

    const QString number = QStringLiteral("1/01/2017/KOR");
    QSqlQuery query(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT WALUTA, KURS, KURS_WALUTY, PRZELICZNIK FROM "
                                 "FAKTURY_KORYG WHERE NR_F_KORYG = ?"));
    query.addBindValue(number);
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("HUF"));
    EXPECT_DOUBLE_EQ(query.value(1).toDouble(), 0.0139);
    EXPECT_DOUBLE_EQ(query.value(2).toDouble(), 1.3885);
    EXPECT_EQ(query.value(3).toInt(), 100);
    query.finish();

    // Before: 1000 HUF -> 13,89 PLN; after: 3000 HUF * 1,3885 / 100 = 41,655 -> 41,66 PLN.
    showPage(PageFaktury);
    showSubTab(4);
    QTableView *corrections = find<QTableView>("dbgrdFaktury4");
    ASSERT_EQ(corrections->model()->rowCount(), 1);
    clickRow(corrections, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    clickTool("btnPDFArchiveDocument");
    const QStringList files =
            QDir(env.root()).entryList({QStringLiteral("RachunekK_*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(env.path(files.first())).simplified();
    const QRegularExpression converted(
            QStringLiteral("Kwoty po przeliczeniu(?: \\(PLN\\))?: (\\d+,\\d\\d) zł"));
    QStringList printed;
    for (QRegularExpressionMatchIterator it = converted.globalMatch(text); it.hasNext();)
        printed << it.next().captured(1);
    ASSERT_EQ(printed, (QStringList{"13,89", "41,66"})) << text.toStdString();

    const auto registered = [this, &number](const char *view) {
        return viewValue(view, "KWOTA_BRUTTO", "NR_FAKTURY", number);
    };
    for (const char *view : {"V_ZESTAWIENIE_FKTR_KORYGUJACYCH", "V_ZESTAWIENIE_FAKTUR_ALL"})
        EXPECT_EQ(registered(view), QStringLiteral("27.77")) << view;

    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    showCurrencyPage();
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    expectRate(QStringLiteral("1,3885"), 100, 41.66);
    EXPECT_DOUBLE_EQ(form->issuingTab()->originalItems().grossTotal(true), 13.89);

    // As the correction was stored before: the quote alone in KURS. The
    // registers multiply it as they did, and it loads with the bill's rate.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE FAKTURY_KORYG SET KURS = 1.3885, "
                                          "KURS_WALUTY = NULL, PRZELICZNIK = NULL")));
    EXPECT_EQ(registered("V_ZESTAWIENIE_FKTR_KORYGUJACYCH"), QStringLiteral("4151.61"));
    showPage(PageFaktury);
    clickRow(corrections, 0);
    clickTool("btnWczytajFakture");
    showCurrencyPage();
    expectRate(QStringLiteral("1,3885"), 100, 41.66);
}

// A forint export invoice keeps its quote and multiplier: the export register
// takes it at the PLN value it was issued with, and it loads back with them.
// One stored before (KURS alone, per unit) reads as it did.
TEST_F(IssuingCurrencyTest, forintExportInvoiceEntersTheRegisterAsIssued)
{
    writeInForints(QStringLiteral("faktura eksport poza UE"), QStringLiteral("Tłumaczenie"));
    const QString number = shown("edtWystawNumerDokumentu");
    const double issued = form->issuingTab()->items().grossTotal(true);
    press("btnZapisz");
    EXPECT_EQ(storedRate("FAKTURY_EXPO"), QStringLiteral("0.0139 1.3885 100"));
    EXPECT_EQ(viewValue("V_REJESTR_FAKTUR_EXP_SUMA", "KWOTA_BRUTTO", "NR_FAKTURY", number),
              amountText(issued));

    press("btnNowa");
    const auto loadTheExportInvoice = [this] {
        showPage(PageFaktury);
        showSubTab(6);
        clickRow(find<QTableView>("dbgrdFaktury2"), 0);
        clickTool("btnWczytajFakture");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        showCurrencyPage();
    };
    loadTheExportInvoice();
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    expectRate(QStringLiteral("1,3885"), 100, issued);

    clearRates("FAKTURY_EXPO");
    // 1000 HUF and 23 % VAT at 0,0139 zł per forint: 13,90 + 3,20.
    EXPECT_EQ(viewValue("V_REJESTR_FAKTUR_EXP_SUMA", "KWOTA_BRUTTO", "NR_FAKTURY", number),
              QStringLiteral("17.10"));
    loadTheExportInvoice();
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("0,0139"));
    EXPECT_EQ(linesCurrency().getMultiplier(), 1);
}

// A forint order keeps its quote and multiplier and loads back with them. An
// order stored before kept the quote alone in KURS: it loads as it did, for
// as many units as the table quotes forints.
TEST_F(IssuingCurrencyTest, forintOrderLoadsBackWithItsQuote)
{
    showPage(PageZlecenia);
    clickTool("SpeedButton1");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    showCurrencyPage();
    chooseForints();
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Tłumaczenie"), "1", "1000");
    press("btnZapisz");
    EXPECT_EQ(storedRate("ZLECENIA"), QStringLiteral("0.0139 1.3885 100"));

    const auto loadTheOrder = [this] {
        showPage(PageZlecenia);
        clickRow(find<QTableView>("dbgrdArchiwum20"), 0);
        clickTool("btnLoadZlecenie");
        ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
        showCurrencyPage();
    };
    loadTheOrder();
    EXPECT_EQ(form->issuingTab()->header().kind, QStringLiteral("zlecenie"));
    expectRate(QStringLiteral("1,3885"), 100, 13.89);

    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE ZLECENIA SET KURS = 1.3885")));
    clearRates("ZLECENIA");
    loadTheOrder();
    expectRate(QStringLiteral("1,3885"), 100, 13.89);
}

// A forint RR invoice corrected from the purchase register: the correction
// keeps the quote and multiplier, and the purchase register takes its change
// as the correction converts it (after minus before).
TEST_F(IssuingCurrencyTest, forintRrCorrectionEntersThePurchaseRegisterAsIssued)
{
    writeInForints(QStringLiteral("faktura RR"), QStringLiteral("Pszenica"));
    press("btnZapisz");
    EXPECT_EQ(storedRate("ZAKUPOWE"), QStringLiteral("0.0139 1.3885 100"));

    showPage(PageFaktury);
    showSubTab(3);
    clickRow(find<QTableView>("dbgrdFaktury7"), 0);
    QTest::mouseClick(find<QPushButton>("btnAmendingRR"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    typeReason(QStringLiteral("Dostawa"));
    typeIntoCell(0, "ILOSC", QStringLiteral("3"));
    const double after = form->issuingTab()->items().grossTotal(true);
    const double before = form->issuingTab()->originalItems().grossTotal(true);
    press("btnZapisz");
    EXPECT_EQ(storedRate("FAKTURY_KORYG_RR"), QStringLiteral("0.0139 1.3885 100"));
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT NR_F_KORYG, NR_FAKTURY FROM FAKTURY_KORYG_RR")));
    ASSERT_TRUE(query.next());
    const QString corrected = query.value(1).toString();
    query.finish();
    // 1000 HUF at 1,3885 zł / 100 HUF with its VAT, and three times as much.
    EXPECT_EQ(viewValue("V_REJESTR_FAKTUR_ZAK_SUMA", "KWOTA_BRUTTO", "IDENT", corrected),
              amountText(before));
    EXPECT_EQ(viewValue("V_REJESTR_FKTR_ZAK_KOR_SUM", "KWOTA_BRUTTO", "IDENT", corrected),
              amountText(after - before));
}

TEST_F(IssuingCurrencyTest, setPrecisionReachesThePriceFieldsOfTheDataModule)
{
    TableDataset *lines = formDatabase()->datasets().table(QStringLiteral("pozycje"));
    ASSERT_NE(lines, nullptr);
    form->issuingTab()->setPrecision(3);
    EXPECT_EQ(getPrecision(), 3);
    EXPECT_EQ(lines->displayFormat(QStringLiteral("NETTO_JEDN")), QStringLiteral("#0.000"));
    form->issuingTab()->setPrecision(6);
    EXPECT_EQ(getPrecision(), 6);
    EXPECT_EQ(lines->displayFormat(QStringLiteral("NETTO_JEDN")), QStringLiteral("#0.00"));
}

// A correction of a euro EU invoice written in another language than the
// invoice: read back from its register it shows its own currency and
// language, and the totals carry the currency they are in.
TEST_F(IssuingCurrencyTest, euroCorrectionOfAnEuInvoiceLoadsInItsOwnCurrencyAndLanguage)
{
    reopen(0);
    chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
    chooseEntry("ComboJezyk", QStringLiteral("angielski"));
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("EUR"));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Tłumaczenie"), "1", "100");
    EXPECT_EQ(find<QLabel>("ED_BruttoWaluta")->text(), QStringLiteral("EUR"));
    const QString invoice = shown("edtWystawNumerDokumentu");
    press("btnZapisz");

    ASSERT_NO_FATAL_FAILURE(correctFirstInvoice());
    ASSERT_TRUE(find<QComboBox>("ComboJezyk")->isVisible());
    chooseEntry("ComboJezyk", QStringLiteral("niemiecki"));
    typeReason(QStringLiteral("Dodatkowe strony"));
    typeIntoCell(0, "ILOSC", QStringLiteral("2"));
    const QString correction = shown("edtWystawNumerDokumentu");
    press("btnZapisz");

    QSqlQuery query(data.module()->mainDatabase());
    query.prepare(QStringLiteral("SELECT K.WALUTA, K.JEZYK, F.JEZYK FROM FAKTURY_KORYG K "
                                 "JOIN FAKTURY F ON F.NR_FAKTURY = K.NR_FAKTURY "
                                 "WHERE K.NR_F_KORYG = ?"));
    query.addBindValue(correction);
    ASSERT_TRUE(query.exec() && query.next()) << correction.toStdString();
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(query.value(1).toInt(), 2);
    EXPECT_EQ(query.value(2).toInt(), 1);
    query.finish();

    // A new French document in złoty first, so that the euro and the German can
    // only come from the stored row.
    press("btnNowa");
    chooseEntry("comboRodzaj", QStringLiteral("faktura unijna"));
    chooseEntry("ComboJezyk", QStringLiteral("francuski"));
    showCurrencyPage();
    choose("CB_Waluta", QStringLiteral("PLN"));
    EXPECT_EQ(find<QLabel>("ED_BruttoWaluta")->text(), QStringLiteral("zł"));
    showPage(PageFaktury);
    showSubTab(4);
    clickRow(find<QTableView>("dbgrdFaktury4"), 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    showCurrencyPage();
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), correction);
    EXPECT_EQ(shown("edtWystawStaryNumer"), invoice);
    EXPECT_EQ(find<QComboBox>("CB_Waluta")->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(linesCurrency().getCode(), QStringLiteral("EUR"));
    EXPECT_EQ(find<QComboBox>("ComboJezyk")->currentText(), QStringLiteral("niemiecki"));
    EXPECT_EQ(form->issuingTab()->items().types().printLanguage, 2);
    EXPECT_EQ(find<QLabel>("ED_BruttoWaluta")->text(), QStringLiteral("EUR"));
}

// A rate typed with more places than the conversion keeps is rounded, when the field is
// left, to the four places it is stored and converted with: the bill prints that rate
// and converts with it.
TEST_F(IssuingCurrencyTest, ARateTypedWithSixPlacesIsKeptToFour)
{
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("EUR"));
    typeRate(QStringLiteral("4,301249"));
    EXPECT_EQ(shown("ED_Kurs"), QStringLiteral("4,3012"));
    click("checkDrukujKurs");
    compose();
    // 399,50 EUR * 4,3012 = 1718,3294 -> 1718,33 PLN (at 4,301249: 1718,35)
    const QString text = writePdf(QStringLiteral("Rachunek_1_01_2017*.pdf"));
    for (const char *expected : {"Kurs: 4,3012 zł / 1 EUR", "Wartość po przeliczeniu (PLN) 1 718,33"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("4,301249"))) << text.toStdString();
    EXPECT_DOUBLE_EQ(storedValue(QStringLiteral("1/01/2017"), "KURS_WALUTY").toDouble(), 4.3012);
}

// A euro invoice on the gross basis at 4,3210 with three rates: each rate's net and VAT
// are converted apart and rounded once to the grosz, its gross their sum — the figures
// the register books: 243,06 net, 44,98 VAT, 288,04 gross and to pay in złoty.
TEST_F(IssuingCurrencyTest, AEuroInvoiceConvertsEachRatesNetAndVatApart)
{
    reopen(0);
    showPage(PageUstawienia);
    QCheckBox *inPln = find<QCheckBox>("checkDrukujWalutowePLN");
    if (!inPln->isChecked())
        QTest::mouseClick(inPln, Qt::LeftButton, {}, QPoint(4, inPln->height() / 2));
    ASSERT_TRUE(inPln->isChecked());
    showPage(PageWystaw);
    auto *basis = find<QComboBox>("Liczod");
    const int gross = basis->findText(QStringLiteral("brutto"));
    ASSERT_GE(gross, 0);
    basis->setCurrentIndex(gross);
    emit basis->textActivated(basis->itemText(gross));
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    const struct
    {
        const char *price;
        const char *rate;
    } lines[] = {{"19,99", "23"}, {"29,99", "23"}, {"10,01", "8"}, {"3,33", "5"}, {"3,34", "5"}};
    for (const auto &line : lines) {
        find<QToolButton>("btnDodajPoz")->click();
        const int row = page->positionsGrid()->model()->rowCount() - 1;
        typeIntoCell(row, "NAZWA", QStringLiteral("Towar"));
        typeIntoCell(row, "ILOSC", QStringLiteral("1"));
        typeIntoVatCell(row, QLatin1String(line.rate));
        typeIntoCell(row, "BRUTTO_JEDN", QLatin1String(line.price));
    }
    showCurrencyPage();
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("EUR"));
    typeRate(QStringLiteral("4,3210"));
    click("checkDrukujKurs");
    EXPECT_DOUBLE_EQ(form->issuingTab()->items().netTotal(true), 243.06);
    EXPECT_DOUBLE_EQ(form->issuingTab()->items().grossTotal(true), 288.04);
    const QString text = writePdf(QStringLiteral("Faktura_*.pdf"));
    EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("Kwoty po przeliczeniu \\(PLN\\)\\s+243,06\\s+44,98\\s+288,04"))))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Do zapłaty:?\\s*288,04\\s*zł"))))
            << text.toStdString();
}


// A euro invoice of 100 EUR net at a typed 4,3012 and its correction to 80 EUR at a typed
// 4,2000: the tax book books 430,12 and 336,00 - 430,12 = -94,12, and the list of the
// "Księga" tab shows those złoty figures, the ones its printout reads, not 100 and -20.
TEST_F(IssuingCurrencyTest, TheTaxBookListShowsAEuroInvoiceAndItsCorrectionInZloty)
{
    reopen(0);
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Tłumaczenie"), "1", "100");
    typeIntoVatCell(0, QStringLiteral("23"));
    showCurrencyPage();
    click("btnPobierzWaluty");
    choose("CB_Waluta", QStringLiteral("EUR"));
    typeRate(QStringLiteral("4,3012"));
    const QString invoice = shown("edtWystawNumerDokumentu");
    press("btnZapisz");
    ASSERT_DOUBLE_EQ(storedValue(invoice, "KURS_WALUTY").toDouble(), 4.3012)
            << boxTexts().join(QLatin1Char('\n')).toStdString();

    ASSERT_NO_FATAL_FAILURE(correctFirstInvoice());
    typeReason(QStringLiteral("Mniej stron"));
    typeIntoCell(0, "ILOSC", QStringLiteral("0,8"));
    showCurrencyPage();
    typeRate(QStringLiteral("4,2000"));
    const QString correction = shown("edtWystawNumerDokumentu");
    press("btnZapisz");

    // What the book itself reads: its view, which its printout prints.
    // "number=amount" lines in the order of their numbers.
    const auto text = [](const QMap<QString, QString> &amounts) {
        QStringList lines;
        for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
            lines << it.key() + QLatin1Char('=') + it.value();
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    QMap<QString, QString> booked;
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT NR_FAKTURY, KWOTA_NETTO FROM V_PKPIR")));
    while (query.next())
        booked.insert(query.value(0).toString(), amountText(query.value(1).toDouble()));
    query.finish();
    EXPECT_EQ(text(booked), text({{invoice, QStringLiteral("430.12")},
                                  {correction, QStringLiteral("-94.12")}}));

    showPage(PageKsiega);
    RegisterGrid *list = find<RegisterGrid>("dbgrdPKPiR");
    QAbstractItemModel *model = list->model();
    int amountColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == QLatin1String("Kwota"))
            amountColumn = column;
    }
    ASSERT_GE(amountColumn, 0);
    QMap<QString, QString> listed;
    QMap<QString, QString> shownAmounts;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString number =
                list->registerModel()->value(row, QStringLiteral("NR_DOKUMENTU")).toString();
        listed.insert(number, amountText(
                list->registerModel()->value(row, QStringLiteral("KWOTA")).toDouble()));
        shownAmounts.insert(number, model->index(row, amountColumn).data().toString());
    }
    EXPECT_EQ(text(listed), text(booked));
    EXPECT_EQ(text(shownAmounts), text({{invoice, QStringLiteral("430,12")},
                                        {correction, QStringLiteral("-94,12")}}));
}
