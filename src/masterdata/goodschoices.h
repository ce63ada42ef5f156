#pragma once

#include "dbcontext.h"

#include <QStringList>

// The single goods a package may contain: identifiers of the goods that are
// not deleted and are no package themselves, in case-insensitive order.
// Empty when the list cannot be read.
QStringList singleGoodsIdentifiers(const DbContext &context = DbContext::main());
