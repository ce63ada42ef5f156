#pragma once

#include <QDate>
#include <QDialog>
#include <QImage>
#include <QList>

class QDateEdit;
class QLabel;
class QPlainTextEdit;

// "Terminarz": one week of the planner, Monday to Sunday, with a text per
// day. A picked date, or a week back or forward, shows that date's week (its
// row is made when it has none); a day's text is stored when its field is
// left and when the window closes. The window opens on today's week and
// returns to it whenever the program is brought back to the front.
class TFormNotes : public QDialog
{
    Q_OBJECT

public:
    explicit TFormNotes(QWidget *owner);

    // Lays out the week of the date and answers the date's weekday name.
    QString showWeek(const QDate &date);
    // The week of the picker's date, read (or made) and shown.
    void openPickedWeek();
    // Today: the title, the picker and the week.
    void showToday();
    // The texts of the shown week written back; false (and the user told) when one of
    // them could not be.
    bool storeWeek();

    // Sunday, Monday, ..., Saturday of the shown week.
    QList<QDate> weekDates() const { return m_weekDates; }
    // The notebook page the week is written on, 640 x 480.
    static const QImage &background();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    // Planner::DayWrite of the day's text (Written when it was not changed).
    int storeDay(int day);
    // Tells what storing the days ended in: a text joined with another desk's, a failure.
    void tellStored(const QList<int> &days, const QList<int> &results);

    QList<QDate> m_weekDates;
    QDate m_sunday;
    QDate m_shownDate;
    QLabel *m_title;
    QLabel *m_weekday;
    QDateEdit *m_picker;
    QList<QLabel *> m_dates;          // Monday first
    QList<QPlainTextEdit *> m_memos;  // Monday first
    QStringList m_read;               // the texts as read or last written, Monday first
    bool m_closeRefused = false;      // a close was held back once for a text not stored
    bool m_shown = false;
};
