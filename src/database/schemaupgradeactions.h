#pragma once

#include "schemaupgrade.h"

#include <functional>
#include <initializer_list>
#include <vector>

class SchemaConnection;

// The words the numbered upgrade steps are written in. A step is a list of
// actions run in order; a tested action that fails ends its step there and
// keeps the version, an untested one only runs. Table, column and type names
// are constants of the step tables.
namespace UpgradeActions {

struct Action
{
    std::function<bool(SchemaUpgrade &)> run;
    bool tested = true;
    // The one-time rewrite this action records, if any.
    QString rewrite;
    // The tables ("T") and columns ("T.C") it creates when missing.
    QStringList adds = {};
};

using Actions = std::vector<Action>;
using Creator = bool (*)(SchemaConnection &);

// The step: entered from fromLow..fromHigh, sets the version when every
// tested action succeeded.
UpgradeStep step(int fromLow, int fromHigh, int sets, Actions actions);
inline UpgradeStep step(int from, int sets, Actions actions)
{
    return step(from, from, sets, std::move(actions));
}

// Adds the column when it is missing (already there counts as success);
// whenAdded runs, untested, only when the column was just added.
Action add(const char *table, const char *column, const char *type, Actions whenAdded = {});
// The same column added to several tables in order.
Actions addToEach(std::initializer_list<const char *> tables, const char *column,
                  const char *type);
// Adds the column and, when added, gives every row the value.
Action addFilled(const char *table, const char *column, const char *type, const char *value);
// Changes the type of an existing column; a missing one fails.
Action alter(const char *table, const char *column, const char *type);
Actions alterInEach(std::initializer_list<const char *> tables, const char *column,
                    const char *type);
// Adds the column or sets the type of the one there; untested.
Action addOrAlter(const char *table, const char *column, const char *type);
Actions addOrAlterInEach(std::initializer_list<const char *> tables, const char *column,
                         const char *type);
// A missing column counts as dropped.
Action drop(const char *table, const char *column);
// The table is there or create made it. whenCreated runs, untested, after a
// creation was tried, whatever it answered.
Action ensure(const char *table, Creator create, Actions whenCreated = {});
// One statement without bound values, untested.
enum StatementFlag { Plain = 0, Reconnect = 1, DebugOnly = 2 };
Action sql(const char *statement, int flags = Plain);
// The order title read from the ini file, bound into its UPDATE.
Action setOrderTitles();
Action reconnect();
// A one-time rewrite of stored data: the statements run in order, each only
// after the previous one succeeded, in one transaction with the record of
// name, and never again once recorded. Untested unless wrapped in tested().
Action once(const char *name, std::initializer_list<const char *> statements);
Action tested(Action action);

// Runs the statements one after the other, each only when the one before
// succeeded; true when all did.
Action sequence(std::initializer_list<const char *> statements, int flags = Plain);
// A one-time rewrite done by code: rewrite runs in the transaction that
// records name and must not reconnect.
Action onceBy(const char *name, bool (*rewrite)(SchemaUpgrade &));

// The action, declared as creating these tables and columns.
Action adding(Action action, const QStringList &adds);

// The parts one after the other.
Actions join(std::initializer_list<Actions> parts);

} // namespace UpgradeActions

// The step tables by block of versions, in ascending order of entry versions.
void appendStepsFrom0(UpgradeSteps &steps);
void appendStepsFrom30(UpgradeSteps &steps);
void appendStepsFrom57(UpgradeSteps &steps);
void appendStepsFrom89(UpgradeSteps &steps);
void appendStepsFrom144(UpgradeSteps &steps);
void appendStoredFiguresStep(UpgradeSteps &steps);
void appendSaveMarkStep(UpgradeSteps &steps);
void appendCorrectionChangeStep(UpgradeSteps &steps);
void appendCorrectionFileChangeStep(UpgradeSteps &steps);
void appendFinalInvoiceStep(UpgradeSteps &steps);
void appendOtherRatesSplitStep(UpgradeSteps &steps);
void appendExactAdvanceShareStep(UpgradeSteps &steps);
