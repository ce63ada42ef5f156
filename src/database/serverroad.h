#pragma once

#include <QSqlDatabase>

// Before a road of the user's that waits on a database server (a register
// read, a stored document loaded, printed or made into a PDF, a party chosen,
// a save run again after a question, the closing archive): the server is
// asked first whether it answers (askServer: a few seconds at most, under the
// wait cursor, while the window paints). The driver's statements cannot be
// interrupted, so a stopped server would hold the road, and the window,
// without end; one that does not answer within the limit is told instead, and
// the road is not started.
//
// The answer holds for the rest of the action of the user (until the event
// loop runs again): a page switch that opens several registers asks once, and
// a silence is told once, the later roads of the action giving up at once,
// without another wait or box.
//
// It is also every road's way back to the data module's main connection: one
// found lost once the server answers (its attachment gone with a server
// restart, or left closed by a reopen that failed while the server was away)
// is opened again once, and the road then runs on it; one that cannot be
// opened again is told as lost, once for the action, and the road is not
// started.
//
// True for a local database file (nothing to ask), for a server that answers
// and for one that refuses the question while the connection still answers
// (the road then meets that failure and tells it as its own). Main thread only.
bool serverAnswersForRoad(const QSqlDatabase &database);
// The same for a check that is an action of its own however it is reached
// ("Nowy", the way back of the issuing tab): an answer that the action had
// already is asked again (a silence or a loss already told is not).
bool serverAnswersAnew(const QSqlDatabase &database);
// For a road the user repeats while the server stays silent (a register or a
// list scrolled on): the silence is told the first time, and while it lasts
// the later asks go without a box (sharing the action's answer, and leaving a
// silence they found to be told by the next road of the action that tells).
// *silenceTold carries that from one ask to the next.
bool serverAnswersTellingOnce(const QSqlDatabase &database, bool *silenceTold);
// The same for the data module's main connection (true without a data module).
bool mainServerAnswersForRoad();
