#pragma once

#include "tformfind.h"

#include <functional>

class IConfiguration;
class IPostCodes;

// Reopens the purchaser list for a phrase and answers its row count.
using PurchaserSearch = std::function<int(ListQuery *list, const QString &phrase)>;

// "Szukaj nabywcy": finds purchasers by a part of their identifier, names,
// NIP, town, street or telephone in the data module's purchaser list, and
// takes one into the document ("Wczytaj", Enter, double click) or edits it
// ("Edytuj", F4).
class TFormFindPurchaser : public TFormFind
{
public:
    TFormFindPurchaser(QWidget *owner, IColors *colors, IConfiguration *configuration,
                       IPostCodes *postCodes, ListQuery *list, PurchaserSearch search,
                       std::function<void(const QString &)> load);

    void search() override;
    void btnLoadClick();
    void btnEditClick();
    void btnCloseClick() { closeFound(); }
    QString currentIdent() const { return TFormFind::currentIdent(); }

    QTableView *const &dbgrdResult = m_grid;
    QLineEdit *const &edtFind = m_find;
    QToolButton *const &btnRefresh = m_clear;
    QPushButton *const &btnEdit = m_edit;
    QPushButton *const &btnLoad = m_load;
    QPushButton *const &btnClose = m_close;
    QStatusBar *const &statusBar = m_status;

protected:
    void loadChosen() override { btnLoadClick(); }
    void editCurrent() override { btnEditClick(); }

private:
    IConfiguration *m_configuration;
    IPostCodes *m_postCodes;
    PurchaserSearch m_search;
    std::function<void(const QString &)> m_take;
};

// "Znaleziono 1 nabywcę.", "Znaleziono 4 nabywców.", or for none
// "Brak nabywców z poszukiwaną frazą: \"phrase\"".
QString purchaserSearchStatus(int count, const QString &phrase);

// True exactly when the dialog was closed with "Anuluj" or Escape after a
// purchaser was saved in the editor from it.
bool showFindPurchaserDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, std::function<void(const QString &)> load);
