#pragma once

#include <QString>

// Why the program cannot keep its files at a path, as the system tells it.
struct PathProblem
{
    enum Cause {
        None,
        Missing,      // the folder does not exist (a level the program does not make)
        NotAFolder,   // something else stands where a folder must be
        ReadOnly,     // this user may not write there (or not make a folder in it)
        ReadOnlyDisk, // the file system is mounted read-only
        OtherOwner,   // another user's, and this user cannot use it as its own
        NoAccess,     // this user may not read or enter it
        NoSpace,      // the disk it lies on has no room left for the program's files
        Vanished,     // it was there when the start checked it, and is gone or replaced
        Other,        // anything else: detail holds the system's words
    };

    Cause cause = None;
    // The folder or file the cause is about (not always the one asked for: a folder
    // that cannot be made names its parent).
    QString path;
    // OtherOwner: the owner's user name (its number when the system has no name for it).
    QString owner;
    QString detail;

    bool isProblem() const { return cause != None; }
};

// The user the program runs as (its effective id), by name.
QString currentUserName();

// Checks a folder or file the program keeps its data in: it must be what it is meant to
// be, readable and writable (a folder enterable too) by this user, and this user's own
// or shared with this user. Run as root, another user's folder or file counts as that
// user's: what root writes there would lock its owner out. None when it does not exist.
PathProblem checkOwnPath(const QString &path, bool folder);

// Makes one folder level when it is missing (its parent must exist) and checks it as
// checkOwnPath does; a folder that cannot be made names its parent with the reason.
PathProblem makeOwnFolder(const QString &path);

// Makes one folder level on the way to the data folder when it is missing; an existing
// level must only be enterable (another user may share it).
PathProblem makePassableFolder(const QString &path);

// The bytes an ordinary user may still write on the disk the folder lies on; -1 when the
// system cannot tell (the folder is gone).
qint64 freeBytesAt(const QString &folder);

// Which folder or file stands at the path: the disk and the node, so that one removed and
// made again under the same name is told from the one checked; 0 when nothing is there.
struct PathIdentity
{
    quint64 device = 0;
    quint64 node = 0;
    bool operator==(const PathIdentity &other) const
    {
        return device == other.device && node == other.node;
    }
    bool operator!=(const PathIdentity &other) const { return !(*this == other); }
};
PathIdentity pathIdentity(const QString &path);

// Whether the folder or file belongs to the user the program runs as.
bool ownedByCurrentUser(const QString &path);

// Holds the folder open, so that its removal can be told later even when a folder of the
// same name (and node) is made again meanwhile; -1 when it cannot be opened.
int holdFolder(const QString &folder);
// Whether the held folder has been removed since it was held.
bool heldFolderRemoved(int handle);
void releaseFolder(int handle);
