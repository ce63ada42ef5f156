#pragma once

#include <QString>

// Folders taken from the environment. Each answer ends with "/".

// The base of the data folder: $PUBLIC, else $ALLUSERSPROFILE, else $HOME.
QString publicFolder();
// $TEMP, else the system's temporary folder.
QString temporaryFolder();
// The per-user runtime folder (for the single-instance lock and socket); created when
// missing.
QString runtimeFolder();
