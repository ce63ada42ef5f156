#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include <registers/ui/correctionregisterpage.h>

class ArchivePage;
class CorrectionWorkflow;
class IssuingActions;
class IssuingTabController;
class QPushButton;
class QTabWidget;
class StoredDocumentLoader;
class StoredDocumentOutput;

// The corrections on the main window: the correction button of the basic
// register, the corrections register in its sub-tab ("Korygujące", in the
// bills edition "Rachunki korygujące"), and loading and output of stored
// corrections through the issuing tab.
class CorrectionArchive : public QObject
{
    Q_OBJECT

public:
    static constexpr int subTab = 4;

    // mainPages: the page control whose issuing page is shown after a
    // correction was started or loaded.
    CorrectionArchive(int edition, ArchivePage *archive, QTabWidget *mainPages,
                      IssuingTabController &tab, IssuingActions &actions,
                      StoredDocumentLoader &loader, QObject *parent = nullptr);
    ~CorrectionArchive() override;

    CorrectionRegisterPage *page() const { return m_page; }
    CorrectionWorkflow &workflow() const { return *m_workflow; }

    // The correction button: a new correction of the selected document.
    void startCorrection();
    // "Popraw dokument" on the corrections register.
    void loadSelected();

private:
    ArchivePage *m_archive;
    QTabWidget *m_mainPages;
    QPointer<CorrectionRegisterPage> m_page;
    QPushButton *m_button;
    std::unique_ptr<CorrectionWorkflow> m_workflow;
    std::unique_ptr<StoredDocumentOutput> m_output;
};
