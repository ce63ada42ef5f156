#pragma once

#include <QString>

// Files and folders the program makes give other users nothing: the process's umask
// takes every permission of others away, while the owner's and the group's stay as
// the user's umask leaves them (a data folder shared by a group keeps working).
// Call once at start, before any file is made.
void denyOthersAccess();

// Whether denyOthersAccess ran: a file the program rewrites then loses others'
// permissions too.
bool othersAccessDenied();

// Gives path the permission bits of model, less others' when they are denied: a
// file that takes model's place keeps its mode. False when either cannot be reached.
bool takeFileMode(const QString &model, const QString &path);
