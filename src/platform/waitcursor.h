#pragma once

// While it lives, the application shows the wait cursor: the user sees at
// once that the program is busy with what was asked (a wait on a server).
// Without a GUI application, or off the window thread, it does nothing. Nested ones keep the cursor
// until the outermost ends.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();

    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};
