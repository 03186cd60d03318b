// Copying runs of ASCII code units to bytes, many at a time where the processor allows. Every code page
// of the program keeps ASCII as it is, and most of a localization file is ASCII, so these loops carry
// most of the work of reading one.
//
// Three forms do the same: plain code, SSE2 (8 units a step; every x86-64 processor has it) and AVX2 (16
// units a step), the widest that the processor offers chosen once at start.
#pragma once

#include <atomic>
#include <cstddef>

namespace quorvale {

enum class TVectorPath { Scalar, Sse2, Avx2 };

// The widest form this build and this processor offer.
TVectorPath BestVectorPath();

// The form in use: the best one unless SelectVectorPath chose another.
TVectorPath ActiveVectorPath();

// Uses `path`, or the best one offered where `path` is wider than that (tests run every form this way).
void SelectVectorPath(TVectorPath path);

namespace detail {
template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsScalar(const char16_t* src, size_t n, char* dest);
template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsSse2(const char16_t* src, size_t n, char* dest);
template <bool stopAtLineBreak, bool keepLatin1>
size_t CopyAsciiUnitsAvx2(const char16_t* src, size_t n, char* dest);
extern std::atomic<TVectorPath> gVectorPath;
}  // namespace detail

// Copies code units from `src` to `dest` as bytes while they are below 0x80, at most `n` of them; with
// `stopAtLineBreak` a CR or an LF also ends the run. With `keepLatin1` the units from 0xA0 to 0xFF are
// copied as well, for a code page that holds those characters at the bytes of the same value (Windows-1252
// does). Returns how many were copied. Bytes of `dest` behind the run may be written too, never more than
// `n` in all.
template <bool stopAtLineBreak, bool keepLatin1 = false>
inline size_t CopyAsciiUnits(const char16_t* src, size_t n, char* dest)
{
    switch (detail::gVectorPath.load(std::memory_order_relaxed)) {
    case TVectorPath::Avx2: return detail::CopyAsciiUnitsAvx2<stopAtLineBreak, keepLatin1>(src, n, dest);
    case TVectorPath::Sse2: return detail::CopyAsciiUnitsSse2<stopAtLineBreak, keepLatin1>(src, n, dest);
    case TVectorPath::Scalar: break;
    }
    return detail::CopyAsciiUnitsScalar<stopAtLineBreak, keepLatin1>(src, n, dest);
}

}  // namespace quorvale
