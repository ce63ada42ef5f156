#pragma once

#include <QList>
#include <QString>

// Process ids for the tests of what killed runs leave behind, read from /proc.

// The id of a process that has ended and been reaped (a run of "true").
qint64 endedProcessId();
// The processes whose parent is pid and whose name is name ("" for any).
QList<qint64> childProcesses(qint64 pid, const QString &name = QString());
// Sends the signal to that one process; a pid of 0 or less is refused, as kill()
// would take it for the caller's whole group (the test runner and the tests beside it).
bool sendSignal(qint64 pid, int number);
// True while the process exists and is no zombie.
bool processRunning(qint64 pid);
// Sets the file's or folder's modification time that many seconds into the past.
bool makeOlder(const QString &path, int seconds);
