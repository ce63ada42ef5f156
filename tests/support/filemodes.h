#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// The files and folders below folder that give other users any permission, each with
// its mode in octal ("…/Kortum.fdb 644").
QStringList openToOthers(const QString &folder);

// A file's permission bits; 0 when it cannot be read.
mode_t modeOf(const QString &path);
