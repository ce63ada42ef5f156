#pragma once

#include <QDialog>

class Purchaser;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class Vendor;
class notaKsiegowa;

// "Nota Księgowa": the editor of an accounting note. For a new note the
// seller's scheme proposes the number; after every save (and after a print or
// PDF that succeeded, which saves) the next number is proposed and the
// amounts and text are emptied. Texts stored before are offered for re-use.
class TFormNotaKsiegowa : public QDialog
{
    Q_OBJECT

public:
    // A new note of the seller to the buyer; both stay the caller's.
    TFormNotaKsiegowa(QWidget *owner, Purchaser *buyer, Vendor *seller);
    // A stored note, shown with its own values and date; it stays the caller's.
    TFormNotaKsiegowa(QWidget *owner, notaKsiegowa *note);
    ~TFormNotaKsiegowa() override;

    // The note the fields describe; the caller deletes it.
    notaKsiegowa *createNote() const;
    // "Zapisz".
    void save();
    // "Podgląd", "Druk", "PDF": 0, 1, 2; -1 saves without a printout.
    void output(int mode);
    // The seller chosen: its scheme's next number, "0,00" in both amounts and
    // an empty text.
    void sellerChanged();
    // "Wstaw treść noty".
    void insertStoredText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void purchaserChanged();
    void fillStoredTexts();

    Vendor *m_seller;
    Purchaser *m_buyer;
    bool m_storedNote;
    bool m_shown = false;
    QString m_sellerText;
    QString m_buyerText;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_sellers = nullptr;
    QComboBox *m_buyers = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_obciaza = nullptr;
    QLineEdit *m_uznaje = nullptr;
    QListWidget *m_storedTexts = nullptr;
};
