#pragma once

#include <QString>

#include <memory>

class RunFolder;

// A working folder as a run of the program leaves it in parent: made by the program's own
// RunFolder, then given the name it would have under the run pid. With holder, the folder's
// lock stays held there (a live run); without, it is free (a run that was killed).
QString plantRunFolder(const QString &parent, const QString &prefix, qint64 pid,
                       std::unique_ptr<RunFolder> *holder = nullptr);
