#pragma once

#include <auxdocs/paymentdemand.h>

#include <QDialog>
#include <QFont>
#include <QList>

#include <functional>

class IConfiguration;
class IIniFile;
class IMailService;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;
class repWezwanie;
struct MailServiceSenderData;

// "Wezwanie do zapłaty": a payment reminder or demand to one buyer over the
// documents chosen in the basic register, with the interest on each at a
// yearly rate up to a date; printed, written as PDF or mailed as one letter.
// The letter kind and both letter texts are remembered in the ini section
// "Wezwanie".
class TFormWezwanie : public QDialog
{
    Q_OBJECT

public:
    using MailDialog = std::function<bool(MailServiceSenderData &sender, bool recipientPerCall,
                                          const QString &recipient)>;

    TFormWezwanie(QWidget *owner, const QString &place, IIniFile *iniFile,
                  IConfiguration *configuration, IMailService *mailService);
    ~TFormWezwanie() override;

    void setMailDialog(MailDialog dialog) { m_mailDialog = std::move(dialog); }

    // Lists the documents and prepares the window; false (after its message)
    // when the window must not be shown.
    bool loadInvoices(const QList<DemandSource> &documents);
    // Interest, dates and the total over the listed documents.
    void calculateInterest();
    // The letter as the window sets it up; the caller deletes it.
    repWezwanie *createReport() const;

    const PaymentDemand &demand() const { return m_demand; }

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFont cellFont(const QTableWidgetItem *item) const;
    QList<int> designWidths() const;
    void growToValues();
    void fitColumns();
    void showInterestClicked();
    void rateEdited();
    void output(int mode);
    void mail();
    void showRows();
    void saveIni();

    PaymentDemand m_demand;
    QString m_place;
    IIniFile *m_ini;
    IConfiguration *m_configuration;
    IMailService *m_mailService;
    MailDialog m_mailDialog;
    bool m_closed = false;
    bool m_fitting = false;

    QLabel *m_creditor;
    QLabel *m_debtor;
    QTableWidget *m_grid;
    QDateEdit *m_deadline;
    QLineEdit *m_total;
    QCheckBox *m_final;
    QComboBox *m_copies;
    QCheckBox *m_showInterest;
    QLineEdit *m_rate;
    QDateEdit *m_until;
    QTabWidget *m_kind;
    QPlainTextEdit *m_reminderText;
    QPlainTextEdit *m_demandText;
};
