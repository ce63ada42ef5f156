#pragma once

#include <masterdata/ui/tformfind.h>

class IConfiguration;
class IdocumentItems;

// "Szukaj towaru": finds goods by a phrase in the data module's goods list and
// takes the selected ones into the document being written as new lines
// ("Wczytaj", Enter, double click; the dialog stays open), or edits the
// current one ("Edytuj", F4). Ends with OK only when some goods were edited.
class TFormFindTowary : public TFormFind
{
public:
    // Nothing handed in is owned.
    TFormFindTowary(QWidget *owner, IdocumentItems *items, int priceMode,
                    IConfiguration *configuration, IColors *colors);

    void search() override;
    void btnWczytajClick();
    void btnEdytujClick();
    void btnZamknijClick() { closeFound(); }

    QTableView *const &ListaTowarow = m_grid;
    QLineEdit *const &edtSzukanyText = m_find;
    QToolButton *const &btnRefreshText = m_clear;
    QPushButton *const &btnEdytuj = m_edit;
    QPushButton *const &btnWczytaj = m_load;
    QPushButton *const &btnZamknij = m_close;
    QStatusBar *const &StatusBar1 = m_status;

protected:
    void loadChosen() override { btnWczytajClick(); }
    void editCurrent() override { btnEdytujClick(); }

private:
    IdocumentItems *m_items;
    IConfiguration *m_configuration;
    int m_priceMode;
};

// "Znaleziono 1 towar.", "Znaleziono 2 towarów.", or for none
// "Brak towarów z poszukiwaną frazą: \"phrase\"".
QString goodsSearchStatus(int count, const QString &phrase);

// True when some goods were edited from the dialog (the caller then refills
// its goods lists).
bool showFindGoodsDialog(QWidget *owner, IdocumentItems *items, int priceMode,
                         IConfiguration *configuration, IColors *colors);
