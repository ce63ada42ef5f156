#include "lazyidentlist.h"

LazyIdentList::LazyIdentList(const QStringList &items)
    : m_state(std::make_shared<State>())
{
    m_state->items = items;
    m_state->loaded = true;
}

LazyIdentList::LazyIdentList(Loader loader)
    : m_state(std::make_shared<State>())
{
    m_state->loader = std::move(loader);
}

LazyIdentList LazyIdentList::withLeadingEmpty(const LazyIdentList &list)
{
    return withLeading({QString()}, list);
}

LazyIdentList LazyIdentList::withLeading(const QStringList &lead, const LazyIdentList &list)
{
    LazyIdentList joined([lead, list] { return lead + list.items(); });
    joined.m_state->lead = lead;
    return joined;
}

const QStringList &LazyIdentList::lead() const
{
    static const QStringList none;
    if (!m_state)
        return none;
    return m_state->loaded ? m_state->items : m_state->lead;
}

bool LazyIdentList::isLoaded() const
{
    return !m_state || m_state->loaded;
}

const QStringList &LazyIdentList::items() const
{
    static const QStringList none;
    if (!m_state)
        return none;
    if (!m_state->loaded) {
        // Marked first: a loader that asks again sees an empty list, not itself.
        m_state->loaded = true;
        if (m_state->loader)
            m_state->items = m_state->loader();
        m_state->loader = nullptr;
    }
    return m_state->items;
}
