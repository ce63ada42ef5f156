#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

class IIniFile;
class IssuingTabController;
class currencies;

// What the currency group " Waluty " of the issuing tab shows besides the
// currency code and rate the controller holds.
struct IssuingCurrencyState
{
    bool ecb = false;                      // "ECB" selected, else "NBP"
    QString tableLabel = QStringLiteral("Pobieranie aktualizacji. Prosze czekać ...");
    bool archival = false;                 // "Pobierz archiwalne kursy" ticked
    QDate archivalDate;                    // the date picker, enabled with the box
    QString downloadCaption = QStringLiteral("Pobierz aktualne kursy");
    QString symbol = QStringLiteral("zł"); // the currency text amounts are shown with
    bool foreign = false;                  // a code other than PLN: the combo is green
};

// The currency group of the issuing tab over the two banks' rate tables: the
// bank, the code's table entry put into the lines, the typed rate, the
// download of current or archival tables and the two print options. Until
// the tables are loaded at start-up the tab's lines take the chosen code
// alone.
class IssuingCurrency : public QObject
{
    Q_OBJECT

public:
    explicit IssuingCurrency(IssuingTabController &tab);
    ~IssuingCurrency() override;

    currencies &tables() { return *m_tables; }
    const IssuingCurrencyState &state() const { return m_state; }

    // Start-up: both caches, the codes of the bank, the currency and the bank
    // saved in section "Main" ("Waluta", "Bank").
    void loadCurrencies(const IIniFile &ini);
    void saveSettings(IIniFile &ini) const;

    // The currency handler's work once the tables are loaded: the selected
    // code's entry of the selected bank goes into the lines, its rate into
    // the rate field, and the lines are recomputed. False before loading.
    bool applyChosen();
    // "NBP" / "ECB".
    void bankChanged(bool ecb);
    // The rate field left (or Enter): the cleaned text becomes the rate;
    // empty, 0 or less, or anything but 1 for PLN gives "1".
    void rateLeft(const QString &text);
    void archivalClicked(bool checked);
    void archivalDatePicked(const QDate &date);
    // "Pobierz aktualne kursy" / "Pobierz archiwalne kursy".
    void download();
    void printRateClicked(bool checked);
    void printTableClicked(bool checked);
    // Before a document is composed into an object: the rate field's value
    // becomes the lines' rate, and a new document takes the tables' date.
    void takeRateIntoLines(bool storedDocumentLoaded);

signals:
    void changed();

private:
    int bank() const;
    void showTables();
    // changed(), or while the tab holds its signals a stateChanged at the end
    // (the group's widgets follow both).
    void announceChange();

    IssuingTabController &m_tab;
    std::unique_ptr<currencies> m_tables;
    IssuingCurrencyState m_state;
    bool m_loaded = false;
};
