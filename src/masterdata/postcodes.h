#pragma once

#include <QString>

class ILogging;

// The post-code service over the post-code database file.
class IPostCodes
{
public:
    virtual ~IPostCodes() = default;
    // Destroys the service.
    virtual void release() = 0;
};

// Keeps the database path; opens nothing until a town is looked up, so a missing file
// shows only then.
class PostCodes : public IPostCodes
{
public:
    PostCodes(const QString &databasePath, ILogging *log);

    QString databasePath() const { return m_databasePath; }
    void release() override;

private:
    QString m_databasePath;
    ILogging *m_log;
};

// Never fails. The caller frees the service with release().
IPostCodes *createPostCodes(const QString &databasePath, ILogging *log);
