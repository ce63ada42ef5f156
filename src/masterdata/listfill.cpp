/*
 * Fills a choice list from one table column and then settles which item is selected. Table and
 * column names cannot be bound as values, so they are checked against the declared schema before
 * they become part of the SQL text. Values are trimmed and filtered one by one on their way into
 * the list. A failed statement is only logged.
 */
#include "listfill.h"

#include "choicelist.h"

#include <database/mainschema.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>

#include <QSqlQuery>

// Blanks and control characters at both ends go.
static QString trimmedValue(const QString &text)
{
    int from = 0;
    int to = int(text.size());
    // Both loops stop where the ends meet, so a text of blanks alone becomes empty. Tabs and line
    // ends go as well; a no-break space (U+00A0) stays.
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

void fillListFromTable(IChoiceList &list, const QString &table, const QString &column,
                       const QString &selectText, const DbContext &context,
                       const std::function<bool(const QString &)> &offered)
{
    if (!isDatabaseUsable())
        return;
    // Names reach the statement only when the schema declares them.
    const TableDefinition *definition = MainSchema::table(table);
    if (!definition || !definition->columnNames().contains(column, Qt::CaseInsensitive)) {
        getLogging().error(QStringLiteral("CommonCode\\code\\fillListFromTable no column ")
                           + table + QLatin1Char('.') + column);
        return;
    }
    const QString name = column.toUpper();
    QSqlQuery query;
    QString error;
    if (context.exec(query,
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY LOWER(%1)")
                             .arg(name, QString::fromLatin1(definition->name)),
                     {}, &error)) {
        while (query.next()) {
            const QString value = trimmedValue(query.value(0).toString());
            // The filter sees the trimmed value. Equal values are each added, as nothing here
            // removes duplicates.
            if (!value.isEmpty() && (!offered || offered(value)))
                list.addItem(value);
        }
    } else {
        getLogging().error(QStringLiteral("CommonCode\\code\\fillListFromTable ") + table
                           + QStringLiteral(": ") + error);
    }
    // Also reached after a failed statement, so an item that was in the list beforehand can still
    // be selected.
    if (!selectText.isEmpty())
        list.setCurrentIndex(list.findText(selectText));
    // Falls back to the first item when the selection above left no text showing; an empty list is
    // left alone.
    if (list.text().isEmpty() && list.count() > 0)
        list.setCurrentIndex(0);
}
