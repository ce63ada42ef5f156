#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

// A date picker with a tick box in front: the date counts only while the box
// is ticked.
class DatePickerWithBox : public QWidget
{
public:
    explicit DatePickerWithBox(QWidget *parent);

    bool isTicked() const;
    void setTicked(bool ticked);
    QDate date() const;
    void setDate(const QDate &date);
    // "yyyy-MM-dd" while ticked, else "".
    QString dateText() const;
    // A stored date text: an empty text or one that is no "yyyy-MM-dd" date
    // unticks the box and leaves the date as it was.
    void setDateText(const QString &text);

    QCheckBox *box;
    QDateEdit *picker;
};
