#pragma once

#include <QImage>
#include <QString>

// Loads a ".bmp" or ".jpg" file (extension in any case; ".jpeg" and ".png"
// are refused) into picture; a JPEG comes as 24-bit RGB. False when the file
// is missing, of another type, or cannot be decoded; picture then keeps what
// it held, and a decoding failure writes one error line.
bool LoadPicture(const QString &path, QImage &picture);
