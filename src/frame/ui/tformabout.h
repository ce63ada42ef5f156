#pragma once

#include <QDialog>

class IConfiguration;
class QLabel;
class QPushButton;
class QToolButton;

// "Info": the product's name and version with the maker's web pages.
class TFormAbout : public QDialog
{
public:
    TFormAbout(QWidget *owner, IConfiguration *configuration);

    // The name shown: the display name, "Pelgrin Firmowe" for "Pelgrin Ostrav".
    static QString shownName(const QString &displayName);

    QToolButton *logo;
    QLabel *lblName;
    QLabel *lblVersion;
    QToolButton *btnPage;
    QLabel *lblPage;
    QToolButton *btnMail;
    QLabel *lblContactPage;
    QToolButton *btnFacebook;
    QToolButton *btnTweet;
    QToolButton *btnGoogle;
    QToolButton *btnYoutube;
    QPushButton *btnOK;
};

void showAbout(QWidget *owner, IConfiguration *configuration);
