#pragma once

#include <documents/numeration.h>

#include <QDate>
#include <QWidget>

#include <functional>

class GridSelection;
class IIniFile;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class RegisterGrid;
class RegisterModel;

// The main window's "Księga" page: the tax book of one seller for a range of days (its
// manual entries together with the documents that feed it), the form that adds and
// corrects manual entries, the book's printout and the dictionary of economic events
// with the two default events of new sales and purchase documents.
class TaxBookPage : public QWidget
{
    Q_OBJECT

public:
    // issueDate answers the issuing tab's issue date, for which entry numbers are
    // proposed.
    explicit TaxBookPage(std::function<QDate()> issueDate, QWidget *parent = nullptr);

    // Section "PKWIU" of the ini file: the two default events, the filter's dates,
    // period and seller. Loading applies the period (and filters when the database may
    // be used).
    void loadSettings(const IIniFile &ini);
    void saveSettings(IIniFile &ini) const;

    // The page is shown: the seller and purchaser lists, the events, the list filtered
    // and positioned on its last row.
    void enterPage();

    // The handlers of the page's controls.
    void proposeNumber();
    void normaliseAmount();
    void newEntry();
    // A new entry: the sellers, the number and empty fields, without reading
    // the purchasers (newEntry and entering the page read them).
    void clearEntry();
    void saveEntry();
    void loadEntry();
    void removeEntries();
    void refreshList();
    void filter();
    void periodChanged();
    void datesChanged();
    void printBook(int mode);
    void addEconomicEventRow();
    void removeEconomicEventRow();
    void refreshEconomicEvents();

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;
    QTableView *eventsGrid() const { return m_eventsGrid; }

signals:
    // The user chose another default event for sales or purchase documents.
    void defaultEventsChanged(const QString &sales, const QString &purchase);

private:
    void buildFilterBar(QWidget *bar);
    QWidget *buildEntryForm();
    QWidget *buildEventsGroup();
    void fillEventCombo(QComboBox *combo, bool keepText);
    void fillSellerCombo(QComboBox *combo);
    void eventEdited(QStandardItem *item);
    void showDefaultEvents();

    std::function<QDate()> m_issueDate;
    Numeration m_scheme;
    RegisterModel *m_model = nullptr;
    RegisterGrid *m_grid = nullptr;
    QComboBox *m_filterSeller = nullptr;
    QComboBox *m_period = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QCheckBox *m_titlePage = nullptr;
    QLineEdit *m_number = nullptr;
    QComboBox *m_seller = nullptr;
    QComboBox *m_purchaser = nullptr;
    QLineEdit *m_documentNumber = nullptr;
    QLineEdit *m_amount = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_event = nullptr;
    QComboBox *m_column = nullptr;
    QTableView *m_eventsGrid = nullptr;
    QStandardItemModel *m_events = nullptr;
    QComboBox *m_defaultSales = nullptr;
    QComboBox *m_defaultPurchase = nullptr;
    QString m_storedFilterSeller;
    bool m_fillingEvents = false;
};
