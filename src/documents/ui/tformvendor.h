#pragma once

#include <masterdata/ui/tformparty.h>

#include <masterdata/bank.h>
#include <masterdata/vendor.h>

#include <QImage>

#include <functional>

class DatePickerWithBox;
class IColors;
class IConfiguration;
class IIniFile;
class IPostCodes;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// "Sprzedawca": adds one of the firm's companies or edits one, every field on
// one page: identity, address, numbering scheme, bank accounts, contacts,
// identity card, printed pictures and the mail settings with four templates.
// OK builds a record from the controls and saves it in the mode that the
// comparison (or a loaded picture) gives. Enter never presses OK.
class TFormVendor : public TFormParty
{
public:
    // Picks a picture file: (owner, caption filter) -> path, empty when cancelled.
    using FileChooser = std::function<QString(QWidget *, const QString &filter)>;

    TFormVendor(QWidget *owner, IColors *colors, IConfiguration *configuration,
                IPostCodes *postCodes, IIniFile *iniFile, QString &identifier);
    ~TFormVendor() override;

    bool loadVendor(const QString &identifier);
    bool hasRequiredData() const;
    void fillBankCombos();
    void selectMainBank(const QString &accountIdent);
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    bool picturesChanged() const { return m_picturesChanged; }
    bool backgroundChanged() const { return m_backgroundChanged; }
    QImage logo() const { return m_logo; }

    void btnOKClick();
    void edtKodExit();
    void edtEmailExit();
    void cbbWojewodztwoExit();
    void cbbMainBankChange();
    void cbbForeignBankChange();
    void btnDodajBankClick();
    void btnModyfikujBankClick();
    void btnUsunBankClick();
    void btnGusClick();
    void btnModyfikujNumeracjeClick();
    void sbtnWczytajLogoClick();
    void sbtnWczytajPodpisClick();
    void btnWczytajTloClick();
    void radioGroup1Click(int item);

    QLineEdit *edtNazwisko;
    QPlainTextEdit *edtFirma;
    QLineEdit *edtUlica;
    QLineEdit *edtNrDomu;
    QLineEdit *edtNrLokalu;
    QLineEdit *edtKod;
    QComboBox *cbbMiejscowosc;
    QLineEdit *edtGmina;
    QLineEdit *edtPowiat;
    QComboBox *cbbWojewodztwo;
    QCheckBox *chkMiejsceWystawienia;
    QLineEdit *edtMiejsceWystawienia;
    QComboBox *cbbNumeracja;
    QToolButton *btnModyfikujNumeracje;
    QComboBox *cbbMainBank;
    QToolButton *btnDodajBank;
    QToolButton *btnUsunBank;
    QToolButton *btnModyfikujBank;
    QCheckBox *chkTwoAccounts;
    QComboBox *cbbForeignBank;
    QCheckBox *chkKonto;
    QLineEdit *edtFaks;
    QLineEdit *edtTelefon;
    QLineEdit *edtWWW;
    QToolButton *btnWWW;
    QLineEdit *edtNr_dowodu;
    DatePickerWithBox *dtpDataOfIssueIdCard;
    QLineEdit *edtDowod_wydawca;
    QCheckBox *checkLogo;
    QLabel *imgLogo;
    QPushButton *sbtnWczytajLogo;
    QCheckBox *checkPodpis;
    QLabel *imgPodpis;
    QPushButton *sbtnWczytajPodpis;
    QCheckBox *checkTlo;
    QLabel *imgTlo;
    QPushButton *btnWczytajTlo;
    QLineEdit *edtNazwisko2;
    QLineEdit *edtNazwisko3;
    QLineEdit *edtNazwisko4;
    QLineEdit *edtEmail;
    QToolButton *btnEmail;
    QLineEdit *edtSerwer;
    QLineEdit *edtPort;
    QLineEdit *edtNadawca;
    QButtonGroup *radioGroup1;
    QLabel *lblSubject;
    QLabel *lblContent;
    QStackedWidget *subjects;
    QStackedWidget *bodies;
    QLineEdit *edtTemat[4];
    QPlainTextEdit *edtTresc[4];
    QToolButton *btnInfo4;
    QCheckBox *chkDomyslnyDokument;
    QComboBox *cbbDomyslnyDokument;
    QPushButton *btnOK;
    QPushButton *btnAnuluj;

private:
    void buildControls();
    void wireEvents();
    QWidget *buildPictureFrame(const QString &caption, QCheckBox *&check, QLabel *&image,
                               QPushButton *&button, QSize size);
    bool loadPicture(unsigned notice, const QString &filter, QImage &target, QLabel *view,
                     bool keepAspect);
    Vendor buildEdited() const;
    bool writeBackground();

    IIniFile *m_iniFile;
    Vendor *m_vendor;
    Bank m_mainBank;
    Bank m_foreignBank;
    QImage m_logo;
    QImage m_signature;
    QImage m_background;
    FileChooser m_chooseFile;
    bool m_picturesChanged = false;
    bool m_backgroundChanged = false;
};

// The openers; each answers true exactly when the dialog ended with OK after a
// save, `identifier` then holding the saved identifier. Editing answers false
// without showing anything when the seller cannot be loaded.
bool showVendorAddDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                         IPostCodes *postCodes, IIniFile *iniFile, QString &identifier);
bool showVendorEditDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                          IPostCodes *postCodes, IIniFile *iniFile, QString &identifier);
