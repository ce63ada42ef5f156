#pragma once

#include "settingstabcontroller.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// The "Ustawienia" page: print options, the PDF folder, the footer, the stock keeping and
// the start-up password. Every change goes straight to the controller.
class SettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsTab(SettingsTabController *controller, QWidget *parent = nullptr);

    SettingsTabController *controller() const { return m_controller; }

    // Shows the values read at start and carries each into its target; the password box
    // shows whether a password is set.
    void applyValues(const SettingsTabValues &values);
    SettingsTabValues values() const;
    // The footer text as the database keeps it; the print settings take it too.
    void showFooter(const QString &footer);
    // The register colouring box shows the stored state; a change acts as a click.
    void showRowColouring(bool on);
    // The VAT rates offered (the enabled items of the list), keeping the chosen rate
    // when it is still offered.
    void showVatRates(const QStringList &rates);
    // Selects the rate, added to the list when the list does not offer it.
    void keepVatRate(const QString &rate);
    // The folder where the VAT-rate list is kept.
    void setSettingsFolder(const QString &folder) { m_settingsFolder = folder; }
    // The program's name in the cloud-backup help.
    void setDisplayName(const QString &name) { m_displayName = name; }
    // Shown while a repair runs.
    QProgressBar *repairProgress() const { return m_repairProgress; }

signals:
    // The stock keeping box changed (by the user or the values read at start).
    void warehouseModeChanged(bool on);
    // "drukuj podsumowanie w PLN na fakturach walutowych".
    void currencySummaryChanged(bool on);
    // The default VAT rate of new lines.
    void vatRateChanged(const QString &rate);
    // The user changed the list of VAT rates: the rates now offered.
    void vatRatesChanged(const QStringList &rates);
    // "drukuj aktualne saldo na fakturach VAT" changed.
    void balanceFlagChanged(bool on);
    // "Napraw bazę danych" and "Zresetuj dane programu".
    void repairDatabaseClicked();
    void clearProgramClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createPrintGroup();
    QWidget *createPdfGroup();
    QWidget *createOptionsGroup();
    QWidget *createLookGroup();
    QWidget *createBackupGroup();
    QWidget *createCloudGroup();
    QWidget *createHighlightRow();
    QWidget *createVatRow();
    QWidget *createMaintenanceRow();
    void pickFolder(QLineEdit *edit);
    void editVatRates();
    QCheckBox *addFlag(const char *name, const QString &caption, int flag, bool on);

    void paperChanged();
    void stepMargin(double step);
    void fontSizeEntered();
    void passwordClicked(bool ticked);
    void pushAll();

    SettingsTabController *m_controller;
    QCheckBox *m_autoPdf = nullptr;
    QLineEdit *m_pdfPath = nullptr;
    QComboBox *m_printer = nullptr;
    QRadioButton *m_plainPaper = nullptr;
    QRadioButton *m_letterhead = nullptr;
    QLineEdit *m_margin = nullptr;
    QToolButton *m_marginDown = nullptr;
    QToolButton *m_marginUp = nullptr;
    QComboBox *m_headerStyle = nullptr;
    QComboBox *m_fontSize = nullptr;
    QCheckBox *m_footerOn = nullptr;
    QPlainTextEdit *m_footer = nullptr;
    QCheckBox *m_warehouse = nullptr;
    QCheckBox *m_password = nullptr;
    QList<QPair<QCheckBox *, int>> m_flags;
    QList<QRadioButton *> m_backupPeriods;
    QLineEdit *m_backupFolder = nullptr;
    QList<QRadioButton *> m_cloudPeriods;
    QCheckBox *m_dropbox = nullptr;
    QLineEdit *m_dropboxFolder = nullptr;
    QPushButton *m_dropboxPick = nullptr;
    QCheckBox *m_google = nullptr;
    QLineEdit *m_googleFolder = nullptr;
    QPushButton *m_googlePick = nullptr;
    QCheckBox *m_highlight = nullptr;
    QComboBox *m_highlightColor = nullptr;
    QCheckBox *m_rowColouring = nullptr;
    QComboBox *m_vatRate = nullptr;
    QCheckBox *m_exchangeRates = nullptr;
    QCheckBox *m_updateCheck = nullptr;
    QCheckBox *m_currencyInPln = nullptr;
    QString m_settingsFolder;
    QString m_displayName;
    QProgressBar *m_repairProgress = nullptr;
};
