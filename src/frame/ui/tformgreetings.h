#pragma once

#include <QDialog>

class IConfiguration;
class QLabel;
class QPushButton;
class QToolButton;

// What is new in this version of the program, shown once after an update.
class TFormGreetings : public QDialog
{
public:
    TFormGreetings(QWidget *owner, IConfiguration *configuration);

    QLabel *lblCoNowego;
    QToolButton *Image1;
    QPushButton *btnOK;
};

void showGreetings(QWidget *owner, IConfiguration *configuration);
