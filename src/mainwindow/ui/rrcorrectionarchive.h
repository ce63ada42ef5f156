#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class ArchivePage;
class CorrectionRegisterPage;
class CorrectionWorkflow;
class DocumentRegisterPage;
class IssuingActions;
class IssuingTabController;
class QPushButton;
class QTabWidget;
class StoredDocumentLoader;
class StoredDocumentOutput;

// The RR invoices on the main window (invoicing editions): the correction
// button "Faktura korygująca" of the purchase register, shown while its
// current document is an RR invoice; the output of those invoices from the
// purchase register; and the RR corrections register in its sub-tab
// ("Korygujące RR") with loading and output through the issuing tab.
class RrCorrectionArchive : public QObject
{
    Q_OBJECT

public:
    static constexpr int subTab = 10;

    // purchases: the purchase register, whose current RR invoice the button
    // corrects. mainPages: the page control whose issuing page is shown after
    // a correction was started or loaded.
    RrCorrectionArchive(ArchivePage *archive, DocumentRegisterPage *purchases,
                        QTabWidget *mainPages, IssuingTabController &tab,
                        IssuingActions &actions, StoredDocumentLoader &loader,
                        QObject *parent = nullptr);
    ~RrCorrectionArchive() override;

    CorrectionRegisterPage *page() const { return m_page; }

    // "Faktura korygująca" on the purchase register.
    void startCorrection();
    // "Popraw dokument" on the RR corrections register.
    void loadSelected();

private:
    ArchivePage *m_archive;
    QPointer<DocumentRegisterPage> m_purchases;
    QTabWidget *m_mainPages;
    QPointer<CorrectionRegisterPage> m_page;
    QPushButton *m_button;
    std::unique_ptr<CorrectionWorkflow> m_workflow;
    std::unique_ptr<StoredDocumentOutput> m_output;
    std::unique_ptr<StoredDocumentOutput> m_purchaseOutput;
};
