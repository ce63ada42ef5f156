#include "documentdelete.h"

#include "activelistguard.h"
#include "gridselection.h"
#include "registermodel.h"

#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <documents/numeration.h>
#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <masterdata/recordremoval.h>
#include <platform/messagepresenter.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

void logError(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::%1 %2")
                           .arg(QLatin1String(method), text));
}

// The first refusal that applies, or −1, with the first value of the row it
// found in *found; a failing check refuses too (reason unknown to the user, so
// the document simply stays) and is logged.
int refusalOf(const DocumentDeleteRules &rules, const DbContext &context, const QString &number,
              const char *method, QString *found)
{
    for (const DeleteRefusal &refusal : rules.refusals) {
        QSqlQuery query;
        QString error;
        if (!context.exec(query, refusal.sql, {number}, &error)) {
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

// What the delete of one document came to.
enum class OneDelete { Deleted, Refused, Failed };

// The document removed with its positions, only where its row still holds
// what the register read; what refuses it is looked for in the same
// transaction, with its row locked.
OneDelete deleteOne(const DocumentDeleteRules &rules, const RowValues &chosen,
                    const QString &number, unsigned failureNotice, const char *method)
{
    RecordRemoval removal(rules.table, rules.numberColumn, number, chosen,
                          QStringLiteral("dokumentu"));
    removal.missingMessage = 61;
    int reason = -1;
    QString found;
    removal.check = [&](const DbContext &joined, QString *) {
        reason = refusalOf(rules, joined, number, method, &found);
        return reason == -1 ? RecordRemoval::Verdict::Delete : RecordRemoval::Verdict::Keep;
    };
    removal.tellKept = [&] {
        if (reason != followedByCorrection)
            showCannotDelete(number, reason);
        // A check that failed found no number to name: the delete failed.
        else if (found.isEmpty())
            showNotice(failureNotice);
        else
            showFollowedByCorrection(rules, number, found);
    };
    if (!rules.itemsTable.isEmpty()) {
        removal.alongside = [&rules, &number](const DbContext &joined, QString *error) {
            return joined.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                       .arg(rules.itemsTable, rules.itemsColumn),
                               {number}, error);
        };
    }
    removal.tellFailed = [failureNotice] { showNotice(failureNotice); };
    removal.log = [method](const QString &text) { logError(method, text); };
    switch (removal.remove()) {
    case RecordRemoval::Outcome::Deleted:
        return OneDelete::Deleted;
    case RecordRemoval::Outcome::Kept:
    case RecordRemoval::Outcome::Missing:
    case RecordRemoval::Outcome::Changed:
        return OneDelete::Refused;
    default:
        return OneDelete::Failed;
    }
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
    // The rows as read first: the list is read again after each delete.
    struct Chosen
    {
        QString number;
        int kind;
        RowValues row;
    };
    QList<Chosen> documents;
    for (int row : rows) {
        const QString number = model->value(row, rules.numberColumn).toString();
        const int kind =
            rules.kindColumn.isEmpty() ? -1 : model->value(row, rules.kindColumn).toInt();
        documents.append({number, kind, model->chosenRow(row)});
    }
    grid.clear();
    for (const Chosen &document : std::as_const(documents)) {
        const OneDelete done =
                deleteOne(rules, document.row, document.number, rules.failureNotice, method);
        if (done == OneDelete::Refused) {
            result.refused.append(document.number);
            continue;
        }
        if (done == OneDelete::Failed) {
            result.failed = true;
            break;
        }
        result.deleted.append(document.number);
        if (!rules.kindColumn.isEmpty() && !result.kinds.contains(document.kind))
            result.kinds.append(document.kind);
    }
    if (rules.kindColumn.isEmpty())
        result.kinds = rules.fixedKinds;
    model->refresh();
    grid.clear();
    grid.selectCurrent();
    // A server that did not answer (told once) takes no rewind either.
    if (!mainServerAnswersForRoad())
        return result;
    if (!result.kinds.isEmpty() && (!result.deleted.isEmpty() || rules.kindColumn.isEmpty()))
        Numeration::rewindCounters(result.kinds);
    if (!rules.fixedFamilies.isEmpty())
        Numeration::rewindCounters(rules.fixedFamilies);
    return result;
}
