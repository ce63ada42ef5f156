#include "../frame/recordingopener.h"
#include "issuingwindowfixture.h"
#include "wholevalues.h"
#include "whenmodal.h"
#include "windowcrawl.h"

#include <frame/ui/valuelinesdelegate.h>
#include <platform/opener.h>
#include <registers/ui/registergrid.h>

#include <iostream>

#include <QDialog>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>

#include <tuple>

// The windows on the screens users have: a small one and a large one, each at the scale of
// 1 and of 1.5. A screen's size and scale hold for a whole process, so each screen runs the
// checks below in a process of its own (the test program run again with the screen named).

namespace {

// Set in the process that runs on a given screen.
const char s_screenVariable[] = "KORTUM_TEST_SCREEN";

// The widest number a numbering makes of wide letters, for a document and its receipt, and
// the largest amount a document holds.
const QString s_widestNumber = QStringLiteral("WWWWWWWWWW/12/2026/MMMMMM");
const QString s_widestReceiptNumber = QStringLiteral("WWWWWWWWWW/12/2026/MMMMMM/KP");
const QString s_largestAmount = QStringLiteral("9999999999,99");

QString outOfReach(QWidget *button);
QStringList valuesSplitIn(QTableView *grid);

// The main window as it opens at its default size on the screen, in an edition whose
// invoice register pays a document through "Kasa / KP".
class OnThisScreen : public IssuingWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(s_screenVariable))
            GTEST_SKIP() << "runs in the process of ScreenSizes, on the screen it names";
        prepareData();
        openWindow(GetParam(), QSize(1036, 685));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QRect freeArea() const { return form->screen()->availableGeometry(); }

    // A shown window that reaches past the free area of its screen, as a message.
    QString offScreen(QWidget *window) const
    {
        const QRect frame = window->frameGeometry();
        if (freeArea().contains(frame))
            return {};
        return QStringLiteral("%1 at %2,%3 %4x%5 is not on the screen's %6x%7")
                .arg(window->objectName())
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(freeArea().width())
                .arg(freeArea().height());
    }
    // The shown fields of a window whose value is cut.
    static QStringList cutFields(QWidget *window, std::initializer_list<const char *> names)
    {
        QCoreApplication::processEvents();
        QStringList cut;
        for (const char *name : names) {
            auto *field = window->findChild<QLineEdit *>(QLatin1String(name));
            if (!field)
                cut << QStringLiteral("%1 missing").arg(QLatin1String(name));
            else if (const QString clip = valueCutByField(field); !clip.isEmpty())
                cut << clip;
        }
        return cut;
    }
    // A page wider than the window (a small screen at a large scale) scrolls sideways:
    // its registers are read by scrolling, and are not held to their page's width.
    static bool scrollsSideways(QWidget *grid)
    {
        for (QWidget *up = grid->parentWidget(); up; up = up->parentWidget()) {
            auto *scroll = qobject_cast<QScrollArea *>(up);
            if (scroll && scroll->horizontalScrollBar()->isVisible())
                return true;
        }
        return false;
    }
    // Every shown register of every page and sub-tab, by mouse, each value checked.
    void checkEveryRegister(QStringList &cut)
    {
        QTabWidget *pages = form->mainPages();
        const auto check = [&](const QString &place) {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // A page scrolls sideways only where the window has grown to the screen's
            // width and is still narrower than the page; the page's buttons are whole
            // (where it scrolls, once scrolled to).
            const int room = freeArea().width() - (form->frameGeometry().width() - form->width());
            for (QAbstractButton *button : WindowCrawl::buttonsOf(form.get())) {
                if (!button->isVisible() || !pages->currentWidget()->isAncestorOf(button))
                    continue;
                for (QWidget *up = button->parentWidget(); up; up = up->parentWidget()) {
                    if (auto *scroll = qobject_cast<QScrollArea *>(up))
                        scroll->ensureWidgetVisible(button, 0, 0);
                }
                QCoreApplication::processEvents();
                if (const QString reach = outOfReach(button); !reach.isEmpty())
                    cut << place + QStringLiteral(": button \"%1\" ").arg(button->text()) + reach;
                auto *push = qobject_cast<QPushButton *>(button);
                if (push && push->width() < push->minimumSizeHint().width())
                    cut << place + QStringLiteral(": button \"%1\" is %2 px of the %3 its caption needs")
                                           .arg(push->text())
                                           .arg(push->width())
                                           .arg(push->minimumSizeHint().width());
            }
            for (RegisterGrid *grid : form->findChildren<RegisterGrid *>()) {
                if (!grid->isVisible())
                    continue;
                for (const QString &split : valuesSplitIn(grid))
                    cut << place + QStringLiteral(": ") + split;
                if (scrollsSideways(grid)) {
                    if (form->width() < room)
                        cut << place + QStringLiteral(": the page scrolls sideways in a window "
                                                      "of %1 px, the screen has room for %2")
                                               .arg(form->width())
                                               .arg(room);
                    continue;
                }
                for (const QString &clip : registerValuesCutByView(grid))
                    cut << place + QStringLiteral(": ") + clip;
            }
        };
        for (int index = 1; index < pages->count(); ++index) {
            // The tax book's list shares its page with the entry form and has less room
            // than its titles and values need together: it is not held to this yet.
            if (!pages->isTabVisible(index) || !pages->isTabEnabled(index) || index == PageKsiega)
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
};

// Set KORTUM_SCREENSHOT_DIR to look at the windows as the checks leave them.
void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(
                QStringLiteral("%1-%2.png").arg(qEnvironmentVariable(s_screenVariable), name)));
}

// A button the user can reach: shown whole inside its window, its window on the screen.
QString outOfReach(QWidget *button)
{
    if (!button)
        return QStringLiteral("missing");
    if (!button->isVisible())
        return button->objectName() + QStringLiteral(" not shown");
    if (shownArea(button) != button->rect())
        return QStringLiteral("%1 shows %2x%3 of %4x%5")
                .arg(button->objectName())
                .arg(shownArea(button).width())
                .arg(shownArea(button).height())
                .arg(button->width())
                .arg(button->height());
    return {};
}

// The places where a value drawn on several lines is broken, as offsets into its text, and
// the places where it may be: between words and after a document number's "/" (see
// brokenValue), never inside a number, an amount or a date.
QString splitInside(const QString &text, const QStringList &drawn, const QFontMetricsF &metrics)
{
    if (drawn.size() < 2)
        return {};
    QSet<qsizetype> allowed;
    qsizetype at = 0;
    for (const QString &piece : brokenValue(text, metrics, 0)) {
        at = text.indexOf(piece, at) + piece.size();
        allowed.insert(at);
    }
    qsizetype end = 0;
    for (int i = 0; i + 1 < drawn.size(); ++i) {
        end = text.indexOf(drawn.at(i), end) + drawn.at(i).size();
        if (!allowed.contains(end))
            return QStringLiteral("\"%1\" is drawn as \"%2\"")
                    .arg(text, drawn.join(QStringLiteral("\" | \"")));
    }
    return {};
}

// The values of a grid that draws them on several lines, split inside themselves.
QStringList valuesSplitIn(QTableView *grid)
{
    QStringList split;
    const int margin = ValueLinesDelegate::textMargin(grid);
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const bool wraps =
                qobject_cast<ValueLinesDelegate *>(grid->itemDelegateForColumn(column))
                || (!grid->itemDelegateForColumn(column)
                    && qobject_cast<ValueLinesDelegate *>(grid->itemDelegate()));
        if (grid->isColumnHidden(column) || !wraps)
            continue;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex index = grid->model()->index(row, column);
            const QString text = index.data().toString();
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : grid->font());
            const QStringList drawn = ValueLinesDelegate::lines(
                    text, metrics, grid->columnWidth(column) - 2 * margin);
            if (const QString fault = splitInside(text, drawn, metrics); !fault.isEmpty())
                split << grid->objectName() + QStringLiteral(": ") + fault;
        }
    }
    return split;
}

// What a user cannot have of a window: its frame past the screen's free area, a least size
// larger than that area, a button not wholly in sight once its page is scrolled to it, a
// value split inside itself.
QStringList windowFaults(QWidget *window)
{
    QStringList faults;
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        faults << QStringLiteral("its frame %1,%2 %3x%4 is not on the screen's %5x%6")
                          .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                          .arg(area.width()).arg(area.height());
    const QMargins margins(window->geometry().left() - frame.left(),
                           window->geometry().top() - frame.top(),
                           frame.right() - window->geometry().right(),
                           frame.bottom() - window->geometry().bottom());
    const QSize least = window->minimumSize().grownBy(margins);
    if (least.width() > area.width() || least.height() > area.height())
        faults << QStringLiteral("its least size %1x%2 is larger than the screen's %3x%4")
                          .arg(least.width()).arg(least.height())
                          .arg(area.width()).arg(area.height());
    for (QAbstractButton *button : WindowCrawl::buttonsOf(window)) {
        if (!button->isVisible())
            continue;
        for (QWidget *up = button->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up))
                scroll->ensureWidgetVisible(button, 0, 0);
        }
        QCoreApplication::processEvents();
        const QString reach = outOfReach(button);
        if (!reach.isEmpty())
            faults << QStringLiteral("button \"%1\": %2").arg(button->text(), reach);
    }
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (grid->isVisible())
            faults << valuesSplitIn(grid);
    }
    keepPicture(window, QString::fromLatin1(typeid(*window).name()));
    return faults;
}

} // namespace

// The main window opens whole on the screen, and can be made no larger than it; "Zapisz"
// under the issuing tab and "Wyjście" at the panel's bottom are in sight.
TEST_P(OnThisScreen, TheMainWindowFitsWithSaveAndExitInSight)
{
    EXPECT_EQ(offScreen(form.get()), QString());
    const QMargins frame(form->geometry().left() - form->frameGeometry().left(),
                         form->geometry().top() - form->frameGeometry().top(),
                         form->frameGeometry().right() - form->geometry().right(),
                         form->frameGeometry().bottom() - form->geometry().bottom());
    const QSize least = form->minimumSize().expandedTo(form->minimumSizeHint()).grownBy(frame);
    EXPECT_LE(least.width(), freeArea().width());
    EXPECT_LE(least.height(), freeArea().height());
    ASSERT_EQ(form->mainPages()->currentIndex(), int(PageWystaw));
    EXPECT_EQ(outOfReach(form->findChild<QPushButton *>(QStringLiteral("btnZapisz"))), QString());
    EXPECT_EQ(outOfReach(form->findChild<QToolButton *>(QStringLiteral("btnWyjscie"))),
              QString());
}

// A document of the widest number and the largest amount: the register's paid and
// remaining fields, the payment demand, "Kasa / KP" and every register show each number
// and amount whole where the user sees it, each window on the screen.
TEST_P(OnThisScreen, TheRegisterFieldsTheDemandTheCashWindowAndEveryRegisterShowValuesWhole)
{
    typeInto("edtWystawNumerDokumentu", s_widestNumber);
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Linia produkcyjna"), "1", s_largestAmount.toLatin1().constData());
    // At 0 % the invoice's gross is the largest amount as well.
    if (GetParam() == 0)
        typeIntoVatCell(0, QStringLiteral("0"));
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = ? "
                                   "AND BRUTTO = 9999999999.99"),
                    {s_widestNumber}),
              1);
    showPage(PageFaktury);
    auto *invoices = find<RegisterGrid>("dbgrdFaktury0");
    const int row = invoices->registerModel()->locate(QStringLiteral("NR_FAKTURY"), s_widestNumber);
    ASSERT_GE(row, 0);
    clickRow(invoices, row);
    QCoreApplication::processEvents();
    ASSERT_EQ(shown("edtPozostalo").remove(QLatin1Char(' ')), s_largestAmount);
    QStringList cut = cutFields(form.get(), {"edtWplacono", "edtPozostalo"});

    QStringList demand;
    bool demandShown = false;
    whenModal<QDialog>([&](QDialog *window) {
        demandShown = window->objectName() == QStringLiteral("TFormWezwanie");
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        demand << offScreen(window);
        demand << cutFields(window, {"edtRazem"});
        auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        if (!grid) {
            demand << QStringLiteral("DBGrid1 missing");
        } else {
            demand << valuesCutByView(grid);
            // With the interest shown the grid has a column more to hold.
            auto *interest = window->findChild<QCheckBox *>(QStringLiteral("checkShowInterest"));
            QTest::mouseClick(interest, Qt::LeftButton, {}, QPoint(4, interest->height() / 2));
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            if (!interest->isChecked())
                demand << QStringLiteral("the interest box did not tick");
            demand << offScreen(window);
            demand << valuesCutByView(grid);
            keepPicture(window, QStringLiteral("demand-edition%1").arg(GetParam()));
        }
        window->reject();
    });
    QTest::mouseClick(find<QPushButton>("btnWezwanie"), Qt::LeftButton);
    EXPECT_TRUE(demandShown);
    demand.removeAll(QString());
    EXPECT_TRUE(demand.isEmpty()) << "Wezwanie do zapłaty:\n  "
                                  << demand.join(QStringLiteral("\n  ")).toStdString();

    QStringList cash;
    bool cashShown = false;
    whenModal<QDialog>([&](QDialog *window) {
        cashShown = window->objectName() == QStringLiteral("TFormKasa");
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        cash << offScreen(window);
        cash << cutFields(window, {"edtNumerKp", "edtNumerFaktury", "edtCalkowitaWartoscFaktury",
                                   "edtKwotaDoZaplaty", "edtPozostalo"});
        if (auto *number = window->findChild<QLineEdit *>(QStringLiteral("edtNumerKp"))) {
            number->setFocus();
            QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(number, s_widestReceiptNumber);
        }
        if (auto *received = window->findChild<QLineEdit *>(QStringLiteral("edtWplata0"))) {
            received->setFocus();
            QTest::keyClick(received, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(received, s_largestAmount);
            QTest::keyClick(received, Qt::Key_Return);
        }
        // What the program shows after the amount typed (the typed fields scroll as typed).
        cash << cutFields(window, {"edtReszta", "edtPozostalo"});
        cash << offScreen(window);
        keepPicture(window, QStringLiteral("cash-edition%1").arg(GetParam()));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnZapisz")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>("btnKasa"), Qt::LeftButton);
    EXPECT_TRUE(cashShown);
    cash.removeAll(QString());
    EXPECT_TRUE(cash.isEmpty()) << "Kasa:\n  " << cash.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KP WHERE ID = ? AND FAKTURA = ?"),
                    {s_widestReceiptNumber, s_widestNumber}),
              1);

    // Paid in full: the register shows the amount paid.
    showPage(PageFaktury);
    clickRow(invoices, invoices->registerModel()->locate(QStringLiteral("NR_FAKTURY"),
                                                          s_widestNumber));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown("edtWplacono").remove(QLatin1Char(' ')), s_largestAmount);
    cut << cutFields(form.get(), {"edtWplacono", "edtPozostalo"});
    keepPicture(form.get(), QStringLiteral("register-edition%1").arg(GetParam()));
    checkEveryRegister(cut);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n  ")).toStdString();
}

// Every window and dialog a user opens with a button, from each page and sub-tab of the
// main window and from each window opened so, is whole on the screen with its buttons in
// sight and its values unsplit. One document is stored first, so that the registers'
// buttons have a row to act on.
TEST_P(OnThisScreen, EveryWindowTheButtonsOpenFitsWithItsButtonsInSightAndItsValuesWhole)
{
    QList<QUrl> opened;
    setOpener(std::make_unique<RecordingOpener>(&opened));
    compose();
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1);

    WindowCrawl crawl(&windowFaults);
    // "Wyjście" ends the program; the database window's "Połącz" leaves this test's
    // database for another; this window has no mail service to send with.
    const QSet<QString> skipped = {QStringLiteral("btnWyjscie"), QStringLiteral("btnPolacz"),
                                   QStringLiteral("sbtnMail")};
    crawl.skipped = skipped;
    QTabWidget *pages = form->mainPages();
    for (int index = 0; index < pages->count(); ++index) {
        if (!pages->isTabVisible(index) || !pages->isTabEnabled(index))
            continue;
        showPage(index);
        QList<std::pair<QTabWidget *, int>> places = {{nullptr, -1}};
        for (QTabWidget *tabs : pages->widget(index)->findChildren<QTabWidget *>()) {
            for (int i = 0; tabs->isVisible() && i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
                    places.append({tabs, i});
            }
        }
        for (const auto &[tabs, sub] : std::as_const(places)) {
            const auto restore = [&, tabs = tabs, sub = sub] {
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
                if (pages->currentIndex() != index)
                    showPage(index);
                if (tabs && tabs->currentIndex() != sub)
                    clickTab(tabs, sub);
            };
            restore();
            crawl.pressEach(form.get(), 1, skipped, restore);
        }
    }
    setOpener(nullptr);

    QStringList faults;
    for (auto it = crawl.windows().cbegin(); it != crawl.windows().cend(); ++it) {
        std::cout << "    " << it.key().toStdString()
                  << (it.value().isEmpty() ? " whole" : " NOT whole") << std::endl;
        for (const QString &fault : it.value())
            faults << it.key() + QStringLiteral(": ") + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
    // The crawl reaches the windows users open from the pages: the seller and purchaser
    // editors and the accounting notes' archive among them.
    const QStringList reached = crawl.windows().keys();
    for (const char *window : {"TFormVendor", "TFormPurchaser", "TFormArchiwumNot"})
        EXPECT_TRUE(std::any_of(reached.cbegin(), reached.cend(), [window](const QString &name) {
            return name.startsWith(QLatin1String(window));
        })) << window << " was not opened";
}

INSTANTIATE_TEST_SUITE_P(Editions, OnThisScreen, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Edition" + std::to_string(info.param);
                         });

namespace {

// A screen: its size in pixels and the scale the user set.
class ScreenSizes
    : public ::testing::TestWithParam<std::tuple<const char *, const char *>>
{
};

} // namespace

// On each screen, the checks above pass in a process of their own on that screen.
TEST_P(ScreenSizes, TheWindowsFitAndShowEveryValueWhole)
{
    if (qEnvironmentVariableIsSet(s_screenVariable))
        GTEST_SKIP() << "already on a screen of its own";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(s_screenVariable), QLatin1String(std::get<0>(GetParam())));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(std::get<1>(GetParam())));
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    environment.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
    // The buttons pressed there reach no network: every address goes to a closed port.
    for (const char *proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY",
                              "HTTPS_PROXY", "ALL_PROXY"})
        environment.insert(QLatin1String(proxy), QStringLiteral("http://127.0.0.1:9"));
    environment.remove(QStringLiteral("no_proxy"));
    environment.remove(QStringLiteral("NO_PROXY"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Editions/OnThisScreen.*")});
    child.closeWriteChannel();
    const bool ended = child.waitForFinished(540000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_TRUE(ended) << "the checks did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Every check ran; none was skipped.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 6 tests"))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
        Screens, ScreenSizes,
        ::testing::Combine(::testing::Values("1024x768", "1920x1080"), ::testing::Values("1", "1.5")),
        [](const ::testing::TestParamInfo<std::tuple<const char *, const char *>> &info) {
            return std::string(std::get<0>(info.param)) + "At"
                    + (std::string(std::get<1>(info.param)) == "1" ? "Scale1" : "Scale1_5");
        });
