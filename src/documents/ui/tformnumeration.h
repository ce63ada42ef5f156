#pragma once

#include <documents/numeration.h>

#include <QDialog>
#include <QHash>

class FieldEvents;
class IColors;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Ustawienia numeracji": picks, creates, changes and deletes the numbering
// schemes of one seller and sets the current counter of every document family.
// OK stores the shown counters into the selected scheme; the caller then
// reads chosenIdent(). Opened read-only (outside the current month of a
// monthly scheme), the counters, format and switches cannot be changed, the
// builder and the delete are closed, and OK stores nothing: it only hands back
// the selected scheme.
class TFormNumeration : public QDialog
{
public:
    static constexpr int CounterCount = 17;

    TFormNumeration(QWidget *owner, bool editable, const QString &sellerIdent, int editionType,
                    IColors *colors);

    void setVendor(const QString &sellerIdent, const QString &currentIdent);
    bool loadNumeration(const QString &ident);
    QString chosenIdent() const { return m_chosenIdent; }
    // The identifier a scheme has now, after the renames made in the builder during
    // this run (also when the dialog is then cancelled).
    QString currentNameOf(const QString &ident) const;

    void cbbIdentChange();
    void showExample();
    void btnDodajNumeracjeClick();
    void btnModyfikujNumeracjeClick();
    void btnUsunNumeracjeClick();
    void btnOKClick();
    void selectNumeration(const QString &ident);
    // Counter edits that the edition shows.
    QList<QLineEdit *> visibleCounterEdits() const;
    QLabel *counterLabel(int counter) const { return m_counterLabels[counter]; }

    QLabel *lblSprzedawca;
    QComboBox *cbbIdent;
    QToolButton *btnDodajNumeracje;
    QToolButton *btnUsunNumeracje;
    QToolButton *btnModyfikujNumeracje;
    QLineEdit *edtFormat;
    QLineEdit *edtExample;
    // In the scheme's field order: 0 invoices (edtFaktury) .. 16 RR corrections.
    QLineEdit *counterEdits[CounterCount];
    QCheckBox *checkNowaNum;
    QCheckBox *checkWspolnaNumeracjaUnijne;
    QPushButton *btnOK;
    QPushButton *btnAnuluj;

private:
    void buildControls(int editionType);
    void runBuilder(const QString &ident, const QString &format);
    void fillIdents(const QString &select);

    QLabel *m_counterLabels[CounterCount] = {};
    IColors *m_colors;
    FieldEvents *m_events;
    QString m_sellerIdent;
    QString m_chosenIdent;
    QHash<QString, QString> m_renames;
    // The scheme as last read from its row: OK writes only what was changed
    // over it.
    Numeration m_loaded;
    bool m_editable;
};

// Stores a scheme from the format builder. A new scheme (previousIdent empty)
// starts with every counter at 1; a changed one, after question 7, keeps its
// counters and switches and takes the new identifier and format.
bool saveNumerationScheme(const QString &ident, const QString &format,
                          const QString &previousIdent);
