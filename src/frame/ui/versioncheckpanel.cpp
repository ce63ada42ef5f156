/*
 * Shows the state of a VersionCheck and passes the user's actions on to it. The VersionCheck
 * object decides what a press or the start-up check does and returns whether an update was chosen;
 * the panel then refreshes its texts and, if so, emits updateChosen(). The versions and the button
 * caption are read back from that object after each action, so the panel keeps no copy of its own.
 */
#include "versioncheckpanel.h"

#include <frame/configuration.h>
#include <frame/shellhelpers.h>
#include <frame/versioncheck.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


// configuration is read here and again at each click on the link, so it must not be null and must
// outlive the panel.
VersionCheckPanel::VersionCheckPanel(IConfiguration *configuration, IIniFile *iniFile,
                                     ILogging *logging, QWidget *parent)
    : QFrame(parent)
    , m_configuration(configuration)
    , m_check(std::make_unique<VersionCheck>(configuration, iniFile, logging))
{
    setObjectName(QStringLiteral("pnlWersja"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(this);

    auto *current = new QLabel(QStringLiteral("aktualna wersja"));
    current->setObjectName(QStringLiteral("lblWersja"));
    // Widgets created without a parent here become children of the panel when the layout takes
    // them in, and are deleted with it.
    edtCurrentVersion = new QLineEdit;
    edtCurrentVersion->setObjectName(QStringLiteral("edtCurrentVersion"));
    edtCurrentVersion->setReadOnly(true);
    current->setBuddy(edtCurrentVersion);
    auto *newest = new QLabel(QStringLiteral("najnowsza wersja"));
    newest->setObjectName(QStringLiteral("lblWersjaN"));
    edtNewestVersion = new QLineEdit;
    edtNewestVersion->setObjectName(QStringLiteral("edtNewestVersion"));
    edtNewestVersion->setReadOnly(true);
    newest->setBuddy(edtNewestVersion);
    // Gets no caption here because showState() sets it from the current stage of the check.
    pnlAktualizuj = new QPushButton;
    pnlAktualizuj->setObjectName(QStringLiteral("pnlAktualizuj"));
    pnlAktualizuj->setAutoDefault(false);
    lblInfoAktualizacja =
            new QLabel(QStringLiteral("Aktualizacje dostępne są również na naszej stronie "
                                      "internetowej"));
    lblInfoAktualizacja->setObjectName(QStringLiteral("lblInfoAktualizacja"));
    lblInfoAktualizacja->setWordWrap(true);
    // The target "home" is only a placeholder that makes the text clickable; lblInfoLinkClick()
    // takes the real address from the configuration. The address is escaped because the label
    // reads its text as markup.
    lblInfoLink = new QLabel(QStringLiteral("<a href=\"home\">%1</a>")
                                     .arg(configuration->homePage().toHtmlEscaped()));
    lblInfoLink->setObjectName(QStringLiteral("lblInfoLink"));
    lblInfoLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                         | Qt::LinksAccessibleByKeyboard);
    lblInfoLink->setFocusPolicy(Qt::StrongFocus);

    layout->addWidget(current, 0, 0);
    layout->addWidget(edtCurrentVersion, 0, 1);
    layout->addWidget(newest, 1, 0);
    layout->addWidget(edtNewestVersion, 1, 1);
    layout->addWidget(pnlAktualizuj, 0, 2, 2, 1);
    layout->addWidget(lblInfoAktualizacja, 2, 0, 1, 3);
    layout->addWidget(lblInfoLink, 3, 0, 1, 3);

    connect(pnlAktualizuj, &QPushButton::clicked, this, &VersionCheckPanel::pnlAktualizujClick);
    connect(lblInfoLink, &QLabel::linkActivated, this, &VersionCheckPanel::lblInfoLinkClick);
    // Fills the two fields and the caption, so it has to follow their creation.
    showState();
}

// Defined here, where VersionCheck is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
VersionCheckPanel::~VersionCheckPanel() = default;

// The texts are refreshed before the signal goes out, because a receiver may close the window that
// holds this panel.
void VersionCheckPanel::pnlAktualizujClick()
{
    const bool update = m_check->press();
    showState();
    if (update)
        emit updateChosen();
}

void VersionCheckPanel::lblInfoLinkClick()
{
    openWebPage(m_configuration->homePage());
}

// Takes the same path as a button press, and refreshes the texts even when no update was chosen.
void VersionCheckPanel::checkVersion()
{
    const bool update = m_check->checkAtStart();
    showState();
    if (update)
        emit updateChosen();
}

void VersionCheckPanel::showState()
{
    edtCurrentVersion->setText(m_check->currentVersion());
    edtNewestVersion->setText(m_check->newestVersion());
    pnlAktualizuj->setText(m_check->buttonCaption());
}
