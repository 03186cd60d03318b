// The line reader of localization files: UTF-16LE code units read through a buffer, lines ending at CR
// with every LF dropped, converted to the program's code page in one pass.
#include "core/lng/Localization.h"

#include "core/lng/FormatRules.h"
#include "core/lng/Scanner.h"
#include "core/text/AsciiCopy.h"
#include "core/text/CodePage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvale {

using namespace format;

static_assert(std::endian::native == std::endian::little, "code units are read from the buffer as they lie");

TWideReader::TWideReader(TByteSource& source, uint64_t size, size_t bufferBytes)
    : FSource(source), FSize(size), FBuffer(static_cast<size_t>(std::min<uint64_t>(size, bufferBytes)) / 2 + 2)
{}

// Never reads past Size(). When the source ends early (the file shrank), Size() shrinks with it.
bool TWideReader::Fill(size_t minimum)
{
    auto* bytes = reinterpret_cast<unsigned char*>(FBuffer.data());
    const size_t capacity = FBuffer.size() * 2;
    const size_t left = FEnd - FBegin;
    if (FBegin > 0) {
        if (left > 0)
            std::memmove(bytes, bytes + FBegin, left);
        FBegin = 0;
        FEnd = left;
    }
    while (FEnd < minimum) {
        const uint64_t requested = FPosition + FEnd;
        if (requested >= FSize)
            break;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(capacity - FEnd, FSize - requested));
        const size_t got = FSource.Read(bytes + FEnd, want);
        if (got == 0) {
            FSize = requested;
            break;
        }
        FEnd += got;
    }
    return FEnd >= minimum;
}

size_t TWideReader::ReadBytes(void* buffer, size_t count)
{
    auto* dest = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (FBegin == FEnd && !Fill(1))
            break;
        const size_t n = std::min(count - done, FEnd - FBegin);
        std::memcpy(dest + done, reinterpret_cast<const unsigned char*>(FBuffer.data()) + FBegin, n);
        Consume(n);
        done += n;
    }
    return done;
}

bool TWideReader::ReadWideLine(std::u16string& line, size_t keep, uint64_t stopAfter)
{
    line.clear();
    uint64_t taken = 0;
    for (;;) {
        if (FEnd - FBegin < 2 && !Fill()) {
            // The end of the data; a single byte left over is consumed and ignored.
            Consume(FEnd - FBegin);
            return true;
        }
        const char16_t* units = FBuffer.data() + FBegin / 2;
        const size_t count = (FEnd - FBegin) / 2;
        size_t i = 0;
        while (i < count) {
            // The run of ordinary code units up to the next CR or LF.
            size_t j = i;
            while (j < count && units[j] != 0x0D && units[j] != 0x0A)
                ++j;
            const bool stopped = j - i > stopAfter - taken;
            if (stopped)
                j = i + static_cast<size_t>(stopAfter - taken);
            if (line.size() < keep)
                line.append(units + i, std::min(j - i, keep - line.size()));
            taken += j - i;
            if (stopped) {
                Consume(2 * j);
                return false;
            }
            if (j < count && units[j] == 0x0D) {
                Consume(2 * (j + 1));
                return true;
            }
            i = j < count ? j + 1 : j;  // an LF is dropped
        }
        Consume(2 * count);
    }
}

namespace {

// Code pages whose characters may take more than one byte each: UTF-8 and the double-byte ones.
bool HasMultiByteCharacters(unsigned codePage)
{
    return codePage == 65001 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361;
}

// The bytes that the leading whole characters of `run` convert to, as many of them as fit in `room`.
size_t WholeCharacterBytes(const TCodePage& codePage, std::u16string_view run, size_t room)
{
    std::string one;
    size_t used = 0;
    for (size_t i = 0; i < run.size();) {
        const size_t length = IsHighSurrogate(run[i]) && i + 1 < run.size() && IsLowSurrogate(run[i + 1]) ? 2 : 1;
        one.clear();
        codePage.AppendAnsi(one, run.substr(i, length));
        if (one.size() > room - used)
            break;
        used += one.size();
        i += length;
    }
    return used;
}

}  // namespace

TWideReader::TAnsiLine TWideReader::ReadAnsiLine(size_t keepBytes, TLongLine longLine)
{
    if (FCodePage == nullptr) {
        FCodePage = &ActiveCodePage();
        FWholeCharacters = HasMultiByteCharacters(FCodePage->Number());
        FKeepLatin1 = FCodePage->KeepsLatin1();
    }
    const TCodePage& codePage = *FCodePage;
    const bool stopWhenFull = longLine == TLongLine::Stop;
    const bool wholeCharacters = FWholeCharacters;
    const bool keepLatin1 = FKeepLatin1;
    // Room for what is kept, and for the longest form one character can convert to beyond it.
    if (FLine.size() < keepBytes + 64)
        FLine.resize(keepBytes + 64);
    char* const begin = FLine.data();
    char* limit = begin + keepBytes;  // drawn in to the end of what is kept once a character is left out
    char* dest = begin;
    bool beyond = false;
    bool leftOut = false;  // a character that did not fit whole was left out
    // A high surrogate at the end of a run waits for the next unit that is not an LF: LFs are dropped
    // before the line is converted, so a low surrogate behind them, even in the next buffer, completes it.
    char16_t held[2] = {0, 0};
    auto finish = [&](bool lineEnded) {
        TAnsiLine line;
        line.Text = std::string_view(begin, static_cast<size_t>(dest - begin));
        line.Ended = lineEnded;
        line.NonBlankBeyond = beyond;
        return line;
    };
    auto convert = [&](std::u16string_view run) {
        if (dest >= limit && (stopWhenFull || beyond))
            return;  // nothing more to keep or to learn
        FConverted.clear();
        codePage.AppendAnsi(FConverted, run);
        const size_t room = static_cast<size_t>(limit - dest);
        if (FConverted.size() <= room) {
            std::memcpy(dest, FConverted.data(), FConverted.size());
            dest += FConverted.size();
            return;
        }
        const size_t copy = wholeCharacters ? WholeCharacterBytes(codePage, run, room) : room;
        std::memcpy(dest, FConverted.data(), copy);
        dest += copy;
        if (wholeCharacters) {
            limit = dest;
            leftOut = true;
        } else if (stopWhenFull) {
            // Cut inside this run: the line was not kept whole, whatever follows the run. A run that meets
            // the limit one character at a time stops at its next character the same way.
            leftOut = true;
        }
        beyond = beyond || !IsBlankLine(std::string_view(FConverted).substr(copy));
    };
    // Converts the held high surrogate, with `next` when that completes the pair; true when it did.
    auto release = [&](char16_t next) {
        if (held[0] == 0)
            return false;
        const bool pair = IsLowSurrogate(next);
        held[1] = next;
        convert(std::u16string_view(held, pair ? 2 : 1));
        held[0] = 0;
        return pair;
    };

    for (;;) {
        if (FEnd - FBegin < 2 && !Fill())
            break;
        const char16_t* units = FBuffer.data() + FBegin / 2;
        const size_t count = (FEnd - FBegin) / 2;
        size_t i = 0;
        while (i < count) {
            // Where a character was left out, the line was not kept whole: TLongLine::Stop stops here.
            if (leftOut && stopWhenFull) {
                Consume(2 * i);
                return finish(false);
            }
            // An LF is dropped; one follows the CR of nearly every line.
            if (units[i] == 0x0A) {
                ++i;
                continue;
            }
            // The common case first: plain ASCII while there is room, copied without further tests.
            if (held[0] == 0) {
                const size_t n = std::min(count - i, static_cast<size_t>(limit - dest));
                const size_t k = keepLatin1 ? CopyAsciiUnits<true, true>(units + i, n, dest)
                                            : CopyAsciiUnits<true>(units + i, n, dest);
                dest += k;
                i += k;
                if (i >= count)
                    break;
            }
            const char16_t u = units[i];
            if (u == 0x0A) {
                ++i;
                continue;
            }
            if (held[0] != 0 && release(u)) {
                ++i;
                continue;
            }
            // A high surrogate released alone may have been left out, with the CR right behind it.
            if (leftOut && stopWhenFull) {
                Consume(2 * i);
                return finish(false);
            }
            if (u >= 0x80) {
                // A character whose bytes the code page knows, and that fits whole, is written here; the
                // rest take the run below.
                const uint32_t form = codePage.KnownUnitForm(u);
                const size_t length = form >> 24;
                if (length - 1 < 3 && length <= static_cast<size_t>(limit - dest)) {
                    dest[0] = static_cast<char>(form);
                    dest[1] = static_cast<char>(form >> 8);
                    dest[2] = static_cast<char>(form >> 16);
                    dest += length;
                    ++i;
                    continue;
                }
            }
            if (u < 0x80) {
                if (u == 0x0D) {
                    Consume(2 * (i + 1));
                    return finish(true);
                }
                if (dest < limit) {
                    *dest++ = static_cast<char>(u);
                } else if (stopWhenFull) {
                    Consume(2 * i);
                    return finish(false);
                } else {
                    beyond = beyond || u > 0x20;
                }
                ++i;
                continue;
            }
            // A run of other code units goes through the code page.
            size_t j = i;
            while (j < count && units[j] >= 0x80)
                ++j;
            if (dest >= limit && stopWhenFull) {
                Consume(2 * i);
                return finish(false);
            }
            const size_t last = IsHighSurrogate(units[j - 1]) ? j - 1 : j;
            if (last > i)
                convert(std::u16string_view(units + i, last - i));
            if (last < j)
                held[0] = units[last];
            i = j;
        }
        Consume(2 * count);
    }
    // The end of the data; a single byte left over is consumed and ignored.
    release(0);
    Consume(FEnd - FBegin);
    return finish(!(leftOut && stopWhenFull));
}

std::u16string ReadWideLine(TWideReader& reader)
{
    std::u16string line;
    reader.ReadWideLine(line);
    return line;
}

void CheckByteOrderMark(TWideReader& reader, const std::string& fileName)
{
    char mark[2];
    const size_t got = reader.ReadBytes(mark, 2);
    CheckByteOrderMark(std::string_view(mark, got), fileName);
}

}  // namespace quorvale
