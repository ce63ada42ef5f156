#include "issuingwindowfixture.h"
#include "storedrows.h"
#include "wholevalues.h"
#include "../printing/pdftext.h"

#include <frame/amounts.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSqlRecord>

namespace {

// The lines grid of the invoicing edition, every column the user can show shown, and
// one line of 300 pieces worth 1000,00: its price, 3,3333…, shows as 3,33.
class LinesGridEditingTest : public IssuingWindowTest
{
protected:
    void SetUp() override
    {
        prepareData();
        openWindow(0);
        ASSERT_FALSE(HasFatalFailure());
        for (QAction *action : page->columnPopup()->actions()) {
            if (action->isVisible() && !action->isChecked())
                action->trigger();
        }
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
        find<QToolButton>("btnDodajPoz")->click();
        typeIntoCell(0, "NAZWA", QStringLiteral("Usługa księgowa"));
        typeIntoCell(0, "ILOSC", QStringLiteral("300"));
        typeIntoCell(0, "NETTO", QStringLiteral("1000"));
        ASSERT_EQ(cell("NETTO_JEDN").data().toString(), QStringLiteral("3,33"));
        ASSERT_EQ(cell("NETTO").data().toString(), QStringLiteral("1000,00"));
        ASSERT_EQ(cell("VAT").data().toString(), QStringLiteral("23"));
        env.presenter().clear();
    }

    QTableView *grid() { return page->positionsGrid(); }
    QModelIndex cell(const char *field)
    {
        return grid()->model()->index(0, positionColumnOf(QLatin1String(field)));
    }
    // The cells the user can open: editable and shown.
    QList<QModelIndex> editableCells()
    {
        QList<QModelIndex> cells;
        for (int column = 0; column < grid()->model()->columnCount(); ++column) {
            const QModelIndex index = grid()->model()->index(0, column);
            if (!grid()->isColumnHidden(column) && index.flags().testFlag(Qt::ItemIsEditable))
                cells << index;
        }
        return cells;
    }
    static QString fieldOf(const QModelIndex &index)
    {
        return positionColumns().at(index.column()).field;
    }
    // Every cell of the line as shown and as an editor opens it, and the totals.
    QStringList lineState()
    {
        QStringList state;
        for (int column = 0; column < grid()->model()->columnCount(); ++column) {
            const QModelIndex index = grid()->model()->index(0, column);
            state << fieldOf(index) + QLatin1Char('=') + index.data().toString()
                             + QLatin1Char('|') + index.data(Qt::EditRole).toString();
        }
        for (const char *total : {"ED_Netto", "ED_VAT", "ED_Brutto"})
            state << QLatin1String(total) + QLatin1Char('=') + shown(total);
        return state;
    }
    // The open cell editor: the focus is in it, inside the grid.
    QWidget *openEditor()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus != grid() && grid()->viewport()->isAncestorOf(focus) ? focus
                                                                                  : nullptr;
    }
    static QString editorText(const QWidget *editor)
    {
        return editor->metaObject()->userProperty().read(editor).toString();
    }
    void standOn(const QModelIndex &index)
    {
        grid()->setFocus();
        grid()->scrollTo(index);
        grid()->setCurrentIndex(index);
    }
    void pressKey(QWidget *target, Qt::Key key)
    {
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }
    // Types a text into the cell as a user does: its first key opens the editor.
    void typeOver(const QModelIndex &index, const QString &text)
    {
        standOn(index);
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QWidget *editor = openEditor();
        ASSERT_NE(editor, nullptr) << fieldOf(index).toStdString();
        QTest::keyClicks(editor, text.mid(1));
        pressKey(editor, Qt::Key_Return);
    }
};

} // namespace

// An editor opened and left without typing, with Enter, with Tab or after a double
// click, leaves every value as it was: the price of 3,3333… opens whole and is not
// cut to 3,33 (which made the line 999,00).
TEST_F(LinesGridEditingTest, ACellOpenedAndLeftWithoutTypingChangesNothing)
{
    const QStringList before = lineState();
    const QList<QModelIndex> cells = editableCells();
    ASSERT_GE(cells.size(), 12);

    standOn(cell("NETTO_JEDN"));
    QTest::keyClick(grid(), Qt::Key_F2);
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_TRUE(editorText(openEditor()).startsWith(QStringLiteral("3,33333333")))
            << editorText(openEditor()).toStdString();
    pressKey(openEditor(), Qt::Key_Escape);

    for (const QModelIndex &index : cells) {
        const std::string field = fieldOf(index).toStdString();
        standOn(index);
        QTest::keyClick(grid(), Qt::Key_F2);
        ASSERT_NE(openEditor(), nullptr) << field;
        pressKey(openEditor(), Qt::Key_Return);
        EXPECT_EQ(lineState(), before) << field << " opened with F2, left with Enter";

        standOn(index);
        QTest::keyClick(grid(), Qt::Key_F2);
        ASSERT_NE(openEditor(), nullptr) << field;
        pressKey(openEditor(), Qt::Key_Tab);
        // Tab may open the next cell; Escape leaves that one as it is.
        if (QWidget *next = openEditor())
            pressKey(next, Qt::Key_Escape);
        EXPECT_EQ(lineState(), before) << field << " opened with F2, left with Tab";

        standOn(index);
        // A press and release, then the second press of the double click.
        const QPoint centre = grid()->visualRect(index).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, centre);
        ASSERT_NE(openEditor(), nullptr) << field;
        pressKey(openEditor(), Qt::Key_Return);
        EXPECT_EQ(lineState(), before) << field << " opened with a double click";
    }
    EXPECT_EQ(env.presenter().count(), 0);
}

// A key typed on a cell opens it with that key alone in place of its text, in the VAT
// cell as in every other; Enter takes it.
TEST_F(LinesGridEditingTest, AKeyTypedOnACellReplacesItsText)
{
    // What the cell shows afterwards; none where the line computes it again from the
    // net price (the gross cells on the net basis).
    const struct
    {
        const char *field;
        char key;
        const char *shows;
    } keys[] = {{"NAZWA", 'K', "K"},        {"PKWIU", '7', "7"},        {"ILOSC", '4', "4"},
                {"JM", 'm', "m"},           {"NETTO_JEDN", '7', "7,00"}, {"NETTO", '8', "8,00"},
                {"VAT", '8', "8"},          {"BRUTTO_JEDN", '9', nullptr}, {"BRUTTO", '9', nullptr},
                {"RABATPR", '5', "5"},      {"KLASA", 'A', "A"},         {"KRAJ", 'P', "P"},
                {"KODTARYFY", '9', "9"},    {"OPIS", 'x', "x"}};
    for (const auto &typed : keys) {
        const QModelIndex index = cell(typed.field);
        if (grid()->isColumnHidden(index.column()))
            continue;
        standOn(index);
        QTest::keyClick(grid(), typed.key);
        QWidget *editor = openEditor();
        ASSERT_NE(editor, nullptr) << typed.field;
        EXPECT_EQ(editorText(editor), QString(QLatin1Char(typed.key))) << typed.field;
        pressKey(editor, Qt::Key_Return);
        if (typed.shows) {
            EXPECT_EQ(index.data().toString(), QLatin1String(typed.shows)) << typed.field;
        }
    }
    EXPECT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();
}

// Text pasted over a cell's text takes its place, in the VAT cell as in every other.
TEST_F(LinesGridEditingTest, TextPastedIntoACellReplacesItsText)
{
    const struct
    {
        const char *field;
        const char *pasted;
        const char *shows;
    } pastes[] = {{"NAZWA", "Doradztwo podatkowe", "Doradztwo podatkowe"},
                  {"PKWIU", "69.20.2", "69.20.2"},
                  {"ILOSC", "12,5", "12,5"},
                  {"JM", "godz.", "godz."},
                  {"NETTO_JEDN", "1 234,50", "1234,50"},
                  {"VAT", "8 %", "8"},
                  {"RABATPR", "5%", "5"},
                  {"KLASA", "B2", "B2"},
                  {"KRAJ", "Polska", "Polska"},
                  {"KODTARYFY", "8471 30", "8471 30"},
                  {"OPIS", "Za grudzień", "Za grudzień"}};
    for (const auto &paste : pastes) {
        const QModelIndex index = cell(paste.field);
        if (grid()->isColumnHidden(index.column()))
            continue;
        const QString text = QString::fromUtf8(paste.pasted);
        QApplication::clipboard()->setText(text);
        standOn(index);
        QTest::keyClick(grid(), Qt::Key_F2);
        QWidget *editor = openEditor();
        ASSERT_NE(editor, nullptr) << paste.field;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editorText(editor), text) << paste.field;
        pressKey(editor, Qt::Key_Return);
        EXPECT_EQ(index.data().toString(), QString::fromUtf8(paste.shows)) << paste.field;
    }
    EXPECT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();
}

// A rate typed into the VAT cell of a line of 100,00 net at 23 % is taken when the
// program knows it and computed at once; any other text is refused in words, the line
// keeping its rate and the document its totals.
TEST_F(LinesGridEditingTest, TheVatCellTakesTheKnownRatesAndRefusesOtherTexts)
{
    typeIntoCell(0, "ILOSC", QStringLiteral("1"));
    typeIntoCell(0, "NETTO_JEDN", QStringLiteral("100"));
    const struct
    {
        const char *from;
        const char *typed;
        const char *rate; // nullptr: refused
        const char *vat;
    } cases[] = {{"23", "8", "8", "8,00"},       {"23", "5", "5", "5,00"},
                 {"8", "23%", "23", "23,00"},   {"23", "zw", "zw.", "0,00"},
                 {"23", "238", nullptr, nullptr}, {"23", "2323%", nullptr, nullptr},
                 {"23", "22", nullptr, nullptr}, {"23", "8x", nullptr, nullptr},
                 {"23", "abc", nullptr, nullptr}};
    const QModelIndex vat = cell("VAT");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeOver(vat, QLatin1String(c.from));
        ASSERT_EQ(vat.data().toString(), QLatin1String(c.from));
        const QStringList before = lineState();
        env.presenter().clear();

        typeOver(vat, QLatin1String(c.typed));

        if (c.rate) {
            EXPECT_EQ(env.presenter().count(), 0);
            EXPECT_EQ(vat.data().toString(), QLatin1String(c.rate));
            EXPECT_EQ(cell("KWOTAVAT").data().toString(), QLatin1String(c.vat));
            EXPECT_EQ(shown("ED_VAT"), QLatin1String(c.vat));
            continue;
        }
        ASSERT_EQ(env.presenter().count(), 1);
        EXPECT_EQ(env.presenter().last().icon, MessageIcon::Warning);
        EXPECT_TRUE(env.presenter().last().text.contains(
                QStringLiteral("„%1” nie jest stawką VAT").arg(QLatin1String(c.typed))))
                << env.presenter().last().text.toStdString();
        EXPECT_EQ(lineState(), before);
    }
}

// A stored bill of thirty lines loaded with "Popraw dokument" into a window started
// afresh: its last line, of the largest amount, is out of view at first, and reads
// whole once the grid is scrolled down to it.
TEST_F(IssuingWindowTest, TheLargestAmountOfALoadedBillReadsWholeWhenScrolledIntoView)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    for (int line = 1; line < 30; ++line)
        addLine(QStringLiteral("Usługa %1").arg(line), "1", "10");
    addLine(QStringLiteral("Linia produkcyjna"), "1", "9999999,99");
    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")), 30);

    openWindow(1);
    showPage(PageFaktury);
    clickRow(find<QTableView>("dbgrdFaktury0"), 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    QCoreApplication::processEvents();
    QTableView *grid = page->positionsGrid();
    ASSERT_EQ(grid->model()->rowCount(), 30);
    const int lastShown = grid->rowAt(grid->viewport()->height() - 1);
    ASSERT_TRUE(lastShown >= 0 && lastShown < 29) << "the last line in view: " << lastShown;

    grid->scrollToBottom();
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->rowAt(grid->viewport()->height() - 1), 29);
    const QStringList cut = cutLineValues(grid);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n  ")).toStdString();
}

// A quantity typed with five decimals and a price with seven in the bills
// edition: the cells take them as their columns keep them (four places)
// before the lines are computed, so that what the tab shows after "Zapisz"
// is what is stored, what "Popraw dokument" shows again and what the PDF
// prints; an unchanged save afterwards changes nothing stored.
TEST_F(IssuingWindowTest, LongDecimalsTypedIntoTheLinesAreShownStoredAndPrintedAlike)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("Usługa księgowa"), "1,23456", "10000,1234567");
    addLine(QStringLiteral("Maszyna"), "2,00005", "10000");
    QAbstractItemModel *grid = page->positionsGrid()->model();
    ASSERT_EQ(grid->rowCount(), 2);
    const auto shownCell = [grid](int row, const char *field) {
        return grid->index(row, positionColumnOf(QLatin1String(field))).data().toString();
    };
    // The lines and totals as the tab shows them.
    const auto screen = [&] {
        QStringList state;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (const char *field : {"ILOSC", "NETTO_JEDN", "NETTO", "BRUTTO"})
                state << QLatin1String(field) + QLatin1Char('=') + shownCell(row, field);
        }
        for (const char *total : {"ED_Netto", "ED_Brutto"})
            state << QLatin1String(total) + QLatin1Char('=') + shown(total);
        return state;
    };
    // The stored lines and totals, written as the tab writes them.
    const auto storedState = [&] {
        QStringList state;
        QSqlQuery lines(data.module()->mainDatabase());
        EXPECT_TRUE(lines.exec(QStringLiteral("SELECT ILOSC, NETTO_JEDN, NETTO, BRUTTO "
                                              "FROM WYST_POZYCJE ORDER BY LP")));
        while (lines.next()) {
            QString quantity = QString::number(lines.value(0).toDouble(), 'g', 15);
            quantity.replace(QLatin1Char('.'), QLatin1Char(','));
            state << QStringLiteral("ILOSC=") + quantity
                  << QStringLiteral("NETTO_JEDN=") + formatAmount(lines.value(1).toDouble(), 2)
                  << QStringLiteral("NETTO=") + formatAmount(lines.value(2).toDouble(), 2)
                  << QStringLiteral("BRUTTO=") + formatAmount(lines.value(3).toDouble(), 2);
        }
        QSqlQuery header(data.module()->mainDatabase());
        EXPECT_TRUE(header.exec(QStringLiteral("SELECT NETTO, BRUTTO FROM FAKTURY")) && header.next());
        state << QStringLiteral("ED_Netto=") + formatAmount(header.value(0).toDouble(), 2)
              << QStringLiteral("ED_Brutto=") + formatAmount(header.value(1).toDouble(), 2);
        return state;
    };
    // Every column of the stored rows, for the unchanged save.
    const auto storedRows = [&] {
        return ::storedRows(data.module()->mainDatabase(),
                            {"SELECT * FROM FAKTURY", "SELECT * FROM WYST_POZYCJE ORDER BY LP"});
    };
    // The quantity cells hold what the column keeps, rounded once from the typed text:
    // half of the last place goes up.
    EXPECT_EQ(shownCell(0, "ILOSC").toStdString(), "1,2346");
    EXPECT_EQ(shownCell(1, "ILOSC").toStdString(), "2,0001");
    const QStringList typed = screen();
    const auto text = [](const QStringList &list) {
        return list.join(QLatin1Char('\n')).toStdString();
    };

    press("btnZapisz");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")), 1)
            << env.presenter().last().text.toStdString();
    EXPECT_EQ(text(storedState()), text(typed));

    showPage(PageFaktury);
    clickRow(find<QTableView>("dbgrdFaktury0"), 0);
    clickTool("btnWczytajFakture");
    ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw);
    EXPECT_EQ(text(screen()), text(typed));

    // "PDF" saves the loaded bill unchanged before it prints it.
    const QStringList rows = storedRows();
    press("sbtnDrukujPDF");
    EXPECT_EQ(text(storedRows()), text(rows));
    const QStringList files =
            QDir(env.root()).entryList({QStringLiteral("Rachunek_*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString printed = pdfText(env.path(files.first())).simplified().remove(QLatin1Char(' '));
    for (const QString &entry : typed) {
        const QString value = entry.section(QLatin1Char('='), 1);
        EXPECT_TRUE(printed.contains(value)) << entry.toStdString() << "\n"
                                             << printed.toStdString();
    }
    // Each line's unit price stands right before its value.
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString priceThenValue = shownCell(row, "NETTO_JEDN") + shownCell(row, "BRUTTO");
        EXPECT_TRUE(printed.contains(priceThenValue)) << priceThenValue.toStdString() << "\n"
                                                      << printed.toStdString();
    }
    EXPECT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();
}

// The bill prints each line's unit price as the line states it, not its value over its
// quantity: a thousandth of a piece, a negative quantity, a half piece and no piece at
// all each keep their price.
TEST_F(IssuingWindowTest, TheBillPrintsTheUnitPriceOfEachLineAsTheLineStatesIt)
{
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    const struct
    {
        const char *name;
        const char *quantity;
        const char *price;
        const char *printedPrice;
        const char *printedValue;
    } lines[] = {{"Alfa", "0,001", "33,3333", "33,33", "0,03"},
                 {"Beta", "-2,5", "12,34567", "12,35", "-30,86"},
                 {"Gamma", "1,5", "7,12345", "7,12", "10,69"},
                 {"Delta", "0", "1000", "1000,00", "0,00"}};
    for (const auto &line : lines)
        addLine(QString::fromLatin1(line.name), line.quantity, line.price);
    press("sbtnDrukujPDF");
    const QStringList files =
            QDir(env.root()).entryList({QStringLiteral("Rachunek_*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString printed = pdfText(env.path(files.first())).simplified().remove(QLatin1Char(' '));
    for (const auto &line : lines) {
        // The line's name, then its quantity and unit, then the price right before the value.
        const QRegularExpression row(QRegularExpression::escape(QLatin1String(line.name))
                                     + QStringLiteral(".{0,20}?")
                                     + QRegularExpression::escape(QLatin1String(line.printedPrice)
                                                                  + QLatin1String(line.printedValue)));
        EXPECT_TRUE(row.match(printed).hasMatch()) << line.name << " " << line.printedPrice << "\n"
                                                   << printed.toStdString();
    }
    EXPECT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();
}

// A discount typed into a line's cell gives the unit price worked out from the exact
// amounts and rounded once, half away from zero: 10,00 less 0,0501 % is 9,99499 (9,99,
// not 10,00 by way of 9,9950); a surcharge of 0,0499 % makes 10,00499 of it (10,00); 12,50
// less 1 % is exactly half a grosz over 12,37 (12,38); 10,13 less 3,7 % is 9,76, and
// taking the discount off again gives back 9,76 / 0,963 = 10,13499… (10,13, not 10,14).
// The grid, the stored line and the bill show the same price and value.
TEST_F(IssuingWindowTest, ADiscountTypedIntoALineIsRoundedOnceOnScreenStoredAndPrinted)
{
    for (QAction *action : page->columnPopup()->actions()) {
        if (action->isVisible() && !action->isChecked())
            action->trigger();
    }
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    const struct
    {
        const char *name;
        const char *price;
        QStringList discounts;
        const char *expected;
    } lines[] = {{"Alfa", "10", {"0,0501"}, "9,99"},
                 {"Beta", "10", {"-0,0499"}, "10,00"},
                 {"Gamma", "12,5", {"1"}, "12,38"},
                 {"Delta", "10,13", {"3,7", "0"}, "10,13"}};
    QAbstractItemModel *grid = page->positionsGrid()->model();
    const auto shownCell = [grid](int row, const char *field) {
        return grid->index(row, positionColumnOf(QLatin1String(field))).data().toString();
    };
    for (const auto &line : lines) {
        addLine(QString::fromLatin1(line.name), "1", line.price);
        const int row = grid->rowCount() - 1;
        for (const QString &discount : line.discounts)
            typeIntoCell(row, "RABATPR", discount);
        EXPECT_EQ(shownCell(row, "NETTO_JEDN").toStdString(), line.expected) << line.name;
        EXPECT_EQ(shownCell(row, "NETTO").toStdString(), line.expected) << line.name;
    }
    // 9,99 + 10,00 + 12,38 + 10,13
    EXPECT_EQ(shown("ED_Netto").toStdString(), "42,50");

    press("sbtnDrukujPDF");
    QSqlQuery stored(data.module()->mainDatabase());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT NAZWA, NETTO_JEDN, NETTO FROM WYST_POZYCJE "
                                           "ORDER BY LP")));
    QStringList storedLines;
    while (stored.next())
        storedLines << QStringLiteral("%1 %2 %3").arg(stored.value(0).toString(),
                                                      formatAmount(stored.value(1).toDouble(), 4),
                                                      formatAmount(stored.value(2).toDouble(), 4));
    QStringList expectedLines;
    for (const auto &line : lines) {
        const QString amount = formatAmount(QString::fromLatin1(line.expected)
                                                    .replace(QLatin1Char(','), QLatin1Char('.'))
                                                    .toDouble(),
                                            4);
        expectedLines << QStringLiteral("%1 %2 %2").arg(QLatin1String(line.name), amount);
    }
    EXPECT_EQ(storedLines.join(QLatin1Char('\n')).toStdString(),
              expectedLines.join(QLatin1Char('\n')).toStdString());

    const QStringList files =
            QDir(env.root()).entryList({QStringLiteral("Rachunek_*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << QDir(env.root()).entryList().join(' ').toStdString();
    const QString printed = pdfText(env.path(files.first())).simplified().remove(QLatin1Char(' '));
    for (const auto &line : lines) {
        const QRegularExpression row(
                QRegularExpression::escape(QLatin1String(line.name)) + QStringLiteral(".{0,40}?")
                + QRegularExpression::escape(QLatin1String(line.expected)
                                             + QLatin1String(line.expected)));
        EXPECT_TRUE(row.match(printed).hasMatch()) << line.name << "\n" << printed.toStdString();
    }
    EXPECT_EQ(env.presenter().count(), 0) << env.presenter().last().text.toStdString();
}
