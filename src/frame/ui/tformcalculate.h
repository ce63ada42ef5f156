#pragma once

#include <QDialog>

class IColors;
class IIniFile;
class ILogging;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Błyskawiczne kalkulacje": the gross price from the net one (or the net from the gross)
// at a VAT rate, and the quantity from a total and a unit value. Modeless; closing only
// hides it, so its values stay for the next opening.
class TFormCalculate : public QDialog
{
    Q_OBJECT

public:
    TFormCalculate(QWidget *owner, IIniFile *iniFile, ILogging *logging);

    void setColors(IColors *colors) { m_colors = colors; }
    void setPrecision(int precision) { m_precision = precision; }

    void calculatePrice();
    void calculateQuantity();
    void rbNettoClick();
    void rbBruttoClick();
    void btnCalcClick();

    QRadioButton *rbNetto;
    QLineEdit *edtNetto;
    QRadioButton *rbBrutto;
    QLineEdit *edtBrutto;
    QComboBox *cbbStawkaVat;
    QLineEdit *edtCalkowita;
    QLineEdit *edtJednostkowa;
    QLineEdit *edtIlosc;
    QPushButton *btnCalc;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void errorLine(const char *method, const QString &message) const;

    IIniFile *m_iniFile;
    ILogging *m_logging;
    IColors *m_colors = nullptr;
    int m_precision = 2;
};

// Shows the one calculator window of the owner, creating it the first time; a hidden
// window comes back with its previous contents, an open one is brought forward.
TFormCalculate *showCalculator(QWidget *owner, IIniFile *iniFile, ILogging *logging,
                               IColors *colors, int precision);
