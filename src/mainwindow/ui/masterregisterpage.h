#pragma once

#include <registers/masterregister.h>

#include <QWidget>

class ChoiceListModel;
class IColors;
class IConfiguration;
class IIniFile;
class IPostCodes;
class IssuingTabController;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class RegisterGrid;

// The page "Sprzedawcy", "Nabywcy" or "Towary" of the main window: the
// register grid with its navigation, delete and refresh buttons, the search
// box with the found-records label, the kind's action buttons and pop-up menu,
// and for purchasers and goods the group filter, the groups and the default
// record; goods add the column captions of the printouts. Loading a record
// and adding goods go to the issuing tab.
class MasterRegisterPage : public QWidget
{
    Q_OBJECT

public:
    // Nothing handed in is owned; the issuing controller and the page control
    // outlive the page.
    MasterRegisterPage(MasterRegister::Kind kind, int edition, IssuingTabController *issuing,
                       QTabWidget *pages, QWidget *parent = nullptr);

    void setServices(IColors *colors, IConfiguration *configuration, IPostCodes *postCodes,
                     IIniFile *iniFile);
    MasterRegister *masterRegister() const { return m_register; }

    // Handlers (buttons, keys and menu items run them).
    void refresh();
    void searchEdited();
    void clearSearch();
    void deleteSelected();
    void showHideSelected();
    void addRecord();
    void editRecord();
    void cloneRecord();
    void loadRecord();
    void addGoodsToDocument();
    void copyToOtherRegister();
    void editGroups();
    void groupFilterChanged();
    // The group filter's item index (purchasers and goods; -1 for sellers), and the
    // filter chosen by index and applied (an index out of range: all groups).
    int groupFilterIndex() const;
    void restoreGroupFilter(int index);
    // Goods: the printouts' alternative column captions as the ini file keeps them
    // (section "Towary"); loading runs the boxes' handlers, so the printouts follow.
    void loadCaptions(const IIniFile &ini);
    void saveCaptions(IIniFile &ini) const;
    void defaultChanged(const QString &text);
    void typeAhead(const QString &text);
    // The note of the current row; the list is read again, keeping its row,
    // when the note was saved.
    void editNote();

    RegisterGrid *grid;
    QToolButton *btnFirst;
    QToolButton *btnPrior;
    QToolButton *btnNext;
    QToolButton *btnLast;
    QToolButton *btnDelete;
    QToolButton *btnRefresh;
    QToolButton *btnNote;
    QLineEdit *edtWanted;
    QToolButton *btnClearSearch;
    QLabel *lblFound;
    QPushButton *btnAdd;
    QPushButton *btnEdit;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnShowHide;
    QPushButton *btnClone = nullptr;
    QPushButton *btnGroups = nullptr;
    QPushButton *btnKartaGwarancyjna = nullptr;
    QComboBox *cbFilter = nullptr;
    QComboBox *cbDefault = nullptr;
    ChoiceListModel *m_defaultChoices = nullptr;
    QCheckBox *checkNaglowekPkwiu = nullptr;
    QLineEdit *edtNaglowekPkwiu = nullptr;
    QCheckBox *checkNaglowekMiara = nullptr;
    QLineEdit *edtNaglowekMiara = nullptr;
    QMenu *popup;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The chosen group set as the register's filter, without reading it.
    void applyGroupFilter();
    QWidget *buildSearchBox();
    QWidget *buildNavigation();
    QWidget *buildActions();
    void addSummaryButtons(QVBoxLayout *layout);
    QWidget *buildCaptions();
    void buildPopup();
    void fillFilterCombo();
    void fillDefaultCombo();
    void refillIssuingLists();
    // Notice 63, notice 51 or notice 67 of the kind when no row is selected.
    bool requireSelection(bool asMessage);
    // The notice of an empty selection in this list.
    unsigned listNotice() const;
    bool hasServices() const;
    void selectCurrent();
    void runGuarded(const char *handler, const std::function<void()> &step);

    MasterRegister::Kind m_kind;
    int m_edition;
    MasterRegister *m_register;
    IssuingTabController *m_issuing;
    QTabWidget *m_pages;
    IColors *m_colors = nullptr;
    IConfiguration *m_configuration = nullptr;
    IPostCodes *m_postCodes = nullptr;
    IIniFile *m_iniFile = nullptr;
    QTimer *m_typeAheadTimer;
    QString m_typeAheadText;
};
