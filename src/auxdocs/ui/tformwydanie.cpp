/*
 * Lets the user choose which goods of an invoice are issued and puts out the document for them.
 * readGoodsIssueSource fetches the invoice's header data; showGoodsIssueWindow loads both parties
 * from it, prepares an empty line store and runs the window. The lines are loaded into m_document
 * when the window is first shown; fillGrid copies them to the grid and lineTicked writes the ticks
 * back under the same row index. outputDocument moves the fields into m_document before preparing
 * it, and done stores the settings once on closing.
 */
#include "tformwydanie.h"

#include "dialogparts.h"

#include <auxdocs/printouthelpers.h>
#include <auxdocs/wydanie.h>
#include <documents/currency.h>
#include <documents/documentitemsdb.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/memoryrowstore.h>
#include <documents/rowstore.h>
#include <documents/signature.h>
#include <frame/amounts.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/settings.h>
#include <frame/ui/colors.h>
#include <frame/ui/windowfocuscolours.h>
#include <frame/ui/screenfit.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString s_notesKey = QStringLiteral("WzNotes");
// These two captions also serve as state: showAllLines compares the button's text with s_showAll
// to know which way to switch, so the button should get its text from these constants only.
const QString s_showAll = QStringLiteral("Pokaż wszystkie towary");
const QString s_hideIssued = QStringLiteral("Ukryj wydane towary");
constexpr int s_tickColumn = 4;

// 2.5 -> "2,5", 10 -> "10".
QString quantityText(double value)
{
    // Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 appears as 0,3. A
    // value of 1e15 or more would come out in exponent form.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Builds the window and the document behind it, but loads no lines; that waits for showEvent. The
// sign, items, buyer and seller are passed to the document as plain pointers and are not freed by
// the window, so the caller keeps them alive until it is gone. Settings and ini may be null, in
// which case defaults apply and nothing is stored.
TFormWydanie::TFormWydanie(QWidget *owner, const QDate &invoiceDate, const QString &invoiceNumber,
                           signature *sign, IdocumentItems *items, Purchaser *buyer,
                           Vendor *seller, ISettings *settings, IIniFile *ini, int edition)
    : QDialog(owner)
    , m_settings(settings)
    , m_ini(ini)
{
    setObjectName(QStringLiteral("FormWydanie"));
    setWindowTitle(QStringLiteral("Specyfikacja towarowa"));
    WindowFocusColours::watch(this, getColors());

    edtNumer = new QLineEdit(invoiceNumber, this);
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    edtNumer->setReadOnly(true);
    showWhole(edtNumer, invoiceNumber);
    cbbNaglowek = new QComboBox(this);
    cbbNaglowek->setObjectName(QStringLiteral("cbbNaglowek"));
    // The listed headings are suggestions; whatever is typed here goes to the document as its
    // heading.
    cbbNaglowek->setEditable(true);
    cbbNaglowek->addItems({QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)"),
                           QStringLiteral("WW (WYDANIE WEWNĘTRZNE)"),
                           QStringLiteral("WZ (WYDANIE ZEWNĘTRZNE)"),
                           QStringLiteral("Dokument zbiorczy")});
    dtDataDoFaktury = datePicker("dtDataDoFaktury", this);
    edtFirmaNabywcy = new QLineEdit(this);
    edtFirmaNabywcy->setObjectName(QStringLiteral("edtFirmaNabywcy"));
    edtFirmaNabywcy->setReadOnly(true);
    checkCeny = new QCheckBox(QStringLiteral("Ceny na wydruku"), this);
    checkCeny->setObjectName(QStringLiteral("checkCeny"));
    lblWybraneTowary = new QLabel(QStringLiteral("Niektóre towary zostały już wydane"), this);
    lblWybraneTowary->setObjectName(QStringLiteral("lblWybraneTowary"));
    QFont bold = lblWybraneTowary->font();
    bold.setBold(true);
    lblWybraneTowary->setFont(bold);
    lblWybraneTowary->hide();
    btnPokazTowary = dialogButton("btnPokazTowary", s_showAll, this);
    btnPokazTowary->hide();
    btnZaznacz = dialogButton("btnZaznacz", QStringLiteral("Zaznacz wszystkie"), this);
    btnOdznacz = dialogButton("btnOdznacz", QStringLiteral("Odznacz wszystkie"), this);
    dbgrdPozycjeWydanie = new QTableWidget(0, 5, this);
    dbgrdPozycjeWydanie->setObjectName(QStringLiteral("dbgrdPozycjeWydanie"));
    dbgrdPozycjeWydanie->setHorizontalHeaderLabels(
        {QStringLiteral("Pozycja"), QStringLiteral("Nazwa towaru"), QStringLiteral("Miara"),
         QStringLiteral("Ilość"), QStringLiteral("Wydaj")});
    dbgrdPozycjeWydanie->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgrdPozycjeWydanie->verticalHeader()->hide();
    // Stops text editing only. The boxes in the last column still react to a click, because that
    // depends on the cell's checkable flag.
    dbgrdPozycjeWydanie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdPozycjeWydanie->setSelectionBehavior(QAbstractItemView::SelectRows);
    checkBoxUwagi = new QCheckBox(this);
    checkBoxUwagi->setObjectName(QStringLiteral("checkBoxUwagi"));
    edtUwagi = new QPlainTextEdit(this);
    edtUwagi->setObjectName(QStringLiteral("edtUwagi"));
    edtUwagi->setLineWrapMode(QPlainTextEdit::NoWrap);
    edtUwagi->setEnabled(false);
    btnPodglad = dialogButton("btnPodglad", QStringLiteral("Podgląd"), this);
    btnDrukuj = dialogButton("btnDrukuj", QStringLiteral("Druk"), this);
    btnPDF = dialogButton("btnPDF", QStringLiteral("PDF"), this);
    btnAnuluj = dialogButton("btnAnuluj", QStringLiteral("Anuluj"), this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Numer Faktury"), edtNumer);
    fields->addRow(QStringLiteral("Nagłówek"), cbbNaglowek);
    fields->addRow(QStringLiteral("Data wydania"), dtDataDoFaktury);
    fields->addRow(QStringLiteral("Nabywca"), edtFirmaNabywcy);
    fields->addRow(QString(), checkCeny);
    auto *tickRow = new QHBoxLayout;
    tickRow->addWidget(lblWybraneTowary);
    tickRow->addStretch();
    tickRow->addWidget(btnPokazTowary);
    tickRow->addWidget(btnZaznacz);
    tickRow->addWidget(btnOdznacz);
    auto *remarks = new QGroupBox(QStringLiteral("    Uwagi "), this);
    auto *remarksLayout = new QVBoxLayout(remarks);
    remarksLayout->addWidget(checkBoxUwagi);
    remarksLayout->addWidget(edtUwagi);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnPodglad, btnDrukuj, btnPDF, btnAnuluj})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tickRow);
    layout->addWidget(dbgrdPozycjeWydanie, 1);
    layout->addWidget(remarks);
    layout->addLayout(buttons);
    resize(620, 560);
    // Whole on a screen smaller than the designed size.
    new ScreenFit(this);

    // The heading given here is provisional: the stored settings, or the edition's default without
    // an ini file, may replace it just below, and the widgets are then filled from the document.
    m_document = std::make_unique<wydanie>(invoiceNumber, invoiceDate, currentDate(), QString(),
                                           cbbNaglowek->currentText(), 0, items, seller, buyer,
                                           sign, false, QString());
    if (m_ini)
        m_document->loadSettings(*m_ini, edition);
    else
        m_document->setHeaderText(wydanie::defaultHeaderText(edition));
    dtDataDoFaktury->setDate(currentDate());
    edtFirmaNabywcy->setText(buyer ? buyer->getCompany() : QString());
    cbbNaglowek->setCurrentText(m_document->getHeaderText());
    checkCeny->setChecked(m_document->getPrintPrices());
    if (m_settings) {
        const auto [ticked, text] = m_settings->get(s_notesKey);
        checkBoxUwagi->setChecked(ticked);
        edtUwagi->setPlainText(text);
    }
    // Set by hand because the toggled signal is connected only afterwards, so restoring the tick
    // above has not reached the edit field.
    edtUwagi->setEnabled(checkBoxUwagi->isChecked());

    connect(checkBoxUwagi, &QCheckBox::toggled, edtUwagi, &QWidget::setEnabled);
    connect(btnPokazTowary, &QPushButton::clicked, this, &TFormWydanie::showAllLines);
    connect(btnZaznacz, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(btnOdznacz, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(btnPodglad, &QPushButton::clicked, this, [this] { outputDocument(0); });
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { outputDocument(1); });
    connect(btnPDF, &QPushButton::clicked, this, [this] { outputDocument(2); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgrdPozycjeWydanie, &QTableWidget::cellChanged, this, &TFormWydanie::lineTicked);
}

TFormWydanie::~TFormWydanie() = default;

void TFormWydanie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event can come more than once in a window's life; loading again would throw away the
    // ticks the user has set.
    if (m_shown)
        return;
    m_shown = true;
    // The result tells whether lines were left out as already issued; only then do the notice and
    // the button for showing them appear.
    const bool leftOut = m_document->loadInvoiceItems(false);
    btnPokazTowary->setText(s_showAll);
    btnPokazTowary->setVisible(leftOut);
    lblWybraneTowary->setVisible(leftOut);
    // Ticks every loaded line and, through fillGrid, shows the rows for the first time.
    tickAll(true);
}

// Unlike the first load this does not tick everything: the boxes show the WYDANO values as they
// are after loading.
void TFormWydanie::reload(bool all)
{
    m_document->loadInvoiceItems(all);
    fillGrid();
}

void TFormWydanie::showAllLines()
{
    if (btnPokazTowary->text() == s_showAll) {
        reload(true);
        btnPokazTowary->setText(s_hideIssued);
    } else {
        reload(false);
        btnPokazTowary->setText(s_showAll);
    }
}

void TFormWydanie::tickAll(bool ticked)
{
    // The document is changed first and the grid redrawn from it, so the two cannot disagree.
    m_document->setAllIssued(ticked);
    fillGrid();
}

// Row n of the grid is row n of the line store, and lineTicked relies on this when it writes back.
// Sorting the grid or skipping a row here would put ticks on the wrong goods.
void TFormWydanie::fillGrid()
{
    // Putting in the tick cells would otherwise emit cellChanged, and lineTicked would write to
    // the store while it is being read.
    const QSignalBlocker block(dbgrdPozycjeWydanie);
    RowStore *rows = m_document->getItems()->dataSet();
    dbgrdPozycjeWydanie->setRowCount(rows->rowCount());
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString texts[] = {rows->value(row, QStringLiteral("LP")).toString(),
                                 rows->value(row, QStringLiteral("NAZWA")).toString(),
                                 rows->value(row, QStringLiteral("JM")).toString(),
                                 quantityText(rows->value(row, QStringLiteral("ILOSC")).toDouble())};
        for (int column = 0; column < 4; ++column) {
            auto *cell = new QTableWidgetItem(texts[column]);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            dbgrdPozycjeWydanie->setItem(row, column, cell);
        }
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Only the value 1 counts as ticked; an empty field converts to 0 and leaves the box
        // clear.
        tick->setCheckState(rows->value(row, QStringLiteral("WYDANO")).toInt() == 1
                                ? Qt::Checked
                                : Qt::Unchecked);
        dbgrdPozycjeWydanie->setItem(row, s_tickColumn, tick);
    }
    dbgrdPozycjeWydanie->setVisible(rows->rowCount() > 0);
}

// Carries a click on a box over to WYDANO as 1 or 0. Changes in other columns and rows outside the
// store are ignored.
void TFormWydanie::lineTicked(int row, int column)
{
    if (column != s_tickColumn)
        return;
    RowStore *rows = m_document->getItems()->dataSet();
    if (row < 0 || row >= rows->rowCount())
        return;
    const bool ticked = dbgrdPozycjeWydanie->item(row, column)->checkState() == Qt::Checked;
    rows->setValue(row, QStringLiteral("WYDANO"), ticked ? 1 : 0);
}

// Returns whether the document was prepared; an exception is logged and counts as false. The
// fields have to be copied into the document before prepare, since nothing else carries the user's
// later edits there.
bool TFormWydanie::outputDocument(int mode)
{
    try {
        // The printed total covers what leaves now.
        m_document->getItems()->buildVatRates(true);
        // Clearing the box keeps remarks off the printout without deleting the text from the
        // field.
        m_document->setAdditionalText(checkBoxUwagi->isChecked() ? edtUwagi->toPlainText()
                                                                 : QString());
        m_document->setPrintPrices(checkCeny->isChecked());
        m_document->setIssueDate(dtDataDoFaktury->date());
        m_document->setHeaderText(cbbNaglowek->currentText());
        const bool ok = m_document->prepare(mode).first;
        // A PDF request marks the lines whatever became of the file.
        if ((mode == 1 && ok) || mode == 2)
            m_document->updateRecordsDB();
        return ok;
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\forms\\FormWydanie "
                                          "TFormWydanie::outputDocument ")
                           + QString::fromUtf8(e.what()));
        return false;
    }
}

void TFormWydanie::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        if (m_settings) {
            // The text is stored even when the box is clear, so it is there again the next time.
            // The flag above keeps a repeated call from saving twice.
            m_settings->set(s_notesKey, checkBoxUwagi->isChecked(), edtUwagi->toPlainText());
            m_settings->save();
        }
        if (m_ini)
            m_document->saveSettings(*m_ini);
    }
    QDialog::done(result);
}

// Kind 6 is looked up in FAKTURY_ZAL, every other kind in FAKTURY, and the kind stored in the
// result is reduced to 6 or 0 accordingly: 3 becomes 0. When the query fails or finds no row, the
// result is false and source is left as it was.
bool readGoodsIssueSource(const QString &number, int kind, GoodsIssueSource *source)
{
    const bool advance = kind == 6;
    // Both queries select the same seven columns in the same order, because the reads by position
    // below serve either one.
    const QString sql = advance
        ? QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, IN_SPRZED, IN_NAB, "
                         "LICZOD, WALUTA FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?")
        : QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, IN_SPRZED, IN_NAB, "
                         "LICZOD, WALUTA FROM FAKTURY WHERE NR_FAKTURY = ?");
    QSqlQuery query(auxDatabase());
    if (!runBound(query, sql, {number}) || !query.next())
        return false;
    source->number = number;
    source->kind = advance ? 6 : 0;
    source->sellerIdent = query.value(0).toString();
    source->purchaserIdent = query.value(1).toString();
    source->issueDate = query.value(2).toDate();
    source->issuer = query.value(3).toString();
    source->receiver = query.value(4).toString();
    source->basis = query.value(5).toString();
    source->currency = query.value(6).toString();
    return true;
}

// False means that a party could not be loaded and no window appeared. True means only that this
// point was passed: it is returned as well when the window threw and the error was logged.
bool showGoodsIssueWindow(QWidget *owner, const GoodsIssueSource &source, ISettings *settings,
                          IIniFile *ini, int edition)
{
    // These objects are given up through release, so the pointers carry their own deleter instead
    // of the usual delete.
    std::unique_ptr<Vendor, void (*)(Vendor *)> seller(new Vendor,
                                                       [](Vendor *v) { v->release(); });
    std::unique_ptr<Purchaser, void (*)(Purchaser *)> buyer(new Purchaser,
                                                            [](Purchaser *p) { p->release(); });
    if (!seller->load(source.sellerIdent, true) || !buyer->load(source.purchaserIdent, true))
        return false;
    std::unique_ptr<signature, void (*)(signature *)> sign(new signature,
                                                           [](signature *s) { s->release(); });
    sign->sellerPerson = source.issuer;
    sign->buyerPerson = source.receiver;
    // The buyer's signature is switched on only when the invoice names a receiver.
    sign->buyerSignature = !source.receiver.isEmpty();

    // Declared before items, which works on its address, and so destroyed after it. The window
    // inside the try block goes first of all, while the parties, the signature and the lines it
    // was given still exist.
    MemoryRowStore lines(goodsIssueLineColumns());
    std::unique_ptr<IdocumentItems> items = newDocumentItemsDB(&lines, nullptr);
    // Kind, calculation basis and currency are set before the window opens, as its first show
    // already loads the lines into these items.
    items->types().kind = qint16(source.kind);
    items->setCalculationBasis(isGrossBasis(source.basis) ? 1 : 0);
    items->getCurrency().setCode(source.currency);
    try {
        TFormWydanie window(owner, source.issueDate, source.number, sign.get(), items.get(),
                            buyer.get(), seller.get(), settings, ini, edition);
        window.exec();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWydanieClick ")
                           + QString::fromUtf8(e.what()));
    }
    return true;
}
