/*
 * Notifies cursor holders through one shared object, created on first use.
 */
#include "opencursors.h"

OpenCursors &OpenCursors::instance()
{
    static OpenCursors s_instance;
    return s_instance;
}

void OpenCursors::release(const QString &connectionName)
{
    emit instance().releasing(connectionName);
}
