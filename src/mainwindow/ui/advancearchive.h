#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include <registers/ui/documentregisterpage.h>

class AdvanceChain;
class ArchivePage;
class IssuingActions;
class IssuingTabController;
class QPushButton;
class QTabWidget;
class StoredDocumentLoader;
class StoredDocumentOutput;

// Advance invoices on the main window: the chain chooser of the issuing
// tab's stage combo, the advance register in its sub-tab ("Zaliczkowe") with
// loading and output through the issuing tab, and the correction of a final
// advance invoice ("Faktura korygująca").
class AdvanceArchive : public QObject
{
    Q_OBJECT

public:
    static constexpr int subTab = 5;

    // window: the owner of the chooser; mainPages: the page control whose
    // issuing page is shown after a load or a correction was started.
    AdvanceArchive(QWidget *window, ArchivePage *archive, QTabWidget *mainPages,
                   IssuingTabController &tab, IssuingActions &actions,
                   StoredDocumentLoader &loader, QObject *parent = nullptr);
    ~AdvanceArchive() override;

    DocumentRegisterPage *page() const { return m_page; }
    AdvanceChain &chain() const { return *m_chain; }

    // "Popraw dokument" on the advance register.
    void loadSelected();
    // "Faktura korygująca": a new correction of the current advance invoice.
    void startCorrection();
    // "WZ": asks for a goods issue of the current advance invoice.
    void issueGoods();

signals:
    void goodsIssueRequested(const QString &number);

private:
    QWidget *m_window;
    ArchivePage *m_archive;
    QTabWidget *m_mainPages;
    IssuingTabController &m_tab;
    IssuingActions &m_actions;
    StoredDocumentLoader &m_loader;
    QPointer<DocumentRegisterPage> m_page;
    QPushButton *m_correction;
    QPushButton *m_goodsIssue;
    std::unique_ptr<AdvanceChain> m_chain;
    std::unique_ptr<StoredDocumentOutput> m_output;
};
