#pragma once

#include <QList>
#include <QString>

class ILogging;

// The XML record files: a root "XML" holding one "Record" per record, each with "Type",
// "Name" and "Value" ("1" or "0"). The settings store and the configurable lists use it.
namespace XmlParser {

struct record
{
    QString type;
    QString name;
    bool value = false;
};

using recordsList = QList<record>;

} // namespace XmlParser

// Reads the whole file into list. False when the file is missing (list untouched) or
// cannot be read or parsed; such a file is logged and renamed aside to "<path>.bad", so the
// next save starts afresh and nothing the user had is lost. A root other than "XML" reads
// as an empty list. Line feeds of Name texts come back as CR LF.
bool loadFromFile(const QString &path, XmlParser::recordsList &list, ILogging *log);
bool loadFromFile(const QString &path, XmlParser::recordsList &list);

// Writes the list as a whole. The file is replaced only once the new content is complete
// on disk; when the write fails the previous file stays as it was and false is answered.
bool saveToFile(const QString &path, const XmlParser::recordsList &list, ILogging *log);
bool saveToFile(const QString &path, const XmlParser::recordsList &list);
