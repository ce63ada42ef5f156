#include "filehelpers.h"

#include "textconversions.h"
#include "wholefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

bool writeTextFile(const QString &path, const QString &text)
{
    return writeWholeFile(path, text.toUtf8()) && QFileInfo::exists(path);
}

QString decodeOutsideText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1250(bytes);
}

QString readTextFileHead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray head = file.read(30);
    const qsizetype zero = head.indexOf('\0');
    if (zero >= 0)
        head.truncate(zero);
    return decodeOutsideText(head);
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QString();
    const QStringList lines = decodeOutsideText(bytes).split(QLatin1Char('\n'));
    QString result;
    result.reserve(bytes.size() + 1);
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        result += line;
        result += QLatin1Char('\n');
    }
    return result;
}

bool deleteFileIfExists(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

// One complete copy written beside the target and then put in its place.
static bool copyOnce(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    WholeFileWriter out(target);
    if (!out.open())
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (!out.write(chunk))
            return false;
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    return out.commit();
}

bool copyFileRetry(const QString &source, const QString &target, int pauseMs)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const bool copied = copyOnce(source, target);
        if (pauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        if (copied)
            return true;
    }
    return false;
}

bool moveFile(const QString &source, const QString &target, int pauseMs)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    if (!copyFileRetry(source, target, pauseMs))
        return false;
    return deleteFileIfExists(source);
}

void ensureDirectory(const QString &path)
{
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path);
}

bool removeDirectory(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    return QDir(path).removeRecursively();
}

bool isInsideFolder(const QString &folder, const QString &path)
{
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString resolved = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return resolved.startsWith(prefix) && resolved != base;
}
