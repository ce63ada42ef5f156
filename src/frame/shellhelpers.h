#pragma once

#include <platform/processrunner.h>

#include <QMap>
#include <QString>
#include <QStringList>

// Opening links and documents with the desktop, and running other programs.

// Opens an https, mailto or skype address, or a local document or folder
// (http:// is opened as https://). Anything else is refused; a refusal or a
// failure writes one error line.
void openFile(const QString &pathOrAddress);
// "mailto:" + address; the address cannot carry a query or extra headers.
void openMailTo(const QString &address);
// "https://" + address (a typed "http://" or "https://" in front is dropped).
void openWebPage(const QString &address);
// "skype:" + name.
void openSkype(const QString &name);

// Runs the program with the argument list (no shell, standard input closed)
// and waits for it, at most timeoutMs; true when it ended by itself with exit
// code 0. Secrets go in `environment`, never among the arguments.
bool runAndWait(const QString &program, const QStringList &arguments,
                const QMap<QString, QString> &environment = {},
                int timeoutMs = ProcessRunner::kDefaultTimeoutMs);
