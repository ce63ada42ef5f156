#pragma once

#include "tformenvelope.h"

#include <QDialog>

class IIniFile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// "Drukowanie kopert": the envelope format and options, and either the
// seller, buyer group and buyer to print for (selection mode) or a prepared
// list of envelopes (list mode). The options are kept in the ini section
// "Koperty"; the format always starts at C6.
class TFormEnvelopeF : public QDialog
{
public:
    TFormEnvelopeF(QWidget *owner, IIniFile *iniFile);
    ~TFormEnvelopeF() override;

    // Selection mode: the panel with the seller, group and buyer lists.
    void initForSelection(const QString &seller, const QString &buyer, const QString &group);
    // List mode: these envelopes, counted in the label.
    void setPairs(Envelope::PairList pairs);
    const Envelope::PairList &pairs() const { return m_pairs; }

    // 0 preview, 1 print.
    void printOrPreview(int mode);
    void readOptions(Envelope::Data &data) const;
    // The buyer list follows the chosen group.
    void groupChanged();

    QPushButton *btnPodglad;
    QPushButton *btnDruk;
    QPushButton *btnAnuluj;
    QComboBox *cbbDrukarka;
    QGroupBox *grpFormat;
    QRadioButton *rbC4;
    QRadioButton *rbC5;
    QRadioButton *rbC6;
    QRadioButton *rbDL;
    QCheckBox *chkLogo;
    QCheckBox *chkPodajnik;
    QCheckBox *chkUstawienia;
    QCheckBox *chkKraj;
    QWidget *pnlWybor;
    QComboBox *cbbNadawca;
    QComboBox *cbbGrupy;
    QComboBox *cbbOdbiorca;
    QLabel *printedEnvelopesInfo;

private:
    void printFromSelection(int mode);
    void printPreparedList(int mode);
    void run(const Envelope::PairList &pairs, int mode);
    void saveOptions();

    IIniFile *m_ini;
    Envelope::PairList m_pairs;
};

// The dialog for the seller, buyer and buyer group chosen, shown modally.
void showEnvelopeDialog(QWidget *owner, IIniFile *iniFile, const QString &seller,
                        const QString &buyer, const QString &group);
// The dialog for the prepared envelopes, shown modally.
void showEnvelopeDialogForList(QWidget *owner, IIniFile *iniFile, Envelope::PairList pairs);
