#pragma once

#include <QDialog>

class ChoiceListModel;
class IIniFile;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The options of the sales (kind 0) or purchase (kind 1) VAT register: the
// period, the firm's company and, optionally, one party. "Rejestr" previews
// the register and leaves the window open; "Anuluj" or Escape keep the period
// preset for the next time, closing the window by its frame does not.
class TFormRejestr : public QDialog
{
    Q_OBJECT

public:
    // The ini file is not owned; without one no preset is read or kept.
    TFormRejestr(QWidget *owner, int kind, IIniFile *iniFile);

    // Builds the register from the window's values and previews it.
    void showRegister();
    // Keeps the period preset and closes the window.
    void cancel();

    QComboBox *cbbOkres;
    QDateEdit *dtpOd;
    QDateEdit *dtpDo;
    QLabel *lblFirma;
    QComboBox *cbbFirma;
    QLabel *lblKontrahent;
    QComboBox *cbbKontrahent;
    QPushButton *btnGeneruj;
    QPushButton *btnAnuluj;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void periodChosen();
    void fromChanged();
    void toChanged();

    int m_kind;
    IIniFile *m_iniFile;
    ChoiceListModel *m_parties = nullptr;
};

// Opens the register window of kind modally and frees it when it closes.
void showVatRegister(QWidget *owner, int kind, IIniFile *iniFile);
