#pragma once

#include <QDialog>
#include <QString>

// "Konfiguracja danych w chmurze": the numbered steps that set up Dropbox and Google
// Drive folders for the program's cloud archives, with links to the services' pages.
class TFormCloadInfo : public QDialog
{
    Q_OBJECT

public:
    TFormCloadInfo(QWidget *owner, const QString &displayName);
};

// Shows the help window modally.
void showCloudInfo(QWidget *owner, const QString &displayName);
