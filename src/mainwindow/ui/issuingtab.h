#pragma once

#include <QWidget>

class IColors;
class IConfiguration;
class IIniFile;
class IPostCodes;
class IssuingTabController;
class PositionsModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

// The "Wystaw" page of the main window: shows the issuing tab controller's
// state and forwards every edit to the controller's handler of that control.
// Its buttons run the master-data editors and search dialogs and the list
// editors, and hand what they chose back to the controller.
class IssuingTab : public QWidget
{
    Q_OBJECT

public:
    // The controller is not owned and must outlive the page.
    explicit IssuingTab(IssuingTabController *controller, QWidget *parent = nullptr);

    // The services the master-data dialogs need; none of them is owned. Until
    // they are set the editor buttons do nothing.
    void setServices(IColors *colors, IConfiguration *configuration, IPostCodes *postCodes,
                     IIniFile *iniFile);
    IssuingTabController *controller() const { return m_controller; }
    QTableView *positionsGrid() const { return m_grid; }
    QMenu *columnPopup() const { return m_popup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDocumentRow();
    QWidget *buildParties();
    QWidget *buildHeader();
    QWidget *buildPositions();
    QWidget *buildSummary();
    QWidget *buildSignatures();
    void editVendor();
    void addPurchaser();
    void findPurchaser();
    void editPurchaser();
    void findGoods();
    void editGoods();
    bool hasServices() const { return m_configuration != nullptr; }
    void syncFromState();
    void syncColumns();
    void syncCurrentRow(int row);
    void onSelectionChanged();
    // The open cell editor of the grid, if any.
    QWidget *openEditor() const;
    // Ends an open cell editor, so its text reaches the line first.
    void commitGridEdit();
    // Edits the payment-form (0) or payment-term (1) list and refills its combo.
    void configurePaymentList(int kind);

    IssuingTabController *m_controller;
    IColors *m_colors = nullptr;
    IConfiguration *m_configuration = nullptr;
    IPostCodes *m_postCodes = nullptr;
    IIniFile *m_iniFile = nullptr;
    PositionsModel *m_model = nullptr;

    QComboBox *m_kind = nullptr;
    QCheckBox *m_printBillHeader = nullptr;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_issueDate = nullptr;
    QDateEdit *m_saleDate = nullptr;

    QComboBox *m_vendor = nullptr;
    QComboBox *m_purchaserGroup = nullptr;
    QComboBox *m_purchaser = nullptr;
    QCheckBox *m_recipientEnabled = nullptr;
    QComboBox *m_recipient = nullptr;
    QComboBox *m_goodsGroup = nullptr;
    QComboBox *m_goods = nullptr;
    QLineEdit *m_placeOfIssue = nullptr;

    QComboBox *m_paymentForm = nullptr;
    QComboBox *m_paymentTerm = nullptr;
    QDateEdit *m_paymentDate = nullptr;

    QComboBox *m_basis = nullptr;
    QTableView *m_grid = nullptr;
    QMenu *m_popup = nullptr;

    QLineEdit *m_net = nullptr;
    QLineEdit *m_vat = nullptr;
    QLineEdit *m_gross = nullptr;
    QLineEdit *m_paid = nullptr;
    QLineEdit *m_previousAdvances = nullptr;
    QLineEdit *m_remaining = nullptr;
    QCheckBox *m_printPaid = nullptr;

    QComboBox *m_issuer = nullptr;
    QLineEdit *m_receiver = nullptr;
    QCheckBox *m_printReceiver = nullptr;
};
