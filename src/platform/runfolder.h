#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;

// A folder that belongs to one run of the program: made fresh in a parent folder as
// <prefix><pid of the run>-XXXXXX (owner-only, never an existing path or a planted link),
// locked (flock) while the object lives and marked as the program's by a file inside. A
// later start tells from these three whether the run that made it is gone; a folder the
// program did not make (no mark, another user's, a link) is never touched.
class RunFolder
{
public:
    RunFolder(const QString &parent, const QString &prefix);
    ~RunFolder(); // removes the folder with everything in it, unless told to keep it

    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &name) const;
    QString errorString() const;
    // False: the folder stays when the object goes (its lock goes, so a later start
    // takes it for a killed run's).
    void setAutoRemove(bool remove);

    // The folders in parent that runs of this user made with prefix and that no live run
    // holds now: marked, lock free, not this run's (a live run's folder younger than a
    // minute, which may not hold its lock yet, is left too).
    static QStringList foldersOfEndedRuns(const QString &parent, const QString &prefix);
    // Removes those folders, all but the ones keep answers true for.
    static void removeFoldersOfEndedRuns(const QString &parent, const QString &prefix,
                                         const std::function<bool(const QString &)> &keep = {});

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_lock = -1;
    QString m_error;
};
