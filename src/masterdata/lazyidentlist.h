#pragma once

#include <masterdata/identsource.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A list of identifiers (purchasers, goods) read from the database only when
// something first asks for its entries. Copies share the list and its
// reading: handing the same list to a second holder reads nothing more, and
// a list nobody looks at is never read. A list made from entries is read
// already. A list kept in the database may also name its source, from which a
// combo reads the part it shows without reading the whole list.
class LazyIdentList
{
public:
    using Loader = std::function<QStringList()>;
    using const_iterator = QStringList::const_iterator;
    using iterator = const_iterator;
    using value_type = QString;

    LazyIdentList() = default;
    LazyIdentList(const QStringList &items);
    explicit LazyIdentList(Loader loader);
    // The entries of lead (known without reading), then those of source; the
    // loader reads them all for whoever walks the list.
    LazyIdentList(const QStringList &lead, std::shared_ptr<const IdentSource> source,
                  Loader loader);

    // The same list, an empty entry first.
    static LazyIdentList withLeadingEmpty(const LazyIdentList &list);
    // The entries of lead (known without reading), then those of list (its
    // source kept).
    static LazyIdentList withLeading(const QStringList &lead, const LazyIdentList &list);

    bool isLoaded() const;
    // Whether both are copies of one list (read or not).
    bool sharesWith(const LazyIdentList &other) const { return m_state == other.m_state; }

    // The first entries, known without reading (every entry once read).
    const QStringList &lead() const;
    // Where the entries after the lead are read a piece at a time; none for a
    // list made from entries.
    std::shared_ptr<const IdentSource> source() const;
    // The entries, read now if they were not yet.
    const QStringList &items() const;
    operator const QStringList &() const { return items(); }
    qsizetype size() const { return items().size(); }
    bool isEmpty() const { return items().isEmpty(); }
    QString at(qsizetype i) const { return items().at(i); }
    QString value(qsizetype i) const { return items().value(i); }
    // Asks the source, not every entry, while the list is not read.
    bool contains(const QString &text) const;
    qsizetype indexOf(const QString &text) const { return items().indexOf(text); }
    const_iterator begin() const { return items().cbegin(); }
    const_iterator end() const { return items().cend(); }

    friend bool operator==(const LazyIdentList &a, const QStringList &b) { return a.items() == b; }
    friend bool operator==(const LazyIdentList &a, const LazyIdentList &b)
    {
        return a.sharesWith(b) || a.items() == b.items();
    }

private:
    struct State
    {
        Loader loader;
        QStringList lead;
        QStringList items;
        std::shared_ptr<const IdentSource> source;
        bool loaded = false;
    };
    std::shared_ptr<State> m_state;
};
