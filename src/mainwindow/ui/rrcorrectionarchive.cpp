/*
 * Ties the purchase register, the archive's sub-tab for RR corrections and the issuing page
 * together. The constructor creates the register page, the correction button and the workflow and
 * output objects, then connects the signals. Starting or loading a correction goes through the
 * workflow, and the main window turns to the issuing page only when that reports success. Output
 * requests go to one of two output objects, chosen by the sub-tab in front.
 */
#include "rrcorrectionarchive.h"

#include <frame/logging.h>
#include <frame/messages.h>
#include <issuing/workflows/correctionworkflow.h>
#include <mainwindow/mainpages.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/correctionregisterpage.h>
#include <registers/ui/documentregisterpage.h>

#include <QPushButton>
#include <QTabWidget>

#include <exception>

namespace {

// The handler's name replaces %1 before the exception's text is appended, so a percent sign in
// that text is not taken for a placeholder.
void logFailure(const char *handler, const std::exception &e)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::%1 ")
                           .arg(QLatin1String(handler))
                       + QString::fromUtf8(e.what()));
    showMessage(0);
}

} // namespace

RrCorrectionArchive::RrCorrectionArchive(ArchivePage *archive, DocumentRegisterPage *purchases,
                                         QTabWidget *mainPages, IssuingTabController &tab,
                                         IssuingActions &actions, StoredDocumentLoader &loader,
                                         QObject *parent)
    : QObject(parent)
    , m_archive(archive)
    , m_purchases(purchases)
    , m_mainPages(mainPages)
    , m_page(new CorrectionRegisterPage(rrCorrectionRegister()))
    , m_workflow(std::make_unique<CorrectionWorkflow>(tab, actions, loader))
    , m_output(std::make_unique<StoredDocumentOutput>(tab, actions, loader))
    , m_purchaseOutput(std::make_unique<StoredDocumentOutput>(tab, actions, loader))
{
    CorrectionRegisterPage *page = m_page;
    archive->setSubTabRegister(subTab, page, QStringLiteral("Korygujące RR"),
                               QStringLiteral("FAKTURY_KORYG_RR"), [page] { page->activate(); });
    // The output loads its documents through m_workflow. The workflow is declared before the
    // outputs, so it is destroyed after them.
    m_output->setDocumentLoad(
        [this](const QString &number) { return m_workflow->loadRrCorrection(number); },
        QStringLiteral("NR_F_KORYG"));
    m_output->setCorrectedTables(rrCorrectionTargets());

    m_button = new QPushButton(QStringLiteral("Faktura korygująca"));
    m_button->setObjectName(QStringLiteral("btnAmendingRR"));
    m_button->setVisible(false);
    purchases->addActionButton(m_button);
    connect(purchases, &DocumentRegisterPage::rowStateChanged, m_button,
            [this](const RegisterRowState &state) {
                m_button->setVisible(state.rrButtonsVisible);
            });
    connect(m_button, &QPushButton::clicked, this, &RrCorrectionArchive::startCorrection);

    connect(page, &CorrectionRegisterPage::loadRequested, this, &RrCorrectionArchive::loadSelected);
    // The archive's load request does not say which sub-tab it is for, so it is answered only
    // while index 10 is in front.
    connect(archive, &ArchivePage::loadRequested, this, [this] {
        if (m_archive->subTabs()->currentIndex() == subTab)
            loadSelected();
    });
    connect(archive, &ArchivePage::outputRequested, this, [this](int action) {
        // The button's hidden state doubles as the record of whether the current purchase is an RR
        // invoice. isHidden() tells whether the button itself was hidden, whereas isVisible()
        // would also be false when a parent is out of sight.
        QWidget *current = m_archive->subTabs()->currentWidget();
        if (current == m_page)
            m_output->loadArchiveDocument(m_page->selection(), action, 0);
        // Of the purchase register only the RR invoices have a printout.
        if (current == m_purchases && !m_button->isHidden())
            m_purchaseOutput->loadArchiveDocument(m_purchases->selection(), action, 0,
                                                  ArchiveRoad::Purchase);
    });
}

// Defined here because the unique_ptr members need the complete workflow and output types to
// delete them.
RrCorrectionArchive::~RrCorrectionArchive() = default;

void RrCorrectionArchive::startCorrection()
{
    try {
        if (m_purchases && m_workflow->startRrCorrection(m_purchases->selection()))
            m_mainPages->setCurrentIndex(PageWystaw);
    } catch (const std::exception &e) {
        logFailure("btnAmendingRRClick", e);
    }
}

void RrCorrectionArchive::loadSelected()
{
    try {
        if (m_workflow->loadSelectedRr(m_page->selection()))
            m_mainPages->setCurrentIndex(PageWystaw);
    } catch (const std::exception &e) {
        logFailure("btnWczytajFaktureClick", e);
    }
}
