#include "postcodes.h"

PostCodes::PostCodes(const QString &databasePath, ILogging *log)
    : m_databasePath(databasePath), m_log(log)
{
}

void PostCodes::release()
{
    delete this;
}

IPostCodes *createPostCodes(const QString &databasePath, ILogging *log)
{
    return new PostCodes(databasePath, log);
}
