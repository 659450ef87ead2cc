/*
 * Hashes a TextKey's raw UTF-16 bytes: the seed and byte length start the state, then each 8-byte
 * chunk is XORed in and mixed, with one final mix at the end.
 */
#include "platform/ui/TextKey.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 32;
    h *= Multiplier;
    h ^= h >> 29;
    return h;
}

} // namespace

size_t qHash(const TextKey &key, size_t seed) noexcept
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(key.text.constData());
    const std::size_t n = std::size_t(key.text.size()) * sizeof(QChar);
    std::uint64_t h = mix(std::uint64_t(seed) ^ (n * Multiplier));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, bytes + i, 8);
        h = mix(h ^ chunk);
    }
    // A short tail is zero-padded: a 3-character text gives 6 bytes, skips the loop and is read
    // only here.
    if (i < n) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, bytes + i, n - i);
        h = mix(h ^ chunk);
    }
    return size_t(mix(h));
}
