#include "noteactions.h"

#include "correctionnoteregisterpage.h"
#include "dialogparts.h"
#include "tformarchiwumnot.h"
#include "tformnotakorygujaca.h"
#include "tformnotaksiegowa.h"

#include <auxdocs/notakorygujaca.h>
#include <database/serverroad.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <registers/archivetoolbar.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/invoiceregisterpage.h>
#include <registers/ui/registergrid.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <exception>
#include <memory>

namespace {

QPushButton *actionButton(const char *name, const QString &text)
{
    // Made without a parent; the constructor hands the button to the basic register right away.
    QPushButton *button = dialogButton(name, text, nullptr);
    button->setMinimumSize(120, 26);
    return button;
}

void logFailure(const char *method, const std::exception &e)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::") + QLatin1String(method)
                       + QLatin1Char(' ') + QString::fromUtf8(e.what()));
}

using VendorRef = std::unique_ptr<Vendor, void (*)(Vendor *)>;
using PurchaserRef = std::unique_ptr<Purchaser, void (*)(Purchaser *)>;

// The seller and the purchaser of a register row, each loaded with its
// message; both empty when either is missing.
std::pair<VendorRef, PurchaserRef> rowParties(const RegisterModel &model, int row)
{
    // The deleters call release() in place of delete, so both objects are given back that way on
    // each path out, an exception included.
    VendorRef seller(new Vendor, [](Vendor *v) { v->release(); });
    PurchaserRef buyer(new Purchaser, [](Purchaser *p) { p->release(); });
    // A silent server or a lost connection is told (once), and no party is read.
    if (!mainServerAnswersForRoad()
        || !seller->load(model.value(row, QStringLiteral("ID_SPRZEDAWCY")).toString(), true)
        || !buyer->load(model.value(row, QStringLiteral("ID_KONTRAHENTA")).toString(), true)) {
        // Both go together: a loaded seller with a missing purchaser also gives two empty
        // pointers, so callers need to test just one.
        seller.reset();
        buyer.reset();
    }
    return {std::move(seller), std::move(buyer)};
}

} // namespace

NoteActions::NoteActions(QWidget *window, ArchivePage *archive, int edition,
                         IMailService *mailService,
                         CashReceiptRegisterPage::MailDialog mailDialog)
    : QObject(window)
    , m_window(window)
    , m_archive(archive)
    , m_edition(edition)
{
    m_notes = new CorrectionNoteRegisterPage(edition);
    m_notes->setMailService(mailService);
    m_notes->setMailDialog(std::move(mailDialog));
    // The callback ties showing the tab to activate(), which reads the list.
    archive->setSubTabRegister(subTab, m_notes, QStringLiteral("Noty korygujące"),
                               QStringLiteral("FAKTURY_NOTY"), [this] { m_notes->activate(); });

    QPushButton *accounting = actionButton("btnNotaKsiegowa", QStringLiteral("Nota księgowa"));
    QPushButton *correction = actionButton("btnNotaKorygujaca", QStringLiteral("Nota korygująca"));
    archive->basicRegister()->addActionButton(accounting);
    archive->basicRegister()->addActionButton(correction);
    // A child of the button, so the menu is destroyed with it.
    m_menu = new QMenu(accounting);
    m_menu->setObjectName(QStringLiteral("pop_nt"));
    QAction *fresh = m_menu->addAction(QStringLiteral("nowa"));
    fresh->setObjectName(QStringLiteral("nowa1"));
    QAction *stored = m_menu->addAction(QStringLiteral("archiwum"));
    stored->setObjectName(QStringLiteral("archiwum3"));
    connect(fresh, &QAction::triggered, this, &NoteActions::newAccountingNote);
    connect(stored, &QAction::triggered, this, &NoteActions::accountingArchive);
    // The menu opens near the button's right edge, level with its top: at a width of 120 its
    // corner lies at x 104, y 0 of the button, turned into screen coordinates.
    connect(accounting, &QPushButton::clicked, this, [this, accounting] {
        m_menu->popup(accounting->mapToGlobal(QPoint(accounting->width() - 16, 0)));
    });
    connect(correction, &QPushButton::clicked, this, &NoteActions::correctionNoteClicked);

    // Under the purchase register, on the archive's own toolbar.
    m_purchaseNote = new QToolButton;
    m_purchaseNote->setObjectName(QStringLiteral("btnNotaKorygZakupowe"));
    m_purchaseNote->setText(QStringLiteral("Nota Korygująca"));
    m_purchaseNote->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Hidden at first; the handler of currentChanged below decides on it from then on.
    m_purchaseNote->setVisible(false);
    if (QWidget *toolbar = archive->findChild<QWidget *>(QStringLiteral("pnBackground08"))) {
        // The button goes in before the layout's last item: with five items it gets index 4. In an
        // empty layout the index is -1, which Qt takes as the end.
        auto *row = qobject_cast<QHBoxLayout *>(toolbar->layout());
        if (row)
            row->insertWidget(row->count() - 1, m_purchaseNote);
    }
    connect(m_purchaseNote, &QToolButton::clicked, this, &NoteActions::correctionNoteClicked);

    connect(m_notes, &CorrectionNoteRegisterPage::notesDeleted, this,
            &NoteActions::updateSubTabVisibility);
    // Whether the button shows depends on both the tab and the edition, so archiveToolbar() is
    // asked again at each change of tab.
    connect(archive->subTabs(), &QTabWidget::currentChanged, this, [this](int index) {
        m_purchaseNote->setVisible(archiveToolbar(index, m_edition).purchaseNote);
    });
    // The archive's request does not name a register, so the current tab is compared first;
    // otherwise the notes would answer for another list.
    connect(archive, &ArchivePage::outputRequested, this, [this](int action) {
        if (m_archive->subTabs()->currentIndex() == subTab)
            m_notes->outputNotes(action);
    });
    // A load request opens the current note in its editor, which is action 6 of outputNotes().
    connect(archive, &ArchivePage::loadRequested, this, [this] {
        if (m_archive->subTabs()->currentIndex() == subTab)
            m_notes->outputNotes(6);
    });
}

void NoteActions::addPurchaseMenuItem(DocumentRegisterPage *purchases)
{
    // The menu is looked up among the grid's children as "Popup" followed by the grid's object
    // name, so it has to exist before this call. With no purchase register or no such menu,
    // nothing is added.
    QMenu *popup = purchases ? purchases->grid()->findChild<QMenu *>(
                                   QStringLiteral("Popup") + purchases->grid()->objectName())
                             : nullptr;
    if (!popup)
        return;
    QAction *item = popup->addAction(QStringLiteral("Wystaw notę korygującą"));
    item->setObjectName(QStringLiteral("Wystawnotekorygujaca1"));
    connect(item, &QAction::triggered, this, &NoteActions::correctionNoteClicked);
}

void NoteActions::updateSubTabVisibility()
{
    const bool any = CorrectionNoteRegisterPage::hasNotes();
    QTabWidget *tabs = m_archive->subTabs();
    // The first tab is made current before the notes tab is hidden, so the page does not depend on
    // which neighbour Qt would pick.
    if (!any && tabs->currentIndex() == subTab)
        tabs->setCurrentIndex(0);
    tabs->setTabVisible(subTab, any);
}

void NoteActions::newAccountingNote()
{
    try {
        InvoiceRegisterPage *basic = m_archive->basicRegister();
        const RegisterModel &model = *basic->model();
        const int row = model.currentRow();
        // Without a current row it returns silently, where correctionNoteClicked() shows a notice.
        if (row < 0)
            return;
        const auto [seller, buyer] = rowParties(model, row);
        // Testing the seller is enough, as rowParties() empties both pointers or neither.
        if (!seller)
            return;
        // The window borrows raw pointers; seller and buyer are declared before it and so outlive
        // it.
        TFormNotaKsiegowa window(m_window, buyer.get(), seller.get());
        window.exec();
    } catch (const std::exception &e) {
        logFailure("nowa1Click", e);
    }
}

void NoteActions::accountingArchive()
{
    try {
        // The archive reads the notes as it opens.
        if (!mainServerAnswersForRoad())
            return;
        TFormArchiwumNot window(m_window);
        window.exec();
    } catch (const std::exception &e) {
        logFailure("archiwum3Click", e);
    }
}

void NoteActions::correctionNoteClicked()
{
    try {
        const bool purchase = m_archive->subTabs()->currentIndex() == purchaseSubTab;
        // The basic register is the default, so the button works from it on tabs other than the
        // purchase one.
        GridSelection *selection = &m_archive->basicRegister()->selection();
        if (purchase) {
            // The cast makes sure the tab really holds a document register; if not, nothing
            // happens.
            auto *page = qobject_cast<DocumentRegisterPage *>(
                    m_archive->subTabs()->widget(purchaseSubTab));
            if (!page)
                return;
            selection = &page->selection();
        }
        // Comes before the test below, so that the current row is taken into account when selected
        // rows are counted.
        selection->selectCurrent();
        const RegisterModel &model = *selection->model();
        const int row = model.currentRow();
        if (selection->selectedRows().isEmpty() || row < 0) {
            showNotice(39);
            return;
        }
        const auto [seller, buyer] = rowParties(model, row);
        if (!seller)
            return;
        // The invoice's number and date are copied from the row before the window opens, with the
        // current time passed beside them. The flag tells the note whether the invoice came from
        // the purchase register.
        notaKorygujaca note(seller.get(), buyer.get(), QString(),
                            model.value(row, QStringLiteral("NR_FAKTURY")).toString(), QString(),
                            QString(), currentDateTime(),
                            model.value(row, QStringLiteral("DATA_WYST")).toDateTime(), purchase);
        {
            // The note is declared outside this block because the window holds its address.
            TFormNotaKorygujaca window(m_window, &note);
            window.exec();
        }
        // Asks the table and not the window's result: a first note makes the tab appear, and a
        // cancelled window changes nothing.
        updateSubTabVisibility();
    } catch (const std::exception &e) {
        logFailure("btnNotaKorygujacaClick", e);
    }
}
