#include "tformmain.h"

#include <auxdocs/ui/cashreceiptregisterpage.h>
#include <registers/ui/correctionregisterpage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/ordersregisterpage.h>
#include <registers/ui/registergrid.h>

// The registers are built before the ini file's register records and layouts are read:
// their grids join the stored layouts here and their filter controls show the records
// once the records are read.

namespace {

// Layout files of the registers built on the shared document register, by list.
QString documentRegisterLayout(int listId)
{
    switch (listId) {
    case 2: return QStringLiteral("ProForma.col");
    case 3: return QStringLiteral("Zakupowa.col");
    case 5: return QStringLiteral("Zaliczkowe.col");
    case 6: return QStringLiteral("Eksportowe.col");
    case 7: return QStringLiteral("Zagraniczne.col");
    default: return QString();
    }
}

} // namespace

void TFormMain::registerRegisterLayouts()
{
    for (DocumentRegisterPage *page : findChildren<DocumentRegisterPage *>()) {
        const QString file = documentRegisterLayout(page->setup().listId);
        if (!file.isEmpty())
            registerColumnLayout(file, page->grid());
    }
    for (CorrectionRegisterPage *corrections : findChildren<CorrectionRegisterPage *>())
        registerColumnLayout(corrections->objectName() == QLatin1String("ArchiwumKorygujaceRR")
                                     ? QStringLiteral("KorygujaceRR.col")
                                     : QStringLiteral("Korygujace.col"),
                             corrections->grid());
    if (auto *receipts = findChild<CashReceiptRegisterPage *>())
        registerColumnLayout(QStringLiteral("KP.col"), receipts->grid());
    if (m_ordersPage)
        registerColumnLayout(QStringLiteral("Zlecenia.col"), m_ordersPage->grid());
}

void TFormMain::restoreRegisterFilters()
{
    for (DocumentRegisterPage *page : findChildren<DocumentRegisterPage *>())
        page->restoreFilterControls();
    for (CorrectionRegisterPage *corrections : findChildren<CorrectionRegisterPage *>())
        corrections->restoreFilterControls();
    if (m_ordersPage)
        m_ordersPage->restoreFilterControls();
}
