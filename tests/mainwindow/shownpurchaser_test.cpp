/*
 * Drives the issuing window with typed keys and button presses, then compares the stored FAKTURY
 * rows and the widgets' texts with what the user last saw. One parameterised suite picks a
 * purchaser, wipes the combo's text and saves, and expects a refusal or a document without
 * purchaser, depending on the kind. The other fixture adds a purchaser, closes the window and
 * opens it again, so its tests meet a second start: one reads the register grids' titles, the
 * other searches the tab after a save. Both fixtures need their window open before a test looks up
 * a widget.
 */
#include "issuingwindowfixture.h"

#include <frame/messages.h>
#include <registers/ui/registergrid.h>

#include <QHeaderView>
#include <QPlainTextEdit>

// What is stored is what the issuing tab shows: a purchaser whose text the
// user emptied is no purchaser, and a saved document leaves no trace of its
// purchaser in the cleared tab.

namespace {

QStringList boxTexts(const RecordingPresenter &presenter)
{
    QStringList texts;
    for (const MessageRequest &request : presenter.requests())
        texts.append(request.text);
    return texts;
}

// Picks the purchaser by typing its identifier into the combo and pressing Enter.
void typePurchaser(QComboBox *combo, const QString &ident)
{
    combo->setFocus();
    // Selecting first makes the typed identifier replace the combo's text instead of being
    // inserted into it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), ident);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
}

struct EmptiedPurchaserCase
{
    int edition;
    const char *kind;
    // The kind needs a purchaser: "Zapisz" is refused.
    bool refused;
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char *name;
};

class EmptiedPurchaserTest : public IssuingWindowTest,
                             public ::testing::WithParamInterface<EmptiedPurchaserCase>
{
protected:
    // Does not call the base SetUp: the edition has to come from the row.
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam().edition);
    }
};

} // namespace

TEST_P(EmptiedPurchaserTest, APurchaserWhoseTextWasEmptiedIsNoPurchaser)
{
    const EmptiedPurchaserCase &row = GetParam();
    chooseEntry("comboRodzaj", QString::fromUtf8(row.kind));
    QComboBox *purchaser = find<QComboBox>("cbbWystawNabywca");
    typePurchaser(purchaser, QStringLiteral("ACME"));
    // Without this check a purchaser that was never picked would pass the rest of the test
    // unnoticed.
    ASSERT_EQ(form->issuingTab()->currentPurchaser().getIdent(), QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa"), "1", "100");

    // The text goes (Ctrl+A, Backspace) and the focus moves on.
    purchaser->lineEdit()->setFocus();
    QTest::keyClick(purchaser->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(purchaser->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(purchaser->lineEdit(), Qt::Key_Tab);
    ASSERT_EQ(purchaser->currentText(), QString());
    // Drops the boxes of the earlier steps, so that the exact comparison below sees only those
    // raised by the save.
    env.presenter().clear();
    press("btnZapisz");

    if (row.refused) {
        EXPECT_EQ(boxTexts(env.presenter()), QStringList{messageOf(51).text});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 0);
    } else {
        // NULL and an empty string both count as no purchaser. Expecting exactly 1 also fails when
        // nothing was saved, and the printed box texts then tell why.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE RODZAJ = 7 AND "
                                       "(ID_KONTRAHENTA IS NULL OR ID_KONTRAHENTA = '')")),
                  1)
                << boxTexts(env.presenter()).join('|').toStdString();
        // The query above reads ID_KONTRAHENTA alone; this one also catches an identifier left
        // behind in ID_KONTRAHENTA2.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE ID_KONTRAHENTA = ? "
                                       "OR ID_KONTRAHENTA2 = ?"),
                        {QStringLiteral("ACME"), QStringLiteral("ACME")}),
                  0);
    }
}

// Refusal follows the kind, not the edition. The first row runs as
// ReceiptAndInvoice/EmptiedPurchaserTest.APurchaserWhoseTextWasEmptiedIsNoPurchaser/Edition0Receipt.
INSTANTIATE_TEST_SUITE_P(
        ReceiptAndInvoice, EmptiedPurchaserTest,
        ::testing::Values(EmptiedPurchaserCase{0, "paragon", false, "Edition0Receipt"},
                          EmptiedPurchaserCase{4, "paragon", false, "Edition4Receipt"},
                          EmptiedPurchaserCase{0, "faktura", true, "Edition0Invoice"},
                          EmptiedPurchaserCase{4, "faktura", true, "Edition4Invoice"}),
        [](const ::testing::TestParamInfo<EmptiedPurchaserCase> &info) {
            return std::string(info.param.name);
        });

namespace {

// The bills edition started a second time on the same data folder: the column
// layouts saved by the first close are in use.
class BillsSecondStartTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        IssuingWindowTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp would
        // otherwise carry on here without a usable window.
        if (HasFatalFailure())
            return;
        // A purchaser whose name the seller does not share.
        Purchaser *zielinska = new Purchaser(
                QStringLiteral("ZIELINSKA"), QStringLiteral("526-025-02-74"),
                Address(QStringLiteral("Leśna"), QStringLiteral("3"), QString(),
                        QStringLiteral("30-001"), QStringLiteral("Kraków"),
                        QStringLiteral("Polska"), QStringLiteral("PL")),
                IdentityCard(), QStringLiteral("Ewa Zielińska"),
                QStringLiteral("Zielińska Ogrody"), QString(), QString(),
                QStringLiteral("ewa@ogrody.pl"), QString(), QString(), QString(), 0, QString(),
                QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), QString(), QString(), QString());
        ASSERT_TRUE(zielinska->insert());
        zielinska->release();
        form->close();
        openWindow(1);
    }
    // The titles of the grid's shown columns.
    QStringList shownTitles(const char *gridName)
    {
        auto *grid = find<RegisterGrid>(gridName);
        QStringList titles;
        if (!grid)
            return titles;
        QHeaderView *header = grid->horizontalHeader();
        // Walks logical indexes, so the titles come in model order even where the header shows
        // moved columns elsewhere.
        for (int column = 0; column < header->count(); ++column) {
            if (!header->isSectionHidden(column))
                titles << grid->model()->headerData(column, Qt::Horizontal).toString().trimmed();
        }
        return titles;
    }
};

} // namespace

TEST_F(BillsSecondStartTest, TheBillsRegistersShowOneValueColumnAndNoVatOrGross)
{
    // A missing entry reads as 0, so the test stops here unless the settings really hold 10.
    ASSERT_EQ(ini->getInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 0), 10);
    clickTab(form->mainPages(), PageFaktury);
    for (const char *grid : {"dbgrdFaktury0", "dbgrdFaktury1"}) {
        const QStringList titles = shownTitles(grid);
        // The list compares whole titles: "Wartość netto" would not be counted as "Wartość".
        EXPECT_EQ(titles.count(QStringLiteral("Wartość")), 1) << grid << titles.join('|').toStdString();
        EXPECT_EQ(titles.first(), QStringLiteral("Numer rachunku")) << grid;
        for (const char *gone : {"Wartość netto", "Wartość VAT", "Wartość brutto"})
            EXPECT_FALSE(titles.contains(QString::fromUtf8(gone))) << grid << ' ' << gone;
    }
}

TEST_F(BillsSecondStartTest, ASavedBillLeavesNoTraceOfItsPurchaserInTheClearedTab)
{
    typePurchaser(find<QComboBox>("cbbWystawNabywca"), QStringLiteral("ZIELINSKA"));
    // The signature must be filled before the save, or finding it empty afterwards would prove
    // nothing.
    ASSERT_EQ(find<QLineEdit>("edtPodpisNabywcy")->text(), QStringLiteral("Ewa Zielińska"));
    addLine(QStringLiteral("Przycinanie drzew"), "1", "250");
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE ID_KONTRAHENTA = ?"),
                    {QStringLiteral("ZIELINSKA")}),
              1);

    // Matching is case-sensitive and respects diacritics, so the identifier and the name need
    // separate entries. The stem without its ending finds both the person's and the firm's name.
    const QStringList traces = {QStringLiteral("ZIELINSKA"), QStringLiteral("Zielińsk"),
                                QStringLiteral("526-025-02-74"), QStringLiteral("Leśna")};
    QStringList found;
    // Records the widget's name with the text, so a failure tells where the trace stayed. A text
    // holding two traces is listed twice, which does no harm as only an empty list passes.
    const auto look = [&](QWidget *widget, const QString &text) {
        for (const QString &trace : traces) {
            if (text.contains(trace))
                found << widget->objectName() + QLatin1Char('=') + text;
        }
    };
    // The search is recursive and includes hidden widgets, so fields on lower pages that are not
    // showing are checked too.
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        look(edit, edit->text());
    // Covers combos that are not editable and so have no line edit for the loop above to find.
    for (QComboBox *combo : page->findChildren<QComboBox *>())
        look(combo, combo->currentText());
    for (QPlainTextEdit *memo : page->findChildren<QPlainTextEdit *>())
        look(memo, memo->toPlainText());
    for (QWidget *widget : page->findChildren<QWidget *>())
        look(widget, widget->toolTip());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
