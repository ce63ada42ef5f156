#include "exportimport.h"

#include "databasecreator.h"
#include "databasefilecheck.h"
#include "firstrundatabases.h"
#include "serverroad.h"
#include "tformdatabase.h"

#include <frame/configuration.h>
#include <frame/dateconversions.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/questions.h>
#include <platform/clock.h>
#include <platform/filemodes.h>
#include <platform/openfiles.h>
#include <platform/runfolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The private working folders of exports, imports and repairs: ".dane-tmp-", the run's
// id and six random characters, made beside the archive or the working database.
const QString s_workFolderPrefix = QStringLiteral(".dane-tmp-");
// In the working folder that keeps the database an import replaced: the safety archive
// of those data (a line, "" for none). A folder holding it is left by the sweep.
const QString s_keptMark = QStringLiteral(".kept-database");

// Makes what was written into the folder survive a power cut.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The kept mark with the archive's path, synced with its folder.
bool writeKeptMark(const QString &folder, const QString &archive)
{
    QFile mark(inFolder(folder, s_keptMark));
    if (!mark.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !mark.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const QByteArray text = archive.toUtf8() + '\n';
    const bool written = mark.write(text) == text.size() && mark.flush()
            && ::fsync(mark.handle()) == 0;
    mark.close();
    syncFolder(folder);
    return written;
}

// The file type an entry carries in its attributes; 0 when the archive says none
// (archives made on systems without file modes).
unsigned entryFileType(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0
        || system != ZIP_OPSYS_UNIX)
        return 0;
    return (attributes >> 16) & S_IFMT;
}

// Writes one archive entry to target, stopping with an error once it has given
// more than limit bytes (an entry that inflates past what the archive declares).
bool extractEntry(zip_t *archive, zip_uint64_t index, const QString &target, quint64 limit,
                  QString *error)
{
    zip_file_t *entry = zip_fopen_index(archive, index, 0);
    if (!entry) {
        *error = archiveErrorText(archive);
        return false;
    }
    QFile out(target);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (!ok)
        *error = out.errorString();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    quint64 total = 0;
    while (ok) {
        const zip_int64_t read = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0) {
            *error = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
            ok = false;
        } else if (read == 0) {
            break;
        } else if ((total += quint64(read)) > limit) {
            *error = QStringLiteral("plik w archiwum rozpakowuje się do większego rozmiaru, "
                                    "niż podaje archiwum");
            ok = false;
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
    out.close();
    return ok;
}

// "14-05-09"
QString timeText(const QTime &time)
{
    return QStringLiteral("%1-%2-%3")
            .arg(time.hour(), 2, 10, QLatin1Char('0'))
            .arg(time.minute(), 2, 10, QLatin1Char('0'))
            .arg(time.second(), 2, 10, QLatin1Char('0'));
}

int s_archiveWriteFailure = 0;

bool isOutOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// The system's error under a failed zip_close, -1 for a failure of another kind.
int zipSystemError(zip_t *archive)
{
    zip_error_t *error = zip_get_error(archive);
    const int code = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error)
                                                                : 0;
    return code != 0 ? code : -1;
}

// Fewer than bytes free in folder (a folder that cannot be measured is not short).
bool lacksSpace(const QString &folder, qint64 bytes)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0
            && storage.bytesAvailable() < std::max<qint64>(bytes, 1);
}

QString noSpaceText(const QString &folder)
{
    return QStringLiteral("za mało miejsca na dysku w folderze ") + folder;
}

// A bare database file name without a folder ("nowyreal.fdb", "FIRMA.FDB").
bool isServerNamedEntry(const QString &name)
{
    return !name.contains(QLatin1Char('/'))
            && name.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive)
            && name.size() > 4;
}

bool renameOver(const QString &source, const QString &target)
{
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData())
            == 0;
}

} // namespace

ExportImport::ExportImport(IConfiguration *configuration, ILogging *logging, IIniFile *iniFile)
    : m_configuration(configuration),
      m_logging(logging),
      m_iniFile(iniFile),
      m_shortName(configuration->shortName())
{
}

ExportImport::~ExportImport() = default;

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
    return !packDatabase(databasePath, [&archivePath] { return archivePath; }).isEmpty();
}

QString ExportImport::packDatabase(const QString &databasePath,
                                   const std::function<QString()> &chooseArchive)
{
    if (!QFileInfo::exists(databasePath)) {
        logError("exportData", QStringLiteral("brak pliku bazy ") + databasePath);
        showMessage(32);
        return QString();
    }
    // The engine keeps pages of an open database in memory: the file is packed
    // with our connection closed and opened again afterwards.
    const bool reopen = isConnected()
            && QFileInfo(getDatabasePath()) == QFileInfo(databasePath);
    if (reopen)
        disconnectDatabase(true);

    // Chosen only now: the closed file is the one an archive is compared with.
    const QString archivePath = chooseArchive();
    QString error;
    QString fullFolder;
    if (!archiveHoldsCopyOf(archivePath, databasePath))
        writeArchive(databasePath, archivePath, &error, &fullFolder);

    if (reopen && m_reopenAfterExport && !connectFromSettings())
        logError("exportData", QStringLiteral("ponowne połączenie z bazą nie powiodło się"));
    if (!error.isEmpty()) {
        logError("exportData", error);
        if (fullFolder.isEmpty())
            showMessage(32);
        else
            showMessageText(MessageType::Error,
                            messageOf(32).text + QStringLiteral(":\n") + noSpaceText(fullFolder));
        return QString();
    }
    const QString folder = QFileInfo(archivePath).absolutePath();
    m_iniFile->setString(QStringLiteral("MainForm"), QStringLiteral("DatabaseDir"),
                         folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    return archivePath;
}

// The archive is made in a private folder beside its target (libzip's own temporary
// file included), so a killed export leaves only that folder, which the next start
// removes; it takes its name only once complete, readable by the user alone. A
// database that does not open cleanly is not archived, so it never takes the place
// of a good archive.
bool ExportImport::writeArchive(const QString &databasePath, const QString &archivePath,
                                QString *error, QString *fullFolder) const
{
    const QString archiveFolder = QFileInfo(archivePath).absolutePath();
    const QString databaseFolder = QFileInfo(databasePath).absolutePath();
    const auto noSpace = [&](const QString &folder) {
        *fullFolder = folder;
        *error = noSpaceText(folder);
        return false;
    };
    const auto work = newWorkFolder(archiveFolder);
    if (!work->isValid()) {
        if (lacksSpace(archiveFolder, 1))
            return noSpace(archiveFolder);
        *error = work->errorString();
        return false;
    }
    // Opened in a copy beside the database (not in a folder a cloud service sends
    // away): an attachment writes to the file's header, and the working file stays as
    // it was.
    const qint64 databaseSize = QFileInfo(databasePath).size();
    if (lacksSpace(databaseFolder, databaseSize))
        return noSpace(databaseFolder);
    auto checking = newWorkFolder(databaseFolder);
    const QString copy = checking->filePath(QFileInfo(databasePath).fileName());
    QString reason;
    if (!checking->isValid() || !QFile::copy(databasePath, copy)) {
        // A copy that stopped short for want of space is no unreadable database.
        if (lacksSpace(databaseFolder, databaseSize))
            return noSpace(databaseFolder);
        QFile readable(databasePath);
        *error = readable.open(QIODevice::ReadOnly)
                ? QStringLiteral("nie można skopiować pliku bazy do folderu ") + databaseFolder
                : QStringLiteral("nie można odczytać pliku bazy ") + databasePath;
        return false;
    }
    if (!databaseOpensCleanly(copy, connectionCredentials(m_iniFile), &reason)) {
        *error = QStringLiteral("baza nie otwiera się poprawnie, archiwum nie zostało "
                                "zapisane: ")
                + reason;
        return false;
    }
    checking.reset();
    const QString partial = work->filePath(QFileInfo(archivePath).fileName());
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_EXCL,
                               &code));
    if (!archive) {
        *error = zipErrorText(code);
        return false;
    }
    zip_source_t *source = zip_source_file(
            archive.get(), QFile::encodeName(databasePath).constData(), 0, -1);
    // One entry name whatever the working file is called (a file on a server is named
    // as the firm chose): the name every import looks for first.
    const QByteArray name = m_configuration->databaseFileName().toUtf8();
    if (!source
        || zip_file_add(archive.get(), name.constData(), source,
                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        *error = archiveErrorText(archive.get());
        if (source)
            zip_source_free(source);
        return false;
    }
    int failure = s_archiveWriteFailure;
    if (failure == 0 && zip_close(archive.get()) < 0)
        failure = zipSystemError(archive.get());
    if (failure != 0) {
        if (isOutOfSpace(failure))
            return noSpace(archiveFolder);
        *error = archiveErrorText(archive.get());
        return false;
    }
    archive.release();
    if (!QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner)
        || !renameOver(partial, archivePath)) {
        *error = QStringLiteral("nie można zapisać archiwum ") + archivePath;
        return false;
    }
    return true;
}

bool ExportImport::archiveHoldsCopyOf(const QString &archivePath, const QString &databasePath)
{
    QFile database(databasePath);
    if (!QFileInfo(archivePath).isFile() || !database.open(QIODevice::ReadOnly))
        return false;
    ZipHandle archive(zip_open(QFile::encodeName(archivePath).constData(),
                               ZIP_RDONLY | ZIP_CHECKCONS, nullptr));
    if (!archive)
        return false;
    // The entry named after the file, else the one entry an archive of the program holds
    // (named after the edition's database file).
    const QByteArray name = QFileInfo(databasePath).fileName().toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), name.constData(), 0, &stat) != 0
        && (zip_get_num_entries(archive.get(), 0) != 1
            || zip_stat_index(archive.get(), 0, 0, &stat) != 0))
        return false;
    if (!(stat.valid & ZIP_STAT_SIZE) || qint64(stat.size) != database.size())
        return false;
    zip_file_t *entry = zip_fopen_index(archive.get(), stat.index, 0);
    if (!entry)
        return false;
    QByteArray packed(1 << 16, Qt::Uninitialized);
    bool same = true;
    while (same) {
        const zip_int64_t read = zip_fread(entry, packed.data(), zip_uint64_t(packed.size()));
        if (read <= 0) {
            same = read == 0 && database.atEnd();
            break;
        }
        same = database.read(read) == QByteArray::fromRawData(packed.constData(), int(read));
    }
    zip_fclose(entry);
    return same;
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
        if (!importDatabaseFile(databasePath, sourcePath))
            return false;
    } else {
        showMessage(33);
        return false;
    }
    return QFileInfo::exists(databasePath);
}

// A bare database file is copied into a private folder and checked there like an
// unpacked one.
bool ExportImport::importDatabaseFile(const QString &databasePath, const QString &sourcePath)
{
    const auto work = newWorkFolder(QFileInfo(databasePath).absolutePath());
    const QString side = work->filePath(QFileInfo(databasePath).fileName());
    if (!work->isValid() || !QFileInfo(sourcePath).isFile()
        || !copyFileRetry(sourcePath, side, 1000)) {
        refuseImport("importData", QStringLiteral("nie można skopiować pliku ") + sourcePath);
        return false;
    }
    return installDatabase(side, databasePath);
}

bool ExportImport::installDatabase(const QString &sideFile, const QString &databasePath)
{
    QString reason;
    if (!isUsableProgramDatabase(sideFile, connectionCredentials(m_iniFile), &reason)) {
        refuseImport("importZipData", reason);
        return false;
    }
    forgetReplacedDatabase();
    if (QFileInfo::exists(databasePath)) {
        // The imported file takes the working one's permissions (a group that shares
        // the data folder keeps its access, others get none).
        takeFileMode(databasePath, sideFile);
        // The working file stays aside until the imported one has been seen to work:
        // a second name of the same file, or a copy where the folder takes no links.
        // Marked as kept, with the archive of its data, before the swap: a start after a
        // kill puts it back or names it, and never sweeps it away.
        auto kept = newWorkFolder(QFileInfo(databasePath).absolutePath());
        const QString keptFile = kept->filePath(QFileInfo(databasePath).fileName());
        if (!kept->isValid()
            || (::link(QFile::encodeName(databasePath).constData(),
                       QFile::encodeName(keptFile).constData())
                        != 0
                && !QFile::copy(databasePath, keptFile))
            || !writeKeptMark(kept->path(), m_safetyArchive)) {
            refuseImport("importZipData",
                         QStringLiteral("nie można zachować bieżącej bazy danych w folderze ")
                                 + QFileInfo(databasePath).absolutePath());
            return false;
        }
        m_replaced = std::move(kept);
    }
    if (!renameOver(sideFile, databasePath)) {
        forgetReplacedDatabase();
        refuseImport("importZipData",
                     QStringLiteral("nie można zastąpić pliku bazy ") + databasePath);
        return false;
    }
    syncFolder(QFileInfo(databasePath).absolutePath());
    return true;
}

bool ExportImport::restoreReplacedDatabase(const QString &databasePath)
{
    m_keptLeft.clear();
    if (!m_replaced)
        return false;
    const QString keptFile = m_replaced->filePath(QFileInfo(databasePath).fileName());
    if (!putBack(keptFile, databasePath)) {
        // What could not go back stays where it is, for the user to find; its mark keeps
        // every start's sweep away from it.
        m_replaced->setAutoRemove(false);
        m_keptLeft = keptFile;
        logError("importData", QStringLiteral("nie można przywrócić bazy ") + databasePath
                         + QStringLiteral(", poprzednia baza pozostaje w ") + keptFile);
        m_replaced.reset();
        return false;
    }
    forgetReplacedDatabase();
    return true;
}

bool ExportImport::putBack(const QString &keptFile, const QString &databasePath)
{
    if (!QFileInfo::exists(keptFile) || !renameOver(keptFile, databasePath))
        return false;
    syncFolder(QFileInfo(databasePath).absolutePath());
    return true;
}

void ExportImport::forgetReplacedDatabase()
{
    m_replaced.reset();
}

QList<ExportImport::KeptDatabase>
ExportImport::keptDatabasesOfEndedRuns(const QString &databasePath)
{
    QList<KeptDatabase> found;
    const QFileInfo database(databasePath);
    for (const QString &folder :
         RunFolder::foldersOfEndedRuns(database.absolutePath(), s_workFolderPrefix)) {
        QFile mark(inFolder(folder, s_keptMark));
        if (!mark.open(QIODevice::ReadOnly))
            continue;
        const QString archive = QString::fromUtf8(mark.readLine(4096)).trimmed();
        found.append({folder, inFolder(folder, database.fileName()), archive});
    }
    return found;
}

void ExportImport::refuseImport(const char *method, const QString &reason) const
{
    logError(method, reason);
    showMessage(34, reason);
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
        refuseImport("importZipData", zipErrorText(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QHash<QString, zip_uint64_t> entries;
    for (zip_uint64_t i = 0; i < zip_uint64_t(std::max<zip_int64_t>(count, 0)); ++i) {
        const char *raw = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // One entry leading out of the folder, or one that is no plain file or
        // folder (a link, a device), refuses the whole archive.
        if (!isSafeEntryName(name)) {
            refuseImport("importZipData",
                         QStringLiteral("niedozwolona nazwa pliku w archiwum: ") + name);
            return false;
        }
        const unsigned type = entryFileType(archive.get(), i);
        if (type != 0 && type != S_IFREG && type != S_IFDIR) {
            refuseImport("importZipData",
                         QStringLiteral("element archiwum nie jest zwykłym plikiem: ") + name);
            return false;
        }
        QString key = name;
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (type != S_IFDIR && !key.endsWith(QLatin1Char('/')))
            entries.insert(key, i);
    }
    const QStringList candidates = candidateNames();
    const auto found = std::find_if(candidates.cbegin(), candidates.cend(),
                                    [&](const QString &name) { return entries.contains(name); });
    QString entryName = found != candidates.cend() ? *found : QString();
    // The closing archive of a database on a server was once written under the server
    // file's own name: an archive whose one file is a database file is taken too (the
    // engine checks it below like any other).
    if (entryName.isEmpty() && entries.size() == 1
        && isServerNamedEntry(entries.constBegin().key()))
        entryName = entries.constBegin().key();
    if (entryName.isEmpty()) {
        showMessage(35);
        return false;
    }
    const zip_uint64_t index = entries.value(entryName);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        refuseImport("importZipData", archiveErrorText(archive.get()));
        return false;
    }
    if (stat.size > quint64(m_entrySizeLimit)) {
        refuseImport("importZipData",
                     QStringLiteral("plik %1 w archiwum jest za duży (%2 bajtów)")
                             .arg(entryName)
                             .arg(stat.size));
        return false;
    }
    const QString folder = QFileInfo(databasePath).absolutePath();
    const qint64 available = QStorageInfo(folder).bytesAvailable();
    if (available >= 0 && quint64(available) < stat.size) {
        refuseImport("importZipData", QStringLiteral("za mało miejsca na dysku"));
        return false;
    }
    const auto work = newWorkFolder(folder);
    if (!work->isValid()) {
        refuseImport("importZipData", work->errorString());
        return false;
    }
    const QString side = work->filePath(QFileInfo(databasePath).fileName());
    QString error;
    if (!extractEntry(archive.get(), index, side, stat.size, &error)) {
        refuseImport("importZipData", error);
        return false;
    }
    archive.reset();
    return installDatabase(side, databasePath);
}

QString ExportImport::archiveOfCurrentData(const QString &databasePath, const QString &folder)
{
    return packDatabase(databasePath, [&] {
        const QString day = inFolder(folder, archiveFileName());
        if (!QFileInfo::exists(day) || archiveHoldsCopyOf(day, databasePath))
            return day;
        const QString timed = QStringLiteral("dane_") + m_shortName + QLatin1Char('_')
                + formatDateIso(currentDate()) + QLatin1Char('_') + timeText(currentTime());
        QString target = inFolder(folder, timed + QStringLiteral(".zip"));
        for (int n = 2; QFileInfo::exists(target) && !archiveHoldsCopyOf(target, databasePath);
             ++n)
            target = inFolder(folder, timed + QStringLiteral("_%1.zip").arg(n));
        return target;
    });
}

bool ExportImport::safetyBackup(const QString &databasePath)
{
    m_safetyArchive = archiveOfCurrentData(databasePath, m_configuration->dataFolder());
    return !m_safetyArchive.isEmpty();
}

std::unique_ptr<RunFolder> ExportImport::newWorkFolder(const QString &folder)
{
    return std::make_unique<RunFolder>(folder, s_workFolderPrefix);
}

void ExportImport::removeLeftovers(const QStringList &folders)
{
    QStringList seen;
    for (const QString &folder : folders) {
        const QString canonical = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        // Only the start's recovery of an import decides on a kept database.
        RunFolder::removeFoldersOfEndedRuns(canonical, s_workFolderPrefix, [](const QString &path) {
            return QFileInfo::exists(inFolder(path, s_keptMark));
        });
    }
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
    // A server that does not answer would hold the archive, and the closing, without
    // end: the backup stays due.
    if (!mainServerAnswersForRoad())
        return;
    // Today's archive may be the safety copy of the data before an import, a reset or
    // a repair: it is the day's backup only when it holds these data, and is never
    // replaced.
    if (!archiveOfCurrentData(databasePath, target).isEmpty())
        m_iniFile->setDate(adminSection, key, currentDate());
}

void ExportImport::setArchiveWriteFailureForTests(int error)
{
    s_archiveWriteFailure = error;
}

void ExportImport::logError(const char *method, const QString &message) const
{
    if (m_logging)
        m_logging->error(QLatin1String(s_source) + QStringLiteral("ExportImport::")
                         + QLatin1String(method) + QLatin1Char(' ') + message);
}
