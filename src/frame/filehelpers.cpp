/*
 * Reads, writes, copies and removes whole files and folders, reporting trouble only through return
 * values. Text from outside goes through decodeOutsideText(), which both readers share. Moving is
 * built from the retried copy followed by a delete, so the source goes only after a complete copy
 * stands at the target.
 */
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

static bool decodeUtf8(QByteArrayView bytes, QString *text)
{
    // Stateless makes a letter cut off at the end count as an error instead of being held back for
    // a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    return !utf8.hasError();
}

// A file typed on by several hands may hold lines of both encodings; each line is read
// in its own, so one code-page line does not garble the UTF-8 letters of all the others.
QString decodeOutsideText(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QString text;
    // The whole text is tried first; the line-by-line pass runs only when some byte is not valid
    // UTF-8.
    if (decodeUtf8(rest, &text))
        return text;
    text.clear();
    text.reserve(rest.size());
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        // The line keeps its "\n", so the pieces join up unchanged and the last one may lack it.
        const QByteArrayView line = end < 0 ? rest : rest.first(end + 1);
        rest = rest.sliced(line.size());
        QString decoded;
        text += decodeUtf8(line, &decoded) ? decoded : decodeWindows1250(line.toByteArray());
    }
    return text;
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
    // readAll() returns what it got before an error, so only this check tells a partial read from
    // a full one.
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
    // exists() follows links, so a link whose target is gone needs the second test to be deleted.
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
    // read() gives an empty chunk both at the end and on an error; without this check a truncated
    // copy would be committed.
    if (in.error() != QFileDevice::NoError)
        return false;
    return out.commit();
}

bool copyFileRetry(const QString &source, const QString &target, int pauseMs)
{
    // Blocks the calling thread: with pauseMs 1000 and no success it takes at least 10 seconds.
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
    // Copying a file onto itself and then deleting the source would lose it. A missing target has
    // an empty canonical path, so it never equals the existing source.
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
    // Compares path text only, without following links. For folder "/data/a", "../b/x" becomes
    // "/data/b/x" and is refused, while an absolute path is taken as it stands.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString resolved = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // The closing slash keeps "/data/ab" from passing as inside "/data/a"; a root folder already
    // ends with one.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return resolved.startsWith(prefix) && resolved != base;
}
