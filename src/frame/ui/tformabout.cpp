#include "tformabout.h"

#include <frame/configuration.h>
#include <frame/shellhelpers.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *linkLabel(const char *name, const QString &address, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"page\" style=\"color: blue\">%1</a>")
                                     .arg(address.toHtmlEscaped()),
                             parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

TFormAbout::TFormAbout(QWidget *owner, IConfiguration *configuration)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("Info"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    logo = new QToolButton(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setText(QStringLiteral("Selvantor"));
    logo->setToolTip(QStringLiteral("Nasza strona w internecie"));
    logo->setAutoRaise(true);
    logo->setMinimumSize(200, 60);
    QFont logoFont = logo->font();
    logoFont.setPixelSize(28);
    logoFont.setBold(true);
    logo->setFont(logoFont);

    lblName = new QLabel(shownName(configuration->displayName()), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setAlignment(Qt::AlignCenter);
    QFont nameFont = lblName->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    lblName->setFont(nameFont);
    lblVersion = new QLabel(QStringLiteral("wer. ") + configuration->version(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    QFont versionFont = lblVersion->font();
    versionFont.setBold(true);
    lblVersion->setFont(versionFont);

    btnPage = new QToolButton(this);
    btnPage->setObjectName(QStringLiteral("btnPage"));
    btnPage->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    btnPage->setToolTip(configuration->homePage());
    btnPage->setAutoRaise(true);
    lblPage = linkLabel("lblPage", configuration->homePage(), this);
    btnMail = new QToolButton(this);
    btnMail->setObjectName(QStringLiteral("btnMail"));
    btnMail->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    btnMail->setToolTip(configuration->contactPage());
    btnMail->setAutoRaise(true);
    lblContactPage = linkLabel("lblContactPage", configuration->contactPage(), this);

    const auto social = [this](const char *name, const QString &text, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setFixedSize(40, 40);
        return button;
    };
    btnFacebook = social("btnFacebook", QStringLiteral("f"), configuration->facebookPage());
    btnTweet = social("btnTweet", QStringLiteral("t"), configuration->twitterPage());
    btnGoogle = social("btnGoogle", QStringLiteral("g+"), configuration->googlePlusPage());
    btnYoutube = social("btnYoutube", QStringLiteral("▶"), configuration->youtubePage());

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);

    auto *links = new QGridLayout;
    links->addWidget(btnPage, 0, 0);
    links->addWidget(lblPage, 0, 1);
    links->addWidget(btnMail, 1, 0);
    links->addWidget(lblContactPage, 1, 1);
    auto *socialRow = new QHBoxLayout;
    socialRow->addStretch();
    for (QToolButton *button : {btnFacebook, btnTweet, btnGoogle, btnYoutube})
        socialRow->addWidget(button);
    socialRow->addStretch();
    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(btnOK);
    okRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addWidget(lblName);
    layout->addWidget(lblVersion);
    layout->addLayout(links);
    layout->addLayout(socialRow);
    layout->addLayout(okRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto opens = [this](QToolButton *button, const QString &address) {
        connect(button, &QToolButton::clicked, this, [address] { openWebPage(address); });
    };
    opens(logo, configuration->homePage());
    opens(btnPage, configuration->homePage());
    opens(btnMail, configuration->contactPage());
    opens(btnFacebook, configuration->facebookPage());
    opens(btnTweet, configuration->twitterPage());
    opens(btnGoogle, configuration->googlePlusPage());
    opens(btnYoutube, configuration->youtubePage());
    const QString home = configuration->homePage();
    const QString contact = configuration->contactPage();
    connect(lblPage, &QLabel::linkActivated, this, [home] { openWebPage(home); });
    connect(lblContactPage, &QLabel::linkActivated, this, [contact] { openWebPage(contact); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

QString TFormAbout::shownName(const QString &displayName)
{
    return displayName == QLatin1String("Pelgrin Ostrav") ? QStringLiteral("Pelgrin Firmowe")
                                                           : displayName;
}

void showAbout(QWidget *owner, IConfiguration *configuration)
{
    TFormAbout form(owner, configuration);
    form.exec();
}
