/*
 * Opens the envelope window for the parties of the documents in view. The toolbar click asks
 * documentGrid() for a register: with one it shares the selection routine of the pop-up item,
 * without one it passes on the texts of three combo boxes found by name in the window. Both ways
 * ask mainServerAnswersForRoad() before any party is read and stop quietly when it says no.
 */
#include "envelopeactions.h"

#include <database/serverroad.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <mainwindow/mainpages.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/ui/tformenvelopef.h>
#include <registers/documentparties.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/registergrid.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>

#include <exception>

namespace {

// The archive sub-tabs whose documents get envelopes of their own.
bool hasEnvelopes(int subTab)
{
    // Indexes follow the order of the archive's sub-tabs, so moving a tab means changing this
    // list. Index 3, for example, gives false, and the toolbar button then falls back to the combo
    // boxes.
    return subTab == 0 || subTab == 1 || subTab == 2 || subTab == 4 || subTab == 5
            || subTab == 6 || subTab == 9;
}

QString comboText(QWidget *window, const char *name)
{
    // A combo box that is not found gives an empty text instead of a failure, so a renamed one
    // goes unnoticed here.
    const auto *combo = window->findChild<QComboBox *>(QLatin1String(name));
    return combo ? combo->currentText() : QString();
}

} // namespace

EnvelopeActions::EnvelopeActions(QWidget *window, QTabWidget *pages, ArchivePage *archive,
                                 IIniFile *iniFile)
    : QObject(window)
    , m_window(window)
    , m_pages(pages)
    , m_archive(archive)
    , m_ini(iniFile)
{
    // The basic register's pop-up: "Drukuj koperty" before "Dodaj notatkę".
    auto *menu = archive->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    // Without the pop-up menu only its item is left out; the members are already set, so the
    // toolbar button still works.
    if (!menu)
        return;
    auto *item = new QAction(QStringLiteral("Drukuj koperty"), menu);
    item->setObjectName(QStringLiteral("printEnvelopes1"));
    // When this action is not found the pointer is null, and insertAction() then appends the item
    // at the end of the menu.
    QAction *before = menu->findChild<QAction *>(QStringLiteral("Dodajnotatk6"));
    menu->insertAction(before, item);
    // The grid is looked up at each click; a null result is handled by the called method.
    connect(item, &QAction::triggered, this, [this] {
        printEnvelopesForSelection(
            m_archive->findChild<RegisterGrid *>(QStringLiteral("dbgrdFaktury0")));
    });
}

RegisterGrid *EnvelopeActions::documentGrid() const
{
    if (m_pages->currentIndex() == PageZlecenia)
        return m_window->findChild<RegisterGrid *>(QStringLiteral("dbgrdArchiwum20"));
    // Null means that no register with envelopes is in view, which sends the click to the combo
    // boxes; it is not an error.
    if (m_pages->currentIndex() != PageFaktury || !hasEnvelopes(m_archive->subTabs()->currentIndex()))
        return nullptr;
    QWidget *register_ = m_archive->subTabs()->currentWidget();
    return register_ ? register_->findChild<RegisterGrid *>() : nullptr;
}

void EnvelopeActions::printEnvelopesClicked()
{
    try {
        if (RegisterGrid *grid = documentGrid()) {
            printEnvelopesForSelection(grid);
            return;
        }
        // The envelope window reads the parties as it opens.
        if (!mainServerAnswersForRoad())
            return;
        showEnvelopeDialog(m_window, m_ini, comboText(m_window, "cbbWystawSprzedawca"),
                           comboText(m_window, "cbbWystawNabywca"),
                           comboText(m_window, "cbbWystawGrupyNabywcow"));
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnMainKopertyClick ")
                           + QString::fromUtf8(e.what()));
    }
}

void EnvelopeActions::printEnvelopesForSelection(RegisterGrid *grid)
{
    if (!grid)
        return;
    const QList<int> rows = grid->selection().selectedRows();
    RegisterModel *model = grid->selection().model();
    if (rows.isEmpty() || !model) {
        showNotice(40);
        return;
    }
    // The envelopes read the documents' parties.
    if (!mainServerAnswersForRoad())
        return;
    // A correction's envelope goes to the parties of the document it corrects.
    CorrectedTables corrected;
    // For the other grids the tables stay empty.
    if (grid->objectName() == QLatin1String("dbgrdFaktury4"))
        corrected = salesCorrectionTargets();
    const auto seller = [model, &corrected](int row) {
        return documentParties(*model, row, corrected).seller;
    };
    const auto buyer = [model, &corrected](int row) {
        return documentParties(*model, row, corrected).purchaser;
    };
    if (rows.size() == 1) {
        // The model's current row goes before the selected one: with row 3 selected and current
        // row 5, row 5 is used; with current row -1 it is row 3.
        const int row = model->currentRow() >= 0 ? model->currentRow() : rows.first();
        showEnvelopeDialog(m_window, m_ini, seller(row), buyer(row),
                           QStringLiteral("-- wszyscy --"));
        return;
    }
    // A party that no longer loads leaves its envelope out.
    Envelope::PairList pairs;
    // One vendor and one purchaser are loaded again for each row, so a pair has to be filled
    // before the next load. Both are given back with release() after the loop.
    Vendor *vendor = new Vendor;
    Purchaser *purchaser = new Purchaser;
    for (int row : rows) {
        // Both parties must load: of three documents with one missing purchaser, two pairs remain.
        if (!vendor->load(seller(row), false) || !purchaser->load(buyer(row), false))
            continue;
        Envelope::Pair pair;
        vendor->fillEnvelopeSender(pair.first);
        purchaser->fillEnvelopePerson(pair.second);
        pairs.push_back(pair);
    }
    vendor->release();
    purchaser->release();
    showEnvelopeDialogForList(m_window, m_ini, std::move(pairs));
}
