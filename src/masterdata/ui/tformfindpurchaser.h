#pragma once

#include <QDialog>

#include <functional>

class IColors;
class IConfiguration;
class IPostCodes;
class ListQuery;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

// Reopens the purchaser list for a phrase and answers its row count.
using PurchaserSearch = std::function<int(ListQuery *list, const QString &phrase)>;

// "Szukaj nabywcy": finds purchasers by a part of their identifier, names,
// NIP, town, street or telephone in the data module's purchaser list, and
// takes one into the document ("Wczytaj", Enter, double click) or edits it
// ("Edytuj", F4).
class TFormFindPurchaser : public QDialog
{
public:
    TFormFindPurchaser(QWidget *owner, IColors *colors, IConfiguration *configuration,
                       IPostCodes *postCodes, ListQuery *list, PurchaserSearch search,
                       std::function<void(const QString &)> load);

    void search();
    void btnLoadClick();
    void btnEditClick();
    void btnCloseClick();
    QString currentIdent() const;
    QString statusText() const;
    bool edited() const { return m_edited; }

    QTableView *dbgrdResult;
    QLineEdit *edtFind;
    QToolButton *btnRefresh;
    QPushButton *btnEdit;
    QPushButton *btnLoad;
    QPushButton *btnClose;
    QStatusBar *statusBar;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IColors *m_colors;
    IConfiguration *m_configuration;
    IPostCodes *m_postCodes;
    ListQuery *m_list;
    PurchaserSearch m_search;
    std::function<void(const QString &)> m_load;
    bool m_edited = false;
};

// "Znaleziono 1 nabywcę.", "Znaleziono 4 nabywców.", or for none
// "Brak nabywców z poszukiwaną frazą: \"phrase\"".
QString purchaserSearchStatus(int count, const QString &phrase);

// True exactly when the dialog was closed with "Anuluj" or Escape after a
// purchaser was saved in the editor from it.
bool showFindPurchaserDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, std::function<void(const QString &)> load);
