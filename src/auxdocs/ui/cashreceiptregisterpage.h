#pragma once

#include <QWidget>

#include <functional>

class GridSelection;
class IMailService;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class RegisterBinding;
class RegisterGrid;
class RegisterModel;
struct MailServiceSenderData;

// The register of cash receipts ("Wpłaty KP", table KP): the grid of list
// 21 with its navigation, delete, refresh and note buttons, the filter group
// (period, amount, invoice number) and the pop-up menu; preview, print, PDF
// and e-mail of the selected receipts. Deleting a receipt takes its amount
// off its document's KP total and lets its number be proposed again.
class CashReceiptRegisterPage : public QWidget
{
    Q_OBJECT

public:
    // Answers whether the user confirmed the mail (the mail service is then
    // connected with its message set).
    using MailDialog = std::function<bool(MailServiceSenderData &sender, bool recipientPerCall,
                                          const QString &recipient)>;

    explicit CashReceiptRegisterPage(int edition, QWidget *parent = nullptr);
    ~CashReceiptRegisterPage() override;

    void setMailDialog(MailDialog dialog) { m_mailDialog = std::move(dialog); }
    void setMailService(IMailService *service) { m_mailService = service; }

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;

    // Whether KP holds any receipt: the sub-tab shows only then.
    static bool hasReceipts();

    // The sub-tab was shown: the filter switch applied, which rebuilds the list.
    // The first time the controls take the register's record, read at start-up
    // after the page was built.
    void activate();
    void showRecord();
    void applyFilterSwitch();
    // "Odśwież dane": the current receipt stays current (the last row when gone).
    void refreshKeepingCurrent();
    // "Usuń pozycję" and the Delete key.
    void deleteSelected();
    // 0 preview (the current receipt), 1 print, 2 PDF, 3 e-mail of the selected ones.
    void outputReceipts(int mode);
    void editNote();
    // "Zestawienie": a preview of the receipts listed, titled with the dates
    // of the period pickers.
    void showSummary();
    // Whether the documents of the selected receipts have one seller; sets
    // *differentBuyers when their buyers differ. One row or none: true.
    bool isOneVendorSelected(bool *differentBuyers) const;

signals:
    // Receipts were deleted: the sub-tab may have to go.
    void receiptsDeleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilterGroup(QWidget *panel);
    void buildPopupMenu();
    void reload();
    void periodChosen();
    void datesChanged();
    void amountLeft();
    void sortBy(int column);
    void mailReceipts(const QList<int> &rows);

    int m_edition;
    RegisterModel *m_model;
    RegisterGrid *m_grid;
    RegisterBinding *m_binding;
    QMenu *m_popup = nullptr;
    QGroupBox *m_filterGroup = nullptr;
    QCheckBox *m_filterOn = nullptr;
    QComboBox *m_period = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QButtonGroup *m_amountCmp = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_invoiceText = nullptr;
    QList<QWidget *> m_filterControls;
    bool m_recordShown = false;
    MailDialog m_mailDialog;
    IMailService *m_mailService = nullptr;
};
