/*
 * Searches the goods list by a phrase and puts the chosen goods into a document. search() fills
 * the grid and the status line; the other handlers act on the grid's rows, either adding them to
 * the document or opening one for editing and then searching again.
 */
#include "tformfindtowary.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <frame/configuration.h>
#include <frame/messages.h>
#include <frame/ui/colors.h>
#include <masterdata/towar.h>
#include <masterdata/ui/tformware.h>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

QString goodsSearchStatus(int count, const QString &phrase)
{
    return foundRecordsStatus(count, phrase, QStringLiteral("towar"), QStringLiteral("towarów"));
}

// Null colours or configuration fall back to the global ones. Without a database the list is null,
// and search() then reports a count of 0. Null items are accepted too: searching and editing still
// work, but nothing can be added.
TFormFindTowary::TFormFindTowary(QWidget *owner, IdocumentItems *items, int priceMode,
                                 IConfiguration *configuration, IColors *colors)
    : TFormFind(owner, QStringLiteral("Szukaj towaru"), colors ? colors : getColors(),
                formDatabase() ? formDatabase()->L_Towary() : nullptr, true, 115),
      m_items(items),
      m_configuration(configuration ? configuration : getConfiguration()),
      m_priceMode(priceMode)
{
    setMinimumSize(510, 320);
    resize(762, 382);
}

void TFormFindTowary::search()
{
    const int count = m_list ? towar::find(m_list, m_find->text()) : 0;
    // Bills carry one value per line: no VAT and no gross price.
    const bool bills = m_configuration->editionType() == 1;
    QList<Column> columns = {{"IDENT", "Identyfikator", 140, false},
                             {"NAZWA", "NAZWA", 200, false},
                             {"JM", "Miara", 80, false},
                             {"NETTO", bills ? "Wartość" : "Netto ", 65, true}};
    if (!bills)
        columns += {{"VAT", "VAT [%]", 55, true}, {"BRUTTO", "Brutto ", 65, true}};
    columns += {{"PKWIU", "PKWiU", 80, false}, {"OPIS", "Opis", 250, false}};
    showColumns(columns);
    showStatus(goodsSearchStatus(count, m_find->text()));
}

void TFormFindTowary::btnWczytajClick()
{
    if (!m_items)
        return;
    // Checked before the first row is added, so a document type with fixed items is refused as a
    // whole.
    if (!m_items->types().itemsEditable()) {
        showMessage(60);
        return;
    }
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows.append(index.row());
    // Several selected rows are added one by one: selecting 7, 2 and 5 adds 2, 5, 7. With one row
    // or none selected, the current record is taken instead.
    if (rows.size() > 1) {
        // The list's order, whatever the order of selecting.
        std::sort(rows.begin(), rows.end());
        for (int row : rows)
            m_items->addFromGoods(identAt(row));
    } else {
        m_items->addFromGoods(currentIdent());
    }
    // Reached only after adding, so a refusal keeps the phrase the user typed.
    m_find->clear();
}

void TFormFindTowary::btnEdytujClick()
{
    QString ident = currentIdent();
    // A dialog that is not confirmed leaves both the list and m_edited untouched.
    if (!showWareEditDialog(this, m_colors, m_configuration, m_priceMode, ident))
        return;
    // Runs the same phrase again so that the grid shows the saved values.
    search();
    m_edited = true;
}

bool showFindGoodsDialog(QWidget *owner, IdocumentItems *items, int priceMode,
                         IConfiguration *configuration, IColors *colors)
{
    // The form lives only for this call but uses items throughout, so they must stay valid until
    // exec() returns.
    TFormFindTowary form(owner, items, priceMode, configuration, colors);
    return form.exec() == QDialog::Accepted;
}
