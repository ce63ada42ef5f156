#pragma once

#include <QList>

// The pages the user visited in the main window, newest first, at most ten,
// with a current position that "Wstecz" and "Dalej" move. An entry names a
// main page and the archive sub-page shown with it.
class TabHistory
{
public:
    static constexpr int maxEntries = 10;

    struct Entry
    {
        int page = 0;
        int subPage = 0;
        bool operator==(const Entry &other) const
        {
            return page == other.page && subPage == other.subPage;
        }
    };

    // A page was shown: the entries newer than the current position go (when
    // more than one entry is held), the page becomes the newest entry and the
    // current one, and the oldest goes beyond ten entries.
    void record(int page, int subPage);
    // One step older / newer; false (nothing moves) when there is none.
    bool back();
    bool forward();
    bool canGoBack() const { return m_position + 1 < m_entries.size(); }
    bool canGoForward() const { return m_position > 0; }

    Entry current() const { return m_entries.value(m_position); }
    int size() const { return int(m_entries.size()); }
    // Newest first.
    QList<Entry> entries() const { return m_entries; }
    int position() const { return m_position; }

private:
    QList<Entry> m_entries;
    int m_position = 0;
};
