#include "AsciiCopy.h"

#include <bit>
#include <cstdint>

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(QUORVALE_NO_SSE2)
#include <emmintrin.h>
#define QUORVALE_ASCII_SSE2 1
#if (defined(__GNUC__) || defined(__clang__)) && !defined(QUORVALE_NO_AVX2)
#include <immintrin.h>
#define QUORVALE_ASCII_AVX2 1
#endif
#endif

namespace quorvale {

namespace detail {

template <bool stopAtLineBreak>
size_t CopyAsciiUnitsScalar(const char16_t* src, size_t n, char* dest)
{
    size_t k = 0;
    for (; k < n; ++k) {
        const char16_t c = src[k];
        if (c >= 0x80 || (stopAtLineBreak && (c == 0x0D || c == 0x0A)))
            break;
        dest[k] = static_cast<char>(c);
    }
    return k;
}

#ifdef QUORVALE_ASCII_SSE2

// Eight units at a time. A step that meets the end of the run still stores its eight bytes (all within
// `n`) and counts only those before the unit that ended it.
template <bool stopAtLineBreak>
size_t CopyAsciiUnitsSse2(const char16_t* src, size_t n, char* dest)
{
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi16(0x0D);
    const __m128i lf = _mm_set1_epi16(0x0A);
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, highBits), zero);
        if constexpr (stopAtLineBreak)
            ascii = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)), ascii);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + k), _mm_packus_epi16(units, units));
        const auto stops = static_cast<uint32_t>(~_mm_movemask_epi8(ascii)) & 0xFFFF;
        if (stops != 0)
            return k + static_cast<size_t>(std::countr_zero(stops)) / 2;
    }
    return k + CopyAsciiUnitsScalar<stopAtLineBreak>(src + k, n - k, dest + k);
}

#else

template <bool stopAtLineBreak>
size_t CopyAsciiUnitsSse2(const char16_t* src, size_t n, char* dest)
{
    return CopyAsciiUnitsScalar<stopAtLineBreak>(src, n, dest);
}

#endif

#ifdef QUORVALE_ASCII_AVX2

namespace {

// Sixteen units at a time while sixteen are left; `stopped` tells whether the run ended there. Compiled for
// AVX2 on its own, so that nothing else of the program needs that processor.
__attribute__((target("avx2"))) size_t CopyWithAvx2(const char16_t* src, size_t n, char* dest, bool stopAtLineBreak,
                                                    bool& stopped)
{
    stopped = true;
    const __m256i highBits = _mm256_set1_epi16(static_cast<short>(0xFF80));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i cr = _mm256_set1_epi16(0x0D);
    const __m256i lf = _mm256_set1_epi16(0x0A);
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        __m256i ascii = _mm256_cmpeq_epi16(_mm256_and_si256(units, highBits), zero);
        if (stopAtLineBreak)
            ascii = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpeq_epi16(units, cr), _mm256_cmpeq_epi16(units, lf)),
                                        ascii);
        // Packing works within each 128-bit half; the permutation puts the two halves' bytes side by side.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(units, units), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + k), _mm256_castsi256_si128(packed));
        const auto stops = ~static_cast<uint32_t>(_mm256_movemask_epi8(ascii));
        if (stops != 0)
            return k + static_cast<size_t>(std::countr_zero(stops)) / 2;
    }
    stopped = false;
    return k;
}

}  // namespace

template <bool stopAtLineBreak>
size_t CopyAsciiUnitsAvx2(const char16_t* src, size_t n, char* dest)
{
    bool stopped;
    const size_t k = CopyWithAvx2(src, n, dest, stopAtLineBreak, stopped);
    return stopped ? k : k + CopyAsciiUnitsSse2<stopAtLineBreak>(src + k, n - k, dest + k);
}

#else

template <bool stopAtLineBreak>
size_t CopyAsciiUnitsAvx2(const char16_t* src, size_t n, char* dest)
{
    return CopyAsciiUnitsSse2<stopAtLineBreak>(src, n, dest);
}

#endif

template size_t CopyAsciiUnitsScalar<true>(const char16_t*, size_t, char*);
template size_t CopyAsciiUnitsScalar<false>(const char16_t*, size_t, char*);
template size_t CopyAsciiUnitsSse2<true>(const char16_t*, size_t, char*);
template size_t CopyAsciiUnitsSse2<false>(const char16_t*, size_t, char*);
template size_t CopyAsciiUnitsAvx2<true>(const char16_t*, size_t, char*);
template size_t CopyAsciiUnitsAvx2<false>(const char16_t*, size_t, char*);

std::atomic<TVectorPath> gVectorPath{BestVectorPath()};

}  // namespace detail

TVectorPath BestVectorPath()
{
#ifdef QUORVALE_ASCII_AVX2
    __builtin_cpu_init();  // this may run before the compiler's own start-up code has done so
    if (__builtin_cpu_supports("avx2"))
        return TVectorPath::Avx2;
#endif
#ifdef QUORVALE_ASCII_SSE2
    return TVectorPath::Sse2;
#else
    return TVectorPath::Scalar;
#endif
}

TVectorPath ActiveVectorPath() { return detail::gVectorPath.load(std::memory_order_relaxed); }

void SelectVectorPath(TVectorPath path)
{
    const TVectorPath best = BestVectorPath();
    detail::gVectorPath.store(static_cast<int>(path) > static_cast<int>(best) ? best : path, std::memory_order_relaxed);
}

}  // namespace quorvale
