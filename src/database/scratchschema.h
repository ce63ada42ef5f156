#pragma once

#include "tabledefinition.h"

#include <vector>

// The tables of the scratch database: the document being composed and the
// print buffers. Its structure never changes after creation.
class ScratchSchema
{
public:
    static const std::vector<TableDefinition> &tables();
};
