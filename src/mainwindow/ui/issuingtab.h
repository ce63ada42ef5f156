#pragma once

#include <QSet>
#include <QWidget>

struct EditionSetup;
class IssuingActions;
class IssuingKindGroup;
class IssuingLowerPages;
class IssuingNumberBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class IColors;
class IConfiguration;
class IIniFile;
class IPostCodes;
class ChoiceListModel;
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
    IssuingKindGroup *kindGroup() const { return m_kindGroup; }
    IssuingLowerPages *lowerPages() const { return m_lower; }
    // The keyboard road after the lines: the paid amount, then the buttons in order.
    void followLinesWith(QWidget *buttons);
    // The number buttons, the date lock and the lower pages' remarks, texts and
    // copies work through the actions; until they are set those do nothing.
    void setActions(IssuingActions *actions);
    // The edition's captions, hints, hidden controls and grid columns.
    void applyEditionSetup(const EditionSetup &setup);
    QMenu *columnPopup() const { return m_popup; }
    // Entering the page: "Zdarzenie" reads the economic events again when the
    // user next reaches it (the tax book's page may have changed them); its
    // text stays.
    void refillEconomicEvents();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildParties();
    QWidget *buildHeader();
    QWidget *buildPositions();
    void moveOrderToRecipientPlace();
    void applyLayout();
    // Shows a control unless the edition hides it.
    void showControl(QWidget *widget, bool visible);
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
    // The goods of the combo as a new line, its quantity cell open for typing.
    void addGoodsAndEditQuantity();
    // Edits the payment-form (0) or payment-term (1) list and refills its combo.
    void configurePaymentList(int kind);

    IssuingTabController *m_controller;
    IColors *m_colors = nullptr;
    IConfiguration *m_configuration = nullptr;
    IPostCodes *m_postCodes = nullptr;
    IIniFile *m_iniFile = nullptr;
    PositionsModel *m_model = nullptr;

    IssuingActions *m_actions = nullptr;
    IssuingKindGroup *m_kindGroup = nullptr;
    IssuingLowerPages *m_lower = nullptr;
    IssuingNumberBox *m_numberBox = nullptr;
    QSet<QString> m_editionHidden;
    QGridLayout *m_partiesGrid = nullptr;
    QLabel *m_vendorLabel = nullptr;
    QLabel *m_purchaserLabel = nullptr;
    QLabel *m_placeLabel = nullptr;
    QLabel *m_orderLabel = nullptr;
    QLineEdit *m_order = nullptr;
    QLabel *m_registrationLabel = nullptr;
    QComboBox *m_registration = nullptr;
    QGroupBox *m_taxBook = nullptr;
    QComboBox *m_event = nullptr;
    QComboBox *m_column = nullptr;
    QLabel *m_rateNote = nullptr;
    QWidget *m_basisBox = nullptr;
    QCheckBox *m_printBillHeader = nullptr;

    QComboBox *m_vendor = nullptr;
    QComboBox *m_purchaserGroup = nullptr;
    QComboBox *m_purchaser = nullptr;
    QCheckBox *m_recipientEnabled = nullptr;
    QComboBox *m_recipient = nullptr;
    QComboBox *m_goodsGroup = nullptr;
    QComboBox *m_goods = nullptr;
    ChoiceListModel *m_purchaserChoices = nullptr;
    ChoiceListModel *m_recipientChoices = nullptr;
    ChoiceListModel *m_goodsChoices = nullptr;
    ChoiceListModel *m_eventChoices = nullptr;
    QLineEdit *m_placeOfIssue = nullptr;

    QComboBox *m_paymentForm = nullptr;
    QComboBox *m_paymentTerm = nullptr;
    QDateEdit *m_paymentDate = nullptr;

    QComboBox *m_basis = nullptr;
    QTableView *m_grid = nullptr;
    QMenu *m_popup = nullptr;

};
