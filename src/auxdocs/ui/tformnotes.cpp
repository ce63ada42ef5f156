/*
 * Shows a planner week as seven text fields and writes changed days back. Week changes from the
 * picker, the two buttons or a return to the program all end in openPickedWeek, which stores the
 * old week before it reads the new one. m_sunday is the key of the open week and is null while
 * none could be read, which also stops writing. The fields, their labels and m_read count days
 * from Monday as 0, whereas m_weekDates starts with Sunday. A document's modified flag decides
 * whether storeDay writes it, and m_read holds the text that write is compared against.
 */
#include "tformnotes.h"

#include "dialogparts.h"

#include <auxdocs/planner.h>
#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <platform/clock.h>

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFormNotes::TFormNotes(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TFormNotes"));
    setWindowTitle(QStringLiteral("Terminarz"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(640, 504);
    // Seven null dates are put in up front because showWeek assigns by index and never appends.
    for (int i = 0; i < 7; ++i)
        m_weekDates.append(QDate());

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTytul"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    static const char *const shortNames[] = {"Pn", "Wt", "Śr", "Cz", "Pt", "So", "N"};
    // These names serve both as object name endings here and as the column passed to
    // Planner::writeDay, so their order must match the Monday-first order of the fields.
    const QStringList columns = Planner::dayColumns();
    auto *days = new QGridLayout;
    for (int day = 0; day < 7; ++day) {
        auto *name = new QLabel(QString::fromUtf8(shortNames[day]), this);
        QFont big = name->font();
        big.setPointSize(big.pointSize() + 10);
        big.setBold(true);
        name->setFont(big);
        if (day == 6)
            name->setStyleSheet(QStringLiteral("color: red"));
        auto *date = new QLabel(this);
        date->setObjectName(QStringLiteral("lblData") + columns.at(day));
        auto *memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("memo") + columns.at(day));
        memo->setFixedSize(190, 95);
        memo->setTabChangesFocus(true);
        // Leaving a field is what stores its day, and the filter is how the dialog learns of it.
        memo->installEventFilter(this);
        m_dates.append(date);
        m_memos.append(memo);
        // Monday to Thursday down the left, Friday to Sunday down the right;
        // the day's date under its name.
        auto *caption = new QVBoxLayout;
        caption->addWidget(name);
        caption->addWidget(date);
        caption->addStretch();
        // Day 2 gives row 2 with its caption in column 0 and its field in column 1; day 5 gives
        // row 1 with columns 2 and 3.
        const int row = day < 4 ? day : day - 4;
        const int column = day < 4 ? 0 : 2;
        days->addLayout(caption, row, column);
        days->addWidget(memo, row, column + 1);
    }

    m_weekday = new QLabel(this);
    m_weekday->setObjectName(QStringLiteral("lblDzienTygodnia"));
    m_weekday->setMinimumWidth(100);
    m_picker = datePicker("DateTimePicker1", this);
    QPushButton *previous =
            dialogButton("btnPoprzedni", QStringLiteral("Poprzedni tydzień"), this);
    QPushButton *next = dialogButton("btnNastepny", QStringLiteral("Następny tydzień"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_weekday);
    bottom->addWidget(m_picker);
    bottom->addStretch();
    bottom->addWidget(previous);
    bottom->addWidget(next);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(days);
    layout->addLayout(bottom);

    connect(m_picker, &QDateEdit::dateChanged, this, &TFormNotes::openPickedWeek);
    // The buttons only move the picker by seven days; its dateChanged signal then runs
    // openPickedWeek, so there is one way to change weeks.
    connect(previous, &QPushButton::clicked, this,
            [this] { m_picker->setDate(m_picker->date().addDays(-7)); });
    connect(next, &QPushButton::clicked, this,
            [this] { m_picker->setDate(m_picker->date().addDays(7)); });
    // Back from another program: today's week again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive && isVisible())
            showToday();
    });
}

// Painted at the first call and kept for the rest of the run; later calls return the same image,
// so a repaint costs one drawImage.
const QImage &TFormNotes::background()
{
    static const QImage page = [] {
        // Cream paper ruled in pale blue, a red margin line on either half and the
        // binding's rings down the middle.
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor(253, 249, 234));
        QPainter painter(&image);
        painter.setPen(QColor(196, 216, 236));
        // Twenty rules, at 60, 82 and so on down to 478.
        for (int y = 60; y < 480; y += 22)
            painter.drawLine(0, y, 640, y);
        painter.setPen(QColor(232, 150, 150));
        painter.drawLine(40, 0, 40, 480);
        painter.drawLine(360, 0, 360, 480);
        // Switched on only now, so the straight lines above stay sharp and just the ten rings, at
        // 40 to 436, are smoothed.
        painter.setRenderHint(QPainter::Antialiasing);
        for (int y = 40; y < 480; y += 44) {
            painter.setPen(QPen(QColor(150, 150, 150), 2));
            painter.setBrush(QColor(235, 235, 235));
            painter.drawEllipse(QPointF(320, y), 7, 7);
        }
        return image;
    }();
    return page;
}

void TFormNotes::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), background());
    QDialog::paintEvent(event);
}

// Changes only the date labels and m_weekDates, never the texts or m_sunday, so openPickedWeek can
// also call it to put the old week's labels back. With Monday on the 13th the labels run from 13
// to 19, while m_weekDates holds 19, 13, 14 and on to 18.
QString TFormNotes::showWeek(const QDate &date)
{
    const QDate monday = Planner::weekMonday(date);
    for (int day = 0; day < 7; ++day)
        m_dates.at(day)->setText(formatDateIso(monday.addDays(day)));
    // Sunday first, then Monday to Saturday.
    for (int day = 0; day < 7; ++day)
        m_weekDates[day] = monday.addDays(day == 0 ? 6 : day - 1);
    return Planner::weekdayName(date);
}

void TFormNotes::openPickedWeek()
{
    const QDate date = m_picker->date();
    // Another day of the open week only moves the labels: reading again would overwrite text still
    // being typed. After a failed read m_sunday is null, so picking a date in that week goes on
    // below and tries the read again.
    if (m_sunday.isValid() && Planner::weekSunday(date) == m_sunday) {
        m_weekday->setText(showWeek(date));
        m_shownDate = date;
        return;
    }
    // A text that could not be stored stays on screen with its week.
    if (!storeWeek()) {
        // Blocked, because setting the picker back would otherwise call this method again.
        // m_shownDate is valid here: on the very first call no week is open, so storeWeek cannot
        // fail.
        const QSignalBlocker block(m_picker);
        m_picker->setDate(m_shownDate);
        m_weekday->setText(showWeek(m_shownDate));
        return;
    }
    m_weekday->setText(showWeek(date));
    m_shownDate = date;
    // Must follow both storeWeek, which still writes under the old key, and showWeek, which has
    // just put the new Sunday first in the list.
    m_sunday = m_weekDates.first();
    QStringList texts;
    const bool read = Planner::openWeek(m_sunday, &texts);
    if (!read) {
        // Nothing typed may look stored: the week stays empty and closed to typing.
        m_sunday = QDate();
        texts = QStringList(7, QString());
        showMessageText(MessageType::Error,
                        QStringLiteral("Nie udało się odczytać terminarza na tydzień %1 – %2.")
                                .arg(formatDateIso(Planner::weekMonday(date)),
                                     formatDateIso(Planner::weekSunday(date))));
    }
    m_read.clear();
    for (int day = 0; day < 7; ++day) {
        const QSignalBlocker block(m_memos.at(day));
        const QString text = texts.value(day).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_memos.at(day)->setPlainText(text);
        m_memos.at(day)->setReadOnly(!read);
        // Filling a field is not typing; with the flag cleared, storeDay leaves the day alone
        // until the user changes it.
        m_memos.at(day)->document()->setModified(false);
        // The stored text, as the write compares it.
        m_read.append(texts.value(day));
    }
}

void TFormNotes::showToday()
{
    const QDate today = currentDate();
    m_title->setText(showWeek(today) + QStringLiteral(", ") + QString::number(today.day())
                     + QLatin1Char(' ') + monthName(today, 1));
    {
        // The signal is blocked and openPickedWeek called directly, so it runs exactly once, even
        // when the picker already stands on today and would emit nothing.
        const QSignalBlocker block(m_picker);
        m_picker->setDate(today);
    }
    openPickedWeek();
}

void TFormNotes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    showToday();
    // dayOfWeek counts Monday as 1 and Sunday as 7, so Thursday, 4, gets field 3.
    m_memos.at(currentDate().dayOfWeek() - 1)->setFocus();
}

// The event is passed on after storing, so the field still loses focus normally. An object that is
// not one of the day fields gives index -1 and is ignored.
bool TFormNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const int day = m_memos.indexOf(static_cast<QPlainTextEdit *>(watched));
        if (day >= 0)
            tellStored({day}, {storeDay(day)});
    }
    return QDialog::eventFilter(watched, event);
}

// With no open week or no change it answers Written without calling the planner. A failed write
// leaves both m_read and the modified flag as they were, so the next attempt compares against the
// same text and tries again.
int TFormNotes::storeDay(int day)
{
    QPlainTextEdit *memo = m_memos.at(day);
    if (!m_sunday.isValid() || !memo->document()->isModified())
        return int(Planner::DayWrite::Written);
    QString stored;
    const Planner::DayWrite result = Planner::writeDay(
            m_sunday, Planner::dayColumns().at(day), m_read.value(day), memo->toPlainText(),
            &stored);
    if (result == Planner::DayWrite::Failed)
        return int(result);
    // What is now stored becomes the basis for the next write; keeping the older text would make
    // our own change look like somebody else's.
    m_read[day] = stored;
    if (result == Planner::DayWrite::Joined) {
        const QSignalBlocker block(memo);
        memo->setPlainText(QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    memo->document()->setModified(false);
    return int(result);
}

// The two lists run in parallel, one result per day. Dates are worked out from m_sunday, so this
// has to be called before another week is opened. All joined days share one box, and failures
// share one message however many there are.
void TFormNotes::tellStored(const QList<int> &days, const QList<int> &results)
{
    QStringList joined;
    bool failed = false;
    for (int i = 0; i < days.size(); ++i) {
        if (results.at(i) == int(Planner::DayWrite::Joined)) {
            const QDate date = Planner::weekMonday(m_sunday).addDays(days.at(i));
            joined << Planner::weekdayName(date) + QLatin1Char(' ') + formatDateIso(date);
        }
        failed = failed || results.at(i) == int(Planner::DayWrite::Failed);
    }
    if (!joined.isEmpty())
        showMessageText(MessageType::Warning,
                        QStringLiteral("Tekst na dzień %1 został w tym czasie zmieniony na "
                                       "innym stanowisku.\nZachowano oba teksty: tamten, a pod "
                                       "nim wpisany tutaj.")
                                .arg(joined.join(QStringLiteral(", "))));
    if (failed)
        showMessage(71);
}

// Goes through all seven days even after a failure, so one bad day does not keep the others from
// being written.
bool TFormNotes::storeWeek()
{
    QList<int> days;
    QList<int> results;
    for (int day = 0; day < 7; ++day) {
        days << day;
        results << storeDay(day);
    }
    tellStored(days, results);
    return !results.contains(int(Planner::DayWrite::Failed));
}

void TFormNotes::done(int result)
{
    // A text that could not be stored keeps the window open once, with the box saying
    // so; closing again leaves it.
    if (!storeWeek() && !m_closeRefused) {
        m_closeRefused = true;
        return;
    }
    // Cleared on closing, so a window shown again holds back its first failed close as before.
    m_closeRefused = false;
    QDialog::done(result);
}
