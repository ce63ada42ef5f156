#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class InvoiceRegisterPage;
class QTabWidget;
class QToolButton;

// The "Faktury" page ("Rachunki" in the bills edition): the sub-tabs of the
// document registers over the buttons that act on the documents selected in
// the register shown. A register that is not built yet has a hidden sub-tab,
// so that sub-tab indexes stay those of the full window.
class ArchivePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int subTabCount = 11;

    explicit ArchivePage(int edition, QWidget *parent = nullptr);

    QTabWidget *subTabs() const { return m_tabs; }
    InvoiceRegisterPage *basicRegister() const { return m_basic; }
    // Puts a register into its sub-tab and shows it; a register grid without a
    // pop-up menu of its own gets "Podgląd", "Drukuj", "Zapisz do PDF" and
    // "Wyślij e-mail" there.
    void setSubTabContent(int index, QWidget *content, const QString &caption);
    // setSubTabContent for a register over a table: its sub-tab is shown only
    // while the table holds a row (showFilledSubTabs), and activate runs
    // whenever it becomes the sub-tab shown. A document or correction register
    // hides its sub-tab as soon as its delete empties the table.
    void setSubTabRegister(int index, QWidget *content, const QString &caption,
                           const QString &table, std::function<void()> activate);
    // Entering the page: each register sub-tab shows when its table holds a row.
    void showFilledSubTabs();
    // A register sub-tab whose table has lost its last row hides at once; when
    // it was the one shown, the basic register is shown instead.
    void hideSubTabWhenEmpty(int index);

    // The register shown changed or the page was entered: the toolbar of the
    // sub-tab, then the sub-tab's own preparation (its list is rebuilt).
    void subTabChanged();
    // Entering the page: showFilledSubTabs, then subTabChanged.
    void enter();

signals:
    // A visit of a register sub-tab for the navigation history (10 + index).
    void visited(int code);
    // "Popraw dokument".
    void loadRequested();
    // "Podgląd", "Druk", "PDF", "E - mail": 0 .. 3.
    void outputRequested(int action);
    // "Wystaw jako nową" ("Wczytaj jako nowy").
    void issueAsNewRequested();
    // "Wystaw fakturę".
    void issueInvoiceRequested();

private:
    void addOutputMenu(QWidget *content);

    int m_edition;
    QTabWidget *m_tabs;
    InvoiceRegisterPage *m_basic;
    QToolButton *m_load;
    QToolButton *m_issueAsNew = nullptr;
    QToolButton *m_issueInvoice = nullptr;
    QHash<int, QString> m_subTabTables;
    QHash<int, std::function<void()>> m_activators;
};
