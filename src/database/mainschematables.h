#pragma once

#include "mainschema.h"

#include <vector>

// The second half of the main database's tables (MainSchema::tables() gives them
// all): kept apart so that neither file grows past a readable size.
std::vector<TableDefinition> laterTables();
