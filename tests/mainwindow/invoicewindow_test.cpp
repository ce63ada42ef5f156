/*
 * Checks that an invoice or a receipt composed by clicks and keys ends up right in the database
 * and in the printed PDF. Each test first calls composeThroughTabs, which makes the parties and
 * goods and loads them into the issuing tab, and then reads the document's number from its field;
 * that number is the key for the later queries. Pressing the PDF button both stores the document
 * and writes the file that onlyPdf finds and expectPrinted reads. The invoice test goes on through
 * the register: it loads the document back, saves it again and deletes it. The amounts expected in
 * print follow from the two goods of composeThroughTabs, so these must change together.
 */
#include "freshwindowfixture.h"
#include "../printing/pdftext.h"

#include <documents/numeration.h>
#include <registers/ui/registergrid.h>

#include <QToolButton>

namespace {

// Audyt 150 net + 23 % = 184,50; Doradztwo 99,50 net + 8 % = 107,46.
const char *const s_grossTotal = "291,96";
// The sum of both lines, 184,50 + 107,46 = 291,96, with the grosze left as a fraction. The Polish
// letters are UTF-8 bytes here, so the text has to go through QString::fromUtf8 before it is
// compared.
const char *const s_inWords = "dwieście dziewięćdziesiąt jeden zł 96/100";

// A user of an invoicing edition on a fresh data folder: seller, purchaser
// and goods made on their tabs, then the edition's main document issued.
// PDFs go into the test folder without a file dialog, and the what's-new
// window counts as seen.
class InvoiceWindowTest : public FreshWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    int edition() const override { return GetParam(); }
    void prepareIni(IniFile &file) override
    {
        file.setBool(QStringLiteral("Admin"), QStringLiteral("autoPDF"), true);
        // The same folder that onlyPdf searches; the two must stay equal.
        file.setString(QStringLiteral("Admin"), QStringLiteral("pdfpath"), env.root());
        file.setString(QStringLiteral("Admin"), QStringLiteral("Powitanie2015"),
                       configuration->version());
    }

    // Looks the widget up by object name and type among all descendants of the window. It returns
    // a value, so it can only use EXPECT: a missing widget is recorded as a failure and null goes
    // back to the caller.
    template <typename T>
    T *find(const char *name)
    {
        T *widget = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void press(const char *button)
    {
        QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
    }
    QString shown(const char *edit) { return find<QLineEdit>(edit)->text(); }
    // Walks the shown combo with the keyboard to the entry.
    void chooseEntry(QComboBox *combo, const QString &text)
    {
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        // Starting from the first entry, the loop stops at the wanted text or after count()
        // presses, so an entry that is not in the list ends in the failed check below and not in
        // an endless loop.
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), text);
    }
    void addRatedGoods(MasterRegisterPage *goods, const QString &ident, const QString &price,
                       const QString &rate)
    {
        // The handler has to be registered before btnAdd is clicked, since it is what fills in the
        // editor and closes it with OK. It holds its own copies of the texts.
        whenShown<TFormWare>([this, ident, price, rate](TFormWare *editor) {
            editor->edtIdent->setText(ident);
            editor->edtName->setPlainText(ident);
            chooseEntry(editor->cbbVatRate, rate);
            editor->edtNet->setText(price);
            editor->btnOk->click();
        });
        goods->btnAdd->click();
    }
    // The seller (and the purchaser, when named) made on their tabs and sent
    // to the issuing tab with Enter, the kind chosen, and two goods at 23 %
    // and 8 % loaded from the goods tab.
    void composeThroughTabs(const QString &kind, bool withPurchaser)
    {
        MasterRegisterPage *sellers = open(PageSprzedawcy);
        ASSERT_NE(sellers, nullptr);
        addSeller(sellers, QStringLiteral("Moja firma"));
        ASSERT_EQ(sellers->grid->model()->rowCount(), 1);
        if (withPurchaser) {
            MasterRegisterPage *purchasers = open(PageNabywcy);
            addPurchaser(purchasers, QStringLiteral("ACME"));
            ASSERT_EQ(purchasers->grid->model()->rowCount(), 1);
        }
        MasterRegisterPage *goods = open(PageTowary);
        addRatedGoods(goods, QStringLiteral("Audyt"), QStringLiteral("150"),
                      QStringLiteral("23"));
        addRatedGoods(goods, QStringLiteral("Doradztwo"), QStringLiteral("99,5"),
                      QStringLiteral("8"));
        ASSERT_EQ(goods->grid->model()->rowCount(), 2);

        open(PageWystaw);
        // The kind is chosen before the parties and goods are sent over, so they arrive in a
        // document that already has it.
        chooseEntry(find<QComboBox>("comboRodzaj"), kind);
        sellers = open(PageSprzedawcy);
        clickRow(sellers->grid, 0);
        QTest::keyClick(sellers->grid, Qt::Key_Return);
        if (withPurchaser) {
            MasterRegisterPage *purchasers = open(PageNabywcy);
            clickRow(purchasers->grid, 0);
            QTest::keyClick(purchasers->grid, Qt::Key_Return);
        }
        goods = open(PageTowary);
        clickRow(goods->grid, 0);
        // Ctrl adds the second row to the selection; a plain click would leave only that row
        // selected and one position would be loaded.
        clickRow(goods->grid, 1, Qt::ControlModifier);
        goods->btnLoad->click();
        open(PageWystaw);
        ASSERT_EQ(form->issuingTab()->positions().rowCount(), 2);
    }
    // Expects exactly one match and otherwise lists the folder in the failure. With no match it
    // returns an empty text, so the checks in expectPrinted fail without first() being called on
    // an empty list.
    QString onlyPdf(const QString &pattern)
    {
        const QStringList files = QDir(env.root()).entryList({pattern}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
        return files.isEmpty() ? QString() : pdfText(QDir(env.root()).filePath(files.first()));
    }
    int invoiceCounter()
    {
        // A new scheme is loaded on each call, so the counter is read afresh; -1 means that the
        // scheme could not be loaded.
        Numeration scheme;
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(CounterFamily::Invoice)
                                                       : -1;
    }
    // The printout's title and number, both VAT rates, the gross total after
    // "Do zapłaty" with "zł" and the amount in words.
    void expectPrinted(const QString &text, const QString &title, const QString &number)
    {
        // Runs of spaces and line breaks become single spaces, so a phrase broken across lines in
        // the PDF is still found.
        const QString flat = text.simplified();
        EXPECT_TRUE(flat.contains(title)) << text.toStdString();
        EXPECT_TRUE(flat.contains(number)) << text.toStdString();
        // There is one item per rate, so the gross of each item is also the gross of its rate.
        for (const char *part : {"23%", "8%", "184,50", "107,46", s_grossTotal})
            EXPECT_TRUE(flat.contains(QString::fromUtf8(part))) << part << text.toStdString();
        const QRegularExpression toPay(QStringLiteral("Do zapłaty:?\\s*%1\\s*zł")
                                               .arg(QString::fromUtf8(s_grossTotal)));
        EXPECT_TRUE(flat.contains(toPay)) << text.toStdString();
        EXPECT_TRUE(flat.contains(QString::fromUtf8(s_inWords))) << text.toStdString();
    }
    // Added to a failed database check, so that a message box raised while saving shows up in the
    // test's output.
    QStringList boxTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
};

} // namespace

TEST_P(InvoiceWindowTest, AnInvoiceIsPrintedFoundLoadedBackSavedAgainAndDeleted)
{
    composeThroughTabs(QStringLiteral("faktura"), true);
    const QString number = shown("edtWystawNumerDokumentu");
    ASSERT_FALSE(number.isEmpty());
    press("sbtnDrukujPDF");
    // Nothing but the PDF button has been pressed, so this row shows that printing stores the
    // document.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                   "AND RODZAJ = 0 AND ID_SPRZEDAWCY = ? AND ID_KONTRAHENTA = ?"),
                    {number, QStringLiteral("Moja firma"), QStringLiteral("ACME")}),
              1)
        << boxTexts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {number}),
              2);
    // Taken after the first save, as the reference for the check that saving again uses no further
    // number.
    const int counter = invoiceCounter();

    expectPrinted(onlyPdf(QStringLiteral("Faktura_*.pdf")), QStringLiteral("Faktura"), number);

    // Found in the register of the basic invoices and loaded back.
    press("btnNowa");
    open(PageFaktury);
    RegisterGrid *grid = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), number);
    clickRow(grid, 0);
    QTest::mouseClick(find<QToolButton>("btnWczytajFakture"), Qt::LeftButton);
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(shown("edtWystawNumerDokumentu"), number);
    EXPECT_EQ(find<QComboBox>("comboRodzaj")->currentText(), QStringLiteral("faktura"));
    EXPECT_EQ(form->issuingTab()->positions().rowCount(), 2);

    // Saved again under its own number: one invoice, two lines, no number used.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    // The answer is queued beforehand because the question is asked while the click is being
    // handled.
    press("btnZapisz");
    // The count over the whole table would catch a copy saved under another number; the next one
    // shows that the invoice kept its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                    {number}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {number}),
              2);
    EXPECT_EQ(invoiceCounter(), counter);

    // Deleted from its register with its lines.
    open(PageFaktury);
    grid = find<RegisterGrid>("dbgrdFaktury0");
    clickRow(grid, 0);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    // Counted without a number, so that lines left behind under any number would be noticed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, InvoiceWindowTest, ::testing::Values(0, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // Names each run after its edition. By default the position in the
                             // list would be used, and edition 2 would appear as 1.
                             return "Edition" + std::to_string(info.param);
                         });

namespace {

// A separate suite, so that receipts can run with their own list of editions. It takes over the
// helpers, but the invoice test stays with its own suite and is not repeated here.
class ReceiptWindowTest : public InvoiceWindowTest
{
};

} // namespace

TEST_P(ReceiptWindowTest, AReceiptWithoutPurchaserIsSavedAndPrinted)
{
    composeThroughTabs(QStringLiteral("paragon"), false);
    const QString number = shown("edtWystawNumerDokumentu");
    ASSERT_FALSE(number.isEmpty());
    press("sbtnDrukujPDF");
    // No purchaser was chosen, so the query does not ask for one; receipts lie in the same table
    // as invoices, told apart by RODZAJ 7 instead of 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                   "AND RODZAJ = 7 AND ID_SPRZEDAWCY = ?"),
                    {number, QStringLiteral("Moja firma")}),
              1)
        << boxTexts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                    {number}),
              2);

    expectPrinted(onlyPdf(QStringLiteral("Paragon_*.pdf")), QStringLiteral("Paragon"), number);
}

INSTANTIATE_TEST_SUITE_P(InvoicingEdition, ReceiptWindowTest, ::testing::Values(0),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });
