#pragma once

#include <QFrame>

#include <memory>

class IConfiguration;
class IIniFile;
class ILogging;
class QLabel;
class QLineEdit;
class QPushButton;
class VersionCheck;

// The version check of the settings page: the running and the newest version and the
// button that first checks and then offers the update ("Sprawdź wersję", "Aktualizuj",
// "Przeinstaluj"). When the user chose to update, the download page is open in the
// browser and updateChosen() asks the main window to close.
class VersionCheckPanel : public QFrame
{
    Q_OBJECT

public:
    // None of the services is owned.
    VersionCheckPanel(IConfiguration *configuration, IIniFile *iniFile, ILogging *logging,
                      QWidget *parent = nullptr);
    ~VersionCheckPanel() override;

    void pnlAktualizujClick();
    void lblInfoLinkClick();
    // The start-up check (when the ini file asks for it).
    void checkVersion();

signals:
    void updateChosen();

private:
    void showState();

    IConfiguration *m_configuration;
    std::unique_ptr<VersionCheck> m_check;
    QLineEdit *edtCurrentVersion = nullptr;
    QLineEdit *edtNewestVersion = nullptr;
    QPushButton *pnlAktualizuj = nullptr;
    QLabel *lblInfoAktualizacja = nullptr;
    QLabel *lblInfoLink = nullptr;
};
