/*
 * Connects the advance register's sub-tab with the issuing tab. The constructor builds the page,
 * its two buttons and the handlers; after that, control comes in through signals. The handlers
 * take the number of a row from the page's selection and load it through StoredDocumentLoader,
 * hand it to a CorrectionWorkflow or send it on with goodsIssueRequested, while output and mail go
 * through StoredDocumentOutput. A successful load or a started correction brings the issuing page
 * to the front.
 */
#include "advancearchive.h"

#include "tformzaliczkowa.h"

#include <registers/ui/documentregisterpage.h>

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/kinds/documentfactory.h>
#include <issuing/workflows/advancechain.h>
#include <issuing/workflows/correctionworkflow.h>
#include <mainwindow/mainpages.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <platform/clock.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>

#include <QPushButton>
#include <QTabWidget>

#include <exception>

AdvanceArchive::AdvanceArchive(QWidget *window, ArchivePage *archive, QTabWidget *mainPages,
                               IssuingTabController &tab, IssuingActions &actions,
                               StoredDocumentLoader &loader, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_archive(archive)
    , m_mainPages(mainPages)
    , m_tab(tab)
    , m_actions(actions)
    , m_loader(loader)
    , m_page(new DocumentRegisterPage(advanceRegister()))
    , m_chain(std::make_unique<AdvanceChain>(tab, actions))
    , m_output(std::make_unique<StoredDocumentOutput>(tab, actions, loader))
{
    // The chain asks for a choice through this callback, and the dialog answers through its own,
    // which passes the picked number to takeOver(). The dialog is modal and exists just for the
    // length of this call.
    m_chain->setChooser([this](bool final) {
        TFormZaliczkowa dialog(m_window, final,
                               [this](const QString &number) { m_chain->takeOver(number); });
        dialog.exec();
    });
    IssuingKindPanel &panel = tab.kindPanel();
    // The panel belongs to the issuing tab but reaches m_chain through this object, so this object
    // must still exist whenever the panel calls either handler.
    panel.setAdvanceStageHandler([this](const QString &text) { m_chain->stageChanged(text); });
    panel.setAdvanceBaseChooser([this] { m_chain->chooseAdvanceBase(); });

    const DocumentRegisterSetup &setup = advanceRegister();
    archive->setSubTabRegister(setup.subTab, m_page, QStringLiteral("Zaliczkowe"), setup.table,
                               [this] { m_page->activate(); });
    m_correction = new QPushButton(QStringLiteral("Faktura korygująca"));
    m_correction->setObjectName(QStringLiteral("btnKorektaZaliczkowa"));
    // Hidden until a row is reported whose state has advanceCorrectionVisible set; the
    // rowStateChanged handler below shows and hides it from then on.
    m_correction->setVisible(false);
    m_page->addActionButton(m_correction);
    m_goodsIssue = new QPushButton(QStringLiteral("WZ"));
    m_goodsIssue->setObjectName(QStringLiteral("btnWydanieZaliczkowa"));
    m_page->addActionButton(m_goodsIssue);
    // Tells the output how to bring a document of this register into the issuing tab: the number
    // is read from the register's number column and loaded with loadAdvance().
    m_output->setDocumentLoad([this](const QString &number) { return m_loader.loadAdvance(number); },
                              setup.numberColumn);

    connect(m_correction, &QPushButton::clicked, this, &AdvanceArchive::startCorrection);
    connect(m_goodsIssue, &QPushButton::clicked, this, &AdvanceArchive::issueGoods);
    connect(m_page, &DocumentRegisterPage::rowStateChanged, this,
            [this](const RegisterRowState &state) {
                m_correction->setVisible(state.advanceCorrectionVisible);
            });
    connect(m_page, &DocumentRegisterPage::loadRequested, this, &AdvanceArchive::loadSelected);
    // The archive sends this signal for the whole page, so the handler answers only while the
    // advance register is the sub-tab in front. The output handler below makes the same check.
    connect(archive, &ArchivePage::loadRequested, this, [this] {
        if (m_archive->subTabs()->currentWidget() == m_page)
            loadSelected();
    });
    connect(archive, &ArchivePage::outputRequested, this, [this](int action) {
        if (m_archive->subTabs()->currentWidget() == m_page)
            m_output->loadArchiveDocument(m_page->selection(), action, 0);
    });
    // This signal comes from the advance page itself, so no check of the front sub-tab is needed.
    connect(m_page, &DocumentRegisterPage::mailRequested, this, [this](int mailKind) {
        m_output->loadArchiveDocument(m_page->selection(), ActionMailPdf, mailKind);
    });
}

// Defined here and not in the header, because the unique_ptr members need the complete
// AdvanceChain and StoredDocumentOutput types to delete them.
AdvanceArchive::~AdvanceArchive() = default;

void AdvanceArchive::loadSelected()
{
    try {
        const QString number = StoredDocumentLoader::selectedNumber(
            m_page->selection(), advanceRegister().numberColumn, m_actions.interactiveMode());
        // The issuing page is shown only after a complete load; with an empty number or a failed
        // load the user stays on the register.
        if (!number.isEmpty() && m_loader.loadAdvance(number))
            m_mainPages->setCurrentIndex(PageWystaw);
    } catch (const std::exception &e) {
        // The handler runs from a signal, and exceptions must not travel through Qt's event loop,
        // so they are logged and answered with a message here.
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWczytajFaktureClick ")
                           + QString::fromUtf8(e.what()));
        showMessage(0);
    }
}

void AdvanceArchive::startCorrection()
{
    try {
        const QString number = StoredDocumentLoader::selectedNumber(
            m_page->selection(), advanceRegister().numberColumn, m_actions.interactiveMode());
        // The workflow is a temporary made for this one call, so it carries no state from one
        // correction to the next.
        if (CorrectionWorkflow(m_tab, m_actions, m_loader).startAdvanceCorrection(number))
            m_mainPages->setCurrentIndex(PageWystaw);
    } catch (const std::exception &e) {
        getLogging().error(
            QStringLiteral("BrindelCode\\Unit1 TFormMain::btnKorektaZaliczkowaClick ")
            + QString::fromUtf8(e.what()));
        showMessage(0);
    }
}

void AdvanceArchive::issueGoods()
{
    GridSelection &grid = m_page->selection();
    // Only an empty selection is refused. With several rows selected the current one decides, also
    // interactively, unlike in selectedNumber().
    if (grid.selectedCount() == 0) {
        showNotice(39);
        return;
    }
    RegisterModel *model = grid.model();
    const int row = model->currentRow() >= 0 ? model->currentRow() : grid.selectedRows().first();
    // Just the number is sent out; making the goods issue is left to whoever is connected to the
    // signal.
    emit goodsIssueRequested(model->value(row, advanceRegister().numberColumn).toString());
}
