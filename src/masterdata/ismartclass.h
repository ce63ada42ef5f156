#pragma once

#include <cstdint>

// Intrusive reference count of the records that several owners hold at once
// (purchasers, sellers, goods, document headers and item lists). A new object
// has the count 1, owned by its creator; the last release() deletes it.
// Main thread only: the count is not atomic.
class ISmartClass
{
public:
    ISmartClass() = default;
    virtual ~ISmartClass() = default;

    ISmartClass(const ISmartClass &) : m_refCount(1) {}
    ISmartClass &operator=(const ISmartClass &) { return *this; }

    // Adds a holder; answers the object itself so the holder can store it.
    ISmartClass *addRef()
    {
        ++m_refCount;
        return this;
    }
    // Drops a holder; the object deletes itself when none is left and must not
    // be touched afterwards.
    void release()
    {
        if (--m_refCount <= 0)
            delete this;
    }
    int refCount() const { return m_refCount; }

private:
    std::int16_t m_refCount = 1;
};

// addRef() typed as the caller's record: Purchaser *p = shareRef(purchaser);
template <typename T>
T *shareRef(T *record)
{
    if (record)
        record->addRef();
    return record;
}
