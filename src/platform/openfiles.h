#pragma once

#include <QString>

#include <sys/types.h>

// Which file a name or an open handle stands for: its device and inode. A file replaced
// under its name (renamed over, deleted) is another file, whatever its name.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;

    bool operator==(const FileIdentity &other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};

// The file at path now; not valid when there is none.
FileIdentity fileIdentity(const QString &path);

// True while a handle of this process (of the embedded database engine, say) is open on
// the file, whatever it is named now.
bool processHoldsFile(const FileIdentity &file);

// Waits up to milliseconds for this process to hold no handle on the file; true once it
// holds none.
bool waitUntilFileReleased(const FileIdentity &file, int milliseconds);

// True when a handle of this process is open on a file that was named path when it was
// opened but is not the file at path now (it was replaced or deleted since): a new
// attachment of the embedded engine to path reaches that file again.
bool processHoldsReplacedFile(const QString &path);
