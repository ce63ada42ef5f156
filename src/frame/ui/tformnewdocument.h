#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Result codes of the new-document dialog.
enum NewDocumentChoice {
    NewDocumentSavePrint = 1,
    NewDocumentSavePdf = 2,
    NewDocumentSaveMail = 3,
    NewDocumentSave = 4,
    NewDocumentLoad = 6,
    NewDocumentCancelled = 7
};

// Asks how new documents are to be issued from the chosen stored ones: loaded for
// editing, or each saved (and printed, written as PDF or mailed) at once. The window only
// asks; the caller carries the choice out.
class TFormNewDocument : public QDialog
{
    Q_OBJECT

public:
    // restricted leaves only "Wczytaj" and "Zapis + E-mail" to choose.
    TFormNewDocument(QWidget *owner, int wordKind, int count, bool restricted);

    // The code of the chosen option, NewDocumentCancelled when none is chosen.
    int choice() const;
    void btnOkClick();

    QLabel *lblPytanie;
    QRadioButton *rbWczytaj;
    QRadioButton *rbZapisz;
    QRadioButton *rbZapisWydruk;
    QRadioButton *rbZapisPdf;
    QRadioButton *rbZapisEmail;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    int m_result = NewDocumentCancelled;

    friend int showNewDocument(QWidget *, int, int, bool);
};

// Shows the dialog modally: the chosen code when "OK" was pressed with an option chosen,
// otherwise NewDocumentCancelled (7).
int showNewDocument(QWidget *owner, int wordKind, int count, bool restricted);
