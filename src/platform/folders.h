#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// Folders taken from the environment. Each answer ends with "/".

// The base of the data folder: $PUBLIC, else $ALLUSERSPROFILE, else $HOME.
QString publicFolder();
// The variable publicFolder() took its answer from ("PUBLIC", "ALLUSERSPROFILE" or
// "HOME"); "" when it fell back to the home folder of the user's record.
QString publicFolderVariable();
// $TEMP, else the system's temporary folder.
QString temporaryFolder();
// This run's own folder inside the temporary folder, which other users may share: made
// fresh as "kortum-<pid>-" and six random characters (mode 0700, never an existing path or
// a planted link, marked as the program's by a file inside) at the first call, and
// removed with everything in it when the program ends. While the run lives it holds a
// lock (flock) on the folder. "" when it cannot be made.
QString privateTemporaryFolder();
// Removes from the temporary folder the private folders that killed runs of this user
// left: those the program marked, whose owner lock is free and whose process is gone (or
// is another one by now). A live run's folder, another user's and a folder the program
// did not make are never touched.
void removeFoldersOfEndedRuns();
// A fresh folder of the given prefix inside the private temporary folder, for files that
// go with one piece of work (a mail's PDF); it stays until the caller removes it or the
// program ends. "" when it cannot be made.
QString newPrivateFolder(const QString &prefix);
// A fresh folder of the given prefix inside the private temporary folder, removed with
// everything in it when the object goes (a killed run's goes with its private folder at
// the next start); null when it cannot be made.
std::unique_ptr<QTemporaryDir> newScopedPrivateFolder(const QString &prefix);
// The per-user runtime folder (for the single-instance lock and socket); created when
// missing.
QString runtimeFolder();
