/*
 * Edits one accounting note in a dialog and has it previewed, printed, written as PDF or saved.
 * Both constructors share build(), and the first showEvent fills the choice lists. After that the
 * seller field drives the form: sellerChanged loads the vendor, takes a number from its scheme and
 * empties the amounts and text. The output buttons and "Zapisz" all meet in output(), which builds
 * a fresh note from the fields, saves it where the mode asks for it and calls sellerChanged again
 * for the next note. m_seller and m_buyer are held references, exchanged only once a replacement
 * has loaded.
 */
#include "tformnotaksiegowa.h"

#include "dialogparts.h"

#include <frame/ui/colors.h>
#include <frame/ui/windowfocuscolours.h>
#include <auxdocs/notaksiegowa.h>
#include <documents/documenttypes.h>
#include <documents/numeration.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/ui/screenfit.h>
#include <masterdata/purchaser.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

void logFailure(const char *method, const std::exception &e)
{
    getLogging().error(QStringLiteral("BrindelCode\\forms\\NotaKsiegowa TFormNotaKsiegowa::")
                       + QLatin1String(method) + QLatin1Char(' ') + QString::fromUtf8(e.what()));
}

// The text is brought to the two-decimal money form when the field is left or Enter is pressed.
// setText does not emit editingFinished, so the handler cannot set itself off again.
QLineEdit *amountEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(QStringLiteral("0,00"), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [edit] { edit->setText(formatMoneyText(edit->text(), 2)); });
    return edit;
}

double amountOf(const QLineEdit *edit)
{
    return typedAmount(edit->text(), 2);
}

} // namespace

// shareRef gives the dialog its own hold on both parties, matched by the release() calls in the
// destructor, so the caller's hold is not used up.
TFormNotaKsiegowa::TFormNotaKsiegowa(QWidget *owner, Purchaser *buyer, Vendor *seller)
    : QDialog(owner)
    , m_seller(shareRef(seller))
    , m_buyer(shareRef(buyer))
    , m_storedNote(false)
{
    build();
    // build() has to run first, as it creates the combo boxes. Setting the text from code emits
    // neither textActivated nor editingFinished, so no number is proposed yet; that waits for
    // showEvent.
    m_sellers->setCurrentText(seller->getIdent());
    m_buyers->setCurrentText(buyer->getIdent());
}

TFormNotaKsiegowa::TFormNotaKsiegowa(QWidget *owner, notaKsiegowa *note)
    : QDialog(owner)
    , m_seller(shareRef(note->getVendor()))
    , m_buyer(shareRef(note->getPurchaser()))
    , m_storedNote(true)
{
    build();
    m_number->setText(note->getNumber());
    m_sellers->setCurrentText(m_seller->getIdent());
    m_buyers->setCurrentText(m_buyer->getIdent());
    m_obciaza->setText(formatAmount(note->getObciaza(), 2));
    m_uznaje->setText(formatAmount(note->getUznaje(), 2));
    // The editor works with "\n" alone; createNote puts the "\r\n" back.
    m_text->setPlainText(QString(note->getText()).replace(QStringLiteral("\r\n"),
                                                          QStringLiteral("\n")));
    m_date->setDate(note->getDate());
}

// Releases whichever parties are held now, which may be ones loaded later by sellerChanged or
// purchaserChanged instead of those the constructor was given.
TFormNotaKsiegowa::~TFormNotaKsiegowa()
{
    m_seller->release();
    m_buyer->release();
}

// Creates the widgets, lays them out and connects them, but loads no data. Both constructors fill
// fields right after it, so each field pointer must be set by the time it returns.
void TFormNotaKsiegowa::build()
{
    setObjectName(QStringLiteral("TFormNotaKsiegowa"));
    WindowFocusColours::watch(this, getColors());
    setWindowTitle(QStringLiteral("Nota Księgowa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(640, 560);
    // Whole on a screen smaller than the designed size.
    new ScreenFit(this);

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("edtNumer"));
    m_date = datePicker("dtData", this);
    auto *issuer = new QGroupBox(QStringLiteral(" Wystawca "), this);
    m_sellers = new QComboBox(issuer);
    m_sellers->setObjectName(QStringLiteral("cbbWystawca"));
    m_sellers->setEditable(true);
    (new QVBoxLayout(issuer))->addWidget(m_sellers);
    auto *receiver = new QGroupBox(QStringLiteral(" Odbiorca "), this);
    m_buyers = new QComboBox(receiver);
    m_buyers->setObjectName(QStringLiteral("cbbOdbiorca"));
    m_buyers->setEditable(true);
    (new QVBoxLayout(receiver))->addWidget(m_buyers);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memoTresc"));
    m_text->setTabChangesFocus(true);
    m_obciaza = amountEdit("edtObciaza", this);
    m_uznaje = amountEdit("edtUznaje", this);
    auto *stored = new QGroupBox(QStringLiteral("Dostępne noty"), this);
    m_storedTexts = new QListWidget(stored);
    m_storedTexts->setObjectName(QStringLiteral("lstDostepneNoty"));
    m_storedTexts->setWordWrap(true);
    m_storedTexts->setMinimumHeight(5 * 24);
    (new QVBoxLayout(stored))->addWidget(m_storedTexts);
    QPushButton *insert = dialogButton("btnWstawTresc", QStringLiteral("Wstaw treść noty"), this);
    insert->setToolTip(QStringLiteral("Wstaw treść noty księgowej z zaznaczonego pola powyżej."));

    QPushButton *preview = dialogButton("btnPodglad", QStringLiteral("Podgląd"), this);
    preview->setToolTip(QStringLiteral("Podgląd noty księgowej"));
    QPushButton *print = dialogButton("btnDruk", QStringLiteral("Druk"), this);
    print->setToolTip(QStringLiteral("Drukowanie noty księgowej"));
    QPushButton *pdf = dialogButton("btnPdf", QStringLiteral("PDF"), this);
    pdf->setToolTip(QStringLiteral("Drukowanie noty księgowej do pliku pdf"));
    QPushButton *saveButton = dialogButton("btnZapisz", QStringLiteral("Zapisz"), this);
    saveButton->setToolTip(QStringLiteral("Zapisz notę księgową"));
    QPushButton *close = dialogButton("btnZamknij", QStringLiteral("Zamknij"), this);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Numer"), this), 0, 0);
    top->addWidget(m_number, 1, 0);
    top->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 1);
    top->addWidget(m_date, 1, 1);
    top->addWidget(issuer, 2, 0);
    top->addWidget(receiver, 2, 1);
    auto *amounts = new QHBoxLayout;
    amounts->addWidget(new QLabel(QStringLiteral("Obciąża:"), this));
    amounts->addWidget(m_obciaza);
    amounts->addWidget(new QLabel(QStringLiteral("Uznaje:"), this));
    amounts->addWidget(m_uznaje);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {preview, print, pdf, saveButton, close})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
    layout->addLayout(amounts);
    layout->addWidget(stored);
    layout->addWidget(insert, 0, Qt::AlignLeft);
    layout->addLayout(buttons);

    connect(m_sellers, &QComboBox::textActivated, this, &TFormNotaKsiegowa::sellerChanged);
    // editingFinished also comes when the field is left without a change, or after a choice from
    // the list that textActivated has already handled. Comparing with the last handled text keeps
    // sellerChanged from emptying the amounts and text a second time.
    connect(m_sellers->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_sellers->currentText() != m_sellerText)
            sellerChanged();
    });
    connect(m_buyers, &QComboBox::textActivated, this, &TFormNotaKsiegowa::purchaserChanged);
    connect(m_buyers->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_buyers->currentText() != m_buyerText)
            purchaserChanged();
    });
    connect(insert, &QPushButton::clicked, this, &TFormNotaKsiegowa::insertStoredText);
    connect(preview, &QPushButton::clicked, this, [this] { output(0); });
    connect(print, &QPushButton::clicked, this, [this] { output(1); });
    connect(pdf, &QPushButton::clicked, this, [this] { output(2); });
    connect(saveButton, &QPushButton::clicked, this, &TFormNotaKsiegowa::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNotaKsiegowa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the work starts, so a fill that throws is logged once and not tried again at the
    // next show.
    m_shown = true;
    try {
        // The texts set by the constructor are read before the lists are filled and put back
        // afterwards, so the choice does not depend on what filling leaves in the boxes.
        const QString sellerText = m_sellers->currentText();
        const QString buyerText = m_buyers->currentText();
        {
            ComboChoiceList sellers(m_sellers);
            Vendor::fillComboBox(sellers, true);
            ComboChoiceList buyers(m_buyers);
            Purchaser::fillComboBox(buyers, QStringLiteral("-- wszyscy --"), false);
        }
        const QSignalBlocker blockSellers(m_sellers);
        const QSignalBlocker blockBuyers(m_buyers);
        m_sellers->setCurrentText(sellerText);
        m_buyers->setCurrentText(buyerText);
        // Remembered as already handled: leaving either field unchanged then loads nothing.
        m_sellerText = sellerText;
        m_buyerText = buyerText;
        fillStoredTexts();
        // A stored note keeps its own date.
        if (!m_storedNote) {
            // The date goes in before sellerChanged, because the proposed number is worked out for
            // the date in the field.
            m_date->setDate(currentDate());
            sellerChanged();
        }
        m_text->setFocus();
    } catch (const std::exception &e) {
        logFailure("FormShow", e);
    }
}

void TFormNotaKsiegowa::fillStoredTexts()
{
    m_storedTexts->clear();
    for (const QString &text : notaKsiegowa::storedTexts())
        m_storedTexts->addItem(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Loads the vendor named in the field into a new object and swaps it in only on success; otherwise
// the new object is released and the form stays as it was. The text is recorded first, so a name
// that does not load is not looked up again each time the field is left.
void TFormNotaKsiegowa::sellerChanged()
{
    m_sellerText = m_sellers->currentText();
    auto *seller = new Vendor;
    if (!seller->load(m_sellerText, true)) {
        seller->release();
        return;
    }
    m_seller->release();
    m_seller = seller;
    Numeration scheme;
    // Without a scheme the new seller is kept, but the number, amounts and text are left alone.
    if (!scheme.load(m_seller->getNumerationId()))
        return;
    documentTypes types;
    types.kind = 17;
    m_number->setText(scheme.nextNumber(types, m_date->date(), m_buyers->currentText(),
                                        m_sellerText, true));
    m_obciaza->setText(QStringLiteral("0,00"));
    m_uznaje->setText(QStringLiteral("0,00"));
    m_text->clear();
}

// Exchanges the buyer in the same load-then-swap way as sellerChanged, but touches no other field:
// the number, amounts and text already entered remain.
void TFormNotaKsiegowa::purchaserChanged()
{
    m_buyerText = m_buyers->currentText();
    auto *buyer = new Purchaser;
    if (!buyer->load(m_buyerText, true)) {
        buyer->release();
        return;
    }
    m_buyer->release();
    m_buyer = buyer;
}

// Being const protects only the pointers, not the widgets behind them, so the amount fields can
// still be reformatted here. The caller owns the result.
notaKsiegowa *TFormNotaKsiegowa::createNote() const
{
    // The amounts as leaving their fields leaves them.
    for (QLineEdit *amount : {m_obciaza, m_uznaje})
        amount->setText(formatMoneyText(amount->text(), 2));
    const QString text = m_text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // m_uznaje is passed ahead of m_obciaza. Both are doubles, so swapping them would compile
    // without a warning and exchange the two sides of the note.
    return new notaKsiegowa(m_number->text(), m_seller, m_buyer, amountOf(m_uznaje),
                            amountOf(m_obciaza), text, m_date->date());
}

void TFormNotaKsiegowa::save()
{
    output(-1);
}

// Mode 0 prepares the preview and returns. Modes 1 and 2 go on to the save only when the first
// value from prepare is true. Mode -1 skips prepare and saves at once. The unique_ptr deletes the
// note on each of these ways out, and also when something throws.
void TFormNotaKsiegowa::output(int mode)
{
    try {
        std::unique_ptr<notaKsiegowa> note(createNote());
        // A preview never saves, a print or PDF only when it was made.
        if (mode >= 0) {
            const bool made = note->prepare(mode).first;
            if (mode == 0 || !made)
                return;
        }
        // The save comes before fillStoredTexts, so the list is read again after the note was
        // written; sellerChanged comes last because it empties the fields the note was built from.
        note->save();
        // Whatever the save answered, the next note is proposed.
        fillStoredTexts();
        sellerChanged();
    } catch (const std::exception &e) {
        logFailure(mode < 0 ? "btnZapiszClick" : "output", e);
    }
}

// Replaces the whole text instead of adding to it, and does nothing while no entry is current. The
// entries already have "\n" line ends, so they go in unchanged.
void TFormNotaKsiegowa::insertStoredText()
{
    if (QListWidgetItem *item = m_storedTexts->currentItem())
        m_text->setPlainText(item->text());
}
