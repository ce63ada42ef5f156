#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class notaKorygujaca;

// "Nota korygująca": one correction note written, saved, previewed, printed
// or written as PDF. A new note gets the number the seller's scheme proposes;
// the "Wczytaj" buttons fill both texts from the corrected invoice's seller,
// buyer or goods. The note stays the caller's.
class TFormNotaKorygujaca : public QDialog
{
    Q_OBJECT

public:
    TFormNotaKorygujaca(QWidget *owner, notaKorygujaca *note);

    // Copies the number, both texts and the date into the note.
    void storeToNote();
    // "Zapisz": the note saved (question 4 on a stored number).
    bool save();
    // "Podgląd", "Druk", "PDF": 0, 1, 2; after a print or PDF that succeeded
    // the note is saved.
    void output(int mode);

private:
    void fillBoth(const QStringList &lines);
    void fromSeller();
    void fromBuyer();
    void fromGoods();

    notaKorygujaca *m_note;
    QLineEdit *m_number;
    QLineEdit *m_invoice;
    QDateEdit *m_date;
    QPlainTextEdit *m_before;
    QPlainTextEdit *m_after;
};
