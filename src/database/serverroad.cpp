#include "serverroad.h"

#include "connectionfailures.h"
#include "serveranswer.h"
#include "tformdatabase.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// What the server answered in the action that runs now: one action (a page
// switch opens several registers) asks once. A silence or a lost connection
// found by a question that does not tell is told by the first road of the
// action that does.
enum class ActionAnswer { None, Answered, Silent, SilentUntold, Lost, LostUntold };
ActionAnswer s_actionAnswer = ActionAnswer::None;

// The action ends when the event loop next takes over.
void rememberForAction(ActionAnswer answer)
{
    s_actionAnswer = answer;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [] { s_actionAnswer = ActionAnswer::None; });
    else
        s_actionAnswer = ActionAnswer::None;
}

bool isMainConnection(const QSqlDatabase &database)
{
    TFormDatabase *module = formDatabase();
    return module && database.connectionName() == module->mainDatabase().connectionName();
}

// The way back of every road: the data module's main connection, found lost
// (its attachment gone with a server restart, or closed by an earlier reopen
// that failed while the server was away), is opened again once. Only asked
// after the server has answered the question (or refused it at once), so
// the check of the attachment cannot wait on a stopped server. False when
// the connection stays lost.
bool connectionBack(const QSqlDatabase &database)
{
    if (!isMainConnection(database))
        return true;
    TFormDatabase *module = formDatabase();
    // The embedded engine loses no attachment: only a reopen that failed is mended.
    if (database.hostName().isEmpty() && !module->connectionLost())
        return true;
    return reopenIfLost(database);
}

// What the server and the connection say for a road not yet answered in
// this action: Answered, Silent or Lost (a silence and a loss not yet told).
ActionAnswer askForAction(const QSqlDatabase &database)
{
    if (!database.hostName().isEmpty()
        && askServer(database, serverAnswerSeconds) == ServerAnswer::Silent)
        return ActionAnswer::Silent;
    return connectionBack(database) ? ActionAnswer::Answered : ActionAnswer::Lost;
}

bool needsNoQuestion(const QSqlDatabase &database)
{
    if (!database.hostName().isEmpty())
        return false;
    // A local file answers; only a main connection left closed by a reopen
    // that failed has something to mend.
    TFormDatabase *module = formDatabase();
    return !module || !module->connectionLost() || !isMainConnection(database);
}

// The question without the box: shares the action's answer.
bool serverAnswersUntold(const QSqlDatabase &database)
{
    if (needsNoQuestion(database))
        return true;
    if (s_actionAnswer == ActionAnswer::Answered)
        return true;
    if (s_actionAnswer == ActionAnswer::Silent || s_actionAnswer == ActionAnswer::SilentUntold)
        return false;
    // None, or a loss (tried anew: finding it costs no wait).
    const ActionAnswer answer = askForAction(database);
    if (answer == ActionAnswer::Lost && s_actionAnswer != ActionAnswer::None)
        return false; // already found in this action, told or to be told
    rememberForAction(answer == ActionAnswer::Silent ? ActionAnswer::SilentUntold
                      : answer == ActionAnswer::Lost ? ActionAnswer::LostUntold
                                                     : answer);
    return answer == ActionAnswer::Answered;
}

} // namespace

bool serverAnswersForRoad(const QSqlDatabase &database)
{
    if (needsNoQuestion(database))
        return true;
    ActionAnswer answer = s_actionAnswer;
    switch (answer) {
    case ActionAnswer::Answered:
        return true;
    case ActionAnswer::Silent:
        return false;
    case ActionAnswer::Lost:
        // A loss costs no wait to find again: the connection is tried anew (the
        // server may be back), and a loss found again is not told twice.
        answer = askForAction(database);
        if (answer == ActionAnswer::Lost)
            return false;
        break;
    case ActionAnswer::None:
        answer = askForAction(database);
        break;
    case ActionAnswer::SilentUntold:
    case ActionAnswer::LostUntold:
        break;
    }
    if (answer == ActionAnswer::Answered) {
        rememberForAction(answer);
        return true;
    }
    const bool silent = answer == ActionAnswer::Silent || answer == ActionAnswer::SilentUntold;
    // Set before the box: a road that the box's own event loop starts gives up too.
    s_actionAnswer = silent ? ActionAnswer::Silent : ActionAnswer::Lost;
    if (silent)
        tellServerSilent();
    else
        tellLostConnection();
    // Posted only now, so that the box's loop does not end the action.
    rememberForAction(s_actionAnswer);
    return false;
}

bool serverAnswersAnew(const QSqlDatabase &database)
{
    if (s_actionAnswer == ActionAnswer::Answered)
        s_actionAnswer = ActionAnswer::None;
    return serverAnswersForRoad(database);
}

bool serverAnswersTellingOnce(const QSqlDatabase &database, bool *silenceTold)
{
    const bool answers =
            *silenceTold ? serverAnswersUntold(database) : serverAnswersForRoad(database);
    *silenceTold = !answers;
    return answers;
}

bool mainServerAnswersForRoad()
{
    TFormDatabase *module = formDatabase();
    return !module || serverAnswersForRoad(module->mainDatabase());
}
