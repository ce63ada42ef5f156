#pragma once

#include "dbcontext.h"

#include <QString>

// The transaction of one multi-statement write of a record. It begins its own
// transaction unless the context is the caller's; without commit() it rolls
// back when it goes out of scope, so a failed write leaves nothing behind.
class WriteScope
{
public:
    explicit WriteScope(const DbContext &context);
    ~WriteScope();

    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;

    // False when an own transaction could not be started.
    bool isActive() const { return m_active; }
    // Commits an own transaction (a joined one is left to the caller).
    bool commit();
    void rollback();
    QString errorText() const { return m_error; }

private:
    DbContext m_context;
    bool m_own = false;
    bool m_active = false;
    QString m_error;
};
