// Copying runs of ASCII code units to bytes, eight at a time where the processor allows. Every code page
// of the program keeps ASCII as it is, and most of a localization file is ASCII, so these loops carry
// most of the work of reading one.
#pragma once

#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUORVALE_ASCII_SSE2 1
#endif

namespace quorvale {

// Copies code units from `src` to `dest` as bytes while they are below 0x80, at most `n` of them; with
// `stopAtLineBreak` a CR or an LF also ends the run. Returns how many were copied.
template <bool stopAtLineBreak>
inline size_t CopyAsciiUnits(const char16_t* src, size_t n, char* dest)
{
    size_t k = 0;
#ifdef QUORVALE_ASCII_SSE2
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi16(0x0D);
    const __m128i lf = _mm_set1_epi16(0x0A);
    for (; k + 8 <= n; k += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, highBits), zero);
        if constexpr (stopAtLineBreak)
            ascii = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)), ascii);
        if (_mm_movemask_epi8(ascii) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + k), _mm_packus_epi16(units, units));
    }
#endif
    for (; k < n; ++k) {
        const char16_t c = src[k];
        if (c >= 0x80 || (stopAtLineBreak && (c == 0x0D || c == 0x0A)))
            break;
        dest[k] = static_cast<char>(c);
    }
    return k;
}

} // namespace quorvale
