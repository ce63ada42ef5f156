#pragma once

#include <QByteArray>
#include <QString>

// Small file and folder operations. None of them raises or shows anything.

// Replaces the file with the text (UTF-8, no line end added); true when the
// file exists afterwards.
bool writeTextFile(const QString &path, const QString &text);
// At most the first 30 bytes of the file, up to the first zero byte; "" for a
// missing file.
QString readTextFileHead(const QString &path);
// Every line of the file followed by "\n" (CR LF and LF both end a line); a
// file ending with a line end gives one more "\n", an empty file gives "\n".
// "" when the file cannot be read.
QString readTextFile(const QString &path);
// Text of a file from outside, line by line: a line of valid UTF-8 as UTF-8, any other
// line as code page 1250; a leading UTF-8 byte-order mark is dropped.
QString decodeOutsideText(const QByteArray &bytes);
// Deletes the file when it exists; false when it is missing or stays.
bool deleteFileIfExists(const QString &path);
// Copies source onto target (the old target is replaced only by a complete
// copy) in up to 10 attempts, pausing pauseMs after every attempt, the
// successful one included; true when a copy succeeded.
bool copyFileRetry(const QString &source, const QString &target, int pauseMs);
// Copies source onto target (copyFileRetry) and then deletes the source. When
// no copy succeeded the source stays and the answer is false.
bool moveFile(const QString &source, const QString &target, int pauseMs = 1000);
// Creates the folder when it is missing (one level; failures are ignored).
void ensureDirectory(const QString &path);
// Removes the folder with everything in it; true when it did not exist or was
// removed, false on any error.
bool removeDirectory(const QString &path);
// True when path, resolved, lies inside folder (for file names built from data).
bool isInsideFolder(const QString &folder, const QString &path);
