/*
 * Builds the orders page and the repairs and vehicles pages, and joins the orders page to the
 * issuing tab. A click on the page becomes a signal; guarded checks the server, lets OrderLoader
 * fill the issuing tab and switches to that tab when the action reports success. Printing and
 * mailing go through m_orderOutput, which reads orders with the same loader. createIssuingActions
 * and createArchivePage have to run first, since their objects are used here.
 */
#include "tformmain.h"

#include <database/serverroad.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <frame/mailservicesenderdata.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/stored/orderloader.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <documents/kindtables.h>
#include <registers/ui/ordersregisterpage.h>
#include <registers/ui/serviceregisterpage.h>
#include <mainwindow/ui/issuingwidgets.h>
#include <frame/inifile.h>

#include <QTabWidget>

#include <exception>

// "Zlecenia" in every edition that shows it; "Naprawy" and "Pojazdy" are built
// in every edition and shown by the edition's tabs.
void TFormMain::createOrderPages()
{
    // A second call returns here, as the page is built once. m_issuingActions exists only after
    // the issuing tab was made, so checking it also covers the *m_issuingTab used below.
    if (m_ordersPage || !m_issuingActions || !m_storedLoader)
        return;
    IssuingActions &actions = *m_issuingActions;
    m_orderLoader = std::make_unique<OrderLoader>(*m_issuingTab, actions);
    m_orderOutput =
        std::make_unique<StoredDocumentOutput>(*m_issuingTab, actions, *m_storedLoader);
    // The lambdas below hold this plain pointer while m_orderLoader keeps the ownership, so the
    // loader must not be replaced once they are connected.
    OrderLoader *loader = m_orderLoader.get();
    // Replaces the way the output object gets its document: it calls loadOrder with the order's
    // number.
    m_orderOutput->setDocumentLoad(
        [loader](const QString &number) { return loader->loadOrder(number); },
        QStringLiteral("NR_FAKTURY"));
    m_orderOutput->setMailService(m_mailService);
    m_orderOutput->setMailDialog(
        [this](MailServiceSenderData &sender, bool recipientPerCall, const QString &recipient) {
            return showMailServiceConfig(this, m_mailService, m_configuration, m_iniFile,
                                         m_colors, m_logging, sender, recipientPerCall,
                                         recipient);
        });

    m_ordersPage = new OrdersRegisterPage;
    setPageContent(PageZlecenia, m_ordersPage);
    OrdersRegisterPage *orders = m_ordersPage;
    // Each action reports its failure in the log; none crosses the event loop.
    // Each reads the stored order: a silent server or a lost connection is told first, once.
    const auto guarded = [this](const char *method, const std::function<bool()> &action) {
        // Checked before the try block: when the server does not answer, the action never starts
        // and the user stays on the orders page.
        if (!mainServerAnswersForRoad())
            return;
        try {
            // The action's result decides the page: true moves the user to the issuing tab, false
            // leaves the orders page in front, and an exception does the same after a log line.
            if (action())
                ZakladkaMain->setCurrentIndex(PageWystaw);
        } catch (const std::exception &e) {
            errorLine(method, __LINE__, QString::fromUtf8(e.what()));
        }
    };
    connect(orders, &OrdersRegisterPage::newOrderRequested, this, [this, guarded] {
        guarded("SpeedButton1Click", [this] {
            // The fresh document comes first, then the kind is selected by the name that
            // documentKindName gives for 13, and applyKindHandlers runs for that choice. Returning
            // true brings the issuing tab forward.
            m_issuingActions->newDocument();
            m_issuingTab->kindPanel().selectDocumentKind(documentKindName(13));
            m_issuingTab->kindPanel().applyKindHandlers();
            return true;
        });
    });
    connect(orders, &OrdersRegisterPage::loadRequested, this, [orders, loader, guarded] {
        guarded("btnLoadZlecenieClick",
                [orders, loader] { return loader->loadOrder(orders->currentNumber()); });
    });
    connect(orders, &OrdersRegisterPage::loadAsInvoiceRequested, this, [orders, loader, guarded] {
        guarded("SpeedButton112Click", [orders, loader] {
            // The page switches whenever loadAsInvoice returns normally; an exception skips the
            // return and is logged by guarded.
            loader->loadAsInvoice(orders->currentNumber());
            return true;
        });
    });
    connect(orders, &OrdersRegisterPage::addGoodsRequested, this, [orders, loader, guarded] {
        guarded("WczytajtowarydozakadkiWystaw1Click",
                [orders, loader] { return loader->addPositions(orders->currentNumber()); });
    });
    connect(orders, &OrdersRegisterPage::outputRequested, this, [this, orders](int action) {
        try {
            // Output works on the grid's selection instead of the current number, and it does not
            // pass through guarded, so no code here switches the page afterwards.
            m_orderOutput->loadArchiveDocument(orders->selection(), action, 0);
        } catch (const std::exception &e) {
            errorLine("loadArchiveOrders", __LINE__, QString::fromUtf8(e.what()));
        }
    });

    // The edition's captions, hidden buttons and columns of the orders page.
    const int edition = m_configuration ? m_configuration->editionType() : 1;
    // This is the marker that saveColumn writes: 10 once all the layouts were saved, and 0 here
    // when the key or the settings file is absent. The edition's setup is chosen with it.
    const int layouts =
        m_iniFile ? m_iniFile->getInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 0) : 0;
    const EditionSetup setup = editionSetup(edition, layouts);
    applyNamedSettings(orders, setup);
    // The outer key names the grid and the inner key the column, so one setup can retitle columns
    // in several grids.
    for (auto grid = setup.gridColumnTitles.cbegin(); grid != setup.gridColumnTitles.cend(); ++grid) {
        for (auto title = grid->cbegin(); title != grid->cend(); ++title)
            orders->setColumnTitle(grid.key(), title.key(), title.value());
    }
    for (auto grid = setup.gridHiddenColumns.cbegin(); grid != setup.gridHiddenColumns.cend();
         ++grid) {
        for (int column : grid.value())
            orders->hideColumn(grid.key(), column);
    }

    auto *repairs = new ServiceRegisterPage(ServiceRegisterPage::Kind::Repairs);
    setPageContent(PageNaprawy, repairs);
    auto *vehicles = new ServiceRegisterPage(ServiceRegisterPage::Kind::Vehicles);
    setPageContent(PagePojazdy, vehicles);
    // Each register is activated when its tab becomes current, not when it is built. m_controller
    // is tested at every change, so the pages may be created before the controller exists.
    connect(ZakladkaMain, &QTabWidget::currentChanged, this,
            [this, orders, repairs, vehicles](int index) {
                if (!m_controller)
                    return;
                if (index == PageZlecenia)
                    orders->activate();
                else if (index == PageNaprawy)
                    repairs->activate();
                else if (index == PagePojazdy)
                    vehicles->activate();
            });
}
