#pragma once

#include <QDialog>

#include <functional>

class IColors;
class IConfiguration;
class IIniFile;
class IPostCodes;
class ITaxOffices;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Generator JPK (beta)": the period, seller, tax office and structure of one
// audit file, written to the file the user picks. The period, structure and
// seller are remembered in the ini section "JPK".
class TFormJpk : public QDialog
{
public:
    TFormJpk(QWidget *owner, IColors *colors, IConfiguration *configuration,
             IPostCodes *postCodes, IIniFile *iniFile);
    ~TFormJpk() override;

    void btnGenerateClick();
    void cbbPeriodChange();
    void cbbTaxOfficesChange();
    void cbbStructureChange();
    void cbbVendorChange() {}
    void btnVendorEditClick();
    void lblLinkMfClick();
    void loadIniSettings();
    void saveIniSettings();

    // The page about sending JPK files that "Wysyłanie JPK" opens.
    static QString sendingPage();

    QComboBox *cbbPeriod;
    QComboBox *cbbStructure;
    QDateEdit *dtpBeginning;
    QDateEdit *dtpEnding;
    QComboBox *cbbTaxOffices;
    QLineEdit *edtTaxOfficeCode;
    QComboBox *cbbVendor;
    QToolButton *btnVendorEdit;
    QComboBox *cbbCurrency;
    QPushButton *btnGenerate;
    QLabel *lblLinkMf;

protected:
    void done(int result) override;

private:
    // The target file through the save dialog; empty when cancelled.
    QString askFile(const QString &proposedName);
    void fillVendors();

    IColors *m_colors;
    IConfiguration *m_configuration;
    IPostCodes *m_postCodes;
    IIniFile *m_iniFile;
    ITaxOffices *m_taxOffices = nullptr;
    QString m_saveFolder;
    bool m_closed = false;
};

// Shows the dialog modally with the main window as owner and frees it.
void showJpkDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                   IPostCodes *postCodes, IIniFile *iniFile);
