/*
 * Builds the question about removing goods-issue documents already merged into another one, and
 * carries out the removal. Both functions take the same kind of number list and share no state.
 * Deletion goes number by number through RecordRemoval, stops at the first real failure and then
 * refreshes the register table.
 */
#include "mergedgoodsissue.h"

#include <database/tformdatabase.h>
#include <frame/logging.h>
#include <masterdata/recordremoval.h>

QString MergedGoodsIssue::questionText(const QStringList &numbers)
{
    QString text = QStringLiteral("Usunąć wczytane dokumenty o numerach:");
    for (const QString &number : numbers)
        text += QStringLiteral("\n-  ") + number;
    return text + QStringLiteral("    ?");
}

bool MergedGoodsIssue::deleteDocuments(const QStringList &numbers)
{
    if (numbers.isEmpty())
        return true;
    if (!formDatabase() || !formDatabase()->isConnected())
        return false;
    // Each goods-issue note goes with its lines, as a register's delete takes it.
    bool deleted = true;
    for (const QString &number : numbers) {
        RowValues chosen;
        chosen.set(QStringLiteral("NR_FAKTURY"), number);
        RecordRemoval removal(QStringLiteral("ZBIORCZE"), QStringLiteral("NR_FAKTURY"), number,
                              chosen, QStringLiteral("dokumentu"));
        // One gone already (removed at another desk) is what was asked for.
        removal.tellMissing = [] {};
        removal.alongside = [&number](const DbContext &joined, QString *error) {
            return joined.exec(QStringLiteral("DELETE FROM POZYCJE_ZBIORCZE WHERE Nr_faktury = ?"),
                               {number}, error);
        };
        removal.log = [](const QString &text) {
            getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::ZapiszWystaw ")
                               + text);
        };
        const RecordRemoval::Outcome outcome = removal.remove();
        // Missing counts as success, so a repeated call passes over numbers already gone. With
        // numbers A, B and C and a failure at B, A stays deleted and C is not tried.
        if (outcome != RecordRemoval::Outcome::Deleted
            && outcome != RecordRemoval::Outcome::Missing) {
            deleted = false;
            break;
        }
    }
    // Runs after a failure too, since earlier numbers may already be deleted. A closed table stays
    // closed.
    if (TableDataset *table = formDatabase()->Faktury_zbiorcze(); table && table->isOpen()) {
        table->close();
        table->open();
    }
    return deleted;
}
