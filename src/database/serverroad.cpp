#include "serverroad.h"

#include "connectionfailures.h"
#include "serveranswer.h"
#include "tformdatabase.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// What the server answered in the action that runs now: one action (a page
// switch opens several registers) asks once. A silence found by a question
// that does not tell is told by the first road of the action that does.
enum class ActionAnswer { None, Answered, Silent, SilentUntold };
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

// The question without the box: shares the action's answer.
bool serverAnswersUntold(const QSqlDatabase &database)
{
    if (database.hostName().isEmpty())
        return true;
    if (s_actionAnswer != ActionAnswer::None)
        return s_actionAnswer == ActionAnswer::Answered;
    const bool answers = askServer(database, serverAnswerSeconds) != ServerAnswer::Silent;
    rememberForAction(answers ? ActionAnswer::Answered : ActionAnswer::SilentUntold);
    return answers;
}

} // namespace

bool serverAnswersForRoad(const QSqlDatabase &database)
{
    if (database.hostName().isEmpty())
        return true;
    if (s_actionAnswer == ActionAnswer::Answered || s_actionAnswer == ActionAnswer::Silent)
        return s_actionAnswer == ActionAnswer::Answered;
    if (s_actionAnswer == ActionAnswer::None
        && askServer(database, serverAnswerSeconds) != ServerAnswer::Silent) {
        rememberForAction(ActionAnswer::Answered);
        return true;
    }
    // Set before the box: a road that the box's own event loop starts gives up too.
    s_actionAnswer = ActionAnswer::Silent;
    tellServerSilent();
    // Posted only now, so that the box's loop does not end the action.
    rememberForAction(ActionAnswer::Silent);
    return false;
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
