/*
 * Connects the corrections register and the correction button with the issuing tab. The
 * constructor places the page in its sub-tab and the button on the basic register, then wires both
 * to one CorrectionWorkflow, which starts new corrections and loads stored ones.
 * StoredDocumentOutput uses the same workflow to load a correction before its output. When the
 * workflow reports success, the issuing page is brought to the front.
 */
#include "correctionarchive.h"

#include <database/serverroad.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <issuing/workflows/correctionworkflow.h>
#include <mainwindow/mainpages.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/correctionregisterpage.h>
#include <registers/ui/invoiceregisterpage.h>

#include <QPushButton>
#include <QTabWidget>

#include <exception>

CorrectionArchive::CorrectionArchive(int edition, ArchivePage *archive, QTabWidget *mainPages,
                                     IssuingTabController &tab, IssuingActions &actions,
                                     StoredDocumentLoader &loader, QObject *parent)
    : QObject(parent)
    , m_archive(archive)
    , m_mainPages(mainPages)
    , m_page(new CorrectionRegisterPage(edition))
    , m_workflow(std::make_unique<CorrectionWorkflow>(tab, actions, loader))
    , m_output(std::make_unique<StoredDocumentOutput>(tab, actions, loader))
{
    // Edition 1 is the bills edition; here it changes the captions, while the register table and
    // the button's object name stay the same.
    const bool bills = edition == 1;
    CorrectionRegisterPage *page = m_page;
    archive->setSubTabRegister(subTab, page,
                               bills ? QStringLiteral("Rachunki korygujące")
                                     : QStringLiteral("Korygujące"),
                               QStringLiteral("FAKTURY_KORYG"), [page] { page->activate(); });
    m_button = new QPushButton(bills ? QStringLiteral("Rachunek korygujący")
                                     : QStringLiteral("Faktura korygująca"));
    m_button->setObjectName(QStringLiteral("btnFakturaKorygujaca"));
    // The button sits on the basic register, not on the corrections page, because a new correction
    // starts from the invoice selected there.
    archive->basicRegister()->addActionButton(m_button);
    // Stored corrections are found by NR_F_KORYG, their own number, and loaded through the
    // workflow, not through the loader for basic invoices.
    m_output->setDocumentLoad(
        [this](const QString &number) { return m_workflow->loadCorrection(number); },
        QStringLiteral("NR_F_KORYG"));
    m_output->setCorrectedTables(salesCorrectionTargets());

    connect(m_button, &QPushButton::clicked, this, &CorrectionArchive::startCorrection);
    connect(m_page, &CorrectionRegisterPage::loadRequested, this,
            &CorrectionArchive::loadSelected);
    // The archive's signal is shared by its sub-tabs. This check goes by position, so the page
    // must stay at index subTab, where the constructor registered it.
    connect(archive, &ArchivePage::loadRequested, this, [this] {
        if (m_archive->subTabs()->currentIndex() == subTab)
            loadSelected();
    });
    connect(archive, &ArchivePage::outputRequested, this, [this](int action) {
        if (m_archive->subTabs()->currentIndex() == subTab)
            m_output->loadArchiveDocument(m_page->selection(), action, 0);
    });
}

// Defined where CorrectionWorkflow and StoredDocumentOutput are complete types, which the
// unique_ptr members need for deletion.
CorrectionArchive::~CorrectionArchive() = default;

void CorrectionArchive::startCorrection()
{
    try {
        // The correction reads the stored invoice: a silent server or a lost
        // connection is told first, once.
        if (!mainServerAnswersForRoad())
            return;
        // A false answer means no correction was started, and the register stays in front.
        if (m_workflow->startCorrection(m_archive->basicRegister()->selection()))
            m_mainPages->setCurrentIndex(PageWystaw);
    } catch (const std::exception &e) {
        getLogging().error(
            QStringLiteral("BrindelCode\\Unit1 TFormMain::btnFakturaKorygujacaClick ")
            + QString::fromUtf8(e.what()));
        showMessage(0);
    }
}

void CorrectionArchive::loadSelected()
{
    try {
        // The selection is taken from the corrections page, whereas startCorrection() reads that
        // of the basic register.
        if (m_workflow->loadSelected(m_page->selection()))
            m_mainPages->setCurrentIndex(PageWystaw);
    } catch (const std::exception &e) {
        // Exceptions end here, logged and answered with a message, so that none leaves a handler
        // called by Qt.
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWczytajFaktureClick ")
                           + QString::fromUtf8(e.what()));
        showMessage(0);
    }
}
