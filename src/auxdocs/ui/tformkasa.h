#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Purchaser;
class Vendor;
class kasa;

// "Kasa": the cash receipt (KP) of one stored document. The first tab takes a
// payment for the document: it proposes the next KP number, shows the change
// and what remains while the amount received is typed, prints the receipt and
// stores it. The second tab prints a receipt for a payment of any buyer with a
// free title, which is never stored.
//
// The dialog is accepted exactly when a payment was stored and nothing remains
// to pay after it.
class TFormKasa : public QDialog
{
    Q_OBJECT

public:
    // Seller and buyer stay the caller's. remainingText is what the register
    // shows as still to pay ("100,00").
    TFormKasa(QWidget *owner, bool invoicePaid, const QString &remainingText,
              const QString &currency, double grossTotal, const QString &invoiceNumber,
              const QDate &invoiceDate, const QString &place, Purchaser *buyer, Vendor *seller,
              int kind);

    // A receipt for the document from the first tab; the caller deletes it.
    kasa *makeReceipt() const;
    // Builds the receipt of the active tab and outputs it in mode; its ok.
    bool outputReceipt(int mode);

    void preview();
    void printReceipt();
    void writePdf();
    // "Zapisz" (first tab).
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepareOnShow();
    void tabChanged();
    void firstAmountLeft();
    // The window widens to fields grown with their values.
    void growToFields();
    void secondAmountLeft();
    void useAmount(QLineEdit *source);

    Vendor *m_seller;
    Purchaser *m_buyer;
    int m_kind;
    QDate m_invoiceDate;
    QString m_currency;
    bool m_invoicePaid;
    bool m_shown = false;

    QTabWidget *m_tabs;
    QLineEdit *m_number;
    QLineEdit *m_invoiceNumber;
    QLineEdit *m_received;
    QLineEdit *m_total;
    QLineEdit *m_change;
    QLineEdit *m_due;
    QLineEdit *m_remaining;
    QLineEdit *m_place;
    QDateEdit *m_date;
    QComboBox *m_sellers;
    QComboBox *m_buyers;
    QLineEdit *m_received1;
    QLineEdit *m_place1;
    QDateEdit *m_date1;
    QLineEdit *m_title;
    QPushButton *m_save;
    QPushButton *m_close;
};
