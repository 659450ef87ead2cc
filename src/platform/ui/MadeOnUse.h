#pragma once

#include <QtGlobal>

#include <type_traits>

// A part of a window that its first paint does not show (a menu, its items,
// the tray's icon), made later than the window: every such part of the
// owner is made at once (Owner::makeUnseenParts) at the first use of any of
// them through its holder, or sooner when the owner chooses (the main
// window makes them once it has first been painted). The making itself
// fills the holders (assignment and << store without making anything);
// made() reads one as it stands.
template <class Owner, class T>
class MadeOnUse
{
public:
    explicit MadeOnUse(Owner *owner) : m_owner(owner) {}
    MadeOnUse(const MadeOnUse &) = delete;
    MadeOnUse &operator=(const MadeOnUse &) = delete;

    MadeOnUse &operator=(const T &value)
    {
        m_value = value;
        return *this;
    }
    template <class V>
    MadeOnUse &operator<<(const V &item)
    {
        m_value << item;
        return *this;
    }

    // As it stands: nullptr or empty while the parts are not made.
    const T &made() const { return m_value; }

    T &get() const
    {
        m_owner->makeUnseenParts();
        return m_value;
    }
    operator T &() const { return get(); }
    auto operator->() const
    {
        if constexpr (std::is_pointer_v<T>)
            return get();
        else
            return &get();
    }
    decltype(auto) operator[](qsizetype i) const { return get()[i]; }
    qsizetype size() const { return get().size(); }
    bool isEmpty() const { return get().isEmpty(); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }

private:
    Owner *m_owner;
    mutable T m_value{};
};
