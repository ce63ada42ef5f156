/*
 * Adds the pro-forma, purchase, foreign and export registers to the archive as sub-tabs and
 * connects them to loading, printing and mailing. A table pairs each register's set-up with its
 * ArchiveRoad, and that road goes along with every later request, telling the loader or the output
 * which kind of stored document the selection means. The archive page, the stored loader and the
 * stored output must exist before the registers are used.
 */
#include "tformmain.h"

#include <frame/configuration.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/kinds/documentfactory.h>
#include <mainwindow/mainpages.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>

#include <QTabWidget>

void TFormMain::createStorageRegisters()
{
    // Without a configuration the window counts as edition 1, so it gets the bills captions below.
    const int edition = m_configuration ? m_configuration->editionType() : 1;
    const struct
    {
        const DocumentRegisterSetup &setup;
        QString caption;
        ArchiveRoad road;
    } registers[] = {
        {proFormaRegister(),
         edition == 1 ? QStringLiteral("Rachunki pro-forma") : QStringLiteral("Pro-forma"),
         ArchiveRoad::ProForma},
        {purchaseRegister(), QStringLiteral("Zakupowe"), ArchiveRoad::Purchase},
        {foreignRegister(), QStringLiteral("Zagraniczne"), ArchiveRoad::Foreign},
        {exportRegister(), QStringLiteral("Eksportowe"), ArchiveRoad::Export},
    };
    for (const auto &entry : registers) {
        // Foreign and export invoices belong to the editions that issue them.
        if (entry.road == ArchiveRoad::Foreign
            && !editionKinds(edition).contains(QStringLiteral("faktura zagraniczna")))
            continue;
        if (entry.road == ArchiveRoad::Export
            && !editionKinds(edition).contains(QStringLiteral("faktura eksport poza UE")))
            continue;
        // A copy, so that the bills wording below does not change the set-up the table refers to.
        DocumentRegisterSetup setup = entry.setup;
        if (edition == 1 && entry.road == ArchiveRoad::ProForma) {
            // The bills edition's pro-forma documents are bills (their columns
            // come with the edition's set-up).
            setup.filterCaption = QStringLiteral("      Filtruj rachunki");
            setup.transferCaption = QStringLiteral("tylko rachunki przelewowe");
            setup.noteHint = QStringLiteral("Notatka do rachunku");
        }
        auto *page = new DocumentRegisterPage(setup);
        m_archive->setSubTabRegister(entry.setup.subTab, page, entry.caption, entry.setup.table,
                                     [page] { page->activate(); });
        // Copied out of the table because the handlers outlive it: the array is gone when this
        // method returns.
        const ArchiveRoad road = entry.road;
        // The archive's request reaches every register page, so each handler first checks that its
        // page is the visible sub-tab; otherwise one click would load from several registers. The
        // window moves to the issuing tab only if a document was really loaded.
        const auto load = [this, page, road] {
            if (m_archive->subTabs()->currentWidget() == page
                && m_storedLoader->loadSelected(page->selection(), road))
                ZakladkaMain->setCurrentIndex(PageWystaw);
        };
        connect(page, &DocumentRegisterPage::loadRequested, this, load);
        // With the page as context, the connection ends when the page is destroyed.
        connect(m_archive, &ArchivePage::loadRequested, page, load);
        // Purchase invoices have no printout.
        if (road == ArchiveRoad::Purchase)
            continue;
        // Sent to all pages like the load request, hence the same check of the current sub-tab.
        connect(m_archive, &ArchivePage::outputRequested, page, [this, page, road](int action) {
            if (m_archive->subTabs()->currentWidget() == page)
                m_storedOutput->loadArchiveDocument(page->selection(), action, 0, road);
        });
        // This signal comes from the page itself, so no sub-tab check is needed.
        connect(page, &DocumentRegisterPage::mailRequested, this,
                [this, page, road](int mailKind) {
                    m_storedOutput->loadArchiveDocument(page->selection(), ActionMailPdf,
                                                        mailKind, road);
                });
    }
}
