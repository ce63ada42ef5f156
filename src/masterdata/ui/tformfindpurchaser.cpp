/*
 * Fills the shared search frame for purchasers. The query and the use made of the chosen purchaser
 * come in as functions: search calls m_search and reports its count, and btnLoadClick passes the
 * current identifier to m_take. showFindPurchaserDialog connects them to Purchaser::find and the
 * caller's load.
 */
#include "tformfindpurchaser.h"

#include "tformpurchaser.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>
#include <masterdata/masterlists.h>
#include <masterdata/purchaser.h>

#include <QLineEdit>

QString purchaserSearchStatus(int count, const QString &phrase)
{
    return foundRecordsStatus(count, phrase, QStringLiteral("nabywcę"),
                              QStringLiteral("nabywców"));
}

TFormFindPurchaser::TFormFindPurchaser(QWidget *owner, IColors *colors,
                                       IConfiguration *configuration, IPostCodes *postCodes,
                                       ListQuery *list, PurchaserSearch search,
                                       std::function<void(const QString &)> load)
    : TFormFind(owner, QStringLiteral("Szukaj nabywcy"), colors, list, false, 120),
      m_configuration(configuration),
      m_postCodes(postCodes),
      m_search(std::move(search)),
      m_take(std::move(load))
{
    resize(844, 382);
}

void TFormFindPurchaser::search()
{
    // Without a search function or a list the count is 0 and the status reports that nothing was
    // found.
    const int count = m_search && m_list ? m_search(m_list, m_find->text()) : 0;
    showColumns({{"IDENT", "Identyfikator", 80, false},
                 {"NAZWISKO", "Imię i nazwisko", 150, false},
                 {"FIRMA", "Firma ", 178, false},
                 {"NIP", "NIP ", 100, false},
                 {"MIEJSCOWOSC", "Miejscowość", 100, false},
                 {"ULICA", "Ulica", 120, false},
                 {"TELEFON", "Telefon", 100, false}});
    showStatus(purchaserSearchStatus(count, m_find->text()));
}

void TFormFindPurchaser::btnLoadClick()
{
    // Without a load function the dialog stays open and nothing happens.
    if (!m_take)
        return;
    // The identifier is empty when the list has no rows.
    m_take(currentIdent());
    // Ends as rejected even if m_edited is set; the chosen purchaser has already gone out through
    // m_take.
    reject();
}

void TFormFindPurchaser::btnEditClick()
{
    QString ident = currentIdent();
    if (!showPurchaserEditDialog(this, m_colors, m_configuration, m_postCodes, ident))
        return;
    // Runs the same phrase again to show the saved values. The first row becomes current
    // afterwards, not the edited one.
    search();
    m_edited = true;
}

bool showFindPurchaserDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, std::function<void(const QString &)> load)
{
    TFormFindPurchaser form(owner, colors, configuration, postCodes,
                            getQuery(MasterLists::Purchasers), Purchaser::find, std::move(load));
    return form.exec() == QDialog::Accepted;
}
