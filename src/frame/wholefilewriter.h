#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes a file whole or not at all: the bytes go to a fresh file beside the target,
// which replaces the target only after every byte was written and synced to the disk.
// Any failure (a full disk included, however late it shows) keeps the old file and
// leaves nothing beside it. Every file the program writes goes through here.
class WholeFileWriter
{
public:
    enum class Access {
        // the old file's permissions (less others' where the program denies them),
        // else the usual ones for a new file
        Shared,
        OwnerOnly, // read and write for the owner only, from the first byte
    };

    explicit WholeFileWriter(const QString &path, Access access = Access::Shared);
    ~WholeFileWriter(); // an uncommitted write is dropped

    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    bool open();
    bool write(const QByteArray &bytes);
    // Syncs, closes and puts the file in place; false keeps the old file.
    bool commit();
    void cancel();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // Removes from the folders the side files that writers of this user left when they
    // were killed half-way: those no live writer holds. Another user's are kept.
    static void removeLeftovers(const QStringList &folders);

    // Tests make the final sync fail with this errno (0 ends that).
    static void setSyncFailureForTests(int error);

private:
    bool fail(const QString &what, int error);

    QString m_path;
    QString m_partPath;
    Access m_access;
    int m_fd = -1;
    bool m_failed = false;
    QString m_error;
};

// The whole text or nothing at path; false with the reason in error.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    WholeFileWriter::Access access = WholeFileWriter::Access::Shared);
