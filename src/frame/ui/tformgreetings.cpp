/*
 * Shows the program's name, version and list of news in a white window with a link to the home
 * page. Its texts come from the configuration while the window is built, and the window ends with
 * OK or the title bar. showGreetings shows it at each call, so the decision when to show it lies
 * with the caller.
 */
#include "tformgreetings.h"

#include <frame/configuration.h>
#include <frame/shellhelpers.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFormGreetings::TFormGreetings(QWidget *owner, IConfiguration *configuration)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormGreetings"));
    setWindowTitle(configuration->displayName() + QStringLiteral(" wer. ")
                   + configuration->version() + QStringLiteral(" -  co nowego w programie:"));
    // The palette's Window colour is what the dialog fills itself with, so this turns the whole
    // background white.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    lblCoNowego = new QLabel(configuration->whatsNewText(), this);
    lblCoNowego->setObjectName(QStringLiteral("lblCoNowego"));
    lblCoNowego->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    lblCoNowego->setFont(font);
    // A hidden label takes no room in the layout, so without news the window shrinks to the link
    // and the button.
    lblCoNowego->setVisible(!configuration->whatsNewText().isEmpty());

    Image1 = new QToolButton(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("Selvantor"));
    Image1->setToolTip(QStringLiteral("Nasza strona w internecie"));
    Image1->setAutoRaise(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblCoNowego, 0, 0, 2, 1);
    layout->addWidget(Image1, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(btnOK, 2, 0, 1, 2, Qt::AlignCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QString home = configuration->homePage();
    // The address is captured by value, so the click does not need the configuration.
    connect(Image1, &QToolButton::clicked, this, [home] { openWebPage(home); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void showGreetings(QWidget *owner, IConfiguration *configuration)
{
    TFormGreetings form(owner, configuration);
    form.exec();
}
