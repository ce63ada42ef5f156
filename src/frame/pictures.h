#pragma once

#include <QImage>
#include <QString>

// Loads a ".bmp" or ".jpg" file (extension in any case; ".jpeg" and ".png"
// are refused) into picture; a JPEG comes as 24-bit RGB. False when the file
// is missing, of another type, or cannot be decoded; picture then keeps what
// it held, and a decoding failure writes one error line.
bool LoadPicture(const QString &path, QImage &picture);
// Writes picture to path in the format ("BMP", "PNG", ...) whole or not at all; false
// when it cannot be encoded or written, the old file then stays.
bool savePicture(const QImage &picture, const QString &path, const char *format);
