#include "exportimport.h"

#include "tformdatabase.h"

#include <frame/configuration.h>
#include <frame/dateconversions.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/questions.h>
#include <platform/clock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace {

const char *const s_source = "CommonCode\\class\\ExportImport ";
const QString adminSection = QStringLiteral("Admin");

struct ZipCloser
{
    void operator()(zip_t *archive) const
    {
        if (archive)
            zip_discard(archive);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t *archive)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

// The folder with a separator between it and a file name.
QString inFolder(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Writes one archive entry to target; the old target stays until the whole
// entry was read, checked against its checksum and written.
bool extractEntry(zip_t *archive, zip_int64_t index, const QString &target, QString *error)
{
    zip_file_t *entry = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!entry) {
        *error = archiveErrorText(archive);
        return false;
    }
    QSaveFile out(target);
    bool ok = out.open(QIODevice::WriteOnly);
    if (!ok)
        *error = out.errorString();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (ok) {
        const zip_int64_t read = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0) {
            *error = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
            ok = false;
        } else if (read == 0) {
            break;
        } else if (out.write(buffer.constData(), read) != read) {
            *error = out.errorString();
            ok = false;
        }
    }
    zip_fclose(entry);
    if (ok && (!out.flush() || out.error() != QFileDevice::NoError)) {
        *error = out.errorString();
        ok = false;
    }
    if (ok && !out.commit()) {
        *error = out.errorString();
        ok = false;
    }
    if (!ok)
        out.cancelWriting();
    return ok;
}

} // namespace

ExportImport::ExportImport(IConfiguration *configuration, ILogging *logging, IIniFile *iniFile)
    : m_configuration(configuration),
      m_logging(logging),
      m_iniFile(iniFile),
      m_shortName(configuration->shortName())
{
}

ExportImport *newExportImport(IConfiguration *configuration, ILogging *logging,
                              IIniFile *iniFile)
{
    return new ExportImport(configuration, logging, iniFile);
}

void ExportImport::release()
{
    delete this;
}

QString ExportImport::archiveFileName() const
{
    return QStringLiteral("dane_") + m_shortName + QLatin1Char('_')
            + formatDateIso(currentDate()) + QStringLiteral(".zip");
}

bool ExportImport::exportData(const QString &databasePath, const QString &archivePath)
{
    if (archivePath.isEmpty())
        return false;
    if (!QFileInfo::exists(databasePath)) {
        logError("exportData", QStringLiteral("brak pliku bazy ") + databasePath);
        showMessage(32);
        return false;
    }
    // The engine keeps pages of an open database in memory: the file is packed
    // with our connection closed and opened again afterwards.
    const bool reopen = isConnected()
            && QFileInfo(getDatabasePath()) == QFileInfo(databasePath);
    if (reopen)
        disconnectDatabase(true);

    QString error;
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(archivePath).constData(),
                               ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        error = zipErrorText(code);
    } else {
        zip_source_t *source = zip_source_file(
                archive.get(), QFile::encodeName(databasePath).constData(), 0, -1);
        const QByteArray name = QFileInfo(databasePath).fileName().toUtf8();
        if (!source
            || zip_file_add(archive.get(), name.constData(), source,
                            ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            error = archiveErrorText(archive.get());
            if (source)
                zip_source_free(source);
        } else if (zip_close(archive.get()) < 0) {
            // The archive is written to a file of its own and renamed at the end:
            // a failed close leaves no half archive.
            error = archiveErrorText(archive.get());
        } else {
            archive.release();
        }
    }

    if (reopen && m_reopenAfterExport && !connectFromSettings())
        logError("exportData", QStringLiteral("ponowne połączenie z bazą nie powiodło się"));
    if (!error.isEmpty()) {
        logError("exportData", error);
        showMessage(32);
        return false;
    }
    const QString folder = QFileInfo(archivePath).absolutePath();
    m_iniFile->setString(QStringLiteral("MainForm"), QStringLiteral("DatabaseDir"),
                         folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    return true;
}

bool ExportImport::importData(const QString &databasePath, const QString &sourcePath)
{
    if (sourcePath.isEmpty())
        return false;
    if (sourcePath == databasePath)
        return true;
    if (!safetyBackup(databasePath) && !askQuestion(2))
        return false;
    if (sourcePath.contains(QLatin1String(".zip"))) {
        if (!importZipData(databasePath, sourcePath))
            return false;
    } else if (sourcePath.contains(QLatin1String(".fdb"))) {
        // The working file is replaced only by a complete copy.
        if (!copyFileRetry(sourcePath, databasePath, 1000)) {
            logError("importData", QStringLiteral("kopiowanie nie powiodło się: ") + sourcePath);
            return false;
        }
    } else {
        showMessage(33);
        return false;
    }
    return QFileInfo::exists(databasePath);
}

bool ExportImport::archiveHoldsDatabase(const QString &archivePath) const
{
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(archivePath).constData(),
                               ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return false;
    for (const QString &candidate : candidateNames()) {
        zip_stat_t entry;
        zip_stat_init(&entry);
        if (zip_stat(archive.get(), candidate.toUtf8().constData(), 0, &entry) == 0
            && (entry.valid & ZIP_STAT_SIZE) && entry.size > 0)
            return true;
    }
    return false;
}

QStringList ExportImport::candidateNames() const
{
    const QString name = m_configuration->databaseFileName();
    QStringList names{name, QStringLiteral("db/") + name};
    if (m_configuration->editionType() != 5)
        names << QStringLiteral("db/Brindel7.fdb") << QStringLiteral("db/Brindel6.fdb")
              << QStringLiteral("Brindel6.fdb") << QStringLiteral("Brindel7.fdb");
    return names;
}

bool ExportImport::isSafeEntryName(const QString &name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))
        || path.contains(QRegularExpression(QStringLiteral("^[A-Za-z]:"))))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

bool ExportImport::importZipData(const QString &databasePath, const QString &archivePath)
{
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(archivePath).constData(),
                               ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        logError("importZipData", zipErrorText(code));
        showMessage(34, zipErrorText(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QHash<QString, zip_int64_t> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // One entry leading out of the folder refuses the whole archive.
        if (!isSafeEntryName(name)) {
            logError("importZipData", QStringLiteral("niedozwolona nazwa w archiwum: ") + name);
            showMessage(34, QStringLiteral("niedozwolona nazwa pliku w archiwum: ") + name);
            return false;
        }
        QString key = name;
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entries.insert(key, i);
    }
    zip_int64_t found = -1;
    for (const QString &candidate : candidateNames()) {
        if (entries.contains(candidate)) {
            found = entries.value(candidate);
            break;
        }
    }
    if (found < 0) {
        showMessage(35);
        return false;
    }
    QString error;
    if (!extractEntry(archive.get(), found, databasePath, &error)) {
        logError("importZipData", error);
        showMessage(34, error);
        return false;
    }
    return true;
}

bool ExportImport::safetyBackup(const QString &databasePath)
{
    const QString target = inFolder(m_configuration->dataFolder(), archiveFileName());
    if (QFileInfo::exists(target))
        return true;
    return exportData(databasePath, target);
}

bool ExportImport::isBackupDue(const QDate &lastDate, int period)
{
    int days = 0;
    switch (period) {
    case 1: days = 0; break;
    case 2: days = 6; break;
    case 3: days = 29; break;
    default: return false;
    }
    return lastDate.addDays(days) < currentDate();
}

QString ExportImport::locationName(int location)
{
    switch (location) {
    case Dropbox: return QStringLiteral("dropbox");
    case Google: return QStringLiteral("google");
    default: return QStringLiteral("local");
    }
}

QString ExportImport::backupDateKey(int location)
{
    return QStringLiteral("Data_archiwizacji_") + locationName(location);
}

void ExportImport::backupReminder(const QString &databasePath, const QString &folder,
                                  int period, int location)
{
    QString target = folder;
    if (target.isEmpty()) {
        if (location != Local)
            return;
        target = m_configuration->dataFolder();
    }
    if (!QFileInfo(target).isDir()) {
        showMessage(20);
        return;
    }
    const QString key = backupDateKey(location);
    const QDate lastDate = m_iniFile->getDate(adminSection, key, currentDate().addDays(-100));
    if (!isBackupDue(lastDate, period))
        return;
    if (exportData(databasePath, inFolder(target, archiveFileName())))
        m_iniFile->setDate(adminSection, key, currentDate());
}

void ExportImport::logError(const char *method, const QString &message) const
{
    if (m_logging)
        m_logging->error(QLatin1String(s_source) + QStringLiteral("ExportImport::")
                         + QLatin1String(method) + QLatin1Char(' ') + message);
}
