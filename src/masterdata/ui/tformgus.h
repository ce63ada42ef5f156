#pragma once

#include <masterdata/gusdata.h>
#include <masterdata/guslookup.h>

#include <QDialog>

class IConfiguration;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Wyszukiwarka NIP": looks a company up in the public company register by
// its NIP and fills the caller's record. One dialog serves the whole run; its
// session and state last between showings.
class TFormGus : public QDialog
{
    Q_OBJECT

public:
    explicit TFormGus(QWidget *parent = nullptr);

    // The record and configuration of the next showing (neither owned); the
    // register settings are read anew.
    void setData(GusI::GusData *data, IConfiguration *configuration);
    GusLookup &lookup() { return m_lookup; }

    // Fetches the key and logs in, with the progress bar running.
    void connectRegister();
    void btnSearchClick();
    void arrangeResults();
    void showData();

    QLineEdit *nipEdit() const { return m_edtNip; }
    QPushButton *searchButton() const { return m_btnSearch; }
    QPushButton *copyButton() const { return m_btnKopiujDane; }
    QPushButton *cancelButton() const { return m_btnAnuluj; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *stateLabel() const { return m_lblState; }
    // Firma, Kod pocztowy, Adres, Regon, Miejscowość
    QLabel *valueLabel(int row) const { return m_values[row]; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formActivate();
    void updateControls();
    void setBusy(bool busy);
    QPushButton *makeButton(const QString &text, const QString &hint, int left);

    GusLookup m_lookup;
    IConfiguration *m_configuration = nullptr;
    QLineEdit *m_edtNip = nullptr;
    QPushButton *m_btnSearch = nullptr;
    QPushButton *m_btnKopiujDane = nullptr;
    QPushButton *m_btnAnuluj = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_lblState = nullptr;
    QLabel *m_captions[5] = {};
    QLabel *m_values[5] = {};
    int m_clientWidth = 320;
};

// Runs the shared dialog (created on first use) over the record, centred on
// the owner's window; true when the user chose "Kopiuj dane", the record then
// holding the company found.
bool showGusDialog(GusI::GusData &data, IConfiguration *configuration,
                   QWidget *owner = nullptr);
// The shared dialog; nullptr before the first showGusDialog.
TFormGus *gusDialog();
// Destroys the shared dialog (at shutdown, and between tests).
void releaseGusDialog();
