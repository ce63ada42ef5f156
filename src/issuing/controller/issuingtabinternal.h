#pragma once

#include <QString>

// What the source files of IssuingTabController share.
namespace IssuingTabInternal {

// Clears the change guard of the lines for one operation and sets it again
// when the operation ends, also when it ends by an exception.
class EventsPause
{
public:
    explicit EventsPause(bool &flag) : m_flag(flag) { m_flag = false; }
    ~EventsPause() { m_flag = true; }

private:
    bool &m_flag;
};

// A failed handler's log line, under the handler's name in the main window.
void logFailure(const char *method, int line, const QString &message);

} // namespace IssuingTabInternal
