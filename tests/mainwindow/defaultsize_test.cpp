#include "issuingwindowfixture.h"

#include <mainwindow/ui/masterregisterpage.h>
#include <registers/ui/registergrid.h>

#include <QStyleOptionFrame>

namespace {

// The largest amount a total field must show whole.
const QString s_largestAmount = QStringLiteral("9 999 999,99");

// The main window of an edition at its default size: every total field holds the largest
// amount, measured with the font's metrics, and the master registers' note column is in
// sight.
class DefaultSizeTest : public IssuingWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam(), QSize(1036, 685));
    }

    static int textRoom(QLineEdit *edit)
    {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->hasFrame()
            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
            : 0;
        const QRect contents =
                edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        // QLineEdit keeps two pixels free on either side of its text.
        return contents.width() - margins.left() - margins.right() - 4;
    }
    void checkAmounts(const QString &place)
    {
        QCoreApplication::processEvents();
        for (const char *name : {"ED_Netto", "ED_VAT", "ED_Brutto", "edtWystawWplacono",
                                 "edtWplaconoBefore", "edtWystawPozostalo"}) {
            QLineEdit *amount = find<QLineEdit>(name);
            if (!amount->isVisible())
                continue;
            EXPECT_GE(textRoom(amount), amount->fontMetrics().horizontalAdvance(s_largestAmount))
                    << place.toStdString() << ": " << name;
        }
    }
};

} // namespace

TEST_P(DefaultSizeTest, EveryKindsTotalsHoldTheLargestAmount)
{
    ASSERT_EQ(form->size(), QSize(1036, 685));
    QComboBox *kinds = find<QComboBox>("comboRodzaj");
    const QStringList choices = form->issuingTab()->kindChoices();
    ASSERT_FALSE(choices.isEmpty());
    for (const QString &kind : choices) {
        chooseEntry("comboRodzaj", kind);
        ASSERT_EQ(kinds->currentText(), kind);
        checkAmounts(kind);
    }
}

// The note column, the last of the sellers', purchasers' and goods' grids, is in sight.
TEST_P(DefaultSizeTest, TheNoteColumnOfTheMasterRegistersIsInSight)
{
    for (const int index : {int(PageSprzedawcy), int(PageNabywcy), int(PageTowary)}) {
        QTabWidget *pages = form->mainPages();
        if (!pages->isTabVisible(index) || !pages->isTabEnabled(index))
            continue;
        showPage(index);
        QCoreApplication::processEvents();
        auto *page = pages->widget(index)->findChild<MasterRegisterPage *>();
        ASSERT_NE(page, nullptr);
        RegisterGrid *grid = page->grid;
        int last = grid->model()->columnCount() - 1;
        while (last > 0 && grid->isColumnHidden(last))
            --last;
        ASSERT_GT(last, 0);
        EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last),
                  grid->viewport()->width())
                << pages->tabText(index).toStdString();
        EXPECT_GE(grid->columnWidth(last), 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, DefaultSizeTest, ::testing::Values(0, 1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });
