#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Letters between UTF-16 and one byte a letter (Latin-1), eight at a time:
// the grid keeps a row's texts one byte a letter where all of them are
// Latin-1, as the cached pages are.

// Whether every letter of t[0, n) is Latin-1.
inline bool allLatin1(const char16_t *t, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i high = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i)), 8);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i)
        if (t[i] > 0xFF)
            return false;
    return true;
}

// t[0, n) one byte a letter at out: false where a letter is not Latin-1
// (out then holds those before it, or some of them).
inline bool narrowedLatin1(const char16_t *t, qsizetype n, char *out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(v, 8), _mm_setzero_si128())) != 0xFFFF)
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        if (t[i] > 0xFF)
            return false;
        out[i] = char(t[i]);
    }
    return true;
}

// Latin-1 letters t[0, n) as UTF-16 at out.
inline void widenLatin1(const char *t, qsizetype n, char16_t *out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(t + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
    }
#endif
    for (; i < n; ++i)
        out[i] = char16_t(uchar(t[i]));
}
