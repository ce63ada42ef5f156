#include "mergedgoodsissue.h"

#include <database/databasetransaction.h>
#include <database/tformdatabase.h>
#include <frame/logging.h>

#include <QSqlError>
#include <QSqlQuery>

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
    QSqlDatabase db = formDatabase()->mainDatabase();
    DatabaseTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    for (const QString &number : numbers) {
        for (const char *sql : {"DELETE FROM POZYCJE_ZBIORCZE WHERE Nr_faktury = ?",
                                "DELETE FROM ZBIORCZE WHERE NR_FAKTURY = ?"}) {
            QSqlQuery query(db);
            query.prepare(QString::fromLatin1(sql));
            query.addBindValue(number);
            if (!query.exec()) {
                getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::ZapiszWystaw ")
                                   + query.lastError().text());
                return false;
            }
        }
    }
    const bool committed = transaction.commit();
    if (committed) {
        if (TableDataset *table = formDatabase()->Faktury_zbiorcze(); table && table->isOpen()) {
            table->close();
            table->open();
        }
    }
    return committed;
}
