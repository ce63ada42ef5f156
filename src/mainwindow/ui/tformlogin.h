#pragma once

#include <QDialog>
#include <QString>

class IConfiguration;
class IIniFile;
class QLineEdit;
class QPushButton;

// "Połączenie z bazą danych": points the program at a database file of the embedded
// engine or at "host" plus a path on a database server, or back at the edition's own
// working database. The connection settings are written only by "Połącz", and only for
// a path that names a database file.
class TFormLogin : public QDialog
{
    Q_OBJECT

public:
    TFormLogin(QWidget *owner, IIniFile *iniFile, IConfiguration *configuration);

    // The path taken from the field at the last "Połącz".
    QString databasePath() const { return m_databasePath; }

    void btnChangeClick();
    void btnResetClick();
    void btnAnulujClick();
    void btnPolaczClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    IIniFile *m_iniFile;
    IConfiguration *m_configuration;
    QString m_databasePath;
    QLineEdit *Database = nullptr;
    QLineEdit *Server = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnPolacz = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnAnuluj = nullptr;
};

// Shows the dialog modally over the owner; true when it ended connected.
bool showLogin(QWidget *owner, IIniFile *iniFile, IConfiguration *configuration);
