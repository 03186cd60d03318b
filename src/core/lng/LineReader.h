// The .lng format's line reader: UTF-16LE text behind the byte-order mark FF FE. Lines end at CR; LF is
// dropped wherever it stands. Line 1 is "Localization[V1.0]", lines 2 to 4 (and optionally 5) are header
// entries, and every later line is blank, a comment (";" in column 1) or an entry "MMMM-SSSS-PPPP-T:value".
#pragma once

#include "core/platform/Platform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

class TCodePage;

// A localization file that breaks the format. The loader gives it the file and, where there is one, the
// line.
class ELocalization : public EFileError {
public:
    using EFileError::EFileError;
};

// A text that is no integer: "'<text>' is not a valid integer value". The conversion itself knows no file;
// the loader adds the file and the line of the value that failed.
class EConvertError : public EFileError {
public:
    using EFileError::EFileError;
};

// A byte source read through a buffer, with the position and size that the loader's loop needs.
class TWideReader {
public:
    // `size` is the number of bytes the source holds; the reader never asks for more. It reads through a
    // buffer of `bufferBytes` (the scan, which wants only a header, asks for a small one).
    TWideReader(TByteSource& source, uint64_t size, size_t bufferBytes = 256 * 1024);

    uint64_t Position() const { return FPosition; }
    uint64_t Size() const { return FSize; }
    bool AtEnd() const { return FPosition >= FSize; }

    // Reads up to `count` bytes; returns how many came.
    size_t ReadBytes(void* buffer, size_t count);

    // Reads the next line into `line` (replacing its contents): the code units up to the next CR, without
    // the CR and without any LF. At the end of the data the line is empty; a single byte left over at the
    // end is consumed and ignored. At most `keep` code units are kept in `line`; the rest of the line is
    // read and dropped. Returns true when the line ended at a CR or at the end of the data, false when it
    // was given up after `stopAfter` code units (then the stream stands inside the line).
    bool ReadWideLine(std::u16string& line, size_t keep = SIZE_MAX, uint64_t stopAfter = UINT64_MAX);

    // What ReadAnsiLine does with a line longer than the bytes it keeps.
    enum class TLongLine {
        Stop,    // stop as soon as the kept part is full; the stream then stands inside the line
        ReadOn,  // read the line to its end, and tell whether anything but blanks followed the kept part
    };

    // A line as ReadAnsiLine gives it.
    struct TAnsiLine {
        std::string_view Text;  // valid until the next read
        bool Ended =
            true;  // read to its end: false only where TLongLine::Stop stopped inside it or left out a character
        bool NonBlankBeyond = false;  // TLongLine::ReadOn: more than blanks followed Text
    };

    // Reads the next line converted to the program's code page, in one pass over the buffer, keeping at most
    // `keepBytes` bytes of it. Under a code page of several bytes per character (UTF-8, the double-byte
    // code pages of East Asia) only whole characters are kept: a character that does not fit whole is left
    // out, with everything after it, rather than cut into a broken sequence.
    TAnsiLine ReadAnsiLine(size_t keepBytes, TLongLine longLine);

private:
    // Moves what is left of the buffer to its front and reads more; returns whether at least `minimum`
    // bytes are at hand.
    bool Fill(size_t minimum = 2);
    void Consume(size_t bytes)
    {
        FBegin += bytes;
        FPosition += bytes;
    }

    TByteSource& FSource;
    uint64_t FSize;
    uint64_t FPosition = 0;
    // Code units are read through the buffer as bytes; a unit always starts at an even offset.
    std::vector<char16_t> FBuffer;
    size_t FBegin = 0;  // in bytes
    size_t FEnd = 0;    // in bytes
    std::vector<char> FLine;
    std::string FConverted;
    // The program's code page and what the line reader needs to know of it, settled at the first line. A
    // reader lives for one file; the code page is never replaced while one is read.
    const TCodePage* FCodePage = nullptr;
    bool FWholeCharacters = false;
    bool FKeepLatin1 = false;
};

// Reads the next line of `reader` in full.
std::u16string ReadWideLine(TWideReader& reader);

// Reads the byte-order mark; throws ELocalization "<fileName> is not a Unicode file!" (the name as
// PathForDisplay shows it) when the first two bytes are not FF FE.
void CheckByteOrderMark(TWideReader& reader, const std::string& fileName);

}  // namespace quorvale
