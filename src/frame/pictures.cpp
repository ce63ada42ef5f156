/*
 * Reads and writes image files: the extension alone picks the format to load, and a picture is
 * encoded in memory before the file is written.
 */
#include "pictures.h"

#include "logging.h"
#include "wholefilewriter.h"

#include <QBuffer>

#include <QFileInfo>
#include <QImageReader>

bool LoadPicture(const QString &path, QImage &picture)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // suffix() is what follows the last dot, so "scan.old.JPG" gives "jpg".
    const QString extension = info.suffix().toLower();
    QByteArray format;
    if (extension == QLatin1String("bmp"))
        format = "bmp";
    else if (extension == QLatin1String("jpg"))
        format = "jpeg";
    else
        return false;

    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) {
        getLogging().error(QStringLiteral("CommonCode\\code\\Methods LoadPicture ")
                           + reader.errorString());
        return false;
    }
    // A grey JPEG can decode to 8 bits per pixel; converting gives callers one pixel layout for
    // JPEGs.
    if (format == "jpeg")
        image.convertTo(QImage::Format_RGB888);
    picture = image;
    return true;
}

bool savePicture(const QImage &picture, const QString &path, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        return false;
    buffer.close();
    return writeWholeFile(path, bytes);
}
