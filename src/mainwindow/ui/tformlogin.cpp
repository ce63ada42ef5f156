/*
 * Lets the user edit a database host and path in a modal dialog and tries to connect with them.
 * Each showing fills both fields from the current settings; the browse and reset buttons then
 * change only the text in the fields. The connect button checks the host, then the path, writes
 * both to the ini file and calls connectTo. A failed check or connection leaves the dialog open
 * for another try, so it ends accepted only after a connection succeeded.
 */
#include "tformlogin.h"

#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/messages.h>
#include <frame/network.h>
#include <frame/ui/formhelpers.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString connectionSection = QStringLiteral("Connection");

} // namespace

// Keeps both service pointers without owning them; btnResetClick and btnPolaczClick use them
// unchecked, so they must outlive the dialog. The widgets are created without a parent and pass to
// the dialog once their layouts hang on it.
TFormLogin::TFormLogin(QWidget *owner, IIniFile *iniFile, IConfiguration *configuration)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_iniFile(iniFile),
      m_configuration(configuration)
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Połączenie z bazą danych"));
    setModal(true);

    auto *group = new QGroupBox;
    auto *grid = new QGridLayout(group);
    Database = new QLineEdit;
    Database->setObjectName(QStringLiteral("Database"));
    btnChange = new QPushButton(QStringLiteral("..."));
    btnChange->setObjectName(QStringLiteral("btnChange"));
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would take
    // over Enter. With this off here and on the reset and cancel buttons, Enter keeps meaning
    // btnPolacz.
    btnChange->setAutoDefault(false);
    btnChange->setMaximumWidth(30);
    Server = new QLineEdit;
    Server->setObjectName(QStringLiteral("Server"));
    auto *lblBaza = new QLabel(QStringLiteral("Baza danych:"));
    lblBaza->setBuddy(Database);
    auto *lblHost = new QLabel(QStringLiteral("Host:"));
    lblHost->setBuddy(Server);
    grid->addWidget(lblBaza, 0, 0);
    grid->addWidget(Database, 0, 1);
    grid->addWidget(btnChange, 0, 2);
    grid->addWidget(lblHost, 1, 0);
    // Spans columns 1 and 2, so the host field reaches under the browse button.
    grid->addWidget(Server, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *lblInfo = new QLabel(QStringLiteral("Przykład ustawień sieciowych w instrukcji programu"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);

    btnPolacz = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                QStringLiteral("Połącz"));
    btnPolacz->setObjectName(QStringLiteral("btnPolacz"));
    btnPolacz->setDefault(true);
    btnReset = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                               QStringLiteral("Przywróć ustawienia"));
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setAutoDefault(false);
    btnAnuluj = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral("Anuluj"));
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPolacz);
    buttons->addWidget(btnReset);
    buttons->addWidget(btnAnuluj);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(lblInfo);
    layout->addLayout(buttons);
    // Each call places its second widget right after its first, so the pairs must form a chain.
    // They also need a common window, which is why they follow the layouts.
    setTabOrder(Database, btnChange);
    setTabOrder(btnChange, Server);
    setTabOrder(Server, btnPolacz);
    setTabOrder(btnPolacz, btnReset);
    setTabOrder(btnReset, btnAnuluj);
    resize(478, 156);

    connect(btnChange, &QPushButton::clicked, this, &TFormLogin::btnChangeClick);
    connect(btnReset, &QPushButton::clicked, this, &TFormLogin::btnResetClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TFormLogin::btnAnulujClick);
    connect(btnPolacz, &QPushButton::clicked, this, &TFormLogin::btnPolaczClick);
}

void TFormLogin::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
    if (parentWidget()) {
        // Centres the dialog on the owner's top-level window. For a window area of 1000 by 700 at
        // (100, 50) the centre is (599, 399), so a dialog of 478 by 156 moves to (361, 322).
        QRect frame(QPoint(), size());
        frame.moveCenter(parentWidget()->window()->geometry().center());
        move(frame.topLeft());
    }
}

// The fields show what the settings hold now, whatever was typed before.
void TFormLogin::FormShow()
{
    Server->setText(getServer());
    Database->setText(getDatabasePath());
    Database->setFocus();
}

void TFormLogin::btnChangeClick()
{
    // Starts in the folder of the path now in the field; a bare file name resolves against the
    // working directory.
    QFileDialog dialog(this, QString(), QFileInfo(Database->text()).absolutePath(),
                       QStringLiteral("Firebird database (*.fdb *.FDB)"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling keeps the field as it was. The check for an empty list also protects constFirst()
    // below, which needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    Database->setText(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

// Only refills the fields; nothing is stored or connected until btnPolaczClick runs.
void TFormLogin::btnResetClick()
{
    Server->setText(TFormDatabase::localServerName());
    Database->setText(m_configuration->databasePath());
}

void TFormLogin::btnAnulujClick()
{
    reject();
}

void TFormLogin::btnPolaczClick()
{
    // Taken before the checks, so databasePath() also returns a path that was then refused. Only
    // an accepted dialog means that the path was connected.
    m_databasePath = Database->text();
    const QString server = Server->text();
    if (!isDatabaseServerReachable(server)) {
        showMessage(25);
        return;
    }
    // Looks for the extension in a lower-cased copy: C:\Dane\FIRMA.FDB passes, the bare folder
    // C:\Dane does not. Both early returns come before the ini writes, so the stored settings stay
    // as they were.
    if (!m_databasePath.toLower().contains(QLatin1String(".fdb"))) {
        showMessageText(MessageType::Warning,
                        QStringLiteral("Ścieżka do bazy danych nie zawiera nazwy pliku z bazą.\n"
                                       "Domyślnym plikiem jest \"")
                                + m_configuration->databaseFileName() + QStringLiteral("\"."));
        focusControl(Database);
        return;
    }
    // Written before the connection is tried: the next start tries them again.
    m_iniFile->setString(connectionSection, QStringLiteral("Server"), server);
    m_iniFile->setString(connectionSection, QStringLiteral("Database"), m_databasePath);
    if (connectTo(server, m_databasePath)) {
        accept();
        return;
    }
    showMessage(0);
}

// Blocks until the dialog closes. Cancel, Escape and the title bar's close button all give false.
bool showLogin(QWidget *owner, IIniFile *iniFile, IConfiguration *configuration)
{
    TFormLogin dialog(owner, iniFile, configuration);
    return dialog.exec() == QDialog::Accepted;
}
