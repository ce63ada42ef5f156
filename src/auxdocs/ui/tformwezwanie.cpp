/*
 * Lets the user compose a payment reminder or demand to one buyer and preview it, print it, write
 * it as PDF or mail it. loadInvoices has to succeed first, because it fills m_demand, from which
 * the grid, the total and the letter are drawn. A change of the rate, a date or the interest box
 * leads to calculateInterest, which recomputes m_demand, rebuilds the rows and fits the columns
 * again. Both output and mail get their letter from createReport, which combines m_demand with the
 * current state of the widgets. Closing passes through done, which writes the letter kind and both
 * texts to the ini file once.
 */
#include "tformwezwanie.h"

#include "dialogparts.h"

#include <frame/ui/colors.h>
#include <frame/ui/screenfit.h>
#include <frame/ui/valuelinesdelegate.h>
#include <frame/ui/windowfocuscolours.h>
#include <auxdocs/repwezwanie.h>
#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/imailservice.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/mailsendreport.h>
#include <frame/mailservicesenderdata.h>
#include <frame/ui/tformmailservicesend.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QFontMetrics>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// Read in loadInvoices and written in saveIni; with another name the texts users have already
// stored would no longer be found.
const QString s_section = QStringLiteral("Wezwanie");
const QString s_demandDefault = QStringLiteral(
    "W razie stwierdzenia braku wpłaty w określonym powyżej terminie - sprawa zostanie "
    "skierowana na drogę postępowania sądowego, a następnie egzekucyjnego, co narazi Państwa "
    "na dodatkowe koszty.");

// The order counts: the header labels and the cells array in showRows are listed in it, and
// showRows tests ranges, right-aligning from ColNet on and setting bold from ColRemaining on. A
// new column has to fit both ranges and both lists.
enum Column { ColNumber, ColDate, ColNet, ColGross, ColRemaining, ColInterest, ColumnCount };

// A letter text in one ini value: line breaks as "\n", a backslash doubled.
QString toIni(const QString &text)
{
    QString stored = text;
    // Backslashes are doubled before line breaks are replaced. The other way round, the backslash
    // written for a line break would be doubled as well, and fromIni would return a backslash and
    // the letter n instead of the break.
    stored.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    stored.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return stored;
}

// Undoes toIni in one pass from left to right, so that a doubled backslash is used up as a pair
// before the character after it is looked at. Stored C:\\new therefore gives C:\new, with the
// letter n kept, while a\nb gives two lines.
QString fromIni(const QString &stored)
{
    QString text;
    for (int i = 0; i < stored.size(); ++i) {
        // A backslash as the very last character has no partner and is copied as it stands; the
        // size test also keeps the read of the next character inside the string.
        if (stored.at(i) == QLatin1Char('\\') && i + 1 < stored.size()) {
            const QChar next = stored.at(++i);
            // Only n stands for something else; after a backslash any other character yields
            // itself, so \x gives x.
            text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            text += stored.at(i);
        }
    }
    return text;
}

} // namespace

// Builds the widgets and connects them, leaving the grid without rows until loadInvoices. The ini
// file, configuration and mail service are kept as plain pointers, are not deleted here and may be
// null, since each use tests them first; when given, they have to outlive the window.
TFormWezwanie::TFormWezwanie(QWidget *owner, const QString &place, IIniFile *iniFile,
                             IConfiguration *configuration, IMailService *mailService)
    : QDialog(owner)
    , m_place(place)
    , m_ini(iniFile)
    , m_configuration(configuration)
    , m_mailService(mailService)
{
    setObjectName(QStringLiteral("TFormWezwanie"));
    WindowFocusColours::watch(this, getColors());
    setWindowTitle(QStringLiteral("Wezwanie do zapłaty"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(574, 586);
    // Whole on a screen smaller than the designed size, the frame's height included.
    new ScreenFit(this);
    QFont bold = font();
    bold.setBold(true);

    auto *basic = new QGroupBox(QStringLiteral(" Treść podstawowa "), this);
    auto *basicLayout = new QGridLayout(basic);
    m_creditor = new QLabel(basic);
    m_creditor->setObjectName(QStringLiteral("lblWierzyciel"));
    m_creditor->setFont(bold);
    m_debtor = new QLabel(basic);
    m_debtor->setObjectName(QStringLiteral("lblDluznik"));
    m_debtor->setFont(bold);
    basicLayout->addWidget(new QLabel(QStringLiteral("Wierzyciel"), basic), 0, 0);
    basicLayout->addWidget(m_creditor, 0, 1);
    basicLayout->addWidget(new QLabel(QStringLiteral("Dłużnik"), basic), 1, 0);
    basicLayout->addWidget(m_debtor, 1, 1);
    m_grid = new QTableWidget(0, ColumnCount, basic);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Numer faktury"),
                                       QStringLiteral("Data wystawienia"),
                                       QStringLiteral("Netto"), QStringLiteral("Brutto"),
                                       QStringLiteral("Pozostało"), QStringLiteral("Odsetki")});
    m_grid->verticalHeader()->hide();
    QFont boldHeader = m_grid->horizontalHeader()->font();
    boldHeader.setBold(true);
    // The header items exist only once setHorizontalHeaderLabels has run, so fonts and alignment
    // are set after it.
    for (int column : {int(ColRemaining), int(ColInterest)})
        m_grid->horizontalHeaderItem(column)->setFont(boldHeader);
    // A title wider than its column goes on to a second line; a number or an amount
    // wider than its column on to further lines, never cut.
    for (int column = 0; column < ColumnCount; ++column)
        m_grid->horizontalHeaderItem(column)->setData(
                Qt::TextAlignmentRole, int(Qt::AlignCenter | Qt::TextWordWrap));
    m_grid->setItemDelegate(new ValueLinesDelegate(m_grid));
    m_grid->setWordWrap(true);
    // The user cannot drag the columns; their widths come from fitColumns alone.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    basicLayout->addWidget(m_grid, 2, 0, 1, 2);
    m_deadline = datePicker("DataPlatnosci", basic);
    m_total = new QLineEdit(basic);
    m_total->setObjectName(QStringLiteral("edtRazem"));
    m_total->setReadOnly(true);
    m_total->setFont(bold);
    basicLayout->addWidget(new QLabel(QStringLiteral("Termin uregulowania płatności"), basic), 3,
                           0);
    basicLayout->addWidget(m_deadline, 3, 1);
    basicLayout->addWidget(new QLabel(QStringLiteral("RAZEM"), basic), 4, 0);
    basicLayout->addWidget(m_total, 4, 1);

    auto *info = new QGroupBox(QStringLiteral(" Informacje "), this);
    auto *infoLayout = new QGridLayout(info);
    m_final = new QCheckBox(QStringLiteral("Ostateczne wezwanie"), info);
    m_final->setObjectName(QStringLiteral("checkFinal"));
    m_copies = new QComboBox(info);
    m_copies->setObjectName(QStringLiteral("ComboBox1"));
    for (int copies = 1; copies <= 6; ++copies)
        m_copies->addItem(QString::number(copies));
    m_showInterest = new QCheckBox(QStringLiteral("Informacje o odsetkach na wydruku"), info);
    m_showInterest->setObjectName(QStringLiteral("checkShowInterest"));
    m_rate = new QLineEdit(QStringLiteral("0"), info);
    m_rate->setObjectName(QStringLiteral("edtOdsetkiProcent"));
    m_until = datePicker("DataDo", info);
    infoLayout->addWidget(m_final, 0, 0, 1, 3);
    infoLayout->addWidget(new QLabel(QStringLiteral("Ilość drukowanych kopii:"), info), 1, 0);
    infoLayout->addWidget(m_copies, 1, 1);
    infoLayout->addWidget(m_showInterest, 2, 0, 1, 3);
    infoLayout->addWidget(new QLabel(QStringLiteral("Odsetki "), info), 3, 0);
    infoLayout->addWidget(m_rate, 3, 1);
    infoLayout->addWidget(new QLabel(QStringLiteral("% w skali roku"), info), 3, 2);
    infoLayout->addWidget(new QLabel(QStringLiteral("Liczone do dnia"), info), 4, 0);
    infoLayout->addWidget(m_until, 4, 1, 1, 2);

    auto *kindGroup = new QGroupBox(QStringLiteral(" Rodzaj dokumentu "), this);
    auto *kindLayout = new QVBoxLayout(kindGroup);
    m_kind = new QTabWidget(kindGroup);
    m_kind->setObjectName(QStringLiteral("PageControl1"));
    m_reminderText = new QPlainTextEdit;
    m_reminderText->setObjectName(QStringLiteral("MemoPrzypomnienie"));
    m_demandText = new QPlainTextEdit;
    m_demandText->setObjectName(QStringLiteral("MemoWezwanie"));
    // The order of the tabs is part of the stored data: index 0 is the reminder and 1 the demand.
    // The index is kept in the ini file, handed to the letter as its kind and used by mail to
    // choose the sender data.
    m_kind->addTab(m_reminderText, QStringLiteral("Przypomnienie"));
    m_kind->addTab(m_demandText, QStringLiteral("Wezwanie do zapłaty"));
    // Both tab captions whole, never behind scroll arrows.
    m_kind->tabBar()->setElideMode(Qt::ElideNone);
    m_kind->setMinimumWidth(m_kind->tabBar()->sizeHint().width() + 16);
    kindLayout->addWidget(m_kind);

    const auto button = [this](const char *name, const QString &text) {
        return dialogButton(name, text, this);
    };
    QPushButton *preview = button("btnPodglad", QStringLiteral("Podgląd"));
    QPushButton *print = button("btnDruk", QStringLiteral("Druk"));
    QPushButton *pdf = button("btnPDF", QStringLiteral("PDF"));
    QPushButton *email = button("btnEmail", QStringLiteral("E - mail"));
    QPushButton *close = button("btnAnuluj", QStringLiteral("Anuluj"));
    close->setToolTip(QStringLiteral("Zamknij"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *push : {preview, print, pdf, email, close})
        buttons->addWidget(push);

    auto *middle = new QHBoxLayout;
    middle->addWidget(info, 2);
    middle->addWidget(kindGroup, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic, 1);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // clicked comes from the user only, not from setChecked, so code that changes the box has to
    // call showInterestClicked itself, as loadInvoices does to set the first state.
    connect(m_showInterest, &QCheckBox::clicked, this, &TFormWezwanie::showInterestClicked);
    connect(m_rate, &QLineEdit::textEdited, this, &TFormWezwanie::rateEdited);
    connect(m_until, &QDateEdit::dateChanged, this, &TFormWezwanie::calculateInterest);
    connect(m_deadline, &QDateEdit::dateChanged, this, &TFormWezwanie::calculateInterest);
    // The number is the mode handed on to the letter's prepare: 0 for preview, 1 for print, 2 for
    // PDF.
    connect(preview, &QPushButton::clicked, this, [this] { output(0); });
    connect(print, &QPushButton::clicked, this, [this] { output(1); });
    connect(pdf, &QPushButton::clicked, this, [this] { output(2); });
    connect(email, &QPushButton::clicked, this, &TFormWezwanie::mail);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The grid is not visible yet, so this gives the columns their full widths without narrowing;
    // showEvent fits them to the real room.
    fitColumns();
}

TFormWezwanie::~TFormWezwanie() = default;

// The font a cell is drawn in: its own (the bold amounts) or the grid's.
QFont TFormWezwanie::cellFont(const QTableWidgetItem *item) const
{
    const QVariant font = item->data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : m_grid->font();
}

// The designed widths: at least 80, never narrower than the whole title; the remaining
// amount takes the interest's room while the interest is not shown.
QList<int> TFormWezwanie::designWidths() const
{
    QList<int> widths;
    for (int column = 0; column < ColumnCount; ++column) {
        const QTableWidgetItem *title = m_grid->horizontalHeaderItem(column);
        const QFontMetrics metrics(title->font());
        // The 16 pixels are room around the title. A title 50 wide gives 66 and is raised to 80;
        // one 100 wide gives 116.
        widths << qMax(80, metrics.horizontalAdvance(title->text()) + 16);
    }
    if (!m_showInterest->isChecked())
        widths[ColRemaining] = qMax(widths.at(ColRemaining), 160);
    return widths;
}

// The window grows to show every column whole, as far as its screen allows.
void TFormWezwanie::growToValues()
{
    const QList<int> design = designWidths();
    // The delegate's margin on both sides and one spare pixel. fitColumns uses the same sum; if
    // the two differed, a window grown here could still end up with wrapped values.
    const int margins = 2 * ValueLinesDelegate::textMargin(m_grid) + 1;
    int wanted = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        int width = design.at(column);
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            if (const QTableWidgetItem *item = m_grid->item(row, column))
                width = std::max(width, int(std::ceil(QFontMetricsF(cellFont(item))
                                                              .horizontalAdvance(item->text())))
                                                + margins);
        }
        wanted += width;
    }
    // What the window needs beside the columns: layout margins, frames and a scroll bar if there
    // is one. With a window of 574 and a viewport of 520 this is 54, so columns wanting 600 ask
    // for a window of 654. The height is passed on unchanged.
    const int chrome = width() - m_grid->viewport()->width();
    growWithinScreen(this, QSize(chrome + wanted, height()));
}

// The columns at the width of their whole values and titles. Where the grid is narrower
// than that, the titles go on to two lines first, then the document number on to further
// lines after its separators, then the dates and amounts; a value is never cut.
void TFormWezwanie::fitColumns()
{
    // resizeEvent calls this method too, so a resize set off by the changes below would start it
    // again halfway through; the flag turns such a nested call into nothing.
    if (m_fitting)
        return;
    m_fitting = true;
    const int margins = 2 * ValueLinesDelegate::textMargin(m_grid) + 1;
    const QList<int> design = designWidths();
    QList<int> widths(ColumnCount, 0);
    // Three lower limits for each column: the title on two lines, the widest value on one line,
    // and the widest value when it may be broken on to further lines. The last two stay 0 while
    // the grid has no rows.
    QList<int> titleFloor(ColumnCount, 0);
    QList<int> wholeFloor(ColumnCount, 0);
    QList<int> narrowest(ColumnCount, 0);
    for (int column = 0; column < ColumnCount; ++column) {
        const QTableWidgetItem *title = m_grid->horizontalHeaderItem(column);
        const QFontMetrics titleMetrics(title->font());
        // The narrowest split of the title's words into two lines.
        const QStringList words = title->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Starts from the whole title, which is the result for a title of one word, as the loop
        // then has no split to try. For two words 30 and 80 wide the only split gives 80.
        int twoLines = titleMetrics.horizontalAdvance(title->text());
        for (qsizetype split = 1; split < words.size(); ++split)
            twoLines = std::min(
                    twoLines,
                    std::max(titleMetrics.horizontalAdvance(words.mid(0, split).join(QLatin1Char(' '))),
                             titleMetrics.horizontalAdvance(words.mid(split).join(QLatin1Char(' ')))));
        titleFloor[column] = twoLines + 16;
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            const QTableWidgetItem *item = m_grid->item(row, column);
            if (!item)
                continue;
            const QFontMetricsF metrics(cellFont(item));
            wholeFloor[column] = std::max(
                    wholeFloor.at(column),
                    int(std::ceil(metrics.horizontalAdvance(item->text()))) + margins);
            narrowest[column] = std::max(
                    narrowest.at(column),
                    int(std::ceil(ValueLinesDelegate::narrowestWidth(item->text(), metrics)))
                            + margins);
        }
        // Every column starts at its comfortable width; the steps below only take width away, and
        // only when the sum exceeds the viewport.
        widths[column] = std::max(design.at(column), wholeFloor.at(column));
    }
    const auto total = [&] {
        int sum = 0;
        for (int column = 0; column < ColumnCount; ++column)
            sum += m_grid->isColumnHidden(column) ? 0 : widths.at(column);
        return sum;
    };
    const int room = m_grid->viewport()->width();
    // Narrows the columns towards their floors, in proportion to what each can give.
    const auto giveWay = [&](std::initializer_list<int> columns, const QList<int> &floors) {
        // With 50 pixels too many and two columns able to give 60 and 40, the share is 0.5 and
        // they give 30 and 20. Rounding up makes sure the excess is covered, and as the share is
        // at most 1 no column falls below its floor.
        const int excess = total() - room;
        int slack = 0;
        for (int column : columns)
            slack += m_grid->isColumnHidden(column) ? 0 : std::max(0, widths.at(column) - floors.at(column));
        // Leaves when everything fits or nothing can be given; this also keeps a slack of 0 out of
        // the division below.
        if (excess <= 0 || slack <= 0)
            return;
        const double share = std::min(1.0, double(excess) / double(slack));
        for (int column : columns) {
            const int give = std::max(0, widths.at(column) - floors.at(column));
            widths[column] -= int(std::ceil(give * share));
        }
    };
    // Before the window is shown the viewport's width is not the final one, and narrowing to it
    // would wrap titles and values for no reason.
    if (m_grid->isVisible() && room > 0) {
        QList<int> titlesGo(ColumnCount, 0);
        QList<int> linesGo(ColumnCount, 0);
        for (int column = 0; column < ColumnCount; ++column) {
            // The first floor lets titles wrap but keeps values on one line; the second lets
            // values wrap too. Both respect the title on two lines, so no title needs a third.
            titlesGo[column] = std::max(titleFloor.at(column), wholeFloor.at(column));
            linesGo[column] = std::max(titleFloor.at(column), narrowest.at(column));
        }
        const std::initializer_list<int> all = {ColNumber, ColDate, ColNet, ColGross,
                                                ColRemaining, ColInterest};
        // Each call acts only on what the one before left over. With 100 pixels too many, the
        // titles may yield 60, the document number 30, and only the last 10 are spread over all
        // columns, where dates and amounts can start to wrap.
        giveWay(all, titlesGo);
        giveWay({ColNumber}, linesGo);
        giveWay(all, linesGo);
    }
    bool twoLineTitles = false;
    for (int column = 0; column < ColumnCount; ++column) {
        m_grid->setColumnWidth(column, widths.at(column));
        const QTableWidgetItem *title = m_grid->horizontalHeaderItem(column);
        // The same 16 pixels as in designWidths, so a column at its designed width counts as
        // having room for its title on one line. Hidden columns are left out, or a title nobody
        // sees could double the header's height.
        if (!m_grid->isColumnHidden(column)
            && QFontMetrics(title->font()).horizontalAdvance(title->text()) + 16 > widths.at(column))
            twoLineTitles = true;
    }
    QHeaderView *header = m_grid->horizontalHeader();
    if (twoLineTitles)
        header->setFixedHeight(2 * header->fontMetrics().height() + 8);
    else
        header->setFixedHeight(header->sizeHint().height());
    // Has to come after the widths are set, because the number of lines in a cell, and so the
    // row's height, depends on the width of its column.
    m_grid->resizeRowsToContents();
    m_fitting = false;
}

// Only now does the viewport have its real size. The window grows first, and where the screen
// stops it, fitColumns narrows the columns to the room that was reached.
void TFormWezwanie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    growToValues();
    fitColumns();
}

void TFormWezwanie::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

// Loads the demand before anything else, since the buyer and seller read below come from it. When
// loading fails the widgets stay untouched and the caller gets false.
bool TFormWezwanie::loadInvoices(const QList<DemandSource> &documents)
{
    if (!m_demand.load(documents, currentDate()))
        return false;
    // Edition type 1 words the window for bills instead of invoices and shows one value column,
    // hiding the gross one. Without a configuration the invoice wording is used.
    const bool bills = m_configuration && m_configuration->editionType() == 1;
    QString reminderDefault = QStringLiteral(
        "Przypominamy o zaległych fakturach. Prosimy o jak najszybszą wpłatę.");
    if (bills) {
        m_grid->horizontalHeaderItem(ColNumber)->setText(QStringLiteral("Numer rachunku"));
        m_grid->horizontalHeaderItem(ColNet)->setText(QStringLiteral("Wartość"));
        m_grid->setColumnHidden(ColGross, true);
        reminderDefault = QStringLiteral(
            "Przypominamy o zaległych rachunkach. Prosimy o jak najszybszą wpłatę.");
    }
    if (m_ini) {
        // The default is encoded like a stored text because fromIni decodes whichever of the two
        // comes back.
        m_reminderText->setPlainText(
            fromIni(m_ini->getString(s_section, QStringLiteral("Memo1"), toIni(reminderDefault))));
        m_demandText->setPlainText(
            fromIni(m_ini->getString(s_section, QStringLiteral("Memo2"), toIni(s_demandDefault))));
        // A stored index outside the two tabs is pulled to the nearer one, 5 to 1 and -1 to 0;
        // with nothing stored the demand is chosen.
        m_kind->setCurrentIndex(qBound(0, m_ini->getInt(s_section, QStringLiteral("Rodzaj"), 1), 1));
    } else {
        m_reminderText->setPlainText(reminderDefault);
        m_demandText->setPlainText(s_demandDefault);
        m_kind->setCurrentIndex(1);
    }
    m_debtor->setText(m_demand.buyer()->getCompany());
    m_creditor->setText(m_demand.seller()->getCompany());
    {
        // Changing either date would emit dateChanged and run calculateInterest while the window
        // is still being filled. The blockers end with this scope, so later changes by the user do
        // recalculate.
        const QSignalBlocker blockDeadline(m_deadline);
        const QSignalBlocker blockUntil(m_until);
        m_deadline->setDate(currentDate().addDays(7));
        m_until->setDate(currentDate());
    }
    // Sets the interest column's visibility and makes the first calculation, which also fills the
    // grid and the total.
    showInterestClicked();
    return true;
}

void TFormWezwanie::showInterestClicked()
{
    const bool shown = m_showInterest->isChecked();
    // The column is hidden or shown before the calculation, because the refit at its end leaves
    // hidden columns out of the sum and gives the remaining amount more room when interest is off.
    m_grid->setColumnHidden(ColInterest, !shown);
    calculateInterest();
}

void TFormWezwanie::rateEdited()
{
    const QString cleaned = sanitizeNumber(m_rate->text(), true);
    // The text is put back only if cleaning changed it, since setText moves the cursor to the end
    // and would disturb typing in the middle of the number.
    if (cleaned != m_rate->text()) {
        const QSignalBlocker blocker(m_rate);
        m_rate->setText(cleaned);
    }
    calculateInterest();
}

// Takes the rate, the end date and the interest box from the window, has m_demand recompute its
// invoices, and then shows rows and total from the result. The order matters, as both are read
// back from m_demand. An exception is logged and goes no further, so an edit in a field cannot
// bring the window down.
void TFormWezwanie::calculateInterest()
{
    try {
        double rate = 0;
        parseAmountText(sanitizeNumber(m_rate->text(), true), &rate);
        m_demand.calculate(rate, m_until->date(), m_showInterest->isChecked());
        showRows();
        showWhole(m_total, formatAmount(m_demand.total(), 2));
    } catch (const std::exception &e) {
        getLogging().error(
            QStringLiteral("BrindelCode\\forms\\Wezwanie TFormWezwanie::calculateInterest ")
            + QString::fromUtf8(e.what()));
    }
}

// Makes new items for every cell on each calculation; the table owns them and deletes the ones
// they replace. Font and alignment therefore have to be set here every time.
void TFormWezwanie::showRows()
{
    const QList<DemandInvoice> &invoices = m_demand.invoices();
    m_grid->setRowCount(invoices.size());
    for (int row = 0; row < invoices.size(); ++row) {
        const DemandInvoice &invoice = invoices.at(row);
        const QString cells[ColumnCount] = {
            invoice.number,
            invoice.issueDate.toString(QStringLiteral("yyyy-MM-dd")),
            formatAmount(invoice.net, 2),
            formatAmount(invoice.gross, 2),
            invoice.remaining ? formatAmount(*invoice.remaining, 2) : QString(),
            formatAmount(invoice.interest, 2)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column >= ColNet)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column >= ColRemaining) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            m_grid->setItem(row, column, item);
        }
    }
    // A number or an amount cut reads as another one: the window grows to the widest.
    if (isVisible())
        growToValues();
    fitColumns();
}

// Takes the text of the selected tab only, and the rate as typed rather than as a number. The
// total and the invoices are those of the last calculateInterest, which the edit handlers keep in
// step with the fields.
repWezwanie *TFormWezwanie::createReport() const
{
    const int kind = m_kind->currentIndex();
    const QString text =
        kind == 0 ? m_reminderText->toPlainText() : m_demandText->toPlainText();
    return new repWezwanie(m_demand.seller(), m_demand.buyer(), m_showInterest->isChecked(),
                           m_final->isChecked(), m_place, formatAmount(m_demand.total(), 2),
                           m_demand.currency(), m_rate->text(), kind, text,
                           m_deadline->date(), m_demand.invoices());
}

void TFormWezwanie::output(int mode)
{
    try {
        // A new letter is made for each request, so edits since the last one are included, and it
        // is freed on every way out, an exception among them.
        std::unique_ptr<repWezwanie> letter(createReport());
        letter->prepare(mode);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\Wezwanie TFormWezwanie::output ")
                           + QString::fromUtf8(e.what()));
    }
}

void TFormWezwanie::mail()
{
    try {
        MailServiceSenderData sender;
        // The sender data differ by letter: 2 is asked for with the reminder, 3 with the demand.
        m_demand.seller()->fillMailSenderData(sender, m_kind->currentIndex() == 0 ? 2 : 3);
        const QString address = m_demand.buyer()->getEmail2();
        // Nothing is sent unless a dialog has been set with setMailDialog and returns true.
        if (!m_mailDialog || !m_mailDialog(sender, false, address))
            return;
        auto progress = std::make_unique<TFormMailServiceSend>(this);
        progress->show();
        // Created after the dialog, and owned here: sendReport gets a plain pointer and the letter
        // is deleted when this block ends.
        std::unique_ptr<repWezwanie> letter(createReport());
        MailSendReport report;
        if (m_mailService) {
            report.record(*m_mailService,
                          m_mailService->sendReport(letter.get(), address,
                                                    m_demand.buyer()->getIdent(), true),
                          QString());
            m_mailService->disconnect();
        }
        progress->hide();
        report.show();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\Wezwanie TFormWezwanie::mail ")
                           + QString::fromUtf8(e.what()));
    }
}

// Writes the keys loadInvoices reads, the texts through toIni so that line breaks survive in a
// single value. A failure is logged and held back, so that done can still close the window.
void TFormWezwanie::saveIni()
{
    if (!m_ini)
        return;
    try {
        m_ini->setInt(s_section, QStringLiteral("Rodzaj"), m_kind->currentIndex());
        m_ini->setString(s_section, QStringLiteral("Memo1"), toIni(m_reminderText->toPlainText()));
        m_ini->setString(s_section, QStringLiteral("Memo2"), toIni(m_demandText->toPlainText()));
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\Wezwanie TFormWezwanie::FormClose ")
                           + QString::fromUtf8(e.what()));
    }
}

void TFormWezwanie::done(int result)
{
    // Cancel, Escape and the window's frame all end here by way of reject. The flag keeps a second
    // call from writing the ini file again.
    if (!m_closed) {
        m_closed = true;
        saveIni();
    }
    QDialog::done(result);
}
