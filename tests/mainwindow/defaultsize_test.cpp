#include "issuingwindowfixture.h"
#include "whenmodal.h"

#include <mainwindow/ui/masterregisterpage.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>

#include <QAbstractButton>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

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
        const int room = textRoom(edit);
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
    // The number, date and amount cells on screen of the shown register grids whose text
    // is cut, as "grid row column "text" needs n px, has m".
    QStringList cutValues() const
    {
        QStringList cut;
        for (RegisterGrid *grid : form->findChildren<RegisterGrid *>()) {
            if (!grid->isVisible())
                continue;
            const RegisterModel *model = grid->registerModel();
            // The cell's text keeps the style's margins on either side.
            const int margins =
                    2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
            const QFontMetrics metrics(grid->font());
            // Every title whole, on as many lines as its header has.
            QHeaderView *header = grid->horizontalHeader();
            const QFontMetrics titleMetrics(header->font());
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                if (grid->isColumnHidden(column) || title.trimmed().isEmpty())
                    continue;
                const QRect lines = titleMetrics.boundingRect(
                        QRect(0, 0, header->sectionSize(column) - margins, 1000),
                        Qt::TextWordWrap, title.trimmed());
                if (lines.width() > header->sectionSize(column) - margins
                    || lines.height() > header->height())
                    cut << QStringLiteral("%1 title \"%2\" needs %3 x %4 px, has %5 x %6")
                                   .arg(grid->objectName(), title)
                                   .arg(lines.width())
                                   .arg(lines.height())
                                   .arg(header->sectionSize(column) - margins)
                                   .arg(header->height());
            }
            const int last = grid->rowAt(grid->viewport()->height() - 1);
            for (int row = 0; row < model->rowCount() && (last < 0 || row <= last); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const RegisterColumn &shown = model->columns().at(column);
                    const bool number = shown.field == QLatin1String("NR")
                            || shown.field.startsWith(QLatin1String("NR_"));
                    if (grid->isColumnHidden(column)
                        || (shown.kind == RegisterColumn::Kind::Text && !number))
                        continue;
                    const QString text = model->index(row, column).data().toString();
                    const int room = grid->columnWidth(column) - margins;
                    // Whole as drawn, too: the style elides a text a fraction of a
                    // pixel too wide.
                    if (metrics.horizontalAdvance(text) > room
                        || metrics.elidedText(text, Qt::ElideRight, room) != text)
                        cut << QStringLiteral("%1 row %2 %3 \"%4\" needs %5 px, has %6")
                                       .arg(grid->objectName())
                                       .arg(row)
                                       .arg(shown.field, text)
                                       .arg(metrics.horizontalAdvance(text))
                                       .arg(room);
                }
            }
        }
        return cut;
    }
    void checkRegisters(const QString &place)
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QStringList cut = cutValues();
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
        ASSERT_EQ(form->size(), QSize(1036, 685));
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
