#pragma once

#include <QString>

class IChoiceList;
class ILogging;

// Proposes the towns of a Polish post code from the read-only post-code
// database "kody.fdb" beside the program (table T: code C, town V).
class IPostCodes
{
public:
    virtual ~IPostCodes() = default;
    // Destroys the service.
    virtual void release() = 0;
    // Fills the town list with the towns of a code of exactly six characters
    // ("05-074"); any other length changes nothing. A town already typed stays.
    virtual void fill(const QString &postCode, IChoiceList &towns) = 0;
};

// Uses a connection of its own, opened for each look-up and closed after it;
// a database that cannot be read leaves one log line per look-up.
class PostCodes : public IPostCodes
{
public:
    PostCodes(const QString &databasePath, ILogging *log);
    ~PostCodes() override;

    PostCodes(const PostCodes &) = delete;
    PostCodes &operator=(const PostCodes &) = delete;

    QString databasePath() const { return m_databasePath; }
    void release() override;
    void fill(const QString &postCode, IChoiceList &towns) override;

private:
    QString m_databasePath;
    ILogging *m_log;
    QString m_connectionName;
};

// Never fails; nothing is opened until a town is looked up. The caller frees
// the service with release().
IPostCodes *createPostCodes(const QString &databasePath, ILogging *log);
