/*
 * Runs the company search by NIP in a single dialog kept in s_dialog and shared by all callers.
 * showGusDialog lends it the caller's record, centres it and runs it modally; once shown, it
 * connects through m_lookup and closes itself if that fails. A search goes through m_lookup, after
 * which the labels are refilled from the record and laid out again. Which controls are enabled
 * follows from the lookup's state, so updateControls has to run after each step that may change
 * it.
 */
#include "tformgus.h"

#include <frame/configuration.h>
#include <frame/ui/colors.h>
#include <masterdata/gussettings.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kGap = 7;
constexpr int kMargin = 8;
// Pixels, like the other constants: 100 + 212 ends the value column at 312, leaving kMargin (8)
// free in the 320-wide window.
constexpr int kValueLeft = 100;
constexpr int kValueWidth = 212;
constexpr int kFirstRowTop = 130;

// Created without a parent by showGusDialog, so closing a caller's window does not destroy it;
// releaseGusDialog deletes it.
TFormGus *s_dialog = nullptr;

} // namespace

TFormGus::TFormGus(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormGus"));
    setWindowTitle(QStringLiteral("Wyszukiwarka NIP"));
    setFixedSize(320, 230);

    auto *nipLabel = new QLabel(QStringLiteral("NIP"), this);
    nipLabel->move(kMargin, kMargin);
    m_edtNip = new QLineEdit(this);
    m_edtNip->setGeometry(kMargin, 24, 304, 21);
    // Stays disabled, as does the search button, until updateControls finds the lookup connected.
    m_edtNip->setEnabled(false);
    m_edtNip->installEventFilter(this);
    nipLabel->setBuddy(m_edtNip);

    m_btnSearch = makeButton(QStringLiteral("Szukaj"), QStringLiteral("Szukaj firmy w bazie GUS"),
                             kMargin);
    m_btnKopiujDane = makeButton(QStringLiteral("Kopiuj dane"),
                                 QStringLiteral("Skopiuj wyszukane dane"), 110);
    m_btnAnuluj = makeButton(QStringLiteral("Anuluj"), QStringLiteral("Zamknij okno"), 212);
    m_btnSearch->setEnabled(false);
    m_btnKopiujDane->setEnabled(false);
    connect(m_btnSearch, &QPushButton::clicked, this, &TFormGus::btnSearchClick);
    connect(m_btnKopiujDane, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setGeometry(kMargin, 84, 304, 17);
    m_progressBar->setRange(0, 0); // runs without telling how far
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    m_progressBar->setEnabled(false);

    m_lblState = new QLabel(m_lookup.stateText(), this);
    QFont bold = m_lblState->font();
    bold.setBold(true);
    m_lblState->setFont(bold);
    m_lblState->setGeometry(kMargin, 108, 304, 16);

    const QString captions[5] = {QStringLiteral("Firma"), QStringLiteral("Kod pocztowy"),
                                 QStringLiteral("Adres"), QStringLiteral("Regon"),
                                 QStringLiteral("Miejscowość")};
    for (int row = 0; row < 5; ++row) {
        m_captions[row] = new QLabel(captions[row], this);
        // Only the first caption's position matters later: arrangeResults starts from its y and
        // recomputes the 18-pixel steps from the real text heights.
        m_captions[row]->move(kMargin, kFirstRowTop + row * 18);
        m_values[row] = new QLabel(this);
        m_values[row]->setWordWrap(true);
        m_values[row]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_values[row]->setTextFormat(Qt::PlainText);
    }

    setTabOrder(m_edtNip, m_btnSearch);
    setTabOrder(m_btnSearch, m_btnKopiujDane);
    setTabOrder(m_btnKopiujDane, m_btnAnuluj);

    // The lookup reports when it starts and stops working, and the progress bar is shown for just
    // that time.
    m_lookup.setBusyHandler([this](bool busy) { setBusy(busy); });
    arrangeResults();
}

QPushButton *TFormGus::makeButton(const QString &text, const QString &hint, int left)
{
    auto *button = new QPushButton(text, this);
    button->setToolTip(hint);
    button->setGeometry(left, 52, 100, 25);
    // Enter belongs to the search, never to a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The lookup must have the new record before arrangeResults, which reads it back through showData.
// The controls come last because their state depends on the lookup.
void TFormGus::setData(GusI::GusData *data, IConfiguration *configuration)
{
    m_configuration = configuration;
    m_lookup.setSettings(GusSettings::read(configuration));
    m_lookup.setData(data);
    arrangeResults();
    updateControls();
}

void TFormGus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and must not connect again. The zero timer lets the show finish before the connection
    // starts.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &TFormGus::formActivate);
}

void TFormGus::formActivate()
{
    // The dialog may have been closed between the show event and this timer call.
    if (!isVisible())
        return;
    connectRegister();
    // Queued, so the dialog closes from the event loop after this handler has returned.
    if (!m_lookup.isConnected())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFormGus::connectRegister()
{
    m_lookup.connect();
    updateControls();
}

// Only Found and NotFound refresh the value labels; after any other outcome they keep what they
// showed. The state text and the controls are updated in every case.
void TFormGus::btnSearchClick()
{
    const GusLookup::SearchOutcome outcome = m_lookup.search(m_edtNip->text());
    if (outcome == GusLookup::SearchOutcome::Found
            || outcome == GusLookup::SearchOutcome::NotFound)
        arrangeResults();
    m_lblState->setText(m_lookup.stateText());
    updateControls();
}

void TFormGus::updateControls()
{
    const bool connected = m_lookup.isConnected();
    m_edtNip->setEnabled(connected);
    m_btnSearch->setEnabled(connected);
    // Copying has its own condition from the lookup and does not simply follow the connection.
    m_btnKopiujDane->setEnabled(m_lookup.canCopy());
}

void TFormGus::setBusy(bool busy)
{
    m_progressBar->setVisible(busy);
    m_progressBar->setEnabled(busy);
}

void TFormGus::showData()
{
    const GusI::GusData *data = m_lookup.data();
    // Without a record the labels keep their texts, so arrangeResults can still lay them out.
    if (!data)
        return;
    m_edtNip->setText(data->nip);
    m_values[0]->setText(data->nazwa);
    m_values[1]->setText(data->kodPocztowy);
    m_values[2]->setText(GusLookup::streetLine(*data));
    m_values[3]->setText(data->regon);
    m_values[4]->setText(data->miejscowosc);
}

// Stacks the five rows by their real heights and fits the window to them. A first value 13 pixels
// high at top 130 has its bottom at 142, so the next row starts at 142 + 1 + 7 = 150.
void TFormGus::arrangeResults()
{
    showData();
    int top = m_captions[0]->y();
    for (int row = 0; row < 5; ++row) {
        QLabel *value = m_values[row];
        // A word longer than the column widens the label, as an auto-sized
        // label would.
        int width = kValueWidth;
        const QStringList words = value->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : words)
            width = qMax(width, value->fontMetrics().horizontalAdvance(word) + 2);
        // At least one text line high, so an empty value still takes up its row.
        const int height = qMax(value->heightForWidth(width), value->fontMetrics().height());
        value->setGeometry(kValueLeft, top, width, height);
        m_captions[row]->move(m_captions[row]->x(), top);
        top = value->geometry().bottom() + 1 + kGap;
    }
    // Only the company name can widen the window, and m_clientWidth never shrinks again. At the
    // normal width the name ends at 312 and 320 stays; a 230-pixel word makes the label 232 wide,
    // ending at 332, and the window becomes 339.
    const QRect firma = m_values[0]->geometry();
    if (m_clientWidth < firma.right() + 1)
        m_clientWidth = firma.right() + 1 + kGap;
    setFixedSize(m_clientWidth, m_values[4]->geometry().bottom() + 1 + kGap);
}

void TFormGus::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_btnSearch->isEnabled())
            btnSearchClick();
        // Enter is consumed even while the search is disabled, so QDialog never gets to act on it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Escape closes as "Anuluj"
}

// Only watches focus changes to colour the field; the event still goes on to the base class and
// the edit.
bool TFormGus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edtNip) {
        if (event->type() == QEvent::FocusIn)
            getColors()->onEnter(m_edtNip);
        else if (event->type() == QEvent::FocusOut)
            getColors()->onExit(m_edtNip);
    }
    return QDialog::eventFilter(watched, event);
}

bool showGusDialog(GusI::GusData &data, IConfiguration *configuration, QWidget *owner)
{
    if (!s_dialog) {
        s_dialog = new TFormGus();
        s_dialog->setWindowModality(Qt::ApplicationModal);
    }
    s_dialog->setData(&data, configuration);
    QWidget *window = owner ? owner->window() : QApplication::activeWindow();
    // The active window may be the shared dialog itself, which cannot be centred on itself.
    if (window && window != s_dialog) {
        QRect frame = s_dialog->frameGeometry();
        frame.moveCenter(window->frameGeometry().center());
        s_dialog->move(frame.topLeft());
    }
    const bool copied = s_dialog->exec() == QDialog::Accepted;
    // The record belongs to the caller and may be gone after this call, while the dialog and its
    // lookup live on, so the pointer is dropped.
    s_dialog->lookup().setData(nullptr);
    return copied;
}

TFormGus *gusDialog()
{
    return s_dialog;
}

void releaseGusDialog()
{
    delete s_dialog;
    // Cleared so that gusDialog reports none and the next showGusDialog builds a new dialog.
    s_dialog = nullptr;
}
