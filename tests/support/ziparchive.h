#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Zip archives as tests need them, good and broken, written with libzip.
struct ZipEntry
{
    QByteArray name;
    QByteArray bytes;
    // Stored as a symbolic link (Unix attributes) whose target is bytes.
    bool symbolicLink = false;
};

bool writeZip(const QString &path, const QList<ZipEntry> &entries);

// Rewrites the uncompressed size that the local and the central header of every
// entry declare, leaving the packed data as it is: an archive that lies about
// what its entries inflate to.
bool setDeclaredSize(const QString &path, quint32 size);

QStringList zipEntries(const QString &path);
