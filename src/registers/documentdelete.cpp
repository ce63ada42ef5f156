#include "documentdelete.h"

#include "activelistguard.h"
#include "gridselection.h"
#include "registermodel.h"

#include <database/databasetransaction.h>
#include <database/tformdatabase.h>
#include <documents/numeration.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <platform/messagepresenter.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

void logError(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::%1 %2")
                           .arg(QLatin1String(method), text));
}

bool exec(QSqlQuery &query, const QString &sql, const QString &number, QString *error)
{
    query.prepare(sql);
    query.addBindValue(number);
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

// The first refusal that applies, or −1, with the first value of the row it
// found in *found; a failing check refuses too (reason unknown to the user, so
// the document simply stays) and is logged.
int refusalOf(const DocumentDeleteRules &rules, const QString &number, const char *method,
              QString *found)
{
    for (const DeleteRefusal &refusal : rules.refusals) {
        QSqlQuery query(formDatabase()->mainDatabase());
        QString error;
        if (!exec(query, refusal.sql, number, &error)) {
            logError(method, error);
            return refusal.reason;
        }
        if (query.next()) {
            *found = query.value(0).toString();
            return refusal.reason;
        }
    }
    return -1;
}

// Tells why a correction stays: the later correction made from its lines
// after would lose what it was measured against. Sales corrections speak of
// bills in the bills edition, as the rest of that edition does.
void showFollowedByCorrection(const DocumentDeleteRules &rules, const QString &number,
                              const QString &later)
{
    const bool bills = getConfiguration()->editionType() == 1
                       && rules.table == QLatin1String("FAKTURY_KORYG");
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.caption = QStringLiteral("Uwaga!");
    request.text = bills ? QStringLiteral("Brak możliwości usunięcia rachunku korygującego %1, "
                                          "ponieważ wystawiony został po nim rachunek korygujący "
                                          "%2. Najpierw należy usunąć %2.")
                                   .arg(number, later)
                         : QStringLiteral("Brak możliwości usunięcia faktury korygującej %1, "
                                          "ponieważ wystawiona została po niej faktura korygująca "
                                          "%2. Najpierw należy usunąć %2.")
                                   .arg(number, later);
    request.buttons = MessageButtons::Ok;
    request.defaultButton = MessageAnswer::Ok;
    messagePresenter().present(request);
}

bool deleteOne(const DocumentDeleteRules &rules, const QString &number, QString *error)
{
    QSqlDatabase db = formDatabase()->mainDatabase();
    DatabaseTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.errorText();
        return false;
    }
    QSqlQuery query(db);
    if (!rules.itemsTable.isEmpty()
        && !exec(query,
                 QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(rules.itemsTable,
                                                                   rules.itemsColumn),
                 number, error))
        return false;
    if (!exec(query,
              QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(rules.table, rules.numberColumn),
              number, error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.errorText();
        return false;
    }
    return true;
}

} // namespace

const DocumentDeleteRules &basicInvoiceDeleteRules()
{
    static const DocumentDeleteRules rules{
        QStringLiteral("FAKTURY"),
        QStringLiteral("NR_FAKTURY"),
        QStringLiteral("WYST_POZYCJE"),
        QStringLiteral("NR_FAKTURY"),
        {{QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG WHERE NR_FAKTURY = ?"), 0},
         {QStringLiteral("SELECT ID FROM KP WHERE FAKTURA = ?"), 2},
         {QStringLiteral("SELECT NR_NOTY FROM FAKTURY_NOTY WHERE NR_FAKTURY = ?"), 3}},
        QStringLiteral("RODZAJ"),
        {},
        10};
    return rules;
}

QList<DeleteRefusal> correctionDeleteRefusals(const QString &headerTable)
{
    if (headerTable != QLatin1String("FAKTURY_KORYG")
        && headerTable != QLatin1String("FAKTURY_KORYG_RR"))
        return {};
    return {{QStringLiteral("SELECT NR_F_KORYG FROM %1 WHERE NR_KOREKTY_POPRZ = ? "
                            "ORDER BY DATA_WYST, NR_F_KORYG")
                     .arg(headerTable),
             followedByCorrection}};
}

DocumentDeleteResult deleteDocuments(GridSelection &grid, const DocumentDeleteRules &rules,
                                     const char *method)
{
    DocumentDeleteResult result;
    if (!ActiveListGuard::check(grid, ActiveListGuard::documentNotice, false))
        return result;
    const QList<int> rows = grid.selectedRows();
    if (!confirmAction(5, unsigned(rows.size())))
        return result;
    result.started = true;
    RegisterModel *model = grid.model();
    // The numbers first: the list is read again after each delete.
    QList<QPair<QString, int>> documents;
    for (int row : rows) {
        const QString number = model->value(row, rules.numberColumn).toString();
        const int kind =
            rules.kindColumn.isEmpty() ? -1 : model->value(row, rules.kindColumn).toInt();
        documents.append({number, kind});
    }
    grid.clear();
    for (const auto &document : std::as_const(documents)) {
        QString found;
        const int reason = refusalOf(rules, document.first, method, &found);
        if (reason == followedByCorrection) {
            // A check that failed found no number to name: the delete failed.
            if (found.isEmpty())
                showNotice(rules.failureNotice);
            else
                showFollowedByCorrection(rules, document.first, found);
            result.refused.append(document.first);
            continue;
        }
        if (reason >= 0) {
            showCannotDelete(document.first, reason);
            result.refused.append(document.first);
            continue;
        }
        QString error;
        if (!deleteOne(rules, document.first, &error)) {
            logError(method, error);
            showNotice(rules.failureNotice);
            result.failed = true;
            break;
        }
        result.deleted.append(document.first);
        if (!rules.kindColumn.isEmpty() && !result.kinds.contains(document.second))
            result.kinds.append(document.second);
    }
    if (rules.kindColumn.isEmpty())
        result.kinds = rules.fixedKinds;
    model->refresh();
    grid.clear();
    grid.selectCurrent();
    if (!result.kinds.isEmpty() && (!result.deleted.isEmpty() || rules.kindColumn.isEmpty()))
        Numeration::rewindCounters(result.kinds);
    if (!rules.fixedFamilies.isEmpty())
        Numeration::rewindCounters(rules.fixedFamilies);
    return result;
}
