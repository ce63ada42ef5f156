#pragma once

#include <issuing/controller/serviceterms.h>

#include <QTabWidget>

class IssuingActions;
class IssuingKindPanel;
class IssuingTabController;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The issuing tab's lower page control: "Podsumowanie" (totals, remarks,
// additional text, copies and signatures), "Dane eksportowe", "Dane korekty",
// "Dane zlecenia", "Warunki Serwisu" and "Podstawa zwolnienia". Shows the
// controller's, the kind panel's and the actions' state and forwards edits to
// their handlers.
class IssuingLowerPages : public QTabWidget
{
    Q_OBJECT

public:
    // None is owned; all must outlive the pages.
    IssuingLowerPages(IssuingTabController *tab, IssuingKindPanel *panel,
                      QWidget *parent = nullptr);
    // The remarks, the additional text and the copies live with the actions;
    // until they are set those controls do nothing.
    void setActions(IssuingActions *actions);
    // The bills edition's summary: paid, remaining and value in one row.
    void arrangeBillsSummary();

    void sync();
    void syncTexts();

    // The height of the pages where their summary fits at its design height; a
    // narrow summary whose signatures put their captions above the fields gets
    // the height those need.
    static constexpr int designHeight = 165;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    void showOwnTexts();
    QWidget *buildSummary();
    QWidget *buildTotals();
    QWidget *buildRemarks();
    QWidget *buildAdditionalText();
    QWidget *buildCopies();
    QWidget *buildSignatures();
    QWidget *buildExport();
    QWidget *buildCorrection();
    QWidget *buildOrder();
    QWidget *buildServiceTerms();
    QWidget *buildExemption();
    void chooseRemarksPicture();
    void showRemarksMode();
    void showServiceParagraph();

    IssuingTabController *m_tab;
    IssuingKindPanel *m_panel;
    IssuingActions *m_actions = nullptr;
    QWidget *m_pages[6] = {};
    bool m_fitting = false;
    bool m_fitPending = false;
    QString m_captions[6];
    int m_layoutSerial = -1;

    QLabel *m_netLabel = nullptr;
    QLabel *m_vatLabel = nullptr;
    QLabel *m_grossLabel = nullptr;
    QLabel *m_paidLabel = nullptr;
    QLabel *m_previousLabel = nullptr;
    QLabel *m_remainingLabel = nullptr;
    QLineEdit *m_net = nullptr;
    QLineEdit *m_vat = nullptr;
    QLineEdit *m_gross = nullptr;
    QLineEdit *m_paid = nullptr;
    QLineEdit *m_previousAdvances = nullptr;
    QLineEdit *m_remaining = nullptr;
    // Each total's field with the label of the currency it is in.
    QList<std::pair<QLineEdit *, QLabel *>> m_currencyTexts;
    QCheckBox *m_printPaid = nullptr;
    QWidget *m_totals = nullptr;

    QGroupBox *m_remarksGroup = nullptr;
    QCheckBox *m_remarksOn = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    QLabel *m_remarksPicture = nullptr;
    // The cache key of the picture the box holds.
    qint64 m_shownPicture = 0;
    QToolButton *m_remarksTextButton = nullptr;
    QToolButton *m_remarksPictureButton = nullptr;
    QGroupBox *m_additionalGroup = nullptr;
    QCheckBox *m_additionalOn = nullptr;
    QPlainTextEdit *m_additional = nullptr;
    QComboBox *m_copies = nullptr;
    QWidget *m_signatures = nullptr;
    QLabel *m_issuerLabel = nullptr;
    QComboBox *m_issuer = nullptr;
    QLineEdit *m_receiver = nullptr;
    QCheckBox *m_printReceiver = nullptr;

    QLineEdit *m_weight = nullptr;
    QLineEdit *m_terms = nullptr;
    QLineEdit *m_reason = nullptr;
    QLineEdit *m_correctionNet = nullptr;
    QLineEdit *m_correctionVat = nullptr;
    QLineEdit *m_correctionGross = nullptr;
    QPlainTextEdit *m_orderRemarks = nullptr;
    QPlainTextEdit *m_sellerInformation = nullptr;
    QCheckBox *m_exemptionShown = nullptr;
    QComboBox *m_exemptionType = nullptr;
    ServiceTerms m_serviceTerms;
    QPlainTextEdit *m_serviceMemo = nullptr;
    QCheckBox *m_servicePrinted = nullptr;
    QPlainTextEdit *m_exemptionBasis = nullptr;
};
