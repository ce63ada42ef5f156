/*
 * Builds, alters and lists small zip archives. writeZip() goes through libzip, while
 * setDeclaredSize() edits the finished file's bytes directly, so it has to run after writeZip()
 * has closed the archive.
 */
#include "ziparchive.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                              &code);
    if (!archive)
        return false;
    for (const ZipEntry &entry : entries) {
        // The extra byte keeps the request above zero for an empty entry, as malloc(0) may return
        // null.
        void *bytes = std::malloc(size_t(entry.bytes.size()) + 1);
        std::memcpy(bytes, entry.bytes.constData(), size_t(entry.bytes.size()));
        // The final 1 hands the buffer to libzip, which releases it with free(); hence malloc.
        zip_source_t *source = zip_source_buffer(archive, bytes,
                                                 zip_uint64_t(entry.bytes.size()), 1);
        const zip_int64_t index =
                source ? zip_file_add(archive, entry.name.constData(), source, 0) : -1;
        // The Unix mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF,
        // stored as 0xA1FF0000.
        if (index < 0
            || (entry.symbolicLink
                && zip_file_set_external_attributes(archive, zip_uint64_t(index), 0,
                                                    ZIP_OPSYS_UNIX,
                                                    zip_uint32_t(S_IFLNK | 0777) << 16)
                        != 0)) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

static void putLittleEndian(char *at, quint32 value)
{
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = char((value >> (8 * i)) & 0xff);
}

bool setDeclaredSize(const QString &path, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // Local headers keep the size at offset 22, central ones at 24.
    int patched = 0;
    for (const auto &[signature, offset] :
         {std::pair<QByteArray, int>{QByteArray("PK\x03\x04", 4), 22},
          std::pair<QByteArray, int>{QByteArray("PK\x01\x02", 4), 24}}) {
        for (int at = bytes.indexOf(signature); at >= 0 && at + offset + 4 <= bytes.size();
             at = bytes.indexOf(signature, at + 4)) {
            putLittleEndian(bytes.data() + at + offset, size);
            ++patched;
        }
    }
    // One entry already gives two patches, a local and a central one. The length is unchanged, so
    // writing from the start covers the whole file.
    return patched >= 2 && file.seek(0) && file.write(bytes) == bytes.size();
}

QStringList zipEntries(const QString &path)
{
    QStringList names;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    // Nothing was changed, so the archive is dropped without writing.
    zip_discard(archive);
    return names;
}
