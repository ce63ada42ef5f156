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
// True for a local database file (nothing to ask), for a server that answers
// and for one that refuses the question (the road then meets that failure
// and tells it as its own). Main thread only.
bool serverAnswersForRoad(const QSqlDatabase &database);
// The same question without the box, for a road that has told the silence
// once already and asks again on the user's next move (a register scrolled on
// while the server stays silent). Shares the action's answer.
bool serverAnswersUntold(const QSqlDatabase &database);
// The same for the data module's main connection (true without a data module).
bool mainServerAnswersForRoad();
