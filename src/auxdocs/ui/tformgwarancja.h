#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Vendor;
class gwarancja;

// "Karta Gwarancyjna": the fields of a warranty card for the goods named by
// the caller, printed or previewed as typed. The window keeps one seller for
// its lifetime, the one chosen in its combo.
class TFormGwarancja : public QDialog
{
    Q_OBJECT

public:
    TFormGwarancja(QWidget *owner, const QString &goodsName);
    ~TFormGwarancja() override;

    // A card from the window's fields; the caller owns it.
    std::unique_ptr<gwarancja> makeCard() const;
    // The seller's town becomes the place of issue when the seller loads.
    void sellerChanged(const QString &ident);

    QComboBox *cbSprzedawca;
    QDateEdit *dtDataSprzedazy;
    QDateEdit *dtDataWystawienia;
    QLineEdit *edtNumerDokumentu;
    QLineEdit *edtMiejscWystawienia;
    QLineEdit *edtNumerFabryczny;
    QComboBox *cbOkres;
    QPlainTextEdit *edtNazwaTowaruUslugi;
    QPlainTextEdit *mUwagi;
    QPushButton *btnPodglad;
    QPushButton *btnDrukujSmall;
    QPushButton *pnlbtnAnuluj;

private:
    void output(int mode);

    std::unique_ptr<Vendor, void (*)(Vendor *)> m_seller;
};

// Opens the warranty card for the goods modally.
void showWarrantyCard(QWidget *owner, const QString &goodsName);
