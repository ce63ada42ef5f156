#pragma once

#include <masterdata/towar.h>

#include <QDialog>
#include <QString>

#include <functional>

class FieldEvents;
class IColors;
class IConfigurableList;
class IConfiguration;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Towary": adds goods or a service, edits one or saves a copy under a new
// identifier; also defines a package (a number of units of one single goods).
// Net and gross prices follow each other through the VAT rate, typed on the
// side of the caller's price mode. Stock fields show only while stock keeping
// is on.
class TFormWare : public QDialog
{
public:
    // priceMode 0: net prices are typed, 1: gross. The VAT-rate list is not
    // owned.
    TFormWare(QWidget *owner, QString &identOut, const IConfigurableList &vatRates,
              int priceMode, IConfiguration *configuration, IColors *colors);
    ~TFormWare() override;

    bool loadGoods(const QString &ident);
    bool loadCopy(const QString &ident);
    void recalculatePrices();
    void layoutPanels();
    void cbbPackageContentChange();
    void btnOkClick();
    bool isPackage() const;
    int priceMode() const { return m_priceMode; }

    QLineEdit *edtIdent;
    QRadioButton *rdGoods;
    QRadioButton *rdPackage;
    QPlainTextEdit *edtName;
    QComboBox *cbbPackageContent;
    QLineEdit *edtPackageContentQuantity;
    QLineEdit *edtCode;
    QLineEdit *edtPKWiU;
    QLineEdit *edtClass;
    QLineEdit *edtAmount;
    QLabel *lblAmount;
    QLabel *lblPKWiU;
    QCheckBox *chkWarehouse;
    QLineEdit *edtWarehouse;
    QLineEdit *edtMinQuantity;
    QRadioButton *rbNet;
    QRadioButton *rbGross;
    QLabel *lblNet;
    QLabel *lblGross;
    QLineEdit *edtNet;
    QLineEdit *edtGross;
    QLabel *lblVatRate;
    QComboBox *cbbVatRate;
    QPlainTextEdit *edtDescription;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    QWidget *panelIdent;
    QWidget *panelName;
    QWidget *panelPackage;
    QWidget *panelDetails;
    QWidget *panelStock;
    QWidget *panelPrices;
    QWidget *panelButtons;

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls(const IConfigurableList &vatRates);
    void wireEvents();
    void choosePriceSide(int mode);
    void selectVat(const QString &rate);

    towar *m_goods;
    QString &m_identOut;
    IConfiguration *m_configuration;
    IColors *m_colors;
    FieldEvents *m_events;
    int m_priceMode;
};

// The captions of the PKWiU and unit fields, which follow the captions of the printed
// columns. The print settings that keep those live with the documents, above this area;
// the main window installs the source that reads them. Without a source the fields read
// "PKWiU" and "Miara", the printouts' own captions.
struct WareFieldCaptions
{
    QString pkwiu = QStringLiteral("PKWiU");
    QString unit = QStringLiteral("Miara");
};
using WareFieldCaptionSource = std::function<WareFieldCaptions()>;
// Asked each time a goods editor opens; an empty function restores the fixed captions.
void setWareFieldCaptions(WareFieldCaptionSource source);

// The openers: each makes the VAT-rate list of the settings folder, runs the
// dialog and answers true when it ended with OK after a save; `identifier`
// then holds the saved identifier. Editing and copying answer false without
// showing anything when the goods cannot be loaded.
bool showWareAddDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                       int priceMode, QString &identifier);
bool showWareEditDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                        int priceMode, QString &identifier);
bool showWareCloneDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                         int priceMode, QString &identifier);
