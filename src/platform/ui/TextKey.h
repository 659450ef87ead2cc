#pragma once

#include <QString>

#include <cstddef>

// A cell's text as the key of the views' caches of measured and laid-out
// texts. Its hash reads the text eight bytes at a time with a multiply and
// a shift: the library's own string hash costs several times more for the
// short texts of a sheet's cells, and the fit looks up every cell.
struct TextKey
{
    QString text;
    friend bool operator==(const TextKey &a, const TextKey &b) noexcept { return a.text == b.text; }
};

size_t qHash(const TextKey &key, size_t seed = 0) noexcept;
