/*
 * Starts the previews of the sales, purchase, seller, purchaser, debtor and goods reports, from
 * buttons and from free functions. Each entry builds a temporary report and hands it to preview(),
 * which checks the server and then calls prepare(). The temporary ends with that statement, so no
 * report is kept from one click to the next.
 */
#include "summaryactions.h"

#include "dialogparts.h"

#include <auxdocs/fakturywykresy.h>
#include <auxdocs/zestawieniedluznicy.h>
#include <auxdocs/zestawieniefaktury.h>
#include <auxdocs/zestawieniefakturyzakupowe.h>
#include <auxdocs/zestawieniekontrahent.h>
#include <auxdocs/zestawieniemagazyn.h>
#include <auxdocs/zestawieniesprzedawca.h>
#include <auxdocs/zestawienietowar.h>
#include <database/serverroad.h>
#include <frame/logging.h>
#include <masterdata/groupsettings.h>
#include <masterdata/towar.h>
#include <registers/registerstore.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/invoiceregisterpage.h>

#include <QPushButton>

#include <exception>

namespace {

// A report built for one preview; nothing it throws crosses the event loop.
template <typename Summary>
void preview(Summary &&summary, const char *handler)
{
    // A summary reads its documents: a silent server or a lost connection is
    // told first, once, and nothing is prepared.
    if (!mainServerAnswersForRoad())
        return;
    try {
        // The template asks for nothing but a prepare() that takes a number, so the reports need
        // no common base. The handler name marks the entry in the log.
        summary.prepare(0);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::") + QLatin1String(handler)
                           + QLatin1Char(' ') + QString::fromUtf8(e.what()));
    }
}

} // namespace

// A child of the window, so the object behind the button connections lives as long as the window
// does.
SummaryActions::SummaryActions(QWidget *window, ArchivePage *archive)
    : QObject(window)
{
    InvoiceRegisterPage *basic = archive->basicRegister();
    QPushButton *summary = dialogButton("btnZestawienieFaktur", QStringLiteral("Zestawienie"),
                                        nullptr);
    QPushButton *chart = dialogButton("btnWykresy", QStringLiteral("Wykresy"), nullptr);
    // Added in this order: the summary first, then the chart.
    basic->addActionButton(summary);
    basic->addActionButton(chart);
    connect(summary, &QPushButton::clicked, this, &SummaryActions::salesSummaryClicked);
    connect(chart, &QPushButton::clicked, this, &SummaryActions::chartClicked);
}

void SummaryActions::addPurchaseSummary(DocumentRegisterPage *purchases)
{
    if (!purchases)
        return;
    QPushButton *summary =
        dialogButton("btnZestawienieZakupow", QStringLiteral("Zestawienie"), nullptr);
    purchases->addActionButton(summary);
    connect(summary, &QPushButton::clicked, this, &SummaryActions::purchaseSummaryClicked);
}

void SummaryActions::salesSummaryClicked()
{
    preview(zestawienieFaktury(), "btnZestawienieFakturClick");
}

void SummaryActions::chartClicked()
{
    // The chart takes a pointer to the settings sortGetConfig() returns for 0, while the sales
    // summary is built without arguments.
    preview(fakturyWykresy(&sortGetConfig(0)), "btnWykresyClick");
}

void SummaryActions::purchaseSummaryClicked()
{
    preview(zestawienieFakturyZakupowe(), "btnZestawienieZakupowClick");
}

void previewSellersSummary()
{
    preview(zestawienieSprzedawca(), "btnZestawienieClick");
}

void previewPurchasersSummary(const QString &group)
{
    preview(zestawienieKontrahent(group), "pnZestawienieKontrahentowClick");
}

void previewDebtorsSummary()
{
    preview(zestawienieDluznicy(), "btnDluznicyClick");
}

// In warehouse mode the group is ignored. Both branches log under the same handler name.
void previewGoodsSummary(const QString &group)
{
    if (towar::isWarehouseMode())
        preview(zestawienieMagazyn(), "pnZestawienieTowarowClick");
    else
        preview(zestawienieTowar(group), "pnZestawienieTowarowClick");
}

// A kind other than GoodsGroups counts as purchasers. Goods go by their group here even in
// warehouse mode, unlike in previewGoodsSummary().
void previewGroupSummary(int kind, const QString &group)
{
    if (kind == GoodsGroups)
        preview(zestawienieTowar(group), "btnPreviewClick");
    else
        preview(zestawienieKontrahent(group), "btnPreviewClick");
}
