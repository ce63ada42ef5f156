#include "issuingwindowfixture.h"
#include "wholevalues.h"
#include "whenmodal.h"

#include <mainwindow/ui/masterregisterpage.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>

#include <QAbstractButton>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <cmath>
#include <tuple>

namespace {

// The largest amount a total field must show whole.
const QString s_largestAmount = QStringLiteral("9 999 999,99");

// The main window's default size.
const QSize s_defaultSize(1036, 685);

// The main window of an edition at its default size: every total field holds the largest
// amount, measured with the font's metrics, and the master registers' note column is in
// sight.
class DefaultSizeWindow : public IssuingWindowTest
{
protected:
    void SetUp() override {}

    void checkAmounts(const QString &place)
    {
        QCoreApplication::processEvents();
        for (const char *name : {"ED_Netto", "ED_VAT", "ED_Brutto", "edtWystawWplacono",
                                 "edtWplaconoBefore", "edtWystawPozostalo"}) {
            QLineEdit *amount = find<QLineEdit>(name);
            if (!amount->isVisible())
                continue;
            EXPECT_GE(lineEditTextRoom(amount), amount->fontMetrics().horizontalAdvance(s_largestAmount))
                    << place.toStdString() << ": " << name;
        }
    }

    // The room a caption needs beyond its text inside the widget: a check box's or radio
    // button's indicator and spacing, a push button's bevel and margins.
    static int buttonChrome(QAbstractButton *button)
    {
        QStyle *style = button->style();
        QStyleOptionButton option;
        option.initFrom(button);
        if (qobject_cast<QCheckBox *>(button))
            return style->pixelMetric(QStyle::PM_IndicatorWidth, &option, button)
                    + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
        if (qobject_cast<QRadioButton *>(button))
            return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button)
                    + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button);
        // A push or tool button draws its text inside its bevel.
        return 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    }
    // The caption of a shown widget that does not fit it whole, as "name "text" needs n of m".
    static QString clippedCaption(QWidget *widget)
    {
        const QFontMetrics metrics = widget->fontMetrics();
        const QString name = widget->objectName().isEmpty()
            ? QString::fromLatin1(widget->metaObject()->className())
            : widget->objectName();
        auto report = [&](const QString &text, int needed, int room) {
            return needed > room ? QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                                           .arg(name, text)
                                           .arg(needed)
                                           .arg(room)
                                 : QString();
        };
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || label->pixmap().isNull() == false || Qt::mightBeRichText(text))
                return {};
            const QRect room = label->contentsRect().marginsRemoved(
                    QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            if (label->wordWrap()) {
                const QRect lines = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                         Qt::TextWordWrap, text);
                if (lines.height() > room.height())
                    return report(text, lines.height(), room.height()) + QStringLiteral(" (height)");
                return {};
            }
            int needed = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                needed = qMax(needed, metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
            return report(text, needed, room.width());
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = QString(button->text()).remove(QLatin1Char('&'));
            if (text.isEmpty())
                return {};
            int needed = metrics.horizontalAdvance(text) + buttonChrome(button);
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            auto *tool = qobject_cast<QToolButton *>(button);
            if (tool && !tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return {};
            return report(text, needed, button->width());
        }
        if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            const QString text = QString(group->title()).remove(QLatin1Char('&'));
            if (text.isEmpty())
                return {};
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            option.rect = group->rect();
            const QRect label = group->style()->subControlRect(
                    QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            // The style sizes the title's place to the title; it must end inside the box.
            return report(text, label.right() + 1, group->width());
        }
        return {};
    }
    // A shown text widget squeezed below the height of its text, as "name needs n px
    // high, has m": a label below its font's height, a field, combo or button below
    // that and a pixel of frame above and below.
    static QString squeezed(QWidget *widget)
    {
        const bool label = qobject_cast<QLabel *>(widget) != nullptr;
        if (label) {
            auto *shown = static_cast<QLabel *>(widget);
            if (shown->text().isEmpty() || shown->wordWrap() || !shown->pixmap().isNull())
                return {};
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // A box without a caption (the one beside a group's title) has no text to cut.
            if (button->text().isEmpty())
                return {};
        } else if (!qobject_cast<QLineEdit *>(widget) && !qobject_cast<QComboBox *>(widget)) {
            return {};
        }
        const int needed = widget->fontMetrics().height() + (label ? 0 : 2);
        if (widget->height() >= needed)
            return {};
        const QString name = widget->objectName().isEmpty()
            ? QString::fromLatin1(widget->metaObject()->className())
            : widget->objectName();
        return QStringLiteral("%1 needs %2 px high, has %3").arg(name).arg(needed).arg(widget->height());
    }
    // A shown date field whose date does not fit its field, as "name "date" needs n px, has m".
    static QString cutDate(QWidget *widget)
    {
        auto *date = qobject_cast<QDateEdit *>(widget);
        QLineEdit *edit = date ? date->findChild<QLineEdit *>() : nullptr;
        if (!edit || edit->text().isEmpty())
            return {};
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        const int room = lineEditTextRoom(edit);
        return needed > room ? QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                                       .arg(date->objectName(), edit->text())
                                       .arg(needed)
                                       .arg(room)
                             : QString();
    }
    // Every shown caption and date of the window, clipped ones named.
    void checkCaptions(const QString &place)
    {
        // The layouts settle as the user would see them, level by level.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QStringList clipped;
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->window() != form.get())
                continue;
            for (const QString &clip :
                 {clippedCaption(widget), squeezed(widget), cutDate(widget)}) {
                if (!clip.isEmpty())
                    clipped << clip;
            }
        }
        EXPECT_TRUE(clipped.isEmpty()) << place.toStdString() << ":\n  "
                                       << clipped.join(QStringLiteral("\n  ")).toStdString();
    }
    void checkRegisters(const QString &place)
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QStringList cut = cutRegisterValues(form.get());
        EXPECT_TRUE(cut.isEmpty()) << place.toStdString() << ":\n  "
                                   << cut.join(QStringLiteral("\n  ")).toStdString();
    }
    // Every shown main page but the issuing tab in turn, by mouse, and each of its
    // sub-tabs, checked.
    void forEveryPage(const std::function<void(const QString &)> &check)
    {
        QTabWidget *pages = form->mainPages();
        for (int index = 1; index < pages->count(); ++index) {
            if (!pages->isTabVisible(index) || !pages->isTabEnabled(index))
                continue;
            showPage(index);
            check(pages->tabText(index));
            for (QTabWidget *tabs : pages->widget(index)->findChildren<QTabWidget *>()) {
                if (!tabs->isVisible())
                    continue;
                for (int i = 0; i < tabs->count(); ++i) {
                    if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                        continue;
                    clickTab(tabs, i);
                    check(pages->tabText(index) + QStringLiteral(" / ") + tabs->tabText(i));
                }
                clickTab(tabs, 0);
            }
        }
    }
    // At the default size, every kind the edition offers picked in the kind combo in
    // turn, then checked.
    void forEveryKind(const std::function<void(const QString &)> &check)
    {
        ASSERT_EQ(form->size(), s_defaultSize);
        QComboBox *kinds = find<QComboBox>("comboRodzaj");
        const QStringList choices = form->issuingTab()->kindChoices();
        ASSERT_FALSE(choices.isEmpty());
        for (const QString &kind : choices) {
            chooseEntry("comboRodzaj", kind);
            ASSERT_EQ(kinds->currentText(), kind);
            check(kind);
        }
    }
    // Every page of a shown tab control in turn, by mouse, the captions checked on each.
    void walkTabs(const QString &place, int depth = 0)
    {
        for (QTabWidget *tabs : form->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible() || tabs == form->mainPages() || tabs->property("walked").toBool())
                continue;
            tabs->setProperty("walked", true);
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i) || i == current)
                    continue;
                clickTab(tabs, i);
                checkCaptions(place + QStringLiteral(" / ") + tabs->tabText(i));
                if (depth < 2)
                    walkTabs(place + QStringLiteral(" / ") + tabs->tabText(i), depth + 1);
            }
            clickTab(tabs, current);
            tabs->setProperty("walked", false);
        }
    }
};

class DefaultSizeTest : public DefaultSizeWindow, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam(), s_defaultSize);
    }
};

} // namespace

TEST_P(DefaultSizeTest, EveryKindsTotalsHoldTheLargestAmount)
{
    forEveryKind([this](const QString &kind) { checkAmounts(kind); });
}

// Every caption the issuing tab shows for any kind, on any of its pages, is whole.
TEST_P(DefaultSizeTest, EveryKindsCaptionsAreWhole)
{
    forEveryKind([this](const QString &kind) {
        checkCaptions(kind);
        walkTabs(kind);
    });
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

// A stored document's number, dates and amounts read whole in every register that shows
// them, the largest amounts included, and so do the registers' titles.
TEST_P(DefaultSizeTest, RegistersShowNumbersDatesAndAmountsWhole)
{
    compose();
    addLine(QStringLiteral("Linia produkcyjna"), "3", "999999,99");
    press("btnZapisz");
    ASSERT_GE(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);
    showPage(PageFaktury);
    ASSERT_GE(find<RegisterGrid>("dbgrdFaktury0")->model()->rowCount(), 1);
    // Set KORTUM_SCREENSHOT_DIR to look at the pages.
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    forEveryPage([&](const QString &place) {
        checkRegisters(place);
        if (!folder.isEmpty())
            form->grab().save(QDir(folder).filePath(
                    QStringLiteral("edition%1-%2.png")
                            .arg(GetParam())
                            .arg(QString(place).replace(QLatin1Char('/'), QLatin1Char('-')))));
    });
}

// The captions and dates of every page but the issuing tab are whole: the edition's own
// pages and the tax book included.
TEST_P(DefaultSizeTest, EveryPagesCaptionsAndDatesAreWhole)
{
    forEveryPage([this](const QString &place) { checkCaptions(place); });
}

// The goods register spreads its columns over its grid's width.
TEST_P(DefaultSizeTest, TheGoodsRegisterUsesItsGridsWidth)
{
    showPage(PageTowary);
    QCoreApplication::processEvents();
    auto *goods = form->mainPages()->widget(PageTowary)->findChild<MasterRegisterPage *>();
    ASSERT_NE(goods, nullptr);
    RegisterGrid *grid = goods->grid;
    QHeaderView *header = grid->horizontalHeader();
    int right = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (!grid->isColumnHidden(column))
            right = std::max(right, header->sectionViewportPosition(column)
                                            + header->sectionSize(column));
    }
    EXPECT_GE(right, grid->viewport()->width() - 8);
    EXPECT_LE(right, grid->viewport()->width());
}

// The new-goods dialog opens centred on the main window, from the button and from the
// register's pop-up menu alike.
TEST_P(DefaultSizeTest, TheNewGoodsDialogOpensCentredOnTheWindow)
{
    showPage(PageTowary);
    auto *goods = form->mainPages()->widget(PageTowary)->findChild<MasterRegisterPage *>();
    ASSERT_NE(goods, nullptr);
    const QPoint centre = form->frameGeometry().center();
    const std::function<void()> roads[] = {
            [&] { QTest::mouseClick(goods->btnAdd, Qt::LeftButton); },
            [&] {
                for (QAction *action : goods->popup->actions()) {
                    if (action->text() == QStringLiteral("Dodaj nowy towar"))
                        action->trigger();
                }
            },
    };
    for (const auto &road : roads) {
        QRect opened;
        whenModal<QDialog>([&](QDialog *dialog) {
            opened = dialog->frameGeometry();
            dialog->reject();
        });
        road();
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_LE((opened.center() - centre).manhattanLength(), 4)
                << opened.x() << "," << opened.y() << " " << opened.width() << "x"
                << opened.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, DefaultSizeTest, ::testing::Values(0, 1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });

namespace {

// A document number as long as the number field takes.
const QString s_longNumber = QStringLiteral("12345/12/2026/SKLEP-WAWA");
// A seller's or purchaser's identifier of a usual length.
const QString s_partyName = QStringLiteral("KOWALSKI-AGD");

// The main window at its default size on a first start from a fresh data folder, or on a
// second one over the column layouts the first one's close stored after every page was
// seen.
class DefaultSizeStartsTest : public DefaultSizeWindow,
                              public ::testing::WithParamInterface<std::tuple<int, bool>>
{
protected:
    int edition() const { return std::get<0>(GetParam()); }
    bool secondStart() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        prepareData();
        openWindow(edition(), s_defaultSize);
        if (!secondStart() || HasFatalFailure())
            return;
        forEveryPage([](const QString &) {});
        ASSERT_TRUE(form->close());
        openWindow(edition(), s_defaultSize);
        ASSERT_EQ(ini->getInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 0), 10);
        ASSERT_TRUE(QFile::exists(configuration->columnsFolder() + QStringLiteral("Faktury.col")));
    }
    // A line of the largest amount on the issuing tab for ACME.
    void addLargestLine()
    {
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        addLine(QStringLiteral("Linia produkcyjna"), "1", "9999999,99");
        QCoreApplication::processEvents();
    }
};

} // namespace

// The lines grid shows the line number, quantity and every amount of a line of
// 9 999 999,99 whole, as the totals under it do.
TEST_P(DefaultSizeStartsTest, TheLinesGridShowsTheLargestAmountsWhole)
{
    addLargestLine();
    QTableView *grid = page->positionsGrid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QString net =
            grid->model()->index(0, positionColumnOf(QStringLiteral("NETTO"))).data().toString();
    ASSERT_TRUE(QString(net).remove(QLatin1Char(' ')).startsWith(QStringLiteral("9999999")))
            << net.toStdString();
    const QStringList cut = cutLineValues(grid);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n  ")).toStdString();
}

// A document with the longest number and the largest amount, issued through the tab,
// reads whole in every register, its dates too, and so do the registers' titles.
TEST_P(DefaultSizeStartsTest, TheRegistersShowALongNumberTheLargestAmountsAndDatesWhole)
{
    typeInto("edtWystawNumerDokumentu", s_longNumber);
    addLargestLine();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ?"),
                    {s_longNumber}),
              1);
    showPage(PageFaktury);
    auto *invoices = find<RegisterGrid>("dbgrdFaktury0");
    ASSERT_TRUE(invoices->isVisible());
    ASSERT_GE(invoices->registerModel()->locate(QStringLiteral("NR_FAKTURY"), s_longNumber), 0);
    forEveryPage([this](const QString &place) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QStringList cut = cutRegisterValues(form.get());
        EXPECT_TRUE(cut.isEmpty()) << place.toStdString() << ":\n  "
                                   << cut.join(QStringLiteral("\n  ")).toStdString();
    });
}

namespace {

// The editions that keep a service register (vehicles, devices).
class ServiceHistoryStartsTest : public DefaultSizeStartsTest
{
};

} // namespace

// The order history under the vehicles and the devices shows its titles whole.
TEST_P(ServiceHistoryStartsTest, TheServiceHistoryShowsItsTitlesWhole)
{
    showPage(edition() == 2 ? PagePojazdy : PageNaprawy);
    auto *history = find<RegisterGrid>(edition() == 2 ? "dbgridVehicleArchives"
                                                      : "dbgridRepairArchives");
    ASSERT_TRUE(history->isVisible());
    QCoreApplication::processEvents();
    const QStringList cut = cutRegisterValues(history);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n  ")).toStdString();
}

// The seller and purchaser filters of the orders page and of every register hold a name
// of a usual length and show the chosen one whole.
TEST_P(DefaultSizeStartsTest, TheFilterCombosHoldAName)
{
    showPage(PageZlecenia);
    ASSERT_TRUE(find<QComboBox>("cbbSprzedawca20")->isVisible());
    ASSERT_TRUE(find<QComboBox>("cbbNabywca20")->isVisible());
    QStringList narrow;
    int checked = 0;
    forEveryPage([&](const QString &place) {
        QCoreApplication::processEvents();
        for (QComboBox *combo : form->findChildren<QComboBox *>()) {
            const QString name = combo->objectName();
            if (!combo->isVisible()
                || !(name.startsWith(QLatin1String("cbbSprzedawca"))
                     || name.startsWith(QLatin1String("cbbNabywca"))))
                continue;
            ++checked;
            // A usual name, and every name the combo offers now.
            int needed = combo->fontMetrics().horizontalAdvance(s_partyName);
            for (int item = 0; item < combo->count(); ++item)
                needed = std::max(needed, combo->fontMetrics().horizontalAdvance(combo->itemText(item)));
            if (comboTextRoom(combo) < needed)
                narrow << QStringLiteral("%1 %2 needs %3 px, has %4")
                                  .arg(place, name)
                                  .arg(needed)
                                  .arg(comboTextRoom(combo));
        }
    });
    EXPECT_GE(checked, 2);
    EXPECT_TRUE(narrow.isEmpty()) << narrow.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

std::string startName(const ::testing::TestParamInfo<std::tuple<int, bool>> &info)
{
    return "Edition" + std::to_string(std::get<0>(info.param))
            + (std::get<1>(info.param) ? "SecondStart" : "FirstStart");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Editions, DefaultSizeStartsTest,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Bool()),
                         startName);
INSTANTIATE_TEST_SUITE_P(Editions, ServiceHistoryStartsTest,
                         ::testing::Combine(::testing::Values(2, 3), ::testing::Bool()),
                         startName);

namespace {

// The widest number a numbering makes of wide letters, for a document and for its receipt.
const QString s_widestNumber = QStringLiteral("WWWWWWWWWW/12/2026/MMMMMM");
const QString s_widestReceiptNumber = QStringLiteral("WWWWWWWWWW/12/2026/MMMMMM/KP");

// The editions whose invoice register pays a document through "Kasa / KP".
class CashWholeValuesTest : public DefaultSizeWindow, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(GetParam(), s_defaultSize);
    }
    // The shown line edits of a window whose text is cut, as "name "text" needs n px, has m".
    static QStringList cutFields(QWidget *window, std::initializer_list<const char *> names)
    {
        QCoreApplication::processEvents();
        QStringList cut;
        for (const char *name : names) {
            auto *field = window->findChild<QLineEdit *>(QLatin1String(name));
            if (!field) {
                cut << QStringLiteral("%1 missing").arg(QLatin1String(name));
                continue;
            }
            const int needed = int(std::ceil(
                    QFontMetricsF(field->font()).horizontalAdvance(field->text())));
            if (needed > lineEditTextRoom(field))
                cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                               .arg(QLatin1String(name), field->text())
                               .arg(needed)
                               .arg(lineEditTextRoom(field));
        }
        return cut;
    }
    // The number, date and amount cells of a window's grid that are cut.
    static QStringList cutGridValues(QTableView *grid)
    {
        QStringList cut;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                if (grid->isColumnHidden(column)
                    || !readsAsNumber(grid->model()->index(row, column).data().toString()))
                    continue;
                // A bold cell is measured in its own font.
                const QVariant font = grid->model()->index(row, column).data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid->font());
                const QString text = grid->model()->index(row, column).data().toString();
                const int room = grid->columnWidth(column) - cellMargins(grid);
                if (metrics.horizontalAdvance(text) > room)
                    cut << QStringLiteral("%1 row %2 \"%3\" needs %4 px, has %5")
                                   .arg(grid->objectName())
                                   .arg(row)
                                   .arg(text)
                                   .arg(metrics.horizontalAdvance(text))
                                   .arg(room);
            }
        }
        return cut;
    }
    void checkRegisters(const QString &start)
    {
        bool receipts = false;
        forEveryPage([&](const QString &place) {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            receipts = receipts || place.endsWith(QStringLiteral("Wpłaty KP"));
            const QStringList cut = cutRegisterValues(form.get());
            EXPECT_TRUE(cut.isEmpty()) << start.toStdString() << ", " << place.toStdString()
                                       << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
        });
        EXPECT_TRUE(receipts) << start.toStdString();
    }
};

} // namespace

// A document of the widest number and the largest amount a document holds, paid through
// "Kasa / KP" under a receipt number as wide: the cash window, the payment demand and every
// register, the receipts' among them, show each number and amount whole, on the first start
// and on the next one over the column widths the first one stored.
TEST_P(CashWholeValuesTest, TheCashWindowTheDemandAndTheReceiptsShowNumbersAndAmountsWhole)
{
    typeInto("edtWystawNumerDokumentu", s_widestNumber);
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Linia produkcyjna"), "1", "9999999999,99");
    // At 0 % the invoice's gross is the largest amount as well.
    if (GetParam() == 0)
        typeIntoVatCell(0, QStringLiteral("0"));
    press("btnZapisz");
    QStringList told;
    for (const MessageRequest &request : env.presenter().requests())
        told << request.text;
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                   "AND BRUTTO = 9999999999.99"),
                    {s_widestNumber}),
              1) << told.join(QLatin1Char('\n')).toStdString();
    showPage(PageFaktury);
    auto *invoices = find<RegisterGrid>("dbgrdFaktury0");
    const int row = invoices->registerModel()->locate(QStringLiteral("NR_FAKTURY"), s_widestNumber);
    ASSERT_GE(row, 0);
    const QRect cell = invoices->visualRect(invoices->model()->index(row, 1));
    QTest::mouseClick(invoices->viewport(), Qt::LeftButton, {}, cell.center());

    // The payment demand lists the document and its total.
    QStringList demandCut;
    bool demandShown = false;
    whenModal<QDialog>([&](QDialog *window) {
        demandShown = window->objectName() == QStringLiteral("TFormWezwanie");
        demandCut = cutFields(window, {"edtRazem"});
        if (auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1")))
            demandCut << cutGridValues(grid);
        else
            demandCut << QStringLiteral("DBGrid1 missing");
        window->reject();
    });
    QTest::mouseClick(find<QPushButton>("btnWezwanie"), Qt::LeftButton);
    EXPECT_TRUE(demandShown);
    EXPECT_TRUE(demandCut.isEmpty()) << demandCut.join(QStringLiteral("\n  ")).toStdString();

    // "Kasa / KP": the document's number and amounts whole, then the whole amount paid
    // under the widest receipt number.
    QStringList cashCut;
    QString total;
    bool cashShown = false;
    whenModal<QDialog>([&](QDialog *window) {
        cashShown = window->objectName() == QStringLiteral("TFormKasa");
        cashCut = cutFields(window, {"edtNumerKp", "edtNumerFaktury", "edtCalkowitaWartoscFaktury",
                                     "edtKwotaDoZaplaty", "edtPozostalo"});
        if (auto *number = window->findChild<QLineEdit *>(QStringLiteral("edtNumerKp"))) {
            number->setFocus();
            QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(number, s_widestReceiptNumber);
        }
        if (auto *received = window->findChild<QLineEdit *>(QStringLiteral("edtWplata0"))) {
            received->setFocus();
            QTest::keyClick(received, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(received, QStringLiteral("9999999999,99"));
            QTest::keyClick(received, Qt::Key_Return);
        }
        cashCut << cutFields(window, {"edtReszta", "edtPozostalo"});
        if (auto *field = window->findChild<QLineEdit *>(QStringLiteral("edtCalkowitaWartoscFaktury")))
            total = field->text();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnZapisz")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>("btnKasa"), Qt::LeftButton);
    EXPECT_TRUE(cashShown);
    EXPECT_EQ(total.remove(QLatin1Char(' ')), QStringLiteral("9999999999,99"));
    EXPECT_TRUE(cashCut.isEmpty()) << cashCut.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KP WHERE ID = ? AND FAKTURA = ?"),
                    {s_widestReceiptNumber, s_widestNumber}),
              1);

    checkRegisters(QStringLiteral("first start"));
    ASSERT_TRUE(form->close());
    openWindow(GetParam(), s_defaultSize);
    checkRegisters(QStringLiteral("second start"));
}

INSTANTIATE_TEST_SUITE_P(Editions, CashWholeValuesTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });
