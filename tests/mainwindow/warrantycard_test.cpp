/*
 * Opens the warranty card from the goods page with simulated clicks, fills it in and checks the
 * text of the PDF it prints, then checks how its fields are coloured as the focus moves. Control
 * runs inside out: the helper queues the work for the card first and then clicks the button that
 * opens it, so the work runs while that click is still waiting. Each print goes to the same file,
 * so its text is read before the next card is printed.
 */
#include "issuingwindowfixture.h"
#include "../printing/pdftext.h"

#include <auxdocs/ui/tformgwarancja.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <masterdata/towar.h>
#include <registers/ui/registergrid.h>

#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabBar>
#include <QTimer>

namespace {

// The bills edition's window with one goods, a kettle, printing into a PDF
// "printer".
class WarrantyCardTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        // The kettle is saved after the data is prepared and before the window opens, so the goods
        // page has a first row to click. A failed assertion here keeps the test body from running.
        prepareData();
        towar kettle(QStringLiteral("CZAJNIK"), QStringLiteral("Czajnik elektryczny"),
                     QString(), QStringLiteral("szt."), QString(), QString(), 0, 0, 80, 80,
                     QStringLiteral("23"), QString(), 0, QString(), QString(), false);
        ASSERT_TRUE(kettle.save(towar()));
        openWindow(1);
        host.setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return printer;
        });
    }
    // Opens the card of the goods page's first row from its button, runs step on it
    // and closes it.
    void withCard(const std::function<void(TFormGwarancja *)> &step)
    {
        QTabBar *tabs = form->mainPages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageTowary).center());
        auto *goods = form->page(PageTowary)->findChild<MasterRegisterPage *>();
        ASSERT_NE(goods, nullptr);
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the grid itself.
        const QRect cell = goods->grid->visualRect(goods->grid->model()->index(0, 1));
        QTest::mouseClick(goods->grid->viewport(), Qt::LeftButton, {}, cell.center());
        bool ran = false;
        // Queued before the click below, because that click returns only after the card is closed;
        // the zero timer fires in the event loop that runs meanwhile. `ran` is a local held by
        // reference, so the step must run before this function returns.
        QTimer::singleShot(0, form.get(), [this, step, &ran] {
            auto *window = form->findChild<TFormGwarancja *>();
            ran = window != nullptr;
            if (!window)
                return;
            step(window);
            // Cancelling the card lets the click that opened it return; a step must therefore
            // leave the card open.
            QTest::mouseClick(window->pnlbtnAnuluj, Qt::LeftButton);
        });
        QPushButton *button = goods->btnKartaGwarancyjna;
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        // Without this check a card that never appeared would pass unnoticed, since the step and
        // its expectations would simply not run.
        EXPECT_TRUE(ran);
    }
    // The card filled by fill, printed.
    QString printCard(const std::function<void(TFormGwarancja *)> &fill)
    {
        withCard([&fill](TFormGwarancja *window) {
            fill(window);
            QTest::mouseClick(window->btnDrukujSmall, Qt::LeftButton);
        });
        // Read once the card is closed again, when the print started inside it is over.
        return pdfText(printed);
    }

    QString printed = env.path(QStringLiteral("card.pdf"));
};

} // namespace

TEST_F(WarrantyCardTest, CardPrintsTheFieldsAsTypedAndTheRemarksOnlyWhenGiven)
{
    QString shownGoods;
    QString place;
    // The prefilled values are copied out because the window is only at hand inside the step; they
    // are compared after the card has closed.
    const QString text = printCard([&](TFormGwarancja *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Karta Gwarancyjna"));
        shownGoods = window->edtNazwaTowaruUslugi->toPlainText();
        place = window->edtMiejscWystawienia->text();
        EXPECT_EQ(window->cbSprzedawca->currentText(), QStringLiteral("FIRMA"));
        EXPECT_TRUE(window->cbOkres->currentText().isEmpty());
        // findText matches the whole item, and this one ends in a blank: without it the result
        // would be -1 and no period would be chosen.
        window->cbOkres->setCurrentIndex(window->cbOkres->findText(QStringLiteral("12 miesięcy ")));
        QTest::keyClicks(window->edtNumerDokumentu, QStringLiteral("7/01/2017"));
        QTest::keyClicks(window->edtNumerFabryczny, QStringLiteral("SN-0042"));
    });
    EXPECT_EQ(shownGoods, QStringLiteral("Czajnik elektryczny"));
    EXPECT_EQ(place, QStringLiteral("Warszawa"));
    for (const char *expected : {"Karta Gwarancyjna", "Czajnik elektryczny",
                                 "Numer fabryczny: SN-0042", "7/01/2017", "12 miesięcy",
                                 "31.01.2017, Warszawa", "WARUNKI GWARANCJI", "Podpis sprzedawcy"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    // Nothing was typed into the remarks, so their heading must be left out as well.
    EXPECT_FALSE(text.contains(QStringLiteral("Uwagi:"))) << text.toStdString();

    // A period typed by hand and a remark.
    const QString second = printCard([](TFormGwarancja *window) {
        window->cbOkres->setEditText(QStringLiteral("18 miesięcy od montażu"));
        // Typed text outside ASCII goes in as the keyboard would insert it.
        window->mUwagi->setFocus();
        window->mUwagi->insertPlainText(QStringLiteral("Montaż przez instalatora"));
    });
    EXPECT_TRUE(second.contains(QStringLiteral("18 miesięcy od montażu"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Uwagi:")));
    EXPECT_TRUE(second.contains(QStringLiteral("Montaż przez instalatora")));
}

TEST_F(WarrantyCardTest, AFocusedFieldTakesTheHighlightColourWhileTheSettingIsOn)
{
    auto *colours = dynamic_cast<Colors *>(getColors());
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(colours->isEnabled());
    const QColor highlight = colours->color();
    // If both colours were equal, the comparisons below could not tell a highlighted field from a
    // plain one.
    ASSERT_NE(highlight, Colors::windowColor());

    withCard([&](TFormGwarancja *window) {
        // Only a widget in the active window gets the keyboard focus, so the card is activated
        // before any setFocus.
        QApplication::setActiveWindow(window);
        window->edtNumerFabryczny->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fieldColour(window->edtNumerFabryczny), highlight);
        window->cbOkres->setFocus(Qt::TabFocusReason);
        // Each move is checked on both sides: the field left goes back to the window colour and
        // the one entered takes the highlight.
        EXPECT_EQ(fieldColour(window->edtNumerFabryczny), Colors::windowColor());
        EXPECT_EQ(fieldColour(window->cbOkres), highlight);
        window->mUwagi->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fieldColour(window->cbOkres), Colors::windowColor());
        EXPECT_EQ(fieldColour(window->mUwagi), highlight);
    });

    // Switched off on the settings page, a field keeps the window colour.
    switchHighlightOff();
    // The same object is asked again, so the switch has to reach the colours already in use.
    ASSERT_FALSE(colours->isEnabled());
    withCard([&](TFormGwarancja *window) {
        QApplication::setActiveWindow(window);
        window->edtNumerFabryczny->setFocus(Qt::TabFocusReason);
        // An unfocused field has the window colour anyway, so the focus must be proved before the
        // colour says anything about the setting.
        EXPECT_TRUE(window->edtNumerFabryczny->hasFocus());
        EXPECT_EQ(fieldColour(window->edtNumerFabryczny), Colors::windowColor());
    });
}
