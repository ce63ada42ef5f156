/*
 * Puts off reading a list until its entries are needed, keeping everything in a state that copies
 * share. items() is the one place that runs the loader, and its result is then seen through each
 * copy. lead(), source() and isLoaded() answer from what is known and never cause a read, while
 * contains() does so only when there is no source to ask.
 */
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

LazyIdentList::LazyIdentList(const QStringList &lead, std::shared_ptr<const IdentSource> source,
                             Loader loader)
    : LazyIdentList(std::move(loader))
{
    m_state->lead = lead;
    m_state->source = std::move(source);
}

LazyIdentList LazyIdentList::withLeadingEmpty(const LazyIdentList &list)
{
    return withLeading({QString()}, list);
}

// The loader captures a copy of the list, which shares its state, so reading the new list also
// reads the old one, at most once. An unread list with lead {"all"} put behind {""} gives the lead
// {"", "all"}.
LazyIdentList LazyIdentList::withLeading(const QStringList &lead, const LazyIdentList &list)
{
    // The list's own first entries when it is not read yet (a group's "all" entry).
    return LazyIdentList(list.isLoaded() ? lead : lead + list.lead(), list.source(),
                         [lead, list] { return lead + list.items(); });
}

const QStringList &LazyIdentList::lead() const
{
    static const QStringList none;
    if (!m_state)
        return none;
    return m_state->loaded ? m_state->items : m_state->lead;
}

std::shared_ptr<const IdentSource> LazyIdentList::source() const
{
    return m_state && !m_state->loaded ? m_state->source : nullptr;
}

bool LazyIdentList::contains(const QString &text) const
{
    if (m_state && !m_state->loaded && m_state->source)
        return m_state->lead.contains(text) || m_state->source->contains(text);
    return items().contains(text);
}

bool LazyIdentList::isLoaded() const
{
    // A default-constructed list has no state and counts as read and empty.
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
        // Frees what the loader captured, such as the list wrapped by withLeading().
        m_state->loader = nullptr;
    }
    return m_state->items;
}
