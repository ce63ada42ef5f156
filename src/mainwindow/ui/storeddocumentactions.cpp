/*
 * Turns documents stored in the archive registers into new ones on the issuing page or into a
 * goods-issue window. The constructor adds the goods-issue register and the extra buttons to the
 * archive page and connects their signals to the handlers. A handler works out the grid or row
 * from the register in question, asks mainServerAnswersForRoad() before stored data is read, and
 * hands the work to m_documents or openGoodsIssue(). An ArchiveRoad value travels with the
 * selection to say which kind of register it came from. The issuing page is brought forward only
 * after a document was loaded for it.
 */
#include "storeddocumentactions.h"

#include "tformmain.h"

#include <auxdocs/ui/tformwydanie.h>
#include <database/serverroad.h>
#include <frame/configuration.h>
#include <frame/notices.h>
#include <frame/ui/tformnewdocument.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/kinds/documentfactory.h>
#include <mainwindow/mainpages.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <registers/documentregisters.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/invoiceregisterpage.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// These are positions in the archive page's subTabs(); moving a sub-tab there means changing them
// too, since the handlers choose grid and road by them.
constexpr int s_basicSubTab = 0;
constexpr int s_goodsIssueSubTab = 1;
constexpr int s_proFormaSubTab = 2;
constexpr int s_purchaseSubTab = 3;

int editionOf(const TFormMain *window)
{
    // Without a configuration the window is treated as edition 1, which also decides the button
    // captions below.
    return window->configuration() ? window->configuration()->editionType() : 1;
}

} // namespace

StoredDocumentActions::StoredDocumentActions(TFormMain *window, StoredDocumentLoader &loader,
                                             StoredDocumentOutput &output)
    : QObject(window)
    , m_window(window)
    , m_loader(loader)
    , m_output(output)
    , m_documents(*window->issuingTab(), *window->issuingActions(), loader)
{
    ArchivePage *archive = window->archivePage();
    const int edition = editionOf(window);

    m_goodsIssue = new DocumentRegisterPage(goodsIssueRegister());
    DocumentRegisterPage *page = m_goodsIssue;
    archive->setSubTabRegister(s_goodsIssueSubTab, page, QStringLiteral("Dokumenty WZ"),
                               goodsIssueRegister().table, [page] { page->activate(); });
    // Two signals lead here: the page's own and the archive page's, which is shared by the
    // sub-tabs. The check of the current widget comes first, so the shared signal does not load
    // from this register while another one is showing.
    const auto load = [this, archive, page] {
        if (archive->subTabs()->currentWidget() == page
            && m_loader.loadSelected(page->selection(), ArchiveRoad::GoodsIssue))
            showIssuingPage();
    };
    connect(page, &DocumentRegisterPage::loadRequested, this, load);
    // The page is the context object, so Qt drops this connection when the page is destroyed and
    // the lambda cannot run with a dangling page pointer.
    connect(archive, &ArchivePage::loadRequested, page, load);
    connect(archive, &ArchivePage::outputRequested, page, [this, archive, page](int action) {
        if (archive->subTabs()->currentWidget() == page)
            m_output.loadArchiveDocument(page->selection(), action, 0, ArchiveRoad::GoodsIssue);
    });
    // The signal comes from this page itself, so no check of the current sub-tab is needed. The
    // action is fixed to the PDF mail and only the kind of mail varies.
    connect(page, &DocumentRegisterPage::mailRequested, this, [this, page](int mailKind) {
        m_output.loadArchiveDocument(page->selection(), ActionMailPdf, mailKind,
                                     ArchiveRoad::GoodsIssue);
    });
    connect(archive, &ArchivePage::issueAsNewRequested, this,
            &StoredDocumentActions::issueAsNewClicked);
    connect(archive, &ArchivePage::issueInvoiceRequested, this,
            &StoredDocumentActions::issueInvoiceClicked);
    if (edition == 1) {
        // The button is found by object name as a plain QWidget, so its caption is set through the
        // "text" property without knowing its class; if it is not found, nothing happens.
        if (auto *button = archive->findChild<QWidget *>(QStringLiteral("btnWystawNowa")))
            button->setProperty("text", QStringLiteral("Wczytaj jako nowy"));
    }

    auto *goodsIssue = new QPushButton(edition == 1 ? QStringLiteral("Spec. towarowa")
                                                    : QStringLiteral("WZ"));
    goodsIssue->setObjectName(QStringLiteral("btnWydanie"));
    goodsIssue->setAutoDefault(false);
    goodsIssue->setMinimumSize(120, 26);
    archive->basicRegister()->addActionButton(goodsIssue);
    connect(goodsIssue, &QPushButton::clicked, this, &StoredDocumentActions::goodsIssueClicked);

    auto *duplicate = new QPushButton(QStringLiteral("Duplikat"));
    duplicate->setObjectName(QStringLiteral("btnDuplicate"));
    duplicate->setAutoDefault(false);
    duplicate->setMinimumSize(120, 26);
    archive->basicRegister()->addActionButton(duplicate);
    connect(duplicate, &QPushButton::clicked, this, &StoredDocumentActions::duplicateClicked);
    // The menu entry is added only if the register has this popup menu; it shares its handler with
    // the button.
    if (auto *menu = archive->basicRegister()->findChild<QMenu *>(QStringLiteral("PopupMenu1"))) {
        QAction *item = menu->addAction(QStringLiteral("Wystaw duplikat"));
        item->setObjectName(QStringLiteral("Wystawduplikat1"));
        connect(item, &QAction::triggered, this, &StoredDocumentActions::duplicateClicked);
    }
}

DocumentRegisterPage *StoredDocumentActions::registerPage(int subTab) const
{
    // Gives null when there is no such sub-tab or its widget is of another class, so callers must
    // check the result.
    return qobject_cast<DocumentRegisterPage *>(
        m_window->archivePage()->subTabs()->widget(subTab));
}

void StoredDocumentActions::showIssuingPage()
{
    m_window->mainPages()->setCurrentIndex(PageWystaw);
}

void StoredDocumentActions::issueAsNewClicked()
{
    ArchivePage *archive = m_window->archivePage();
    const int subTab = archive->subTabs()->currentIndex();
    GridSelection *grid = nullptr;
    ArchiveRoad road = ArchiveRoad::Basic;
    if (subTab == s_basicSubTab) {
        grid = &archive->basicRegister()->selection();
    } else if (subTab == s_purchaseSubTab) {
        if (DocumentRegisterPage *page = registerPage(subTab))
            grid = &page->selection();
        road = ArchiveRoad::Purchase;
    }
    // The goods-issue and pro-forma sub-tabs set no grid, so the click does nothing there.
    if (!grid)
        return;
    const int count = grid->selectedCount();
    if (count == 0) {
        showNotice(39);
        return;
    }
    const int choice = showNewDocument(m_window, editionOf(m_window), count,
                                       subTab == s_purchaseSubTab);
    // The order matters: cancelling the dialog returns before the server is asked.
    if (choice == NewDocumentCancelled || !mainServerAnswersForRoad())
        return;
    m_documents.issueAsNew(*grid, road, choice);
    // Loading puts the document on the issuing page for the user to continue. With the other
    // choices the user stays on the register, and its filter is applied again after the issuing.
    if (choice == NewDocumentLoad) {
        showIssuingPage();
        return;
    }
    if (subTab == s_basicSubTab)
        archive->basicRegister()->applyFilterSwitch();
    else if (DocumentRegisterPage *page = registerPage(subTab))
        page->applyFilterSwitch();
}

void StoredDocumentActions::issueInvoiceClicked()
{
    const int subTab = m_window->archivePage()->subTabs()->currentIndex();
    DocumentRegisterPage *page = nullptr;
    ArchiveRoad road = ArchiveRoad::Basic;
    if (subTab == s_goodsIssueSubTab) {
        page = m_goodsIssue;
        road = ArchiveRoad::GoodsIssue;
    } else if (subTab == s_proFormaSubTab) {
        page = registerPage(subTab);
        road = ArchiveRoad::ProForma;
    }
    // On the basic and purchase sub-tabs no page is set, so the button simply starts a new
    // document, with no selection and no server check.
    if (!page) {
        m_window->issuingActions()->newDocument();
        return;
    }
    if (!mainServerAnswersForRoad())
        return;
    if (m_documents.issueInvoice(page->selection(), road))
        showIssuingPage();
}

void StoredDocumentActions::duplicateClicked()
{
    // The duplicate reads the stored document.
    if (!mainServerAnswersForRoad())
        return;
    InvoiceRegisterPage *basic = m_window->archivePage()->basicRegister();
    GridSelection &grid = basic->selection();
    // The number itself is not used; an empty one means there is no document to duplicate.
    if (StoredDocumentLoader::selectedNumber(grid, QStringLiteral("NR_FAKTURY"),
                                             m_window->issuingActions()->interactiveMode())
            .isEmpty())
        return;
    RegisterModel &model = *basic->model();
    // The current row wins over the selection: with rows 2 and 5 selected and 5 current, row 5 is
    // duplicated. Only when the model has no current row (below 0) is the first selected row
    // taken.
    const int row = model.currentRow() >= 0 ? model.currentRow() : grid.selectedRows().first();
    if (!m_documents.issueDuplicate(model, row, ArchiveRoad::Basic))
        return;
    // The panel is switched to duplicate only after issueDuplicate() succeeded, so a failed
    // attempt leaves the issuing tab's kind panel untouched.
    m_window->issuingTab()->kindPanel().duplicateClicked(true);
    showIssuingPage();
}

void StoredDocumentActions::goodsIssueClicked()
{
    InvoiceRegisterPage *basic = m_window->archivePage()->basicRegister();
    GridSelection &grid = basic->selection();
    if (grid.selectedCount() == 0) {
        showNotice(39);
        return;
    }
    // The goods-issue note reads the stored invoice and its lines.
    if (!mainServerAnswersForRoad())
        return;
    RegisterModel &model = *basic->model();
    // first() needs a non-empty list, which is why the count is checked before this point. As with
    // duplicates, only one row is used even if several are selected.
    const int row = model.currentRow() >= 0 ? model.currentRow() : grid.selectedRows().first();
    openGoodsIssue(model.value(row, QStringLiteral("NR_FAKTURY")).toString(), 0);
}

void StoredDocumentActions::openGoodsIssue(const QString &number, int kind)
{
    GoodsIssueSource source;
    // A failed read ends here, so the window never opens on an empty source.
    if (!readGoodsIssueSource(number, kind, &source))
        return;
    showGoodsIssueWindow(m_window, source, m_window->settings(), m_window->iniFile(),
                         editionOf(m_window));
}
