/*
 * Builds upgrade steps out of closures. Building a step sends nothing to the database; the work
 * happens when the step's actions are called with a SchemaUpgrade, which supplies the connection,
 * the ini file and the column helpers. step() folds a list of actions into one function and
 * gathers the names they declare, so the rewrites and additions of a step can be read without
 * running it. The closures keep the char pointers they were given and convert them only when run,
 * so those strings must outlive the steps, as literals do.
 */
#include "schemaupgradeactions.h"

#include "schemaconnection.h"

#include <frame/inifile.h>

#include <QVariant>

namespace UpgradeActions {

static QString text(const char *s)
{
    return QString::fromUtf8(s);
}

static QString columnName(const char *table, const char *column)
{
    // Upper case, so the declared name does not depend on how a step table spells it: "Faktury"
    // and "uwagi" give "FAKTURY.UWAGI".
    return (text(table) + QLatin1Char('.') + text(column)).toUpper();
}

using ColumnAction = Action (*)(const char *, const char *, const char *);

static Actions forEachTable(std::initializer_list<const char *> tables, const char *column,
                            const char *type, ColumnAction action)
{
    // One action per table, in the order given, so a tested failure on the second of three tables
    // leaves the third untouched.
    Actions actions;
    for (const char *table : tables)
        actions.push_back(action(table, column, type));
    return actions;
}

static void runUntested(const Actions &actions, SchemaUpgrade &upgrade)
{
    // Results are dropped and the tested flag is not looked at: a failing follow-up neither stops
    // the ones after it nor fails the action that started them.
    for (const Action &action : actions)
        action.run(upgrade);
}

UpgradeStep step(int fromLow, int fromHigh, int sets, Actions actions)
{
    QStringList rewrites;
    QStringList adds;
    // The names must be gathered before the move below, which takes the contents of actions.
    for (const Action &action : actions) {
        if (!action.rewrite.isEmpty())
            rewrites << action.rewrite;
        adds << action.adds;
    }
    auto run = [actions = std::move(actions)](SchemaUpgrade &upgrade) {
        // With a tested add, an untested sql and a second tested add, a failing sql is passed
        // over, while a failing second add answers false. What ran before it is not undone here,
        // so actions must bear being run again. An empty list succeeds.
        for (const Action &action : actions) {
            if (!action.run(upgrade) && action.tested)
                return false;
        }
        return true;
    };
    return UpgradeStep{fromLow, fromHigh, sets, std::move(run), rewrites, adds};
}

Action add(const char *table, const char *column, const char *type, Actions whenAdded)
{
    return {[=, whenAdded = std::move(whenAdded)](SchemaUpgrade &upgrade) {
                const SchemaUpgrade::AddResult result =
                        upgrade.addColumn(text(table), text(column), text(type));
                // A column already there skips whenAdded, so running the step again does not
                // repeat the follow-ups over existing data.
                if (result == SchemaUpgrade::Added)
                    runUntested(whenAdded, upgrade);
                return result != SchemaUpgrade::AddFailed;
            },
            true, {}, {columnName(table, column)}};
}

Actions addToEach(std::initializer_list<const char *> tables, const char *column,
                  const char *type)
{
    // The lambda is needed because add takes a fourth parameter; its default value is not part of
    // the function's type, so add itself does not fit ColumnAction.
    return forEachTable(tables, column, type,
                        [](const char *t, const char *c, const char *ty) { return add(t, c, ty); });
}

Action addFilled(const char *table, const char *column, const char *type, const char *value)
{
    return {[=](SchemaUpgrade &upgrade) {
                return upgrade.addWithDefault(text(table), text(column), text(type),
                                              text(value));
            },
            true, {}, {columnName(table, column)}};
}

Action alter(const char *table, const char *column, const char *type)
{
    return {[=](SchemaUpgrade &upgrade) {
                return upgrade.alterColumnType(text(table), text(column), text(type));
            },
            true, {}};
}

Actions alterInEach(std::initializer_list<const char *> tables, const char *column,
                    const char *type)
{
    return forEachTable(tables, column, type, alter);
}

Action addOrAlter(const char *table, const char *column, const char *type)
{
    return {[=](SchemaUpgrade &upgrade) {
                upgrade.addOrAlter(text(table), text(column), text(type));
                return true;
            },
            false, {}, {columnName(table, column)}};
}

Actions addOrAlterInEach(std::initializer_list<const char *> tables, const char *column,
                         const char *type)
{
    return forEachTable(tables, column, type, addOrAlter);
}

Action drop(const char *table, const char *column)
{
    return {[=](SchemaUpgrade &upgrade) { return upgrade.dropColumn(text(table), text(column)); },
            true, {}};
}

Action ensure(const char *table, Creator create, Actions whenCreated)
{
    return {[=, whenCreated = std::move(whenCreated)](SchemaUpgrade &upgrade) {
                // Asked first because tableExists also answers false while not connected, which
                // would read as a missing table and lead to create.
                if (!upgrade.connection().isConnected())
                    return false;
                if (upgrade.tableExists(text(table)))
                    return true;
                const bool created = create(upgrade.connection());
                runUntested(whenCreated, upgrade);
                return created;
            },
            true, {}, {text(table)}};
}

Action sql(const char *statement, int flags)
{
    return {[=](SchemaUpgrade &upgrade) {
                // Plain passes false and true; Reconnect | DebugOnly passes true and false.
                return upgrade.connection().useDynamic(text(statement), flags & Reconnect,
                                                       !(flags & DebugOnly));
            },
            false, {}};
}

Action setOrderTitles()
{
    return {[](SchemaUpgrade &upgrade) {
                const QString defaultTitle = QStringLiteral("Zlecenie");
                const QString title = upgrade.iniFile()
                        ? upgrade.iniFile()->getString(QStringLiteral("Zlecenia"),
                                                       QStringLiteral("sNaglowek1"), defaultTitle)
                        : defaultTitle;
                // The title is bound because it is free text from the ini file and may hold
                // quotes. Only rows without a title are filled, so a repeated run leaves the
                // others alone.
                return upgrade.connection().useDynamic(
                        QStringLiteral("UPDATE ZLECENIA SET TYTUL = ? WHERE TYTUL IS NULL;"),
                        {title});
            },
            false, {}};
}

Action reconnect()
{
    return {[](SchemaUpgrade &upgrade) { return upgrade.connection().reconnect(); }, false, {}};
}

Action once(const char *name, std::initializer_list<const char *> statements)
{
    // Copied because the array behind an initializer_list ends with the call, long before the
    // action runs.
    const std::vector<const char *> list(statements);
    return {[=](SchemaUpgrade &upgrade) {
                return upgrade.runOnce(text(name), [&] {
                    for (const char *statement : list) {
                        // No reconnect is asked for, since the statements share runOnce's
                        // transaction; the first failure answers false, and the rewrite is rolled
                        // back unrecorded.
                        if (!upgrade.connection().useDynamic(text(statement), false, true))
                            return false;
                    }
                    return true;
                });
            },
            false, text(name)};
}

Action sequence(std::initializer_list<const char *> statements, int flags)
{
    const std::vector<const char *> list(statements);
    // Unlike once, nothing is recorded or rolled back: if the third statement fails, the first two
    // stay, and all run again when the step does.
    return {[=](SchemaUpgrade &upgrade) {
                for (const char *statement : list) {
                    if (!upgrade.connection().useDynamic(text(statement), flags & Reconnect,
                                                         !(flags & DebugOnly)))
                        return false;
                }
                return true;
            },
            false, {}};
}

Action onceBy(const char *name, bool (*rewrite)(SchemaUpgrade &))
{
    return {[=](SchemaUpgrade &upgrade) {
                return upgrade.runOnce(text(name), [&] { return rewrite(upgrade); });
            },
            false, text(name)};
}

Action adding(Action action, const QStringList &adds)
{
    // Only the declaration grows; what the action does is unchanged.
    action.adds << adds;
    return action;
}

Action tested(Action action)
{
    // Has no effect on the outcome of addOrAlter, whose action answers true whatever happened.
    action.tested = true;
    return action;
}

Actions join(std::initializer_list<Actions> parts)
{
    Actions all;
    for (const Actions &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace UpgradeActions
