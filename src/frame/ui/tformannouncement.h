#pragma once

#include <QDialog>

class IIniFile;
class QCheckBox;
class QLabel;
class QPushButton;

// A one-time announcement that explains a change of the program. "OK" with "Nie pokazuj
// tego okna ponownie" ticked closes it as accepted; without the tick, or by the title
// bar, as cancelled, and it comes again at its next occasion.
class TFormAnnouncement : public QDialog
{
public:
    // Kind 0: the new RR rules; kind 1: the seller data the audit file needs.
    TFormAnnouncement(QWidget *owner, int kind);

    // The announcement's text; "" for an unknown kind.
    static QString statement(int kind);
    // "NoweRR", "ZapisSprzedawcy"; "" for any other kind.
    static QString iniKey(int kind);

    void btnOKClick();

    QLabel *lblStatement;
    QCheckBox *chkDontShowThisAgain;
    QPushButton *btnOK;
};

// Shows the announcement of the kind unless ini section "Komunikaty" says it was
// dismissed for good; dismissing it writes false there.
void showAnnouncement(QWidget *owner, int kind, IIniFile *iniFile);
