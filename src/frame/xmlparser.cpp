#include "xmlparser.h"

#include "logging.h"
#include "wholefilewriter.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

static void logFailure(ILogging *log, const char *operation, const QString &path,
                       const QString &message)
{
    if (log) {
        log->error(QLatin1String("CommonCode\\code\\XmlParser ") + QLatin1String(operation)
                   + QLatin1String(" File: ") + path + message);
    }
}

// Keeps a file that could not be read next to where it was, out of the way. When the
// aside name is taken by something that is no file of ours (a folder), the file stays
// where it is: the caller starts with defaults either way, and nothing is lost.
static void setAside(const QString &path)
{
    const QString aside = path + QLatin1String(".bad");
    QFile::remove(aside);
    QFile::rename(path, aside);
}

// A Name text comes back with CR LF line breaks whatever the file held.
static QString withCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Far beyond what a record file holds; a file past these limits is not one of ours and
// would keep the reader busy for minutes (or, nested deep enough, overflow the stack).
static const qint64 s_maxFileSize = 8 * 1024 * 1024;
static const int s_maxDepth = 64;

// Checks the shape the document reader cannot be trusted with, without recursion.
static bool withinLimits(QIODevice &file, QString *error)
{
    if (file.size() > s_maxFileSize) {
        *error = QStringLiteral("the file is larger than %1 bytes").arg(s_maxFileSize);
        return false;
    }
    QXmlStreamReader reader(&file);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > s_maxDepth) {
            *error = QStringLiteral("elements nested deeper than %1 levels (line %2)")
                             .arg(s_maxDepth)
                             .arg(reader.lineNumber());
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // Malformed text is left to the document reader, which reports where.
    file.seek(0);
    return true;
}

bool loadFromFile(const QString &path, XmlParser::recordsList &list, ILogging *log)
{
    QFile file(path);
    if (!file.exists())
        return false;
    list.clear();
    if (!file.open(QIODevice::ReadOnly)) {
        logFailure(log, "loadFromFile", path, file.errorString());
        file.close();
        setAside(path);
        return false;
    }
    QDomDocument document;
    QString error;
    if (!withinLimits(file, &error)) {
        file.close();
        logFailure(log, "loadFromFile", path, error);
        setAside(path);
        return false;
    }
    int line = 0;
    int column = 0;
    const bool parsed = document.setContent(&file, &error, &line, &column);
    file.close();
    if (!parsed) {
        logFailure(log, "loadFromFile", path,
                   QStringLiteral("%1 (line %2, column %3)").arg(error).arg(line).arg(column));
        setAside(path);
        return false;
    }

    QDomElement root;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == QLatin1String("XML")) {
            root = node.toElement();
            break;
        }
    }
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        XmlParser::record record;
        for (QDomNode field = node.firstChild(); !field.isNull(); field = field.nextSibling()) {
            const QString name = field.nodeName();
            const QString text = field.toElement().text();
            if (name == QLatin1String("Type"))
                record.type = text;
            else if (name == QLatin1String("Name"))
                record.name = withCrLf(text);
            else if (name == QLatin1String("Value"))
                record.value = text == QLatin1String("1");
        }
        list.append(record);
    }
    return true;
}

bool loadFromFile(const QString &path, XmlParser::recordsList &list)
{
    return loadFromFile(path, list, &getLogging());
}

bool saveToFile(const QString &path, const XmlParser::recordsList &list, ILogging *log)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("XML"));
    for (const XmlParser::record &record : list) {
        writer.writeStartElement(QStringLiteral("Record"));
        writer.writeTextElement(QStringLiteral("Type"), record.type);
        writer.writeTextElement(QStringLiteral("Name"), record.name);
        writer.writeTextElement(QStringLiteral("Value"),
                                record.value ? QStringLiteral("1") : QStringLiteral("0"));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // A failed write keeps the old file: the last good settings beat none.
    QString error;
    if (writer.hasError() || !writeWholeFile(path, bytes, &error)) {
        logFailure(log, "saveToFile", path, error);
        return false;
    }
    return true;
}

bool saveToFile(const QString &path, const XmlParser::recordsList &list)
{
    return saveToFile(path, list, &getLogging());
}
