#pragma once

#include <QStringView>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The one letter search of the page readers: where any of one to eight
// letters first stands, eight places at a time, set up once for many
// searches. Set up with letters known where it is built (a walk's tags and
// marks), it compares each block of eight with those letters alone.
class AnyLetterScan
{
public:
    static constexpr qsizetype MaxLetters = 8;

    AnyLetterScan(const char16_t *letters, qsizetype count)
        : m_letters(letters)
        , m_count(count)
    {
        Q_ASSERT(count >= 1 && count <= MaxLetters);
#if defined(__SSE2__)
        for (qsizetype k = 0; k < count; ++k)
            m_wanted[k] = _mm_set1_epi16(short(letters[k]));
#endif
    }

    // Where one of the letters first stands in t[from, n) (from >= 0); -1
    // when nowhere.
    Q_ALWAYS_INLINE qsizetype in(const char16_t *t, qsizetype from, qsizetype n) const
    {
        qsizetype i = from;
#if defined(__SSE2__)
        for (; i + 8 <= n; i += 8)
            if (const int found = mask(t + i))
                return i + (__builtin_ctz(unsigned(found)) >> 1);
#endif
        for (; i < n; ++i)
            if (holds(t[i]))
                return i;
        return -1;
    }

    Q_ALWAYS_INLINE bool holds(char16_t c) const
    {
        for (qsizetype k = 0; k < m_count; ++k)
            if (m_letters[k] == c)
                return true;
        return false;
    }
#if defined(__SSE2__)
    // Each of the eight letters at t that is one of them as all ones.
    Q_ALWAYS_INLINE __m128i hits(const char16_t *t) const
    {
        const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t));
        __m128i found = _mm_cmpeq_epi16(letters, m_wanted[0]);
        for (qsizetype k = 1; k < m_count; ++k)
            found = _mm_or_si128(found, _mm_cmpeq_epi16(letters, m_wanted[k]));
        return found;
    }
    // Two bits for each of the eight letters at t that is one of them.
    Q_ALWAYS_INLINE int mask(const char16_t *t) const { return _mm_movemask_epi8(hits(t)); }
#endif

private:
    const char16_t *m_letters;
    qsizetype m_count;
#if defined(__SSE2__)
    __m128i m_wanted[MaxLetters];
#endif
};

// Where the first of the letters (known where it is called) stands in
// t[from, n) (from >= 0); -1 when nowhere. The scan of a walk over tags and
// marks, which are mostly more than a few letters on.
template <char16_t... letters>
Q_ALWAYS_INLINE qsizetype scanForAny(const char16_t *t, qsizetype from, qsizetype n)
{
    static constexpr char16_t set[] = {letters...};
    return AnyLetterScan(set, qsizetype(sizeof...(letters))).in(t, from, n);
}

// Where the letter c first stands in t[from, n); -1 when nowhere. The few
// letters next to from are looked at one by one (in a page's tags the
// letter sought is mostly a few letters on), the rest eight at a time.
inline qsizetype scanFor(const char16_t *t, qsizetype from, qsizetype n, char16_t c)
{
    qsizetype i = from < 0 ? 0 : from;
    for (const qsizetype near = qMin(n, i + 8); i < near; ++i)
        if (t[i] == c)
            return i;
    return i < n ? AnyLetterScan(&c, 1).in(t, i, n) : -1;
}

// A search for a place whose letter is one of some first letters and whose
// next letter one of some second letters, eight places at a time: in a
// page thick with tags, where a text to find starts with "<", only the
// places where its second letter follows are looked at.
class LetterPairScan
{
public:
    LetterPairScan(const char16_t *firsts, qsizetype firstCount, const char16_t *seconds, qsizetype secondCount)
        : m_firsts(firsts, firstCount)
        , m_seconds(seconds, secondCount)
    {
    }

    // Where such a pair first starts in t[from, n); -1 when nowhere.
    Q_ALWAYS_INLINE qsizetype in(const char16_t *t, qsizetype from, qsizetype n) const
    {
        qsizetype i = from < 0 ? 0 : from;
#if defined(__SSE2__)
        for (; i + 9 <= n; i += 8) {
            const int found = _mm_movemask_epi8(_mm_and_si128(m_firsts.hits(t + i), m_seconds.hits(t + i + 1)));
            if (found)
                return i + (__builtin_ctz(unsigned(found)) >> 1);
        }
#endif
        for (; i + 1 < n; ++i)
            if (m_firsts.holds(t[i]) && m_seconds.holds(t[i + 1]))
                return i;
        return -1;
    }

private:
    AnyLetterScan m_firsts;
    AnyLetterScan m_seconds;
};

// Where the needle w (m letters) first stands in t[from, n); -1 when
// nowhere. Eight places are tried at a time by the needle's first and last
// letters, and only those where both stand are read whole: "<td" and
// "</td>" in a page of tags then cost about a comparison per place.
inline qsizetype scanForText(const char16_t *t, qsizetype from, qsizetype n, const char16_t *w, qsizetype m)
{
    if (m <= 0)
        return from <= n ? from : -1;
    if (m == 1)
        return scanFor(t, from, n, w[0]);
    const auto sameAt = [&](qsizetype at) {
        for (qsizetype k = 1; k < m - 1; ++k)
            if (t[at + k] != w[k])
                return false;
        return true;
    };
    qsizetype i = from < 0 ? 0 : from;
    const qsizetype last = n - m; // the last place the needle fits
#if defined(__SSE2__)
    const AnyLetterScan first(w, 1), final(w + m - 1, 1);
    for (; i + 7 <= last; i += 8) {
        unsigned both = unsigned(_mm_movemask_epi8(_mm_and_si128(first.hits(t + i), final.hits(t + i + m - 1))));
        while (both) {
            const qsizetype at = i + (__builtin_ctz(both) >> 1);
            if (sameAt(at))
                return at;
            both &= both - 1;
            both &= both - 1; // each letter is two bits of the mask
        }
    }
#endif
    for (; i <= last; ++i)
        if (t[i] == w[0] && t[i + m - 1] == w[m - 1] && sameAt(i))
            return i;
    return -1;
}

// The same over views: where needle stands in text at or after from; -1
// when nowhere (or from past the end).
inline qsizetype findIn(QStringView text, QStringView needle, qsizetype from = 0)
{
    return from > text.size() ? -1 : scanForText(text.utf16(), from, text.size(), needle.utf16(), needle.size());
}
