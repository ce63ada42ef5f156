/*
 * Edits one corrective note through a dialog: the constructor fills the fields from the note, and
 * storeToNote copies them back before each output or save. The load buttons put the same seller,
 * buyer or goods text into both memos, so that the user only changes what was wrong. The memos
 * work with plain line feeds while the note holds CR LF, so text is converted at each crossing.
 * Unlike a preview, a successful print or PDF also saves the note.
 */
#include "tformnotakorygujaca.h"

#include "dialogparts.h"

#include <frame/ui/colors.h>
#include <frame/ui/windowfocuscolours.h>
#include <auxdocs/notakorygujaca.h>
#include <documents/documenttypes.h>
#include <documents/numeration.h>
#include <documents/printsettings.h>
#include <frame/logging.h>
#include <frame/ui/screenfit.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace {

// Counted in the stored form, after line breaks have become two characters.
constexpr int s_memoLimit = 250;

// Existing pairs are first reduced to a single feed, so text that already has CR LF is not changed
// twice: replacing the feed in "a\r\nb" directly would give "a\r\r\nb".
QString crLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A memo of at most 250 stored characters (a line break is stored as two).
QPlainTextEdit *memo(const char *name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        QString text = edit->toPlainText();
        if (crLf(text).size() <= s_memoLimit)
            return;
        // Characters go from the end until the stored form fits, wherever the new text was
        // inserted. For example, 249 letters and a line break count 251, so the break is dropped
        // and 249 remain.
        while (crLf(text).size() > s_memoLimit)
            text.chop(1);
        // setPlainText would emit textChanged and enter this handler again; the blocker holds the
        // signal back until the cursor is placed.
        const QSignalBlocker block(edit);
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::End);
    });
    return edit;
}

void logFailure(const char *method, const std::exception &e)
{
    getLogging().error(QStringLiteral("BrindelCode\\forms\\NotaKorygujaca TFormNotaKorygujaca::")
                       + QLatin1String(method) + QLatin1Char(' ') + QString::fromUtf8(e.what()));
}

} // namespace

// The note is used through a plain pointer here and in every handler, so it must not be null and
// must outlive the dialog. Its vendor and purchaser are needed too when a number is proposed.
TFormNotaKorygujaca::TFormNotaKorygujaca(QWidget *owner, notaKorygujaca *note)
    : QDialog(owner)
    , m_note(note)
{
    setObjectName(QStringLiteral("TFormNotaKorygujaca"));
    WindowFocusColours::watch(this, getColors());
    setWindowTitle(QStringLiteral("Nota korygująca"));
    // The last flag gives the window a thin fixed frame on Windows, so the user cannot resize it
    // there.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(520, 520);
    // Whole on a screen smaller than the designed size.
    new ScreenFit(this);

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("edtNumerNoty"));
    m_invoice = new QLineEdit(this);
    m_invoice->setObjectName(QStringLiteral("edtNumerDokumentu"));
    m_invoice->setEnabled(false);
    m_date = datePicker("dtDataWystawienia", this);

    auto *load = new QGroupBox(QStringLiteral(" Wczytaj "), this);
    load->setObjectName(QStringLiteral("GroupBox1"));
    const bool purchase = note->isPurchaseSide();
    // On a purchase invoice the firm is the buyer: the captions change
    // places, the roles stay.
    QPushButton *seller = dialogButton(
        "btnSprzedawca", purchase ? QStringLiteral("Nabywcę") : QStringLiteral("Sprzedawcę"), load);
    QPushButton *buyer = dialogButton(
        "btnNabywca", purchase ? QStringLiteral("Sprzedawcę") : QStringLiteral("Nabywcę"), load);
    QPushButton *goods = dialogButton("btnTowar", QStringLiteral("Towar"), load);
    auto *loadRow = new QHBoxLayout(load);
    loadRow->addWidget(seller);
    loadRow->addWidget(buyer);
    loadRow->addWidget(goods);

    m_before = memo("memoPrzed", this);
    m_after = memo("memoPo", this);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Numer noty"), this), 0, 0);
    fields->addWidget(m_number, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("Numer dokumentu"), this), 0, 1);
    fields->addWidget(m_invoice, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Data wystawienia noty"), this), 0, 2);
    fields->addWidget(m_date, 1, 2);

    QPushButton *preview = dialogButton("btnPodglad", QStringLiteral("Podgląd"), this);
    QPushButton *print = dialogButton("btnDruk", QStringLiteral("Druk"), this);
    QPushButton *pdf = dialogButton("btnPdf", QStringLiteral("PDF"), this);
    QPushButton *saveButton = dialogButton("btnZapisz", QStringLiteral("Zapisz"), this);
    QPushButton *close = dialogButton("btnZamknij", QStringLiteral("Zamknij"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {preview, print, pdf, saveButton, close})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(load);
    layout->addWidget(new QLabel(QStringLiteral("Treść korygowana (max. 250 znaków)"), this));
    layout->addWidget(m_before);
    layout->addWidget(new QLabel(QStringLiteral("Treść prawidłowa"), this));
    layout->addWidget(m_after);
    layout->addLayout(buttons);

    // The memos already watch their text at this point, so a stored text above the limit is
    // shortened as soon as the dialog opens.
    m_before->setPlainText(lf(note->getTextBefore()));
    m_after->setPlainText(lf(note->getTextAfter()));
    // Must come before the number proposal, which reads the date from this field.
    m_date->setDate(note->getIssueDate().date());
    showWhole(m_invoice, note->getInvoiceNumber());
    Numeration scheme;
    // A note that has a number keeps it, and the scheme is not even loaded. A proposal is written
    // into the note at once, not only into the field. If the scheme cannot be loaded, the number
    // stays empty for the user to type.
    if (note->getNoteNumber().isEmpty() && scheme.load(note->getVendor()->getNumerationId())) {
        documentTypes types;
        types.kind = 18;
        note->setNoteNumber(scheme.nextNumber(types, m_date->date(),
                                              note->getPurchaser()->getIdent(),
                                              note->getVendor()->getIdent(), true));
    }
    m_number->setText(note->getNoteNumber());

    connect(seller, &QPushButton::clicked, this, &TFormNotaKorygujaca::fromSeller);
    connect(buyer, &QPushButton::clicked, this, &TFormNotaKorygujaca::fromBuyer);
    connect(goods, &QPushButton::clicked, this, &TFormNotaKorygujaca::fromGoods);
    connect(preview, &QPushButton::clicked, this, [this] { output(0); });
    connect(print, &QPushButton::clicked, this, [this] { output(1); });
    connect(pdf, &QPushButton::clicked, this, [this] { output(2); });
    connect(saveButton, &QPushButton::clicked, this, &TFormNotaKorygujaca::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The field holds only a day, so the current time is added to it; each output or save therefore
// gives the note a new time, even when the date is unchanged.
void TFormNotaKorygujaca::storeToNote()
{
    m_note->setNoteNumber(m_number->text());
    m_note->setTextBefore(crLf(m_before->toPlainText()));
    m_note->setTextAfter(crLf(m_after->toPlainText()));
    m_note->setIssueDate(QDateTime(m_date->date(), currentTime()));
}

// The window stays open after saving. An exception is logged and reported as false, the same
// answer as a save the note refused.
bool TFormNotaKorygujaca::save()
{
    try {
        storeToNote();
        return m_note->save();
    } catch (const std::exception &e) {
        logFailure("btnZapiszClick", e);
        return false;
    }
}

// Mode 0 previews, 1 prints and 2 writes a PDF. Even a preview copies the fields into the note
// object, but only a successful print or PDF goes on to save it.
void TFormNotaKorygujaca::output(int mode)
{
    try {
        storeToNote();
        if (m_note->prepare(mode).first && mode != 0)
            save();
    } catch (const std::exception &e) {
        logFailure("output", e);
    }
}

// Replaces whatever both memos held. Every entry is closed with a line break, the last one too:
// "A" and "B" become "A\nB\n", which counts as 6 stored characters. Longer text is cut by the
// memos' own limit.
void TFormNotaKorygujaca::fillBoth(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += lf(line) + QLatin1Char('\n');
    m_before->setPlainText(text);
    m_after->setPlainText(text);
}

// The account texts depend on the note's currency and the print settings. They come last, so they
// are the first to be cut when the whole text exceeds the limit.
void TFormNotaKorygujaca::fromSeller()
{
    const Vendor *seller = m_note->getVendor();
    const QPair<QString, QString> accounts =
            seller->getAccountTexts(m_note->getCurrency(), getPrintSettings()->swift);
    fillBoth({seller->getDisplayName(), seller->getDocumentText(0), accounts.first,
              accounts.second});
}

// A buyer contributes only name and document text, without separate account lines.
void TFormNotaKorygujaca::fromBuyer()
{
    const Purchaser *buyer = m_note->getPurchaser();
    fillBoth({buyer->getDisplayName(), buyer->getDocumentText(getPrintSettings()->swift, 0)});
}

void TFormNotaKorygujaca::fromGoods()
{
    fillBoth(m_note->getGoodsLines());
}
