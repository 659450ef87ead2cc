#pragma once

#include <cstddef>

// Read-only views of what an owner of the user's records keeps, under the
// names the rest of the program reads it by (Sets, Port, SetCount, ...).
// A view holds nothing: each read asks the owner, so the records live in
// their owner alone and the compiler refuses any write.

// A view is not copied: a copy would still be the owner's records, read
// now, not what they held when it was taken (copy the array for that).
struct OwnerView
{
    OwnerView() = default;
    OwnerView(const OwnerView &) = delete;
    OwnerView &operator=(const OwnerView &) = delete;
};

// Records: read by index, in a range for, compared or copied whole. View
// gives records(), the owner's array.
template <class View, class Array>
struct RecordsView : OwnerView
{
    const auto &operator[](std::size_t i) const { return held()[i]; }
    auto begin() const { return held().begin(); }
    auto end() const { return held().end(); }
    auto size() const { return held().size(); }
    operator const Array &() const { return held(); }
    bool operator==(const Array &other) const { return held() == other; }

private:
    const Array &held() const { return static_cast<const View &>(*this).records(); }
};
