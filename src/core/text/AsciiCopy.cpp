#include "core/text/AsciiCopy.h"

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

// Whether unit `c` is copied as it is: ASCII, with `keepLatin1` also 0xA0 to 0xFF.
template <bool keepLatin1>
inline bool IsCopiedUnit(char16_t c)
{
    return c < 0x80 || (keepLatin1 && c >= 0xA0 && c <= 0xFF);
}

template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsScalar(const char16_t* src, size_t n, char* dest)
{
    size_t k = 0;
    for (; k < n; ++k) {
        const char16_t c = src[k];
        if (!IsCopiedUnit<keepLatin1>(c) || (stopAtLineBreak && (c == 0x0D || c == 0x0A)))
            break;
        dest[k] = static_cast<char>(c);
    }
    return k;
}

#ifdef QUORVALE_ASCII_SSE2

// Eight units at a time. A step that meets the end of the run still stores its eight bytes (all within
// `n`) and counts only those before the unit that ended it. Packing saturates units above 0xFF, but those
// end the run anyway.
template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsSse2(const char16_t* src, size_t n, char* dest)
{
    // ASCII: no bit above the lowest seven. Latin-1: none above the lowest eight, and not 0x80 to 0x9F.
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(keepLatin1 ? 0xFF00 : 0xFF80));
    const __m128i controlMask = _mm_set1_epi16(static_cast<short>(0xFFE0));
    const __m128i controlBlock = _mm_set1_epi16(0x80);
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi16(0x0D);
    const __m128i lf = _mm_set1_epi16(0x0A);
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        __m128i copied = _mm_cmpeq_epi16(_mm_and_si128(units, highBits), zero);
        if constexpr (keepLatin1)
            copied = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(units, controlMask), controlBlock), copied);
        if constexpr (stopAtLineBreak)
            copied = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)), copied);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + k), _mm_packus_epi16(units, units));
        const auto stops = static_cast<uint32_t>(~_mm_movemask_epi8(copied)) & 0xFFFF;
        if (stops != 0)
            return k + static_cast<size_t>(std::countr_zero(stops)) / 2;
    }
    return k + CopyAsciiUnitsScalar<stopAtLineBreak, keepLatin1>(src + k, n - k, dest + k);
}

#else

template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsSse2(const char16_t* src, size_t n, char* dest)
{
    return CopyAsciiUnitsScalar<stopAtLineBreak, keepLatin1>(src, n, dest);
}

#endif

#ifdef QUORVALE_ASCII_AVX2

namespace {

// Sixteen units at a time while sixteen are left; `stopped` tells whether the run ended there. Compiled for
// AVX2 on its own, so that nothing else of the program needs that processor.
__attribute__((target("avx2"))) size_t CopyWithAvx2(const char16_t* src, size_t n, char* dest, bool stopAtLineBreak,
                                                    bool keepLatin1, bool& stopped)
{
    stopped = true;
    const __m256i highBits = _mm256_set1_epi16(static_cast<short>(keepLatin1 ? 0xFF00 : 0xFF80));
    const __m256i controlMask = _mm256_set1_epi16(static_cast<short>(0xFFE0));
    // Without Latin-1 no unit that passes the high bits can match, so the test may stay in the loop.
    const __m256i controlBlock = _mm256_set1_epi16(static_cast<short>(keepLatin1 ? 0x80 : 0xFFFF));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i cr = _mm256_set1_epi16(0x0D);
    const __m256i lf = _mm256_set1_epi16(0x0A);
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        __m256i copied = _mm256_andnot_si256(_mm256_cmpeq_epi16(_mm256_and_si256(units, controlMask), controlBlock),
                                             _mm256_cmpeq_epi16(_mm256_and_si256(units, highBits), zero));
        if (stopAtLineBreak)
            copied = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpeq_epi16(units, cr), _mm256_cmpeq_epi16(units, lf)),
                                         copied);
        // Packing works within each 128-bit half; the permutation puts the two halves' bytes side by side.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(units, units), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + k), _mm256_castsi256_si128(packed));
        const auto stops = ~static_cast<uint32_t>(_mm256_movemask_epi8(copied));
        if (stops != 0)
            return k + static_cast<size_t>(std::countr_zero(stops)) / 2;
    }
    stopped = false;
    return k;
}

}  // namespace

template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsAvx2(const char16_t* src, size_t n, char* dest)
{
    bool stopped;
    const size_t k = CopyWithAvx2(src, n, dest, stopAtLineBreak, keepLatin1, stopped);
    return stopped ? k : k + CopyAsciiUnitsSse2<stopAtLineBreak, keepLatin1>(src + k, n - k, dest + k);
}

#else

template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsAvx2(const char16_t* src, size_t n, char* dest)
{
    return CopyAsciiUnitsSse2<stopAtLineBreak, keepLatin1>(src, n, dest);
}

#endif

#define QUORVALE_COPY_FORMS(stop, latin1)                                                                              \
    template size_t CopyAsciiUnitsScalar<stop, latin1>(const char16_t*, size_t, char*);                                \
    template size_t CopyAsciiUnitsSse2<stop, latin1>(const char16_t*, size_t, char*);                                  \
    template size_t CopyAsciiUnitsAvx2<stop, latin1>(const char16_t*, size_t, char*);
QUORVALE_COPY_FORMS(false, false)
QUORVALE_COPY_FORMS(false, true)
QUORVALE_COPY_FORMS(true, false)
QUORVALE_COPY_FORMS(true, true)
#undef QUORVALE_COPY_FORMS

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
