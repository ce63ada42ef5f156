/*
 * Checks the import of a text order file at two levels: the parser and decoder called directly on
 * strings and bytes, and the import button clicked in a real main window. A file holds the
 * seller's tax number, the purchaser's tax number and the order number on its first three lines,
 * then positions whose fields end at hashes. The window tests write such a file, hand its path to
 * the button through a replaced file picker, and read the outcome from the grid, the message boxes
 * and the ini. Their fixtures write the ini flag before the window opens, and the last test shows
 * the window without it.
 */
#include "registerpagefixture.h"

#include <documents/rowstore.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/workflows/orderfileimport.h>
#include <mainwindow/ui/orderimportbutton.h>

#include <QFile>

namespace {

// The texts are UTF-8, as the test converts them with fromUtf8. The rate is kept as text because
// it can be a word such as zw.
struct LineCase
{
    const char *name;
    const char *line;
    const char *itemName;
    double quantity;
    const char *unit;
    double price;
    const char *vat;
};

class OrderLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(OrderLineTest, FieldsEndAtHashesAndNumbersTakeEitherSeparator)
{
    const LineCase &c = GetParam();
    // Three header lines go first, so the case's line is the fourth, and it has no line end after
    // it.
    const OrderFile order = parseOrderFile(QStringLiteral("521\n522\nZ/1\n")
                                           + QString::fromUtf8(c.line));
    // errorLine 0 means the file was read. Both asserts stop the test before first(), which needs
    // a list that is not empty.
    ASSERT_EQ(order.errorLine, 0) << order.error.toStdString();
    ASSERT_EQ(order.lines.size(), 1);
    const OrderFileLine &line = order.lines.first();
    EXPECT_EQ(line.name, QString::fromUtf8(c.itemName));
    EXPECT_DOUBLE_EQ(line.quantity, c.quantity);
    EXPECT_EQ(line.unit, QString::fromUtf8(c.unit));
    EXPECT_DOUBLE_EQ(line.netUnitPrice, c.price);
    EXPECT_EQ(line.vat, QString::fromUtf8(c.vat));
}

// The comma in "3x2,5" stays in the name while the quantity 2,25 is read as 2.25, so separators
// are converted in number fields only. A hash after the rate changes nothing, and the fields
// behind the fifth are ignored.
INSTANTIATE_TEST_SUITE_P(
        Lines, OrderLineTest,
        ::testing::Values(
                LineCase{"dots", "Kabel YDY 3x2,5#12.5#m#3.20#23", "Kabel YDY 3x2,5", 12.5, "m",
                         3.2, "23"},
                LineCase{"endingHash", "Kabel YDY 3x2,5#12.5#m#3.20#23#", "Kabel YDY 3x2,5",
                         12.5, "m", 3.2, "23"},
                LineCase{"commas", "Rura#2,25#mb#10,5#8#dodatkowe#pola", "Rura", 2.25, "mb",
                         10.5, "8"},
                LineCase{"exempt", "Usługa#1#szt#100#zw", "Usługa", 1, "szt", 100, "zw"}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(OrderFileTest, EmptyLinesAreSkippedAndABadLineIsNamedWithNothingKept)
{
    // With CRLF ends the carriage return must not stick to the header values, and a line of spaces
    // counts as empty.
    const OrderFile order = parseOrderFile(
            QStringLiteral("521\r\n522\r\nZ/1\r\nA#1#szt#1#23\r\n\r\n   \r\nB#2#szt#2#23\r\n"));
    EXPECT_EQ(order.sellerNip, QStringLiteral("521"));
    EXPECT_EQ(order.purchaserNip, QStringLiteral("522"));
    EXPECT_EQ(order.orderNumber, QStringLiteral("Z/1"));
    ASSERT_EQ(order.lines.size(), 2);
    EXPECT_EQ(order.lines.at(1).name, QStringLiteral("B"));

    // Line numbers count from 1 and include empty lines: in the first text the header takes 1 to
    // 3, A is 4, the gap is 5, so B without its rate is 6. The other two fail on a word as
    // quantity and on a price with two dots.
    const struct
    {
        const char *text;
        int line;
    } bad[] = {{"521\n522\nZ/1\nA#1#szt#1#23\n\nB#2#szt#2\n", 6},
               {"521\n522\nZ/1\nA#jeden#szt#1#23\n", 4},
               {"521\n522\nZ/1\nA#1#szt#1.2.3#23\n", 4}};
    for (const auto &c : bad) {
        const OrderFile broken = parseOrderFile(QString::fromUtf8(c.text));
        EXPECT_EQ(broken.errorLine, c.line) << c.text;
        // A in the first text was readable, yet it must go too.
        EXPECT_TRUE(broken.lines.isEmpty());
        EXPECT_FALSE(broken.error.isEmpty());
    }
}

TEST(OrderFileTest, EachLineIsUtf8WhenValidElseCodePage1250AndAByteOrderMarkIsDropped)
{
    // A lone B9 byte is not valid UTF-8, so that line is read as code page 1250, where it is ą. In
    // the mixed case the choice is made line by line and both kinds of line end survive. The last
    // literal is split before d because a hex escape takes in every hex digit that follows.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
            {"cp1250", QByteArray("Wi\xB9zka#1"), QStringLiteral("Wiązka#1")},
            {"utf8 without a mark", QByteArray("\xC5\x9Aruba#1"), QStringLiteral("Śruba#1")},
            {"utf8 with a mark", QByteArray("\xEF\xBB\xBFWi\xC4\x85zka"),
             QStringLiteral("Wiązka")},
            {"mixed lines", QByteArray("\xC5\x9Aruba\r\nWi\xB9zka\n\xC3\xB3" "d"),
             QStringLiteral("Śruba\r\nWiązka\nód")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeOrderFile(c.bytes), c.text) << c.name;
    // UTF-16 with the low byte first: Ł is U+0141 and goes in as 41 01, y as 79 00, with the zero
    // byte kept as data.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : QStringLiteral("Łyżka"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    EXPECT_EQ(decodeOrderFile(utf16), QStringLiteral("Łyżka"));
}

// The import button of the main window, with the flag on.
class OrderImportWindowTest : public RegisterPageTest
{
protected:
    void SetUp() override
    {
        prepareData();
        // The IniFile is a temporary, gone at the end of this statement, before the window opens.
        IniFile(env.path(QStringLiteral("Kortum.ini")), &log)
                .setBool(QStringLiteral("Tavrimo"), QStringLiteral("Tavrimo"), true);
        openWindow(1);
    }
    // Takes raw bytes, so a test decides the encoding and the line end of each line. The file is
    // closed when this returns, so the import finds the whole content.
    QString writeOrder(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(env.path(QStringLiteral("Zamowienia")));
        const QString path = env.path(QStringLiteral("Zamowienia/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    OrderImportButton *importButton() { return form->findChild<OrderImportButton *>(); }
    void importFrom(const QString &path)
    {
        OrderImportButton *button = importButton();
        ASSERT_NE(button, nullptr);
        // Answers in place of the file dialog and notes the folder the button offered. The path is
        // captured by copy because the button still holds the picker after this helper has
        // returned.
        button->setFilePicker([this, path](QWidget *, const QString &folder) {
            pickedIn = folder;
            return path;
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Gives the text as displayed, so amounts are compared in their Polish form, such as 12,5.
    QString cell(int row, const char *field)
    {
        QTableView *grid = page->positionsGrid();
        return grid->model()->index(row, positionColumnOf(QLatin1String(field))).data().toString();
    }

    // Folder offered at the latest click: empty at the first import, the previous file's folder
    // afterwards.
    QString pickedIn;
};

TEST_F(OrderImportWindowTest, AnOrderFileBecomesANewDocumentAndABadOneAddsNothing)
{
    OrderImportButton *button = importButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Tavrimo"));
    EXPECT_TRUE(button->isVisible());

    // FIRMA and ACME below are found from the tax numbers alone. The rates are written as 0, as "0
    // %" and as nothing, and all three must end as 0.
    const QString path = writeOrder(
            QStringLiteral("z1.txt"),
            QByteArray("123456\n123-456-32-18\nZAM/7/2017\n"
                       "Kabel YDY 3x2,5#12.5#m#3.20#0\n\n"
                       "Wi\xB9zka kabli#2#szt#10#0 %#\n"
                       "\xC5\x9Aruba M8#100#szt#0.15#\n")); // UTF-8 without a mark

    importFrom(path);
    EXPECT_EQ(pickedIn, QString());
    IssuingTabController &tab = *page->controller();
    EXPECT_EQ(tab.parties().vendor, QStringLiteral("FIRMA"));
    EXPECT_EQ(tab.parties().purchaser, QStringLiteral("ACME"));
    EXPECT_EQ(tab.kindPanel().state().orderNumber, QStringLiteral("ZAM/7/2017"));
    EXPECT_EQ(tab.calculationBasisText(), QStringLiteral("netto"));
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, "LP"), QStringLiteral("1"));
    EXPECT_EQ(cell(1, "LP"), QStringLiteral("2"));
    EXPECT_EQ(cell(0, "NAZWA"), QStringLiteral("Kabel YDY 3x2,5"));
    EXPECT_EQ(cell(0, "ILOSC"), QStringLiteral("12,5"));
    EXPECT_EQ(cell(0, "JM"), QStringLiteral("m"));
    EXPECT_EQ(cell(0, "NETTO_JEDN"), QStringLiteral("3,20"));
    // A bill carries no VAT: the rates are 0, written as the rate list writes it.
    EXPECT_EQ(cell(0, "VAT"), QStringLiteral("0"));
    EXPECT_EQ(cell(1, "VAT"), QStringLiteral("0"));
    EXPECT_EQ(cell(2, "VAT"), QStringLiteral("0"));
    // 12.5 x 3.20 = 40.00.
    EXPECT_EQ(cell(0, "NETTO"), QStringLiteral("40,00"));
    EXPECT_EQ(cell(1, "NAZWA"), QStringLiteral("Wiązka kabli"));
    EXPECT_EQ(cell(2, "NAZWA"), QStringLiteral("Śruba M8"));
    // The folder is kept with its closing slash, and the next import must offer this same string.
    EXPECT_EQ(ini->getString(QStringLiteral("Tavrimo"), QStringLiteral("sciezka"), QString()),
              env.path(QStringLiteral("Zamowienia")) + QLatin1Char('/'));
    picture(form.get(), QStringLiteral("tavrimo"));

    // A line that cannot be read: named, and the tab keeps what it had.
    const QString bad = writeOrder(QStringLiteral("z2.txt"),
                                   QByteArray("123456\n\nZ/2\nRura#2#szt#10#23\nKolano#1#szt\n"));
    importFrom(bad);
    EXPECT_EQ(pickedIn, env.path(QStringLiteral("Zamowienia")) + QLatin1Char('/'));
    // The boxes were not cleared in this test, so a single one also shows that the first import
    // raised none.
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().first().startsWith(QStringLiteral("Błąd w linii 5 pliku zamówienia "
                                                             "z2.txt")))
        << boxTexts().first().toStdString();
    EXPECT_EQ(page->positionsGrid()->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, "NAZWA"), QStringLiteral("Kabel YDY 3x2,5"));

    // Unknown tax numbers: messages 74 and 78, the lines still come in.
    env.presenter().clear();
    importFrom(writeOrder(QStringLiteral("z3.txt"), QByteArray("999\n888\n\nRura#2#szt#10#0")));
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("Nie znaleziono sprzedawcy."),
                                       QStringLiteral("Nie znaleziono nabywcy.")}));
    // One row and not four: an import starts a new document instead of adding to the grid.
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, "NAZWA"), QStringLiteral("Rura"));
}

// A rate the VAT cell would refuse when typed refuses the whole file, named by its line;
// the tab keeps what it had and nothing is stored. A bill takes no rate but 0.
struct RateCase
{
    const char *name;
    // Given to openWindow: 1 is the bills edition, 0 the invoicing one.
    int edition;
    const char *rate;
    // The refusal's words; "" when the file is taken.
    const char *refusal;
};

// Only the parameter interface is mixed in, because TestWithParam would bring a second Test base
// beside the fixture's.
class OrderRateTest : public OrderImportWindowTest, public ::testing::WithParamInterface<RateCase>
{
protected:
    // Repeats the base's steps instead of calling them, since the base opens edition 1 whatever
    // the parameter says.
    void SetUp() override
    {
        prepareData();
        IniFile(env.path(QStringLiteral("Kortum.ini")), &log)
                .setBool(QStringLiteral("Tavrimo"), QStringLiteral("Tavrimo"), true);
        openWindow(GetParam().edition);
    }
};

TEST_P(OrderRateTest, ALineWhoseRateTheCellRefusesRefusesTheFileByItsLine)
{
    const RateCase &c = GetParam();
    IssuingTabController &tab = *page->controller();
    // What the tab had before: one typed line.
    tab.addPosition();
    typeIntoCell(0, "NAZWA", QStringLiteral("Usługa wpisana"));
    const int stored = count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY"));
    env.presenter().clear();

    importFrom(writeOrder(QStringLiteral("stawki.txt"),
                          QByteArray("123456\n123-456-32-18\nZ/9\nRura#2#szt#10#0\n\n"
                                     "Kolano#1#szt#4.5#")
                                  + c.rate + "\nZawór#1#szt#7#0\n"));
    if (*c.refusal == 0) {
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
        // The typed line is gone: a file that is taken replaces it.
        ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 3);
        EXPECT_EQ(cell(1, "NAZWA"), QStringLiteral("Kolano"));
        return;
    }
    ASSERT_EQ(boxTexts().size(), 1);
    const QString box = boxTexts().first();
    EXPECT_TRUE(box.startsWith(QStringLiteral("Błąd w linii 6 pliku zamówienia stawki.txt: ")))
            << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8(c.refusal))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("Z tego pliku nie dodano nic."))) << box.toStdString();
    ASSERT_EQ(page->positionsGrid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, "NAZWA"), QStringLiteral("Usługa wpisana"));
    // The file's Z/9 must not show either; a refusal leaves out the header as well as the lines.
    EXPECT_EQ(tab.kindPanel().state().orderNumber, QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), stored);
}

// The rates abc and 22 are refused in both editions, while 23 and zw are refused on a bill only.
// 238 must not pass as 23 with a digit too many. The refusal quotes zw as "zw.", not as the file
// writes it.
INSTANTIATE_TEST_SUITE_P(
        Rates, OrderRateTest,
        ::testing::Values(
                RateCase{"wordOnABill", 1, "abc", "„abc” nie jest stawką VAT"},
                RateCase{"wordOnAnInvoice", 0, "abc", "„abc” nie jest stawką VAT"},
                RateCase{"oldRateOnABill", 1, "22", "„22” nie jest stawką VAT"},
                RateCase{"oldRateOnAnInvoice", 0, "22", "„22” nie jest stawką VAT"},
                RateCase{"tooLong", 0, "238", "„238” nie jest stawką VAT"},
                RateCase{"rateOnABill", 1, "23", "Rachunek nie zawiera VAT: stawka „23”"},
                RateCase{"exemptOnABill", 1, "zw", "Rachunek nie zawiera VAT: stawka „zw.”"},
                RateCase{"rateOnAnInvoice", 0, "23 %", ""},
                RateCase{"exemptOnAnInvoice", 0, "zw", ""}),
        [](const auto &info) { return std::string(info.param.name); });

// Runs on the plain window fixture, because OrderImportWindowTest sets the flag in its SetUp.
TEST_F(IssuingWindowTest, WithoutItsIniFlagTheWindowHasNoOrderImportButton)
{
    EXPECT_EQ(form->findChild<OrderImportButton *>(), nullptr);
}

} // namespace
