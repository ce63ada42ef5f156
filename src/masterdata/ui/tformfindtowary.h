#pragma once

#include <QDialog>

class IColors;
class IConfiguration;
class IdocumentItems;
class ListQuery;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

// "Szukaj towaru": finds goods by a phrase in the data module's goods list and
// takes the selected ones into the document being written as new lines
// ("Wczytaj", Enter, double click; the dialog stays open), or edits the
// current one ("Edytuj", F4). Ends with OK only when some goods were edited.
class TFormFindTowary : public QDialog
{
public:
    // Nothing handed in is owned.
    TFormFindTowary(QWidget *owner, IdocumentItems *items, int priceMode,
                    IConfiguration *configuration, IColors *colors);

    void search();
    void btnWczytajClick();
    void btnEdytujClick();
    void btnZamknijClick();
    QString statusText() const;
    bool edited() const { return m_edited; }

    QTableView *ListaTowarow;
    QLineEdit *edtSzukanyText;
    QToolButton *btnRefreshText;
    QPushButton *btnEdytuj;
    QPushButton *btnWczytaj;
    QPushButton *btnZamknij;
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString identAt(int row) const;

    IdocumentItems *m_items;
    IConfiguration *m_configuration;
    IColors *m_colors;
    ListQuery *m_list;
    int m_priceMode;
    bool m_edited = false;
};

// "Znaleziono 1 towar.", "Znaleziono 2 towarów.", or for none
// "Brak towarów z poszukiwaną frazą: \"phrase\"".
QString goodsSearchStatus(int count, const QString &phrase);

// True when some goods were edited from the dialog (the caller then refills
// its goods lists).
bool showFindGoodsDialog(QWidget *owner, IdocumentItems *items, int priceMode,
                         IConfiguration *configuration, IColors *colors);
